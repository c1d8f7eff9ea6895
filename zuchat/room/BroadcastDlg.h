#ifndef ZUCHAT_BROADCAST_DLG_H
#define ZUCHAT_BROADCAST_DLG_H

// The Broadcast dialog: a host composes a picture with a message and two
// links, chooses where it shows (What's Hot tab, promo in the room, banner
// on the people page), and sends it to the place or previews it on the own
// screen only. Every new dialog starts from the values of the last Send or
// Preview of the run.
#include <string>

#include "Afx.h"

class ZuBroadcast;

class CBroadcastDlg : public CDialog {
public:
    enum { TemplateId = 105 };

    explicit CBroadcastDlg(CWnd* parent = nullptr);

    // A record from the values: false (record untouched, message 584 shown)
    // when the picture cannot be read.
    BOOL FillBroadcast(ZuBroadcast* record);
    BOOL ReadyToSend(ZuBroadcast* record);
    static void CleanText(std::string* text);
    void SaveLastValues();
    // The kept values go back to their start (tests).
    static void ForgetLastValues();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;
    void OnPreview();
    void OnBrowse();
    int Kind() const;
    void Info(UINT id);

    CString m_pictureFile, m_pictureUrl, m_text, m_textUrl;
    int m_sendOnConnect = 0, m_blink = 0, m_permanent = 0, m_nonRectangular = 0;
    int m_entryTime = 0, m_exitTime = 0;
    int m_content = 0, m_monitor = 0, m_whatsHot = 0;
    DECLARE_MESSAGE_MAP()
};

#endif
