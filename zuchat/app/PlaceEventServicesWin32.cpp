// The event services of an auditorium place: the event service (type 321)
// that runs the current event, the event transcript service (type 323),
// and the service that hands the local user a new avatar picture (type
// 325). What a service message does is decided by the portable table
// (EventServiceRules.h); here the place carries it out.
#include <string>

#include "AuditoriumTexts.h"
#include "AuditoriumEvent.h"
#include "AuditoriumMapDlg.h"
#include "InteractionQueueDlg.h"
#include "InvitationDlg.h"
#include "AuditoriumVoteDlg.h"
#include "AuditoriumWelcomeDlg.h"
#include "ParticipateDlg.h"
#include "ChatWnd.h"
#include "ClientGroup.h"
#include "ClientMyself.h"
#include "ClientPlace.h"
#include "EventServiceRules.h"
#include "ImageBlob.h"
#include "AppShortcuts.h"
#include "MemberWnd.h"
#include "PplManager.h"
#include "TypedData.h"
#include "ZuChatApp.h"
#include "ZuPersonRecord.h"
#include "ZuResourceIds.h"

namespace {

// Sub-kinds of the DDE send notifications made for the services' messages.
enum {
    kNotifyAdmin = 2,
    kNotifyEventStart = 25,
    kNotifyTranscript = 27,
};

// The sender the DDE clients see for the event services' messages when
// the resource library lacks its text.
const char kAdminNameDefault[] = "AuditoriumAdmin";

// Kinds of the messages the place sends to the event service.
enum {
    kEventAskPlace = 2,
    kEventStaffPresent = 6,
};

void NotifyFromService(const ZuServiceRecord& service, const std::string& text, std::uint8_t subKind) {
    CString name;
    if (!name.LoadString(IDS_AUDITORIUMADMIN) || name.IsEmpty()) name = kAdminNameDefault;
    GetZuChatApp()->GetInterfaceManager().NotifySend(
        service.GetId(), (LPCSTR)name, text, CTypedData(CTypedData::KindCommand, subKind, 0, nullptr), 4, 0);
}

// The event is over for this user: its participate dialog goes, and the
// browser frame's indicator follows.
void EndCurrentEvent() {
    CParticipateDlg::DestroyInstance();
    CAuditoriumEvent::Current().Reset();
    ZuPlaceParticipateIndicator();
}

}  // namespace

void CPlace::LookUpEventServices() {
    if (ZuServiceRecord* event = FindMember(ZuServiceEvent)) {
        m_eventServiceId = event->GetId();
        SendToMember(0, m_eventServiceId, kEventAskPlace, GetBodyName(), CTypedData());
    }
    if (ZuServiceRecord* transcript = FindMember(ZuServiceEventTranscript))
        m_transcriptServiceId = transcript->GetId();
}

void CPlace::EndPlaceEvent() {
    // What these windows send names the event service and the place they
    // were opened for; in another place those would be someone else's.
    m_eventServiceId = 0;
    m_transcriptServiceId = 0;
    CAuditoriumVoteDlg::DestroyInstance();
    CAuditoriumWelcomeDlg::DestroyInstance();
    CParticipateDlg::DestroyInstance();
    CAuditoriumMapDlg::DestroyInstance();
    CloseInteractionWindows();
    CAuditoriumEvent::Current().Reset();
    ZuPlaceParticipateIndicator();
    // Who may speak to the stage, and who invited the user to, were
    // members of this place: elsewhere, or on the next connection, their
    // ids may be others'.
    if (CPplManager* people = PeopleFrame()) people->ForgetAllowedSpeakers();
    if (CClientMyself* myself = GetMyselfPerson()) myself->EndInvitation();
}

void CPlace::CloseEventWindows() {
    EndPlaceEvent();

    CZuChatApp* app = GetZuChatApp();
    if (IsAuditorium()) {
        CClientMyself* myself = GetMyselfPerson();
        ZuObject* group = myself ? myself->GetParent() : nullptr;
        ZuObject* openArea = GetOpenArea();
        CChatWnd* chat = app->GetChatWnd();
        if (group && openArea && chat && chat->m_hWnd && (group == openArea || group->GetParent() == openArea))
            chat->RemoveGroupTab(group->GetId());
    }
    app->SetBodyDataIdle(0);
}

void CPlace::CloseInteractionWindows() {
    // Their items name members and an event service of this place and
    // connection: answered elsewhere they would reach whoever holds those
    // ids there.
    CInviteeResponseDlg::DestroyInstance();
    CInteractionQueueDlg::DestroyInstance();
    // A stage invitation is the event's, and its inviter a member of it.
    CInvitationDlg::CloseAll();
}

std::string CPlace::GetCurrentEventText() const { return CAuditoriumEvent::Current().GetText(); }

void CPlace::OnServiceAdded(const ZuServiceRecord& service) {
    if (!IsAuditorium()) return;
    if (service.GetType() == ZuServiceEvent) {
        if (!m_eventServiceId) m_eventServiceId = service.GetId();
        // The event service learns that a host came in.
        CClientMyself* myself = GetMyselfPerson();
        if (myself && IsStaffType(myself->GetType()))
            SendToMember(0, service.GetId(), kEventStaffPresent, std::string(), CTypedData());
    } else if (service.GetType() == ZuServiceEventTranscript) {
        if (!m_transcriptServiceId) m_transcriptServiceId = service.GetId();
    }
}

