// Arbitrary bytes as a favourite places file, and as the name and URL of a
// favourite the user or the server's row adds: whatever the list holds is written and read back
// to the same entries, as the next start reads the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FavoriteList.h"

namespace {

void CheckRoundTrip(const CFavoriteList& list) {
    const std::string written = list.Write();
    CFavoriteList again;
    again.Read(written);
    if (again.Size() != list.Size()) std::abort();
    for (size_t i = 0; i < list.Size(); ++i)
        if (again.At(i)->name != list.At(i)->name || again.At(i)->url != list.At(i)->url ||
            again.At(i)->origin != list.At(i)->origin)
            std::abort();
    if (again.Write() != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CFavoriteList list;
    list.Read(bytes);
    for (size_t i = 0; i < list.Size(); ++i) {
        const CFavoriteEntry* entry = list.At(i);
        if (entry->url.empty() || entry->name.empty()) std::abort();
        if (CFavoriteList::MenuText(entry->name).size() > CFavoriteList::MaxMenuText + 2) std::abort();
    }
    CheckRoundTrip(list);
    // A title and a URL as a page or the server may give them, chosen by
    // the user or by the server.
    const size_t half = size / 2;
    const CUrlOrigin origin = size % 2 ? CUrlOrigin::Offered : CUrlOrigin::Own;
    CFavoriteEntry* added = nullptr;
    if (list.Add(bytes.substr(0, half), CTaggedUrl(bytes.substr(half), origin), 0, 0, 0, &added) ==
            CFavoriteList::AddResult::Added &&
        (!added || added->url.empty() || added->name.empty() || added->origin != origin))
        std::abort();
    if (list.Size()) list.Add(list.At(0)->name, CTaggedUrl(list.At(0)->url, list.At(0)->origin), 0, 0, 0);
    CheckRoundTrip(list);
    return 0;
}
