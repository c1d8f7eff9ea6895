#include "ConferenceManager.h"

#include "BuddyList.h"
#include "BuddyNode.h"
#include "BuddyStrings.h"
#include "ImManager.h"
#include "ProtocolAdapter.h"
#include "PwMessageBox.h"
#include "PwStrings.h"
#include "Settings.h"
#include "TextFilterHook.h"

// -- the manager -------------------------------------------------------------------

CConferenceManager::CConferenceManager() {}

// The windows belong to the program's window system by now; only the
// entries go.
CConferenceManager::~CConferenceManager() {}

void CConferenceManager::Attach(CProtocolAdapter* adapter, void* promo) {
    adapter_ = adapter;
    promo_ = promo;
    RegisterWithFrame();
}

CSettings* CConferenceManager::GetSettings() { return im_ ? im_->GetSettings() : nullptr; }

void CConferenceManager::ShowMessage(const std::string& text) { PwMessageBox(text); }

std::string CConferenceManager::OwnMemberName(std::uint32_t ownId) {
    return adapter_ ? adapter_->GetObjectName(ownId) : std::string();
}

std::uint32_t CConferenceManager::CurrentOwnId() const { return adapter_ ? adapter_->GetOwnId() : 0; }

int CConferenceManager::IsAway() {
    CSettings* settings = GetSettings();
    return settings && settings->GetInvisible() == 1;
}

int CConferenceManager::Transmit(std::uint8_t type, const unsigned char* body, std::uint32_t length,
                                 std::uint32_t requestId) {
    if (!available_) {
        ShowMessage(PwLoadString(IDS_PW_CONFERENCE_UNAVAILABLE));
        return ConferenceRefused;
    }
    std::uint32_t channel = 0, value = 0;
    std::uint16_t service = PwServiceConference;
    if (adapter_ && adapter_->Request(&channel, &service, &value) == 0)
        adapter_->Send(channel, type, std::string(), body, length, requestId);
    return 0;
}

std::string CConferenceManager::OwnRoomName(const std::string& name) const {
    return "\x1e" + std::to_string(long(std::int32_t(CurrentOwnId()))) + name;
}

int CConferenceManager::CreateRoom(const std::string& name, std::uint32_t requestId) {
    return RequestJoin(OwnRoomName(name), requestId, {}, std::string());
}

int CConferenceManager::CreateConference(const std::string& name, const std::string& text) {
    // The people picked now belong to this room alone: another room joined
    // before its answer comes never gets them.
    std::vector<Candidate> picked;
    picked.swap(candidates_);
    return RequestJoin(OwnRoomName(name), 1, std::move(picked), text);
}

int CConferenceManager::JoinRoom(const std::string& fullName, std::uint32_t requestId) {
    return RequestJoin(fullName, requestId, {}, std::string());
}

int CConferenceManager::RequestJoin(const std::string& fullName, std::uint32_t requestId,
                                    std::vector<Candidate> candidates, const std::string& text) {
    // Kept before it goes, so that its answer finds it however soon it
    // comes; a second JOIN of the same room and request id waits as one.
    bool kept = false;
    for (JoinRequest& join : joins_)
        if (join.fullName == fullName && join.requestId == requestId) {
            for (Candidate& c : candidates) {
                bool known = false;
                for (const Candidate& k : join.candidates) known = known || k.member.Is(c.member);
                if (!known) join.candidates.push_back(std::move(c));
            }
            if (!text.empty()) join.text = text;
            kept = true;
            break;
        }
    if (!kept) {
        if (joins_.size() >= kMaxPendingJoins) joins_.erase(joins_.begin());
        joins_.push_back({fullName, requestId, std::move(candidates), text});
    }
    int result = Join(CRoomRef(0, fullName), requestId);
    // A JOIN the service refused to take waits for no answer.
    JoinRequest refused;
    if (result != 0 && !kept) TakeJoin(fullName, requestId, &refused);
    return result;
}

int CConferenceManager::TakeJoin(const std::string& fullName, std::uint32_t requestId, JoinRequest* out) {
    for (std::size_t i = 0; i < joins_.size(); ++i)
        if (joins_[i].fullName == fullName && joins_[i].requestId == requestId) {
            *out = std::move(joins_[i]);
            joins_.erase(joins_.begin() + std::ptrdiff_t(i));
            return 1;
        }
    return 0;
}

