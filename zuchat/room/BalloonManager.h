#ifndef ZUCHAT_BALLOON_MANAGER_H
#define ZUCHAT_BALLOON_MANAGER_H

// The speech balloons of the room view: at most one per avatar window,
// aged by one 200 ms timer on the owner window, placed where they fit
// without covering each other, and closed when they expire. A gesture sent
// with a line plays in its balloon, with its sound.
#include <cstdint>
#include <string>
#include <vector>

#include "Afx.h"
#include "BalloonRules.h"
#include "BalloonTable.h"

class CDib;
class CGesture;
class CBalloonManager;

// The balloon's frame: the tail side, its size, its fill, its manager.
class CBalloonWndBase : public CWnd {
public:
    explicit CBalloonWndBase(CBalloonManager* manager) : m_manager(manager) {}
    virtual void Refresh() {}
    virtual void DrawBorder(CDC* dc);
    // Moves the balloon beside the avatar on the preferred side or the
    // first that fits; 9 when none does.
    int Place(CWnd* avatar, CWnd* scene, int preferred);
    int GetSide() const { return m_side; }
    COLORREF GetFill() const { return m_fill; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

protected:
    void PostNcDestroy() override;
    LRESULT OnAnyButton(WPARAM, LPARAM);

    int m_tailStyle = 1;
    int m_width = 0;
    int m_height = 0;
    CBalloonManager* m_manager;
    COLORREF m_fill = RGB(255, 255, 255);
    int m_side = 0;
    DECLARE_MESSAGE_MAP()
};

class CBalloonWnd : public CBalloonWndBase {
public:
    CBalloonWnd(CBalloonManager* manager, COLORREF fill, int pointSize);
    ~CBalloonWnd() override;
    BOOL CreateIn(CWnd* scene);
    // Text and gesture; the sizes follow.
    void SetContent(const std::string& text, const CGesture* gesture);
    void Refresh() override;
    // The sound check of the current frame.
    void CheckSound();
    const BalloonAnimation& GetAnimation() const { return m_animation; }
    bool HasAnimation() const { return m_hasAnimation; }
    const std::string& GetText() const { return m_text; }

protected:
    void OnPaint();
    RECT FrameRect() const;

    HFONT m_font = nullptr;
    std::string m_text;
    bool m_hasText = false;
    bool m_hasAnimation = false;
    CDib* m_picture = nullptr;
    int m_frameWidth = 0;
    int m_pictureHeight = 0;
    int m_pictureWidth = 0;
    BalloonAnimation m_animation;
    DECLARE_MESSAGE_MAP()
};

class CBalloonManager {
public:
    enum { kTimerId = 1000, kTimerMs = kBalloonTickMs };

    explicit CBalloonManager(CWnd* owner);
    ~CBalloonManager();

    static int GetDurationTicks(int balloonTime) { return BalloonDurationTicks(balloonTime); }

    void Show(CWnd* avatar, CWnd* scene, int baseTicks, COLORREF fill, int pointSize, const std::string& text,
              const CGesture* gesture);
    // Closes the avatar's balloon; the avatar repaints (erasing the tail)
    // unless keepAvatar is set or it is going away.
    void Remove(CWnd* avatar, BOOL keepAvatar = FALSE);
    // The balloons of every avatar inside container (a docked seat row that
    // moves with the main window).
    void RemoveInside(CWnd* container);
    // The balloons of the avatars the test picks, in one walk over the
    // open balloons.
    template <typename Pick>
    void RemoveWhere(Pick pick) {
        for (std::size_t i = 0; i < m_entries.Size();)
            if (pick(static_cast<CWnd*>(m_entries.At(i).avatar)))
                CloseEntry(i, true);
            else
                ++i;
    }
    // The owner's WM_TIMER; TRUE when it was the balloons' timer.
    BOOL OnTimer(UINT_PTR id);
    void DrawTail(CWnd* avatar, CDC* dc);
    void PlaySound(CBalloonWnd* balloon);
    void StopSound();
    // A balloon with a sound: the manager keeps a copy for it, and any
    // sound held before stops.
    void TakeSound(CBalloonWnd* balloon, const std::uint8_t* wav, std::size_t size);
    bool FindBalloonEntry(const CBalloonWndBase* balloon) const;

    // From the balloon windows.
    void OnBalloonClicked(CBalloonWndBase* balloon);
    void OnBalloonDestroyed(CBalloonWndBase* balloon);

    // What is shown, for the room's checks.
    std::size_t GetCount() const { return m_entries.Size(); }
    CBalloonWnd* FindBalloon(const CWnd* avatar) const;
    int GetLifetime(const CWnd* avatar) const;
    int GetAge(const CWnd* avatar) const;
    bool IsTimerRunning() const { return m_timer != 0; }

private:
    using Entry = CBalloonTable::Entry;
    static CWnd* AvatarOf(const Entry& e) { return static_cast<CWnd*>(e.avatar); }
    static CBalloonWnd* BalloonOf(const Entry& e) { return static_cast<CBalloonWnd*>(e.balloon); }
    void CloseEntry(std::size_t index, bool repaintAvatar);
    const Entry* Find(const CWnd* avatar) const;

    CWnd* m_owner;
    CBalloonTable m_entries;
    UINT_PTR m_timer = 0;
    std::vector<std::uint8_t> m_sound;
    CBalloonWnd* m_soundOwner = nullptr;
};

#endif
