/*
 * Carries out the dialogs for instant messages: a shared base with transcript, input line and
 * banner, the conversation window built on it, and a separate dialog for sending one message.
 * Sending, member lookup and the list of open windows belong to the CImManager passed to Create,
 * so the windows mostly turn clicks into manager calls. Closing takes two steps: Cancel or
 * WM_CLOSE hides the window and posts kCloseLater, and its handler lets the manager delete the
 * object. The conversation window opens compact and grows once, in Respond.
 */
#include "MessageWnd.h"

#include <ctime>

#include "AppPalette.h"
#include "BuddyFrameHost.h"
#include "BuddyList.h"
#include "BuddyPanel.h"
#include "ImManager.h"
#include "ProtocolAdapter.h"
#include "PwMessageBox.h"
#include "PwStrings.h"
#include "Settings.h"
#include "TranscriptLayout.h"
#include "ZuObjectAddress.h"

namespace {

enum { AppIcon = 128, ConversationIcon = 160, BackgroundTile = 169, BannerPicture = 151 };
enum { ConferenceUnavailableText = 606, UserNotFoundText = 571 };
// A COLORREF has blue in its high byte and red in its low one: 0xC60000 is blue at 198, 0x000064 a
// dark red at 100.
enum { OwnColour = 0xC60000, NoticeColour = 0x000064, PresenceAway = 1, MessageBlinks = 8, Margin = 6 };
const char NoticeSpeaker[] = "*";
// Posted to itself: the window is closed and deleted outside its own
// command handler.
const UINT kCloseLater = WM_APP + 0x24;

// Cuts blanks, tabs and line ends from both ends: for "  hi " first is 2 and last is 3, which
// leaves "hi". A text of nothing else becomes empty.
std::string Trim(const std::string& text) {
    std::string::size_type first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    std::string::size_type last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string WindowText(HWND wnd) {
    int length = wnd ? ::GetWindowTextLengthA(wnd) : 0;
    if (length <= 0) return std::string();
    // One character more than the length, for the terminating zero that GetWindowTextA writes. The
    // string is then cut to what was really copied, as the reported length can be larger.
    std::string text(std::size_t(length) + 1, '\0');
    int got = ::GetWindowTextA(wnd, &text[0], length + 1);
    text.resize(std::size_t(got > 0 ? got : 0));
    return text;
}

void KeepOnTop(HWND wnd, int onTop) {
    if (wnd)
        ::SetWindowPos(wnd, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Raise(HWND wnd) {
    if (!wnd) return;
    // Showing alone would leave a minimised window minimised, so it is restored first.
    if (::IsIconic(wnd)) ::ShowWindow(wnd, SW_RESTORE);
    ::ShowWindow(wnd, SW_SHOW);
    ::BringWindowToTop(wnd);
    ::SetForegroundWindow(wnd);
}

// Both the button object and its window are told, the latter only once it exists. CSendMessageDlg
// later reads the object's state to decide whether Enter may send.
void EnableButton(CImageButton& button, int enable) {
    button.Enable(enable);
    if (button.m_hWnd) ::EnableWindow(button.m_hWnd, enable);
}

}  // namespace

// -- the pieces of the windows ---------------------------------------------------

void CMessageWnd::RemoveSizing(HWND wnd) {
    // With FALSE Windows hands out this window's own copy of the system menu, so other windows
    // keep their entries.
    HMENU menu = ::GetSystemMenu(wnd, FALSE);
    if (!menu) return;
    ::DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
    ::DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
}

// The caller owns the brush; both dialog classes delete it in their destructors. Null when the
// bitmap cannot be loaded, and EraseWithTile then leaves the erasing to the default handling.
HBRUSH CMessageWnd::TileBrush() {
    HBITMAP tile = ::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(BackgroundTile));
    if (!tile) return nullptr;
    HBRUSH brush = ::CreatePatternBrush(tile);
    ::DeleteObject(tile);
    return brush;
}

int CMessageWnd::EraseWithTile(HWND wnd, HDC dc, HBRUSH tile) {
    if (!tile) return 0;
    RECT client;
    ::GetClientRect(wnd, &client);
    ::FillRect(dc, &client, tile);
    return 1;
}

void CMessageWnd::PlaceButton(CWnd* dialog, CImageButton& button, UINT id, int x, int y, int width, int height,
                              UINT up, UINT down, UINT hover, UINT disabled) {
    // The template's control has to go first, because the picture button takes over its id; two
    // children with one id would make GetDlgItem ambiguous.
    if (HWND placeholder = ::GetDlgItem(dialog->m_hWnd, int(id))) ::DestroyWindow(placeholder);
    button.Create(dialog, x, y, x + width, y + height, id, FALSE, TRUE);
    button.SetBitmapIds(up, down, hover, disabled);
}

// -- the list dialog -------------------------------------------------------------

// -- what both message windows share ------------------------------------------------

CMessageWnd::~CMessageWnd() {
    // Needed when the object goes without Close. The window is destroyed here, while this class's
    // WindowProc still runs, so WM_DESTROY can return the banner; the brush follows once nothing
    // can paint with it.
    if (GetSafeHwnd()) DestroyWindow();
    if (background_) ::DeleteObject(background_);
}

// Null until Create has set the manager, so callers have to check.
CSettings* CMessageWnd::Settings() const { return im_ ? im_->GetSettings() : nullptr; }

BOOL CMessageWnd::OnInitDialog() {
    CDialog::OnInitDialog();
    HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(AppIcon));
    SetIcon(icon, TRUE);
    SetIcon(icon, FALSE);
    transcript_.Create(this, TranscriptId);
    // Separators keep their colours whatever the place.
    transcript_.SetSeparatorColours([](bool withText) -> COLORREF { return withText ? 0x000064 : 0x646464; });
    // Unlike the buttons, the template's edit control is kept and only subclassed, so it holds on
    // to the position and size it was given there.
    input_.SubclassDlgItem(InputId, this);
    return TRUE;
}

void CMessageWnd::MakeBannerArea(UINT id) {
    // The button must exist before Place runs, which refuses an area without a window.
    PlaceButton(this, banner_, id, 0, 0, 360, 45, BannerPicture, 0, 0);
    if (!promoBanner_.Place(promo_, &banner_)) promo_ = nullptr;
}

std::string CMessageWnd::InputText() const { return WindowText(input_.m_hWnd); }

void CMessageWnd::LimitInput() {
    std::string text = InputText();
    // Typed or pasted text of 501 characters is cut to 500. Should setting the text raise another
    // EN_CHANGE, that call finds the limit kept and returns here, so there is no endless loop.
    if (text.size() <= MaxInput) return;
    ::SetWindowTextA(input_.m_hWnd, text.substr(0, MaxInput).c_str());
    ::SendMessageA(input_.m_hWnd, EM_SETSEL, MaxInput, MaxInput);
    ::SendMessageA(input_.m_hWnd, EM_SCROLLCARET, 0, 0);
}

BOOL CMessageWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(wParam);
    if (id == InputId && HIWORD(wParam) == EN_CHANGE) {
        LimitInput();
        return TRUE;
    }
    if (id == SendId) {
        // Enter presses the default button: Send once it shows.
        if (!InputText().empty()) SendLine();
        return TRUE;
    }
    // Swallowed, since the base dialog's handling of OK would end the dialog.
    if (id == IDOK) return TRUE;
    if (id == IDCANCEL) {
        // Hidden at once so that it looks closed, while the real closing waits for the posted
        // message, after this handler has returned.
        Show(0);
        PostMessage(kCloseLater, 0, 0);
        return TRUE;
    }
    return CListDialog::OnCommand(wParam, lParam);
}

