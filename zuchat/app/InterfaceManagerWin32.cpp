/*
 * Lets other programs drive and watch the chat client through DDE records, and passes group and
 * data events on to the game component. A peer's command enters through the holder into OnCommand,
 * which runs it, refuses it, or queues it until the place is entered; RunQueuedCommands later
 * drains that queue. A peer's request goes to OnRequest, which fills the record it was handed from
 * the live place, user and group objects. In the other direction the Notify methods build a record
 * from an event and send it with Post, and several then start, update or end the game. The place
 * and the local user can both be absent, so code here tests them before use.
 */
#include "InterfaceManager.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "AppShortcuts.h"
#include "BrowserRules.h"
#include "ClientGroup.h"
#include "ClientPerson.h"
#include "Dib.h"
#include "MemberWnd.h"
#include "ClientMyself.h"
#include "ClientPlace.h"
#include "ImageBlob.h"
#include "StartParams.h"
#include "StateIndicator.h"
#include "UiTrace.h"
#include "ZuChatApp.h"
#include "ZuAttributeSet.h"
#include "ZuGroup.h"
#include "ZuPerson.h"
#include "ZuPlaceInfoRecord.h"
#include "ZuResourceIds.h"

namespace {

// Takes length bytes from the data pointer, so zero bytes inside the data are kept; a length of 0
// gives an empty vector.
CDdeBytes BytesOf(const TmyOctets& data) { return CDdeBytes(data.Data(), data.Data() + data.Length()); }

TmyOctets OctetsOf(const CDdeBytes& bytes) {
    // An empty vector hands over a null pointer together with length 0, so its data() is not
    // relied on.
    return TmyOctets((std::uint32_t)bytes.size(), bytes.empty() ? nullptr : bytes.data(), 1);
}

// The kind a notification or IdInfo gives an object.
std::int32_t KindOf(const ZuObject* object) {
    // The order decides the result: the local user is tested before a person in general, so he
    // gets 0x201 and not 0x200. What is left is told apart by its type with 0x100 set, so type 2
    // gives 0x102, the kind StartGroup accepts.
    if (object->IsOutside()) return -1;
    if (object->IsOpenArea()) return 0;
    if (object->IsMyself()) return 0x201;
    if (object->IsPerson()) return 0x200;
    return (std::int32_t)(object->GetType() | 0x100);
}

// -1 under the outside area, 0 in the open area, else the holder's id.
std::int32_t ContainerOf(const ZuObject* object) {
    const ZuObject* parent = object->GetParent();
    // No parent at all counts like the outside area. A member standing in a group with id 37 gives
    // 37, and one standing in the open area gives 0.
    if (!parent || parent->IsOutside()) return -1;
    if (parent->IsOpenArea()) return 0;
    return (std::int32_t)parent->GetId();
}

// Writes data as lower-case hex for the trace, high half of the byte first, so the byte 0xAF gives
// "af". It stops after 64 bytes, which keeps a trace entry to at most 128 hex digits however long
// the data is.
std::string Hex(const TmyOctets& data) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::uint32_t i = 0; i < data.Length() && i < 64; ++i) {
        out += digits[data.Data()[i] >> 4];
        out += digits[data.Data()[i] & 15];
    }
    return out;
}

// Null stands for a missing object, something that is not a person, or a person without a body;
// callers put empty texts in its place.
const ZuPersonAttributeSet* PersonBody(ZuObject* object) {
    return object && object->IsPerson() ? static_cast<ZuPerson*>(object)->GetPersonBody() : nullptr;
}

// A window's picture as GIF bytes; false when there is none or it cannot be
// encoded.
bool PictureGif(CZuWnd* window, CDdeBytes* face) {
    // Cleared before anything can fail, so on false the caller holds an empty vector and not bytes
    // from an earlier picture.
    face->clear();
    CDib* picture = window ? window->GetImage() : nullptr;
    std::size_t size = 0;
    BYTE* gif = picture ? picture->EncodeGif(size) : nullptr;
    if (!gif) return false;
    face->assign(gif, gif + size);
    // EncodeGif hands its buffer to the caller, and it is released with free, not delete, once the
    // bytes are copied. The CDib still belongs to the window and is left alone.
    std::free(gif);
    return true;
}

// A person's avatar picture as GIF bytes.
bool FaceGif(ZuObject* object, CDdeBytes* face) {
    face->clear();
    if (!object || !object->IsPerson()) return false;
    // The cast is unchecked and rests on the IsPerson test above: an object that calls itself a
    // person is taken to be a CClientPerson.
    return PictureGif(static_cast<CClientPerson*>(object)->GetAvatarWnd(), face);
}

// A group's picture, as its window shows it, as GIF bytes.
bool GroupPictureGif(ZuObject* object, CDdeBytes* picture) {
    picture->clear();
    // AsGroup gives the group side of the object, and the checked cast gives null when that is not
    // a CClientGroup, so the result is then false with an empty picture.
    CClientGroup* group = object && object->AsGroup() ? dynamic_cast<CClientGroup*>(object->AsGroup()) : nullptr;
    return group && PictureGif(group->GetWnd(), picture);
}

CClientMyself* Myself() { return GetZuChatApp()->GetMyself(); }

// -- the game component's share of the notifications --------------------------------------

