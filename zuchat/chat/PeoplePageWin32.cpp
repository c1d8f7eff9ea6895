/*
 * Runs the page that lists the people of a place above five picture buttons, and carries out
 * commands on a chosen person. A row's object is an untyped pointer that the list's rules resolve
 * to a CPeopleListEntry or to a live ZuObject, and the button handlers treat the two apart. The
 * popup menu, and Identity and Ignore for an entry, set m_target first and then go through
 * OnMenuCommand, which acts on that target and releases it. m_ownsTarget says whether releasing
 * also deletes.
 */
#include "PeoplePage.h"

#include <cstring>

#include "AppPalette.h"
#include "AppWindowList.h"
#include "MemberWnd.h"
#include "PeopleHost.h"
#include "PeopleListEntry.h"
#include "PeoplePageMenu.h"
#include "PersonTable.h"
#include "PlaceRules.h"
#include "ModerationValue.h"
#include "RoomDialogs.h"
#include "TmyOctets.h"
#include "UiTrace.h"
#include "ZuClnPlc.h"
#include "ZuObjectAddress.h"

IMPLEMENT_DYNAMIC(CPeoplePage, CDialog)

BEGIN_MESSAGE_MAP(CPeoplePage, CDialog)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_SETCURSOR()
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

// A button's command id, its width in pixels and four bitmap ids in the order SetBitmapIds takes
// them. The widths also fix the horizontal offsets in Layout, so a changed width needs new offsets
// there.
struct ButtonSpec {
    UINT id;
    int width;
    UINT bitmaps[4];
};
// Ignore, Identity, Send IM, the tracker launcher, Locate.
const ButtonSpec kButtons[5] = {
    {CPeoplePage::IdIgnore, 57, {507, 505, 236, 506}},
    {CPeoplePage::IdIdentity, 69, {457, 458, 240, 459}},
    {CPeoplePage::IdSendIm, 63, {455, 456, 252, 436}},
    {CPeoplePage::IdTracker, 131, {249, 247, 248, 246}},
    {CPeoplePage::IdLocate, 56, {450, 464, 244, 466}},
};
// Positions in both kButtons and m_buttons, so all three must keep one order: OnInitDialog fills
// m_buttons[i] from kButtons[i].
enum { kIgnore = 0, kIdentity = 1, kSendIm = 2, kTracker = 3, kLocate = 4 };
enum : UINT { IdsWarningText = 246, IdsNowAbleToSpeak = 324 };
enum : UINT { kBackgroundPicture = 465, kLinkCursor = 258, kBoxBitmap = 278 };
const int kBannerWidth = 134;

CString Text(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

// Builds the two-byte payload whispered to a member: a fixed 4, then the sub-kind. Command(5)
// gives the bytes 4, 5.
TmyOctets Command(unsigned char subKind) {
    const unsigned char bytes[2] = {4, subKind};
    TmyOctets payload;
    payload.Assign(2, bytes);
    return payload;
}

}  // namespace

CPeoplePage::CPeoplePage() : m_bannerPanel(this) {}

CPeoplePage::~CPeoplePage() {
    // The list outlives the buttons (members go in reverse order): its last
    // rebuild must not reach this page.
    m_list.SetPage(nullptr);
    ReleaseTarget();
    ZuRemoveAppWindow(this);
    // LoadImageA made this bitmap without LR_SHARED, so the page owns it and must delete it. The
    // cursors come from LoadCursorA, are shared by the system and are left alone.
    if (m_background) ::DeleteObject(m_background);
}

BOOL CPeoplePage::Create(CWnd* parent) { return CDialog::Create(TemplateId, parent); }

CImageButton* CPeoplePage::ButtonById(UINT id) {
    for (int i = 0; i < 5; ++i)
        if (kButtons[i].id == id) return &m_buttons[i];
    return nullptr;
}

