/*
 * Drives the system's status bar, tab and tooltip controls through window messages and keeps the
 * pane data the status bar needs. SetIndicators fills m_panes, UpdateParts turns the pane widths
 * into right edges for the control, and SetPaneText stores a text and sends what is to show. On
 * idle turns OnIdleUpdateCmdUI offers the panes with a command id to the parent frame through a
 * CStatusCmdUI, whose answers come back through SetPaneText. Tabs and tooltips keep no data here:
 * their methods fill a structure and send it, and a tooltip's tool is found again by its window
 * and id.
 */
#include "AfxBars.h"

#include "AfxFrame.h"

IMPLEMENT_DYNAMIC(CStatusBar, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

// The common control classes exist once registered; programs started by
// WinMain have them already, anything else registers them on first use.
static void EnsureCommonControls() {
    // Registration holds for the whole process, so once is enough and later Create calls return at
    // once.
    static bool done = false;
    if (done) return;
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    done = true;
}

BEGIN_MESSAGE_MAP(CStatusBar, CWnd)
    ON_WM_SIZE()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

// A status pane's command state: its text; enabling shows or blanks it.
class CStatusCmdUI : public CCmdUI {
public:
    // Must be set before any update runs: the overrides below reach the pane through it, with
    // m_nIndex as the pane's index.
    CStatusBar* bar = nullptr;
    void Enable(BOOL on) override {
        m_bEnableChanged = TRUE;
        UINT& style = bar->m_panes[m_nIndex].style;
        UINT changed = on ? (style & ~SBPS_DISABLED) : (style | SBPS_DISABLED);
        // Idle turns come often, so the pane is sent again only when its disabled bit really
        // changes. The stored text is passed back in, since SetPaneText decides from the style
        // whether to show or blank it.
        if (changed != style) {
            style = changed;
            bar->SetPaneText(m_nIndex, bar->m_panes[m_nIndex].text);
        }
    }
    // A checked pane is drawn raised, an unchecked one sunken. The bit lives in the stored style,
    // which SetPaneText passes on to the control.
    void SetCheck(int check) override {
        UINT& style = bar->m_panes[m_nIndex].style;
        style = check ? (style | SBPS_POPOUT) : (style & ~SBPS_POPOUT);
        bar->SetPaneText(m_nIndex, bar->m_panes[m_nIndex].text);
    }
    void SetText(LPCSTR text) override { bar->SetPaneText(m_nIndex, text); }
};

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) {
    EnsureCommonControls();
    return CreateEx(0, STATUSCLASSNAMEA, nullptr, style | WS_CHILD, CRect(0, 0, 0, 0), parent, id);
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
    m_panes.clear();
    CClientDC dc(this);
    // Text is measured in the bar's own font; with the DC's default font the pane widths would not
    // fit what the control draws.
    CFont* font = GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    bool stretched = false;
    for (int i = 0; i < count; ++i) {
        Pane pane{ids[i], SBPS_NORMAL, 0, CString()};
        if (pane.id == ID_SEPARATOR) {
            // Only the first separator takes the leftover width. A later one keeps width 0 until
            // SetPaneInfo gives it another.
            if (!stretched) pane.style |= SBPS_STRETCH;
            stretched = true;
        } else {
            pane.text.LoadString(pane.id);
            // The 8 extra pixels leave room around the text: a string 40 pixels wide gets a pane
            // of 48.
            pane.width = dc.GetTextExtent(pane.text).cx + 8;
        }
        m_panes.push_back(pane);
    }
    if (old) dc.SelectObject(old);
    // The parts must exist in the control before texts are sent to them, so the edges go first.
    UpdateParts();
    for (int i = 0; i < count; ++i) SetPaneText(i, m_panes[i].text, FALSE);
    return TRUE;
}

// Returns the first pane with this id, or -1 for none. Separators share one id, so asking for
// ID_SEPARATOR finds only the first of them.
int CStatusBar::CommandToIndex(UINT id) const {
    for (int i = 0; i < GetCount(); ++i)
        if (m_panes[i].id == id) return i;
    return -1;
}

