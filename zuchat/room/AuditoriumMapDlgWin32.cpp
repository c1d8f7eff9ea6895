/*
 * Runs the auditorium map dialog and paints its floor plan and seat map. Refresh rebuilds the
 * shared row layout from the place and finds the user's seat; ShowSection fills the seat map, and
 * LoadRows queries the place for the section's rows, whose answers arrive in OnSeatRowObject.
 * Clicks are held back until the last awaited answer has come, and again while a request for a
 * seat is pending. Mouse messages pass through WindowProc to a hit test on the plan first and on
 * the seat map second.
 */
#include "AuditoriumMapDlg.h"

#include <cstdlib>

#include "AppPalette.h"
#include "AppWindowList.h"
#include "Dib.h"
#include "NameBubble.h"
#include "PlaceRules.h"
#include "ResourceText.h"
#include "RoomHost.h"
#include "RoomServices.h"
#include "TypedData.h"
#include "UiTrace.h"
#include "ZuAttributeSet.h"
#include "ZuClnPlc.h"
#include "ZuGroup.h"
#include "ZuNamedAttribute.h"
#include "ZuPerson.h"
#include "ZuObjectRecord.h"
#include "ZuResourceIds.h"

namespace {

const COLORREF kGreen = RGB(0, 128, 0), kNavy = RGB(0, 0, 128), kBlue = RGB(0, 0, 255);
const COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);
const std::uint16_t kSpeakLoudAttribute = 22;
// Posted to the main window by the Locate button, so both sides must agree on the number.
const int kLocateCommand = 32810;

// One layout for the program: the map refreshes it from the place.
CAuditoriumLayout g_layout;

std::string Text(UINT id) { return std::string((LPCSTR)LoadText(id)); }