void CPlace::OnServiceRemoved(const ZuServiceRecord& service) {
    if (m_eventServiceId && service.GetId() == m_eventServiceId) {
        m_eventServiceId = 0;
        EndCurrentEvent();
    }
    if (m_transcriptServiceId && service.GetId() == m_transcriptServiceId) m_transcriptServiceId = 0;
}

void CPlace::OnServiceMessage(std::uint32_t requestNumber, const ZuServiceRecord& service, std::uint16_t code,
                              const std::string& text, const TmyOctets& data) {
    CZuChatApp* app = GetZuChatApp();
    CServiceMessageFacts facts;
    facts.serviceType = service.GetType();
    facts.code = code;
    facts.auditorium = IsAuditorium();
    facts.welcomeOpen = CAuditoriumWelcomeDlg::GetInstance() != nullptr;

    switch (ZuDecideServiceMessage(facts)) {
        case CServiceAction::Nothing:
            break;
        case CServiceAction::NotifyAdmin:
            NotifyFromService(service, text, kNotifyAdmin);
            break;
        case CServiceAction::InteractionReceived: {
            int index = ZuInteractionIndex(text);
            if (index >= 0)  // "Your %s has been received."
                app->PostInfoMessage(IDS_BLANK, IDS_YOUR_HAS_BEEN_RECEIVED,
                                     CAuditoriumEvent::Current().GetTypeName(index).c_str());
            break;
        }
        case CServiceAction::NoInteraction:
            app->PostInfoMessage(IDS_BLANK, IDS_NO_INTERACTION_IS_BEING_ACCEPTED);
            break;
        case CServiceAction::StartEvent:
        {
            CParticipateDlg::DestroyInstance();
            CAuditoriumEvent::Current().OnAuditoriumEventStart(1, text);
            const CEventStart start = ParseEventStart(text);
            if (start.noEvent) {
                app->PostInfoMessage(IDS_BLANK, IDS_THIS_AUDITORIUM_IS_NOT_ACTIVE);
            } else if (!start.tooManyTypes) {
                CAuditoriumEvent::Current().SetTypes(start.typeNames);
                ZuPlaceParticipateIndicator();
                if (!start.welcome.empty())
                    CAuditoriumWelcomeDlg::Open(start.name, start.welcome, start.pictureExpected);
            }
            NotifyFromService(service, text, kNotifyEventStart);
            break;
        }
        case CServiceAction::WelcomePicture:
            if (CAuditoriumWelcomeDlg* welcome = CAuditoriumWelcomeDlg::GetInstance()) {
                CImageBlob picture(data.Length(), data.Data());
                picture.Decode();
                if (picture.GetDib()) welcome->SetPicture(picture.GetDib()->Clone());
            }
            break;
        case CServiceAction::SetEventManagementUrl:
            GetZuChatApp()->SetEventManagementUrl(text);
            break;
        case CServiceAction::OfferInvitation: {
            std::string invitation, room;
            if (!ZuSplitInvitation(text, &invitation, &room)) break;
            CClientMyself* myself = GetMyselfPerson();
            // Already in the room it invites to: nothing to offer.
            if (room == GetBodyName() && myself && myself->IsInChatRoom()) break;
            CInvitationDlg::Offer(room, invitation);
            break;
        }
        case CServiceAction::ShowTranscript:
            if (CChatWnd* chat = app->GetChatWnd()) chat->ShowTranscript(GetId(), text.c_str());
            break;
        case CServiceAction::NotifyTranscript:
            NotifyFromService(service, text, kNotifyTranscript);
            break;
        case CServiceAction::NoTranscript:
            app->PostMessageBox(IDS_BLANK, IDS_NO_TRANSCRIPT_FOR_THE_CURRENT);
            break;
        case CServiceAction::TranscriptError:
            app->PostMessageBox(IDS_BLANK, IDS_INTERNAL_ERROR);
            break;
        case CServiceAction::NewAvatarPicture: {
            CClientMyself* myself = GetMyselfPerson();
            if (!myself) break;
            auto picture = std::make_unique<CImageBlob>(data.Length(), data.Data());
            picture->Decode();
            myself->SetData(std::move(picture));
            if (myself->GetOptions().MayChangeData()) {
                if (CMyselfWnd* window = myself->GetMyselfWnd()) window->Repaint();
                app->GetInterfaceManager().NotifySetPresenceFace(myself);
            }
            break;
        }
    }
    // The game host sees every service message, handled or not.
    app->GetInterfaceManager().GameSendFromService(service.GetId(), service.GetType(), code, text, data,
                                                   requestNumber);
}

void CPlace::OnMemberMessageRefused(std::uint32_t requestNumber, std::uint32_t memberId, int code) {
    if (code != 602) return;
    if (memberId == m_eventServiceId)
        GetZuChatApp()->PostInfoMessage(IDS_BLANK, IDS_THIS_AUDITORIUM_IS_NOT_ACTIVE);
    else if (memberId == m_transcriptServiceId)
        GetZuChatApp()->PostMessageBox(IDS_BLANK, IDS_THE_EVENT_TRANSCRIPT_SERVICE_IS);  // "... not available."
}
