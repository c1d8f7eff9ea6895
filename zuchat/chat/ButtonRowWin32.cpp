/*
 * Lays picture buttons side by side, paints them and turns mouse events into WM_COMMAND messages
 * for the command target. AddButton fixes each button's rectangle; hover, press and release then
 * switch the flags on the items, and Redraw paints the change at once. m_hotButton and
 * m_pressedButton point at items of the row, so disabling a button or hiding the row has to clear
 * them too. Hovering over an enabled button takes the mouse capture, and UpdateItems treats its
 * loss as the end of the hover.
 */
#include "ButtonRow.h"

#include "AppPalette.h"
#include "ResourceColour.h"

BOOL CButtonRow::Create(CWnd* parent) {
    if (!CItemRowBar::Create(parent, 0)) return FALSE;
    m_rowHeight = 0;
    return TRUE;
}

int CButtonRow::AddButton(UINT id, UINT hot, UINT normal, UINT disabled, UINT pressed) {
    if (IndexOfCommand(id) >= 0) return 0;
    CButtonRowItem* button = new CButtonRowItem;
    HMODULE library = AfxGetResourceHandle();
    if (!button->m_hot.LoadResource(library, hot) || !button->m_normal.LoadResource(library, normal) ||
        !button->m_pressed.LoadResource(library, pressed)) {
        delete button;
        return 0;
    }
    // The disabled picture is optional: with id 0 or a failed load the flag stays FALSE, and
    // DrawButton works from the hot picture instead.
    button->m_hasDisabled = disabled && button->m_disabled.LoadResource(library, disabled);
    button->SetCommand(id);
    button->m_userValue = 0;
    CBarItem* last = GetItem(GetItemCount() - 1);
    const int x = last ? last->m_rect.right : 0;
    const int height = button->m_hot.GetHeight();
    // A taller picture raises the whole row. The earlier items get the new bottom here, while the
    // new button is not in the list yet and takes m_rowHeight below. With a last right edge of 100
    // and a 40 by 24 picture added to a row 20 high, the earlier bottoms become 24 and the new
    // rectangle is 100, 0, 140, 24.
    if (height > m_rowHeight) {
        m_rowHeight = height;
        for (int i = 0; i < GetItemCount(); ++i) GetItem(i)->m_rect.bottom = m_rowHeight;
    }
    button->m_rect = RECT{x, 0, x + button->m_hot.GetWidth(), m_rowHeight};
    AddItem(button);
    return 1;
}

void CButtonRow::SetButtonEnabled(int mode, UINT key, BOOL flag) {
    CButtonRowItem* button = static_cast<CButtonRowItem*>(FindItem(mode, key));
    // Both sides are reduced to true or false, so a flag of 2 on an enabled button counts as no
    // change and causes no repaint.
    if (!button || (button->m_enabled != 0) == (flag != 0)) return;
    button->m_enabled = flag ? TRUE : FALSE;
    if (!flag) {
        button->m_isHot = button->m_isPressed = FALSE;
        // With m_pressedButton null, the button-up that is still to come sends no command for a
        // button disabled in mid-press.
        if (m_hotButton == button) m_hotButton = nullptr;
        if (m_pressedButton == button) m_pressedButton = nullptr;
    }
    Redraw(button);
}

RECT CButtonRow::GetItemRect(int mode, UINT key) {
    CBarItem* item = FindItem(mode, key);
    return item ? item->m_rect : RECT{0, 0, 0, 0};
}

int CButtonRow::FrameSize() const {
    return m_hWnd && (::GetWindowLongA(m_hWnd, GWL_STYLE) & WS_DLGFRAME) ? ::GetSystemMetrics(SM_CYDLGFRAME) : 0;
}

int CButtonRow::GetBandHeight() {
    // A hidden row asks for no height. A visible one 24 high with a frame of 3 asks for 24 + 6 + 2
    // = 32.
    return m_hWnd && IsWindowVisible() ? m_rowHeight + 2 * FrameSize() + 2 : 0;
}

int CButtonRow::GetBandWidth() {
    CBarItem* last = GetItem(GetItemCount() - 1);
    return (last ? last->m_rect.right : 0) + 2 * FrameSize();
}

void CButtonRow::Show(BOOL show) {
    if (!show) CancelHover();
    CItemRowBar::Show(show);
}

void CButtonRow::Redraw(CButtonRowItem* button) {
    if (!m_hWnd || !button) return;
    InvalidateRect(&button->m_rect, FALSE);
    UpdateWindow();
}

void CButtonRow::OnItemHover(CBarItem* item) {
    CButtonRowItem* button = static_cast<CButtonRowItem*>(item);
    // A spacer counts as empty ground, so moving onto one ends the hover.
    if (button && (button->m_userValue & CButtonRowItem::FlagSpacer)) button = nullptr;
    if (button == m_hotButton) return;
    if (CButtonRowItem* old = m_hotButton) {
        // The flag has to change before Redraw, because UpdateWindow paints immediately from the
        // flags as they then stand.
        old->m_isHot = FALSE;
        m_hotButton = nullptr;
        Redraw(old);
    }
    if (button && button->m_enabled) {
        if (button->m_handCursor) ::SetCursor(::LoadCursorA(nullptr, IDC_HAND));
        button->m_isHot = TRUE;
        m_hotButton = button;
        Redraw(button);
        ShowItemHelp(TRUE, button);
        ::SetCapture(m_hWnd);
    } else {
        ShowItemHelp(FALSE, nullptr);
        // While a button is held down the capture stays, so that the row still receives a
        // button-up outside its window.
        if (::GetCapture() == m_hWnd && !m_pressedButton) ::ReleaseCapture();
    }
}