// Replaces id, style and width but keeps the text. A bad index is ignored and a negative width
// counts as 0. The text is sent again because the control learns the border style only along with
// it.
void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
    if (index < 0 || index >= GetCount()) return;
    m_panes[index].id = id;
    m_panes[index].style = style;
    m_panes[index].width = width < 0 ? 0 : width;
    UpdateParts();
    SetPaneText(index, m_panes[index].text, TRUE);
}

// Unlike the setters this does not check the index: it must name an existing pane.
void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const {
    id = m_panes[index].id;
    style = m_panes[index].style;
    width = m_panes[index].width;
}

BOOL CStatusBar::SetPaneText(int index, LPCSTR text, BOOL update) {
    if (index < 0 || index >= GetCount()) return FALSE;
    // The text is stored even for a disabled pane, so enabling it later brings back the latest
    // text, and GetPaneText returns it while the pane shows blank.
    m_panes[index].text = text ? text : "";
    // The control takes the pane index and the border flags in one number, so only the two SBT
    // bits may be merged in; SBPS_DISABLED and SBPS_STRETCH mean something to this class alone.
    // Pane 2 with SBPS_POPOUT (0x200) is sent as 0x202.
    UINT style = m_panes[index].style;
    LPCSTR shown = (style & SBPS_DISABLED) ? "" : (LPCSTR)m_panes[index].text;
    ::SendMessageA(m_hWnd, SB_SETTEXTA, index | (style & (SBT_NOBORDERS | SBT_POPOUT)), (LPARAM)shown);
    if (update) UpdateWindow();
    return TRUE;
}

CString CStatusBar::GetPaneText(int index) const {
    if (index < 0 || index >= GetCount()) return CString();
    return m_panes[index].text;
}

void CStatusBar::GetItemRect(int index, LPRECT rect) const {
    ::SendMessageA(m_hWnd, SB_GETRECT, index, (LPARAM)rect);
}

// The control wants the right edge of each part, not its width. In a client 500 wide with a
// stretching pane followed by panes of 60 and 40, fixed is 100 and stretch 400, so the edges are
// 400, 460 and 500.
void CStatusBar::UpdateParts() {
    if (!m_hWnd || m_panes.empty()) return;
    CRect client;
    GetClientRect(&client);
    int fixed = 0;
    for (const Pane& pane : m_panes)
        if (!(pane.style & SBPS_STRETCH)) fixed += pane.width;
    int stretch = client.Width() - fixed;
    // When the fixed panes are wider than the bar, the stretching pane shrinks to nothing and the
    // edges still never run backwards.
    if (stretch < 0) stretch = 0;
    std::vector<int> edges;
    int right = 0;
    for (const Pane& pane : m_panes) {
        right += (pane.style & SBPS_STRETCH) ? stretch : pane.width;
        edges.push_back(right);
    }
    ::SendMessageA(m_hWnd, SB_SETPARTS, edges.size(), (LPARAM)edges.data());
}

void CStatusBar::OnSize(UINT, int, int) {
    // The control handles its new size first; the edges are then worked out from the resulting
    // client width.
    Default();
    UpdateParts();
}

// The frame's status text goes into the first pane.
LRESULT CStatusBar::OnSetText(WPARAM, LPARAM text) {
    if (m_panes.empty()) return Default();
    SetPaneText(0, (LPCSTR)text, FALSE);
    return TRUE;
}

LRESULT CStatusBar::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    // Commands are asked of the frame around the bar, or of the plain parent when there is no
    // frame.
    CWnd* target = GetParentFrame();
    if (!target) target = GetParent();
    if (!target) return 0;
    CStatusCmdUI state;
    state.bar = this;
    state.m_nIndexMax = (UINT)GetCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = m_panes[state.m_nIndex].id;
        // The separator panes carry the frame's own status text.
        if (state.m_nID != ID_SEPARATOR) state.DoUpdate(target, FALSE);
    }
    return 0;
}

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    EnsureCommonControls();
    return CWnd::Create(WC_TABCONTROLA, nullptr, style, rect, parent, id);
}

