// The program's side of the game components' callbacks: what a component
// asks reaches the place through the DDE interface manager's command
// dispatcher (Send, LeaveGroup) or the client place itself. It drives the
// application's own objects throughout, so it lives with them.
#include "GameHost.h"

#include <algorithm>
#include <memory>

#include "AppShortcuts.h"
#include "ClientGroup.h"
#include "ClientMyself.h"
#include "ClientPerson.h"
#include "ClientPlace.h"
#include "DdeRecords.h"
#include "CommandRules.h"
#include "GameAutomation.h"
#include "GameDialogs.h"
#include "RoomDialogs.h"
#include "InterfaceManager.h"
#include "TextCompare.h"
#include "TmyShellAddress.h"
#include "UiTrace.h"
#include "ZuAttributeSet.h"
#include "ZuNamedAttribute.h"
#include "ZuChatApp.h"
#include "ZuGroup.h"
#include "ZuPerson.h"

namespace {

// Hands a record the interface manager builds for the component to its
// dispatcher, which keeps it when it has to wait: true when it ran.
bool RunRecord(std::unique_ptr<CDdeRecord> record) {
    return !GetZuChatApp()->GetInterfaceManager().OnCommand(record);
}

ZuObject* FindPersonByName(ZuObject* container, const std::string& name) {
    if (!container || !container->AsGroup()) return nullptr;
    const ZuObject* found = nullptr;
    ZuForEachInSubtree(container, [&](const ZuObject* current) {
        if (current == container || !current->IsPerson() || !EqualsNoCase(current->GetBodyName(), name)) return true;
        found = current;
        return false;
    });
    return const_cast<ZuObject*>(found);
}

CClientPerson* MemberOfMyGroup(std::int32_t number) {
    CClientMyself* myself = GetZuChatApp()->GetMyself();
    CClientGroup* group = myself ? myself->GetClientGroup() : nullptr;
    if (!group) return nullptr;
    for (ZuObject* member : MembersOf(group))
        if ((std::int32_t)member->GetId() == number) return dynamic_cast<CClientPerson*>(member);
    return nullptr;
}

class CPlaceGameHost : public CGameHost {
public:
    void GameLeaveGroup() override {
        const bool run = RunRecord(std::make_unique<CDdeLeaveGroup>(0));
        ZuUiTrace("game Callback LeaveGroup %s", run ? "run" : "queued");
    }

    void GameSend(std::int32_t targetId, std::int16_t type, const std::string& name,
                  const std::string& data) override {
        const bool run = RunRecord(std::make_unique<CDdeSend>(name, CDdeBytes(data.begin(), data.end()), type, 0, targetId));
        ZuUiTrace("game Callback Send %d %d %u %s", (int)targetId, (int)type, (unsigned)data.size(),
                  run ? "run" : "queued");
    }

    std::int32_t GameSendToMember(std::int32_t memberId, std::int16_t kind, const std::string& text,
                                  const std::string& data, std::int32_t value) override {
        CPlace* place = Place();
        ZuUiTrace("game Callback SendToMember %d %d %u", (int)memberId, (int)kind, (unsigned)data.size());
        if (!place) return 7;
        TmyOctets bytes((std::uint32_t)data.size(), data.data(), 1);
        return place->SendToMember((std::uint32_t)value, (std::uint32_t)memberId, (std::uint16_t)kind, text, bytes);
    }

    void GameEnumMembers(std::int32_t groupId, std::int16_t flag) override {
        CPlace* place = Place();
        ZuObject* group = place ? CInterfaceManager::FindObject(place, (std::uint32_t)groupId) : nullptr;
        if (!group || !group->AsGroup()) return;
        const std::vector<ZuObject*> members = MembersOf(group->AsGroup());
        CGameAutomation& game = GetZuChatApp()->GetGameAutomation();
        std::int32_t index = 0;
        for (ZuObject* member : members)
            game.EnumMembers(groupId, flag, (std::int32_t)member->GetId(), member->GetBodyName(),
                             (std::int16_t)member->GetKey().GetNumber(), index++, (std::int32_t)members.size());
    }

    std::uint16_t GameFindMember(std::string* name, std::int32_t* memberId) override {
        if (name->empty() && *memberId == 0) return 1;
        CPlace* place = Place();
        if (!place) return 703;
        ZuObject* found = nullptr;
        if (*memberId) {
            found = CInterfaceManager::FindObject(place, (std::uint32_t)*memberId);
            if (found && (!found->IsPerson() || (!name->empty() && !EqualsNoCase(found->GetBodyName(), *name))))
                found = nullptr;
        } else {
            found = FindPersonByName(place->GetOpenArea(), *name);
            if (!found) found = FindPersonByName(place->GetOutsideArea(), *name);
        }
        if (!found) return 703;
        *name = found->GetBodyName();
        *memberId = (std::int32_t)found->GetId();
        return 0;
    }

