#ifndef ZUCHAT_IDLE_DLG_H
#define ZUCHAT_IDLE_DLG_H

// "You have been idle for a while. Do you want to stay online?": a modal
// question in the middle of the desktop; the caller decides what Yes and
// No mean.
#include "Afx.h"

class CIdleDlg : public CDialog {
public:
    enum { TemplateId = 432 };
    explicit CIdleDlg(CWnd* parent = nullptr) : CDialog(TemplateId, parent) {}

protected:
    BOOL OnInitDialog() override;
};

#endif