LRESULT CMessageWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        // A minimised window has no useful client size to lay out for.
        if (wParam != SIZE_MINIMIZED) Layout();
        break;
    case WM_ERASEBKGND:
        // The tile is used only after the derived window has set layoutReady_; until then, or
        // without a brush, the default erase applies.
        if (layoutReady_ && EraseWithTile(m_hWnd, reinterpret_cast<HDC>(wParam), background_)) return 1;
        break;
    case WM_CLOSE:
        // The close box takes the same path as the Cancel button.
        OnCommand(IDCANCEL, 0);
        return 0;
    case WM_DESTROY:
        // The banner goes back to the service while its area is still there.
        promoBanner_.Remove();
        break;
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED: {
        // The message names the window that changed the palette. Reacting to its own change would
        // make the window realise the palette again and again.
        if (message == WM_PALETTECHANGED && reinterpret_cast<HWND>(wParam) == m_hWnd) return 0;
        // The shared palette, realised here, and the window repainted in it.
        HDC dc = ::GetDC(m_hWnd);
        // The first message asks the window to realise as the active one, the second comes because
        // another window changed the system palette. A repaint is needed only when colours really
        // moved.
        int changed = message == WM_QUERYNEWPALETTE ? theAppPalette.RealizeForeground(dc) : theAppPalette.Realize(dc);
        theAppPalette.Restore(dc);
        ::ReleaseDC(m_hWnd, dc);
        if (changed) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        return changed != 0;
    }
    default:
        break;
    }
    if (message == kCloseLater) {
        // The manager deletes this window: nothing of it may run afterwards.
        OnCancelWindow();
        return 0;
    }
    return CListDialog::WindowProc(message, wParam, lParam);
}