CGameAutomation& Game() { return GetZuChatApp()->GetGameAutomation(); }

// Accepts null and objects that are not groups and answers false for them, so the Notify methods
// can call it without tests of their own.
bool IsGameGroup(ZuObject* group) {
    CClientGroup* client = group && group->AsGroup() ? dynamic_cast<CClientGroup*>(group->AsGroup()) : nullptr;
    return client && client->IsGame();
}

// Does nothing for null or for an object that is not a person, which lets callers pass the local
// user or group members unchecked.
void DropGameAvatar(ZuObject* object) {
    if (CClientPerson* person = object && object->IsPerson() ? dynamic_cast<CClientPerson*>(object) : nullptr)
        person->DestroySecondWnd();
}

// Ends the running game before closing the connection to the component. Without a connection
// neither call is made, so it can be called on each change of place or loss of connection.
void EndAndCloseGame() {
    if (!Game().IsConnected()) return;
    Game().EndGame();
    Game().Close();
}
CPlace* ClientPlace() { return GetZuChatApp()->GetClientPlace(); }

// The group the local user stands in, if any.
ZuObject* MyGroup() {
    CClientMyself* myself = Myself();
    ZuObject* parent = myself ? myself->GetParent() : nullptr;
    // Standing in the open area or the outside area counts as being in no group, so null covers
    // both of these as well as a missing user or parent.
    return parent && parent->IsGroup() && !parent->IsOpenArea() && !parent->IsOutside() ? parent : nullptr;
}

// A peer's ConnectCommunity. A switch the user cancelled leaves the
// community as it was.
// A peer's identity, kept as the user's own, as the identity editor keeps
// it; the member's window shows it.
void ApplyPeerIdentity(const std::string& nickname, const std::string& fullName, const std::string& location,
                       const std::string& email, const CDdeBytes& faceBytes) {
    CClientMyself* myself = Myself();
    // Only the texts are set on the live user here; the nickname goes into the settings below. The
    // settings are written even when there is no local user.
    if (myself) myself->SetTexts(fullName.c_str(), location.c_str(), email.c_str());
    if (CPplManager* people = PeopleFrame()) people->RedrawList();
    CClientSettings& settings = GetZuChatApp()->GetSettings();
    settings.m_nickName = nickname;
    settings.m_name = fullName;
    settings.m_address = location;
    settings.m_email = email;
    settings.SaveAll(1);
    // Empty bytes mean the peer sent no picture, and the user keeps the one he has. A new one is
    // decoded before SetData takes ownership of it, and the repaint comes last so that the window
    // draws the new picture.
    if (myself && !faceBytes.empty()) {
        auto face = std::make_unique<CImageBlob>((std::uint32_t)faceBytes.size(), faceBytes.data());
        face->Decode();
        myself->SetData(std::move(face));
        if (CMyselfWnd* window = myself->GetMyselfWnd()) window->Repaint();
    }
}

void SwitchCommunity(const std::string& server) {
    CZuChatApp* app = GetZuChatApp();
    // A failed connect ends here only if the application is not on the requested server. When it
    // reports failure but the current server already is the requested one, the name and server are
    // still recorded.
    if (!app->ConnectToCommunity(server) && app->GetCommunityServer() != server) return;
    app->SetCommunityName(server);
    app->SetCommunityServer(server);
}

// A peer is another program: it acts as the user in the community
// (speaks, alerts, moves him, enters or leaves the room, starts, joins or
// leaves a group) as far as the table lets another program's URL carry
// out an interaction as the user, the power those commands share.
bool PeerMayActAsUser(const char* command) {
    // The power is looked up for the Program origin as such, so the answer does not depend on
    // which peer sent the command. A refusal is traced under the given command name.
    if (PowersOf(CUrlOrigin::Program).interact) return true;
    ZuUiTrace("dde %sRefused program", command);
    return false;
}

}  // namespace

// A peer's transaction waits for these: no modal loop may open inside them.
bool CInterfaceServiceHolder::OnCommand(std::unique_ptr<CDdeRecord>& record) {
    // The scope object lives until this function returns and so spans the manager's whole handling
    // of the command. RunQueuedCommands calls the manager directly and does not pass through here.
    CZuChatApp::CallbackScope scope(GetZuChatApp());
    return m_manager->OnCommand(record);
}

bool CInterfaceServiceHolder::OnRequest(CDdeRecord* record, long parameter) {
    CZuChatApp::CallbackScope scope(GetZuChatApp());
    return m_manager->OnRequest(record, parameter);
}

CInterfaceManager::CInterfaceManager() : m_holder(this) {}

// Stop does nothing if the manager was never started or was already stopped, so destroying it is
// harmless in either state.
CInterfaceManager::~CInterfaceManager() {
    Stop();
}

void CInterfaceManager::Start(HINSTANCE module) {
    if (m_started) return;
    // Set before the holder is started and kept even if that fails: a second Start then does
    // nothing, and Stop still runs its cleanup.
    m_started = true;
    // The run name is registered only after the service has both started and registered; the &&
    // stops at the first failure.
    if (m_holder.Start(1, module) && m_holder.Register()) m_holder.RegisterRunName();
}

