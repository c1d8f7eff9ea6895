#include "AfxOtherPrograms.h"

#include <ole2.h>
#include <shellapi.h>

#include <string>

#include "AfxSystemDdeWait.h"

BOOL AfxSendToOtherProgram(HWND target, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeoutMs,
                           DWORD_PTR* result) {
    if (!target) return FALSE;
    DWORD_PTR answer = 0;
    LRESULT sent;
    {
        CModalWait wait;
        sent = ::SendMessageTimeoutA(target, message, wParam, lParam, flags, timeoutMs, &answer);
    }
    if (result) *result = answer;
    return sent != 0;
}

namespace {

// A caller's string as it was when the call began, null kept as null.
struct HeldText {
    explicit HeldText(LPCSTR text) : held(text != nullptr), text(text ? text : "") {}
    LPCSTR get() const { return held ? text.c_str() : nullptr; }
    bool held;
    std::string text;
};

}  // namespace

BOOL AfxShellExecute(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show) {
    // The shell may run this thread's messages while it opens the file (a
    // DDE association waits for its answer), and a handler run then may
    // change whatever the caller's strings point into (a list refilled, a
    // setting replaced): the call works on copies of its own.
    const HeldText heldVerb(verb), heldFile(file), heldParameters(parameters), heldDirectory(directory);
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.hwnd = owner;
    info.lpVerb = heldVerb.get();
    info.lpFile = heldFile.get();
    info.lpParameters = heldParameters.get();
    info.lpDirectory = heldDirectory.get();
    info.nShow = show;
    CModalWait wait;
    return ::ShellExecuteExA(&info);
}

HCONV AfxDdeConnect(DWORD instance, HSZ service, HSZ topic, PCONVCONTEXT context) {
    CModalWait wait;
    return ::DdeConnect(instance, service, topic, context);
}

BOOL AfxDdeDisconnect(HCONV conversation) {
    CAfxSystemDdeWait wait;
    return ::DdeDisconnect(conversation);
}

BOOL AfxDdeUninitialize(DWORD instance) {
    CAfxSystemDdeWait wait;
    return ::DdeUninitialize(instance);
}

DWORD CAfxOtherProgramCall::Contexts(DWORD inProcess) const { return inProcess | CLSCTX_LOCAL_SERVER; }
