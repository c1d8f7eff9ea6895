// The client place's other events: data said to the place, refusals,
// broadcasts, lists, answers to numbered queries, notices from the server.
#include "ClientPlace.h"
#include "PlacesManager.h"

#include <cstring>

#include "AfxBoxQueue.h"
#include "AppShortcuts.h"
#include "BannerPanel.h"
#include "ChatWnd.h"
#include "ClientMyself.h"
#include "Dib.h"
#include "MemberWnd.h"
#include "InviteeSelectionDlg.h"
#include "LocateDlg.h"
#include "PplManager.h"
#include "PlaceRules.h"
#include "RoomDialogs.h"
#include "TypedData.h"
#include "UiTrace.h"
#include "ZuRequest.h"
#include "ZuBroadcast.h"
#include "ZuChatApp.h"
#include "ZuObjectRecord.h"
#include "ZuPersonRecord.h"
#include "ZuResourceIds.h"

namespace {

const std::uint16_t kDataChatLine = 5;
const std::uint16_t kDataSend = 0;
const std::uint8_t kTypedCommand = 4;
const std::uint8_t kLookupReplySubKind = 26;

// Big-endian, as every number on the wire.
std::uint32_t FirstU32(const TmyOctets& data) {
    if (data.Length() < 4) return 0;
    const std::uint8_t* p = data.Data();
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

}  // namespace

void CPlace::OnData(ZuObject* sender, std::uint16_t requestNumber, const std::string& text, const TmyOctets& data) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    std::uint32_t senderId = sender ? sender->GetId() : 0;
    std::string senderName = sender ? sender->GetBodyName() : std::string();
    if (requestNumber == kDataChatLine) {
        OnPlaceChatLine(sender, text, data);
        app->GetInterfaceManager().NotifySay(senderId, senderName, text, data, 1);
    } else if (requestNumber == kDataSend) {
        app->GetInterfaceManager().NotifySend(senderId, senderName, text, data, 1, 0);
    }
}

void CPlace::OnRequestDenied(std::uint16_t code) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    SetState(CStateIndicator::Participating);
    // The place request was denied: what was to follow its entry ends too.
    m_followUp.Drop();
    if (code == 308) return;
    app->PostMessageBox(IDS_QUORIN_CHAT_TOUR, code == 107 ? IDS_GUESTS_ARE_NOT_ALLOWED_TO : IDS_INTERNAL_ERROR);
}

void CPlace::OnBroadcast(const ZuBroadcast& broadcast) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    const unsigned kind = broadcast.GetNumber(1);
    const std::uint32_t clickReport = FirstU32(broadcast.GetThirdOctets());
    const unsigned seconds = broadcast.GetNumber(9);
    const TmyOctets& picture = broadcast.GetFirstOctets();
    const bool hasPicture = picture.Length() > 8;
    CChatWnd* main = app->GetChatWnd();
    if ((kind == 2 || kind == 6) && hasPicture && main) main->ShowPromo(broadcast, picture);
    if ((kind == 1 || kind == 5) && hasPicture && main)
        main->ShowBroadcast(broadcast.GetText(3).c_str(), picture, broadcast.GetText(1).c_str(),
                            broadcast.GetText(2).c_str(), clickReport, seconds);
    if (kind == 4 || kind == 5 || kind == 6) {
        CPplManager* people = PeopleFrame();
        if (CBannerPanel* banner = people ? people->GetBannerPanel() : nullptr)
            banner->ReceiveBroadcast(broadcast.GetNumber(5), int(seconds), picture.Data(), picture.Length(),
                                     broadcast.GetText(3));
    }
}

void CPlace::OnOperationRefused(std::uint16_t code) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    app->PostMessageBox(IDS_SUPER_USER_ERROR, code == 4 ? IDS_YOU_ARE_NOT_AUTHORIZED_TO : IDS_BLANK);
}