void CInterfaceManager::Stop() {
    if (!m_started) return;
    m_started = false;
    // Start in reverse: the run name goes first, while the holder is still running.
    m_holder.UnregisterRunName();
    m_holder.Stop();
}

// Place commands run while the indicator shows the place entered (1 in its
// chat room, 2 outside it).
bool CInterfaceManager::IsGateOpen() const {
    CStateIndicator* indicator = GetZuChatApp()->GetStateIndicator();
    // Without an indicator the state counts as 0, which keeps the gate closed.
    int state = indicator ? indicator->GetState() : 0;
    return state == 1 || state == 2;
}

// True means the record was moved into the queue and the caller's pointer is now empty. False
// means the caller still owns it, whether the command was run, refused or not known; RunCommand's
// own result is not passed on.
bool CInterfaceManager::OnCommand(std::unique_ptr<CDdeRecord>& record) {
    if (!record) return false;
    switch (record->GetType()) {
    case DdeConnectCommunity:
    case DdeNavigate:
    case DdeQueryPlaces:
    case DdeMyInfo:
        // These four run whatever the indicator shows; they do not act inside the room, and a peer
        // may need them before a place is entered.
        RunCommand(record.get());
        return false;
    case DdeEnterRoom:
    case DdeLeaveRoom:
    case DdeMove:
    case DdeSay:
    case DdeSend:
    case DdeAlert:
    case DdeStartGroup:
    case DdeBreakGroup:
    case DdeJoinGroup:
    case DdeLeaveGroup:
        if (!IsGateOpen()) {
            // A peer that pokes faster than the place is entered must not
            // fill the memory: the excess is refused.
            if (m_queue.size() >= MaxQueuedCommands) {
                ZuUiTrace("dde CommandRefused %d queue-full", record->GetType());
                // The refused record stays with the caller, who sees the same false as for a
                // command that was run; only the trace tells the two apart.
                return false;
            }
            m_queue.push_back(std::move(record));
            return true;
        }
        RunCommand(record.get());
        return false;
    default:
        return false;
    }
}

// Runs the waiting commands oldest first. Since each goes through OnCommand again, the gate is
// tested anew before each one, and a command that closes it leaves the rest waiting.
void CInterfaceManager::RunQueuedCommands() {
    while (!m_queue.empty()) {
        std::unique_ptr<CDdeRecord> record = std::move(m_queue.front());
        // Taken off the queue before it runs, so the command is not met a second time if running
        // it leads back here. This also frees a slot, so that a record put back is not refused for
        // a full queue.
        m_queue.pop_front();
        // Going on after a record was put back would pop and push the same records without end
        // while the gate stays closed.
        if (OnCommand(record)) {
            // Queued again at the end: the gate closed meanwhile.
            return;
        }
    }
}