void CConferenceManager::SendText(const std::string& text, std::uint32_t roomId) {
    if (!adapter_ || roomId == 0) return;
    int i = FindRoomById(roomId);
    if (i < 0) return;
    CSettings* settings = GetSettings();
    rooms_[std::size_t(i)].window->AddLine(settings ? settings->GetInviteNickName() : std::string(), text, 1);
    Send(roomId, text, std::string());
}

int CConferenceManager::InviteRoom(std::uint32_t roomId, const std::string& message) {
    int result = Invite(roomId, message);
    NotifyCandidates(candidates_);
    return result;
}

void CConferenceManager::NotifyCandidates(const std::vector<Candidate>& invited) {
    if (!im_) return;
    static const unsigned char notice[2] = {0xFE, 0x20};
    // A record, not a line the user wrote: nothing to remember.
    for (const Candidate& c : invited)
        im_->SendData(c.member, ImRequestNumber, std::string(), notice, 2);
}

std::uint32_t CConferenceManager::CurrentIdOf(const Candidate& candidate) {
    if (im_) return im_->CurrentIdOf(candidate.member);
    return candidate.member.IsPresent() ? candidate.member.Id() : 0;
}

int CConferenceManager::AddCandidate(std::uint32_t memberId, const std::string& name, const std::string& memberName) {
    const std::string& member = memberName.empty() ? name : memberName;
    ZuMemberRef picked = im_ ? im_->MemberOf(memberId, member) : ownBook_.Make(memberId, member);
    for (const Candidate& c : candidates_)
        if (c.member.Is(picked)) return 0;
    candidates_.push_back({picked, name});
    return 1;
}

void CConferenceManager::SendInvitations(std::uint32_t roomId, const JoinRequest& join) {
    // No candidates (a conference started from a conversation, a room
    // joined from an invitation, a rejoin): nothing is sent.
    if (join.candidates.empty()) return;
    // Each where he is now: one who went is not invited, and nobody who
    // took his id meanwhile is.
    int any = 0;
    for (const Candidate& c : join.candidates)
        if (std::uint32_t id = CurrentIdOf(c)) any = AddInvitee(id) == 0;
    if (!any) return;
    std::string text = join.text;
    if (text.empty() && GetSettings()) text = GetSettings()->GetInviteMsg();
    Invite(roomId, text);
    NotifyCandidates(join.candidates);
}

int CConferenceManager::InviteCandidatesInto(std::uint32_t roomId, const std::string& text) {
    for (const Candidate& c : candidates_)
        if (std::uint32_t id = CurrentIdOf(c)) AddInvitee(id);
    int result = InviteRoom(roomId, text);
    candidates_.clear();
    return result;
}

void CConferenceManager::LeaveRoomOfWindow(IConferenceWindow* window, int keep) {
    int i = FindRoomByWindow(window);
    if (i < 0) return;
    // A room that is not joined (after a lost connection) has nothing to
    // leave on the server.
    if (rooms_[std::size_t(i)].room.GetId() != 0) Leave(rooms_[std::size_t(i)].room.GetId());
    CloseRoom(std::size_t(i), keep);
}

void CConferenceManager::CloseRoom(std::size_t index, int keep) {
    if (index >= rooms_.size()) return;
    IConferenceWindow* window = rooms_[index].window;
    rooms_.erase(rooms_.begin() + std::ptrdiff_t(index));
    window->CloseWindow();
    if (!keep) window->Dispose();
}

void CConferenceManager::CloseAllRooms() {
    while (!rooms_.empty()) CloseRoom(0, 0);
}

void CConferenceManager::SetAvailable(int available) {
    if (available)
        OnServiceAvailable();
    else
        available_ = 0;
}

void CConferenceManager::OnServiceAvailable() {
    std::uint32_t channel = 0, value = 0;
    std::uint16_t service = PwServiceConference;
    if (adapter_ && adapter_->Request(&channel, &service, &value) == 0) available_ = 1;
    // Without the service every JOIN would only be refused with a message
    // box per room; the rooms wait for its return.
    if (!available_) return;
    // A plain join: a request id other than 1 names the member whose
    // conversation becomes the room, and the Joined answer closes that
    // conversation. The user's own id there would close his conversation
    // with whoever bears that id.
    for (std::size_t i = 0; i < rooms_.size(); ++i) {
        std::string name = rooms_[i].room.GetName();
        JoinRoom(name, 1);
    }
}

