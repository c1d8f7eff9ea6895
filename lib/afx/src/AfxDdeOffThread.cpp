/*
 * Runs a list of DDE commands in one client conversation, undoing its set-up in reverse order
 * before returning.
 */
#include "AfxDdeOffThread.h"

#include <ddeml.h>

namespace {

// Initialisation requires a callback, but a client making synchronous transactions needs no
// answers from it.
HDDEDATA CALLBACK IgnoreAll(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

}  // namespace

bool AfxDdeExecuteAll(const char* service, const char* topic, const std::vector<std::string>& commands,
                      DWORD timeoutMs, int* failed) {
    // Set before the first early return, so the count is defined even without a conversation.
    if (failed) *failed = 0;
    DWORD instance = 0;
    if (::DdeInitializeA(&instance, IgnoreAll, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) return false;
    HSZ serviceName = ::DdeCreateStringHandleA(instance, service, CP_WINANSI);
    HSZ topicName = ::DdeCreateStringHandleA(instance, topic, CP_WINANSI);
    HCONV conversation = serviceName && topicName ? ::DdeConnect(instance, serviceName, topicName, nullptr) : nullptr;
    if (conversation) {
        for (const std::string& command : commands) {
            DWORD result = 0;
            // The size counts the terminating zero. A command that fails is counted, and the loop
            // goes on to the next.
            if (!::DdeClientTransaction((LPBYTE)command.c_str(), (DWORD)command.size() + 1, conversation, nullptr,
                                        CF_TEXT, XTYP_EXECUTE, timeoutMs, &result) &&
                failed)
                ++*failed;
        }
        ::DdeDisconnect(conversation);
    }
    if (serviceName) ::DdeFreeStringHandle(instance, serviceName);
    if (topicName) ::DdeFreeStringHandle(instance, topicName);
    ::DdeUninitialize(instance);
    // True means only that the connection was made; commands may still have failed.
    return conversation != nullptr;
}
