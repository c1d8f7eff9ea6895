// The identity cards in the program: their host (person table, names,
// rank, the place's messages) and the openers the member windows, the
// people list, Locate and the Receive File dialog use.
#include "IdentityCardDlg.h"

#include "ChatWnd.h"
#include "ClientMyself.h"
#include "ClientPerson.h"
#include "ClientPlace.h"
#include "Dib.h"
#include "InstalledHost.h"
#include "MemberWnd.h"
#include "RoomDialogs.h"
#include "ZuChatApp.h"
#include "ZuAttributeSet.h"
#include "ZuObjectRecord.h"
#include "ZuObjectType.h"

namespace {

// The host keeps no state of its own: each question looks up the application, and through it the
// place, the user or the main window, at the moment it is asked. Where one of these is absent the
// answer is null, false or an empty reference, and a message to send is dropped.
class CAppIdentityCardHost : public CIdentityCardHost {
public:
    CPersonTable* GetPersonTable() override {
        CZuChatApp* app = GetZuChatApp();
        return app ? &app->GetPersonTable() : nullptr;
    }
    ZuMemberRef MemberRef(std::uint32_t id, const std::string& name) override {
        CZuChatApp* app = GetZuChatApp();
        CPlace* place = app ? app->GetClientPlace() : nullptr;
        return place ? place->MemberRef(id, name) : ZuMemberRef();
    }
    bool IsRealNameMode() override {
        CZuChatApp* app = GetZuChatApp();
        return app && app->GetCommunityConfig().realNameMode;
    }
    // The rank is read from the user's object on each call, so a change of type counts from the
    // next question on. With no user object the answer is false.
    bool IsLocalStaff() override {
        CZuChatApp* app = GetZuChatApp();
        CClientMyself* myself = app ? app->GetMyself() : nullptr;
        return myself && IsModeratorType(myself->GetType());
    }
    // A main window object that has no window handle yet counts as not minimised.
    bool IsPlaceViewMinimised() override {
        CZuChatApp* app = GetZuChatApp();
        CWnd* main = app ? app->GetChatWnd() : nullptr;
        return main && main->m_hWnd && ::IsIconic(main->m_hWnd);
    }
    void RequestMemberData(std::uint32_t member) override {
        CZuChatApp* app = GetZuChatApp();
        if (CPlace* place = app ? app->GetClientPlace() : nullptr) place->SendMessage19(member);
    }
    void Whisper(const ZuMemberRef& member, const TmyOctets& payload) override {
        CZuChatApp* app = GetZuChatApp();
        if (CPlace* place = app ? app->GetClientPlace() : nullptr) place->GetImRegistry().SendRequest(member, payload);
    }
    // Owned by the main window: cards go with it and stay above it.
    CWnd* GetCardParent() override {
        CZuChatApp* app = GetZuChatApp();
        CWnd* main = app ? app->GetChatWnd() : nullptr;
        // The object can exist without its window; cards then get no parent rather than one with a
        // null handle.
        return main && main->m_hWnd ? main : nullptr;
    }
};

// Installed with the program: cards find it from their first opening on.
CInstalledHost<CIdentityCardHost, CAppIdentityCardHost, ZuSetIdentityCardHost, ZuIdentityCardHost> g_installer;

// Id 0 never matches, and neither does an object that is not a person. The static cast relies on
// persons in the client place being CClientPerson objects.
CClientPerson* LivePerson(std::uint32_t id) {
    CZuChatApp* app = GetZuChatApp();
    CPlace* place = app ? app->GetClientPlace() : nullptr;
    ZuObject* object = place && id ? place->FindById(id) : nullptr;
    return object && object->IsPerson() ? static_cast<CClientPerson*>(object) : nullptr;
}

// The card of whoever holds the id now; a card left from a member who had
// the id before is not his.
CIdentityCardDlg* CardOfHolder(std::uint32_t id) {
    CZuChatApp* app = GetZuChatApp();
    return app ? CIdentityCardDlg::Find(app->MemberHolding(id)) : nullptr;
}

}  // namespace