void CConferenceManager::MarkAllRoomsLeft() {
    if (!ownId_) return;
    for (RoomEntry& entry : rooms_) {
        // The connection is gone already when the service is: no LEAVE then
        // (it could only be refused, with a message box per room).
        if (available_) Leave(entry.room.GetId());
        OnLeft(entry.room.GetId(), ownId_);
        entry.window->Participants().ClearParticipants();
        entry.room.SetId(0);
        entry.window->SetRoomId(0);
    }
    ownId_ = 0;
}

void CConferenceManager::OnConnectionChanged() {
    std::string text = adapter_ ? adapter_->GetObjectText(0) : std::string();
    // Another member signed on: the rooms were the other member's.
    if (text != ownText_) ForgetMember();
    ownText_ = text;
}

void CConferenceManager::ForgetMember() {
    CloseAllRooms();
    // Each window takes its entry as it goes; the copy is walked.
    std::vector<OpenInvitation> open = openInvitations_;
    for (const OpenInvitation& invitation : open) CloseInvitationWindow(invitation.window);
    openInvitations_.clear();
    joins_.clear();
    candidates_.clear();
}

void CConferenceManager::SetKeepOnTop(int onTop) {
    keepOnTop_ = onTop;
    for (RoomEntry& entry : rooms_) entry.window->SetKeepOnTop(onTop);
}

void CConferenceManager::SetRoomWindowRect(std::uint32_t roomId, int left, int top, int right, int bottom) {
    int i = roomId ? FindRoomById(roomId) : -1;
    if (i >= 0) {
        rooms_[std::size_t(i)].window->Move(left, top, right - left, bottom - top);
        return;
    }
    nextRect_.left = left, nextRect_.top = top, nextRect_.right = right, nextRect_.bottom = bottom;
}

std::uint32_t CConferenceManager::FindRoomIdByName(const std::string& fullName) const {
    int i = FindRoomByName(fullName);
    return i < 0 ? 0 : rooms_[std::size_t(i)].room.GetId();
}

int CConferenceManager::FindRoomByName(const std::string& fullName) const {
    for (std::size_t i = 0; i < rooms_.size(); ++i)
        if (rooms_[i].room.GetName() == fullName) return int(i);
    return -1;
}

int CConferenceManager::FindRoomById(std::uint32_t roomId) const {
    for (std::size_t i = 0; i < rooms_.size(); ++i)
        if (rooms_[i].room.GetId() == roomId) return int(i);
    return -1;
}

int CConferenceManager::FindRoomByWindow(const IConferenceWindow* window) const {
    for (std::size_t i = 0; i < rooms_.size(); ++i)
        if (rooms_[i].window == window) return int(i);
    return -1;
}

int CConferenceManager::FindInvitation(std::uint32_t roomId) const {
    if (roomId == 0) return -1;
    for (std::size_t i = 0; i < openInvitations_.size(); ++i)
        if (openInvitations_[i].roomId == roomId) return int(i);
    return -1;
}

std::size_t CConferenceManager::GetInvitationCount() const {
    std::size_t count = 0;
    for (const OpenInvitation& invitation : openInvitations_) count += invitation.roomId != 0;
    return count;
}

void CConferenceManager::RemoveInvitation(std::uint32_t roomId) {
    int i = FindInvitation(roomId);
    if (i >= 0) openInvitations_[std::size_t(i)].roomId = 0;
}

CBuddyNode* CConferenceManager::FindBuddyByMember(const std::string& memberName) {
    CTextFilterHook* hook = im_ ? im_->GetTextHook() : nullptr;
    CBuddyList* list = hook ? hook->GetSink() : nullptr;
    if (!list || memberName.empty()) return nullptr;
    // The first group's person in the list's order, from the root's index:
    // every member entering a room is looked up, whatever the list's size.
    return list->GetRoot()->FindByMember(memberName, CBuddyNode::PersonKind);
}

std::string CConferenceManager::DisplayRoomName(const std::string& fullName) {
    std::size_t feed = fullName.find('\n');
    if (feed != std::string::npos) return fullName.substr(feed + 1);
    // A name without a line feed loses its first ten characters; a shorter
    // one (peers choose room names) has no display part at all.
    return fullName.size() > 10 ? fullName.substr(10) : std::string();
}

