#ifndef ZUCHAT_SESSION_OBJECTS_H
#define ZUCHAT_SESSION_OBJECTS_H

// The chat client's objects of the place it is in: the client place, the
// local user and the groups. This is the start-up's share of them: sign-on
// and its reports. Entering places, the people and the groups with their
// windows are built on these classes by the place's own code.
#include <string>

#include "MemberWindows.h"
#include "Placeholders.h"
#include "ZuClnPlc.h"
#include "ZuGroup.h"
#include "ZuPerson.h"

class CClientMyself : public ZuPerson {
public:
    explicit CClientMyself(ZuPersonAttributeSet* attributes) : ZuPerson(attributes) {}
    CMyselfWnd* GetDisplayWindow() { return &m_window; }

private:
    CMyselfWnd m_window;
};

class CClientGroup : public ZuGroup {
public:
    CClientGroup() {}
};

class CPlace : public ZuClientPlace {
public:
    CPlace(CClientMyself* myself, CClientGroup* openArea, ZuGroup* outsideArea);
    ~CPlace() override;

    // The community's welcome page while the server is asked (the browser
    // frame shows it once it is coupled).
    void ShowWelcomePage();
    // Signs on through the connection with the member address and password.
    int SignOnMember(ZuServerConnection* connection, const ZuObjectAddress& address, const std::string& password,
                     std::uint32_t personType);
    bool IsInChatRoom() const { return false; }

    void OnSignedOn() override;
    void OnDisconnected(int reason, std::uint32_t value) override;
    void OnRequestDenied(std::uint16_t code) override;

private:
    CClientGroup* m_openArea;
    ZuGroup* m_outsideArea;
};

#endif
