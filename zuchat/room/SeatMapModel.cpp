/*
 * Holds the rows of one auditorium section and does the geometry of the map and of the docked row.
 * SetSection starts a section with rows whose members are unknown; SetMembers then fills each row,
 * and until then HitTest does not find it. Rows and seats count from 0 here, with -1 for none,
 * while member keys and the docked row's functions count seats from 1.
 */
#include "SeatMapModel.h"

#include "ZuObjectRecord.h"

void CSeatRowInfo::SetMembers(const ZuObjectRecord& row, unsigned (*random)()) {
    // Resizing alone would keep the old entries, and with them people who have left the row.
    seats.clear();
    membersKnown = true;
    seatCount = row.GetCapacity();
    seats.resize(seatCount);
    TmyListIter each;
    for (row.GetChildren().Begin(&each); each.Current(); each.Next()) {
        const ZuObjectRecord* member = static_cast<const ZuObjectRecord*>(each.Current());
        if (!(member->GetType() & 0x100) || !member->GetKey().IsNumber()) continue;
        int number = member->GetKey().GetNumber();
        // Seats a peer names outside the row are not the row's: nothing is
        // written beyond the seats.
        if (number < 1 || number > seatCount) continue;
        seats[number - 1].occupied = true;
        // The seat owns a copy of its own, so it does not depend on the row's record staying
        // alive. When two members name the same seat, the later one in the list stands.
        seats[number - 1].occupant = std::make_shared<ZuObjectRecord>(*member);
    }
    for (CSeatInfo& seat : seats) seat.picture = (int)(random() % 5);
}

void CSeatMapModel::SetSection(int section, int rowCount, const std::vector<CRowReference>& refs, int firstRow,
                               int seats) {
    m_rows.reset(new CSectionRows);
    m_rows->section = section;
    if (rowCount > RowLimit) rowCount = RowLimit;
    if (seats > SeatLimit) seats = SeatLimit;
    for (int r = 0; r < rowCount; ++r) {
        // The section may have fewer rows than asked for: with 9 references, firstRow 6 and
        // rowCount 8, rows 6 to 8 are taken and the loop ends.
        if (firstRow + r < 0 || firstRow + r >= (int)refs.size()) break;
        CSeatRowInfo info;
        info.id = refs[firstRow + r].id;
        info.name = refs[firstRow + r].name;
        info.seatCount = seats;
        m_rows->rows.push_back(info);
    }
    // These indexes pointed into the old rows and would name other seats in the new ones.
    m_currentRow = m_currentSeat = m_chosenRow = m_chosenSeat = m_previousRow = m_previousSeat = -1;
    m_inUse = true;
    fullRepaint = true;
}

// The old rows stay in memory, but with m_inUse false HitTest finds nothing and ShownSection
// answers with this section.
void CSeatMapModel::SetIdleSection(int section) {
    m_inUse = false;
    m_shownSection = section;
    fullRepaint = true;
}

CMapRect CSeatMapModel::GetRowRect(int row, bool withLabel) const {
    int gx = m_x + GridDx, gy = m_y + GridDy;
    int seats = 0;
    if (m_rows && row >= 0 && row < (int)m_rows->rows.size()) seats = m_rows->rows[row].seatCount;
    if (seats > SeatLimit) seats = SeatLimit;
    CMapRect r;
    r.left = withLabel ? gx : gx + 56;
    // At origin 0, row 2 with 10 seats spans 7 to 256 with its label and 63 to 257 without. The
    // cells themselves run from 65 to 255, so the second form leaves two pixels on either side.
    r.right = gx + CellWidth * seats + (withLabel ? 1 : 2) + LabelWidth;
    r.top = gy + RowHeight * row;
    r.bottom = r.top + RowHeight;
    return r;
}

CMapRect CSeatMapModel::GetSeatRect(int row, int seat) const {
    int gx = m_x + GridDx, gy = m_y + GridDy;
    CMapRect r;
    r.left = gx + LabelWidth + CellWidth * seat;
    r.right = r.left + CellWidth;
    r.top = gy + RowHeight * row;
    r.bottom = r.top + RowHeight;
    return r;
}

