#include "AfxOtherPrograms.h"

#include <ole2.h>
#include <shellapi.h>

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

BOOL AfxShellExecute(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show) {
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.hwnd = owner;
    info.lpVerb = verb;
    info.lpFile = file;
    info.lpParameters = parameters;
    info.lpDirectory = directory;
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
