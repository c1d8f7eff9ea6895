#ifndef ZUCHAT_ROOM_SEAT_MAP_MODEL_H
#define ZUCHAT_ROOM_SEAT_MAP_MODEL_H

// What the auditorium map's seat map shows and where its parts lie: the
// rows of one section with their seats, the local user's seat, the choice,
// and the geometry of rows, labels and seats below the grid origin.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AuditoriumLayout.h"

class ZuObjectRecord;

struct CSeatInfo {
    bool occupied = false;
    std::shared_ptr<ZuObjectRecord> occupant;
    int picture = 0;  // 0 to 4
};

struct CSeatRowInfo {
    std::uint32_t id = 0;
    std::string name;
    int seatCount = 0;
    bool membersKnown = false;
    std::vector<CSeatInfo> seats;
    // Fills the seats from the row group's record. A member whose key is
    // 0 or beyond the row's capacity takes no seat. random gives the seat
    // pictures.
    void SetMembers(const ZuObjectRecord& row, unsigned (*random)());
};

struct CSectionRows {
    int section = -1;
    std::vector<CSeatRowInfo> rows;
};

struct CMapRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

class CSeatMapModel {
public:
    enum {
        CellWidth = 19, RowHeight = 29, LabelWidth = 58, RowLimit = 8, SeatLimit = 16,
        FrameWidth = 376, FrameHeight = 260, GridDx = 7, GridDy = 18,
    };

    explicit CSeatMapModel(int originX = 0, int originY = 0) : m_x(originX), m_y(originY) {}

    void SetSection(int section, int rowCount, const std::vector<CRowReference>& refs, int firstRow, int seats);
    void SetIdleSection(int section);
    CSectionRows* GetSeatData() { return m_rows.get(); }
    bool InUse() const { return m_inUse; }
    int ShownSection() const { return m_rows && m_inUse ? m_rows->section : m_shownSection; }

    CMapRect GetRect() const { return CMapRect{m_x, m_y, m_x + FrameWidth, m_y + FrameHeight}; }
    CMapRect GetRowRect(int row, bool withLabel) const;
    CMapRect GetSeatRect(int row, int seat) const;
    void SetCurrent(int row, int seat);
    void GetCurrent(int* row, int* seat) const { *row = m_currentRow, *seat = m_currentSeat; }
    bool SetChosen(int row, int seat);
    void GetChosen(int* row, int* seat) const { *row = m_chosenRow, *seat = m_chosenSeat; }
    void GetPreviousChosen(int* row, int* seat) const { *row = m_previousRow, *seat = m_previousSeat; }
    // Row and seat under the point (seat -1 for the row's label); row -1
    // for anything else. The seat is not checked against the row's seats.
    void HitTest(int x, int y, int* row, int* seat) const;
    // A choice a click may make: a real seat of a known row, or its label,
    // and not the current seat nor the label of the current seat's row.
    bool IsNewChoice(int row, int seat) const;
    std::string SeatTooltip(int row, int seat, const std::string& rowHint, const std::string& seatHint,
                            std::string (*displayName)(const ZuObjectRecord&), bool* occupied) const;

    bool fullRepaint = false;
    bool selectionRepaint = false;

private:
    int m_x, m_y;
    std::unique_ptr<CSectionRows> m_rows;
    bool m_inUse = false;
    int m_shownSection = -1;
    int m_currentRow = -1, m_currentSeat = -1;
    int m_chosenRow = -1, m_chosenSeat = -1;
    int m_previousRow = -1, m_previousSeat = -1;
};

// The docked seat row: cells of the row's width shared out among its seats,
// at most 48 wide and a multiple of 3, four thirds as high. A row without
// seats has no cells.
int SeatRowCellWidth(int width, int seatCount);
int SeatRowCellHeight(int cellWidth);
// The seats the docked row shows of a row of that capacity: each is a
// window, and the capacity is the server's word, up to 65,535. Seats
// beyond the bound have no cell.
enum { kMaxDockedRowSeats = 128 };
int DockedRowSeatCount(int capacity);
// Seat n (from 1) at margin + (n - 1) x cell width; seats below 1 at -1.
int SeatRowCellX(int seat, int margin, int cellWidth);
// The seat under an x in the row window's client area; 0 when there is none.
int SeatRowSeatFromX(int x, int margin, int cellWidth);

#endif
