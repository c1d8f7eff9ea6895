/*
 * Lets the user pick one of two buses, its picture and the tour's name, and turns that into
 * settings and, if asked, a started tour. The dialog owns both preview windows and shows the
 * selected one; the previews report selection, drops and double-clicks back to it through
 * m_dialog. Pictures and name are edited as copies, which Apply writes to the settings. StartTour
 * closes the dialog and leaves the start itself to a command posted to the main window.
 */
#include "TourSetupDlg.h"


#include "AppShortcuts.h"
#include "AvatarGalleryDlg.h"
#include "ClientGroup.h"
#include "ClientMyself.h"
#include "ClientPlace.h"
#include "MemberWnd.h"
#include "ZuChatApp.h"
#include "ZuResourceIds.h"

namespace {

enum : UINT {
    kTourCaption = 206,
    kSelectTour = 182,
    kCannotChange = 197,
    kGarage = 555,
    kSmallBus = 265,
    kLargeBus = 264,
    kGuideTour = 32789,
};

// Where the picture browser starts: the folder of the last picture chosen
// in this run, else the settings' tour gallery.
std::string g_pictureFolder;

std::string Text(UINT id) {
    CString text;
    text.LoadString(id);
    return (LPCSTR)text;
}

}  // namespace

// -- a bus ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTourPreviewWnd, CCaptionedPictureWnd)
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CTourPreviewWnd::CTourPreviewWnd(CTourSetupDlg* dialog, int capacity, int width, int height)
    : CCaptionedPictureWnd(width, height), m_dialog(dialog), m_capacity(capacity),
      m_name(capacity > 2 ? "Tour for 11" : "Tour for 2") {
    SetDraggable(TRUE);
}

void CTourPreviewWnd::Select() { m_dialog->SelectPreview(this); }

// The bubble is never the picture's own text: an empty name field falls back to the settings'
// default tour name.
std::string CTourPreviewWnd::GetBubbleText() {
    if (!m_tourName.empty()) return m_tourName;
    return GetZuChatApp()->GetSettings().GetDefaultTourName();
}

// Takes screen coordinates and checks from the outside in: signed on, the window under the point,
// then the avatar area inside the view.
BOOL CTourPreviewWnd::CanDropAt(int x, int y, int* kind) {
    if (kind) *kind = 0;
    CPlace* place = Place();
    if (!place || !place->IsSignedOn()) return FALSE;
    POINT p = {x, y};
    HWND under = ::WindowFromPoint(p);
    // Over the bus itself the drag is still allowed, though DropAt does nothing there.
    if (under == m_hWnd) return TRUE;
    CWnd* view = place->GetViewWnd();
    if (!view || !view->m_hWnd) return FALSE;
    // Only windows with a lasting object of ours are found this way. A member's window refuses the
    // bus even though it may lie inside the view.
    if (CWnd* wnd = CWnd::FromHandlePermanent(under))
        if (CZuWnd* zu = DYNAMIC_DOWNCAST(CZuWnd, wnd))
            if (zu->IsMemberWnd()) return FALSE;
    // A window of something else covering the view blocks the drop, even where the point lies
    // within the avatar area.
    if (under != view->m_hWnd && !::IsChild(view->m_hWnd, under)) return FALSE;
    ::ScreenToClient(view->m_hWnd, &p);
    int width = 0, height = 0, originX = 0, originY = 0;
    place->GetAvatarAreaSize(&width, &height);
    place->GetAvatarAreaOrigin(&originX, &originY);
    // The far edges are outside: with origin 10 and width 500, x from 10 to 509 is accepted and
    // 510 is not.
    return p.x >= originX && p.x < originX + width && p.y >= originY && p.y < originY + height;
}

BOOL CTourPreviewWnd::DropAt(int x, int y) {
    POINT p = {x, y};
    // Letting go over the bus itself is no drop, so a drag begun by mistake starts nothing.
    if (::WindowFromPoint(p) == m_hWnd) return FALSE;
    CClientMyself* myself = GetZuChatApp()->GetMyself();
    CPresenceWnd* own = myself ? myself->GetAvatarWnd() : nullptr;
    // The user goes where the bus was dropped first; the tour starts there.
    if (!own || !own->DropAt(x, y)) return FALSE;
    // Looked up after the move, so it is the group the user stands in then. In a seat row no tour
    // starts, but the user stays where he was moved.
    CClientGroup* group = myself->GetClientGroup();
    if (group && group->IsSeatRow()) return FALSE;
    m_dialog->StartTour();
    return TRUE;
}

