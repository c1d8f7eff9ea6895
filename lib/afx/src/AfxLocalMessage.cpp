#include "AfxLocalMessage.h"

#include <vector>

#include "AfxWnd.h"

namespace {

struct Loan {
    LPARAM token;
    HWND to;
    UINT message;
    const void* type;
    void* record;
    bool taken;
};

// The loans of the sends running on this thread, innermost last: a
// handler may send again before it returns.
thread_local std::vector<Loan> t_loans;
thread_local LPARAM t_lastToken = 0;

}  // namespace

namespace afx_local {

LRESULT Send(HWND to, UINT message, WPARAM wParam, const void* type, void* record) {
    if (!to || !record) return 0;
    // Tokens only tell loans apart; the window, the message, the thread and
    // the one taking are what keep them out of other hands.
    if (++t_lastToken == 0) ++t_lastToken;
    const LPARAM token = t_lastToken;
    t_loans.push_back(Loan{token, to, message, type, record, false});
    const LRESULT result = ::SendMessageA(to, message, wParam, token);
    for (auto it = t_loans.end(); it != t_loans.begin();) {
        --it;
        if (it->token == token) {
            t_loans.erase(it);
            break;
        }
    }
    return result;
}

void* Take(LPARAM token, const void* type) {
    // Only a loan of a send running on this thread, made for the window and
    // the message being handled, and not taken yet. A send to a window of
    // this thread calls its procedure at once, so the handler takes the loan
    // before any loop could hand the window another program's message; one
    // with the same token later (posted, or sent from elsewhere while the
    // handler waits in a loop) finds the loan taken.
    const MSG* current = CWnd::GetCurrentMessage();
    for (auto it = t_loans.rbegin(); it != t_loans.rend(); ++it) {
        if (it->token != token) continue;
        if (it->taken || it->type != type || it->to != current->hwnd || it->message != current->message)
            return nullptr;
        it->taken = true;
        return it->record;
    }
    return nullptr;
}

}  // namespace afx_local
