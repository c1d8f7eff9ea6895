#ifndef ZUCHAT_MEMBER_WINDOWS_H
#define ZUCHAT_MEMBER_WINDOWS_H

// Stand-ins for the avatar windows of the place's members.

// The local user's avatar window: keeps the mood and the flips chosen from
// the Avatars menu for the real window to show.
class CMyselfWnd {
public:
    void SetMood(int mood) { m_mood = mood; }
    int GetMood() const { return m_mood; }  // 1 Normal, 2 Happy, 3 Angry, 4 Sad
    void ToggleFlip(int axis) { m_flipped[axis ? 1 : 0] = !m_flipped[axis ? 1 : 0]; }

private:
    int m_mood = 1;
    bool m_flipped[2] = {false, false};
};

#endif