BOOL CPeoplePage::OnInitDialog() {
    CDialog::OnInitDialog();
    m_arrow = ::LoadCursorA(nullptr, IDC_ARROW);
    m_linkCursor = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kLinkCursor));
    // Without the link resource the arrow stands in, because SetCursor with a null cursor would
    // make the pointer vanish over a link.
    if (!m_linkCursor) m_linkCursor = m_arrow;
    m_background =
        (HBITMAP)::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kBackgroundPicture), IMAGE_BITMAP, 0, 0, 0);
    ZuAddAppWindow(this);
    m_list.Create(this, 0, FALSE, 0);
    m_list.Rows().SetBoxBitmap(kBoxBitmap);
    m_list.SetPage(this);
    ReleaseTarget();
    for (int i = 0; i < 5; ++i) {
        const ButtonSpec& spec = kButtons[i];
        m_buttons[i].Create(this, 0, 0, spec.width, 21, spec.id, FALSE, FALSE);
        m_buttons[i].SetBitmapIds(spec.bitmaps[0], spec.bitmaps[1], spec.bitmaps[2], spec.bitmaps[3]);
        m_buttons[i].SetState(CImageButton::StateUp);
        m_buttons[i].Enable(FALSE);
    }
    // The template's own buttons make way for the picture buttons.
    for (UINT id : {IdIgnore, IdIdentity, IdSendIm, IdLocate}) {
        HWND item = nullptr;
        // A picture button has the same id as the template button it replaces, so a lookup by id
        // alone could find the wrong one. The walk over the children therefore compares the window
        // class too, without regard to case.
        for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            char name[16] = "";
            ::GetClassNameA(child, name, sizeof name);
            if ((UINT)::GetDlgCtrlID(child) == id && !_stricmp(name, "Button")) item = child;
        }
        if (item) ::ShowWindow(item, SW_HIDE);
    }
    UpdateButtons(nullptr);
    m_bannerPanel.ShowDefault();
    return TRUE;
}

void CPeoplePage::Layout(int x, int y, int width, int height) {
    if (!m_list.Rows().m_hWnd) return;
    ::SetWindowPos(m_hWnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    int W = client.right, H = client.bottom;
    RECT sendIm = {0, 0, 0, 21};
    if (m_buttons[kSendIm].m_hWnd) ::GetWindowRect(m_buttons[kSendIm].m_hWnd, &sendIm);
    int h = sendIm.bottom - sendIm.top;
    // Both rows are 189 wide: 57 + 63 + 69 above, 58 + 131 below, where Locate's width of 56
    // leaves a gap of 2. With W = 200, x0 is 95 - 85 = 10, so the upper row starts at 10, 67 and
    // 130 and ends at 199.
    int x0 = (W - 9) / 2 - 85;
    // With H = 400 and h = 21, y0 is 320 and the second row starts at 343. The list begins at 9
    // and is y0 - 18 = 302 high, so it ends at 311 and leaves 9 above the buttons.
    int y0 = H - h - 59;
    struct Place {
        int index, x, y;
    } places[5] = {{kIgnore, x0, y0}, {kSendIm, x0 + 57, y0}, {kIdentity, x0 + 120, y0},
                   {kLocate, x0, y0 + 23}, {kTracker, x0 + 58, y0 + 23}};
    for (const Place& p : places)
        if (m_buttons[p.index].m_hWnd)
            ::SetWindowPos(m_buttons[p.index].m_hWnd, nullptr, p.x, p.y, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
    // Centres the banner. On a narrow page each edge is held at 0 by itself: W = 100 gives left =
    // -17, so the panel spans 0 to 117.
    int left = (W - kBannerWidth) / 2;
    m_bannerPanel.SetPosition(left < 0 ? 0 : left, 3, left + kBannerWidth < 0 ? 0 : left + kBannerWidth, 102);
    ::SetWindowPos(m_list.Rows().m_hWnd, nullptr, 9, 9, W - 18, y0 - 18, SWP_NOZORDER | SWP_NOACTIVATE);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// Tiles the background bitmap over the client area, or fills it with the button colour when the
// bitmap did not load. The palette is realized before drawing and restored after it; TRUE tells
// Windows that the erasing is done.
BOOL CPeoplePage::OnEraseBkgnd(CDC* cdc) {
    HDC dc = cdc->m_hDC;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    theAppPalette.Realize(dc);
    if (m_background) {
        HBRUSH brush = ::CreatePatternBrush(m_background);
        ::FillRect(dc, &client, brush);
        ::DeleteObject(brush);
    } else {
        ::FillRect(dc, &client, (HBRUSH)(COLOR_BTNFACE + 1));
    }
    theAppPalette.Restore(dc);
    return TRUE;
}

void CPeoplePage::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    m_bannerPanel.Draw(dc);
    if (m_list.Rows().m_hWnd) {
        RECT rows;
        ::GetWindowRect(m_list.Rows().m_hWnd, &rows);
        ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&rows, 2);
        // The line runs just outside the list, as a RECT's right and bottom lie one past its last
        // pixels. LineTo leaves out its end point, so aiming at top - 1 still colours the pixel at
        // top. The old pen must be selected back before this one is deleted.
        HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
        HGDIOBJ old = ::SelectObject(dc, pen);
        ::MoveToEx(dc, rows.left, rows.bottom, nullptr);
        ::LineTo(dc, rows.right, rows.bottom);
        ::LineTo(dc, rows.right, rows.top - 1);
        ::SelectObject(dc, old);
        ::DeleteObject(pen);
    }
    ::EndPaint(m_hWnd, &paint);
}

BOOL CPeoplePage::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    POINT point;
    ::GetCursorPos(&point);
    ::ScreenToClient(m_hWnd, &point);
    // Only the page's own surface counts, not its child windows, and only while the banner has a
    // link. TRUE ends the handling, so the default does not set the cursor back.
    if (wnd == this && m_bannerPanel.HitTest(point.x, point.y) && !m_bannerPanel.GetLink().empty()) {
        ::SetCursor(m_linkCursor);
        return TRUE;
    }
    return CDialog::OnSetCursor(wnd, hitTest, message);
}