void OpenIdentityCard(std::uint32_t id, const std::string& name, int ignored, int onStage) {
    CClientPerson* person = LivePerson(id);
    // The live member's name wins over the caller's: called with "Ann" for a member now named
    // "Anna", the search and a new card both use "Anna". The caller's name serves when the member
    // is gone or nameless.
    const std::string nickname = person && !person->GetBodyName().empty() ? person->GetBodyName() : name;
    // A card already open is only raised; the ignored and onStage arguments do not reach it.
    if (CIdentityCardDlg* open = CIdentityCardDlg::Find(g_installer.host.MemberRef(id, nickname))) {
        open->BringToTop();
        return;
    }
    RECT placement = {0, 0, 0, 0};
    CDib* picture = nullptr;
    std::string fullName, location, email;
    std::uint32_t address = 0;
    if (person) {
        // The cast also gives null for a missing body; the texts then stay empty and the address
        // 0.
        if (ZuPersonAttributeSet* body = dynamic_cast<ZuPersonAttributeSet*>(person->GetBody())) {
            fullName = body->GetFullName();
            location = body->GetLocation();
            email = body->GetEmail();
            address = body->GetAddress();
        }
        if (CPresenceWnd* wnd = person->GetAvatarWnd()) {
            if (wnd->m_hWnd) ::GetWindowRect(wnd->m_hWnd, &placement);
            // The card gets a clone, so it does not share the avatar window's picture. An image of
            // zero width counts as none.
            if (CDib* shown = wnd->GetImage())
                if (shown->GetWidth() > 0) picture = shown->Clone();
        }
    }
    CIdentityCardDlg* card = new CIdentityCardDlg(nickname, fullName, location, email, address, ignored, picture,
                                                  placement, id, onStage);
    CIdentityCardDlg::OpenCard(card);
}

// Works from the record alone: the live member is not consulted, so a new card starts with no
// picture and an all-zero placement.
void OpenIdentityCardFor(const ZuObjectRecord& record, int ignored) {
    if (CIdentityCardDlg* open = CIdentityCardDlg::Find(g_installer.host.MemberRef(record.GetId(), record.GetName()))) {
        open->BringToTop();
        return;
    }
    RECT placement = {0, 0, 0, 0};
    CIdentityCardDlg::OpenCard(new CIdentityCardDlg(record, ignored, nullptr, placement));
}

void RaiseIdentityCard(std::uint32_t id) {
    if (CIdentityCardDlg* open = CardOfHolder(id)) open->BringToTop();
}

// The card is matched by id and name together here, not by the id's present holder, so the name
// passed in takes part in the search.
void UpdateIdentityCardIgnore(std::uint32_t id, const std::string& name, int ignored) {
    CIdentityCardDlg* open = CIdentityCardDlg::Find(g_installer.host.MemberRef(id, name));
    if (open) open->SetIgnored(ignored);
}

void UpdateIdentityCardFromMember(ZuObject* member) {
    CIdentityCardDlg* open = member ? CardOfHolder(member->GetId()) : nullptr;
    if (!open || !member->IsPerson()) return;
    CPresenceWnd* wnd = static_cast<CClientPerson*>(member)->GetAvatarWnd();
    CDib* shown = wnd && wnd->m_hWnd ? wnd->GetImage() : nullptr;
    // Without a usable image the card keeps the picture it has.
    if (shown && shown->GetWidth() > 0) open->SetPicture(shown->Clone());
}

void UpdateIdentityCardPicture(std::uint32_t id, const TmyOctets* data) {
    CIdentityCardDlg* open = CardOfHolder(id);
    // Empty data does not clear the card's picture; it leaves it unchanged.
    if (!open || !data || !data->Length()) return;
    CDib* picture = new CDib(1);
    // Once loaded, the picture is handed to the card and not deleted here; if loading fails it is
    // deleted and the card stays as it was.
    if (picture->LoadMemory(data->Data(), data->Length()))
        open->SetPicture(picture);
    else
        delete picture;
}