void CConferenceManager::CascadePosition(int* x, int* y) {
    int step = 0, bx = 0, by = 0;
    RoomGeometry(&step, &bx, &by);
    for (int k = 0; k <= 5; ++k) {
        int px = bx + k * (step + 5), py = by + k * (step + 5);
        bool free = true;
        for (const RoomEntry& entry : rooms_) {
            ImRect r;
            if (!entry.window->GetRect(&r)) continue;
            int dx = px > r.left ? px - r.left : r.left - px, dy = py > r.top ? py - r.top : r.top - py;
            if (dx <= step || dy <= step) {
                free = false;
                break;
            }
        }
        if (free) {
            *x = px, *y = py;
            return;
        }
    }
    *x = bx, *y = by;
}

IConferenceWindow* CConferenceManager::CreateRoomWindow(const CRoomRef& room, std::uint32_t requestId) {
    IConferenceWindow* window = NewRoomWindow();
    if (!window) return nullptr;
    window->SetPromoClient(promo_);
    if (!window->Create(room.GetId(), DisplayRoomName(room.GetName()), im_, this, parent_)) {
        window->Dispose();
        ShowMessage(PwLoadString(IDS_PW_CANNOT_CREATE_IM));
        return nullptr;
    }
    ImRect kept = nextRect_;
    int x = kept.left, y = kept.top;
    if (requestId == 1) {
        CascadePosition(&x, &y);
        window->Move(x, y, 0, 0);
    } else {
        // A conversation became this room: it takes that conversation's
        // place and size, and its lines.
        ImRect carried;
        if (im_ && im_->CopyConversationToRoom(window, requestId, &carried)) kept = carried;
        x = kept.left, y = kept.top;
        if (kept.left == 0 && kept.top == 0) CascadePosition(&x, &y);
        window->Move(x, y, kept.right - kept.left, kept.bottom - kept.top);
    }
    nextRect_ = ImRect();
    window->SetKeepOnTop(keepOnTop_);
    rooms_.push_back({window, room});
    return window;
}

void CConferenceManager::OnJoined(const CRoomRef& room, std::uint32_t requestId) {
    // Only the answer to a JOIN sent here makes or changes a room: one the
    // program never asked for would open a window each.
    JoinRequest join;
    if (!TakeJoin(room.GetName(), requestId, &join)) return;
    if (requestId != 1 && im_) im_->CloseConversationWith(requestId);
    IConferenceWindow* window = nullptr;
    int i = FindRoomByName(room.GetName());
    if (i >= 0) {
        rooms_[std::size_t(i)].room.SetId(room.GetId());
        window = rooms_[std::size_t(i)].window;
        window->SetRoomId(room.GetId());
        // Joined from a conversation into a room already open: the closed
        // conversation's lines go on in it.
        if (requestId != 1 && im_) im_->CopyConversationToRoom(window, requestId, nullptr);
    } else {
        window = CreateRoomWindow(room, requestId);
        if (!window) return;
    }
    std::uint32_t ownId = CurrentOwnId();
    CSettings* settings = GetSettings();
    CParticipant self{CMemberRef(ownId, 0, OwnMemberName(ownId)),
                      settings ? settings->GetInviteNickName() : std::string()};
    window->Participants().AddParticipant(self);
    window->Show();
    if (!ownId_) ownId_ = ownId;
    SendInvitations(room.GetId(), join);
}

void CConferenceManager::OnJoinDenied(const CRoomRef& room, std::uint32_t reason, std::uint32_t requestId) {
    // A refusal of no JOIN of ours says nothing.
    JoinRequest join;
    if (!TakeJoin(room.GetName(), requestId, &join)) return;
    // The conversation the join came from stays open; nothing of it waits.
    if (requestId != 1 && im_) im_->ForgetConversationFor(requestId);
    if (reason != 0 && reason != 9) ShowMessage("Join Denied");
}

void CConferenceManager::OnEntered(std::uint32_t roomId, const CMemberRef& member) {
    int i = roomId ? FindRoomById(roomId) : -1;
    if (i < 0) return;
    CBuddyNode* node = FindBuddyByMember(member.GetName());
    CParticipant participant{member, node ? node->GetDisplayName() : std::string()};
    IConferenceWindow* window = rooms_[std::size_t(i)].window;
    window->Participants().AddParticipant(participant);
    window->Show();
}