// The height is negated because CreateFont then takes it as the height of the characters rather
// than of the whole cell.
HFONT MakeFont(int height, int weight, const char* face) {
    return ::CreateFontA(-height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                         DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

void TextAt(HDC dc, int x, int y, const std::string& text, int height, COLORREF colour, COLORREF background,
            bool transparent, const char* face = "Arial", int weight = FW_NORMAL) {
    HFONT font = MakeFont(height, weight, face);
    HGDIOBJ old = ::SelectObject(dc, font);
    ::SetTextColor(dc, colour);
    ::SetBkColor(dc, background);
    ::SetBkMode(dc, transparent ? TRANSPARENT : OPAQUE);
    ::TextOutA(dc, x, y, text.data(), (int)text.size());
    ::SelectObject(dc, old);
    ::DeleteObject(font);
}

// Frames inward, one pixel per pass: width 2 on a box from 0 to 10 draws that box and then the one
// from 1 to 9, so nothing falls outside r.
void FrameBox(HDC dc, const RECT& r, COLORREF colour, int width) {
    HBRUSH brush = ::CreateSolidBrush(colour);
    for (int i = 0; i < width; ++i) {
        RECT edge = {r.left + i, r.top + i, r.right - i, r.bottom - i};
        ::FrameRect(dc, &edge, brush);
    }
    ::DeleteObject(brush);
}

void Fill(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &r, brush);
    ::DeleteObject(brush);
}

// Rectangles that merely touch do not meet, since the right and bottom edges lie outside a
// rectangle.
bool Meets(const RECT& a, const RECT& b) {
    RECT both;
    return ::IntersectRect(&both, &a, &b) != 0;
}

RECT ToRect(const CMapRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// The pictures are statics, made on the first call and shared by later paints, so a caller must
// not delete what it gets. An id not listed gives the first of the taken seats.
CDib* SeatPicture(UINT id) {
    static CDibFromResource empty(IDB_SEAT_ROW_EMPTY), mine(IDB_SEAT_MINE), label(IDB_SEAT_ROW_LABEL);
    static CDibFromResource taken0(IDB_SEAT_TAKEN_0), taken1(IDB_SEAT_TAKEN_1), taken2(IDB_SEAT_TAKEN_2),
        taken3(IDB_SEAT_TAKEN_3), taken4(IDB_SEAT_TAKEN_4);
    switch (id) {
    case IDB_SEAT_ROW_EMPTY: return &empty;
    case IDB_SEAT_MINE: return &mine;
    case IDB_SEAT_ROW_LABEL: return &label;
    case IDB_SEAT_TAKEN_1: return &taken1;
    case IDB_SEAT_TAKEN_2: return &taken2;
    case IDB_SEAT_TAKEN_3: return &taken3;
    case IDB_SEAT_TAKEN_4: return &taken4;
    default: return &taken0;
    }
}

// Indexed by a seat's picture number, 0 to 4; PaintRows falls back to entry 0 for a number outside
// that range.
const UINT kSeatPictures[5] = {IDB_SEAT_TAKEN_0, IDB_SEAT_TAKEN_1, IDB_SEAT_TAKEN_2, IDB_SEAT_TAKEN_3,
                               IDB_SEAT_TAKEN_4};

unsigned RandomPicture() { return (unsigned)std::rand(); }

std::string DisplayName(const ZuObjectRecord& record) { return ZuRoomHost()->GetRecordDisplayName(record); }

ZuClientPlace* AuditoriumPlace() { return ZuRoomHost()->GetAuditoriumPlace(); }

// Seated: in one of the auditorium's seat rows.
bool IsInAuditorium(const ZuObject* person) {
    // The person must not be null; the callers test that before they ask.
    return person->GetParent() && person->GetParent()->GetType() == (std::uint32_t)kGroupTypeSeatRow;
}

// The subtype sits in the low seven bits of the type. A null person counts as subtype 0, which is
// no host.
bool IsHost(const ZuObject* person) {
    int subtype = person ? (int)(person->GetType() & 0x7f) : 0;
    return subtype == 17 || subtype == 18;
}

// A missing place, open area or attribute each gives an empty list, in which IsSpeakLoudRow finds
// no row.
std::string SpeakLoudList(ZuClientPlace* place) {
    ZuObject* open = place ? place->GetOpenArea() : nullptr;
    ZuNamedAttribute* list = open ? open->GetBody()->FindAttribute(kSpeakLoudAttribute) : nullptr;
    return list ? list->GetText() : std::string();
}

}  // namespace

// -- the floor plan ---------------------------------------------------------------------------------

HRGN CSectionSelector::GetRegion(int section) const {
    if (section < 0 || section >= kPlanSections) return nullptr;
    const CPlanSection& plan = PlanSection(section);
    POINT points[4];
    // Corners are relative to the plan's origin. HitTest subtracts the same offset that is added
    // here, so the two must stay in step or clicks would miss the painted sections.
    for (int i = 0; i < 4; ++i) points[i] = POINT{m_x + plan.corner[i].x, m_y + plan.corner[i].y};
    return ::CreatePolygonRgn(points, 4, ALTERNATE);
}

int CSectionSelector::HitTest(POINT point) const { return PlanHitTest(point.x - m_x, point.y - m_y); }

void CSectionSelector::FillSection(HDC dc, int section, COLORREF colour) {
    HRGN region = GetRegion(section);
    if (!region) return;
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRgn(dc, region, brush);
    ::DeleteObject(brush);
    ::DeleteObject(region);
}

// The order decides which colour wins: idle sections are filled over the picture first, then the
// viewed one in green and the user's own last. A section that is both viewed and the user's own
// therefore ends up blue.
void CSectionSelector::Paint(HDC dc) {
    static CDibFromResource plan(IDB_AUDITORIUM_PLAN);
    RECT r = GetRect();
    if (!plan.Draw(dc, r)) Fill(dc, r, kWhite);
    // Sections are used from 0 upwards without gaps, so with 3 in use everything from index 3 to
    // the end of the plan is idle.
    for (int s = m_firstIdle < 0 ? 0 : m_firstIdle; s < kPlanSections; ++s) FillSection(dc, s, RoomColour(0));
    if (m_viewed >= 0 && m_viewed < kPlanSections) {
        FillSection(dc, m_viewed, kGreen);
        char line[160];
        // A text too long for the line is cut by snprintf to fit the buffer.
        snprintf(line, sizeof line, "%s%d.", Text(IDS_YOU_ARE_VIEWING_SECTION).c_str(), m_viewed + 1);
        TextAt(dc, m_x + 10, m_y + 216, line, 14, kGreen, kWhite, false);
    }
    TextAt(dc, m_x + 10, m_y + 231, Text(IDS_PLACE_CURSOR_OVER_SECTION_TO), 13, kNavy, kWhite, false);
    TextAt(dc, m_x + 10, m_y + 244, Text(IDS_CLICK_TO_VIEW_CORRESPONDING_ROWS), 13, kNavy, kWhite, false);
    if (m_mySection >= 0 && m_mySection < kPlanSections) {
        char line[200];
        snprintf(line, sizeof line, "%s %s %d.", Text(IDS_YOU_ARE_HERE).c_str(), Text(IDS_SECTION).c_str(),
                 m_mySection + 1);
        TextAt(dc, m_x + 10, m_y + 201, line, 14, kBlue, kWhite, false);
        // A line joins the text to the centre of the user's section; the section is filled
        // afterwards in the same blue, so the line runs into it without a visible end.
        CPlanPoint centre = PlanSectionCentre(m_mySection);
        HPEN pen = ::CreatePen(PS_SOLID, 2, kBlue);
        HGDIOBJ old = ::SelectObject(dc, pen);
        ::MoveToEx(dc, m_x + 126, m_y + 197, nullptr);
        ::LineTo(dc, m_x + centre.x, m_y + centre.y);
        ::SelectObject(dc, old);
        ::DeleteObject(pen);
        FillSection(dc, m_mySection, kBlue);
    }
}

// -- the seat map -----------------------------------------------------------------------------------

void CSeatMap::PaintTitle(HDC dc, const RECT& frame, int section) {
    int centre = (frame.left + frame.right) / 2;
    // The box straddles the frame's upper edge, 8 pixels on either side. The dialog adds these 8
    // pixels to the map's rectangle when it paints, so a change of height here has to be made
    // there too.
    RECT box = {centre - 100, frame.top - 8, centre + 100, frame.top + 8};
    Fill(dc, box, RoomColour(2));
    FrameBox(dc, box, kGreen, 2);
    char title[120];
    snprintf(title, sizeof title, "%s %d", Text(IDS_SECTION).c_str(), section + 1);
    HFONT font = MakeFont(21, 800, "Times Roman");
    if (!font) font = MakeFont(18, 700, "Times Roman");
    HGDIOBJ old = ::SelectObject(dc, font);
    // On a palette device with under 8 bits of colour resolution, the title is black on white
    // instead of white on the room colour.
    bool fewColours = (::GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) && ::GetDeviceCaps(dc, COLORRES) < 8;
    ::SetTextColor(dc, fewColours ? kBlack : kWhite);
    ::SetBkColor(dc, fewColours ? kWhite : RoomColour(2));
    ::SetBkMode(dc, OPAQUE);
    ::DrawTextA(dc, title, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    ::SelectObject(dc, old);
    ::DeleteObject(font);
}

// Paints the rows that meet the area: labels and seats first, then the white grid, and the blue
// frame of the choice on top. When only the selection changed, labels and pictures are left alone,
// but the grid is still drawn, because its white frames cover the blue one left round the old
// seat.
void CSeatMap::PaintRows(HDC dc, const RECT& area) {
    CSectionRows* rows = GetSeatData();
    int currentRow = -1, currentSeat = -1, chosenRow = -1, chosenSeat = -1;
    GetCurrent(&currentRow, &currentSeat);
    GetChosen(&chosenRow, &chosenSeat);
    for (int r = 0; r < (int)rows->rows.size(); ++r) {
        RECT rowRect = ToRect(GetRowRect(r, true));
        if (!Meets(rowRect, area)) continue;
        const CSeatRowInfo& row = rows->rows[r];
        // A row that claims more seats than the map has room for shows only the first SeatLimit.
        int seats = row.seatCount > SeatLimit ? SeatLimit : row.seatCount;
        if (!selectionRepaint) {
            RECT label = {rowRect.left, rowRect.top, rowRect.left + LabelWidth, rowRect.bottom};
            SeatPicture(IDB_SEAT_ROW_LABEL)->Draw(dc, label);
            TextAt(dc, label.left + 4, label.top + 8, row.name, 13, kBlack, kWhite, true);
            // Runs of seats without a picture share one tiled stretch.
            int runStart = -1;
            // The loop goes one step past the last seat so that a run reaching the row's end is
            // drawn too. With 6 seats and only seat 2 taken, k = 2 draws the run 0 to 1 and then
            // the picture, and k = 6 draws the run 3 to 5 and leaves.
            for (int k = 0; k <= seats; ++k) {
                // A row whose members are not known yet is drawn with all its seats empty. The
                // member list may also be shorter than the seat count, hence the check against its
                // size.
                bool pictured = k < seats && row.membersKnown && k < (int)row.seats.size() && row.seats[k].occupied;
                if (k < seats && !pictured) {
                    if (runStart < 0) runStart = k;
                    continue;
                }
                if (runStart >= 0) {
                    RECT run = ToRect(GetSeatRect(r, runStart));
                    run.right = ToRect(GetSeatRect(r, k - 1)).right;
                    // Tiles stop at the run's end.
                    int saved = ::SaveDC(dc);
                    ::IntersectClipRect(dc, run.left, run.top, run.right, run.bottom);
                    SeatPicture(IDB_SEAT_ROW_EMPTY)->DrawTiled(dc, run);
                    ::RestoreDC(dc, saved);
                    runStart = -1;
                }
                if (k == seats) break;
                // Only occupied seats get this far, so the user's own picture shows only once the
                // row's members include that seat.
                bool mine = r == currentRow && k == currentSeat;
                int picture = row.seats[k].picture;
                SeatPicture(mine ? IDB_SEAT_MINE : kSeatPictures[picture >= 0 && picture < 5 ? picture : 0])
                    ->Draw(dc, ToRect(GetSeatRect(r, k)));
            }
        }
        for (int k = 0; k < seats; ++k) FrameBox(dc, ToRect(GetSeatRect(r, k)), kWhite, 2);
    }
    if (chosenRow >= 0 && chosenRow < (int)rows->rows.size()) {
        RECT chosen;
        if (chosenSeat >= 0) {
            chosen = ToRect(GetSeatRect(chosenRow, chosenSeat));
        } else {
            // A chosen row without a seat is framed as a whole, from its first seat on: with 5
            // seats the frame is 5 cells wide and leaves out the label.
            int seats = rows->rows[chosenRow].seatCount > SeatLimit ? SeatLimit : rows->rows[chosenRow].seatCount;
            chosen = ToRect(GetSeatRect(chosenRow, 0));
            chosen.right = chosen.left + CellWidth * seats;
        }
        FrameBox(dc, chosen, kBlue, 2);
    }
}

void CSeatMap::Paint(HDC dc, const RECT& area) {
    CSectionRows* rows = GetSeatData();
    // Without a section set there is nothing to draw, and the repaint flags stay as they are.
    if (!rows) return;
    RECT frame = ToRect(GetRect());
    int gx = frame.left + GridDx, gy = frame.top + GridDy;
    int rowCount = (int)rows->rows.size();
    // A section not in use has no grid to paint over the old contents, so its frame is cleared
    // completely every time.
    if (fullRepaint || !InUse()) {
        Fill(dc, frame, kWhite);
    } else {
        // Only what lies outside the grid; the grid is painted over.
        RECT grid = {gx, gy, gx + LabelWidth + CellWidth * SeatLimit + 2, gy + RowHeight * rowCount};
        HRGN outside = ::CreateRectRgnIndirect(&frame);
        HRGN inner = ::CreateRectRgnIndirect(&grid);
        ::CombineRgn(outside, outside, inner, RGN_DIFF);
        HBRUSH white = (HBRUSH)::GetStockObject(WHITE_BRUSH);
        ::FillRgn(dc, outside, white);
        ::DeleteObject(inner);
        ::DeleteObject(outside);
        RECT line = {gx + 56, gy, gx + 58, gy + RowHeight * rowCount};
        Fill(dc, line, kWhite);
    }
    FrameBox(dc, frame, kGreen, 2);
    PaintTitle(dc, frame, ShownSection());
    if (InUse()) {
        PaintRows(dc, area);
    } else {
        HFONT font = MakeFont(30, 800, "Times Roman");
        HGDIOBJ old = ::SelectObject(dc, font);
        ::SetTextColor(dc, kBlack);
        ::SetBkColor(dc, kWhite);
        ::SetBkMode(dc, OPAQUE);
        std::string text = Text(IDS_THIS_SECTION_IS_NOT_IN);
        // DT_CALCRECT only measures the wrapped text and draws nothing. The height found then
        // centres it: a text 60 high in a frame 200 high starts 70 below the top.
        RECT measure = frame;
        ::DrawTextA(dc, text.c_str(), -1, &measure, DT_CENTER | DT_CALCRECT | DT_WORDBREAK);
        int height = measure.bottom - measure.top;
        RECT box = {frame.left, frame.top + (frame.bottom - frame.top - height) / 2, frame.right, frame.bottom};
        ::DrawTextA(dc, text.c_str(), -1, &box, DT_CENTER | DT_WORDBREAK);
        ::SelectObject(dc, old);
        ::DeleteObject(font);
    }
    // The flags hold for one paint only. The dialog's Paint turns fullRepaint on again unless
    // selectionRepaint has been set by then.
    fullRepaint = false;
    selectionRepaint = false;
}

// -- the dialog -------------------------------------------------------------------------------------

CAuditoriumMapDlg::CAuditoriumMapDlg()
    : CSingleModelessDlg(TemplateId, nullptr), m_selector(3, 11, -1), m_seatMap(193, 11) {}

// Undoes what outlasts the window itself: the mouse capture and the entry in the window list that
// Open made.
CAuditoriumMapDlg::~CAuditoriumMapDlg() {
    ReleasePointer();
    ZuRemoveAppWindow(this);
}

void CAuditoriumMapDlg::SetInstance(CAuditoriumMapDlg* dialog) {
    // An open map is destroyed unless it is the very dialog passed in; with null that is all that
    // happens.
    if (GetInstance() != dialog) DestroyInstance();
    if (dialog) ShowAsInstance(dialog, TemplateId);
}

CAuditoriumMapDlg* CAuditoriumMapDlg::Open() {
    DestroyInstance();
    CAuditoriumMapDlg* dialog = ShowAsInstance(new CAuditoriumMapDlg, TemplateId);
    // ShowAsInstance may give null, and only a dialog it gave back is listed.
    if (dialog) ZuAddAppWindow(dialog);
    return dialog;
}

BOOL CAuditoriumMapDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, Width, Height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Centred on the desktop's work area.
    RECT work, own;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    ::GetWindowRect(m_hWnd, &own);
    ::SetWindowPos(m_hWnd, nullptr, work.left + (work.right - work.left - Width) / 2,
                   work.top + (work.bottom - work.top - Height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_arrow = ::LoadCursor(nullptr, IDC_ARROW);
    m_wait = ::LoadCursor(nullptr, IDC_WAIT);
    m_section = ::LoadCursorA(ZuMediaResourceModule(), MAKEINTRESOURCEA(IDC_SECTION));
    // The arrow stands in when the resource library has no cursor for sections.
    if (!m_section) m_section = m_arrow;
    m_cursor = m_arrow;
    ::MoveWindow(::GetDlgItem(m_hWnd, IDC_AUDITORIUM_MAP_CHOOSE), 200, 283, 130, 23, FALSE);
    ::MoveWindow(::GetDlgItem(m_hWnd, IDC_AUDITORIUM_MAP_LOCATE), 346, 283, 103, 23, FALSE);
    ::MoveWindow(::GetDlgItem(m_hWnd, IDCANCEL), 465, 283, 88, 23, FALSE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_AUDITORIUM_MAP_CHOOSE), FALSE);
    SetChooseTitle(true);
    // These must be cleared before Refresh, not after: it loads the first section, and LoadRows
    // sets m_loading when queries have gone out.
    m_loading = m_seatRequestPending = m_captured = m_bubbleShown = false;
    Refresh();
    return TRUE;
}

void CAuditoriumMapDlg::SetChooseTitle(bool seat) {
    std::string title = Text(IDS_CHOOSE_THIS) + Text(seat ? IDS_SEAT_1320 : IDS_ROW);
    ::SetDlgItemTextA(m_hWnd, IDC_AUDITORIUM_MAP_CHOOSE, title.c_str());
}

// The border styles are set along with the default id, so that the heavy border sits on one of the
// three buttons alone and agrees with what Enter does.
void CAuditoriumMapDlg::MakeDefault(int id) {
    ::SendMessageA(m_hWnd, DM_SETDEFID, (WPARAM)id, 0);
    for (int button : {IDC_AUDITORIUM_MAP_CHOOSE, IDC_AUDITORIUM_MAP_LOCATE, IDCANCEL})
        ::SendDlgItemMessageA(m_hWnd, button, BM_SETSTYLE, button == id ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

// The cursor is remembered as well as set, because Windows sends WM_SETCURSOR on mouse moves and
// the handler there needs to know which one to put back.
void CAuditoriumMapDlg::SetPointer(HCURSOR cursor) {
    m_cursor = cursor;
    ::SetCursor(cursor);
}

// Rereads the layout and the user's seat from the place. With a section already on view it updates
// the markers and stops; the first call, from OnInitDialog, finds no seat data and goes on to open
// the user's section, or section 0 when the user has no seat.
void CAuditoriumMapDlg::Refresh() {
    ZuClientPlace* place = AuditoriumPlace();
    ZuGroup* outside = place ? place->GetOutsideArea() : nullptr;
    // The layout is shared by the whole program, so without a place it is built empty rather than
    // left with the rows of an earlier one.
    if (place && outside)
        g_layout.Build(place->GetAudienceFirst(), place->GetAudienceSecond(), place->GetAudienceText(),
                       outside->GetId());
    else
        g_layout.Build(0, 0, "", 0);
    ZuPerson* myself = place ? place->GetMyself() : nullptr;
    bool seated = myself && IsInAuditorium(myself) && myself->GetParent();
    g_layout.LocateMe(seated, seated ? myself->GetParent()->GetId() : 0, myself ? myself->GetKeyNumber() : 0);
    m_selector.SetFirstIdle(g_layout.SectionsUsed());
    int section = -1, row = -1, seat = -1;
    g_layout.GetMySeat(&section, &row, &seat);
    m_selector.SetMySection(section);
    // Row and seat count within a section, so they mean something to the seat map only while it
    // shows the user's own section.
    if (m_seatMap.GetSeatData() && m_seatMap.InUse() && m_seatMap.ShownSection() == section)
        m_seatMap.SetCurrent(row, seat);
    SetPointer(m_arrow);
    if (m_seatMap.GetSeatData()) return;
    ShowSection(section < 0 ? 0 : section);
}

// Puts a section on view and leaves it with nothing to confirm: Choose is disabled with its title
// back to a seat, and Enter goes to Locate until a click makes a new choice.
void CAuditoriumMapDlg::ShowSection(int section) {
    m_selector.SetViewed(section);
    int first = 0, seats = 0;
    int rows = g_layout.GetSectionRows(section, &first, &seats);
    if (rows > 0) {
        m_seatMap.SetSection(section, rows, g_layout.Rows(), first, seats);
        LoadRows();
    } else {
        // The seat map paints nothing without seat data, so when none exists yet an unused section
        // is first set up with zero rows and then marked idle.
        if (!m_seatMap.GetSeatData()) m_seatMap.SetSection(section, 0, g_layout.Rows(), 0, 0);
        m_seatMap.SetIdleSection(section);
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
    }
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_AUDITORIUM_MAP_CHOOSE), FALSE);
    SetChooseTitle(true);
    MakeDefault(IDC_AUDITORIUM_MAP_LOCATE);
}

// Asks the place for the members of the rows in view and counts the queries that went out. The
// answers come one at a time through OnSeatRowObject, which counts them down and ends the wait.
void CAuditoriumMapDlg::LoadRows() {
    CSectionRows* rows = m_seatMap.GetSeatData();
    if (!rows) return;
    int mySection = -1, myRow = -1, mySeat = -1;
    g_layout.GetMySeat(&mySection, &myRow, &mySeat);
    // This uses the seat found earlier and so must come before LocateMe below. The user may have
    // left that row since, so its members count as unknown until the place answers.
    if (rows->section == mySection && myRow >= 0 && myRow < (int)rows->rows.size())
        rows->rows[myRow].membersKnown = false;
    ZuClientPlace* place = AuditoriumPlace();
    ZuPerson* myself = place ? place->GetMyself() : nullptr;
    bool seated = myself && IsInAuditorium(myself) && myself->GetParent();
    g_layout.LocateMe(seated, seated ? myself->GetParent()->GetId() : 0, myself ? myself->GetKeyNumber() : 0);
    g_layout.GetMySeat(&mySection, &myRow, &mySeat);
    m_selector.SetMySection(mySection);
    if (rows->section == mySection) m_seatMap.SetCurrent(myRow, mySeat);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    m_awaited = 0;
    // Only a query that returned 0 is counted. Counting a refused one would leave the map waiting
    // for an answer that never comes.
    if (place)
        for (const CSeatRowInfo& row : rows->rows)
            if (place->SendMessage21(21, row.id, true, 2, 0) == 0) ++m_awaited;
    // With no query out, no answer could end a wait, so none is begun.
    if (m_awaited == 0) return;
    SetPointer(m_wait);
    m_loading = true;
}

// Takes the place's answer for one row. Records of another type, rows outside the layout and rows
// of a section other than the one shown are ignored and leave the count of awaited answers alone.
void CAuditoriumMapDlg::OnSeatRowObject(const ZuObjectRecord& record) {
    CSectionRows* rows = m_seatMap.GetSeatData();
    if (!rows || !m_seatMap.InUse() || record.GetType() != (std::uint32_t)kGroupTypeSeatRow) return;
    int section = -1, row = -1;
    if (!g_layout.FindRow(record.GetId(), &section, &row) || section != rows->section) return;
    if (row < 0 || row >= (int)rows->rows.size()) return;
    rows->rows[row].SetMembers(record, RandomPicture);
    int mySection = -1, myRow = -1, mySeat = -1;
    g_layout.GetMySeat(&mySection, &myRow, &mySeat);
    if (section == mySection) m_seatMap.SetCurrent(myRow, mySeat);
    // The repaint waits for the last answer: of 8 queried rows, the first 7 answers only fill in
    // data and the eighth redraws the map and lets clicks through. The test for more than 0 keeps
    // a later, unasked answer from driving the count negative.
    if (m_awaited > 0 && --m_awaited == 0) {
        m_seatMap.fullRepaint = true;
        RECT frame = ToRect(m_seatMap.GetRect());
        ::InvalidateRect(m_hWnd, &frame, FALSE);
        SetPointer(m_arrow);
        m_loading = false;
    }
}

void CAuditoriumMapDlg::CloseIfSeatChosen() {
    // A map that asked for nothing stays open when the user moves by some other way.
    if (m_seatRequestPending) DestroyWindow();
}

// Lets clicks through again and offers the button once more. Should it be pressed with no row
// chosen, ChooseThisSeat returns without asking.
void CAuditoriumMapDlg::OnSeatRequestFailed() {
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_AUDITORIUM_MAP_CHOOSE), TRUE);
    m_seatRequestPending = false;
}

