// Feeds arbitrary bytes to the readers of text that other programs and web
// pages hand the chat client: command lines and chat page URLs (also from
// WM_COPYDATA, and a second start's whole hand-over record), sign-on URLs,
// URL decoding, and typed payloads from the server.
#include <cstddef>
#include <cstdint>
#include <string>

#include "HandOverRecord.h"
#include "QueryString.h"
#include "SignOnIdentity.h"
#include "StartParams.h"
#include "TypedData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text((const char*)data, size);
    HandOverRecord record;
    if (ReadHandOverRecord((const char*)data, size, &record)) {
        // A record with a mark is taken once.
        CHandOversTaken taken;
        const bool first = !taken.WasKept(record.mark);
        taken.Note(record.mark);
        const bool again = !taken.WasKept(record.mark);
        if (!first || (again && !record.mark.empty())) __builtin_trap();
    }
    CStartEnvironment env;
    env.defaultChatHost = "chat.example";
    env.serverListFile = "/nonexistent/zuserver.hst";
    CStartParams params;
    params.SetEnvironment(env);
    params.ParseChatUrl(text);
    // A command line that names no parameter would be opened as a start
    // file; keep to texts that name one.
    if (text.find('=') != std::string::npos) params.ParseCommandLine(text);
    CSignOnIdentity identity;
    identity.Parse("zus://" + text);
    std::string decoded = text;
    CQueryString::Decode(decoded);
    if (size >= 2) {
        CTypedData payload(data[0], data[1], (std::uint32_t)(size - 2), data + 2);
        std::string out, a, b, c, d;
        payload.GetText(&out);
        payload.GetProfile(&a, &b, &c, &d);
    }
    return 0;
}