void CPeoplePage::OnTimer(UINT id) {
    if (id == CBannerPanel::TimerId) m_bannerPanel.OnTimer(id);
    else CDialog::OnTimer(id);
}

// -- the buttons --------------------------------------------------------------------------------------------

void* CPeoplePage::SelectedObject() { return m_list.GetRowObject(m_list.Rows().GetSelection()); }

// Sets the enabled states for the given row object. Send IM, Locate and the tracker need only an
// entered place, whatever is selected; Identity needs a person, and Ignore also refuses a live
// object that is the local user.
void CPeoplePage::UpdateButtons(void* object) {
    ZuClientPlace* place = ZuPeopleHost()->GetClientPlace();
    BOOL entered = place && place->IsInPlace();
    bool person = false, self = false;
    if (CPeopleListEntry* entry = m_list.Rules().AsEntry(object)) {
        person = entry->m_person != 0;
    } else if (ZuObject* live = m_list.Rules().AsLive(object)) {
        person = live->IsPerson();
        self = live->IsMyself();
    }
    for (int i : {kSendIm, kLocate, kTracker})
        if (m_buttons[i].m_hWnd) m_buttons[i].Enable(entered);
    if (m_buttons[kIdentity].m_hWnd) m_buttons[kIdentity].Enable(person);
    if (m_buttons[kIgnore].m_hWnd) m_buttons[kIgnore].Enable(person && !self);
}

BOOL CPeoplePage::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(wParam);
    switch (id) {
    case IdSendIm: OnSendIm(); return TRUE;
    case IdIdentity: OnIdentityButton(); return TRUE;
    case IdIgnore: OnIgnoreButton(); return TRUE;
    case IdLocate: ZuPeopleHost()->OpenLocate(); return TRUE;
    case IdTracker: ZuPeopleHost()->LaunchTracker(); return TRUE;
    case ID_PERSON_IDENTITY:
    case ID_PERSON_SEND_IM:
    case ID_PERSON_IGNORE:
    case ID_PERSON_EJECT_FROM_COMMUNITY:
    case ID_PERSON_GAG:
    case ID_PERSON_BAN:
    case ID_PERSON_WARN:
    case ID_PERSON_INVITE_TO_STAGE:
    case ID_PERSON_SPEAK_LOUD:
    case ID_PERSON_ADD_TO_PINGWELL:
        OnMenuCommand(id);
        return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
    }
}

void CPeoplePage::OnSendIm() {
    CPeopleHost* app = ZuPeopleHost();
    void* object = SelectedObject();
    CPeopleListEntry* entry = m_list.Rules().AsEntry(object);
    ZuObject* live = entry ? nullptr : m_list.Rules().AsLive(object);
    if (entry && entry->m_person)
        OpenInstantMessageFor(*entry);
    else if (live && live->IsPerson())
        OpenInstantMessage(live);
    else
        app->OpenInstantMessageDialog();
}

