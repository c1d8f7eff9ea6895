#include "ImManager.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>

#include "BuddyList.h"
#include "BuddyStrings.h"
#include "ProtocolAdapter.h"
#include "PwLibraryEvents.h"
#include "PwMessageBox.h"
#include "PwStrings.h"
#include "Settings.h"
#include "TextFilterHook.h"
#include "TmyNdr.h"
#include "ZuMemberName.h"
#include "ZuObjectAddress.h"

namespace {

enum { NotAttached = 0xFFFF, PresenceAway = 1, NoMessageReason = 8 };

std::string Format(unsigned id, const std::string& value) {
    std::string format = PwLoadString(id);
    std::size_t at = format.find("%s");
    return at == std::string::npos ? format : format.substr(0, at) + value + format.substr(at + 2);
}

std::string Bytes(const TmyNdrOut& out) { return std::string(reinterpret_cast<const char*>(out.Data()), out.Length()); }

const unsigned char* Data(const std::string& body) {
    return body.empty() ? nullptr : reinterpret_cast<const unsigned char*>(body.data());
}

char g_advert[256];

}  // namespace

std::string ImAwayBody(const std::string& awayMessage, const std::string& awayEmail) {
    TmyNdrOut out;
    out.PutU32(1);
    out.PutString(awayMessage.substr(0, TmyNdrMaxString));
    out.PutString(awayEmail.substr(0, TmyNdrMaxString));
    return Bytes(out);
}

std::string ImMessageText(const std::string& text, const unsigned char* body, std::uint32_t length) {
    if (!body || length < 4 || body[0] != 1) return text;
    std::uint32_t n = (std::uint32_t(body[1]) << 8) | body[2];
    if (n < 1 || n > 255 || length != n + 3) return text;
    return text + " (" + std::string(reinterpret_cast<const char*>(body + 3), n) + ")";
}

CImManager::CImManager() {}

CImManager::~CImManager() {
    for (WindowEntry& e : windows_) e.window->Dispose();
    for (DialogEntry& e : dialogs_) e.dialog->Dispose();
    // The adapter may already be gone (the main frame ends it first).
}

void CImManager::Attach(CSessionHub* hub, CProtocolAdapter* adapter, void* promo, CTextFilterHook* hook) {
    hub_ = hub;
    adapter_ = adapter;
    promo_ = promo;
    hook_ = hook;
    if (adapter_) adapter_->AttachReceiver(this);
}

CBuddyList* CImManager::GetList() const { return hook_ ? hook_->GetSink() : nullptr; }

CSettings* CImManager::GetSettings() {
    CBuddyList* list = GetList();
    return list ? list->GetSettings() : nullptr;
}

int CImManager::IsAway() {
    CSettings* settings = GetSettings();
    return settings && settings->GetInvisible() == PresenceAway;
}

std::string CImManager::GetOwnName() {
    if (!adapter_) return std::string();
    CSettings* settings = GetSettings();
    std::string name = settings ? settings->GetLastName() : std::string();
    if (hook_) hook_->ToDisplayName(&name);
    return name;
}

std::uint32_t CImManager::GetOwnId() { return adapter_ ? adapter_->GetOwnId() : 0; }

