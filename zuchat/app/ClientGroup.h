#ifndef ZUCHAT_CLIENT_GROUP_H
#define ZUCHAT_CLIENT_GROUP_H

// The groups of the place as the chat client keeps them: the group's window
// in step with the library's events, the chat lines said in the group
// (balloon over the speaker, line in the group's tab), refused moves of
// tours and games, and the attributes event hosts set on an auditorium's
// open area. The place's two areas are plain CClientGroup objects too.
#include <cstdint>
#include <string>
#include <vector>

#include "Afx.h"
#include "PlaceRules.h"
#include "RoomMembers.h"
#include "TmyOctets.h"
#include "ZuGroup.h"

class CMemberWnd;

class CClientGroup : public ZuGroup, public virtual CRoomGroup {
public:
    CClientGroup() = default;
    ~CClientGroup() override;

    ZuGroup* AsZuGroup() override { return this; }
    CRoomGame* GetRoomGame() override { return nullptr; }

    // The group's window; null before it was made.
    CMemberWnd* GetWnd() const;
    // Makes the group's window; non-zero when it exists.
    virtual int CreateWnd();
    int IsTour() const override { return 0; }
    int IsGame() const override { return 0; }
    int IsOneOnOne() const override { return 0; }
    int IsSeatRow() const override { return 0; }
    // The window of an outside game component shown in the browser frame;
    // non-zero when the group took the window.
    virtual int SetGameWindow(HWND wnd) { return 0; }
    void ClearGameWindow();
    virtual void ShowGameWindow(int show) {}
    int IsGameWindowShown() const { return m_gameWindowShown; }
    HWND GetGameWindow() const { return m_gameWindow; }

    // One chat line said in this group.
    void OnChatLine(ZuObject* speaker, const std::string& text, const TmyOctets& data);

    // Set when the place carried the local user's group into a new place:
    // the group then shows its window when it is announced.
    void SetArrived(bool arrived) { m_arrived = arrived; }
    bool IsArrived() const { return m_arrived; }

    // -- the library's events ---------------------------------------------------
    void OnAppeared() override;
    void OnRemoving(const std::string& reason) override;
    void OnMoved(ZuObject* oldParent, const ZuKey& oldKey, std::uint16_t value) override;
    void OnData(ZuObject* sender, std::uint16_t requestNumber, const std::string& text, const TmyOctets& data) override;
    void OnBodyData(TmyOctets* newData, TmyOctets* oldData, std::uint16_t requestNumber) override;
    void OnAttributeSet(const ZuNamedAttribute& attribute) override;
    void OnAttributeRemoved(const ZuNamedAttribute& attribute) override;
    void OnDissolving() override;

protected:
    // The group's own part of OnAppeared and OnRemoving; false when its
    // members are not to hear of it.
    bool AppearAlone();
    bool RemovingAlone(const std::string& reason);
    // Creates, places and shows the window made for the group.
    int PlaceNewWnd(CMemberWnd* wnd, int width, int height);
    // The common part of every kind's destructor.
    void ReleaseWnd();
    bool IsAuditoriumOpenArea() const;

    HWND m_gameWindow = nullptr;
    int m_gameWindowShown = 0;
    bool m_arrived = false;
    bool m_released = false;
};

class CClientOneOnOne : public CClientGroup {
public:
    int CreateWnd() override;
    int IsOneOnOne() const override { return 1; }
};

class CClientTour : public CClientGroup {
public:
    int CreateWnd() override;
    int IsTour() const override { return 1; }
    // The whole group enters the chat room at key, or leaves it.
    virtual int EnterChatRoom(const ZuKey& key);
    virtual int LeaveChatRoom();
    void OnRequestRefused(int code, ZuObject* target, std::uint16_t requestNumber) override;
};

class CClientGame : public CClientTour, public CRoomGame {
public:
    int CreateWnd() override;
    int IsGame() const override { return 1; }
    CRoomGame* GetRoomGame() override { return this; }
    int SetGameWindow(HWND wnd) override;
    void ShowGameWindow(int show) override;
    void OnRequestRefused(int code, ZuObject* target, std::uint16_t requestNumber) override;

    bool IsFrameHead() const override { return m_frameHead; }
    bool HasSlots() const { return m_hasSlots; }
    // 1-based slot whose rectangle holds the point; 0 when none.
    int HitTestSlot(int x, int y) const override;
    void GetSlotPos(int slot, int* x, int* y) const override;
    void GetSlotSize(int slot, int* width, int* height) const override;
    std::string GetSlotName(int slot) const override;
    int GetSlotCount() const override { return (int)m_slots.size(); }

private:
    const CSlotAttr* Slot(int slot) const;
    bool m_frameHead = false;
    bool m_hasSlots = false;
    std::vector<CSlotAttr> m_slots;
};

class CClientSeatRow : public CClientGroup {
public:
    ~CClientSeatRow() override;
    int CreateWnd() override;
    int IsSeatRow() const override { return 1; }
};

#endif