// True means the type is a known command, even when it was refused or the user's situation made it
// pointless; false is left for unknown types. The conditions are tested here, at the time of
// running, because a queued command may find a different state from the one it was sent in.
bool CInterfaceManager::RunCommand(CDdeRecord* record) {
    CZuChatApp* app = GetZuChatApp();
    CPlace* place = ClientPlace();
    CClientMyself* myself = Myself();
    switch (record->GetType()) {
    case DdeConnectCommunity: {
        // A peer names the community as a chat URL would: only a listed
        // or built-in one, else the default chat server.
        CStartParams check;
        check.SetEnvironment(app->GetStartEnvironment());
        const std::string server = check.CheckedCommunity(static_cast<CDdeConnectCommunity*>(record)->GetServer());
        // A name that does not pass the check ends the command before the main window is brought
        // to the front.
        if (server.empty()) return true;
        if (CWnd* main = app->GetMainWindow()) {
            if (main->m_hWnd) {
                ::ShowWindow(main->m_hWnd, SW_RESTORE);
                ::SetForegroundWindow(main->m_hWnd);
            }
        }
        // A peer is another program: another community is the user's to
        // choose, asked from the main window's queue once the poke is
        // answered (the leave-community notice after Yes).
        const CTaggedUrl peer(std::string(), CUrlOrigin::Program);
        // Naming the community already in use needs no question. The lambda holds its own copy of
        // the server name, since the answer can come after the record is gone.
        if (server != app->GetCommunityServer() && app->GateFor(peer, false, false) == CGateAnswer::Ask) {
            app->AskStrongPower(SwitchQuestion(server, std::string()), peer, [server] { SwitchCommunity(server); });
            return true;
        }
        // The poke is answered at once; a switch that must first show the
        // leave-community notice follows from the main window's queue.
        if (!app->PutOffSwitchInCallback(server, [server] { SwitchCommunity(server); })) SwitchCommunity(server);
        return true;
    }
    case DdeNavigate: {
        // A DDE peer's page never signs the user on.
        if (place) place->NavigateBrowser(CTaggedUrl(static_cast<CDdeNavigate*>(record)->GetText(), CUrlOrigin::Program), 0, 1);
        return true;
    }
    case DdeQueryPlaces:
        // An id of 0 means the user is not signed in, the same test the PlaceInfo request uses,
        // and no list is asked for then.
        if (place && myself && myself->GetId()) place->RequestPlaces(0);
        return true;
    case DdeEnterRoom:
        if (!PeerMayActAsUser("EnterRoom")) return true;
        // OnEnterLeaveRoom serves both directions, so the test of the present state picks the
        // right one. Without it, a second EnterRoom would take the user out again.
        if (myself && !myself->IsInChatRoom()) app->OnEnterLeaveRoom();
        return true;
    case DdeLeaveRoom:
        if (!PeerMayActAsUser("LeaveRoom")) return true;
        if (myself && myself->IsInChatRoom()) app->OnEnterLeaveRoom();
        return true;
    case DdeMove: {
        if (!PeerMayActAsUser("Move")) return true;
        if (!myself || !myself->IsInChatRoom()) return true;
        const CDdeMove* move = static_cast<CDdeMove*>(record);
        // The coordinates are cut to 16 bits, so 65537 would become 1.
        ZuKey key((std::uint16_t)move->GetX(), (std::uint16_t)move->GetY());
        ZuObject* group = MyGroup();
        // Outside a group the user moves himself. In a group only its leader can move, and then
        // the whole tour or game goes to the new key; the command of a member who does not lead is
        // ignored.
        if (!group) {
            myself->EnterChatRoom(key);
        } else if (myself->IsLeader()) {
            CClientGroup* client = static_cast<CClientGroup*>(group->AsGroup());
            if (client && (client->IsTour() || client->IsGame()))
                group->RequestMove(group->GetParent() ? group->GetParent()->GetId() : 0, key, 0);
        }
        return true;
    }
    case DdeSay:
        if (!PeerMayActAsUser("Say")) return true;
        // Say has a fixed request number, while Send below takes it from the record's data type,
        // cut to 16 bits.
        SendLine(*static_cast<CDdeSay*>(record), 5, true);
        return true;
    case DdeSend: {
        if (!PeerMayActAsUser("Send")) return true;
        const CDdeSend* send = static_cast<CDdeSend*>(record);
        SendLine(*send, (std::uint16_t)send->GetDataType(), false);
        return true;
    }
    case DdeAlert: {
        if (!PeerMayActAsUser("Alert")) return true;
        // As the member window's Alert command, from the chat room only.
        if (!myself || !place || !myself->IsInChatRoom()) return true;
        ZuObject* target = FindObject(place, (std::uint32_t)static_cast<CDdeAlert*>(record)->GetMemberId());
        // The id comes from the peer, so it may name a group or the user himself; neither is
        // alerted.
        if (target && target->IsPerson() && target != myself) static_cast<ZuPerson*>(target)->Attention();
        return true;
    }
    case DdeStartGroup: {
        if (!PeerMayActAsUser("StartGroup")) return true;
        const CDdeStartGroup* start = static_cast<CDdeStartGroup*>(record);
        ZuObject* parent = myself ? myself->GetParent() : nullptr;
        // A group can be started only from the open area, so not while the user stands in another
        // group. The one kind accepted is 0x102, which is type 2 with the 0x100 mark that KindOf
        // adds.
        if (!parent || !parent->IsOpenArea() || start->GetKind() != 0x102) return true;
        // Stays null when the peer sent no picture, and StartTour gets that null.
        std::unique_ptr<CImageBlob> picture;
        if (!start->GetPicture().empty()) {
            picture = std::make_unique<CImageBlob>((std::uint32_t)start->GetPicture().size(), start->GetPicture().data());
            picture->Decode();
        }
        myself->StartTour(start->GetSize(), start->GetName(), std::move(picture));
        return true;
    }
    case DdeBreakGroup:
        if (!PeerMayActAsUser("BreakGroup")) return true;
        if (myself && MyGroup() && myself->IsLeader()) myself->QuitGroup();
        return true;
    case DdeJoinGroup: {
        if (!PeerMayActAsUser("JoinGroup")) return true;
        // A leader cannot join another group while he leads his own; a member who does not lead
        // may.
        if (!myself || !place || (MyGroup() && myself->IsLeader())) return true;
        ZuObject* group = FindObject(place, (std::uint32_t)static_cast<CDdeJoinGroup*>(record)->GetGroupId());
        CClientGroup* client = group && group->IsContainer() && group->AsGroup()
                                   ? static_cast<CClientGroup*>(group->AsGroup())
                                   : nullptr;
        // A game is joined through a slot, here 0, and a tour without one. A group that is neither
        // is left alone, as is an id of 0, for which FindObject gives null.
        if (client && client->IsGame()) myself->JoinGroupSlot(group, 0);
        else if (client && client->IsTour()) myself->JoinGroup(group);
        return true;
    }
    case DdeLeaveGroup:
        if (!PeerMayActAsUser("LeaveGroup")) return true;
        if (myself && MyGroup()) myself->LeaveGroup();
        return true;
    case DdeMyInfo: {
        // The identity is the nickname and its texts: a peer's new nickname
        // is stored once the user said Yes (the gate), the rest with it.
        const CDdeMyInfo* info = static_cast<CDdeMyInfo*>(record);
        // Copied out of the record because the question may be answered after the record is gone;
        // the lambda below carries these copies with it.
        const std::string nickname = info->GetNickname(), fullName = info->GetFullName(),
                          location = info->GetLocation(), email = info->GetEmail();
        const CDdeBytes face = info->GetFace();
        const CTaggedUrl peer(std::string(), CUrlOrigin::Program);
        // Only a changed nickname leads to the question. With the present nickname the texts and
        // picture are stored at once.
        if (nickname != app->GetSettings().m_nickName && app->GateFor(peer, false, false) == CGateAnswer::Ask) {
            app->AskStrongPower(NicknameQuestion(nickname), peer, [nickname, fullName, location, email, face] {
                ApplyPeerIdentity(nickname, fullName, location, email, face);
            });
            return true;
        }
        ApplyPeerIdentity(nickname, fullName, location, email, face);
        return true;
    }
    default:
        return false;
    }
}