void CButtonRow::OnItemLButtonDown(CBarItem* item) {
    CButtonRowItem* button = static_cast<CButtonRowItem*>(item);
    if (!button || !button->m_enabled || (button->m_userValue & CButtonRowItem::FlagSpacer)) return;
    button->m_isHot = button->m_isPressed = TRUE;
    m_hotButton = button;
    Redraw(button);
    // m_pressedButton is not set on this path, so the release that follows sends no second
    // command. SendMessage returns only when the command has been handled.
    if (button->m_userValue & CButtonRowItem::FlagOnDown) {
        // This button acts at once and is released.
        button->m_isPressed = FALSE;
        Redraw(button);
        if (CWnd* target = GetCommandTarget()) target->SendMessage(WM_COMMAND, button->m_id, 0);
        return;
    }
    m_pressedButton = button;
    ::SetCapture(m_hWnd);
}

void CButtonRow::OnItemLButtonUp(CBarItem* item) {
    CButtonRowItem* pressed = m_pressedButton;
    m_pressedButton = nullptr;
    if (!pressed) return;
    // Over the hot button the capture is kept, since the hover goes on after the click.
    if (::GetCapture() == m_hWnd && item != m_hotButton) ::ReleaseCapture();
    pressed->m_isPressed = FALSE;
    Redraw(pressed);
    // Only a release over the button that was pressed is a click.
    if (item == pressed)
        if (CWnd* target = GetCommandTarget()) target->PostMessage(WM_COMMAND, pressed->m_id, 0);
}

void CButtonRow::CancelHover() {
    if (CButtonRowItem* old = m_hotButton) {
        old->m_isHot = old->m_isPressed = FALSE;
        m_hotButton = nullptr;
        Redraw(old);
    }
    m_pressedButton = nullptr;
    ShowItemHelp(FALSE, nullptr);
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

void CButtonRow::EraseBackground(HDC dc, const RECT&) {
    CRect client;
    GetClientRect(&client);
    // The whole client area is painted, whatever rectangle was passed, with the button face colour
    // when there is no tile or it cannot be drawn.
    if (!m_tile || !m_tile->DrawTiled(dc, client)) ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    // At exactly 705 wide the end picture covers x 611 to 705, over the tiles already drawn.
    if (m_end && client.Width() >= EndPictureFrom) {
        const RECT end = {client.right - EndPictureWidth, client.top, client.right, client.bottom};
        m_end->DrawTiled(dc, end);
    }
}

void CButtonRow::DrawButton(HDC dc, CButtonRowItem* button) {
    if (button->m_userValue & CButtonRowItem::FlagSpacer) return;
    const RECT& r = button->m_rect;
    // Every picture is drawn into a rectangle of the hot picture's size at the top left. The row
    // can be taller than that, so a hot button first fills its full rectangle.
    const RECT picture = {r.left, r.top, r.left + button->m_hot.GetWidth(), r.top + button->m_hot.GetHeight()};
    if (button->m_isHot && button->m_enabled) {
        HBRUSH fill = ::CreateSolidBrush(ZuResourceColour(9, ::GetSysColor(COLOR_BTNFACE)));
        ::FillRect(dc, &r, fill);
        ::DeleteObject(fill);
        button->m_hot.Draw(dc, picture);
        // A button pressed and then left loses m_isHot but keeps m_isPressed: it shows its normal
        // picture and gets the overlay back when the mouse returns.
        if (button->m_isPressed) button->m_pressed.Draw(dc, picture);
    } else if (button->m_enabled) {
        button->m_normal.Draw(dc, picture);
    } else if (button->m_hasDisabled) {
        button->m_disabled.Draw(dc, picture);
    } else {
        button->m_hot.DrawDisabled(dc, picture);
    }
}

void CButtonRow::PaintItems(HDC dc, const RECT& rect) {
    RECT overlap;
    for (int i = 0; i < GetItemCount(); ++i)
        if (::IntersectRect(&overlap, &GetItem(i)->m_rect, &rect)) DrawButton(dc, GetButton(i));
}

void CButtonRow::UpdateItems(CWnd* target, BOOL disableIfNoHandler) {
    if (!target) return;
    for (int i = 0; i < GetItemCount(); ++i) {
        CButtonRowItem* button = GetButton(i);
        CItemCmdUI state;
        state.m_nID = button->m_id;
        state.DoUpdate(target, disableIfNoHandler);
        // Without a change reported by the update, the button keeps its state. Mode 1 is used here
        // with the item's index as the key.
        if (state.m_bEnableChanged) SetButtonEnabled(1, (UINT)i, state.m_on);
    }
    // The mouse went elsewhere without the row seeing it leave.
    if (m_hotButton && ::GetCapture() != m_hWnd) CancelHover();
}