void CMessageWnd::Close() {
    // Destroys the window only; the object lives on until Dispose or its owner deletes it.
    if (GetSafeHwnd()) DestroyWindow();
}

void CMessageWnd::Activate() {
    Raise(m_hWnd);
    FocusInput();
}

void CMessageWnd::Show(int show) {
    if (m_hWnd) ::ShowWindow(m_hWnd, show ? SW_SHOW : SW_HIDE);
}

// In a compact conversation the input is hidden, so the transcript takes the focus instead.
void CMessageWnd::FocusInput() {
    // The input's own style: the window may not be shown yet.
    if (input_.m_hWnd && (::GetWindowLongA(input_.m_hWnd, GWL_STYLE) & WS_VISIBLE))
        ::SetFocus(input_.m_hWnd);
    else if (transcript_.m_hWnd)
        ::SetFocus(transcript_.m_hWnd);
}

void CMessageWnd::SetKeepOnTop(int onTop) { KeepOnTop(m_hWnd, onTop); }

int CMessageWnd::GetPosition(int* x, int* y) {
    RECT r;
    // Without a window the result is 0 and x and y keep their old values. The position is in
    // screen coordinates.
    if (!m_hWnd || !::GetWindowRect(m_hWnd, &r)) return 0;
    *x = r.left, *y = r.top;
    return 1;
}