// Say and Send reach the place, its open area, a group holding the local
// user, or a member.
void CInterfaceManager::SendLine(const CDdeTextRecord& record, std::uint16_t requestNumber, bool isSay) {
    // Turns the record's target kind and id into an object and sends the line to it; a target that
    // cannot be resolved drops the line without an answer to the peer. Say to a member takes its
    // own way through the instant message registry.
    CPlace* place = ClientPlace();
    CClientMyself* myself = Myself();
    if (!place || !myself) return;
    TmyOctets data = OctetsOf(record.GetData());
    std::uint32_t id = (std::uint32_t)record.GetTargetId();
    ZuObject* target = nullptr;
    switch (record.GetTargetKind()) {
    case CDdeTextRecord::TargetPlace:
        target = place;
        break;
    case CDdeTextRecord::TargetOpenArea:
        target = place->GetOpenArea();
        break;
    case CDdeTextRecord::TargetGroup: {
        ZuObject* mine = MyGroup();
        if (!mine) return;
        // Id 0 means the group the user stands in. Any other id must name a container above him,
        // which is checked next, so a peer cannot speak into a group he is not part of.
        target = id == 0 ? mine : FindObject(place, id);
        // A group the local user is in (the user lies below it).
        if (!target || !target->IsContainer() || !myself->IsAncestor(target)) return;
        break;
    }
    case CDdeTextRecord::TargetMember:
        target = FindObject(place, id);
        if (isSay) {
            if (target && target->IsPerson()) {
                // The reference pairs the id with the member's present name, so the message is
                // bound to this person and not to the id alone.
                place->GetImRegistry().SendImForProgram(place->MemberRef(id, target->GetBodyName()),
                                                        record.GetText(), data);
            } else {
                // Out of the place: the member the server last named under
                // the id on this connection, confirmed by name before the
                // line goes, never whoever holds the id unseen now.
                const ZuMemberRef member = place->GetMembers().Holding(id);
                if (member.IsSet()) place->GetImRegistry().SendImForProgram(member, record.GetText(), data);
            }
            // A Say to a member ends here whether or not anyone was found and does not go on to
            // SendData.
            return;
        }
        // Send needs the member to be present in the place; there is no fallback to absent members
        // as for Say.
        if (!target || !target->IsPerson()) return;
        break;
    default:
        // A Say of unknown kind is dropped. A Send is still resolved by id alone, to a person or
        // to a container that holds the user.
        if (isSay) return;
        target = FindObject(place, id);
        if (!target || !(target->IsPerson() || (target->IsContainer() && myself->IsAncestor(target)))) return;
        break;
    }
    if (target) target->SendData(requestNumber, record.GetText(), data);
}

