#ifndef ZUCHAT_LOCATION_BAR_H
#define ZUCHAT_LOCATION_BAR_H

// The strip above the page browser with an editable drop-down list of
// URLs: it shows the page shown, keeps the URLs typed or chosen, and takes
// the user to a typed or chosen URL. Back and Forward come through it too.
// Every URL it shows or lists keeps who chose it; Go opens the text with
// that origin unless the user typed or changed it.
#include <string>

#include "Afx.h"
#include "LocationList.h"

class CLocationBar : public CDialog {
public:
    BOOL Create(CWnd* parent);
    void ShowUrl(const CTaggedUrl& url);
    void SetLocation(const CTaggedUrl& url, int remember);
    void Show(BOOL show) { ShowWindow(show ? SW_SHOWNA : SW_HIDE); }
    void Layout();
    const CLocationList& GetList() const { return m_list; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void Go(int read);
    void OnGoTo();
    void OnEditChange();
    void OnSelChange();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void SetLabel(const std::string& text);
    HWND Combo() const { return ::GetDlgItem(m_hWnd, 758); }
    // Puts the URL shown into the box as the program's, not the user's.
    void SetBoxText();
    // The user changed the box's text since the program set it.
    bool BoxEdited() const;

    CLocationList m_list;
    // The user typed in the box since its text was last set.
    bool m_edited = false;
    // What the box showed once the program set its text.
    std::string m_boxText;
    DECLARE_MESSAGE_MAP()
};

#endif
