/*
 * Keeps three things in step: the list file opened by the constructor, the entries in m_list, and
 * the list box, whose items carry an entry's index as item data. Run parses the file into m_list
 * and shows the dialog. The edit handlers change m_list first and the list box only when that
 * succeeded. No edit reaches the file until OnOK or OnClose calls WriteBack, which saves the whole
 * list anew; a new default server goes straight to the settings instead. The caller picks up the
 * chosen name and address once Run has returned IDOK.
 */
#include "CommunityServersDlg.h"

#include <algorithm>
#include <cctype>

#include "AppShortcuts.h"
#include "ClientPlace.h"
#include "TmySafeSave.h"
#include "UiTrace.h"
#include "ZuChatApp.h"
#include "ZuResExports.h"
#include "ZuResourceIds.h"

namespace {

// Not all of these are string ids: kDefaultServer and kProductTitle are indexes for BuiltIn, and
// kCurrentBitmap is a bitmap resource. The rest are loaded by Text or passed to the application's
// message functions.
enum : UINT {
    kTitle = 176,
    kOutOfMemory = 170,
    kNotFound = 171,
    kExists = 173,
    kNoName = 177,
    kNoAddress = 178,
    kBlank = 199,
    kCannotCreate = 196,
    kUntitled = 426,
    kDefaultServer = 11,
    kProductTitle = 12,
    kCurrentBitmap = 267,
};

std::string Text(UINT id) {
    CString text;
    text.LoadString(id);
    return (LPCSTR)text;
}

// One of the resource library's built-in texts (11: the default chat
// server, 12: the product title).
std::string BuiltIn(unsigned index) {
    typedef void(__cdecl * GetStringFn)(unsigned, char*);
    HINSTANCE library = GetZuChatApp()->GetResourceLibrary();
    // The export is looked up by name at run time. Without the library or the export the zeroed
    // buffer stays as it is and the result is an empty string.
    GetStringFn getString = library ? (GetStringFn)(void*)::GetProcAddress(library, "GetString") : nullptr;
    // GetString is given no length, so the buffer has to have the size the resource library's
    // header states.
    char buffer[ZuResStringBufferSize] = {};
    if (getString) getString(index, buffer);
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

std::string Upper(std::string text) {
    // The cast matters for characters above 127: a negative char passed to toupper is undefined
    // behaviour.
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return (char)std::toupper((unsigned char)c); });
    return text;
}

// Starts from the beginning whatever the file position was; a file just created gives an empty
// string.
std::string ReadAll(FILE* file) {
    std::string text;
    std::rewind(file);
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    return text;
}

}  // namespace

// IDOK and IDCANCEL need no entry: CDialog routes them to the virtual OnOK and OnCancel.
BEGIN_MESSAGE_MAP(CCommunityServersDlg, CDialog)
    ON_LBN_SELCHANGE(IDC_SERVERS_LIST, OnSelChange)
    ON_LBN_DBLCLK(IDC_SERVERS_LIST, OnOK)
    ON_BN_CLICKED(IDC_SERVERS_ADD, OnAdd)
    ON_BN_CLICKED(IDC_SERVERS_MODIFY, OnModify)
    ON_BN_CLICKED(IDC_SERVERS_REMOVE, OnRemove)
    ON_BN_CLICKED(IDC_SERVERS_SET_DEFAULT, OnSetDefault)
    ON_BN_CLICKED(IDC_SERVERS_CLOSE, OnClose)
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CCommunityServersDlg::CCommunityServersDlg(const std::string& current, CWnd* parent)
    : CDialog(TemplateId, parent), m_current(current) {
    // Opened before any window exists, so a failure is reported here and Run only has to test
    // m_file.
    OpenFile();
}

CCommunityServersDlg::~CCommunityServersDlg() {
    // Still open here after Cancel, or when Run was never called; WriteBack sets m_file to null,
    // so the file is not closed twice.
    if (m_file) std::fclose(m_file);
    if (m_boldFont) ::DeleteObject(m_boldFont);
}

void CCommunityServersDlg::OpenFile() {
    CClientSettings& settings = GetZuChatApp()->GetSettings();
    m_path = settings.m_listFile;
    // Binary: the reader takes LF and CRLF alike, and what is written is
    // written as it stands.
    m_file = std::fopen(m_path.c_str(), "r+b");
    // Tried second because "w+b" empties a file that exists; "r+b" keeps its contents but fails
    // when there is none.
    if (!m_file) m_file = std::fopen(m_path.c_str(), "w+b");
    if (!m_file) {
        // A path that cannot be made: the list goes back to the program
        // folder, where it is made once more.
        settings.ResetServerListPath();
        // Taken again after the reset, as WriteBack later saves to m_path.
        m_path = settings.m_listFile;
        m_file = std::fopen(m_path.c_str(), "r+b");
        if (!m_file) m_file = std::fopen(m_path.c_str(), "w+b");
    }
    if (!m_file) GetZuChatApp()->ShowMessage(kTitle, kCannotCreate, m_path.c_str());
}

