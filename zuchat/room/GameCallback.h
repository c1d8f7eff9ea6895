#ifndef ZUCHAT_GAME_CALLBACK_H
#define ZUCHAT_GAME_CALLBACK_H

// The interface through which a game component calls back into the chat
// client. Components find it by its interface id on the connection point
// of their dispatch object; its method order and argument types bind every
// component written for this client. Byte data crosses as a string of wide
// characters, one per byte, its length kept. Window handles travel as
// pointer-sized integers.
#include <windows.h>
#include <oaidl.h>

// {B196B283-BAB4-101A-B69C-00AA00341D05}
static const IID IID_IZuGameCallback = {0xB196B283, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x05}};

struct IZuGameCallback : public IUnknown {
    // The local user leaves the game group.
    virtual HRESULT STDMETHODCALLTYPE LeaveGroup() = 0;
    // Data to a target (type as the DDE Send record: 1 place, 2 chat room,
    // 3 group, 4 member).
    virtual HRESULT STDMETHODCALLTYPE Send(LONG targetId, SHORT type, BSTR name, BSTR data) = 0;
    // Data straight to one member; the place's result.
    virtual LONG STDMETHODCALLTYPE SendToMember(LONG memberId, SHORT kind, BSTR text, BSTR data, LONG value) = 0;
    // EnumMembers is called on the component once per member of the group.
    virtual HRESULT STDMETHODCALLTYPE EnumMembers(LONG groupId, SHORT flag) = 0;
    // Looks a member up by name and id, by id or by name and fills both:
    // 0 found, 703 not in the place, 1 neither given.
    virtual SHORT STDMETHODCALLTYPE FindMember(BSTR* name, LONG* memberId) = 0;
    // Display name and the three identity texts (full name, location, e-mail).
    virtual HRESULT STDMETHODCALLTYPE GetMemberInfo(LONG memberId, BSTR* name, BSTR* fullName, BSTR* location,
                                                    BSTR* email) = 0;
    // The current place's name; the caller frees it.
    virtual BSTR STDMETHODCALLTYPE GetPlaceName() = 0;
    // The chat client's main window, also returned.
    virtual LONG_PTR STDMETHODCALLTYPE GetMainWindow(LONG_PTR* handle) = 0;
    virtual HRESULT STDMETHODCALLTYPE NotifyParent(LONG code) = 0;
    // A member's avatar window inside the component's window.
    virtual HRESULT STDMETHODCALLTYPE CreateMemberWnd(LONG memberNumber, LONG_PTR parent) = 0;
    // Moves or sizes it; -1 keeps a value.
    virtual HRESULT STDMETHODCALLTYPE MoveMemberWnd(LONG memberNumber, LONG x, LONG y, LONG width, LONG height) = 0;
};

#endif
