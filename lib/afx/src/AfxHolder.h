#ifndef AFX_HOLDER_H
#define AFX_HOLDER_H

// A window another object made and keeps a pointer to ends only through
// that holder. The framework's own rule for child windows (a close asked
// of a child reaches none of its handlers; its parent's object takes it
// down) is the same rule for windows inside another; a top-level window
// has no parent to go with, so its holder says so when it makes it.
class CWnd;

class CWndHolder {
public:
    // The held window was asked to close: its close box, Alt+F4, its own
    // code posting WM_CLOSE, or another program's WM_CLOSE. None of its
    // own handlers nor the system's default sees the close; the holder
    // lets go of its pointer and takes the window down its own way.
    virtual void CloseHeld(CWnd* held) = 0;
    // The held window went any other way (with the window that owns it, or
    // by its own hand): told while the object is still there, before
    // anything can free it, and only once.
    virtual void HeldWindowGone(CWnd* held) = 0;

protected:
    ~CWndHolder() = default;
};

// Made by holder (before its window is created, or any time after); null
// lets go. The tie ends with the window.
void AfxSetHolder(CWnd* wnd, CWndHolder* holder);

#endif