void CConferenceManager::OnLeft(std::uint32_t roomId, std::uint32_t memberId) {
    int i = FindRoomById(roomId);
    if (i >= 0) rooms_[std::size_t(i)].window->Participants().RemoveParticipant(memberId);
}

void CConferenceManager::OnSent(std::uint32_t roomId, std::uint32_t senderId, const std::string& text,
                                const std::string&) {
    // The user's own lines are shown when he sends them.
    if (senderId == CurrentOwnId()) return;
    int i = roomId ? FindRoomById(roomId) : -1;
    if (i < 0) return;
    IConferenceWindow* window = rooms_[std::size_t(i)].window;
    const CParticipantTable& table = window->Participants();
    const CParticipant* participant = table.GetParticipant(table.FindParticipant(senderId));
    // The event names its sender by member id alone, and only the room's
    // people give that id a name. A line from someone the room does not list
    // has nobody to show it under, and shown without a speaker it would pass
    // for the program's own notice: it is dropped.
    if (!participant) return;
    CBuddyNode* node = FindBuddyByMember(participant->member.GetName());
    std::string speaker = node && !node->GetDisplayName().empty() ? node->GetDisplayName() : participant->LineText();
    if (speaker.empty()) return;
    window->AddLine(speaker, text, 0);
}

void CConferenceManager::OnSendDenied(std::uint32_t, std::uint32_t) { ShowMessage("OnSendDenied"); }

void CConferenceManager::OnInvited(const CRoomRef& room, const std::string& secondText, const std::string& firstText,
                                   const CMemberRef& inviter) {
    int isNew = FindRoomById(room.GetId()) < 0 && FindInvitation(room.GetId()) < 0;
    // Only an invitation that got its window waits for an answer, and only
    // while the window is open: the pending ones stay within the windows'
    // bound.
    if (isNew && inviter.GetId() != CurrentOwnId())
        ShowInvitation(secondText, firstText, inviter.GetId(), inviter.GetName(), room.GetId());
    // Paced with the instant messages' away answers: invitations come as
    // fast as a peer sends them. The pace counts only an answer that went.
    if (IsAway() && im_) im_->SendAwayAnswer(im_->MemberOf(inviter.GetId(), inviter.GetName()));
}

void CConferenceManager::ShowInvitation(const std::string& fullName, const std::string& message,
                                        std::uint32_t inviterId, const std::string& inviterName,
                                        std::uint32_t roomId) {
    // A peer could otherwise open windows without end by repeating its
    // invitation.
    std::size_t fromInviter = 0;
    for (const OpenInvitation& open : openInvitations_) {
        if (open.inviterId != inviterId) continue;
        if (open.fullName == fullName) return;
        ++fromInviter;
    }
    if (fromInviter >= kMaxInvitationsPerInviter || openInvitations_.size() >= kMaxOpenInvitations) {
        InvitationRefused(inviterId);
        return;
    }
    if (void* window = OpenInvitationWindow(fullName, message, inviterId, inviterName, roomId))
        openInvitations_.push_back({inviterId, fullName, roomId, window});
}

void CConferenceManager::InvitationClosed(std::uint32_t inviterId, const std::string& fullName) {
    for (std::size_t i = 0; i < openInvitations_.size(); ++i)
        if (openInvitations_[i].inviterId == inviterId && openInvitations_[i].fullName == fullName) {
            openInvitations_.erase(openInvitations_.begin() + std::ptrdiff_t(i));
            return;
        }
}

int CConferenceManager::JoinInvitation(const std::string& fullName, std::uint32_t inviterId,
                                       const std::string& inviterName, std::uint32_t roomId) {
    if (!available_) {
        ShowMessage(PwLoadString(IDS_PW_CONFERENCE_UNAVAILABLE));
        return 0;
    }
    // An open conversation with the inviter moves into the room with its
    // lines; otherwise the room is joined as any other.
    if (!(im_ && im_->CarryConversationInto(inviterId, inviterName, fullName))) JoinRoom(fullName, 1);
    RemoveInvitation(roomId);
    return 1;
}