void CAuditoriumMapDlg::InvalidateRow(int row) {
    // The old row passed here is -1 when nothing had been chosen before.
    if (row < 0) return;
    RECT r = ToRect(m_seatMap.GetRowRect(row, true));
    ::InflateRect(&r, 2, 2);
    ::InvalidateRect(m_hWnd, &r, FALSE);
}

// Tries the plan first, where a hit changes the section on view, and then the seat map, where it
// marks a seat or a row. Clicks are dropped while rows load or a request is pending, because the
// choice would rest on data about to change.
void CAuditoriumMapDlg::OnLeftClick(POINT point, bool twice) {
    HideBubble(false);
    if (m_loading || m_seatRequestPending) return;
    int section = m_selector.HitTest(point);
    if (section >= 0) {
        // The first press of the double click has already dealt with the section.
        if (twice) return;
        RECT plan = m_selector.GetRect();
        ::InvalidateRect(m_hWnd, &plan, FALSE);
        if (g_layout.IsSectionUsed(section)) {
            ShowSection(section);
        } else {
            ShowSection(section);
            RECT frame = ToRect(m_seatMap.GetRect());
            ::InvalidateRect(m_hWnd, &frame, FALSE);
        }
        return;
    }
    int row = -1, seat = -1;
    m_seatMap.HitTest(point.x, point.y, &row, &seat);
    // A click on the present choice changes nothing. A double click usually ends here, because its
    // first press made the choice, and so the second one confirms it.
    if (row < 0 || !m_seatMap.IsNewChoice(row, seat)) {
        if (twice && row >= 0) ChooseThisSeat();
        return;
    }
    int oldRow = -1, oldSeat = -1;
    m_seatMap.GetChosen(&oldRow, &oldSeat);
    // When the seat map refuses the choice, the button and its title stay as they are.
    if (!m_seatMap.SetChosen(row, seat)) return;
    // Both rows are redrawn, so that the blue frame goes from the old one and appears in the new
    // one.
    InvalidateRow(oldRow);
    InvalidateRow(row);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_AUDITORIUM_MAP_CHOOSE), TRUE);
    MakeDefault(IDC_AUDITORIUM_MAP_CHOOSE);
    // A hit on a row without a seat has a negative seat; the choice is then the whole row and the
    // button says so.
    SetChooseTitle(seat >= 0);
    if (twice) ChooseThisSeat();
}