void CSeatMapModel::SetCurrent(int row, int seat) {
    // Cleared first, so a row or seat that does not exist leaves no current seat rather than the
    // former one.
    m_currentRow = m_currentSeat = -1;
    if (!m_rows || row < 0 || row >= (int)m_rows->rows.size()) return;
    int seats = m_rows->rows[row].seatCount;
    if (seat < 0 || seat >= seats || seat >= SeatLimit) return;
    m_currentRow = row;
    m_currentSeat = seat;
}

bool CSeatMapModel::SetChosen(int row, int seat) {
    if (!m_rows || row < -1 || row >= (int)m_rows->rows.size()) return false;
    // Row -1 counts no seats, so it goes only with seat -1: that pair clears the choice. A refused
    // call changes nothing, the previous choice included.
    int seats = row >= 0 ? m_rows->rows[row].seatCount : 0;
    if (seats > SeatLimit) seats = SeatLimit;
    if (seat < -1 || seat >= seats) return false;
    m_previousRow = m_chosenRow;
    m_previousSeat = m_chosenSeat;
    m_chosenRow = row;
    m_chosenSeat = seat;
    selectionRepaint = true;
    return true;
}

void CSeatMapModel::HitTest(int x, int y, int* row, int* seat) const {
    *row = *seat = -1;
    if (!m_rows || !m_inUse) return;
    if (x < m_x || x >= m_x + FrameWidth || y < m_y || y >= m_y + FrameHeight) return;
    int gx = m_x + GridDx, gy = m_y + GridDy;
    // Needed before the division, which rounds toward zero: a point 5 pixels above the grid would
    // give -5 / 29 = 0 and hit the first row.
    if (y < gy) return;
    // At origin 0 the point (100, 80) gives row 62 / 29 = 2 and seat 35 / 19 = 1.
    int r = (y - gy) / RowHeight;
    if (r >= (int)m_rows->rows.size() || !m_rows->rows[r].membersKnown) return;
    *row = r;
    *seat = x - gx < LabelWidth ? -1 : (x - gx - LabelWidth) / CellWidth;
}

bool CSeatMapModel::IsNewChoice(int row, int seat) const {
    if (!m_rows || row < 0 || row >= (int)m_rows->rows.size()) return false;
    int seats = m_rows->rows[row].seatCount;
    if (seats > SeatLimit) seats = SeatLimit;
    // HitTest can return a seat beyond the row's end, and this is where it is turned away.
    if (seat < -1 || seat >= seats) return false;
    if (row == m_currentRow && (seat == m_currentSeat || seat == -1)) return false;
    return true;
}

std::string CSeatMapModel::SeatTooltip(int row, int seat, const std::string& rowHint, const std::string& seatHint,
                                       std::string (*displayName)(const ZuObjectRecord&), bool* occupied) const {
    *occupied = false;
    if (seat == -1) return rowHint;
    if (m_rows && row >= 0 && row < (int)m_rows->rows.size()) {
        const CSeatRowInfo& info = m_rows->rows[row];
        // Tested against the filled seats, not seatCount: the vector is empty until SetMembers has
        // run.
        if (seat >= 0 && seat < (int)info.seats.size() && info.seats[seat].occupied) {
            *occupied = true;
            return displayName(*info.seats[seat].occupant);
        }
    }
    return seatHint;
}

int SeatRowCellWidth(int width, int seatCount) {
    if (seatCount <= 0 || width <= 0) return 0;
    int cell = width / seatCount;
    if (cell > 48) cell = 48;
    // Rounding down to a multiple of 3 lets the height come out exact: 700 pixels for 18 seats
    // give 38, then 36, and a height of 48.
    return cell - cell % 3;
}

int SeatRowCellHeight(int cellWidth) { return cellWidth / 3 * 4; }

int DockedRowSeatCount(int capacity) {
    return capacity < 0 ? 0 : capacity > kMaxDockedRowSeats ? kMaxDockedRowSeats : capacity;
}

int SeatRowCellX(int seat, int margin, int cellWidth) { return seat < 1 ? -1 : margin + (seat - 1) * cellWidth; }

int SeatRowSeatFromX(int x, int margin, int cellWidth) {
    if (cellWidth <= 0 || x < margin) return 0;
    // There is no upper bound, so a point right of the last cell gives a number beyond the row.
    // With margin 0 and cells of 36, x 80 is seat 3.
    return (x - margin) / cellWidth + 1;
}