std::uint32_t CImManager::NowMilliseconds() {
    using namespace std::chrono;
    return std::uint32_t(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

std::uint32_t CImManager::TickCount() {
    using namespace std::chrono;
    return std::uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void CImManager::SetKeepOnTop(int onTop) {
    keepOnTop_ = onTop;
    for (WindowEntry& e : windows_) e.window->SetKeepOnTop(onTop);
    for (DialogEntry& e : dialogs_) e.dialog->SetKeepOnTop(onTop);
}

void CImManager::SetConnected(int connected) {
    // Ids are the connection's: a window's member is found again by name,
    // and a search asked on the connection that went answers nothing now.
    if (connected != connected_) {
        members_.NewConnection();
        held_.clear();
    }
    connected_ = connected;
    std::string text = adapter_ ? adapter_->GetObjectText(0) : std::string();
    // Another member signed on: his conversations are not this one's.
    if (text != ownText_) CloseAll();
    ownText_ = text;
}

void CImManager::ReturnToActive() {
    if (IsAway() && frame_) frame_->SetActiveMode();
}

void CImManager::RequestAdvert() {
    std::snprintf(g_advert, sizeof g_advert, "%s/ad/", advertBase_.c_str());
    if (windows_.size() == 1 && frame_) frame_->PostAdvert(g_advert);
}

int CImManager::SendToMember(const ZuMemberRef& member, std::uint16_t requestNumber, const std::string& text,
                             const unsigned char* body, std::uint32_t length, int remember) {
    if (!adapter_ || !member.IsPresent() || member.Connection() != members_.Connection()) return -1;
    if (remember) AddRemembered(member, text);
    return adapter_->SendData(member.Id(), requestNumber, text, body, length);
}

std::uint32_t CImManager::CurrentIdOf(const ZuMemberRef& member) {
    CBuddyList* list = GetList();
    std::uint32_t listed = list && member.IsSet() ? list->GetMemberId(member.Name()) : 0;
    if (listed) return listed;
    return member.IsPresent() && member.Connection() == members_.Connection() ? member.Id() : 0;
}

void CImManager::ReachMember(const void* owner, const std::string& memberName,
                             std::function<void(const ZuMemberRef&)> then) {
    CBuddyList* list = GetList();
    const std::uint32_t listed = list && !memberName.empty() ? list->GetMemberId(memberName) : 0;
    if (listed) {
        then(members_.Make(listed, memberName));
        return;
    }
    // Past the bound of waiting searches the oldest ends as unanswered: a
    // server that answers none never stops the user's sends.
    if (adapter_ && connected_ && !memberName.empty() && held_.size() >= kMaxHeldSends) EndHeld(0);
    if (!adapter_ || !connected_ || memberName.empty() || held_.size() >= kMaxHeldSends) {
        then(ZuMemberRef());
        return;
    }
    // The name is all that still means him: the server is asked who holds
    // it now (a few records, since it answers names that begin so).
    const std::uint32_t request = NewRequestValue();
    held_.push_back({request, owner, memberName, std::move(then), TickCount()});
    if (adapter_->Locate(4, memberName, 0, 1, request) != 0) {
        EndHeld(held_.size() - 1);
        return;
    }
    ScheduleWake();
}

void CImManager::EndHeld(std::size_t index) {
    // Out before it runs: what it shows may send again.
    std::function<void(const ZuMemberRef&)> ended = std::move(held_[index].then);
    held_.erase(held_.begin() + std::ptrdiff_t(index));
    ended(ZuMemberRef());
}

void CImManager::ScheduleWake() {
    const std::uint32_t now = TickCount();
    std::uint32_t next = 0;
    for (const HeldSend& send : held_) {
        const std::uint32_t waited = now - send.since;
        const std::int32_t span = std::int32_t(waited);
        const std::uint32_t left = span < 0 ? kAnswerWaitMs : waited >= kAnswerWaitMs ? 1 : kAnswerWaitMs - waited;
        if (!next || left < next) next = left;
    }
    WakeIn(next);
}

void CImManager::OnWake() {
    const std::uint32_t now = TickCount();
    // One at a time: each may send again and change the list.
    for (;;) {
        std::size_t due = 0;
        // Compared as a signed span, so that a send made while an earlier
        // one ended (after now) is not due.
        while (due < held_.size() && std::int32_t(now - held_[due].since) < std::int32_t(kAnswerWaitMs)) ++due;
        if (due == held_.size()) break;
        EndHeld(due);
    }
    ScheduleWake();
}

void CImManager::DropHeldFor(const void* owner) {
    for (std::size_t i = held_.size(); i-- > 0;)
        if (held_[i].owner == owner) held_.erase(held_.begin() + std::ptrdiff_t(i));
}

void CImManager::OnPresence(int online, std::uint32_t memberId, const std::string& memberName) {
    if (memberId == 0) return;
    if (online)
        members_.Seen(memberId, memberName);
    else
        members_.Left(memberId);
}

int CImManager::SendData(const ZuMemberRef& member, std::uint16_t requestNumber, const std::string& text,
                         const unsigned char* body, std::uint32_t length) {
    if (!adapter_) return NotAttached;
    const std::uint32_t id = CurrentIdOf(member);
    if (!id) return -1;
    return adapter_->SendData(id, requestNumber, text, body, length);
}

int CImManager::SendFromWindow(const IMessageWindow* window, std::uint16_t requestNumber, const std::string& text,
                               const unsigned char* body, std::uint32_t length) {
    if (!adapter_) return NotAttached;
    CBuddyList* list = GetList();
    if (!list || !list->IsReady()) {
        PwMessageBox(PwLoadString(IDS_PW_DISCONNECTED_RECONNECT));
        return NotAttached;
    }
    std::string kept(body ? reinterpret_cast<const char*>(body) : "", body ? length : 0);
    ReachWindowMember(window, [this, requestNumber, text, kept](WindowEntry& entry) {
        entry.window->AddLine(GetOwnName(), text, 1);
        SendToMember(entry.member, requestNumber, text, Data(kept), std::uint32_t(kept.size()), 0);
    });
    return 0;
}

void CImManager::ReachWindowMember(const IMessageWindow* window, std::function<void(WindowEntry&)> send) {
    int i = FindWindowByWindow(window);
    if (i < 0) return;
    // The member is found again by his member name (a display name could
    // belong to somebody else), never under the id he wrote from, which the
    // server may have given to someone who has not written since.
    const std::uint32_t serial = windows_[std::size_t(i)].serial;
    ReachMember(window, windows_[std::size_t(i)].memberName, [this, serial, send](const ZuMemberRef& member) {
        int w = FindWindowBySerial(serial);
        if (w < 0) return;
        WindowEntry& entry = windows_[std::size_t(w)];
        if (!member.IsSet()) {
            entry.window->AddLine(std::string(), Format(IDS_PW_NOT_ONLINE, entry.name), 0);
            return;
        }
        entry.member = member;
        entry.memberId = member.Id();
        send(entry);
    });
}

int CImManager::SendFromDialog(const ISendDialog* dialog, const std::string& text) {
    int i = FindDialogByWindow(dialog);
    if (i < 0 || !adapter_) return 0;
    DialogEntry& entry = dialogs_[std::size_t(i)];
    if (entry.found.IsPresent()) return SendToMember(entry.found, ImRequestNumber, text, nullptr, 0, 1) == 0;
    // Once it is sent the dialog goes: what answers the search needs only
    // the name.
    SendByName(entry.memberName, entry.memberName, text, std::string());
    return 1;
}

void CImManager::SendByName(const std::string& memberName, const std::string& shownName, const std::string& text,
                            const std::string& body) {
    ReachMember(nullptr, memberName, [this, shownName, text, body](const ZuMemberRef& member) {
        if (!member.IsSet() || SendToMember(member, ImRequestNumber, text, Data(body), std::uint32_t(body.size()), 1) != 0)
            PwMessageBox(Format(IDS_PW_NOT_ONLINE, shownName));
    });
}

void CImManager::OnMemberData(std::uint32_t senderId, const std::string& senderName, std::uint16_t,
                              std::uint32_t recipientId, std::uint16_t requestNumber, const std::string& text,
                              const unsigned char* data, std::uint32_t length) {
    // The sender names the id's holder now: a window with someone who held
    // it before is his no longer.
    members_.Seen(senderId, senderName);
    std::uint32_t kind = 0;
    TmyNdrIn in(data ? length : 0, data);
    if (length >= 4) in.GetU32(&kind);
    if (kind == 1) {
        std::string message, email;
        if (!in.GetString(&message)) message.clear();
        if (!in.GetString(&email)) email.clear();
        ShowAwayNotice(senderName, message, email, members_.Make(senderId, senderName));
        RemoveRemembered(senderId, senderName);
        return;
    }
    if (kind == 2) {
        ShowIncoming(senderId, senderName, recipientId, text, nullptr, 0);
        return;
    }
    if (!connected_ || requestNumber != ImRequestNumber) return;
    if (IsAway()) {
        SendAwayAnswer(members_.Make(senderId, senderName));
        return;
    }
    ShowIncoming(senderId, senderName, recipientId, text, data, length);
}

int CImManager::SendAwayAnswer(const ZuMemberRef& member) {
    CSettings* settings = GetSettings();
    std::string away = settings ? settings->GetAwayMessage() : std::string();
    std::string email = settings ? settings->GetAwayEmail() : std::string();
    return SendAutomaticAnswer(member, away, ImAwayBody(away, email));
}

int CImManager::SendAutomaticAnswer(const ZuMemberRef& member, const std::string& text, const std::string& body) {
    const std::uint32_t memberId = member.Id();
    // An answer that cannot go takes nothing from the sender's allowance:
    // he is answered once the tracker is connected again.
    if (!adapter_ || !connected_) return 0;
    const std::uint32_t now = TickCount();
    if (!awayPace_.MayReply(memberId, now)) {
        AwayAnswerWithheld(memberId);
        return 0;
    }
    if (SendData(member, ImRequestNumber, text, Data(body), std::uint32_t(body.size())) != 0) return 0;
    awayPace_.Answered(memberId, now);
    return 1;
}

void CImManager::ShowIncoming(std::uint32_t senderId, const std::string& senderName, std::uint32_t recipientId,
                              const std::string& text, const unsigned char* body, std::uint32_t length) {
    std::string name = senderName;
    int listed = hook_ ? hook_->ToDisplayName(&name) : 0;
    std::uint32_t own = GetOwnId();
    IMessageWindow* window = nullptr;
    if (recipientId == own) {
        int i = FindWindowOfSender(senderId, senderName);
        if (i >= 0) {
            window = windows_[std::size_t(i)].window;
        } else {
            // The answer to a line the user sent is his own conversation;
            // any other new sender opens one of the bounded windows. Only
            // lines the user sent are remembered, so a peer cannot make
            // himself the user's own by what he sends.
            const bool usersOwn = senderId == own || FindRemembered(senderId, senderName) >= 0;
            if (!usersOwn && !fromOthers_.MayOpen()) {
                MessageWindowRefused(senderId);
                return;
            }
            window = OpenMessageWindow(senderId, name, listed, ZuNormalizeName(senderName));
            // Counted by the window, which keeps its number whatever id its
            // member writes from next.
            if (window && !usersOwn) fromOthers_.Opened(windows_.back().serial);
        }
    } else {
        // The user's own line from elsewhere: the window whose member holds
        // that id now.
        for (const WindowEntry& entry : windows_)
            if (entry.member.IsPresent() && entry.member.Id() == recipientId) window = entry.window;
    }
    if (!window) return;
    int r = FindRemembered(senderId, senderName);
    if (r >= 0) {
        window->AddLine(GetOwnName(), remembered_[std::size_t(r)].second, 1);
        RemoveRemembered(senderId, senderName);
    }
    window->AddLine(name, ImMessageText(text, body, length), senderId == own ? 1 : 0);
}

void CImManager::OnDeliveryFailed(std::uint32_t memberId, int reason) {
    // Nobody takes that id now: whoever held it has left, and what was
    // kept for him goes with him.
    members_.Left(memberId);
    for (std::size_t i = remembered_.size(); i-- > 0;)
        if (!remembered_[i].first.IsPresent()) remembered_.erase(remembered_.begin() + std::ptrdiff_t(i));
    if (reason != NoMessageReason) PwMessageBox(Format(IDS_PW_NOT_ONLINE, "This person"));
}

int CImManager::QueryAvailability(const std::string& name, ISendDialog* dialog) {
    if (!adapter_) return NotAttached;
    int i = FindDialogByWindow(dialog);
    if (i < 0) return NotAttached;
    std::string member = name;
    if (hook_) hook_->ToMemberName(&member);
    DialogEntry& entry = dialogs_[std::size_t(i)];
    entry.requestId = std::int32_t(NewRequestValue());
    entry.queriedName = member;
    return adapter_->Locate(1, member, 0, 1, std::uint32_t(entry.requestId)) & 0xFFFF;
}

std::uint32_t CImManager::NewRequestValue() {
    // Positive, so that it reads the same as a dialog's signed request id;
    // never 0, which stands for no request.
    lastRequest_ = lastRequest_ >= 0x7FFFFFFFu ? 1 : lastRequest_ + 1;
    return lastRequest_;
}

int CImManager::LookUpMember(const std::string& name) {
    if (!adapter_) return NotAttached;
    lookupRequest_ = NewRequestValue();
    return adapter_->Locate(40, name, 0, 1, lookupRequest_);
}

void CImManager::OnMemberSearchResult(std::uint32_t count, std::uint32_t index, std::uint32_t requestValue,
                                      std::uint32_t memberId, const std::string& name, const std::string& second,
                                      const std::string& third, std::uint16_t type, const std::string& fourth,
                                      std::uint8_t community) {
    if (lookupRequest_ != 0 && requestValue == lookupRequest_) {
        std::string pending = frame_ ? frame_->GetPendingLookup() : std::string();
        std::string found;
        for (char c : name) {
            if (c == ' ') continue;
            found += ZuFoldNameByte(c);
        }
        if (!pending.empty() && found == pending) {
            // Answered: the records after this one are not the member.
            lookupRequest_ = 0;
            ImSearchRecord record;
            record.count = count, record.index = index, record.requestValue = requestValue;
            record.memberId = memberId, record.type = type, record.community = community;
            record.name = name, record.fullName = second, record.email = third, record.room = fourth;
            // The details are a dialog: shown once the library's event
            // that brought them has returned.
            // Every reply that names the member would be one more dialog:
            // one stands open and at most one waits behind it.
            PwOutsideLibraryEvents([this, record] {
                if (frame_) frame_->ShowMemberInfo(record);
            }, "member info");
        }
        else if (count == 0 || count == index) {
            lookupRequest_ = 0;
            if (frame_) frame_->MemberNotOnline();
        }
        return;
    }
    for (std::size_t h = 0; h < held_.size(); ++h) {
        if (held_[h].request != requestValue) continue;
        // The member the name means now, or nobody once the records end
        // without him.
        const bool him = memberId != 0 && ZuNormalizeName(name) == ZuNormalizeName(held_[h].memberName);
        if (!him && count != 0 && index < count) return;
        std::function<void(const ZuMemberRef&)> then = std::move(held_[h].then);
        held_.erase(held_.begin() + std::ptrdiff_t(h));
        if (him) members_.Seen(memberId, name);
        then(him ? members_.Make(memberId, name) : ZuMemberRef());
        return;
    }
    int i = FindDialogByRequest(std::int32_t(requestValue));
    if (i < 0) return;
    DialogEntry& entry = dialogs_[std::size_t(i)];
    std::uint32_t result = 0;
    if (count >= 2)
        PwMessageBox(PwLoadString(IDS_PW_MORE_THAN_ONE));
    // The member asked for when the server takes the two names for one:
    // canonical forms compared, accented letters as they are.
    else if (ZuNormalizeName(name) == ZuNormalizeName(entry.queriedName))
        result = memberId;
    if (result) entry.found = members_.Make(result, name);
    ISendDialog* dialog = entry.dialog;
    entry.requestId = 0;
    entry.queriedName.clear();
    dialog->SetAvailability(result);
}

void CImManager::ShowAwayNotice(const std::string& name, const std::string& awayMessage,
                                const std::string& awayEmail, const ZuMemberRef& member) {
    const std::uint32_t memberId = member.Id();
    // One notice at a time: a peer could otherwise stack dialogs by
    // sending answers while one is open.
    if (noticeOpen_) return;
    std::uint32_t now = NowMilliseconds();
    if (!noticePace_.MayShow(memberId, now)) return;
    noticeOpen_ = true;
    // The line the away member did not read is offered as the message to
    // leave; it is taken now, since the caller forgets it next.
    std::string text;
    int remembered = FindRemembered(memberId, member.Name());
    if (remembered >= 0) text = remembered_[std::size_t(remembered)].second;
    // The notice is a dialog: it waits until the library's event that
    // brought the answer has returned.
    bool given = PwOutsideLibraryEvents([this, name, awayMessage, awayEmail, member, text, now] {
        AnswerAwayNotice(name, awayMessage, awayEmail, member, text, now);
    });
    if (!given) noticeOpen_ = false;
}

void CImManager::AnswerAwayNotice(const std::string& name, const std::string& awayMessage,
                                  const std::string& awayEmail, const ZuMemberRef& member, std::string text,
                                  std::uint32_t asked) {
    int useEmail = 0;
    // The address is the away member's choice: the notice shows the one the
    // user's text would be mailed to, and that one is used.
    const std::string address = awayEmail.empty() ? name : awayEmail;
    if (RunAwayNotice(name, awayMessage, address, &text, &useEmail)) {
        if (useEmail)
            SendEmail(text, member.Id(), address);
        else
            LeaveMessage(member, name, text);
    }
    noticeOpen_ = false;
    noticePace_.Shown(member.Id(), asked);
}

int CImManager::SendEmail(const std::string& message, std::uint32_t, const std::string& address) {
    if (!adapter_) return NotAttached;
    TmyNdrOut out;
    out.PutString(address.substr(0, TmyNdrMaxString));
    out.PutString(message.substr(0, TmyNdrMaxString));
    std::uint32_t channel = 0, value = 0;
    std::uint16_t type = PwServiceMailRelay;
    if (adapter_->Request(&channel, &type, &value) != 0 || channel == 0) {
        PwMessageBox("Email service is currently not active.");
        return 1;
    }
    CSettings* settings = GetSettings();
    std::string own = settings ? settings->GetLastName() : std::string();
    return adapter_->Send(channel, 2, own, out.Data(), out.Length(), 0);
}

int CImManager::IsServiceOffered(std::uint16_t type) {
    if (!adapter_) return 0;
    std::uint32_t channel = 0, value = 0;
    return adapter_->Request(&channel, &type, &value) == 0 && channel != 0;
}

void CImManager::LeaveMessage(const ZuMemberRef& member, const std::string& shownName, const std::string& text) {
    TmyNdrOut out;
    out.PutU32(2);
    SendByName(member.Name(), shownName, text, Bytes(out));
}

int CImManager::OpenMessageTo(std::uint32_t memberId, const std::string& displayName,
                              const std::string& memberName) {
    if (!connected_) return 0;
    // The member's window or dialog by his member name: the id is only
    // whoever holds it now.
    int i = memberId ? FindWindowByName(memberName) : -1;
    if (i >= 0) {
        windows_[std::size_t(i)].window->Activate();
        return 1;
    }
    i = memberId ? FindDialogByName(memberName) : -1;
    if (i >= 0) {
        dialogs_[std::size_t(i)].dialog->Activate();
        return 1;
    }
    ISendDialog* dialog = OpenSendDialog(memberId, displayName, memberName);
    if (!dialog) return 0;
    dialog->Activate();
    return 1;
}

IMessageWindow* CImManager::OpenMessageWindow(std::uint32_t memberId, const std::string& name, int listed,
                                              const std::string& memberName) {
    IMessageWindow* window = NewMessageWindow(listed);
    if (!window) {
        PwMessageBox(PwLoadString(IDS_PW_CANNOT_CREATE_IM));
        return nullptr;
    }
    window->SetPromoClient(promo_);
    if (!window->Create(memberId, name, this, conference_, parent_)) {
        window->Dispose();
        PwMessageBox(PwLoadString(IDS_PW_CANNOT_CREATE_IM));
        return nullptr;
    }
    window->SetKeepOnTop(keepOnTop_);
    int x = 0, y = 0;
    CascadeWindowPosition(&x, &y);
    window->MoveTo(x, y);
    if (++lastSerial_ == 0) ++lastSerial_;
    windows_.push_back({window, memberId, name, memberName, members_.Make(memberId, memberName), lastSerial_});
    ++openCount_;
    return window;
}

ISendDialog* CImManager::OpenSendDialog(std::uint32_t memberId, const std::string& displayName,
                                        const std::string& memberName) {
    ISendDialog* dialog = NewSendDialog();
    if (!dialog || !dialog->Create(memberId, displayName, memberName, this, parent_)) {
        if (dialog) dialog->Dispose();
        PwMessageBox(PwLoadString(IDS_PW_CANNOT_CREATE_NEW_IM));
        return nullptr;
    }
    dialog->SetKeepOnTop(keepOnTop_);
    int x = 0, y = 0;
    CascadeDialogPosition(&x, &y);
    dialog->MoveTo(x, y);
    dialogs_.push_back({dialog, memberId ? memberName : std::string(), 0, std::string(), ZuMemberRef()});
    return dialog;
}

namespace {

template <class Entries, class Get>
void Cascade(const Entries& entries, Get window, int step, int bx, int by, int* x, int* y) {
    for (int k = 0; k <= 5; ++k) {
        int px = bx + k * (step + 5), py = by + k * (step + 5);
        bool free = true;
        for (const auto& e : entries) {
            int wx = 0, wy = 0;
            if (!window(e)->GetPosition(&wx, &wy)) continue;
            int dx = px > wx ? px - wx : wx - px, dy = py > wy ? py - wy : wy - py;
            if (!(dx > step && dy > step)) {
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

}  // namespace

void CImManager::CascadeWindowPosition(int* x, int* y) {
    int step = 0, bx = 0, by = 0;
    WindowGeometry(&step, &bx, &by);
    Cascade(windows_, [](const WindowEntry& e) { return e.window; }, step, bx, by, x, y);
}

void CImManager::CascadeDialogPosition(int* x, int* y) {
    int step = 0, bx = 0, by = 0;
    DialogGeometry(&step, &bx, &by);
    Cascade(dialogs_, [](const DialogEntry& e) { return e.dialog; }, step, bx, by, x, y);
}

int CImManager::FindWindowByName(const std::string& memberName) const {
    const std::string name = ZuNormalizeName(memberName);
    for (std::size_t i = 0; i < windows_.size(); ++i)
        if (!name.empty() && ZuNormalizeName(windows_[i].memberName) == name) return int(i);
    return -1;
}

int CImManager::FindWindowBySerial(std::uint32_t serial) const {
    for (std::size_t i = 0; i < windows_.size(); ++i)
        if (windows_[i].serial == serial) return int(i);
    return -1;
}

int CImManager::FindWindowOfSender(std::uint32_t senderId, const std::string& senderName) {
    const std::string name = ZuNormalizeName(senderName);
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        WindowEntry& entry = windows_[i];
        if (ZuNormalizeName(entry.memberName) != name) continue;
        if (!entry.member.IsMember(senderId, senderName) || entry.member.Connection() != members_.Connection()) {
            entry.member = members_.Make(senderId, senderName);
            entry.memberId = senderId;
        }
        return int(i);
    }
    return -1;
}

int CImManager::FindWindowByWindow(const IMessageWindow* window) const {
    for (std::size_t i = 0; i < windows_.size(); ++i)
        if (windows_[i].window == window) return int(i);
    return -1;
}

void CImManager::CloseMessageWindow(std::size_t i, int keep) {
    if (i >= windows_.size()) return;
    IMessageWindow* window = windows_[i].window;
    fromOthers_.Closed(windows_[i].serial);
    DropHeldFor(window);
    windows_.erase(windows_.begin() + std::ptrdiff_t(i));
    if (openCount_ > 0) --openCount_;
    window->Close();
    if (!keep) window->Dispose();
}

void CImManager::CloseMessageWindowOf(IMessageWindow* window, int keep) {
    int i = FindWindowByWindow(window);
    if (i >= 0) CloseMessageWindow(std::size_t(i), keep);
}

int CImManager::FindDialogByName(const std::string& memberName) const {
    const std::string name = ZuNormalizeName(memberName);
    for (std::size_t i = 0; i < dialogs_.size(); ++i)
        if (!name.empty() && ZuNormalizeName(dialogs_[i].memberName) == name) return int(i);
    return -1;
}

int CImManager::FindDialogByWindow(const ISendDialog* dialog) const {
    for (std::size_t i = 0; i < dialogs_.size(); ++i)
        if (dialogs_[i].dialog == dialog) return int(i);
    return -1;
}

int CImManager::FindDialogByRequest(std::int32_t requestId) const {
    for (std::size_t i = 0; i < dialogs_.size(); ++i)
        if (dialogs_[i].requestId == requestId && !dialogs_[i].queriedName.empty()) return int(i);
    return -1;
}

void CImManager::CloseSendDialog(std::size_t i, int keep) {
    if (i >= dialogs_.size()) return;
    ISendDialog* dialog = dialogs_[i].dialog;
    dialogs_.erase(dialogs_.begin() + std::ptrdiff_t(i));
    dialog->Close();
    if (!keep) dialog->Dispose();
}

void CImManager::CloseSendDialogOf(ISendDialog* dialog, int keep) {
    int i = FindDialogByWindow(dialog);
    if (i >= 0) CloseSendDialog(std::size_t(i), keep);
}

void CImManager::CloseAll() {
    while (!windows_.empty()) CloseMessageWindow(0, 0);
    while (!dialogs_.empty()) CloseSendDialog(0, 0);
    ClearRemembered();
    carried_.clear();
    held_.clear();
    // Invitations and a lookup of the member who signed off answer nobody
    // now.
    invitedRooms_.clear();
    lookupRequest_ = 0;
}

int CImManager::FindRemembered(std::uint32_t memberId, const std::string& memberName) const {
    for (std::size_t i = 0; i < remembered_.size(); ++i)
        if (remembered_[i].first.IsPresent() && remembered_[i].first.IsMember(memberId, memberName)) return int(i);
    return -1;
}

void CImManager::AddRemembered(const ZuMemberRef& member, const std::string& text) {
    // Lines for members who are gone answer nobody: they go first.
    for (std::size_t i = remembered_.size(); i-- > 0;) {
        if (!remembered_[i].first.IsPresent()) {
            remembered_.erase(remembered_.begin() + std::ptrdiff_t(i));
        } else if (remembered_[i].first.Is(member)) {
            remembered_[i].second = text;
            return;
        }
    }
    // Lines nobody answered are not kept without end: the oldest goes.
    if (remembered_.size() >= kMaxRemembered) remembered_.erase(remembered_.begin());
    remembered_.push_back({member, text});
}

void CImManager::RemoveRemembered(std::uint32_t memberId, const std::string& memberName) {
    int i = FindRemembered(memberId, memberName);
    if (i >= 0) remembered_.erase(remembered_.begin() + i);
}

// -- conferences from a conversation ------------------------------------

int CImManager::InviteToConference(const ZuMemberRef& member, const std::string& room) {
    if (!member.IsPresent()) return -1;
    TmyNdrOut out;
    out.PutU8(0xFE);
    out.PutU8(0x1E);
    out.PutString(room.substr(0, TmyNdrMaxString));
    CSettings* settings = GetSettings();
    std::string message = settings ? settings->GetInviteMsg() : std::string();
    // One offer per member; offers to members who are gone answer nobody.
    for (std::size_t i = invitedRooms_.size(); i-- > 0;)
        if (!invitedRooms_[i].first.IsPresent() || invitedRooms_[i].first.Is(member))
            invitedRooms_.erase(invitedRooms_.begin() + std::ptrdiff_t(i));
    if (invitedRooms_.size() >= kMaxRemembered) invitedRooms_.erase(invitedRooms_.begin());
    invitedRooms_.push_back({member, room});
    return SendToMember(member, ImRequestNumber, message, out.Data(), out.Length(), 1);
}

void CImManager::InviteFromWindow(const IMessageWindow* window, const std::string& room) {
    ReachWindowMember(window, [this, room](WindowEntry& entry) { InviteToConference(entry.member, room); });
}

int CImManager::FindInvited(std::uint32_t memberId, const std::string& memberName) const {
    for (std::size_t i = 0; i < invitedRooms_.size(); ++i)
        if (invitedRooms_[i].first.IsPresent() && invitedRooms_[i].first.IsMember(memberId, memberName)) return int(i);
    return -1;
}

void CImManager::OnConferenceInviteIm(int, std::uint32_t senderId, const std::string& senderName,
                                      const std::string& room, const std::string& text) {
    members_.Seen(senderId, senderName);
    TmyNdrOut out;
    out.PutU8(0xFE);
    out.PutU8(0x1F);
    out.PutString(room.substr(0, TmyNdrMaxString));
    std::string body = Bytes(out);
    CSettings* settings = GetSettings();
    if (IsAway() && settings) body += ImAwayBody(settings->GetAwayMessage(), settings->GetAwayEmail());
    // Drawn by the member's record, so paced as every other answer: a
    // member repeating it gets no answer each.
    SendAutomaticAnswer(members_.Make(senderId, senderName), std::string(), body);
    HandleConferenceOffer(senderId, senderName, room, text, 1);
}

void CImManager::OnConferenceInviteAnswer(std::uint32_t senderId, const std::string& senderName,
                                          const std::string& room, const std::string&, const unsigned char* rest,
                                          std::size_t restLength) {
    // Only the answer naming the room this member was invited to counts:
    // whoever holds his id now was offered nothing.
    members_.Seen(senderId, senderName);
    int invited = FindInvited(senderId, senderName);
    if (invited < 0 || invitedRooms_[std::size_t(invited)].second != room) return;
    invitedRooms_.erase(invitedRooms_.begin() + invited);
    TmyNdrIn in(rest ? std::uint32_t(restLength) : 0, rest);
    std::uint32_t kind = 0;
    if (in.GetU32(&kind) && kind == 1) {
        std::string message, email;
        if (!in.GetString(&message)) message.clear();
        if (!in.GetString(&email)) email.clear();
        ShowAwayNotice(senderName, message, email, members_.Make(senderId, senderName));
    }
    HandleConferenceOffer(senderId, senderName, room, std::string(), 0);
}

void CImManager::HandleConferenceOffer(std::uint32_t memberId, const std::string& memberName,
                                       const std::string& room, const std::string& message, int invitee) {
    if (!conference_) return;
    if (invitee) {
        // A peer's record never joins a room by itself: the invitation is
        // shown, and the user decides; the conversation is kept only when
        // he joins from it (CarryConversationInto), so an offer arriving
        // while another join waits takes nothing of that join's.
        conference_->ShowInvitation(room, message, memberId, memberName, 0);
        return;
    }
    Carry(memberId, memberName, GetOwnName(), room);
}

int CImManager::CarryConversationInto(std::uint32_t memberId, const std::string& memberName,
                                      const std::string& room) {
    return Carry(memberId, memberName, memberName, room);
}

int CImManager::Carry(std::uint32_t memberId, const std::string& memberName, const std::string& starter,
                      const std::string& room) {
    // The conversation with the member who holds that id under that name
    // now: a window with whoever held it before is not his.
    int i = -1;
    for (std::size_t k = 0; k < windows_.size() && i < 0; ++k)
        if (windows_[k].member.IsPresent() && windows_[k].member.IsMember(memberId, memberName)) i = int(k);
    if (!conference_ || i < 0) return 0;
    IMessageWindow* window = windows_[std::size_t(i)].window;
    CarriedConversation carried;
    window->GetRect(&carried.rect);
    window->SaveLines(&carried.lines);
    carried.starter = starter;
    carried.window = windows_[std::size_t(i)].serial;
    // Each waits for its join's answer; joins the server never answers
    // are not kept without end.
    if (carried_.size() >= kMaxRemembered) carried_.erase(carried_.begin());
    // A join number of the carry's own: 1 is the user's own rooms'.
    if (++lastCarry_ < 2) lastCarry_ = 2;
    const std::uint32_t request = lastCarry_;
    carried_[request] = std::move(carried);
    conference_->JoinByName(room, request);
    return 1;
}

void CImManager::CloseConversationWith(std::uint32_t requestId) {
    auto found = carried_.find(requestId);
    int i = found == carried_.end() ? -1 : FindWindowBySerial(found->second.window);
    if (i >= 0) CloseMessageWindow(std::size_t(i), 0);
}

int CImManager::CopyConversationToRoom(IConferenceRoomWindow* room, std::uint32_t requestId, ImRect* rect) {
    auto found = carried_.find(requestId);
    if (!room || found == carried_.end()) return 0;
    CarriedConversation carried = std::move(found->second);
    carried_.erase(found);
    for (const ImSavedLine& line : carried.lines) room->ReplayLine(line.speaker, line.text, line.attribute);
    const std::string& name = carried.starter;
    std::string starter = name.size() > 8 ? name.substr(0, 8) + ".." : name;
    room->AddLine(std::string(), Format(IDS_PW_INITIATED_CONFERENCE, starter), 0);
    if (rect) *rect = carried.rect;
    return 1;
}

void CImManager::OnConferenceUnsupported(std::uint32_t memberId, const std::string& memberName) {
    // The record says the member cannot take the conference the user
    // offered him: without an offer of the user's waiting for his answer,
    // it answers nothing and shows nothing (whoever holds the id of a
    // member offered one was offered nothing). The offer is answered once.
    members_.Seen(memberId, memberName);
    int offered = FindInvited(memberId, memberName);
    if (offered < 0) return;
    invitedRooms_.erase(invitedRooms_.begin() + offered);
    // The tracker's own notice, not a line the user sent: it is not
    // remembered, so the peer's next message is not taken for an answer
    // to the user.
    std::string text = PwLoadString(IDS_PW_SYSTEM_MESSAGE) + Format(IDS_PW_TRIED_CONFERENCE, GetOwnName());
    SendAutomaticAnswer(members_.Make(memberId, memberName), text, std::string());
    if (frame_) frame_->ShowNotice(Format(IDS_PW_NO_CONFERENCE, memberName));
}
