// The whispers that reach the local user and the chat lines said to the
// place. What a whisper does is decided by the portable table
// (WhisperRules.h); here the place gathers the facts and carries out the
// answer.
#include <cstdio>
#include <memory>
#include <string>

#include "AppShortcuts.h"
#include "InvitationDlg.h"
#include "PlaceCollaborators.h"
#include "AuditoriumVoteDlg.h"
#include "InteractionQueueDlg.h"
#include "BalloonManager.h"
#include "ChatLineGesture.h"
#include "ChatWnd.h"
#include "ClientGroup.h"
#include "ClientMyself.h"
#include "ClientPlace.h"
#include "IdentityCardDlg.h"
#include "MemberWnd.h"
#include "PplManager.h"
#include "TypedData.h"
#include "UiTrace.h"
#include "WhisperRules.h"
#include "ZuChatApp.h"
#include "ZuNamedAttribute.h"
#include "ZuPersonRecord.h"
#include "ZuResourceIds.h"

namespace {

// Network texts in the record are cut to this many bytes.
const int kTraceText = 200;

// What the DDE clients hear from a host's command when no event service is
// known in this place.
const char kNoEventServiceText[] = "NO EVENT SERVICE";

// Sub-kinds of the DDE send notifications made for a host's commands.
enum {
    kNotifyNoEvent = 24,
    kNotifyEventText = 25,
    kNotifyNumberedQuery = 28,
};

// Speech balloons of the place: white, in the place view's style.
const COLORREF kBalloonColour = 0xffffff;
const int kBalloonPoints = 8;

// Attribute of the open area naming the slide-show's current slide.
const std::uint16_t kSlideAttribute = 23;

// The place's whisper rate filters live for the whole run.
CWhisperRateFilters& RateFilters() {
    static CWhisperRateFilters filters;
    return filters;
}

// A payload read in place: CTypedData reads only within the bytes it has,
// and the kind of an empty payload is 0.
CTypedData TypedView(const TmyOctets& data) {
    CTypedData typed;
    typed.Borrow(data.Length(), data.Data());
    return typed;
}

void NotifyCommand(const ZuPersonRecord& sender, const std::string& text, std::uint8_t subKind) {
    GetZuChatApp()->GetInterfaceManager().NotifySend(sender.GetId(), sender.GetName(), text,
                                                     CTypedData(CTypedData::KindCommand, subKind, 0, nullptr), 4, 0);
}

}  // namespace

