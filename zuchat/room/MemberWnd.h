#ifndef ZUCHAT_MEMBER_WND_H
#define ZUCHAT_MEMBER_WND_H

// The windows of the people and groups of the current place: each paints
// its avatar picture, names its member in the hover bubble, offers its
// menu and (for the local user) drags to move, talk, join or sit. They
// stand in the place view or inside their group's window, and belong to
// their model object, whose room-side view each window keeps.
#include <cstdint>
#include <string>
#include <vector>

#include "Afx.h"
#include "GroupStanding.h"
#include "RoomGeometry.h"
#include "RoomMembers.h"
#include "WindowQuota.h"
#include "ZuKey.h"
#include "ZuWnd.h"

#include <shellapi.h>

class CDib;
class ZuObject;

// Avatar sizes: run at start and when BigFaces changes.
void SetAvatarSizes();
const AvatarSizes& GetAvatarSizes();
// The current avatar size (room and one-on-one windows).
void GetAvatarSize(int* width, int* height);
void FreeTourPictures();
void FreeGamePicture();

class CMemberWnd : public CZuWnd {
    DECLARE_DYNAMIC(CMemberWnd)
    static CWindowQuota& Quota();
    bool m_counted = false;
    void Uncount();
    // The user's own avatar, or the window of a group he is in.
    bool IsOwnWnd() const;
public:
    explicit CMemberWnd(ZuObject* object) : m_object(object) {}
    ~CMemberWnd() override;

    ZuObject* GetObject() const { return m_object; }
    // The member or group goes before this window is freed: nothing reads it
    // from here on.
    void Dispose() override;

    CDib* GetImage() override { return nullptr; }
    void Draw(CDC* dc, const CRect& rect) override;
    void DrawFlash(CDC* dc, const CRect& rect, BOOL on, COLORREF colour) override;
    BOOL DropAt(int x, int y) override;
    std::string GetBubbleText() override;
    void Flash(int count, UINT interval) override;
    BOOL IsMemberWnd() const override { return TRUE; }
    // A group note the menu's command did not use goes after it.
    void PopupMenuEnded() override;

    virtual void DrawName(CDC* dc, const CRect& rect, int backgroundMode);
    virtual void MoveToObjectPosition();
    virtual void HideToIndicator();
    virtual void ShowInPlace(BOOL show);
    virtual void SetPresent(BOOL present);
    // FALSE also when the member windows are at their bound (see below).
    virtual BOOL CreateWnd(CWnd* parent, const RECT& rect);
    // Member windows are made one per member or group a place shows, so a
    // place can ask for tens of thousands, and the system refuses every
    // window of the process (dialogs, menus, balloons) past its quota of
    // 10,000. Every member window counts; past this bound (ZU_MEMBER_WINDOWS
    // of the debug settings, 4,000 unless told) no further person's or
    // group's window is made: it is in the people list without one, and a
    // group's members still appear. The user's own window, and his
    // group's, are always made.
    static int LiveWindows() { return Quota().Live(); }
    static int WindowBound();
    // Creates the window in parent and shows it where its object stands,
    // above its siblings. A crowd brings thousands of these at once: the
    // stacking, the move and the show go to the window system as one
    // change, not three.
    BOOL CreateInPlace(CWnd* parent, const RECT& rect);

    // Place units and view pixels for this window.
    CPoint GetViewPosition(int width = -1, int height = -1) const;
    ZuKey GetPlacePosition() const;
    ZuKey ToPlacePosition(int viewX, int viewY) const;
    // Re-parents into the place view (or the main window without a place),
    // optionally hiding first.
    void ReturnToView(BOOL hideFirst);
    BOOL IsChildOf(const CWnd* parent) const;
    // Visible in the place right now.
    BOOL IsShown() const { return m_hWnd && IsWindowVisible(); }
    // The object stands in the room without a position key.
    bool IsUnplaced() const;

protected:
    void PostNcDestroy() override;
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc) { return TRUE; }
    void OnLButtonDblClk(UINT flags, CPoint point) { Default(); }
    void OnRetrievePicture();
    // Removes this window's speech balloon.
    void RemoveBalloon(BOOL keepAvatar = FALSE);
    // Whether the window may show now (Show Avatars, ShowMyRow).
    bool MayShow() const;
    // Decides the show after a move.
    void ShowIfAllowed();
    // Draws picture stretched into rect, mirrored as asked.
    static void DrawPicture(CDC* dc, CDib* picture, const CRect& rect);
    // Moves and sizes the window; a stacking or a show still owed by
    // CreateInPlace or ShowInPlace goes along in the same call.
    void PlaceAt(int x, int y, int width, int height, UINT flags);

    ZuObject* m_object;
    bool m_stackWhenPlaced = false;
    bool m_showWhenPlaced = false;
    DECLARE_MESSAGE_MAP()
};