// Asks for the chosen seat or row and leaves the map pending. The outcome arrives later, through
// CloseIfSeatChosen when the user has moved or OnSeatRequestFailed when the request was turned
// down.
void CAuditoriumMapDlg::ChooseThisSeat() {
    int row = -1, seat = -1;
    m_seatMap.GetChosen(&row, &seat);
    CSectionRows* rows = m_seatMap.GetSeatData();
    if (m_seatRequestPending || !rows || row < 0 || row >= (int)rows->rows.size()) return;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_AUDITORIUM_MAP_CHOOSE), FALSE);
    if (!ZuRoomHost()->BeginSeatRequest()) return;
    ZuClientPlace* place = AuditoriumPlace();
    ZuPerson* myself = place ? place->GetMyself() : nullptr;
    if (!myself) return;
    std::uint32_t rowId = rows->rows[row].id;
    // Seats count from 0 here but key numbers from 1, so seat 4 asks for key 5. A whole row is
    // asked for with key 0.
    if (seat >= 0)
        myself->RequestMoveWithValue(rowId, (std::uint16_t)(seat + 1), 1);
    else
        myself->RequestMove(rowId, ZuKey((std::uint16_t)0), 1);
    m_seatRequestPending = true;
}

// On a row itself this opens the menu to join or leave, with Speak Loud added for hosts; on an
// occupied seat it has the room host open the menu of the person there. It is held back in the
// same states as a left click.
void CAuditoriumMapDlg::OnRightClick(POINT point) {
    HideBubble(false);
    if (m_loading || m_seatRequestPending) return;
    int row = -1, seat = -1;
    m_seatMap.HitTest(point.x, point.y, &row, &seat);
    CSectionRows* rows = m_seatMap.GetSeatData();
    if (row < 0 || !rows) return;
    // Mouse messages carry client coordinates, while menus are placed in screen coordinates.
    POINT screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    const CSeatRowInfo& info = rows->rows[row];
    if (seat < 0) {
        HMENU menu = ::LoadMenuA(ZuMediaResourceModule(), MAKEINTRESOURCEA(IDR_SEAT_ROW_MENU));
        HMENU popup = menu ? ::GetSubMenu(menu, 0) : nullptr;
        if (!popup) {
            // The popup belongs to the loaded menu and goes with it, so only the menu itself is
            // destroyed, here and after tracking.
            if (menu) ::DestroyMenu(menu);
            return;
        }
        ZuClientPlace* place = AuditoriumPlace();
        ZuPerson* myself = place ? place->GetMyself() : nullptr;
        const bool listed = IsSpeakLoudRow(SpeakLoudList(place), info.id);
        if (IsHost(myself)) {
            ::AppendMenuA(popup, MF_STRING | (listed ? MF_CHECKED : 0), ID_ROW_SPEAK_LOUD,
                          Text(IDS_SPEAK_LOUD).c_str());
        }
        bool mine = myself && myself->GetParent() && myself->GetParent()->GetId() == info.id;
        ::ModifyMenuA(popup, ID_ROW_JOIN_LEAVE, MF_BYCOMMAND | MF_STRING, ID_ROW_JOIN_LEAVE,
                      Text(mine ? IDS_LEAVE_ROW : IDS_JOIN_ROW).c_str());
        // Joining and leaving share one command id, so the note has to record which of the two the
        // text offered. It is filled before the menu is tracked, since OnRowCommand has nothing
        // else to tell the row by.
        m_rowMenu.rowId = info.id;
        m_rowMenu.inRow = mine;
        m_rowMenu.speakLoud = listed;
        AfxTrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, m_hWnd, nullptr);
        ::DestroyMenu(menu);
        return;
    }
    // A seat may be occupied without a record of its occupant, and then there is nobody to open a
    // menu for.
    if (seat < (int)info.seats.size() && info.seats[seat].occupied && info.seats[seat].occupant) {
        int currentRow = -1, currentSeat = -1;
        m_seatMap.GetCurrent(&currentRow, &currentSeat);
        ZuRoomHost()->ShowPersonMenu(*info.seats[seat].occupant, row != currentRow, screen.x, screen.y);
    }
}

