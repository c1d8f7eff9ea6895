/*
 * Opens, places, ages and closes the balloons, with m_entries as the record that ties each one to
 * its avatar. Show adds an entry only after the balloon has found a place; CloseEntry takes it out
 * again on expiry, click or removal. The owner's timer is started before the first entry and
 * stopped once the table is empty. At most one sound is held, in m_sound, on behalf of
 * m_soundOwner.
 */
#include "BalloonManager.h"

#include <algorithm>

#include "Gesture.h"
#include "GestureSound.h"

CBalloonManager::CBalloonManager(CWnd* owner) : m_owner(owner) {}

CBalloonManager::~CBalloonManager() {
    for (std::size_t i = 0; i < m_entries.Size(); ++i) {
        CBalloonWnd* balloon = BalloonOf(m_entries.At(i));
        if (balloon && balloon->m_hWnd && ::IsWindow(balloon->m_hWnd)) balloon->DestroyWindow();
    }
    m_entries.Clear();
    if (m_timer && m_owner && m_owner->m_hWnd) m_owner->KillTimer(kTimerId);
    StopSound();
}

// The result points into the table, so use it before entries are added or removed.
const CBalloonManager::Entry* CBalloonManager::Find(const CWnd* avatar) const {
    const std::size_t index = m_entries.FindAvatar(avatar);
    return index == CBalloonTable::npos ? nullptr : &m_entries.At(index);
}

CBalloonWnd* CBalloonManager::FindBalloon(const CWnd* avatar) const {
    const Entry* e = Find(avatar);
    return e ? BalloonOf(*e) : nullptr;
}

// -1 means the avatar has no balloon; a fresh one has age 0, so GetAge can tell the two apart.
int CBalloonManager::GetLifetime(const CWnd* avatar) const {
    const Entry* e = Find(avatar);
    return e ? e->lifetime : -1;
}

int CBalloonManager::GetAge(const CWnd* avatar) const {
    const Entry* e = Find(avatar);
    return e ? e->age : -1;
}

void CBalloonManager::Show(CWnd* avatar, CWnd* scene, int baseTicks, COLORREF fill, int pointSize,
                           const std::string& text, const CGesture* gesture) {
    // These checks come before Remove, so a call that has nothing to show leaves the avatar's
    // current balloon open.
    if (text.empty() && !gesture) return;
    if (!avatar || !avatar->m_hWnd || !scene || !scene->m_hWnd || !m_owner || !m_owner->m_hWnd) return;
    // Closing the old balloon first keeps one entry per avatar and keeps its rectangle out of the
    // free room measured below. If it was the last one, the timer stops and is started again here.
    Remove(avatar, FALSE);
    if (m_entries.Empty() && !m_timer) {
        m_timer = m_owner->SetTimer(kTimerId, kTimerMs);
        if (!m_timer) return;
    }
    CBalloonWnd* balloon = new CBalloonWnd(this, fill, pointSize);
    if (!balloon->CreateIn(scene)) {
        // A timer started above is not stopped here; the next OnTimer finds the table empty and
        // ends it.
        AfxDeleteLater(balloon);
        return;
    }
    // The free room is read in the scene's client coordinates.
    CRect sceneRect;
    scene->GetClientRect(&sceneRect);
    CRect avatarRect;
    avatar->GetWindowRect(&avatarRect);
    scene->ScreenToClient(&avatarRect);
    std::vector<RoomRect> others;
    for (std::size_t i = 0; i < m_entries.Size(); ++i) {
        CBalloonWnd* open = BalloonOf(m_entries.At(i));
        if (!open || !open->m_hWnd) continue;
        CRect r;
        open->GetWindowRect(&r);
        scene->ScreenToClient(&r);
        others.push_back(RoomRect{r.left, r.top, r.right, r.bottom});
    }
    int preferred = ChooseBalloonSide(RoomRect{sceneRect.left, sceneRect.top, sceneRect.right, sceneRect.bottom},
                                      RoomRect{avatarRect.left, avatarRect.top, avatarRect.right, avatarRect.bottom},
                                      others);
    // The content must be set before Place, because the balloon's size follows from it.
    balloon->SetContent(text, gesture);
    int side = balloon->Place(avatar, scene, preferred);
    // The balloon has no entry yet, so CloseEntry cannot clean up: its sound, its window and a
    // timer without entries are dealt with by hand.
    if (side == kBalloonNoRoom) {
        if (m_soundOwner == balloon) StopSound();
        balloon->DestroyWindow();
        if (m_entries.Empty() && m_timer) {
            m_owner->KillTimer(kTimerId);
            m_timer = 0;
        }
        return;
    }
    // This only queues a paint, so by the time the avatar draws its tail the entry below is in the
    // table.
    avatar->InvalidateRect(nullptr, FALSE);
    Entry e = {avatar, balloon, 0, BalloonLifetimeTicks(baseTicks, text.size()), side};
    m_entries.Add(e);
    balloon->CheckSound();
}

void CBalloonManager::CloseEntry(std::size_t index, bool repaintAvatar) {
    // The entry is copied and removed before the window is destroyed. OnBalloonDestroyed then
    // finds nothing left to remove, and the avatar's repaint finds no tail to draw.
    Entry e = m_entries.RemoveAt(index);
    CWnd* avatar = AvatarOf(e);
    CBalloonWnd* balloon = BalloonOf(e);
    if (repaintAvatar && avatar && avatar->m_hWnd && ::IsWindow(avatar->m_hWnd))
        avatar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    if (balloon == m_soundOwner) StopSound();
    if (balloon && balloon->m_hWnd) balloon->DestroyWindow();
    if (m_entries.Empty() && m_timer && m_owner && m_owner->m_hWnd) {
        m_owner->KillTimer(kTimerId);
        m_timer = 0;
    }
}

