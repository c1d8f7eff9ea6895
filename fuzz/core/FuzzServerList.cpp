// Any bytes as a community server list file: read, edited with names and
// addresses taken from the input, and written back and read again until
// the text no longer changes; no entry may hold a line break.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ServerList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CServerList list;
    list.Read(text);
    for (const ServerEntry& e : list.Entries()) {
        if (e.name.empty()) std::abort();
        if (e.name.find('\n') != std::string::npos || e.address.find('\n') != std::string::npos) std::abort();
    }
    const std::size_t half = size / 2;
    const std::string name = CServerList::CleanName(text.substr(0, half).substr(0, 40));
    const std::string address = CServerList::Trim(text.substr(half).substr(0, 40));
    list.MarkCurrent(address, "Default", "default.test");
    if (!list.Entries().empty()) list.Modify(size % list.Entries().size(), name, address);
    list.Add(name, address);
    list.Remove(name.substr(0, 1), address);
    // Written, read and written again, the list no longer changes: what
    // the dialog writes it reads back as written.
    CServerList again;
    again.Read(list.Write());
    const std::string written = again.Write();
    CServerList third;
    third.Read(written);
    if (third.Write() != written) std::abort();
    return 0;
}