int CTabCtrl::InsertItem(int index, LPCSTR text, LPARAM data) {
    TCITEMA item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = const_cast<LPSTR>(text);
    item.lParam = data;
    return InsertItem(index, &item);
}

BOOL CTabCtrl::SetItemText(int index, LPCSTR text) {
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPSTR>(text);
    return SetItem(index, &item);
}

// Draws nothing; a class with owner-drawn tabs overrides it.
void CTabCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CTabCtrl::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
    // Only the draw request sent back from the parent is taken here. FALSE leaves other messages
    // unhandled.
    if (message != WM_DRAWITEM) return FALSE;
    DrawItem((LPDRAWITEMSTRUCT)lParam);
    *result = TRUE;
    return TRUE;
}

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
    EnsureCommonControls();
    BOOL made = CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | style, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent ? parent->m_hWnd : nullptr, nullptr);
    if (made) ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return made;
}

// Builds the key by which the control knows a tool. Id 0 means the whole window, named by its
// handle; any other id names a rectangle within it. Adding, changing and deleting must build the
// same key, or the control does not find the tool.
void CToolTipCtrl::FillToolInfo(TTTOOLINFOA& info, CWnd* wnd, UINT_PTR toolId) const {
    info = TTTOOLINFOA{};
    info.cbSize = sizeof(info);
    info.hwnd = wnd->m_hWnd;
    if (toolId == 0) {
        info.uFlags = TTF_IDISHWND;
        info.uId = (UINT_PTR)wnd->m_hWnd;
    } else {
        info.uId = toolId;
    }
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCSTR text, LPCRECT rect, UINT_PTR toolId) {
    TTTOOLINFOA info;
    // A rectangle cannot use id 0, which stands for the whole window, so it becomes 1. Later calls
    // for such a tool must pass 1.
    FillToolInfo(info, wnd, rect ? (toolId ? toolId : 1) : toolId);
    // The control watches the window's mouse messages itself, so this tool needs no RelayEvent
    // calls.
    info.uFlags |= TTF_SUBCLASS;
    // With null text the control asks the window for the text each time it needs it.
    info.lpszText = const_cast<LPSTR>(text ? text : LPSTR_TEXTCALLBACKA);
    if (rect)
        info.rect = *rect;
    else
        wnd->GetClientRect(&info.rect);
    return (BOOL)SendMessage(TTM_ADDTOOLA, 0, (LPARAM)&info);
}

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR toolId) {
    TTTOOLINFOA info;
    FillToolInfo(info, wnd, toolId);
    SendMessage(TTM_DELTOOLA, 0, (LPARAM)&info);
}

void CToolTipCtrl::UpdateTipText(LPCSTR text, CWnd* wnd, UINT_PTR toolId) {
    TTTOOLINFOA info;
    FillToolInfo(info, wnd, toolId);
    info.lpszText = const_cast<LPSTR>(text);
    SendMessage(TTM_UPDATETIPTEXTA, 0, (LPARAM)&info);
}

CString CToolTipCtrl::GetText(CWnd* wnd, UINT_PTR toolId) const {
    TTTOOLINFOA info;
    FillToolInfo(info, wnd, toolId);
    // The control copies at most 80 characters without a length to go by.
    char buffer[1024] = {};
    info.lpszText = buffer;
    ::SendMessageA(m_hWnd, TTM_GETTEXTA, sizeof buffer, (LPARAM)&info);
    return CString(buffer);
}

void CToolTipCtrl::SetToolRect(CWnd* wnd, UINT_PTR toolId, LPCRECT rect) {
    TTTOOLINFOA info;
    FillToolInfo(info, wnd, toolId);
    info.rect = *rect;
    SendMessage(TTM_NEWTOOLRECTA, 0, (LPARAM)&info);
}