// Fills the record the holder passes in. The parameter is an object id for the types that need
// one. False means there is nothing to answer with: no local user, no such object, or an unknown
// type.
bool CInterfaceManager::OnRequest(CDdeRecord* record, long parameter) {
    CZuChatApp* app = GetZuChatApp();
    CPlace* place = ClientPlace();
    CClientMyself* myself = Myself();
    switch (record->GetType()) {
    case DdePlaceInfo: {
        // Until the user has an id the community is reported as empty, even if a server is already
        // set.
        bool signedIn = myself && myself->GetId() != 0;
        static_cast<CDdePlaceInfo*>(record)->Set(signedIn ? app->GetCommunityServer() : std::string(),
                                                 place ? place->GetBodyName() : std::string());
        return true;
    }
    case DdeMyPosition: {
        if (!myself) return false;
        const ZuKey& key = myself->GetKey();
        // The first value is 0 in the chat room and -1 outside it. The two coordinates are divided
        // by 100, the same scale NotifyMove reports.
        static_cast<CDdeMyPosition*>(record)->Set(myself->IsInChatRoom() ? 0 : -1, ContainerOf(myself),
                                                  key.GetPair() / 100, key.GetPairSecond() / 100,
                                                  key.GetNumber());
        return true;
    }
    case DdeMyInfo: {
        if (!myself) return false;
        CDdeMyInfo* info = static_cast<CDdeMyInfo*>(record);
        info->SetMemberId((std::int32_t)myself->GetId());
        const ZuPersonAttributeSet* body = PersonBody(myself);
        info->SetTexts(myself->GetBodyName(), body ? body->GetFullName() : "", body ? body->GetLocation() : "",
                       body ? body->GetEmail() : "");
        CDdeBytes face;
        // The result can be ignored: on failure the vector is empty, and the peer gets an answer
        // without a picture.
        FaceGif(myself, &face);
        info->SetFace(face);
        return true;
    }
    case DdePresenceParameters: {
        ZuObject* person = place ? FindObject(place, (std::uint32_t)parameter) : nullptr;
        // The id may belong to a group, which has no presence; the request then fails instead of
        // returning empty texts.
        if (!person || !person->IsPerson()) return false;
        const ZuPersonAttributeSet* body = PersonBody(person);
        CDdePresenceParameters* parameters = static_cast<CDdePresenceParameters*>(record);
        parameters->SetTexts(person->GetBodyName(), body ? body->GetFullName() : "", body ? body->GetLocation() : "",
                             body ? body->GetEmail() : "");
        CDdeBytes face;
        FaceGif(person, &face);
        parameters->SetFace(face);
        return true;
    }
    case DdeGroupInfo: {
        if (!place) return false;
        // Parameter 0 stands for the open area and has to be picked out here, because FindObject
        // gives null for id 0.
        ZuObject* group = parameter == 0 ? place->GetOpenArea() : FindObject(place, (std::uint32_t)parameter);
        if (!group || !group->IsContainer() || !group->AsGroup()) return false;
        std::vector<std::int32_t> ids;
        TmyListIter it;
        const TmyList& members = group->AsGroup()->GetMembers();
        for (members.Begin(&it); it.Current(); it.Next())
            ids.push_back((std::int32_t) static_cast<ZuObject*>(it.Current())->GetId());
        // Follows KindOf: 0 for the open area, otherwise the type with 0x100 set.
        std::int32_t kind = parameter == 0 ? 0 : (std::int32_t)(group->GetType() | 0x100);
        CDdeBytes picture;
        GroupPictureGif(group, &picture);
        static_cast<CDdeGroupInfo*>(record)->Set(kind, group->GetBodyName(), group->AsGroup()->GetCapacity(),
                                                 picture, ids);
        return true;
    }
    case DdeIdInfo: {
        ZuObject* object = place ? FindObject(place, (std::uint32_t)parameter) : nullptr;
        if (!object) return false;
        std::int32_t inRoom = 0;
        // The room state is worked out only for the local user and for the group he stands in and
        // leads, which moves with him. For other objects the value stays 0.
        if (object == myself || (myself && object == myself->GetParent() && object->AsGroup() &&
                                 object->AsGroup()->GetLeader() == myself))
            inRoom = myself->IsInChatRoom() ? 0 : -1;
        const ZuKey& key = object->GetKey();
        static_cast<CDdeIdInfo*>(record)->Set(inRoom, KindOf(object), object->GetBodyName(), ContainerOf(object),
                                              key.GetPair(), key.GetPairSecond(), key.GetNumber());
        return true;
    }
    default:
        return false;
    }
}

ZuObject* CInterfaceManager::FindObject(ZuObject* container, std::uint32_t id) {
    // Id 0 is treated as no object, so the container is not searched for it.
    return container && id ? container->FindById(id) : nullptr;
}

void CInterfaceManager::Post(CDdeRecord& record) { m_holder.Notify(record); }

std::string CInterfaceManager::ReasonText(unsigned id) const {
    CString text = LoadText(id);
    // A reason without a text of its own falls back to the general error text, so the peer is not
    // sent an empty reason.
    if (text.IsEmpty()) text = LoadText(IDS_UNKNOWN_INTERNAL_ERROR);
    return std::string((LPCSTR)text);
}

void CInterfaceManager::NotifyConnectCommunity() {
    CPlace* place = ClientPlace();
    CClientMyself* myself = Myself();
    CDdeConnectCommunity record(GetZuChatApp()->GetCommunityServer(), place ? place->GetBrowserUrl() : "",
                                myself ? (std::int32_t)myself->GetId() : 0);
    Post(record);
    // A new place ends the game the user played: his avatar leaves its window.
    DropGameAvatar(myself);
    EndAndCloseGame();
}

void CInterfaceManager::NotifyNavigate() {
    CPlace* place = ClientPlace();
    CDdeNavigate record(place ? place->GetBrowserUrl() : std::string());
    Post(record);
}

void CInterfaceManager::NotifyDisconnectCommunity(int reasonId) {
    CDdeDisconnectCommunity record(ReasonText((unsigned)reasonId));
    Post(record);
    // The game ends with the connection: the user's avatar leaves its window.
    DropGameAvatar(Myself());
    EndAndCloseGame();
}

void CInterfaceManager::NotifyQueryPlaces(const TmyList& places) {
    std::vector<CDdePlaceEntry> entries;
    TmyListIter it;
    // The cap counts entries kept, not records read: an empty record is skipped below and takes no
    // place in the list.
    for (places.Begin(&it); it.Current() && entries.size() < MaxPlaceEntries; it.Next()) {
        const ZuPlaceInfoRecord* place = static_cast<const ZuPlaceInfoRecord*>(it.Current());
        CDdePlaceEntry entry;
        // The record's name is its page's address; its second text is the
        // title the server lists (as the places directory shows them).
        entry.name = place->GetName();
        entry.title = place->GetUrl();
        entry.audience = (std::int32_t)place->GetAudienceCount();
        entry.people = place->GetPeopleCount();
        if (!entry.IsEmpty()) entries.push_back(entry);
    }
    CDdeQueryPlaces record(entries);
    Post(record);
}

