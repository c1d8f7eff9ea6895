// Texts dropped on the people list, each (split at 0x01 bytes) read for the
// member name after its "to:" and added as a person to a group: every added
// name is one bounded word, and the list then saves and reads back to the
// same tree.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

#include "BuddyNode.h"
#include "ListRows.h"
#include "MemoryList.h"
#include "ZuObjectAddress.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    MemoryList list;
    if (list.ReadText("0\n[Allowed]\n0\n[Not Allowed]\n0\n[List]\nG Work O\n") != BuddyFileOk) __builtin_trap();
    CBuddyNode* work = list.GetRoot()->FindByName("Work", CBuddyNode::GroupKind);
    if (!work) __builtin_trap();
    std::size_t begin = 0;
    while (begin <= input.size()) {
        std::size_t end = input.find('\x01', begin);
        if (end == std::string::npos) end = input.size();
        std::string name = ReadDroppedName(input.substr(begin, end - begin));
        begin = end + 1;
        if (name.empty()) continue;
        if (name.size() > DroppedNameMax) __builtin_trap();
        for (char c : name)
            if (std::isspace(static_cast<unsigned char>(c))) __builtin_trap();
        list.AddPerson(std::make_unique<CBuddyNode>(name, ZuNormalizeName(name), 0, 0), work, nullptr);
    }
    std::string written = list.WriteText();
    MemoryList second;
    if (second.ReadText(written) != BuddyFileOk) __builtin_trap();
    if (second.WriteText() != written) __builtin_trap();
    return 0;
}