void CBalloonManager::Remove(CWnd* avatar, BOOL keepAvatar) {
    const std::size_t index = m_entries.FindAvatar(avatar);
    if (index != CBalloonTable::npos) CloseEntry(index, !keepAvatar);
}

void CBalloonManager::RemoveInside(CWnd* container) {
    if (!container || !container->m_hWnd) return;
    RemoveWhere([container](CWnd* avatar) {
        return avatar && avatar->m_hWnd && ::IsChild(container->m_hWnd, avatar->m_hWnd);
    });
}

BOOL CBalloonManager::OnTimer(UINT_PTR id) {
    if (id != kTimerId) return FALSE;
    std::vector<CBalloonWnd*> alive;
    // An expired entry's slot takes the last one, which is aged in turn.
    for (std::size_t i = 0; i < m_entries.Size();) {
        Entry& e = m_entries.At(i);
        // Age is raised before the test, so a lifetime of 23 closes on the 24th tick, about 4.8
        // seconds after the timer's ticks began to count.
        if (++e.age > e.lifetime) {
            // The reference e is stale after this call, and i stays put to look at the entry moved
            // into the slot.
            CloseEntry(i, true);
            continue;
        }
        alive.push_back(BalloonOf(e));
        ++i;
    }
    // Refreshing waits until the ageing walk is over, and each balloon is looked up again in case
    // an earlier refresh closed it.
    for (CBalloonWnd* balloon : alive)
        if (FindBalloonEntry(balloon)) balloon->Refresh();
    // Catches a table emptied without CloseEntry, for example through OnBalloonDestroyed.
    if (m_entries.Empty() && m_timer && m_owner && m_owner->m_hWnd) {
        m_owner->KillTimer(kTimerId);
        m_timer = 0;
    }
    return TRUE;
}

void CBalloonManager::DrawTail(CWnd* avatar, CDC* dc) {
    if (const Entry* found = Find(avatar)) {
        const Entry& e = *found;
        if (e.side == kBalloonNoRoom || !e.balloon) return;
        CRect r;
        avatar->GetClientRect(&r);
        RoomPoint p[4];
        BalloonTailPolygon(e.side, r.Width(), r.Height(), p);
        POINT points[4];
        for (int i = 0; i < 4; ++i) points[i] = {p[i].x, p[i].y};
        // The fill is drawn without a pen, then only the two long edges are traced in black. The
        // short edges at the avatar's corner stay open, so the tail runs into the balloon. The
        // brush must be deselected before it is deleted.
        HBRUSH brush = ::CreateSolidBrush(BalloonOf(e)->GetFill());
        HGDIOBJ oldBrush = ::SelectObject(dc->m_hDC, brush);
        HGDIOBJ oldPen = ::SelectObject(dc->m_hDC, ::GetStockObject(NULL_PEN));
        ::Polygon(dc->m_hDC, points, 4);
        ::SelectObject(dc->m_hDC, ::GetStockObject(BLACK_PEN));
        ::MoveToEx(dc->m_hDC, points[1].x, points[1].y, nullptr);
        ::LineTo(dc->m_hDC, points[2].x, points[2].y);
        ::LineTo(dc->m_hDC, points[3].x, points[3].y);
        ::SelectObject(dc->m_hDC, oldPen);
        ::SelectObject(dc->m_hDC, oldBrush);
        ::DeleteObject(brush);
    }
}

void CBalloonManager::PlaySound(CBalloonWnd* balloon) {
    // A balloon whose sound was replaced by a newer one stays silent.
    if (balloon != m_soundOwner || m_sound.empty()) return;
    GestureSoundPlayer()->Stop();
    GestureSoundPlayer()->Play(m_sound.data(), m_sound.size());
}

void CBalloonManager::StopSound() {
    // The player was handed a pointer into m_sound, so it must stop before the buffer is cleared.
    if (!m_sound.empty()) GestureSoundPlayer()->Stop();
    m_sound.clear();
    m_soundOwner = nullptr;
}

void CBalloonManager::TakeSound(CBalloonWnd* balloon, const std::uint8_t* wav, std::size_t size) {
    // This clears m_sound, so wav must not point into it.
    StopSound();
    m_sound.assign(wav, wav + size);
    m_soundOwner = balloon;
}

bool CBalloonManager::FindBalloonEntry(const CBalloonWndBase* balloon) const {
    return m_entries.FindBalloon(balloon) != CBalloonTable::npos;
}

void CBalloonManager::OnBalloonClicked(CBalloonWndBase* balloon) {
    const std::size_t index = m_entries.FindBalloon(balloon);
    if (index != CBalloonTable::npos) CloseEntry(index, true);
}

// Covers a window that goes away without CloseEntry. The avatar is not repainted, and the timer is
// left for OnTimer to stop.
void CBalloonManager::OnBalloonDestroyed(CBalloonWndBase* balloon) {
    if (balloon == m_soundOwner) StopSound();
    const std::size_t index = m_entries.FindBalloon(balloon);
    if (index != CBalloonTable::npos) m_entries.RemoveAt(index);
}