void CPeoplePage::OnIdentityButton() {
    void* object = SelectedObject();
    if (CPeopleListEntry* entry = m_list.Rules().AsEntry(object)) {
        if (!entry->m_person) return;
        ReleaseTarget();
        // The entry still belongs to the list, so it is lent, not owned. OnMenuCommand runs at
        // once, and its ReleaseTarget drops the pointer without deleting the entry.
        m_target = entry;
        m_ownsTarget = FALSE;
        OnMenuCommand(ID_PERSON_IDENTITY);
        return;
    }
    ZuObject* live = m_list.Rules().AsLive(object);
    if (!live || !live->IsPerson()) return;
    if (live->IsMyself()) {
        ZuPeopleHost()->EditMyIdentity();
        return;
    }
    // The person's own window opens (or raises) its identity card.
    CMemberWnd* wnd = GetObjectWnd(live);
    if (wnd && wnd->m_hWnd) wnd->SendMessage(WM_COMMAND, ID_PERSON_IDENTITY, 0);
}

// Toggles the ignore mark of the selected person. An entry takes the menu's route; a live person
// goes through the same steps here.
void CPeoplePage::OnIgnoreButton() {
    void* object = SelectedObject();
    if (CPeopleListEntry* entry = m_list.Rules().AsEntry(object)) {
        if (!entry->m_person) return;
        ReleaseTarget();
        m_target = entry;
        m_ownsTarget = FALSE;
        OnMenuCommand(ID_PERSON_IGNORE);
        return;
    }
    ZuObject* live = m_list.Rules().AsLive(object);
    if (!live || !live->IsPerson() || live->IsMyself()) return;
    CPersonTable& table = ZuPeopleHost()->GetPersonTable();
    const ZuMemberRef member = table.Member(live->GetId(), live->GetBodyName());
    // Flags of 0 become FlagIgnored and the identity card is told 1; any set flag becomes 0 and
    // the card is told 0. On 0 the table drops the member's entry unless it still holds a dialog.
    unsigned flag = table.GetFlags(member) ? 0u : (unsigned)CPersonTable::FlagIgnored;
    table.SetFlags(member, flag);
    UpdateIdentityCardIgnore(live->GetId(), live->GetBodyName(), flag ? 1 : 0);
    m_list.RedrawRows();
}

// -- the Person menu ------------------------------------------------------------------------------------------

void CPeoplePage::ReleaseTarget() {
    // Deletes only a copy made, or an entry taken over, by ShowPersonMenu; one lent by a button
    // stays with the list. Clearing both fields makes a second call do nothing.
    if (m_target && m_ownsTarget) delete m_target;
    m_target = nullptr;
    m_ownsTarget = FALSE;
}

// Drops the person menu at x, y. With owned set the page takes over the entry and deletes it
// later, so the caller must not use it again; otherwise the caller's entry is only copied.
void CPeoplePage::ShowPersonMenu(CPeopleListEntry* entry, BOOL owned, int x, int y) {
    ReleaseTarget();
    if (!entry) return;
    // The menu's command comes after its loop, in which the server may
    // replace the list's entries (the observers answered anew, the place
    // changed): the menu keeps a copy of the person it dropped for.
    m_target = owned ? entry : new CPeopleListEntry(*entry);
    m_ownsTarget = TRUE;
    CPeopleHost* app = ZuPeopleHost();
    ZuClientPlace* place = app->GetClientPlace();
    ZuObject* myself = app->GetMyselfObject();
    CPersonMenuFacts facts;
    facts.localType = myself ? myself->GetType() : 0x100;
    facts.targetType = entry->GetType();
    facts.auditorium = place && IsAuditoriumPlaceType(place->GetType());
    facts.localInChatRoom = app->IsMyselfInChatRoom();
    CPersonTable& table = app->GetPersonTable();
    facts.ignored = table.GetFlags(table.Member(entry->GetId(), entry->GetName())) != 0;
    facts.allowedSpeaker = m_list.IsAllowedSpeaker(table.Member(entry->GetId(), entry->GetName()));
    facts.sendingFiles = true;
    CMenu menu;
    CMenu* popup = LoadPersonMenu(menu, facts);
    // Without TPM_RETURNCMD the choice is posted as WM_COMMAND, so the target has to outlive this
    // call. If no command follows, the copy waits for the next ReleaseTarget, at the latest the
    // destructor's.
    if (!popup || !popup->TrackPopupMenu(TPM_RIGHTBUTTON, x, y, this)) ReleaseTarget();
}