    void GameMemberInfo(std::int32_t memberId, std::string texts[4]) override {
        CPlace* place = Place();
        ZuObject* member = place ? CInterfaceManager::FindObject(place, (std::uint32_t)memberId) : nullptr;
        if (!member || !member->IsPerson()) return;
        texts[0] = GetZuChatApp()->GetMemberDisplayName(member);
        if (const ZuPersonAttributeSet* body = static_cast<ZuPerson*>(member)->GetPersonBody()) {
            texts[1] = body->GetFullName();
            texts[2] = body->GetLocation();
            texts[3] = body->GetEmail();
        }
    }

    std::string GamePlaceName() override {
        CPlace* place = Place();
        return place ? place->GetBodyName() : std::string();
    }

    HWND GameMainWindow() override {
        CWnd* main = GetZuChatApp()->GetMainWindow();
        return main ? main->m_hWnd : nullptr;
    }

    void GameNotifyParent(std::int32_t code) override {
        ZuUiTrace("game Callback NotifyParent %d", (int)code);
        // The room the user stands in takes the code: a game takes its
        // component's window for the page pane; any other code is a refusal
        // the room reports as its own (a tour or game says why; the chat
        // room and the outside take no notice).
        CClientMyself* myself = GetZuChatApp()->GetMyself();
        CClientGroup* room = myself ? myself->GetClientGroup() : nullptr;
        if (!room || !room->SetGameWindow((HWND)(LONG_PTR)code))
            if (ZuObject* parent = myself ? myself->GetParent() : nullptr) parent->OnRequestRefused(code, nullptr, 0);
        GetZuChatApp()->AddPendingValue((std::uint32_t)code);
    }

    void GameCreateMemberWnd(std::int32_t memberNumber, HWND parent) override {
        if (CClientPerson* person = MemberOfMyGroup(memberNumber))
            person->CreateSecondWnd(CWnd::FromHandle(parent));
    }

    void GameMoveMemberWnd(std::int32_t memberNumber, int x, int y, int width, int height) override {
        if (CClientPerson* person = MemberOfMyGroup(memberNumber)) person->MoveSecondWnd(x, y, width, height);
    }

    void GameOpenLink(const std::string& url) override {
        if (CPlace* place = Place()) {
            place->SetNamedRoom(0, place->GetRoomName());
            place->SetFollow(1);
            // A game's link is its players' choice.
            place->NavigateBrowser(CTaggedUrl(url, CUrlOrigin::Offered), 0, 1);
        }
    }
};

CPlaceGameHost s_host;

}  // namespace

void InstallGameHost(CGameAutomation& game) { game.SetHost(&s_host); }

// The game group id of the place as it is now, while the user leads it.
static ZuObject* GameLedByUser(std::uint32_t id) {
    CPlace* place = Place();
    ZuObject* game = place ? CInterfaceManager::FindObject(place, id) : nullptr;
    CClientMyself* myself = GetZuChatApp()->GetMyself();
    if (!game || !game->AsGroup() || !myself || !myself->IsLeader()) return nullptr;
    CClientGroup* mine = myself->GetClientGroup();
    return mine && static_cast<ZuObject*>(mine) == game ? game : nullptr;
}

void ShowGameDetails(std::uint32_t id, const std::string& name, int capacity, bool editable) {
    CPlace* place = Place();
    ZuObject* game = place ? CInterfaceManager::FindObject(place, id) : nullptr;
    if (!game) return;
    auto text = [game](std::uint16_t attribute) {
        ZuNamedAttribute* found = game->GetBody() ? game->GetBody()->FindAttribute(attribute) : nullptr;
        return found ? found->GetText() : std::string();
    };
    CGameDetailsDlg details(GetZuChatApp()->GetChatWnd(),
                            editable ? CGameDetailsDlg::ViewingAsLeader : CGameDetailsDlg::Viewing);
    details.m_name = name;
    details.m_capacity = capacity;
    details.m_comment = text(2);
    // The link is a peer's: it is opened only as a web address.
    details.m_link = text(4);
    GetZuChatApp()->SetModal(TRUE);
    // Nothing found before the dialog is used after it: the place, the game
    // and the user's lead may all have changed meanwhile.
    game = nullptr;
    const INT_PTR answer = details.DoModal();
    GetZuChatApp()->SetModal(FALSE);
    if (answer == CGameDetailsDlg::GoToResult) {
        if (TmyIsWebAddress(details.m_link)) s_host.GameOpenLink(details.m_link);
        return;
    }
    if (answer != IDOK || !editable) return;
    if (ZuObject* stillLed = GameLedByUser(id))
        stillLed->SetAttribute(ZuNamedAttribute(2, details.m_comment));
    else
        ZuUiTrace("app GameDetailsDropped %u", (unsigned)id);
}