void CMessageWnd::MoveTo(int x, int y) {
    if (m_hWnd) ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CMessageWnd::GetRect(ImRect* rect) {
    RECT r;
    if (!m_hWnd || !::GetWindowRect(m_hWnd, &r)) return 0;
    *rect = {r.left, r.top, r.right, r.bottom};
    return 1;
}

void CMessageWnd::AddColouredLine(const std::string& speaker, const std::string& text, COLORREF colour) {
    transcript_.AddLine(speaker.c_str(), text.c_str(), colour);
    // Notices do not pass through here, so the last speaker stays the last person who wrote.
    lastSpeaker_ = speaker;
}

void CMessageWnd::AddLine(const std::string& speaker, const std::string& text, int own) {
    // A line without a speaker is the program's own notice ("... initiated
    // a conference"): the transcript keeps no line without a speaker.
    if (speaker.empty() && !own) {
        AddNotice(text);
        return;
    }
    // An own line is shown under the nickname from the settings; the speaker passed in serves only
    // when there are no settings. Own lines raise no alert.
    CSettings* settings = Settings();
    if (own) {
        AddColouredLine(settings ? settings->GetInviteNickName() : speaker, text, OwnColour);
        return;
    }
    AddColouredLine(speaker, text, 0);
    AlertNewLine();
}

void CMessageWnd::AlertNewLine() {
    CSettings* settings = Settings();
    IBuddyFrameHost* frame = PwBuddyFrameHost();
    // Settings or frame may be missing, in which case the line is still shown, only without sound
    // or blinking.
    if (!settings || !frame) return;
    // The alert settings live in the program's settings file.
    CIniSettings* alerts = dynamic_cast<CIniSettings*>(settings);
    if (!alerts) return;
    if (alerts->GetBeepIM()) frame->PlaySoundFile(alerts->GetMessageAlertFile());
    if (alerts->GetBlinkOnMessage()) frame->BlinkTray(MessageBlinks);
}

void CMessageWnd::AddNotice(const std::string& text) {
    // The transcript drops a line without a speaker: a notice is shown under
    // a star in the colour of the separators' texts.
    if (text.empty())
        transcript_.AddSeparator("", TRUE);
    else
        transcript_.AddLine(NoticeSpeaker, text.c_str(), NoticeColour);
}

void CMessageWnd::SaveLines(std::vector<ImSavedLine>* lines) {
    std::vector<CTranscriptLayout::CTranscriptLine> kept;
    std::vector<std::string> speakers;
    transcript_.ExportLines(&kept, &speakers);
    // Text and speaker come in two lists matched by index. The lines are appended, so whatever the
    // caller's list already holds stays in it.
    for (std::size_t i = 0; i < kept.size(); ++i) lines->push_back({speakers[i], kept[i].text, int(kept[i].colour)});
}

// -- the conversation window ----------------------------------------------------------

int CConversationDlg::Create(std::uint32_t memberId, const std::string& name, CImManager* manager,
                             void* conferenceManager, void* parent) {
    // These are set before CDialog::Create because OnInitDialog runs inside that call and already
    // needs the name and the manager.
    memberId_ = memberId;
    memberName_ = name;
    im_ = manager;
    conference_ = conferenceManager;
    CDialog::Create(TemplateId, CWnd::FromHandle(static_cast<HWND>(parent)));
    return GetSafeHwnd() != nullptr;
}

CImageButton& CConversationDlg::Button(UINT id) {
    switch (id) {
    case RespondId: return respond_;
    case IDCANCEL: return cancel_;
    case SendId: return send_;
    case AddId: return add_;
    case ConferenceId: return conference_button_;
    // Any other id gives the banner area, so there is no null result to check for.
    default: return banner_;
    }
}

void CConversationDlg::MakeButton(CImageButton& button, UINT id, int width, int height, UINT up, UINT down,
                                  UINT hover, UINT disabled) {
    // Placed at the corner for now; Layout moves the buttons to their row and keeps the sizes
    // given here.
    PlaceButton(this, button, id, 0, 0, width, height, up, down, hover, disabled);
}

BOOL CConversationDlg::OnInitDialog() {
    CMessageWnd::OnInitDialog();
    RemoveSizing(m_hWnd);
    HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(ConversationIcon));
    // When this icon cannot be loaded, the one set by the base class stays.
    if (icon) {
        SetIcon(icon, TRUE);
        SetIcon(icon, FALSE);
    }
    MakeButton(respond_, RespondId, 65, 22, 179, 181, 173);
    MakeButton(cancel_, IDCANCEL, 62, 21, 252, 254, 253);
    MakeButton(send_, SendId, 64, 21, 246, 248, 247, 249);
    MakeButton(add_, AddId, 51, 21, 190, 188, 189, 191);
    MakeButton(conference_button_, ConferenceId, 89, 21, 214, 202, 213, 192);
    MakeBannerArea(BannerId);
    background_ = TileBrush();

    char started[16];
    std::time_t now = std::time(nullptr);
    std::strftime(started, sizeof started, "%H:%M:%S", std::localtime(&now));
    // For a member Ann at five past two the title reads "Ann [started: 14:05:00]". The time is
    // local and is not updated afterwards.
    SetWindowText((memberName_ + " [started: " + started + "]").c_str());

    // The compact look until Respond: transcript and buttons, fixed width.
    RECT r;
    ::GetWindowRect(m_hWnd, &r);
    // The height Respond will grow to. A template 250 pixels high is below the minimum and gives
    // 263 + 60 = 323; one of 400 is kept at 400.
    normalHeight_ = r.bottom - r.top < MinHeight ? MinHeight + 60 : r.bottom - r.top;
    ::ShowWindow(send_.m_hWnd, SW_HIDE);
    ::ShowWindow(input_.m_hWnd, SW_HIDE);
    SetDefID(RespondId);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, BaseWidth, MinHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    // Conference needs somebody else; Add someone not in the list yet.
    CSettings* settings = Settings();
    // Names are normalised on both sides before they are compared, so that differences in spelling
    // alone do not count.
    std::string own = settings ? ZuNormalizeName(settings->GetLastName()) : std::string();
    std::string ownDisplay = im_ ? ZuNormalizeName(im_->GetOwnName()) : std::string();
    std::string member = ZuNormalizeName(RealMemberName());
    EnableButton(conference_button_, member != own && ZuNormalizeName(memberName_) != ownDisplay);
    std::string nick = settings ? settings->GetInviteNickName() : std::string();
    EnableButton(add_, !listed_ && lastSpeaker_ != nick);

    // The resize above may already have sent WM_SIZE, but Layout returns early until this is set.
    // From here on it runs with all the controls in place, and the tiled background is painted.
    layoutReady_ = 1;
    Layout();
    ShowWindow(SW_SHOW);
    return TRUE;
}