void CPlace::OnPlaceListPage(std::uint32_t first, std::uint32_t count, bool flag, const TmyList& records,
                             std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    CZuChatApp::CallbackScope scope(GetZuChatApp());
    GetZuChatApp()->GetInterfaceManager().NotifyQueryPlaces(records);
    if (CPlacesManager* directory = GetZuChatApp()->GetPlacesManager())
        if (directory->m_hWnd) directory->OnPlaceList(first, count, flag, records, a, b, c);
}

// The whole list, which only a program asking over DDE requests.
void CPlace::OnPlaceList(const TmyList& records, std::uint32_t, std::uint32_t, std::uint32_t) {
    CZuChatApp::CallbackScope scope(GetZuChatApp());
    GetZuChatApp()->GetInterfaceManager().NotifyQueryPlaces(records);
}

void CPlace::OnLocateResult(std::uint32_t requestNumber, const std::string& text, const TmyList& records) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    std::vector<CImLookupRecord> found;
    TmyListIter each;
    for (records.Begin(&each); each.Current(); each.Next()) {
        const ZuLocationRecord* record = static_cast<const ZuLocationRecord*>(each.Current());
        // The server names each id's holder now: a card or a row kept from
        // before makes its member from what the book heard last.
        if (record->GetId()) m_members.Seen(record->GetId(), record->GetName());
        CImLookupRecord one;
        one.member = record->GetId();
        one.name = record->GetName();
        one.displayName = app->GetRecordDisplayName(*record);
        one.placeType = record->GetPlaceType();
        one.groupFlag = record->GetGroupFlag();
        found.push_back(one);
    }
    if (m_imRegistry.OnLookupReply(requestNumber, found)) return;
    CLocateDlg* locate = CLocateDlg::GetOpen();
    if (locate && requestNumber && locate->GetPendingNumber() == requestNumber) {
        locate->OnSearchReply(records);
        return;
    }
    std::vector<std::uint32_t> foundIds;
    for (const CImLookupRecord& one : found) foundIds.push_back(one.member);
    app->GetFileTransfer().OnMemberLookup(requestNumber, foundIds);
    CInviteeSelectionDlg* invitees = CInviteeSelectionDlg::GetOpen();
    if (invitees && invitees->OnSearchReply(requestNumber, text, records)) return;
    if (app->GetChatWnd() && app->GetChatWnd()->DeliverInteractionLookup(requestNumber, text, records)) return;
    // Nobody in this program waited for the answer: the DDE clients get it.
    std::string reply = std::to_string((unsigned long)requestNumber) + " " + text;
    TmyListIter it;
    records.Begin(&it);
    if (const ZuObjectRecord* record = static_cast<const ZuObjectRecord*>(it.Current()))
        reply += " " + std::to_string((unsigned long)record->GetId());
    else
        reply += (LPCSTR)LoadText(IDS_ID_NOT_FOUND);
    CClientMyself* myself = GetMyselfPerson();
    CTypedData data(kTypedCommand, kLookupReplySubKind, 0, nullptr);
    app->GetInterfaceManager().NotifySend(myself->GetId(), myself->GetBodyName(), reply, data, 4, 0);
}

int CPlace::WhisperFor(WhisperPurpose purpose, const ZuMemberRef& member, const std::string& text,
                       const TmyOctets& payload) {
    if (!Holds(member)) {
        ZuUiTrace("place WhisperNotHeld %u", (unsigned)member.Id());
        return ZuRequestBadArgument;
    }
    m_whisperPurpose = purpose;
    const int sent = ZuClientPlace::Whisper(member.Id(), text, payload);
    m_whisperPurpose = WhisperOther;
    return sent;
}

// Whispers the room's windows send through the library (an invitation to
// a one-on-one chat) are recorded too: a refusal of one is not taken for
// an earlier file request's to the same id.
void CPlace::OnWhispering(std::uint32_t target) { m_whisperPurposes.Sent(target, m_whisperPurpose); }