// Carries out a person command on m_target and then releases it; without a target it does nothing.
// The id, member reference and address are made before a dialog runs, because a modal dialog pumps
// messages and the state may change meanwhile.
void CPeoplePage::OnMenuCommand(UINT id) {
    CPeopleListEntry* target = m_target;
    if (!target) return;
    CPeopleHost* app = ZuPeopleHost();
    ZuClientPlace* place = app->GetClientPlace();
    ZuObject* myself = app->GetMyselfObject();
    CPersonTable& table = app->GetPersonTable();
    const std::uint32_t targetId = target->GetId();
    const ZuMemberRef member = table.Member(targetId, target->GetName());
    ZuObjectAddress address(target->GetName(), target->GetCommunity(), false);
    const bool communityOne = target->GetCommunity() == 1;
    const std::uint32_t localType = myself ? myself->GetType() : 0;
    switch (id) {
    case ID_PERSON_IDENTITY:
        OpenIdentityCardFor(*target, table.GetFlags(member) ? 1 : 0);
        break;
    case ID_PERSON_SEND_IM: OpenInstantMessageFor(*target); break;
    case ID_PERSON_IGNORE: {
        unsigned flag = table.GetFlags(member);
        table.SetFlags(member, flag ? 0u : (unsigned)CPersonTable::FlagIgnored);
        UpdateIdentityCardIgnore(targetId, target->GetName(), flag ? 0 : 1);
        m_list.RedrawRows();
        break;
    }
    case ID_PERSON_EJECT_FROM_COMMUNITY:
    case ID_PERSON_GAG:
    case ID_PERSON_BAN: {
        int kind = id == ID_PERSON_EJECT_FROM_COMMUNITY ? ZuModerationEject
                   : id == ID_PERSON_GAG                ? ZuModerationGag
                                                        : ZuModerationAvatar;
        std::uint32_t minutes = 0;
        if (!place || !AskDuration(this, kind, communityOne, &minutes)) break;
        // This path skips the ReleaseTarget at the end and touches nothing more of the page; the
        // destructor releases the target itself.
        if (IsClosing()) return;  // the page went while the dialog ran
        // The place may have gone while the dialog ran.
        place = app->GetClientPlace();
        if (!place) break;
        const std::uint32_t value =
            ZuModerationValue(kind, minutes, communityOne, ZuObject::TypeMask100(ClearOwnBit(localType)));
        if (kind == 0)
            place->SendModeration0(targetId, address, (std::uint32_t)value, std::string());
        else if (kind == 1)
            place->SendModeration1(targetId, address, (std::uint32_t)value, std::string());
        else
            place->SendModeration2(targetId, address, (std::uint32_t)value, std::string());
        break;
    }
    case ID_PERSON_WARN: {
        std::string edited;
        if (!place || !AskHostWarning(this, (LPCSTR)Text(IdsWarningText), targetId, &edited)) break;
        if (IsClosing()) return;  // the page went while the dialog ran
        if ((place = app->GetClientPlace()) != nullptr) place->SendWarning(targetId, address, edited, std::string());
        break;
    }
    case ID_PERSON_INVITE_TO_STAGE:
        if (place && place->GetOpenArea()) {
            place->RequestAddressed(1, place->GetOpenArea()->GetId(), address);
            app->WhisperStageInvitation(member);
        }
        break;
    case ID_PERSON_SPEAK_LOUD: {
        if (!place) break;
        // Granted to the member the row named, not to his id: whoever
        // holds it later is not let speak.
        bool allowed = m_list.IsAllowedSpeaker(member);
        // Toggles the right to speak. The place gets the announcement only when the right is
        // granted; the member is whispered sub-kind 4 for granting and 5 for withdrawing, and the
        // list then records the new state.
        if (!allowed)
            place->SendData(5, target->m_displayName + (LPCSTR)Text(IdsNowAbleToSpeak), TmyOctets());
        app->Whisper(member, std::string(), Command(allowed ? 5 : 4));
        m_list.SetAllowedSpeaker(member, !allowed);
        break;
    }
    case ID_PERSON_ADD_TO_PINGWELL:
        // As the avatar's menu does: the tracker hears the member's name.
        SendNameToTracker(app->GetRecordDisplayName(*target));
        break;
    default: break;
    }
    ReleaseTarget();
}
