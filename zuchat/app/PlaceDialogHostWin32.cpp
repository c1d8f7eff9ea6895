// What the Room is Full and Private Room dialogs ask of the place and the
// application.
#include "ClientPlace.h"

#include "ChatWnd.h"
#include "ClientGroup.h"
#include "ClientMyself.h"
#include "PlaceDialogs.h"
#include "ZuChatApp.h"
#include "ZuObjectType.h"

namespace {

class CAppPlaceDialogHost : public CPlaceDialogHost {
public:
    explicit CAppPlaceDialogHost(CPlace* place) : m_place(place) {}

    // Go To leads to another copy of the room: only places whose kind has
    // copies, and only a room that a capacity can fill, when the user's
    // similar-room option allows it.
    BOOL OffersSimilarRoom() override {
        const ZuGroup* open = m_place->GetOpenArea();
        return GetZuChatApp()->GetSettings().m_offerSimilarRoom && open && open->GetCapacity() &&
               IsPlaceKind840(m_place->GetType());
    }
    BOOL TourTooBig() override {
        CClientMyself* myself = m_place->GetMyselfPerson();
        ZuGroup* open = m_place->GetOpenArea();
        if (!myself || !open || !myself->IsTourLeader()) return FALSE;
        ZuObject* tour = myself->GetParent();
        const ZuGroup* group = tour && tour->IsContainer() ? tour->AsGroup() : nullptr;
        return group && open->GetCapacity() && group->GetPopulation() > open->GetCapacity();
    }
    void GoToSimilarRoom() override {
        m_place->GetCommunityRef().SetNumber(0);
        const std::string page = m_place->GetBrowserUrl();
        if (!page.empty()) m_place->GoToPlace(page, "");
    }
    void OpenPlacesDirectory() override {
        if (CChatWnd* main = GetZuChatApp()->GetChatWnd()) main->PostGoToStartPage();
    }
    void ShowObservingTip() override { GetZuChatApp()->GetTipManager().Show(CTipManager::Observing, 0); }
    void EnterPrivateRoom(const std::string& name) override {
        m_place->SetNamedRoom(1, name);
        m_place->GetCommunityRef().SetNumber(m_place->GetCommunity());
        m_place->GoToPlace(name, "");
    }
    void ActivateMainWindow() override { GetZuChatApp()->ActivateMainWindow(); }
    void OnPlaceDialogGone(CPlaceDialog* dialog) override { m_place->ForgetPlaceDialog(dialog); }

private:
    CPlace* m_place;
};

}  // namespace

CPlaceDialogHost* CPlace::PlaceDialogHost() {
    if (!m_placeDialogHost) m_placeDialogHost = new CAppPlaceDialogHost(this);
    return m_placeDialogHost;
}
