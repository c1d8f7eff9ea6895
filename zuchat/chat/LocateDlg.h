#ifndef ZUCHAT_LOCATE_DLG_H
#define ZUCHAT_LOCATE_DLG_H

// Locate: searches the community for members by name and lists where each
// one is (nickname, name, page, private room or lobby, seat row). From a
// result the user sends an instant message, opens the identity card, goes
// to the member's place or seat row, or as a moderator warns, gags, bans or
// ejects. One modeless dialog at a time; it deletes itself once closed.
#include <cstdint>
#include <string>

#include "Afx.h"
#include "ScrollList.h"
#include "ZuStatusBar.h"

class TmyList;
class ZuLocationRecord;

class CLocateResultList : public CScrollList {
public:
    ~CLocateResultList() override;
    ZuLocationRecord* GetRecord(int row) const { return (ZuLocationRecord*)GetItemData(row); }
    // The Location column's text of a record.
    static std::string LocationText(const ZuLocationRecord& record);

    void OnRowAdded(CScrollRow* row) override;
    void DrawCell(CDC* dc, int left, int top, int right, int bottom, int key, CScrollRow* row) override;
    int CompareRows(int key, void* a, void* b) override;
    BOOL OnSelectRow(int row) override;
    void OnRowDblClick(void* data, int x, int y) override;
    void OnRowRightClick(void* data, int x, int y) override;
    void OnRowDeleted(void* data) override;

    class CLocateDlg* m_owner = nullptr;
};

class CLocateDlg : public CDialog {
public:
    enum { MaxSearchLength = 60 };

    // The Locate command: made once, else the open one comes to the top.
    static void OpenOrRaise();
    // Its search and results are the connection's.
    static void CloseOpen();
    static CLocateDlg* GetOpen() { return s_dialog; }
    static BOOL IsOpen() { return s_open; }

    std::uint32_t GetPendingNumber() const { return m_pending; }
    // A search reply whose number is the pending one.
    void OnSearchReply(const TmyList& records);

    BOOL OnInitDialog() override;

protected:
    friend class CLocateResultList;
    CLocateDlg();
    ~CLocateDlg() override;

    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    void OnStop();
    void OnNewSearch();
    void OnSendIm();
    void OnViewIdentity();
    void OnGoToPlace();
    void OnIgnore();
    void OnEject() { Moderate(0); }
    void OnGag() { Moderate(1); }
    void OnBan() { Moderate(2); }
    void OnWarn();
    void OnAddToPingwell();
    void OnSize(UINT type, int cx, int cy);

    void Moderate(int kind);
    void OnRowSelected(int row);
    void ShowPersonMenu(ZuLocationRecord* record, int x, int y);
    ZuLocationRecord* Selected() const;
    void SetHeight(int height);
    int CollapsedHeight() const;
    void SetActionButtons(BOOL enable);
    void PutStatus(LPCSTR text);
    void LogRows();
    std::string RecordDisplayName(const ZuLocationRecord& record) const;
    void OpenIdentity(const ZuLocationRecord& record);

    static CLocateDlg* s_dialog;
    static BOOL s_open;

    BOOL m_expanded = FALSE;
    CLocateResultList m_results;
    CZuStatusBar m_statusBar;
    std::uint32_t m_pending = 0;
    ZuLocationRecord* m_target = nullptr;
    int m_caseSensitive = 0;
    CString m_text;
    int m_exact = 0;
    DECLARE_MESSAGE_MAP()
};

#endif