void CAuditoriumMapDlg::OnRowCommand(UINT id) {
    // The row by its group, looked up again: the menu's note is used once.
    const CRowMenuNote note = m_rowMenu;
    // Once cleared, a further command without a new menu finds row id 0 and is dropped below.
    m_rowMenu = CRowMenuNote();
    CSectionRows* rows = m_seatMap.GetSeatData();
    const CSeatRowInfo* info = nullptr;
    // A row the map no longer shows leaves info null. RowMenuStillMeant then refuses the command,
    // so the code after that check may use info without testing it.
    if (rows && m_seatMap.InUse() && note.rowId)
        for (const CSeatRowInfo& row : rows->rows)
            if (row.id == note.rowId) info = &row;
    ZuClientPlace* place = AuditoriumPlace();
    ZuPerson* myself = place ? place->GetMyself() : nullptr;
    if (!myself) return;
    const bool inRow = myself->GetParent() && myself->GetParent()->GetId() == note.rowId;
    const CRowItem item = id == ID_ROW_SPEAK_LOUD ? CRowItem::SpeakLoud : CRowItem::JoinLeave;
    // Say the menu offered Join Row and the user came into that row meanwhile: inRow is now true
    // where the note holds false, so the command is dropped and only leaves a trace.
    if (!RowMenuStillMeant(note, item, info != nullptr, inRow, IsSpeakLoudRow(SpeakLoudList(place), note.rowId))) {
        ZuUiTrace("room RowCommandDropped %u %lu", id, (unsigned long)note.rowId);
        return;
    }
    if (id == ID_ROW_JOIN_LEAVE) {
        if (inRow)
            ZuRoomHost()->LeaveMyGroup();
        else
            myself->RequestMove(info->id, ZuKey((std::uint16_t)0), 1);
        // Joining or leaving counts as a request for a seat too: clicks wait, and
        // CloseIfSeatChosen will close the map.
        m_seatRequestPending = true;
        return;
    }
    if (id == ID_ROW_SPEAK_LOUD) {
        ZuObject* open = place->GetOpenArea();
        if (!open) return;
        bool added = false;
        // The list is read afresh rather than kept from when the menu opened, so rows that another
        // host added or removed meanwhile are not undone.
        std::string list = ToggleSpeakLoudRow(SpeakLoudList(place), info->id, &added);
        // The row has just gained the right to speak; taking it away sends no message.
        if (added) place->SendData(5, info->name + Text(IDS_IS_NOW_ABLE_TO_SPEAK), CTypedData());
        // When the last row is removed the attribute goes as well, which SpeakLoudList reads as an
        // empty list.
        if (list.empty())
            open->RemoveAttribute(kSpeakLoudAttribute);
        else
            open->SetAttribute(ZuNamedAttribute(kSpeakLoudAttribute, list));
    }
}