// The manager's entry for this window is preferred. Before it has an entry, or when the entry
// holds no name, the name given to Create is used.
std::string CConversationDlg::RealMemberName() const {
    if (im_) {
        int i = im_->FindWindowByWindow(this);
        if (i >= 0 && !im_->GetWindowEntry(std::size_t(i))->memberName.empty())
            return im_->GetWindowEntry(std::size_t(i))->memberName;
    }
    return memberName_;
}

void CConversationDlg::Layout() {
    if (!layoutReady_ || !m_hWnd) return;
    RECT client;
    GetClientRect(&client);
    const int width = client.right, height = client.bottom;
    const int buttonRow = 22, banner = 45;
    // The places are worked out from the bottom up. For a client height of 300 the banner band
    // starts at 249 and the button row at 221.
    int bannerTop = height - Margin - banner;
    int buttonsTop = bannerTop - Margin - buttonRow;
    int inputHeight = 0;
    // The input keeps its current height, so extra height goes to the transcript.
    if (!compact_ && input_.m_hWnd) {
        RECT r;
        ::GetWindowRect(input_.m_hWnd, &r);
        inputHeight = r.bottom - r.top;
    }
    // Continuing with a button row at 221: the compact transcript ends at 215. With an input 40
    // high it ends at 169, and the input fills 175 to 215.
    int transcriptBottom = buttonsTop - Margin - (compact_ ? 0 : inputHeight + Margin);
    if (transcript_.m_hWnd)
        ::MoveWindow(transcript_.m_hWnd, Margin, Margin, width - 2 * Margin,
                     transcriptBottom > Margin ? transcriptBottom - Margin : 0, TRUE);
    // One pixel further left and one wider than the transcript, so their right edges still agree.
    if (!compact_ && input_.m_hWnd)
        ::MoveWindow(input_.m_hWnd, Margin - 1, transcriptBottom + Margin, width - 2 * Margin + 1, inputHeight, TRUE);
    // The row: Respond or Send, then Add, Conference and Cancel.
    int x = Margin;
    // Respond and Send share the first place, as only one of them is shown. Each next button
    // starts 3 pixels after the last: with Respond at 6 and 65 wide, Add comes at 74, Conference
    // at 128 and Cancel at 220.
    CImageButton* row[] = {compact_ ? &respond_ : &send_, &add_, &conference_button_, &cancel_};
    for (CImageButton* button : row) {
        if (!button->m_hWnd) continue;
        RECT r;
        ::GetWindowRect(button->m_hWnd, &r);
        ::SetWindowPos(button->m_hWnd, nullptr, x, buttonsTop + (buttonRow - (r.bottom - r.top)) / 2, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        x += r.right - r.left + Margin / 2;
    }
    if (banner_.m_hWnd) {
        // Centred in its band at its own size (a banner's, when it holds one).
        RECT r;
        ::GetWindowRect(banner_.m_hWnd, &r);
        ::SetWindowPos(banner_.m_hWnd, nullptr, (width - (r.right - r.left)) / 2,
                       bannerTop + (banner - (r.bottom - r.top)) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        promoBanner_.Move();
    }
    Invalidate(TRUE);
}

LRESULT CConversationDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETMINMAXINFO: {
        MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lParam);
        // Equal limits fix the width, so once the frame can be dragged only the height changes.
        info->ptMinTrackSize.x = info->ptMaxTrackSize.x = BaseWidth;
        info->ptMinTrackSize.y = MinHeight;
        return 0;
    }
    default:
        break;
    }
    return CMessageWnd::WindowProc(message, wParam, lParam);
}