class CPresenceWnd : public CMemberWnd {
    DECLARE_DYNAMIC(CPresenceWnd)
public:
    explicit CPresenceWnd(CRoomPerson* person);

    CDib* GetImage() override;
    void Draw(CDC* dc, const CRect& rect) override;
    void PrepareMenu(CMenu* menu, int x, int y) override;
    BOOL IsPresenceWnd() const override { return TRUE; }
    void MoveToObjectPosition() override;
    void Dispose() override;

    void SetTypingMark(BOOL mark);
    BOOL HasTypingMark() const { return m_typingMark; }
    void SetCovered(BOOL covered);
    BOOL IsCovered() const { return m_covered; }
    // Whether a dropped file would be sent, and the message when not.
    UINT CheckFileDrop() const;
    CRoomPerson* GetPerson() const { return m_person; }

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    // The files of a drag dropped on the person (read, not let go of).
    void OnDropFiles(HDROP drop);
    void OnLButtonDown(UINT flags, CPoint point);
    LRESULT OnMButtonDown(WPARAM, LPARAM);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    // The Person menu's commands.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnIdentity();
    void OnAlert();
    void OnIgnore();
    void OnAddToPingwell();
    void OnEjectFromGroup();
    void OnEjectFromRoom();
    void OnModeration(UINT command);
    void OnInviteToStage();
    // The library's side of the person this window shows.
    ZuPerson* PersonObject() const { return m_person ? m_person->AsZuPerson() : nullptr; }

    CRoomPerson* m_person;
    BOOL m_typingMark = FALSE;
    BOOL m_covered = FALSE;
    CAfxFileDrop m_fileDrop;
    DECLARE_MESSAGE_MAP()
};

class CSeatRowWnd;

class CMyselfWnd : public CPresenceWnd {
    DECLARE_DYNAMIC(CMyselfWnd)
public:
    explicit CMyselfWnd(CRoomPerson* myself);

    CDib* GetImage() override;
    BOOL DropAt(int x, int y) override;
    BOOL CanDropAt(int x, int y, int* kind) override;
    void PrepareMenu(CMenu* menu, int x, int y) override;
    BOOL IsMyselfWnd() const override { return TRUE; }
    void SetPresent(BOOL present) override;
    CWnd* GetDragWindow() override;

    void SetMood(int mood);
    int GetMood() const;
    void ToggleFlip(int axis);
    BOOL SetAvatarPicture(const std::string& fileName);
    BOOL GetUseSavedPosition() const { return m_useSavedPosition; }
    void SetUseSavedPosition(BOOL use) { m_useSavedPosition = use; }
    ZuKey TakeSavedPosition();

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnLButtonDblClk(UINT flags, CPoint point);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // What lies under a screen point, for the drop rules.
    struct DropTarget;
    void FindDropTarget(int x, int y, DropTarget* target) const;
    CSeatRowWnd* SeatRowUnder(int x, int y) const;

    BOOL m_useSavedPosition = TRUE;
    BOOL m_identityLocked = FALSE;
    DECLARE_MESSAGE_MAP()
};

class CGroupWnd : public CMemberWnd {
    DECLARE_DYNAMIC(CGroupWnd)
public:
    explicit CGroupWnd(CRoomGroup* group);
    BOOL IsGroupWnd() const override { return TRUE; }
    void MoveToObjectPosition() override;
    void ShowInPlace(BOOL show) override;
    void SetPresent(BOOL present) override;
    void RemoveMemberBalloons();
    CRoomGroup* GetGroup() const { return m_group; }

protected:
    // The group's members, in the library's order.
    std::vector<ZuObject*> Members() const;

    CRoomGroup* m_group;
};

