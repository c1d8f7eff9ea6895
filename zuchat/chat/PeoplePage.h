#ifndef ZUCHAT_PEOPLE_PAGE_H
#define ZUCHAT_PEOPLE_PAGE_H

// The people page: the people list over the banner's place, five picture
// buttons below it (Ignore, Send IM, Identity, Locate, the tracker
// launcher), and the Person menu of people listed only as records, with the
// moderators' and hosts' commands.
#include "Afx.h"
#include "BannerPanel.h"
#include "ImageButton.h"
#include "PeopleList.h"

class CPeopleListEntry;

class CPeoplePage : public CDialog {
    DECLARE_DYNAMIC(CPeoplePage)
public:
    enum { TemplateId = 110 };
    enum { IdIgnore = 1144, IdIdentity = 1032, IdSendIm = 1030, IdTracker = 1331, IdLocate = 1176 };

    CPeoplePage();
    ~CPeoplePage() override;

    BOOL Create(CWnd* parent);
    void Layout(int x, int y, int width, int height);
    // Enables the buttons for the selected row's object (null: none).
    void UpdateButtons(void* object);
    // Tracks the Person menu for entry; with owned set the page deletes the
    // entry when the menu is done.
    void ShowPersonMenu(CPeopleListEntry* entry, BOOL owned, int x, int y);
    CPeopleList& List() { return m_list; }
    CImageButton& Button(int index) { return m_buttons[index]; }
    // The window of one of the five buttons by command id.
    CImageButton* ButtonById(UINT id);
    CBannerPanel& Banner() { return m_bannerPanel; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnTimer(UINT id);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void OnSendIm();
    void OnIdentityButton();
    void OnIgnoreButton();
    void OnMenuCommand(UINT id);
    void ReleaseTarget();
    void* SelectedObject();

    CPeopleList m_list;
    CImageButton m_buttons[5];
    CPeopleListEntry* m_target = nullptr;
    BOOL m_ownsTarget = FALSE;
    HCURSOR m_arrow = nullptr;
    HCURSOR m_linkCursor = nullptr;
    CBannerPanel m_bannerPanel;
    HBITMAP m_background = nullptr;
    DECLARE_MESSAGE_MAP()
};

#endif