BOOL CConversationDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case RespondId:
        Respond();
        return TRUE;
    case ConferenceId:
        Conference();
        return TRUE;
    case AddId:
        AddPerson();
        return TRUE;
    // A click on the banner area itself is swallowed. Send, Cancel and changes of the input are
    // left to the base class.
    case BannerId:
        return TRUE;
    default:
        return CMessageWnd::OnCommand(wParam, lParam);
    }
}

void CConversationDlg::Respond() {
    // Works once only: nothing sets the window back to compact.
    if (!compact_) return;
    if (im_) im_->ReturnToActive();
    // Cleared before the resize below, since the WM_SIZE that it causes runs Layout, which has to
    // see the full look.
    compact_ = 0;
    ::ShowWindow(send_.m_hWnd, SW_SHOW);
    ::ShowWindow(respond_.m_hWnd, SW_HIDE);
    SetDefID(SendId);
    ::ShowWindow(input_.m_hWnd, SW_SHOW);
    // The thick frame lets the user drag the height. Size had been deleted from the system menu,
    // so the menu is reset to its default, and then only Maximize is taken out again.
    ModifyStyle(0, WS_THICKFRAME, SWP_FRAMECHANGED);
    ::GetSystemMenu(m_hWnd, TRUE);
    if (HMENU menu = ::GetSystemMenu(m_hWnd, FALSE)) ::DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, BaseWidth, normalHeight_, SWP_NOMOVE | SWP_NOZORDER);
    // Called directly as well, because a window that already has this size gets no WM_SIZE.
    Layout();
    ::SetFocus(input_.m_hWnd);
}

void CConversationDlg::SendLine() {
    if (im_) im_->ReturnToActive();
    // Sending a line counts as activity of the user, so the idle time starts afresh.
    if (IBuddyFrameHost* frame = PwBuddyFrameHost()) frame->ResetIdle();
    std::string text = ZuNormalizeChatText(InputText());
    // A line of blanks only says nothing.
    if (!text.empty() && im_) im_->SendFromWindow(this, ImRequestNumber, text, nullptr, 0);
    ::SetWindowTextA(input_.m_hWnd, "");
    ::SetFocus(input_.m_hWnd);
}

void CConversationDlg::Conference() {
    if (!im_) return;
    im_->ReturnToActive();
    // Asked before anything else is built; without the service the user gets a message and no
    // invitation goes out.
    if (!im_->IsServiceOffered(PwServiceConference)) {
        PwMessageBox(PwLoadString(ConferenceUnavailableText));
        return;
    }
    std::uint32_t own = im_->GetOwnId();
    CSettings* settings = Settings();
    std::string ownName = settings ? ZuNormalizeName(settings->GetLastName()) : std::string();
    // An own id of zero is not compared, as it would match a window whose member id is zero too.
    // The names are then compared as well.
    if ((own && memberId_ == own) || ZuNormalizeName(RealMemberName()) == ownName) return;
    char time[16];
    std::time_t now = std::time(nullptr);
    std::strftime(time, sizeof time, "%H%M%S", std::localtime(&now));
    std::string nick = settings ? settings->GetInviteNickName().substr(0, 8) : std::string();
    // Own id 42 and nickname Christopher at 14:05:09 give character 30, then 42140509, a line
    // break and "Christop's conference". Id and time keep rooms apart, while the nickname is cut
    // to 8 characters.
    std::string room = std::string(1, char(30)) + std::to_string(own) + time + "\n" + nick + "'s conference";
    // To the member the window is with, found again when it goes: the id it
    // opened with may be someone else's by now.
    im_->InviteFromWindow(this, room);
}

void CConversationDlg::AddPerson() {
    CBuddyList* list = im_ ? im_->GetPeopleList() : nullptr;
    // Manager, list and panel may each be missing; the click then does nothing.
    IBuddyPanel* panel = list ? list->GetPanel() : nullptr;
    if (panel) panel->OpenAddWizard(RealMemberName());
}