INT_PTR CCommunityServersDlg::Run() {
    if (!m_file) return -1;
    // Must come before DoModal: OnInitDialog fills the list box from m_list.
    m_list.Read(ReadAll(m_file));
    CZuChatApp* app = GetZuChatApp();
    // Only the call that set the modal state clears it, so a dialog opened from within another
    // modal one leaves that state standing.
    const BOOL wasModal = app->IsModal();
    if (!wasModal) app->SetModal(TRUE);
    const INT_PTR result = DoModal();
    if (!wasModal) app->SetModal(FALSE);
    return result;
}

BOOL CCommunityServersDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    LOGFONTA font = {};
    // WM_GETFONT gives null when the dialog uses the system font; the bold font is then made from
    // the zeroed structure, with only the weight set.
    if (HFONT dialogFont = (HFONT)SendMessage(WM_GETFONT, 0, 0)) ::GetObjectA(dialogFont, sizeof font, &font);
    font.lfWeight = FW_BOLD;
    m_boldFont = ::CreateFontIndirectA(&font);

    for (std::size_t i : m_list.Listed()) AddItem(i);
    if (!m_current.empty()) {
        CZuChatApp* app = GetZuChatApp();
        const CClientSettings& settings = app->GetSettings();
        const std::string defaultServer = settings.ReadString(
            "Community", "DefHomeServer", BuiltIn(kDefaultServer)).substr(0, 255);
        const std::string defaultTitle = settings.ReadString(
            "Community", "DefServerTitle", BuiltIn(kProductTitle)).substr(0, 255);
        // MarkCurrent may append an entry, and the size tells whether it did. With 3 entries
        // before and 4 after, the returned index 3 still needs an item; with 3 before and after,
        // the server got its item in the loop above.
        const std::size_t before = m_list.Entries().size();
        const int current = m_list.MarkCurrent(m_current, defaultTitle, defaultServer);
        if (current >= 0 && m_list.Entries().size() > before) AddItem((std::size_t)current);
    }
    // Nothing is selected yet, so this shows the placeholder texts and disables the buttons that
    // need a selection.
    OnSelChange();
    return TRUE;
}

int CCommunityServersDlg::AddItem(std::size_t entry) {
    CListBox* list = (CListBox*)GetDlgItem(IDC_SERVERS_LIST);
    const int item = list->AddString(m_list.Entries()[entry].name.c_str());
    if (item < 0) {
        Info(kOutOfMemory);
        return item;
    }
    // The item's position and the entry's index are separate numbers: a sorted list box may insert
    // anywhere. Items are not renumbered later, so an entry must keep its index in m_list for as
    // long as the dialog is open.
    list->SetItemData(item, (DWORD_PTR)entry);
    return item;
}

int CCommunityServersDlg::ItemOfEntry(std::size_t entry) const {
    CListBox* list = (CListBox*)GetDlgItem(IDC_SERVERS_LIST);
    for (int i = 0; i < list->GetCount(); ++i)
        if ((std::size_t)list->GetItemData(i) == entry) return i;
    return LB_ERR;
}

void CCommunityServersDlg::ReadTexts(std::string* name, std::string* address) {
    CString text;
    GetDlgItemText(IDC_SERVERS_NAME, text);
    *name = CServerList::Trim((LPCSTR)text);
    GetDlgItemText(IDC_SERVERS_ADDRESS, text);
    *address = CServerList::Trim((LPCSTR)text);
}

void CCommunityServersDlg::ShowTexts(const std::string& name, const std::string& address) {
    SetDlgItemText(IDC_SERVERS_NAME, name.c_str());
    SetDlgItemText(IDC_SERVERS_ADDRESS, address.c_str());
}

void CCommunityServersDlg::Info(UINT id, const char* argument, UINT focus) {
    CZuChatApp* app = GetZuChatApp();
    if (id == kNoName || id == kNoAddress)
        app->ShowInfoMessage(kTitle, id, kBlank);
    else
        app->ShowMessage(kTitle, id, argument ? argument : "");
    // Set after the message box has closed, so the user returns to the field to correct; 0 leaves
    // the focus alone.
    if (focus)
        if (CWnd* field = GetDlgItem(focus)) field->SetFocus();
}

