/*
 * Wraps menu handles in objects and keeps two process-wide maps from handle to object: one for
 * menus attached to an object, one for wrappers made on demand. FromHandle looks in the first,
 * then in the second. DestroyMenu goes through Detach, so an object's entry is gone before its
 * menu is.
 */
#include "AfxMenu.h"

#include <map>

#include "AfxApp.h"
#include "AfxNestedLoops.h"
#include "AfxWnd.h"

namespace {
std::map<HMENU, CMenu*>& Permanent() { static std::map<HMENU, CMenu*> m; return m; }
std::map<HMENU, CMenu*>& Temporary() { static std::map<HMENU, CMenu*> m; return m; }
}  // namespace

IMPLEMENT_DYNAMIC(CMenu, CObject)

CMenu::~CMenu() { DestroyMenu(); }

BOOL CMenu::Attach(HMENU menu) {
    if (!menu) return FALSE;
    m_hMenu = menu;
    Permanent()[menu] = this;
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU menu = m_hMenu;
    if (menu) {
        auto it = Permanent().find(menu);
        // Erases only its own entry, since another object may have attached the same handle later.
        if (it != Permanent().end() && it->second == this) Permanent().erase(it);
    }
    m_hMenu = nullptr;
    return menu;
}

BOOL CMenu::DestroyMenu() {
    if (!m_hMenu) return FALSE;
    return ::DestroyMenu(Detach());
}

CMenu* CMenu::FromHandlePermanent(HMENU menu) {
    auto p = Permanent().find(menu);
    return p == Permanent().end() ? nullptr : p->second;
}

CMenu* CMenu::FromHandle(HMENU menu) {
    if (!menu) return nullptr;
    if (CMenu* p = FromHandlePermanent(menu)) return p;
    CMenu*& temp = Temporary()[menu];
    if (!temp) {
        temp = new CMenu;
        temp->m_hMenu = menu;
    }
    return temp;
}

void CMenu::DeleteTempMap() {
    for (auto& entry : Temporary()) {
        // Clearing the handle first keeps the destructor from destroying a menu the wrapper only
        // refers to.
        entry.second->m_hMenu = nullptr;
        delete entry.second;
    }
    Temporary().clear();
}

BOOL CMenu::LoadMenu(UINT id) { return Attach(::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id))); }
BOOL CMenu::LoadMenu(LPCSTR name) { return Attach(::LoadMenuA(AfxGetResourceHandle(), name)); }

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
    // The measured length leaves out the terminator: a text of 5 characters gives 5, and the copy
    // below is allowed 6.
    int length = ::GetMenuStringA(m_hMenu, item, nullptr, 0, flags);
    if (length <= 0) {
        text.Empty();
        return 0;
    }
    ::GetMenuStringA(m_hMenu, item, text.GetBuffer(length), length + 1, flags);
    text.ReleaseBuffer(length);
    return length;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect) {
    return (BOOL)AfxTrackPopupMenu(m_hMenu, flags, x, y, owner ? owner->m_hWnd : nullptr, rect);
}

void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}
void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}