void CConversationDlg::OnCancelWindow() {
    // A window the manager knows must be closed through it, so that its entry goes too. One it
    // does not know only destroys its own window.
    if (im_ && im_->FindWindowByWindow(this) >= 0)
        im_->CloseMessageWindowOf(this, 0);  // deletes this window
    else
        Close();
}

// -- the Send Message dialog ------------------------------------------------------------

CSendMessageDlg::~CSendMessageDlg() {
    if (GetSafeHwnd()) DestroyWindow();
    if (background_) ::DeleteObject(background_);
}

int CSendMessageDlg::Create(std::uint32_t memberId, const std::string& displayName, const std::string& memberName,
                            CImManager* manager, void* parent) {
    memberId_ = memberId;
    // Cut to the same 128 characters that the name field accepts. As in the conversation window,
    // the fields are filled before OnInitDialog needs them.
    displayName_ = displayName.substr(0, MaxName);
    memberName_ = memberName;
    im_ = manager;
    CDialog::Create(TemplateId, CWnd::FromHandle(static_cast<HWND>(parent)));
    return GetSafeHwnd() != nullptr;
}

BOOL CSendMessageDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CMessageWnd::RemoveSizing(m_hWnd);
    HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(AppIcon));
    SetIcon(icon, TRUE);
    SetIcon(icon, FALSE);
    RECT client;
    GetClientRect(&client);
    // Send ends 5 pixels from the right and bottom edges (62 - 57 and 29 - 24). Cancel ends
    // exactly where Send begins, since 115 - 53 is 62.
    CMessageWnd::PlaceButton(this, send_, SendId, client.right - 62, client.bottom - 29, 57, 24, 170, 172, 175, 176);
    CMessageWnd::PlaceButton(this, cancel_, IDCANCEL, client.right - 115, client.bottom - 29, 53, 24, 180, 171, 174);
    // Starts disabled because there is no message yet; UpdateSend turns it on as text comes in.
    EnableButton(send_, 0);
    background_ = CMessageWnd::TileBrush();
    CenterWindow(CWnd::FromHandle(::GetDesktopWindow()));
    // The name stays hidden; it keeps the name the dialog was opened for.
    ::SendDlgItemMessageA(m_hWnd, NameId, EM_LIMITTEXT, MaxName, 0);
    ::SendDlgItemMessageA(m_hWnd, MessageId, EM_LIMITTEXT, MaxMessage, 0);
    ::SetDlgItemTextA(m_hWnd, NameId, displayName_.c_str());
    std::string member = memberName_.empty() ? displayName_ : memberName_;
    // Display name Ann with member name ann7 gives "To: Ann <ann7>"; when both are equal, or no
    // member name was given, just "To: Ann". WM_PAINT draws it.
    heading_ = displayName_ == member ? "To: " + displayName_ : "To: " + displayName_ + " <" + member + ">";
    message_.SubclassDlgItem(MessageId, this);
    arrow_ = ::LoadCursor(nullptr, IDC_ARROW);
    wait_ = ::LoadCursor(nullptr, IDC_WAIT);
    if (memberId_) {
        ::SetFocus(message_.m_hWnd);
        // FALSE tells the dialog manager that the focus has been set already; with TRUE it would
        // move it to its own choice.
        return FALSE;
    }
    return TRUE;
}

void CSendMessageDlg::UpdateSend() {
    // Send is possible only with a name, a message and no query under way. It becomes the default
    // button only when enabled, and blanks still count as text here.
    int enable = !waiting_ && !WindowText(::GetDlgItem(m_hWnd, NameId)).empty() &&
                 !WindowText(message_.m_hWnd).empty();
    EnableButton(send_, enable);
    if (enable) SetDefID(SendId);
}

void CSendMessageDlg::SetWaiting(int waiting) {
    // The cursor is changed at once, since WM_SETCURSOR comes only with mouse activity; its
    // handler then keeps the wait cursor for as long as waiting_ is set.
    waiting_ = waiting;
    ::SetCursor(waiting ? wait_ : arrow_);
    UpdateSend();
}

