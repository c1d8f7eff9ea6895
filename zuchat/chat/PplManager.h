#ifndef ZUCHAT_PPL_MANAGER_H
#define ZUCHAT_PPL_MANAGER_H

// The right-hand pane of the main window: an optional row of room command
// buttons over the people page, and the one gesture gallery popup of the
// run. Everything else in the program that changes the people list calls
// here; the calls reach the page's list while the page exists.
#include <cstdint>
#include <string>

#include "Afx.h"
#include "ButtonRow.h"
#include "ZuMemberRef.h"

class CGestureGallery;
class CBannerPanel;
class CPeoplePage;
class CZuStatusBar;
class ZuObject;
class ZuObjectRecord;

// The people pane's button row: its commands go to the main window.
class CPeopleButtonRow : public CButtonRow {
public:
    CWnd* GetCommandTarget() override;
};

class CPplManager : public CFrameWnd {
    DECLARE_DYNCREATE(CPplManager)
public:
    CPplManager();
    ~CPplManager() override;

    void OnObjectEntered(ZuObject* object);
    void OnObjectMoved(ZuObject* object);
    void OnJoinedGroup(ZuObject* person);
    void OnObjectLeft(ZuObject* object);
    // Empties the list and, with refill set, fills it from the place.
    void ResetList(int refill);
    bool IsAllowedSpeaker(const ZuMemberRef& member) const;
    // The place or the session ended: nobody is let speak any more.
    void ForgetAllowedSpeakers();
    void RedrawMyRow();
    void ShowPersonMenu(const ZuObjectRecord& record, BOOL fromRecord, int x, int y);
    void OnGroupMembersQueried(std::uint32_t status, const ZuObjectRecord& record);
    void RedrawList();
    // Status texts of the connection state indicator (codes 0 to 4).
    void ShowMessage(int code);
    // The room command buttons move here in the auditorium and in mode 3.
    void ShowButtonRow(BOOL show);
    BOOL IsButtonRowShown() const { return m_buttonRow != nullptr; }
    CPeoplePage* GetPage() const { return m_page; }
    // The people page's banner panel; null before the page exists.
    CBannerPanel* GetBannerPanel() const;
    // The gesture gallery of the whole run, made on first use with the
    // settings' gestures folder; null when its window cannot be made.
    CGestureGallery* GetGestureGallery();

protected:
    BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
    void RecalcLayout(BOOL notify = TRUE) override;
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    int ButtonRowHeight() const;
    CZuStatusBar* StatusBar() const;

    CPeopleButtonRow* m_buttonRow = nullptr;
    CPeoplePage* m_page = nullptr;
    CGestureGallery* m_gestureGallery = nullptr;
    BOOL m_minimized = FALSE;
    CString m_savedTitle;
    DECLARE_MESSAGE_MAP()
};

#endif