void CTourPreviewWnd::OnLButtonDblClk(UINT, CPoint) {
    CChatWnd* main = GetZuChatApp()->GetChatWnd();
    HMENU menu = main && main->m_hWnd ? ::GetMenu(main->m_hWnd) : nullptr;
    const UINT state = menu ? ::GetMenuState(menu, kGuideTour, MF_BYCOMMAND) : (UINT)-1;
    // The value -1 (no menu, or no such item) has all bits set, so it is tested apart from the
    // flags. A grayed, disabled or checked item also means no start: the dialog then closes
    // without Apply.
    if (state != (UINT)-1 && !(state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)))
        m_dialog->StartTour();
    else
        m_dialog->Close();
}

// -- the dialog ------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTourSetupDlg, CDialog)
    ON_BN_CLICKED(IDC_TOUR_SETUP_SMALL, OnSmall)
    ON_BN_CLICKED(IDC_TOUR_SETUP_LARGE, OnLarge)
    ON_BN_CLICKED(IDC_TOUR_SETUP_CHANGE, OnChange)
    ON_EN_CHANGE(IDC_TOUR_SETUP_NAME, OnNameChange)
END_MESSAGE_MAP()

CTourSetupDlg::CTourSetupDlg(CWnd* parent)
    : CDialog(TemplateId, parent), m_small(this, 2, 48, 48), m_large(this, 11, 144, 64) {
    // The dialog works on copies of the pictures and the name, so leaving without Apply does not
    // store them.
    const CClientSettings& settings = GetZuChatApp()->GetSettings();
    m_small.SetPicturePath(settings.m_tour2Picture);
    m_large.SetPicturePath(settings.m_tour11Picture);
    m_tourName = settings.m_tourName;
}

CTourSetupDlg::~CTourSetupDlg() = default;

BOOL CTourSetupDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CRect box;
    if (CWnd* frame = GetDlgItem(IDC_TOUR_SETUP_BUS)) {
        frame->GetWindowRect(&box);
        ScreenToClient(&box);
        // The frame control paints its whole rectangle: it must leave out
        // the white window laid over it.
        ::SetWindowLongA(frame->m_hWnd, GWL_STYLE, ::GetWindowLongA(frame->m_hWnd, GWL_STYLE) | WS_CLIPSIBLINGS);
    }
    // Two pixels come off each side, so the frame's edge stays visible around the white window:
    // 160 by 80 becomes 156 by 76.
    box.DeflateRect(2, 2);
    m_frame.CreateEx(0, AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), (HBRUSH)::GetStockObject(WHITE_BRUSH)),
                     "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, box.left, box.top, box.Width(), box.Height(),
                     m_hWnd, nullptr);
    // Above the frame control, which would paint over it.
    ::SetWindowPos(m_frame.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Both buses are made up front and hidden; SelectPreview below shows one. They are children of
    // the white window, so their positions count from its corner.
    for (CTourPreviewWnd* preview : {&m_small, &m_large}) {
        const bool large = preview->GetCapacity() > 2;
        const int width = large ? 144 : 48, height = large ? 64 : 48;
        CDib picture(1);
        // Without a picture file, or with one that does not load, the built-in bus is shown. The
        // stored path stays as it was.
        if (preview->GetPicturePath().empty() || !picture.LoadFile(preview->GetPicturePath().c_str()))
            picture.LoadResource(AfxGetResourceHandle(), large ? kLargeBus : kSmallBus);
        // Centred in the white window: at 156 by 76 the small bus lands at 54, 14 and the large
        // one at 6, 6.
        preview->Create(&m_frame, (box.Width() - width) / 2, (box.Height() - height) / 2, picture, TRUE, "", "");
        // No caption lines: the window is the picture's size alone.
        preview->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        preview->ShowWindow(SW_HIDE);
        preview->SetTourName(m_tourName);
    }
    SetDlgItemText(IDC_TOUR_SETUP_NAME, m_tourName.c_str());
    CenterWindow(CWnd::GetDesktopWindow());
    const bool large = GetZuChatApp()->GetSettings().m_tourCapacity > 2;
    CheckRadioButton(IDC_TOUR_SETUP_SMALL, IDC_TOUR_SETUP_LARGE, large ? IDC_TOUR_SETUP_LARGE : IDC_TOUR_SETUP_SMALL);
    // Checking a radio button from code sends no click, so OnSmall and OnLarge do not run and the
    // bus has to be selected here.
    SelectPreview(large ? &m_large : &m_small);
    return TRUE;
}

