#ifndef ZUCHAT_MEMBER_WINDOWS_H
#define ZUCHAT_MEMBER_WINDOWS_H

// Stand-ins for the avatar windows of the place's members and groups until
// the room view's own windows exist. Each is a small child window of the
// place view (or of its group's window) showing the member's name on a
// coloured box, and records every request through ZuUiTrace as
// "avatar Operation id args", so that what the place asked of the room view
// can be seen. Each window belongs to its model object (persons and groups
// keep it as their user data) and is disposed of with it.
#include <cstdint>
#include <string>

#include "Afx.h"
#include "ZuKey.h"

class ZuObject;

// The current avatar size: large with BigFaces, else normal (smaller on
// screens up to 500 pixels high).
void GetAvatarSize(int* width, int* height);

// Base of every avatar-like window.
class CZuWnd : public CWnd {
public:
    // Destroys the window and deletes this object.
    void Dispose();
    // Takes the window out of a parent that is about to go away.
    void ParkForMenu();
    void SetDraggable(int draggable);
    void Repaint();

protected:
    CZuWnd() = default;
    ~CZuWnd() override = default;
    virtual std::uint32_t TraceId() const { return 0; }
    void OnPaint();
    virtual COLORREF Fill() const { return RGB(0xcc, 0xcc, 0xcc); }
    virtual std::string Label() const { return std::string(); }
    virtual bool LabelAtBottom() const { return false; }
    int m_draggable = 0;
    DECLARE_MESSAGE_MAP()
};

// A window that stands for one object of the place.
class CMemberWnd : public CZuWnd {
public:
    explicit CMemberWnd(ZuObject* object) : m_object(object) {}

    ZuObject* GetObject() const { return m_object; }
    // A child window of parent at (x, y) of the given size, hidden.
    BOOL CreateWnd(CWnd* parent, int x, int y, int width, int height);
    // Placed at the object's position and shown (1), or hidden (0).
    void ShowInPlace(int show);
    // Put back into (1) or taken out of (0) the place view.
    void SetPresent(int present);
    // Hidden into the state indicator's picture.
    void HideToIndicator();
    void MoveToObjectPosition();
    // Where a window of this size shows the object's position in the view.
    CPoint GetViewPosition(int width, int height) const;
    // The window's current position in place units.
    ZuKey GetPlacePosition() const;
    // Back into the place view from a group window.
    void ReturnToView(int show);
    BOOL IsShown() const { return m_shown; }
    BOOL IsChildOf(const CWnd* parent) const;

protected:
    std::uint32_t TraceId() const override;
    std::string Label() const override;
    CWnd* PlaceParent() const;
    ZuObject* m_object;
    BOOL m_shown = FALSE;
};

// A person's window.
class CPresenceWnd : public CMemberWnd {
public:
    explicit CPresenceWnd(ZuObject* person) : CMemberWnd(person) {}
    // Covered while the person may not send.
    void SetCovered(int covered);
    int IsCovered() const { return m_covered; }
    void SetTypingMark(int mark);
    int HasTypingMark() const { return m_typing; }

protected:
    COLORREF Fill() const override { return m_covered ? RGB(0x99, 0x99, 0x99) : RGB(0xff, 0xee, 0x99); }
    int m_covered = 0;
    int m_typing = 0;
};

// The local user's window: the mood and the flips chosen from the Avatars
// menu, and whether the next room entry lands at the saved position.
class CMyselfWnd : public CPresenceWnd {
public:
    explicit CMyselfWnd(ZuObject* myself) : CPresenceWnd(myself) {}
    void SetMood(int mood);
    int GetMood() const { return m_mood; }  // 1 Normal, 2 Happy, 3 Angry, 4 Sad
    void ToggleFlip(int axis);
    int GetUseSavedPosition() const { return m_useSavedPosition; }
    void SetUseSavedPosition(int use) { m_useSavedPosition = use; }
    // Clears the flag and gives the saved landing position.
    ZuKey TakeSavedPosition();

protected:
    COLORREF Fill() const override { return m_covered ? RGB(0x99, 0x99, 0x99) : RGB(0x99, 0xee, 0x99); }
    int m_mood = 1;
    bool m_flipped[2] = {false, false};
    int m_useSavedPosition = 1;
};

// A group's window: its members' windows are its children.
class CGroupWnd : public CMemberWnd {
public:
    explicit CGroupWnd(ZuObject* group) : CMemberWnd(group) {}
    void RemoveMemberBalloons();

protected:
    COLORREF Fill() const override { return RGB(0xdd, 0xdd, 0xff); }
    bool LabelAtBottom() const override { return true; }
};

class CTourWnd : public CGroupWnd {
public:
    CTourWnd(ZuObject* group, int perRow) : CGroupWnd(group), m_perRow(perRow) {}
    int GetPerRow() const { return m_perRow; }

protected:
    int m_perRow;
};

class CGameWnd : public CTourWnd {
public:
    CGameWnd(ZuObject* group, int perRow) : CTourWnd(group, perRow) {}
};

// An auditorium seat row, docked above the chat tabs.
class CSeatRowWnd : public CGroupWnd {
public:
    explicit CSeatRowWnd(ZuObject* row) : CGroupWnd(row) {}
    void AddEmptySeat(int seat);
    void ShowRow(int show);
};

// The window held as the object's user data (persons and groups alike).
CMemberWnd* GetObjectWnd(const ZuObject* object);
void SetObjectWnd(ZuObject* object, CMemberWnd* wnd);

#endif
