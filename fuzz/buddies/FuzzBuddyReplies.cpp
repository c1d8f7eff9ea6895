// The buddy-list service's replies with arbitrary bodies (the first byte
// picks the reply type), and the name-list readers on the same bytes.
#include <cstddef>
#include <cstdint>

#include "BLProt.h"
#include "NameList.h"
#include "TmyNdr.h"

namespace {

class CountingProt : public CBLProt {
public:
    int statuses = 0;
    void OnStatus(unsigned, const std::string&, std::uint32_t) override { ++statuses; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const char types[] = {'h', 'o', 'u', 'x'};
    CountingProt prot;
    int result = prot.OnReceive(1, std::uint8_t(types[data[0] % 4]), data + 1, std::uint32_t(size - 1));
    // A reply that does not parse changes nobody's state.
    if (result != 0 && prot.statuses != 0) __builtin_trap();

    TmyNdrIn in(std::uint32_t(size), data);
    CNameList names;
    int read = names.ReadNamesWithKeys(in);
    if (read && in.Offset() > size) __builtin_trap();
    TmyNdrIn again(std::uint32_t(size), data);
    CNameList plain;
    if (plain.ReadNames(again)) {
        TmyNdrOut out;
        plain.Write(out);
        CNameList back;
        TmyNdrIn written(out.Length(), out.Data());
        if (!back.ReadNames(written) || back.GetCount() != plain.GetCount()) __builtin_trap();
    }
    return 0;
}