// The old bus is hidden before the new one shows, as both sit in the middle of the same frame.
// After nullptr nothing is selected, and OnChange and Apply answer with a message.
void CTourSetupDlg::SelectPreview(CTourPreviewWnd* preview) {
    if (m_selected == preview) return;
    if (m_selected) {
        m_selected->ShowWindow(SW_HIDE);
        m_selected->SetHighlight(FALSE);
    }
    m_selected = preview;
    if (m_selected) {
        m_selected->ShowWindow(SW_SHOW);
        m_selected->SetHighlight(TRUE);
        m_selected->Repaint();
    }
}

void CTourSetupDlg::OnSmall() { SelectPreview(&m_small); }
void CTourSetupDlg::OnLarge() { SelectPreview(&m_large); }

// Both buses get the name, so the bubble is right whichever one is shown next.
void CTourSetupDlg::OnNameChange() {
    CString text;
    GetDlgItemText(IDC_TOUR_SETUP_NAME, text);
    m_tourName = (LPCSTR)text;
    GetZuChatApp()->GetSettings().m_tourNameIsDefault = m_tourName.empty() ? 1 : 0;
    m_small.SetTourName(m_tourName);
    m_large.SetTourName(m_tourName);
}

void CTourSetupDlg::OnChange() {
    if (!m_selected) {
        GetZuChatApp()->ShowInfoMessage(kTourCaption, kCannotChange, 0);
        return;
    }
    // The gallery in browse mode: bus pictures may lie in any folder; the
    // folder of the last pick is where the next one starts.
    if (g_pictureFolder.empty()) g_pictureFolder = GetZuChatApp()->GetSettings().m_tours;
    CAvatarGalleryDlg gallery(Text(kGarage), g_pictureFolder, TRUE, 150, 75, FALSE, this);
    if (gallery.DoModal() != IDOK) return;
    const std::string path = gallery.GetSelectedPath();
    // The path and the folder are taken over only after the picture has loaded; a cancelled or
    // unreadable pick leaves both as they were.
    if (path.empty() || !m_selected->LoadPicture(path.c_str())) return;
    m_selected->SetPicturePath(path);
    g_pictureFolder = gallery.GetSelectedFolder();
}

BOOL CTourSetupDlg::Apply() {
    if (!m_selected) {
        GetZuChatApp()->ShowInfoMessage(kTourCaption, kSelectTour, 0);
        return FALSE;
    }
    CClientSettings& settings = GetZuChatApp()->GetSettings();
    settings.m_tourCapacity = m_selected->GetCapacity();
    // An empty field stores the default name with the flag at 1; "Harbour" is stored as typed with
    // the flag at 0.
    settings.m_tourName = m_tourName.empty() ? settings.GetDefaultTourName() : m_tourName;
    settings.m_tourNameIsDefault = m_tourName.empty() ? 1 : 0;
    // Both pictures are stored, not just the selected bus's, so a change made to the other one
    // before switching is kept.
    settings.m_tour2Picture = m_small.GetPicturePath();
    settings.m_tour11Picture = m_large.GetPicturePath();
    settings.SaveAll(1);
    return TRUE;
}

void CTourSetupDlg::OnOK() {
    // Without a selection the dialog stays open after the message, so the user can still choose.
    if (Apply()) EndDialog(IDOK);
}

void CTourSetupDlg::StartTour() {
    // With a bus selected, the settings are written before the command is posted, so they are in
    // place when it is handled.
    Apply();
    EndDialog(IDOK);
    // Guide a Tour runs once the dialog's loop has ended.
    if (CChatWnd* main = GetZuChatApp()->GetChatWnd())
        if (main->m_hWnd) main->PostMessage(WM_COMMAND, kGuideTour, 0);
}
