#ifndef AFX_LOCAL_MESSAGE_H
#define AFX_LOCAL_MESSAGE_H

// Messages that hand a window a record (a rectangle to fill, a point, a
// layout) between windows of this program.
//
// Any program on the desktop can send or post any window any message with
// any parameters, so an address in a message's parameters would be read or
// written wherever that program pointed. No address travels here: the
// sender lends its record for the time of its send (AfxSendLocal), and the
// message carries only a token that names the loan. The handler, entered in
// the message map with ON_LOCAL_MESSAGE, receives the record as a reference
// and never sees lParam. A message whose token names no loan made on this
// thread for this window, this message and this type of record, or a loan
// its handler took already (a copy posted while the handler runs), reaches
// no handler and is answered 0; so does one sent from another thread, whose
// loans are its own.
//
// tools/check_message_params.py refuses a handler of a message map entry
// that turns a message parameter into an address.
#include <windows.h>

#include "AfxMsgMap.h"

namespace afx_local {

// One tag per record type: a loan is taken back only as the type it was
// lent as.
template <class T>
const void* TypeTag() {
    static const char tag = 0;
    return &tag;
}

LRESULT Send(HWND to, UINT message, WPARAM wParam, const void* type, void* record);
// The record lent for the message the calling handler runs for, or null.
void* Take(LPARAM token, const void* type);

}  // namespace afx_local

// Sends the message to a window of this thread with the record lent for
// the send; answers what the handler answered (0 when none took it).
template <class T>
LRESULT AfxSendLocal(HWND to, UINT message, WPARAM wParam, T& record) {
    return afx_local::Send(to, message, wParam, afx_local::TypeTag<T>(), &record);
}

// For a window procedure outside the message maps: the record lent for the
// message being handled, or null when the message carries none of ours.
template <class T>
T* AfxTakeLocal(LPARAM token) {
    return static_cast<T*>(afx_local::Take(token, afx_local::TypeTag<T>()));
}

template <class T>
LRESULT AfxSig_local(CCmdTarget* target, AFX_PMSG handler, WPARAM wParam, LPARAM lParam) {
    T* record = AfxTakeLocal<T>(lParam);
    if (!record) return 0;
    typedef LRESULT (CCmdTarget::*Handler)(WPARAM, T&);
    return (target->*reinterpret_cast<Handler>(handler))(wParam, *record);
}

// LRESULT handler(WPARAM, Record&): reached only through AfxSendLocal.
#define ON_LOCAL_MESSAGE(msg, Record, fn)                                      \
    {(UINT)(msg), 0, 0, 0, nullptr, &AfxSig_local<Record>,                     \
     (AFX_PMSG)(LRESULT (CCmdTarget::*)(WPARAM, Record&))(LRESULT (ThisClass::*)(WPARAM, Record&))&ThisClass::fn},

#endif
