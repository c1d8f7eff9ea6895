/*
 * Shows message boxes through one function, where an installed handler answers in place of the
 * system. Text given by id is loaded first, then takes the same path as plain text.
 */
#include "AfxMessageBox.h"

#include "AfxApp.h"
#include "AfxString.h"
#include "AfxWindowLife.h"

namespace {
AfxMessageBoxHandler g_handler = nullptr;
}

AfxMessageBoxHandler AfxSetMessageBoxHandler(AfxMessageBoxHandler handler) {
    AfxMessageBoxHandler previous = g_handler;
    g_handler = handler;
    return previous;
}

int AfxShowMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    CModalWait wait;
    if (g_handler) return g_handler(owner, caption ? caption : "", text ? text : "", type);
    return ::MessageBoxA(owner, text, caption, type);
}

int AfxMessageBox(LPCSTR text, UINT type, UINT helpId) {
    CWinApp* app = AfxGetApp();
    if (app) return app->DoMessageBox(text, type, helpId);
    return AfxShowMessageBox(nullptr, text, nullptr, type);
}

int AfxMessageBox(UINT textId, UINT type, UINT helpId) {
    CString text;
    text.LoadString(textId);
    // -1 means no help id was given: text 120 then asks for help 120.
    if (helpId == (UINT)-1) helpId = textId;
    return AfxMessageBox(text, type, helpId);
}
