// A DDE peer's bytes read as every record type by both ends; whatever
// reads is written again and read back. The bytes also serve as an item
// name.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DdeRecords.h"
#include "DdeTopics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // The same bytes as the item name of a request: the number it names and
    // the lookups never read past its end.
    std::string name(reinterpret_cast<const char*>(data), size);
    name = name.c_str();
    DdeItemParameter(name.c_str());
    FindDdeItem(FindDdeTopic(name.c_str()) < 0 ? data[0] % 10 : 0, name.c_str());
    int type = (data[0] % 10) * 256 + data[1] % 8;
    // The record gets exactly the peer's bytes, in a buffer of their size.
    std::vector<std::uint8_t> bytes(data + 2, data + size);
    for (int side : {0, 1}) {
        std::unique_ptr<CDdeRecord> record(CreateDdeRecord(type, side));
        if (!record) return 0;
        if (!record->Read(bytes.empty() ? nullptr : bytes.data(), bytes.size())) continue;
        std::size_t written = 0;
        const std::uint8_t* out = record->Write(&written);
        if (written != record->EncodedSize()) __builtin_trap();
        std::vector<std::uint8_t> copy(out, out + written);
        std::unique_ptr<CDdeRecord> other(CreateDdeRecord(type, side == 0 ? 1 : 0));
        if (!other->Read(copy.empty() ? nullptr : copy.data(), copy.size())) __builtin_trap();
        record->ReleaseBuffer();
    }
    return 0;
}