void CInterfaceManager::NotifyEnterRoom(ZuObject* object, int flag) {
    // No object means no notification; nothing is posted with a made-up id.
    if (!object) return;
    CDdeEnterRoom record((std::int32_t)object->GetId(), KindOf(object), object->GetBodyName());
    Post(record);
}

void CInterfaceManager::NotifyLeaveRoom(ZuObject* object) {
    if (!object) return;
    CDdeLeaveRoom record((std::int32_t)object->GetId(), KindOf(object), object->GetBodyName());
    Post(record);
}

void CInterfaceManager::NotifyMove(int x, int y) {
    // Whole-number division drops the rest, so 1250 is reported as 12 and 1299 as 12 too.
    CDdeMove record(x / 100, y / 100);
    Post(record);
}

void CInterfaceManager::NotifyMoveError(unsigned reasonId) {
    CDdeMoveError record(ReasonText(reasonId));
    Post(record);
}

// Unlike NotifySend, this posts to the peers only and gives the game nothing. It passes 0 where
// NotifySend passes its data type.
void CInterfaceManager::NotifySay(std::uint32_t senderId, const std::string& name, const std::string& text,
                                  const TmyOctets& data, int channel) {
    CDdeSay record((std::int32_t)senderId, name, text, BytesOf(data), channel, 0);
    Post(record);
}

void CInterfaceManager::NotifySend(std::uint32_t senderId, const std::string& name, const std::string& text,
                                   const TmyOctets& data, int channel, int dataType) {
    // The people tests wait on this line to know that late locate answers
    // were handled.
    ZuUiTrace("dde NotifySend %u %s|%s|%s|%d|%d", (unsigned)senderId, name.c_str(), text.c_str(), Hex(data).c_str(),
              channel, dataType);
    CDdeSend record((std::int32_t)senderId, name, text, BytesOf(data), channel, dataType);
    Post(record);
    // Built from pointer and length, so bytes of 0 inside the data survive; a null pointer gives
    // an empty string. It must outlive the Send call, which gets its address.
    std::string bytes(data.Data() ? (const char*)data.Data() : "", data.Data() ? data.Length() : 0);
    Game().Send((std::int32_t)senderId, name, (std::int16_t)channel, dataType, 0, text, &bytes);
}

void CInterfaceManager::NotifyAlert(std::uint32_t senderId, const std::string& name) {
    CDdeAlert record((std::int32_t)senderId, name);
    Post(record);
}

void CInterfaceManager::NotifyStart1on1(ZuObject* group, const std::string& partner) {
    if (!group || !group->AsGroup()) return;
    std::int32_t partnerId = 0;
    TmyListIter it;
    CClientMyself* myself = Myself();
    for (group->AsGroup()->GetMembers().Begin(&it); it.Current(); it.Next()) {
        ZuObject* member = static_cast<ZuObject*>(it.Current());
        // The partner is whoever in the group is not the local user. If he is alone there the id
        // stays 0, while the name still comes from the caller.
        if (member != myself) partnerId = (std::int32_t)member->GetId();
    }
    CDdeStart1on1 record((std::int32_t)group->GetId(), partnerId, partner);
    Post(record);
}

void CInterfaceManager::NotifyBreak1on1(ZuObject* group) {
    if (!group || !group->AsGroup()) return;
    ZuObject* partner = nullptr;
    TmyListIter it;
    for (group->AsGroup()->GetMembers().Begin(&it); it.Current(); it.Next()) {
        ZuObject* member = static_cast<ZuObject*>(it.Current());
        // Here the name is read from the member too, so with no partner left the record carries id
        // 0 and an empty name.
        if (member != Myself()) partner = member;
    }
    CDdeBreak1on1 record((std::int32_t)group->GetId(), partner ? (std::int32_t)partner->GetId() : 0,
                         partner ? partner->GetBodyName() : std::string());
    Post(record);
}

void CInterfaceManager::NotifyStartGroup(ZuObject* group) {
    if (!group || !group->AsGroup()) return;
    // The leader is taken as the one who started the group; without a leader the record has id 0
    // and an empty name.
    ZuObject* starter = group->AsGroup()->GetLeader();
    CDdeStartGroup record((std::int32_t)group->GetId(), (std::int32_t)(group->GetType() | 0x100),
                          group->GetBodyName(), group->AsGroup()->GetCapacity(),
                          starter ? (std::int32_t)starter->GetId() : 0,
                          starter ? starter->GetBodyName() : std::string());
    Post(record);
    CClientMyself* myself = Myself();
    // The game is started here only when the local user is the starter. If he enters someone
    // else's game, NotifyJoinGroup starts it.
    if (starter && starter == myself && IsGameGroup(group))
        Game().StartGame((std::int32_t)group->GetId(), group->GetBodyName(), (std::int32_t)myself->GetId(),
                         myself->GetBodyName(), group->AsGroup()->GetCapacity(),
                         (std::int16_t)myself->GetKey().GetNumber(), (std::int32_t)starter->GetId());
}