void CPlace::whispered(const ZuPersonRecord& sender, const std::string& text, const TmyOctets& data,
                       const std::string& nameText) {
    CZuChatApp* app = GetZuChatApp();
    CClientSettings& settings = app->GetSettings();
    CClientMyself* myself = GetMyselfPerson();
    const CTypedData typed = TypedView(data);

    char line[512];
    std::snprintf(line, sizeof line, "void CPlace::whispered(); From: %.*s; Type: %o; String: %.*s; Data Length: %u",
                  kTraceText, sender.GetName().c_str(), (unsigned)typed.GetKind(), kTraceText, text.c_str(),
                  (unsigned)data.Length());
    app->DebugTrace(line);

    // The sender record names the id's holder now: a conversation or
    // transfer made with someone who held it before is his no longer.
    m_members.Seen(sender.GetId(), sender.GetName());
    const ZuMemberRef who = MemberRef(sender.GetId(), sender.GetName());

    CWhisperFacts facts;
    facts.kind = typed.GetKind();
    facts.subKind = typed.GetSubKind();
    facts.senderIsStaff = IsStaffType(sender.GetType());
    facts.fromMyself = myself && sender.GetId() == myself->GetId();
    facts.senderIgnored = (app->GetPersonTable().GetFlags(who) & CPersonTable::FlagIgnored) != 0;
    facts.automaticAnswer = ZuIsAwayReplyPayload(data);
    facts.auditorium = IsAuditorium();
    facts.inChatRoom = myself && myself->IsInChatRoom();
    facts.ignoreAllIms = settings.m_ignoreAllIMs != 0;
    facts.awayMessageSet = !settings.m_awayMsg.empty();
    facts.identityCardOpen = CIdentityCardDlg::Find(who) != nullptr;
    facts.eventServiceKnown = m_eventServiceId != 0;
    facts.transcriptServiceKnown = m_transcriptServiceId != 0;
    facts.textEmpty = text.empty();
    facts.textIsPlaceName = text == GetBodyName();
    if (facts.kind == CTypedData::KindCommand && facts.subKind == 20) {
        CPplManager* people = PeopleFrame();
        // Granted to this member in this place: whoever holds his id
        // later, or after a new sign-on, is not.
        facts.senderAllowedSpeaker = people && people->IsAllowedSpeaker(who);
    }

    const std::string displayName = app->GetCommunityConfig().realNameMode ? nameText : sender.GetName();
    const CWhisperAction action = ZuRouteWhisper(facts, RateFilters());
    switch (action) {
        case CWhisperAction::Nothing:
            break;
        case CWhisperAction::RateDropped:
            ZuUiTrace("place WhisperDropped %u %u %u", (unsigned)sender.GetId(), (unsigned)facts.kind,
                      (unsigned)facts.subKind);
            break;
        case CWhisperAction::DeliverIm:
            m_imRegistry.OnImReceived(MemberRef(sender.GetId(), sender.GetName()), sender.GetName(), text, data,
                                      displayName);
            app->GetInterfaceManager().NotifySay(sender.GetId(), sender.GetName(), text, data, 4);
            break;
        case CWhisperAction::SendAwayReply:
            // Marked as an automatic answer, so that a client that is away
            // too does not answer it (see ZuMakeAwayReplyPayload).
            Whisper(who, ZuFitWireText(settings.m_awayMsg), ZuMakeAwayReplyPayload());
            break;
        case CWhisperAction::SendProfile: {
            std::unique_ptr<CTypedData> profile(CTypedData::MakeProfile(
                settings.m_gender, settings.m_hobbies, settings.m_occupation, settings.m_personalQuote));
            Whisper(who, std::string(), *profile);
            break;
        }
        case CWhisperAction::ProfileToCard:
            if (CIdentityCardDlg* card = CIdentityCardDlg::Find(who)) card->PostProfileTexts(data);
            break;
        case CWhisperAction::NotifyEventText:
            NotifyCommand(sender, GetCurrentEventText(), kNotifyEventText);
            break;
        case CWhisperAction::NotifyNoEventService:
            NotifyCommand(sender, kNoEventServiceText, kNotifyNoEvent);
            break;
        case CWhisperAction::ForwardToEventService:
            SendToMember(0, m_eventServiceId, 1, text, CTypedData());
            break;
        case CWhisperAction::OfferInvitation:
            CInvitationDlg::Offer(text, nameText);
            break;
        case CWhisperAction::InviteToSpeak:
            // Tells the user itself, with IDS_THE_HOST_IS_INVITING_YOU.
            if (myself) myself->SetInvitedToSpeak(1, who);
            break;
        case CWhisperAction::WithdrawSpeak:
            if (myself) myself->SetInvitedToSpeak(0, ZuMemberRef());
            break;
        case CWhisperAction::QueueInteraction: {
            if (CInteractionQueueDlg* queue = CInteractionQueueDlg::Get()) queue->AddItem(who, text);
            break;
        }
        case CWhisperAction::SayToPlace:
            SendData(5, text, CTypedData());
            break;
        case CWhisperAction::NotifyEventServiceId:
            NotifyCommand(sender, std::to_string(m_eventServiceId), kNotifyNoEvent);
            break;
        case CWhisperAction::SendNumberedQuery: {
            std::uint32_t number = SendNumbered(text, false, true, 0);
            NotifyCommand(sender, text + " " + std::to_string(number), kNotifyNumberedQuery);
            break;
        }
        case CWhisperAction::NotifyAsReceived:
            app->GetInterfaceManager().NotifySend(sender.GetId(), sender.GetName(), text, data, 4, 0);
            break;
        case CWhisperAction::RequestTranscript:
            SendToMember(0, m_transcriptServiceId, 5, GetBodyName(), CTypedData());
            break;
        case CWhisperAction::TranscriptUnavailable:
            app->PostInfoMessage(IDS_BLANK, IDS_THE_EVENT_TRANSCRIPT_SERVICE_IS);  // "... not available."
            break;
        case CWhisperAction::InviteToStage:
            if (CClientGroup* openArea = GetOpenArea())
                RequestAddressed(1, openArea->GetId(), ZuObjectAddress(text, 2, false));
            break;
        case CWhisperAction::ApplySlideAttribute:
            if (CClientGroup* openArea = GetOpenArea()) openArea->ApplyAttribute(ZuNamedAttribute(kSlideAttribute, text));
            break;
        case CWhisperAction::RelayAudienceLine:
            SendData(5, ZuAudienceLine(nameText, text), CTypedData());
            break;
        case CWhisperAction::FileMessage:
            app->GetFileTransfer().OnFileMessage(MemberRef(sender.GetId(), sender.GetName()), displayName, data);
            break;
    }
}

void CPlace::OnPlaceChatLine(ZuObject* speaker, const std::string& text, const TmyOctets& data) {
    if (!IsAuditorium()) {
        if (CClientGroup* openArea = GetOpenArea()) openArea->OnChatLine(speaker, text, data);
        return;
    }
    CZuChatApp* app = GetZuChatApp();
    if (!speaker || app->IsIgnored(speaker)) return;
    const CTypedData typed = TypedView(data);

    CChatLineGesture gesture;
    if (typed.GetKind() == CTypedData::KindText) {
        gesture.Load(data);
    } else if (typed.GetKind() == CTypedData::KindCommand && typed.GetSubKind() == 6 &&
               IsStaffType(speaker->GetType())) {
        // A host opens a vote: it replaces the one open, and shows nowhere else.
        CAuditoriumVoteDlg::Open(text);
        return;
    }

    CChatWnd* chat = app->GetChatWnd();
    if (!chat || !chat->m_hWnd) return;
    CClientPerson* person = dynamic_cast<CClientPerson*>(speaker);
    CPresenceWnd* window = person ? person->GetDisplayWnd() : nullptr;
    if (window && window->IsShown()) {
        if (CBalloonManager* balloons = chat->GetBalloonManager())
            balloons->Show(window, GetViewWnd(), CBalloonManager::GetDurationTicks(app->GetSettings().m_balloonTime),
                           kBalloonColour, kBalloonPoints, text, gesture.Get());
    }
    const std::string line = text + gesture.GetCaptionSuffix();
    chat->AddChatLine(GetId(), app->GetMemberDisplayName(speaker).c_str(), ZuObject::TypeMask100(speaker->GetType()),
                      speaker == GetMyselfPerson(), line.c_str());
}