// The name bubble comes from the room services and may be showing something for another window, so
// it is hidden only when this map was the one to show it.
void CAuditoriumMapDlg::HideBubble(bool keepShowing) {
    if (!m_bubbleShown) return;
    if (CNameBubble* bubble = RoomServices() ? RoomServices()->GetNameBubble() : nullptr) {
        if (keepShowing)
            bubble->HideKeepShowing();
        else
            bubble->Hide();
    }
    m_bubbleShown = false;
}

void CAuditoriumMapDlg::ReleasePointer() {
    // ReleaseCapture would also take the mouse from another window of this thread, so it is called
    // only while this dialog still holds it.
    if (m_captured && m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
    m_captured = false;
}

// Sets the cursor and shows the bubble for the section or seat under the pointer. The mouse stays
// captured while it is over one of them, so that moves outside the window still arrive here and
// the bubble can be taken down.
void CAuditoriumMapDlg::OnMouseOver(POINT point) {
    int section = m_selector.HitTest(point);
    int row = -1, seat = -1;
    if (section < 0) m_seatMap.HitTest(point.x, point.y, &row, &seat);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    bool inside = ::PtInRect(&client, point) != 0;
    if (m_loading || m_seatRequestPending)
        SetPointer(m_wait);
    else
        SetPointer(section >= 0 && g_layout.IsSectionUsed(section) ? m_section : m_arrow);
    if (!inside || (section < 0 && row < 0)) {
        RECT plan = m_selector.GetRect();
        HideBubble(inside && ::PtInRect(&plan, point));
        ReleasePointer();
        m_hoverSection = -1;
        // A seat of -1 is what a hit on a row without a seat gives, so -2 is used for no hover at
        // all; the next hit then always counts as new.
        m_hoverRow = m_hoverSeat = -2;
        return;
    }
    if (!m_captured) {
        ::SetCapture(m_hWnd);
        m_captured = true;
    }
    // While rows load, the cursor and the capture are kept up to date, but no bubble is shown
    // because the occupants are not known yet.
    if (m_loading) return;
    CNameBubble* bubble = RoomServices() ? RoomServices()->GetNameBubble() : nullptr;
    POINT screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    if (section >= 0) {
        m_hoverRow = m_hoverSeat = -2;
        bool showing = bubble && bubble->IsShowing();
        // A move within the same section leaves a bubble that is still showing alone. It is shown
        // again when the section changes or when it has gone meanwhile, and only while this window
        // is the active one.
        if ((section != m_hoverSection || !showing) && ::GetActiveWindow() == m_hWnd && bubble) {
            std::string tip = g_layout.SectionTooltip(section, Text(IDS_SECTION), Text(IDS_CLICK_HERE_TO_ZOOM_INTO),
                                                      Text(IDS_THIS_SECTION_IS_NOT_IN));
            bubble->ShowText(screen.x, screen.y + 20, tip.c_str());
            m_bubbleShown = true;
        }
        m_hoverSection = section;
        return;
    }
    m_hoverSection = -1;
    // The same seat has the same text, so there is nothing to do until the pointer reaches
    // another.
    if (row == m_hoverRow && seat == m_hoverSeat) return;
    m_hoverRow = row;
    m_hoverSeat = seat;
    CSectionRows* rows = m_seatMap.GetSeatData();
    int seats = rows && row < (int)rows->rows.size() ? rows->rows[row].seatCount : 0;
    if (seats > CSeatMapModel::SeatLimit) seats = CSeatMapModel::SeatLimit;
    // A hit past the row's last seat has nothing to describe: with 12 seats, seat 11 still gets
    // its text and seat 12 hides the bubble.
    if (seat >= seats) {
        HideBubble(false);
        return;
    }
    bool occupied = false;
    std::string tip = m_seatMap.SeatTooltip(row, seat, Text(IDS_CLICK_ON_THIS_TO_SELECT),
                                            Text(IDS_CLICK_ON_THIS_SEAT_TO), DisplayName, &occupied);
    if (bubble) {
        bubble->ShowText(screen.x, screen.y + 20, tip.c_str());
        m_bubbleShown = true;
    }
}

BOOL CAuditoriumMapDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(wParam);
    switch (id) {
    case IDC_AUDITORIUM_MAP_CHOOSE:
    case IDOK:
        // IDOK can arrive while Choose is disabled, so in that case the button's state is checked
        // first; a command from the button itself goes straight through.
        if (::IsWindowEnabled(::GetDlgItem(m_hWnd, IDC_AUDITORIUM_MAP_CHOOSE)) || id == IDC_AUDITORIUM_MAP_CHOOSE)
            ChooseThisSeat();
        return TRUE;
    case IDC_AUDITORIUM_MAP_LOCATE:
        // The command is posted, not sent, so the main window handles it from its queue after this
        // dialog has been destroyed.
        if (CWnd* main = RoomServices() ? RoomServices()->GetMainWindow() : nullptr)
            if (main->m_hWnd) ::PostMessageA(main->m_hWnd, WM_COMMAND, kLocateCommand, 0);
        DestroyWindow();
        return TRUE;
    case ID_ROW_JOIN_LEAVE:
    case ID_ROW_SPEAK_LOUD:
        OnRowCommand(id);
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

void CAuditoriumMapDlg::OnCancel() {
    // The bubble is not part of this dialog and would stay on the screen after it, so it goes
    // first.
    HideBubble(false);
    // A modeless dialog is ended by DestroyWindow; EndDialog is meant for modal ones.
    DestroyWindow();
}

void CAuditoriumMapDlg::PaintBackground(HDC dc, const RECT& area) {
    static CDibFromResource tile(IDB_BACKGROUND);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    RECT plan = m_selector.GetRect(), map = ToRect(m_seatMap.GetRect());
    // The title box stands out above the seat map's frame.
    map.top -= 8;
    // The plan and the seat map paint their own ground, so both are cut out of the clip region and
    // do not flash when the background is erased. RestoreDC brings the caller's clip region back.
    int saved = ::SaveDC(dc);
    ::ExcludeClipRect(dc, plan.left, plan.top, plan.right, plan.bottom);
    ::ExcludeClipRect(dc, map.left, map.top, map.right, map.bottom);
    // Plain light grey takes the place of a tile that cannot be drawn.
    if (!tile.DrawEx(dc, client, kDibDrawTile)) ::FillRect(dc, &client, (HBRUSH)::GetStockObject(LTGRAY_BRUSH));
    ::RestoreDC(dc, saved);
}

void CAuditoriumMapDlg::Paint(HDC dc, const RECT& area) {
    // The palette has to be in the device context before anything is drawn and is taken out again
    // at the end.
    theAppPalette.Realize(dc);
    RECT plan = m_selector.GetRect(), map = ToRect(m_seatMap.GetRect());
    // Takes in the title box above the frame; otherwise an update of that strip alone would not
    // reach the seat map.
    map.top -= 8;
    if (Meets(plan, area)) m_selector.Paint(dc);
    if (Meets(map, area)) {
        // A repaint of more than the selection (the window uncovered)
        // draws everything.
        if (!m_seatMap.selectionRepaint) m_seatMap.fullRepaint = true;
        m_seatMap.Paint(dc, area);
    }
    theAppPalette.Restore(dc);
}

LRESULT CAuditoriumMapDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The casts to short keep the sign. While the mouse is captured, a pointer left of the window
    // has a negative x, and 0xFFFF must read as -1 rather than 65535.
    POINT point = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
    switch (message) {
    case WM_ERASEBKGND: {
        RECT client;
        ::GetClientRect(m_hWnd, &client);
        PaintBackground((HDC)wParam, client);
        // TRUE tells Windows that the background is done, so the default erasing does not paint
        // over it.
        return TRUE;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(m_hWnd, &ps);
        Paint(dc, ps.rcPaint);
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_SIZE: {
        RECT own;
        ::GetWindowRect(m_hWnd, &own);
        // Holds the dialog to its fixed size. The size is set only when it differs, because
        // setting it brings another WM_SIZE, and a minimised window is left alone.
        if (wParam != SIZE_MINIMIZED && (own.right - own.left != Width || own.bottom - own.top != Height))
            ::SetWindowPos(m_hWnd, nullptr, 0, 0, Width, Height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        break;
    }
    case WM_LBUTTONDOWN:
        OnLeftClick(point, false);
        return 0;
    case WM_LBUTTONDBLCLK:
        OnLeftClick(point, true);
        return 0;
    case WM_RBUTTONDOWN:
        OnRightClick(point);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseOver(point);
        return 0;
    case WM_SETCURSOR:
        // Only the client area gets the dialog's own cursor; borders and caption go on to the
        // default handling. Returning TRUE ends the processing, which would otherwise put the
        // default cursor back.
        if (LOWORD(lParam) == HTCLIENT && m_cursor) {
            ::SetCursor(m_loading || m_seatRequestPending ? m_wait : m_cursor);
            return TRUE;
        }
        break;
    case WM_ACTIVATE:
        // An inactive map must not hold the mouse or leave its bubble standing over other windows.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HideBubble(false);
            ReleasePointer();
        }
        break;
    case WM_CAPTURECHANGED:
        // The capture is already lost when this arrives, so only the flag is cleared; the next
        // move over a section or a seat takes it again.
        m_captured = false;
        break;
    case WM_QUERYNEWPALETTE: {
        HDC dc = ::GetDC(m_hWnd);
        UINT changed = theAppPalette.Realize(dc);
        theAppPalette.Restore(dc);
        ::ReleaseDC(m_hWnd, dc);
        // All windows share one system palette, so when Realize reports a change the others have
        // to be redrawn as well, not just this one.
        if (changed) ZuRoomHost()->RedrawAllWindows();
        return changed ? TRUE : FALSE;
    }
    default:
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
