#ifndef ZUCHAT_ROOM_AUDITORIUM_MAP_DLG_H
#define ZUCHAT_ROOM_AUDITORIUM_MAP_DLG_H

// The auditorium map: the floor plan of sections on the left, the rows and
// seats of the section being viewed on the right, and the buttons that take
// the chosen seat or row. One map at most is open; it has no parent.
#include <cstdint>
#include <string>

#include "Afx.h"
#include "AuditoriumLayout.h"
#include "SeatMapModel.h"
#include "SectionSelectorPlan.h"
#include "SingleModelessDlg.h"

class ZuObjectRecord;

// The floor plan, painted at its origin.
class CSectionSelector {
public:
    CSectionSelector(int x, int y, int mySection) : m_x(x), m_y(y), m_mySection(mySection) {}
    void SetMySection(int section) { m_mySection = section; }
    void SetViewed(int section) { m_viewed = section; }
    void SetFirstIdle(int section) { m_firstIdle = section; }
    int GetViewed() const { return m_viewed; }
    // The section's polygon in the owner's client coordinates; the caller
    // deletes it. Null for a number outside the plan.
    HRGN GetRegion(int section) const;
    // The first section under the point, or -1.
    int HitTest(POINT point) const;
    RECT GetRect() const { return RECT{m_x, m_y, m_x + kPlanWidth, m_y + kPlanHeight}; }
    void Paint(HDC dc);

private:
    void FillSection(HDC dc, int section, COLORREF colour);
    int m_x, m_y;
    int m_mySection = -1;
    int m_viewed = -1;
    int m_firstIdle = kPlanSections;
};

// The seat map: the geometry and choice of CSeatMapModel, painted.
class CSeatMap : public CSeatMapModel {
public:
    CSeatMap(int x, int y) : CSeatMapModel(x, y) {}
    // area: the part of the owner's client area to paint.
    void Paint(HDC dc, const RECT& area);

private:
    void PaintTitle(HDC dc, const RECT& frame, int section);
    void PaintRows(HDC dc, const RECT& area);
};

class CAuditoriumMapDlg : public CSingleModelessDlg<CAuditoriumMapDlg> {
public:
    enum { TemplateId = 363, Width = 580, Height = 350 };

    // Closes an open map and opens a new one.
    static CAuditoriumMapDlg* Open();
    static void SetInstance(CAuditoriumMapDlg* dialog);

    void Refresh();
    // A group record the place answered a row query with (tag 21).
    void OnSeatRowObject(const ZuObjectRecord& record);
    // The local user moved: a map that asked for the seat has done its work.
    void CloseIfSeatChosen();
    void OnSeatRequestFailed();

    // What the map shows, for the program's own checks.
    const CSeatMap& GetSeatMap() const { return m_seatMap; }
    bool IsLoading() const { return m_loading; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

public:
    ~CAuditoriumMapDlg() override;

private:
    CAuditoriumMapDlg();

    void LoadRows();
    void ShowSection(int section);
    void OnLeftClick(POINT point, bool twice);
    void OnRightClick(POINT point);
    void OnMouseOver(POINT point);
    void ChooseThisSeat();
    void OnRowCommand(UINT id);
    void HideBubble(bool keepShowing);
    void ReleasePointer();
    void SetChooseTitle(bool seat);
    void MakeDefault(int id);
    void InvalidateRow(int row);
    void Paint(HDC dc, const RECT& area);
    void PaintBackground(HDC dc, const RECT& area);
    void SetPointer(HCURSOR cursor);

    CSectionSelector m_selector;
    CSeatMap m_seatMap;
    HCURSOR m_arrow = nullptr, m_wait = nullptr, m_section = nullptr;
    HCURSOR m_cursor = nullptr;
    int m_awaited = 0;
    bool m_loading = false;
    bool m_seatRequestPending = false;
    bool m_captured = false;
    bool m_bubbleShown = false;
    int m_hoverSection = -1, m_hoverRow = -2, m_hoverSeat = -2;
    CRowMenuNote m_rowMenu;
};

#endif