void CPlace::OnWhisperRefused(std::uint32_t target, int code) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    // A file request hears only of its own refusal, so its dialog does not
    // end on a refused message, nor a message's report go to a file request
    // made earlier. Any other whisper refused (a message, or an answer the
    // program sent by itself) tells the conversation with that member, if
    // one is open, that he is gone.
    if (m_whisperPurposes.TakeRefused(target) == WhisperFileRequest)
        app->GetFileTransfer().OnSendFailed(target, code);
    else
        m_imRegistry.OnImFailed(target, code);
}

void CPlace::OnServerNotice(const std::string& text) {
    CZuChatApp::CallbackScope scope(GetZuChatApp());
    // The host's warning waits its turn in the box queue, which opens it
    // once the library's callback has returned; the main window is looked
    // up then, as it may have gone meanwhile.
    if (!AfxQueueBox([text] {
            CChatWnd* main = GetZuChatApp()->GetChatWnd();
            if (main && main->m_hWnd) main->ShowHostWarning(text);
        }, "host:" + text))
        ZuUiTrace("app BoxDropped host warning");
}

void CPlace::OnSendBlocked(std::uint32_t value) {
    CZuChatApp::CallbackScope scope(GetZuChatApp());
    if (CPresenceWnd* wnd = GetMyselfPerson()->GetAvatarWnd()) wnd->SetCovered(1);
}

void CPlace::OnSendAllowed() {
    CZuChatApp::CallbackScope scope(GetZuChatApp());
    if (CPresenceWnd* wnd = GetMyselfPerson()->GetAvatarWnd()) wnd->SetCovered(0);
}

void CPlace::OnDataChangeBlocked(std::uint32_t value) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    app->PostInfoMessage(IDS_BLANK, IDS_YOUR_AVATAR_HAS_BEEN_BLOCKED);
}

void CPlace::OnDataChangeAllowed() {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    app->PostInfoMessage(IDS_BLANK, IDS_YOUR_QUORIN_CHAT_AVATAR_IS);  // "... is no longer blocked."
}

void CPlace::OnObjectPicture(std::uint32_t objectId, const TmyOctets* data) {
    CZuChatApp::CallbackScope scope(GetZuChatApp());
    // Only an open identity card of the person shows the picture.
    UpdateIdentityCardPicture(objectId, data);
}

void CPlace::OnObjectInfo(std::uint32_t value, const ZuObjectRecord& record, bool placeBound, std::uint16_t second,
                          std::uint32_t third) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    if (CChatWnd* main = app->GetChatWnd())
        if (CPplManager* people = DYNAMIC_DOWNCAST(CPplManager, main->GetPeopleFrame()))
            people->OnGroupMembersQueried(value, record);
}

void CPlace::OnMemberMessage(std::uint32_t requestNumber, const ZuPersonRecord& sender, std::uint16_t kind,
                             const std::string& text, const TmyOctets& data) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    app->GetInterfaceManager().ForwardToGame(sender.GetId(), sender.GetName(), sender.GetType(), kind, text, data,
                                             requestNumber);
}

void CPlace::OnServerText(const std::string& text) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    std::string shown = text.substr(0, kServerTextLimit);
    char* copy = new char[shown.size() + 1];
    std::memcpy(copy, shown.c_str(), shown.size() + 1);
    // Shown once the library's callback has returned.
    app->PostTaskModalMessage(1, copy);
}

void CPlace::OnAddressedResult28(std::uint16_t requestNumber, std::uint32_t objectId, const ZuObjectAddress& address,
                                 std::uint16_t result) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    if (result == 0) return;
    const UINT reason = result == 4 ? IDS_YOU_ARE_NOT_CONFIGURED_AS  // "... as a host."
                                    : IDS_INTERNAL_ERROR;
    app->PostMessageBox(IDS_INVITATION_FAILED, reason);
}