BOOL CSendMessageDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case MessageId:
    case NameId:
        if (HIWORD(wParam) == EN_CHANGE) UpdateSend();
        return TRUE;
    case SendId:
    case IDOK:
        // Enter reaches here too: it sends only what Send would.
        if (send_.GetState() != CImageButton::StateDisabled) Send();
        return TRUE;
    case IDCANCEL:
        // Hides first and closes through the posted message, as the conversation window does.
        ShowWindow(SW_HIDE);
        PostMessage(kCloseLater, 0, 0);
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

LRESULT CSendMessageDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        if (CMessageWnd::EraseWithTile(m_hWnd, reinterpret_cast<HDC>(wParam), background_)) return 1;
        break;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(m_hWnd, &ps);
        ::SetBkMode(dc, TRANSPARENT);
        // Painting by hand starts with the system font, so the dialog's own font is fetched and
        // selected. The old one goes back before EndPaint.
        HGDIOBJ old = ::SelectObject(dc, (HGDIOBJ)::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
        RECT r;
        GetClientRect(&r);
        r.left = 8, r.top = 6;
        ::DrawTextA(dc, heading_.c_str(), int(heading_.size()), &r, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        ::SelectObject(dc, old);
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_SETCURSOR:
        if (waiting_) {
            ::SetCursor(wait_);
            return TRUE;
        }
        break;
    case WM_CLOSE:
        OnCommand(IDCANCEL, 0);
        return 0;
    default:
        break;
    }
    if (message == kCloseLater) {
        // The manager deletes the dialog when it has an entry for it, so the code returns at once
        // and touches no member afterwards.
        if (im_ && im_->FindDialogByWindow(this) >= 0)
            im_->CloseSendDialogOf(this, 0);  // deletes this dialog
        else
            Close();
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

// Can run twice for one message. With a known member it sends and closes; with member id 0 it asks
// the server about the name and waits, and SetAvailability calls it again once an id has come.
void CSendMessageDlg::Send() {
    if (im_) im_->ReturnToActive();
    std::string name = Trim(WindowText(::GetDlgItem(m_hWnd, NameId)));
    std::string message = Trim(WindowText(message_.m_hWnd));
    // A message of blanks enables the button but is empty after trimming, so nothing is sent and
    // the dialog stays open.
    if (message.empty() || !im_) return;
    if (memberId_) {
        // The member the dialog is for, found again by name as it goes.
        im_->SendFromDialog(this, message);
        ShowWindow(SW_HIDE);
        PostMessage(kCloseLater, 0, 0);
        return;
    }
    // Switched on before the query, so that an answer arriving during the call would clear it and
    // not be overwritten afterwards.
    SetWaiting(1);
    // A query that could not go out has no answer to wait for.
    if (im_->QueryAvailability(name, this) != 0) SetWaiting(0);
}

void CSendMessageDlg::SetAvailability(std::uint32_t memberId) {
    // Stored before Send is called, which then takes the sending branch instead of asking again.
    // Zero means the name was not found; the dialog stays open with its text, and a new try asks
    // again.
    memberId_ = memberId;
    if (memberId) {
        waiting_ = 0;
        Send();
        return;
    }
    // Ended before the message box, so the wait cursor is gone while the user reads it.
    SetWaiting(0);
    PwMessageBox(PwLoadString(UserNotFoundText));
}

void CSendMessageDlg::Close() {
    if (GetSafeHwnd()) DestroyWindow();
}

void CSendMessageDlg::Activate() {
    Raise(m_hWnd);
    // The message may not be subclassed yet, and without its window there is nothing to focus.
    if (message_.m_hWnd) ::SetFocus(message_.m_hWnd);
}

void CSendMessageDlg::SetKeepOnTop(int onTop) { KeepOnTop(m_hWnd, onTop); }

int CSendMessageDlg::GetPosition(int* x, int* y) {
    RECT r;
    if (!m_hWnd || !::GetWindowRect(m_hWnd, &r)) return 0;
    *x = r.left, *y = r.top;
    return 1;
}

void CSendMessageDlg::MoveTo(int x, int y) {
    if (m_hWnd) ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