// Also called directly after changes made in code, because the list box sends LBN_SELCHANGE only
// for the user's own selections.
void CCommunityServersDlg::OnSelChange() {
    CListBox* list = (CListBox*)GetDlgItem(IDC_SERVERS_LIST);
    const int item = list->GetCurSel();
    const std::string untitled = Text(kUntitled);
    std::string name = untitled, address = untitled;
    bool editable = false;
    if (item != LB_ERR) {
        const ServerEntry& entry = m_list.Entries()[(std::size_t)list->GetItemData(item)];
        name = entry.name;
        address = entry.address;
        // The server in use can be made the default or connected to, but its Modify and Remove
        // buttons stay disabled.
        editable = !entry.current;
    }
    GetDlgItem(IDC_SERVERS_REMOVE)->EnableWindow(editable);
    GetDlgItem(IDC_SERVERS_MODIFY)->EnableWindow(editable);
    GetDlgItem(IDC_SERVERS_SET_DEFAULT)->EnableWindow(item != LB_ERR);
    GetDlgItem(IDOK)->EnableWindow(item != LB_ERR);
    ShowTexts(name, address);
}

void CCommunityServersDlg::OnAdd() {
    std::string name, address;
    ReadTexts(&name, &address);
    std::size_t entry = 0;
    switch (m_list.Add(name, address, &entry)) {
    case CServerList::NameEmpty: Info(kNoName, nullptr, IDC_SERVERS_NAME); return;
    case CServerList::AddressEmpty: Info(kNoAddress, nullptr, IDC_SERVERS_ADDRESS); return;
    case CServerList::Exists: Info(kExists, Upper(name).c_str(), IDC_SERVERS_NAME); return;
    default: break;
    }
    // The new item is not selected, so the buttons and both text fields stay as they were.
    AddItem(entry);
}

void CCommunityServersDlg::OnModify() {
    CListBox* list = (CListBox*)GetDlgItem(IDC_SERVERS_LIST);
    const int item = list->GetCurSel();
    if (item == LB_ERR) return;
    const std::size_t entry = (std::size_t)list->GetItemData(item);
    std::string name, address;
    ReadTexts(&name, &address);
    switch (m_list.Modify(entry, name, address)) {
    case CServerList::NameEmpty: Info(kNoName, nullptr, IDC_SERVERS_NAME); return;
    case CServerList::AddressEmpty: Info(kNoAddress, nullptr, IDC_SERVERS_ADDRESS); return;
    case CServerList::Exists: Info(kExists, Upper(name).c_str(), IDC_SERVERS_NAME); return;
    case CServerList::Done: break;
    default: return;
    }
    // A list box cannot change an item's text in place, so the item is deleted and added again
    // with the same entry index. If adding fails, nothing is selected and OnSelChange shows the
    // placeholders.
    list->DeleteString(item);
    const int moved = AddItem(entry);
    if (moved >= 0) list->SetCurSel(moved);
    OnSelChange();
}

void CCommunityServersDlg::OnRemove() {
    std::string name, address;
    ReadTexts(&name, &address);
    std::size_t entry = 0;
    // The entry is found by the texts in the fields, not by the selection, so the item deleted
    // below may be another than the selected one.
    if (m_list.Remove(name, address, &entry) != CServerList::Done) {
        Info(kNotFound, name.c_str(), IDC_SERVERS_NAME);
        return;
    }
    const int item = ItemOfEntry(entry);
    if (item != LB_ERR) ((CListBox*)GetDlgItem(IDC_SERVERS_LIST))->DeleteString(item);
    OnSelChange();
}

void CCommunityServersDlg::OnSetDefault() {
    // The texts as last shown, not as typed since.
    CListBox* list = (CListBox*)GetDlgItem(IDC_SERVERS_LIST);
    const int item = list->GetCurSel();
    if (item == LB_ERR) return;
    const ServerEntry& entry = m_list.Entries()[(std::size_t)list->GetItemData(item)];
    CClientSettings& settings = GetZuChatApp()->GetSettings();
    // Saved at once, so Cancel does not take the new default back.
    settings.m_homeServer = entry.address;
    settings.m_serverTitle = entry.name;
    settings.SaveAll(1);
}