class CTourWnd : public CGroupWnd {
    DECLARE_DYNAMIC(CTourWnd)
public:
    CTourWnd(CRoomGroup* group, int perRow);
    CDib* GetImage() override;
    BOOL CanDropAt(int x, int y, int* kind) override;
    std::string GetBubbleText() override;
    void PrepareMenu(CMenu* menu, int x, int y) override;
    BOOL IsTourWnd() const override { return TRUE; }
    virtual CPoint GetMemberPosition(ZuObject* member);
    int GetPerRow() const { return m_perRow; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnLButtonDblClk(UINT flags, CPoint point);
    short m_perRow;
    DECLARE_MESSAGE_MAP()
};

class CGameWnd : public CTourWnd {
    DECLARE_DYNAMIC(CGameWnd)
public:
    CGameWnd(CRoomGame* game, int perRow);
    CDib* GetImage() override;
    void PrepareMenu(CMenu* menu, int x, int y) override;
    void MoveToObjectPosition() override;
    CPoint GetMemberPosition(ZuObject* member) override;
    virtual BOOL IsGameWnd() const { return TRUE; }
    void SitOnSeat(UINT id) { JoinOrLeave(CGroupItem::Join, (int)id - 32643); }
    // Runs the game's item the menu showed (and the user still has).
    void JoinOrLeave(CGroupItem item, int seat);
    // The seat under a screen point; 0 when none.
    int SeatAt(int screenX, int screenY) const;
    bool IsSeatFree(int seat) const;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnLButtonDblClk(UINT flags, CPoint point);
    CRoomGame* m_game;
    short m_seatUnderMenu = 0;
    // What the members' places were last worked out for: the members'
    // windows are children and move with this one, so a move of the game
    // re-places them only when its size or its seats changed.
    struct Layout {
        int width = -1;
        int height = -1;
        int slots = -1;
        bool bigHeads = false;
        bool operator==(const Layout& o) const {
            return width == o.width && height == o.height && slots == o.slots && bigHeads == o.bigHeads;
        }
    } m_laidOut;
    DECLARE_MESSAGE_MAP()
};

// A free seat of the docked row: a grey chair the user can take.
class CEmptySeatWnd : public CZuWnd {
    DECLARE_DYNAMIC(CEmptySeatWnd)
public:
    CEmptySeatWnd(int seat, CSeatRowWnd* row);
    ~CEmptySeatWnd() override;
    CDib* GetImage() override;
    void Draw(CDC* dc, const CRect& rect) override;
    std::string GetBubbleText() override;
    BOOL CreateWnd(CWnd* parent, int x, int y, int width, int height);
    void Show(BOOL show);
    int GetSeat() const { return m_seat; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    int m_seat;
    CSeatRowWnd* m_row;
};

// The auditorium row the local user sits in, docked above the chat panes:
// one cell per seat, the seated members' windows in theirs and an empty
// seat in every free one.
class CSeatRowWnd : public CGroupWnd {
    DECLARE_DYNAMIC(CSeatRowWnd)
public:
    explicit CSeatRowWnd(CRoomGroup* row);
    ~CSeatRowWnd() override;
    // The window for the parent; rect gives the width the cells share.
    BOOL CreateWnd(CWnd* parent, const RECT& rect) override;
    void SetCellSize(int width);
    void RepositionSeats();
    void ShowRow(BOOL show);
    void AddEmptySeat(int seat);
    void RemoveEmptySeat(int seat);
    // A member's cell in the row's client area; (-1, -1) without a seat.
    CPoint GetSeatPosition(ZuObject* member);
    CPoint CellPosition(int seat) const;
    int SeatFromPoint(POINT screen) const;
    void ShowInPlace(BOOL show) override;
    void MoveToObjectPosition() override;
    void Draw(CDC* dc, const CRect& rect) override;
    void PrepareMenu(CMenu* menu, int x, int y) override;
    int GetCellWidth() const { return m_cellWidth; }
    int GetCellHeight() const { return m_cellHeight; }
    int GetSeatCount() const { return m_seatCount; }
    int GetEmptySeatCount() const { return (int)m_empty.size(); }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int m_margin = 0;
    int m_seatCount = 0;
    int m_cellWidth = 24;
    int m_cellHeight = 32;
    std::vector<CEmptySeatWnd*> m_empty;
};

// The window held as the object's user data (persons and groups alike).
CMemberWnd* GetObjectWnd(const ZuObject* object);
// Hands a member's name to the running tracker (WM_COPYDATA 7993, from a
// short-lived thread); without a tracker the user is told to start it.
void SendNameToTracker(const std::string& name);
void SetObjectWnd(ZuObject* object, CMemberWnd* wnd);

#endif
