// Feeds arbitrary bytes to the marshalling readers and the message header
// reader. The bytes are both the data and the script: after the header, each
// step reads one byte that chooses the next read. Whatever the input, no read
// may run past the end, a failed read may not move the cursor (a string read
// moves it by its two length bytes only), and what was read must write back
// to the same bytes.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "TmyNdr.h"
#include "TmyOctets.h"
#include "ZuMessageReader.h"

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

// Re-encodes the value just read and compares it with the bytes it came from.
void CheckSameBytes(const TmyNdrOut& out, const std::uint8_t* from) {
    Check(std::memcmp(out.Data(), from, out.Length()) == 0);
}

void Step(std::uint8_t op, TmyNdrIn& in) {
    const std::uint32_t before = in.Offset();
    const std::uint8_t* at = in.Cursor();
    TmyNdrOut out;
    int ok = 0;
    switch (op % 8) {
    case 0: {
        std::uint8_t v;
        ok = in.GetU8(&v);
        if (ok)
            out.PutU8(v);
        break;
    }
    case 1: {
        bool v;
        ok = in.GetBool(&v);
        break;
    }
    case 2: {
        std::uint16_t v;
        ok = in.GetU16(&v, op & 8);
        if (ok)
            out.PutU16(v, op & 8);
        break;
    }
    case 3: {
        std::uint32_t v;
        ok = in.GetU32(&v, op & 8);
        if (ok)
            out.PutU32(v, op & 8);
        break;
    }
    case 4: {
        std::string text;
        ok = in.GetString(&text);
        if (ok) {
            out.PutString(text);
        } else {
            // Only the length bytes may have been taken.
            Check(in.Offset() == before || in.Offset() == before + 2);
            return;
        }
        break;
    }
    case 5: {
        TmyOctets octets;
        ok = octets.Read(in, op & 8);
        if (ok)
            out.PutOctets(octets);
        break;
    }
    case 6: {
        // A count taken from the input itself, possibly huge.
        std::uint32_t n = 0;
        if (!in.GetU32(&n, 1))
            return;
        const std::uint32_t start = in.Offset();
        char small[64];
        if (n <= sizeof small) {
            if (in.GetBytes(n, small))
                Check(in.Offset() == start + n);
            else
                Check(in.Offset() == start);
        } else {
            Check(in.GetBytes(n, nullptr) == 0);
            if (!in.Skip(n))
                Check(in.Offset() == start);
        }
        return;
    }
    default: {
        TmyNdrIn copy(in);
        std::uint16_t v;
        if (copy.GetU16(&v, 1))
            Check(copy.Offset() == in.Offset() + 2);
        return;
    }
    }
    if (ok) {
        Check(in.Offset() == before + out.Length() || (op % 8) == 1);
        CheckSameBytes(out, at);
    } else {
        Check(in.Offset() == before);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 0xffffffffu)
        return 0;
    int ok = 0;
    ZuMessageReader message(static_cast<std::uint32_t>(size), data, &ok);
    if (!ok)
        return 0;
    Check(message.HeaderLength() <= size);
    Check(message.Offset() == message.HeaderLength());
    // Routed frames carry an inner message behind the session id.
    if (message.Type() == 2) {
        std::uint32_t session = 0;
        if (message.GetU32(&session, 1)) {
            int innerOk = 0;
            ZuMessageReader inner(message.Remaining(), message.Cursor(), &innerOk);
            (void)inner.IgnoreIfNotUnderstood();
        }
    }
    std::uint8_t op = 0;
    while (message.GetU8(&op)) {
        Step(op, message);
        Check(message.Offset() <= message.Length());
    }
    return 0;
}