void CInterfaceManager::NotifyBreakGroup(ZuObject* group) {
    if (!group || !group->AsGroup()) return;
    ZuObject* leader = group->AsGroup()->GetLeader();
    CDdeBreakGroup record((std::int32_t)group->GetId(), leader ? (std::int32_t)leader->GetId() : 0,
                          leader ? leader->GetBodyName() : std::string());
    Post(record);
    CClientMyself* myself = Myself();
    // The game ends only if the group that broke up is the one the user stands in, so another game
    // group breaking up nearby does not stop his own.
    if (myself && myself->GetParent() == group && IsGameGroup(group)) Game().EndGame();
}

void CInterfaceManager::NotifyJoinGroup(ZuObject* person, ZuObject* group) {
    if (!person || !group || !group->AsGroup()) return;
    ZuObject* leader = group->AsGroup()->GetLeader();
    CDdeJoinGroup record((std::int32_t)group->GetId(), (std::int32_t)person->GetId(), person->GetBodyName(),
                         leader ? (std::int32_t)leader->GetId() : 0, leader ? leader->GetBodyName() : std::string());
    Post(record);
    if (!IsGameGroup(group)) return;
    const std::int32_t leaderId = leader ? (std::int32_t)leader->GetId() : 0;
    // The number in the person's key serves as his seat in the game.
    const std::int16_t seat = (std::int16_t)person->GetKey().GetNumber();
    // The same event means two things to the game: for the local user it begins the game, for
    // anyone else it adds a player to it.
    if (person == Myself())
        Game().StartGame((std::int32_t)group->GetId(), group->GetBodyName(), (std::int32_t)person->GetId(),
                         person->GetBodyName(), group->AsGroup()->GetCapacity(), seat, leaderId);
    else
        Game().JoinGroup((std::int32_t)group->GetId(), group->GetBodyName(), (std::int32_t)person->GetId(), seat,
                         leaderId, person->GetBodyName());
}

void CInterfaceManager::NotifyLeaveGroup(ZuObject* person, ZuObject* group) {
    if (!person || !group || !group->AsGroup()) return;
    ZuObject* leader = group->AsGroup()->GetLeader();
    CDdeLeaveGroup record((std::int32_t)group->GetId(), (std::int32_t)person->GetId(), person->GetBodyName(),
                          leader ? (std::int32_t)leader->GetId() : 0, leader ? leader->GetBodyName() : std::string());
    Post(record);
    if (!IsGameGroup(group)) return;
    // The avatars the game drew of those who left go with them.
    if (person == Myself()) {
        DropGameAvatar(person);
        // Once the local user is out, the avatars of those who stay in the group have no game to
        // belong to either. They are removed before the game ends.
        for (ZuObject* member : MembersOf(group->AsGroup())) DropGameAvatar(member);
        Game().EndGame();
    } else {
        DropGameAvatar(person);
        // Another player leaving takes away only his own avatar, and the game goes on for the
        // rest.
        Game().LeaveGroup((std::int32_t)group->GetId(), group->GetBodyName(), (std::int32_t)person->GetId(),
                          person->GetBodyName());
    }
}

void CInterfaceManager::NotifyGroupError(unsigned reasonId) {
    CDdeGroupError record(ReasonText(reasonId));
    Post(record);
}

void CInterfaceManager::NotifySetPresenceIdentity(ZuObject* person) {
    if (!person) return;
    // Someone without a body is still announced by id and name, with the three other texts empty.
    const ZuPersonAttributeSet* body = PersonBody(person);
    CDdeSetPresenceIdentity record((std::int32_t)person->GetId(), person->GetBodyName(),
                                   body ? body->GetFullName() : "", body ? body->GetLocation() : "",
                                   body ? body->GetEmail() : "");
    Post(record);
}

// Nothing is posted for a picture that cannot be written as GIF.
void CInterfaceManager::NotifySetPresenceFace(ZuObject* person) {
    CDdeBytes face;
    // FaceGif also answers false for a null person, so this test guards the GetId call below.
    if (!FaceGif(person, &face)) return;
    CDdeSetPresenceFace record((std::int32_t)person->GetId(), face);
    Post(record);
}

// Only the sender's id and the text are handed to the game; the name, type, kind, data and request
// number are not.
void CInterfaceManager::ForwardToGame(std::uint32_t senderId, const std::string& name, std::uint32_t type,
                                      unsigned kind, const std::string& text, const TmyOctets& data,
                                      std::uint32_t requestNumber) {
    // Data sent straight to the local user's member for the game is dropped.
    Game().OnMemberData(senderId, text);
}

void CInterfaceManager::GameSendFromService(std::uint32_t serviceId, std::uint32_t serviceType, unsigned code,
                                            const std::string& text, const TmyOctets& data,
                                            std::uint32_t requestNumber) {
    ZuUiTrace("game GameSendFromService %u %u|%u|%s|%u|%u", (unsigned)serviceId, (unsigned)serviceType, code,
              text.c_str(), (unsigned)data.Length(), (unsigned)requestNumber);
    // As in NotifySend, the length is given outright, so the data may hold bytes of 0, and null
    // data becomes an empty string.
    std::string bytes(data.Data() ? (const char*)data.Data() : "", data.Data() ? data.Length() : 0);
    // The game takes the code before the service type, the reverse of this method's parameters,
    // and the code is cut to 16 bits.
    Game().SendFromService((std::int32_t)serviceId, (std::int16_t)code, (std::int32_t)serviceType, text, &bytes,
                           (std::int32_t)requestNumber);
}
