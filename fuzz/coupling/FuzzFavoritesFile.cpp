// Arbitrary bytes as a favourite places file: read, written and read back
// to the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FavoriteList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CFavoriteList list;
    list.Read(std::string(reinterpret_cast<const char*>(data), size));
    for (size_t i = 0; i < list.Size(); ++i) {
        const CFavoriteEntry* entry = list.At(i);
        if (entry->url.empty() || entry->name.empty()) std::abort();
        if (CFavoriteList::MenuText(entry->name).size() > CFavoriteList::MaxMenuText + 2) std::abort();
    }
    // Names and URLs without tabs or line feeds come back unchanged.
    const std::string written = list.Write();
    CFavoriteList again;
    again.Read(written);
    if (again.Size() > list.Size()) std::abort();
    bool plain = true;
    for (size_t i = 0; i < list.Size(); ++i) {
        const CFavoriteEntry* entry = list.At(i);
        if (entry->name.find_first_of("\t\n") != std::string::npos || entry->url.find('\n') != std::string::npos)
            plain = false;
    }
    if (plain && again.Write() != written) std::abort();
    if (!list.Size()) return 0;
    list.Add(list.At(0)->name, list.At(0)->url, 0, 0, 0);
    return 0;
}
