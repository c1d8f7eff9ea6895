#ifndef ZUCHAT_ROOM_SINGLE_MODELESS_DLG_H
#define ZUCHAT_ROOM_SINGLE_MODELESS_DLG_H

// A modeless dialog of which one at most is open: the event dialogs of an
// auditorium. The open one is known to its class; it deletes itself when
// its window goes, and forgets itself however it ends.
#include "Afx.h"

template <class T>
class CSingleModelessDlg : public CDialog {
public:
    static T* GetInstance() { return s_instance; }
    // Ends the open one: its window, or the object when it has none yet.
    static void DestroyInstance() {
        T* open = s_instance;
        s_instance = nullptr;
        if (!open) return;
        if (open->m_hWnd)
            open->DestroyWindow();
        else
            AfxDeleteLater(open);
    }

protected:
    CSingleModelessDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}
    ~CSingleModelessDlg() override {
        if (static_cast<CSingleModelessDlg*>(s_instance) == this) s_instance = nullptr;
    }
    void PostNcDestroy() override { AfxDeleteLater(this); }

    // Makes the new dialog's window and shows it as the open one; a dialog
    // whose window cannot be made is deleted.
    static T* ShowAsInstance(T* dialog, UINT templateId) {
        if (!dialog->Create(templateId, nullptr)) {
            AfxDeleteLater(dialog);
            return nullptr;
        }
        s_instance = dialog;
        dialog->ShowWindow(SW_SHOW);
        return dialog;
    }

private:
    static inline T* s_instance = nullptr;
};

#endif