void CCommunityServersDlg::WriteBack() {
    if (!m_file) return;
    // The file is closed before the new one takes its place, and a save
    // that fails leaves it as it was.
    std::fclose(m_file);
    m_file = nullptr;
    if (TmySafeSave(m_path, m_list.Write()) != kTmySaveOk) {
        ZuUiTrace("servers SaveFailed");
        GetZuChatApp()->ShowMessage(kTitle, kCannotCreate, m_path.c_str());
    }
}

// Connect (also a double click on an item).
void CCommunityServersDlg::OnOK() {
    CListBox* list = (CListBox*)GetDlgItem(IDC_SERVERS_LIST);
    if (list->GetCurSel() == LB_ERR) return;
    std::string name, address;
    // The chosen server is what the fields hold, even if typed over since the selection. Changing
    // the address and pressing Connect without Modify connects to the typed address, while the
    // list keeps the old one.
    ReadTexts(&name, &address);
    // A failed save only shows a message; the dialog still ends and the choice stands.
    WriteBack();
    m_chosenAddress = address;
    m_chosenName = name;
    EndDialog(IDOK);
}

// OK: the list is kept, nothing connects.
void CCommunityServersDlg::OnClose() {
    WriteBack();
    // The same result as Cancel, so the caller cannot tell from it whether the list was saved.
    EndDialog(IDCANCEL);
}

void CCommunityServersDlg::OnCancel() { EndDialog(IDCANCEL); }

void CCommunityServersDlg::OnMeasureItem(int, LPMEASUREITEMSTRUCT mis) {
    // This message can arrive before OnInitDialog has run, so nothing created there, such as
    // m_boldFont, may be used here.
    if (mis->CtlType == ODT_LISTBOX) mis->itemHeight = 18;
}

void CCommunityServersDlg::OnDrawItem(int, LPDRAWITEMSTRUCT dis) {
    // An itemID of -1 comes from an empty list box that is only drawing its focus.
    if (dis->CtlType != ODT_LISTBOX || dis->itemID == (UINT)-1) return;
    const std::size_t index = (std::size_t)dis->itemData;
    if (index >= m_list.Entries().size()) return;
    const ServerEntry& entry = m_list.Entries()[index];
    HDC dc = dis->hDC;
    const bool selected = (dis->itemState & ODS_SELECTED) != 0;
    HBRUSH background = ::CreateSolidBrush(selected ? ::GetSysColor(COLOR_HIGHLIGHT) : RGB(255, 255, 255));
    ::FillRect(dc, &dis->rcItem, background);
    ::DeleteObject(background);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    CPlace* place = Place();
    // The current entry gets the picture and bold text only while signed on; otherwise it is drawn
    // like the others.
    const bool mark = entry.current && place && place->IsSignedOn();
    HGDIOBJ oldFont = nullptr;
    if (mark) {
        if (HBITMAP picture = ::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kCurrentBitmap))) {
            HDC memory = ::CreateCompatibleDC(dc);
            HGDIOBJ old = ::SelectObject(memory, picture);
            BITMAP info = {};
            ::GetObjectA(picture, sizeof info, &info);
            ::StretchBlt(dc, dis->rcItem.left + 2, dis->rcItem.top, 16, dis->rcItem.bottom - dis->rcItem.top, memory, 0,
                         0, info.bmWidth, info.bmHeight, SRCCOPY);
            ::SelectObject(memory, old);
            ::DeleteDC(memory);
            ::DeleteObject(picture);
        }
        if (m_boldFont) oldFont = ::SelectObject(dc, m_boldFont);
    } else {
        oldFont = ::SelectObject(dc, (HFONT)SendMessage(WM_GETFONT, 0, 0));
    }
    // The picture covers 2 to 18 from the left edge, so the text starts at 20. In an item from 0
    // to 320, middle is 20 + 150 = 170: the name gets 20 to 165 and the address 195 to 320.
    const int left = dis->rcItem.left + 20;
    const int middle = left + (dis->rcItem.right - left) / 2;
    RECT nameRect = {left, dis->rcItem.top, middle - 5, dis->rcItem.bottom};
    RECT addressRect = {middle + 25, dis->rcItem.top, dis->rcItem.right, dis->rcItem.bottom};
    const UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    ::DrawTextA(dc, entry.name.c_str(), -1, &nameRect, format);
    ::DrawTextA(dc, entry.address.c_str(), -1, &addressRect, format);
    // The device context must not keep m_boldFont selected, as the destructor deletes that font.
    if (oldFont) ::SelectObject(dc, oldFont);
    if (dis->itemState & ODS_FOCUS) ::DrawFocusRect(dc, &dis->rcItem);
}
