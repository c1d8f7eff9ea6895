// The flat client API over the protocol library. One session object holds
// the proxy settings, the places, the server connections and the callbacks;
// requests that need the server's answer create a wait and run the nested
// event loop until an event of the library completes it.
#include "ClientApi.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "ApiWaitLoop.h"
#include "TmyDebug.h"
#include "TmyOctets.h"
#include "TmySecret.h"
#include "TmyProxySettings.h"
#include "ZuAttributeSet.h"
#include "ZuBroadcast.h"
#include "ZuClientDispatcher.h"
#include "ZuClnPlc.h"
#include "ZuGroup.h"
#include "ZuNamedAttribute.h"
#include "ZuObjectRecord.h"
#include "ZuPerson.h"
#include "ZuPersonRecord.h"
#include "ZuPlaceInfoRecord.h"
#include "ZuServerConnection.h"

namespace {

// Each kind is a bit of its own, so kinds combine into masks: WaitEnter | WaitLogon is 258 and
// matches either kind but no connect.
enum WaitKind { WaitConnect = 1, WaitEnter = 2, WaitLogon = 256 };
const std::uint16_t kRequestId = 32001;
// Result of a wait that a newer request replaced, whose place or connection was deleted, or that
// ended because the program was told to quit.
const int kCancelled = 8;
// A wait that outlasts its limit (a server that takes the connection and
// says nothing) ends as a lost connection, which the session retries.
const int kWaitTimedOut = 240;
// How long one round of a wait may run before the limit is looked at.
const unsigned kWaitRoundMs = 50;
// The text getters return this instead of null, so a caller can read the result without a test.
const char* const kEmpty = "";

// A null text gives an empty one. The cast to unsigned char is needed because tolower is undefined
// for negative values, which bytes above 0x7f have where char is signed.
std::string Lower(const char* text) {
    std::string out = text ? text : "";
    for (char& c : out) c = char(std::tolower((unsigned char)c));
    return out;
}

// One blocking call that waits for its answer. NewWait allocates it, an event clears active and
// fills in the result, and the RunWait that watches it copies the result out and frees it through
// DropWait. Events only mark a wait and must not delete it, since RunWait still reads it.
struct CApiWait {
    bool active = true;
    int cancelMask = 0;
    int kind = 0;
    std::uint16_t id = kRequestId;
    // Compared by address only and never dereferenced: the connection for WaitConnect, the place
    // for WaitLogon and WaitEnter.
    void* owner = nullptr;
    int result = 0;
    // Depends on the kind: the own id after a logon, the area type (1024 or 1025) after an entry,
    // or the value that came with a disconnection.
    std::uint32_t value = 0;
    // Ended because its connection went; the connection's closed event
    // gives it the reason.
    bool connectionGone = false;
};

class CApiServerConnection;
class CApiClientPlace;

// A null member means the application did not register for that event; each report tests its
// member before the call. Assigning a fresh Callbacks therefore switches all reports off at once.
struct Callbacks {
    ClientApiConnectionClosedFn connectionClosed = nullptr;
    ClientApiLogonRefusedFn logonRefused = nullptr;
    ClientApiAttributeFn attributeRemoved = nullptr;
    ClientApiAttributeFn attributeSet = nullptr;
    ClientApiEnteredFn entered = nullptr;
    ClientApiTextsChangedFn textsChanged = nullptr;
    ClientApiAppearedFn appeared = nullptr;
    ClientApiDisappearedFn disappeared = nullptr;
    ClientApiMovedFn moved = nullptr;
    ClientApiBroadcastFn broadcast = nullptr;
    ClientApiDataFn data = nullptr;
    ClientApiDeliveryFailedFn deliveryFailed = nullptr;
    ClientApiServiceFn serviceAdded = nullptr;
    ClientApiServiceFn serviceRemoved = nullptr;
    ClientApiMemberMessageFn memberMessage = nullptr;
    ClientApiServiceDataFn serviceData = nullptr;
    ClientApiServerNoticeFn serverNotice = nullptr;
    ClientApiSearchResultFn searchResult = nullptr;
    ClientApiJoinedGroupFn joinedGroup = nullptr;
    ClientApiLeftGroupFn leftGroup = nullptr;
    ClientApiPersonContainerFn personEvent16 = nullptr;
    ClientApiPersonContainerFn personEvent17 = nullptr;
    ClientApiGroupCreatedFn groupCreated = nullptr;
    ClientApiGroupGoneFn groupGone = nullptr;
    ClientApiOwnEvent28Fn ownEvent28 = nullptr;
    ClientApiPersonTypeFn personEvent24 = nullptr;
    ClientApiOwnEvent15Fn ownEvent15 = nullptr;
    ClientApiPersonContainerFn personEvent19 = nullptr;
    ClientApiPersonFn personEvent20 = nullptr;
    ClientApiPlaceTreeEntryFn placeTreeEntry = nullptr;
    ClientApiPlaceListEntryFn placeListEntry = nullptr;
    ClientApiPlaceListStartFn placeListStart = nullptr;
};

// The one session of the program.
struct CApiSession {
    // Handed to Connect when a login opens a new connection. A login that finds a connection to
    // its host already open does not look at it.
    TmyProxySettings proxy;
    // Owned by the session until ClientApiShutdown. Being in this list is also the test of whether
    // a place still exists, which PlaceOf and RunWait rely on.
    std::vector<CApiClientPlace*> places;
    // Only connections that were established; one still connecting belongs to the ClientApiLogin
    // that made it and is added after its wait succeeded.
    std::vector<CApiServerConnection*> connections;
    // Connections whose close was reported; deleted once no event of the
    // library is being delivered any more.
    std::vector<CApiServerConnection*> closed;
    // The place the flat calls act on, as they take no place argument. Events set it before they
    // call back, so a call made inside a callback reaches the place the event came from.
    CApiClientPlace* current = nullptr;
    Callbacks callbacks;
    // Several can exist at once, because a callback run by one waiting call may start another.
    // They stay in order of creation.
    std::vector<CApiWait*> waits;
    bool started = false;
    // A depth and not a flag: a callback may run a nested wait that delivers further events, and
    // the outer event is still on the stack when the inner one returns.
    int delivering = 0;
};

CApiSession g_session;

// Marks an event of the library being delivered, during which nothing the
// library still holds on its stack may be deleted.
struct Delivering {
    Delivering() { ++g_session.delivering; }
    ~Delivering() { --g_session.delivering; }
};

// Ends all matching waits, where Complete ends only the first. The entries stay in the list, so
// the loop is not disturbed; each call that waits removes its own once control is back in its
// RunWait.
void EndWaits(void* owner, int kindMask, int code) {
    for (CApiWait* wait : g_session.waits)
        if (wait->active && wait->owner == owner && (wait->kind & kindMask)) {
            wait->active = false;
            wait->result = code;
        }
}

// The first active wait of the owner whose kind is in the mask.
CApiWait* FindWait(void* owner, int kindMask, std::uint16_t id = kRequestId) {
    // An id of 0xffff matches a wait with any id. Waits that have already ended are skipped, so a
    // late second answer cannot overwrite a result.
    for (CApiWait* wait : g_session.waits)
        if (wait->active && wait->owner == owner && (wait->kind & kindMask) && (id == 0xffff || wait->id == id))
            return wait;
    return nullptr;
}

// Returns whether a call was waiting. Callers use this to choose: a completed wait hands the code
// to the blocked call, while false leaves the event to be reported through a callback or dropped.
bool Complete(void* owner, int kindMask, int code, std::uint32_t value) {
    CApiWait* wait = FindWait(owner, kindMask);
    if (!wait) return false;
    wait->active = false;
    wait->result = code;
    wait->value = value;
    return true;
}

// Must be called before the request goes out, so that an answer delivered during the sending call
// already finds its wait. Older waits of the owner in cancelMask end with kCancelled first; a mask
// of 0 leaves them running.
CApiWait* NewWait(int kind, void* owner, int cancelMask) {
    if (cancelMask) EndWaits(owner, cancelMask, kCancelled);
    CApiWait* wait = new CApiWait;
    wait->kind = kind;
    wait->owner = owner;
    wait->cancelMask = cancelMask;
    g_session.waits.push_back(wait);
    return wait;
}

// Takes the wait out of the list before freeing it, as events walk that list. Called by RunWait,
// or directly when the request failed and RunWait is never entered.
void DropWait(CApiWait* wait) {
    auto& waits = g_session.waits;
    waits.erase(std::remove(waits.begin(), waits.end(), wait), waits.end());
    delete wait;
}

void DeleteClosedConnections();

// Read anew for each wait, with 60 seconds when the setting is absent.
int PwApiWaitSeconds() { return ReadDebugSetting("PW_WAIT_SECONDS", 60); }

// Runs the event loop until the wait ends or its limit passes; returns its
// result.
int RunWait(CApiWait* wait, std::uint32_t* value) {
    // Remembered by address only. The place may be deleted while the loop runs, so it is looked up
    // in the list before it is made current again.
    CApiClientPlace* before = g_session.current;
    // The steady clock keeps the limit right when the system time is changed. The limit is looked
    // at between rounds, so a wait may run over it by about one round.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(PwApiWaitSeconds());
    while (wait->active) {
        if (std::chrono::steady_clock::now() >= until) {
            wait->active = false;
            wait->result = kWaitTimedOut;
        } else if (!ClientApiWaitRound(kWaitRoundMs)) {
            // The round returned false because the program is quitting. Each nested wait must end
            // too, or the outer loop would never get to see the quit message.
            wait->active = false;
            wait->result = kCancelled;
        }
    }
    // Copied out before DropWait frees the wait. The value is written on failure as well, so
    // callers must look at the result before they use it.
    int result = wait->result;
    if (value) *value = wait->value;
    DropWait(wait);
    // Events made their own place current; the caller's comes back.
    if (std::find(g_session.places.begin(), g_session.places.end(), before) != g_session.places.end())
        g_session.current = before;
    // Connections that closed during the wait are freed here, unless this wait itself runs inside
    // a callback; then they stay queued for a later call.
    DeleteClosedConnections();
    return result;
}

// Keys that are not a pair give 0xffff for both halves, which tells the application that there is
// no position.
std::uint16_t KeyX(const ZuKey& key) { return key.IsPair() ? key.GetPair() : 0xffff; }
std::uint16_t KeyY(const ZuKey& key) { return key.IsPair() ? key.GetPairSecond() : 0xffff; }

// A connection to one host, which several places may share. The host is kept in lower case by
// ClientApiLogin, so lookups compare it with a lowered name.
class CApiServerConnection : public ZuServerConnection {
public:
    explicit CApiServerConnection(const std::string& host) : ZuServerConnection(0), host_(host) {}
    const std::string& Host() const { return host_; }
    int places = 0;

protected:
    void OnEstablished() override {
        Delivering d;
        // Wakes the ClientApiLogin that opened this connection. The wait's owner is this object,
        // so connects to other hosts that are under way are not touched.
        Complete(this, WaitConnect, 0, 0);
    }
    void OnClosed(int reason) override;

private:
    std::string host_;
};

// Turns the library's events on a member into flat callbacks. The overrides make the member's
// place current and then report, directly or through the Report functions that CApiGroup shares.
class CApiPerson : public ZuPerson {
public:
    void OnAppeared() override;
    void OnRemoving(const std::string& reason) override;
    void OnMoved(ZuObject* oldParent, const ZuKey& oldKey, std::uint16_t value) override;
    void OnData(ZuObject* sender, std::uint16_t requestNumber, const std::string& text, const TmyOctets& data) override;
    void OnAttributeSet(const ZuNamedAttribute& a) override;
    void OnAttributeRemoved(const ZuNamedAttribute& a) override;
    void OnTextsChanged() override;
    void OnAttention(ZuPerson* sender) override;
    void OnBecameLeader() override;
    void OnLeaderEnded() override;
    void OnActivity(ZuObject* object) override;
    void OnActivityEnd() override;
    void OnInvitedGroupCreated(ZuPerson* other, const ZuKey& oldKey, std::uint16_t requestNumber) override;
    void OnGroupCreated(std::uint16_t requestNumber) override;
    void OnDataChanged(TmyOctets* oldData) override;
    void OnRemovedFromGroup(ZuObject* oldParent, const ZuKey& oldKey) override;
};

// The same translation for groups. The two fixed containers of a place are of this class too, so
// the code has to tell them from real groups by IsOpenArea and IsOutside.
class CApiGroup : public ZuGroup {
public:
    ~CApiGroup() override;
    void OnAppeared() override;
    void OnRemoving(const std::string& reason) override;
    void OnMoved(ZuObject* oldParent, const ZuKey& oldKey, std::uint16_t value) override;
    // Set once a real group has appeared. The destructor tests it, so no end is reported for a
    // group that never appeared, nor for the two fixed containers.
    bool announced = false;
    void OnData(ZuObject* sender, std::uint16_t requestNumber, const std::string& text, const TmyOctets& data) override;
    void OnAttributeSet(const ZuNamedAttribute& a) override;
    void OnAttributeRemoved(const ZuNamedAttribute& a) override;
};

// Joins the library's place to the session: answers complete the waits that are owned by this
// place, and other events go to the callbacks. Callbacks run with Delivering held, so a callback
// that closes a connection only queues it.
class CApiClientPlace : public ZuClientPlace {
public:
    CApiClientPlace(ZuPerson* myself) : ZuClientPlace(myself, new CApiGroup, new CApiGroup), me_(myself) {}
    // The flat API's send by id; the tracker reaches it only through its
    // instant-message manager, which sends to a member where he is now.
    using ZuClientPlace::Whisper;
    ~CApiClientPlace() override;

    // The library creates its objects through these two, which is how members and groups that it
    // learns of from the server report through the classes above.
    ZuPerson* CreatePerson() override { return new CApiPerson; }
    ZuGroup* CreateGroup(std::uint32_t) override { return new CApiGroup; }

    // Keeps the count of places on both connections right. Naming the same connection again
    // returns early, since the count must not change then.
    void UseConnection(CApiServerConnection* connection) {
        if (apiConnection_ == connection) return;
        DropConnection();
        apiConnection_ = connection;
        if (apiConnection_) ++apiConnection_->places;
    }
    // Only forgets the connection; it neither signs off nor disconnects. A second call does
    // nothing, so the destructor may call it after OnClosed already has.
    void DropConnection() {
        if (apiConnection_) --apiConnection_->places;
        apiConnection_ = nullptr;
    }
    CApiServerConnection* ApiConnection() const { return apiConnection_; }
    std::string lastAddress;

    void OnSignedOn() override {
        Delivering d;
        // The own id becomes the wait's value, and ClientApiLogin returns it through ownId.
        Complete(this, WaitLogon, 0, me_->GetId());
    }
    void OnEnteredPlace(const ZuKey* key, std::uint16_t status, const std::string& text) override {
        Delivering d;
        g_session.current = this;
        // With a key the area is 1024 and the position is reported; without one it is 1025 and
        // both coordinates are 0xffff.
        std::uint16_t area = key ? 1024 : 1025;
        // This only marks the wait. The callback below still runs first, and the blocked
        // ClientApiEnter returns after this event has unwound.
        Complete(this, WaitEnter, 0, area);
        if (g_session.callbacks.entered)
            g_session.callbacks.entered(GetBodyName().c_str(), area, key ? KeyX(*key) : 0xffff,
                                        key ? KeyY(*key) : 0xffff);
    }
    void OnRequestDenied(std::uint16_t code) override {
        Delivering d;
        // The server's code becomes the result of ClientApiEnter. When no entry is waiting the
        // denial is dropped, as no callback exists for it.
        Complete(this, WaitEnter, code, 0);
    }
    void OnDisconnected(int reason, std::uint32_t value) override {
        Delivering d;
        g_session.current = this;
        // A refused logon, or a binding that ended while an entry waited:
        // the wait ends with the code; otherwise the application hears it.
        if (Complete(this, WaitLogon, reason, value)) return;
        if (Complete(this, WaitEnter, reason, value)) return;
        // Reached only when neither a logon nor an entry was waiting, so one disconnection is told
        // either as a return value or by this callback, not both. The host is empty once the
        // connection was let go.
        if (g_session.callbacks.logonRefused)
            g_session.callbacks.logonRefused(apiConnection_ ? apiConnection_->Host().c_str() : "", reason, value);
    }
    void OnConnectionGone() override {
        ZuClientPlace::OnConnectionGone();
        Delivering d;
        // The request never went out: the wait fails, with the
        // connection's own reason once its closed event follows.
        for (CApiWait* wait : g_session.waits)
            if (wait->active && wait->owner == this && (wait->kind & (WaitLogon | WaitEnter))) {
                // Done by hand and not by EndWaits because connectionGone has to be set too.
                // CApiServerConnection::OnClosed looks for that flag and replaces kCancelled by
                // the real reason.
                wait->active = false;
                wait->result = kCancelled;
                wait->connectionGone = true;
            }
    }
    void OnBroadcast(const ZuBroadcast& b) override {
        Delivering d;
        g_session.current = this;
        if (!g_session.callbacks.broadcast) return;
        std::uint16_t numbers[9];
        // The library counts from 1 and the array from 0: numbers[0] takes GetNumber(1) and
        // numbers[8] takes GetNumber(9).
        for (int i = 0; i < 9; ++i) numbers[i] = b.GetNumber(i + 1);
        g_session.callbacks.broadcast(b.GetText(1).c_str(), b.GetText(2).c_str(), b.GetText(3).c_str(),
                                      b.GetFirstOctets().Data(), b.GetFirstOctets().Length(),
                                      b.GetSecondOctets().Data(), b.GetSecondOctets().Length(),
                                      b.GetThirdOctets().Data(), b.GetThirdOctets().Length(), numbers);
    }
    void OnData(ZuObject* sender, std::uint16_t requestNumber, const std::string& text, const TmyOctets& data) override;
    // Reported as ordinary data with request number 5 and the own id as target. ClientApiSendData
    // treats 5 to a person the same way in the other direction.
    void whispered(const ZuPersonRecord& sender, const std::string& text, const TmyOctets& data,
                   const std::string&) override {
        Delivering d;
        g_session.current = this;
        if (g_session.callbacks.data)
            g_session.callbacks.data(sender.GetId(), sender.GetName().c_str(), std::uint16_t(sender.GetType()),
                                     me_->GetId(), 5, text.c_str(), data.Data(), data.Length());
    }
    void OnWhisperRefused(std::uint32_t target, int code) override {
        Delivering d;
        g_session.current = this;
        if (g_session.callbacks.deliveryFailed) g_session.callbacks.deliveryFailed(target, code);
    }
    // Reported like a refused whisper, under the member's id; the request number is not passed on.
    void OnMemberMessageRefused(std::uint32_t, std::uint32_t memberId, int code) override {
        OnWhisperRefused(memberId, code);
    }
    void OnLocateResult(std::uint32_t requestNumber, const std::string&, const TmyList& records) override {
        Delivering d;
        g_session.current = this;
        // Taken once, so one answer goes to one function throughout even if a callback registers
        // another.
        ClientApiSearchResultFn fn = g_session.callbacks.searchResult;
        if (!fn) return;
        std::uint32_t count = records.Count();
        if (count == 0) {
            // An empty answer still gives one call, with count and index 0, so the application
            // learns that its search has ended.
            fn(0, 0, requestNumber, 0, "", "", "", 0, "", 0);
            return;
        }
        TmyListIter it;
        std::uint32_t index = 0;
        for (records.Begin(&it); it.Current(); it.Next()) {
            const ZuLocationRecord* r = static_cast<const ZuLocationRecord*>(it.Current());
            // The index starts at 1 and the count is repeated in each call: three records arrive
            // as (3, 1), (3, 2), (3, 3), and equal numbers mark the last.
            fn(count, ++index, requestNumber, r->GetId(), r->GetName().c_str(), r->GetFullName().c_str(),
               r->GetLocation().c_str(), std::uint16_t(r->GetType()), r->GetPlaceAddress().c_str(),
               r->GetCommunity());
        }
    }
    void OnServiceAdded(const ZuServiceRecord& s) override {
        Delivering d;
        g_session.current = this;
        if (g_session.callbacks.serviceAdded) g_session.callbacks.serviceAdded(s.GetId(), std::uint16_t(s.GetType()));
    }
    void OnServiceRemoved(const ZuServiceRecord& s) override {
        Delivering d;
        g_session.current = this;
        if (g_session.callbacks.serviceRemoved)
            g_session.callbacks.serviceRemoved(s.GetId(), std::uint16_t(s.GetType()));
    }
    void OnMemberMessage(std::uint32_t requestNumber, const ZuPersonRecord& sender, std::uint16_t kind,
                         const std::string& text, const TmyOctets& data) override {
        Delivering d;
        g_session.current = this;
        if (g_session.callbacks.memberMessage)
            g_session.callbacks.memberMessage(sender.GetId(), sender.GetName().c_str(), std::uint16_t(sender.GetType()),
                                              kind, text.c_str(), data.Data(), data.Length(), requestNumber);
    }
    void OnServiceMessage(std::uint32_t requestNumber, const ZuServiceRecord& s, std::uint16_t kind,
                          const std::string& text, const TmyOctets& data) override {
        Delivering d;
        g_session.current = this;
        if (g_session.callbacks.serviceData)
            g_session.callbacks.serviceData(s.GetId(), std::uint16_t(s.GetType()), kind, text.c_str(), data.Data(),
                                            data.Length(), requestNumber);
    }
    void OnPlaceList(const TmyList& records, std::uint32_t, std::uint32_t b, std::uint32_t c) override {
        Delivering d;
        g_session.current = this;
        // The start is reported before any entry, also for an empty list. Note the order: the
        // third number of the event goes first, then the second.
        if (g_session.callbacks.placeListStart) g_session.callbacks.placeListStart(c, b);
        if (!g_session.callbacks.placeListEntry) return;
        TmyListIter it;
        std::uint32_t index = 0, count = records.Count();
        for (records.Begin(&it); it.Current(); it.Next()) {
            const ZuPlaceInfoRecord* r = static_cast<const ZuPlaceInfoRecord*>(it.Current());
            g_session.callbacks.placeListEntry(count, ++index, r->GetId(), r->GetName().c_str(),
                                               std::uint16_t(r->GetType()), r->GetUrl().c_str(), r->GetAudienceCount(),
                                               r->GetInstance(), r->GetCapacity(), r->GetPeopleCount());
        }
    }
    void OnObjectInfo(std::uint32_t value, const ZuObjectRecord& record, bool, std::uint16_t depth,
                      std::uint32_t) override {
        Delivering d;
        g_session.current = this;
        ClientApiPlaceTreeEntryFn fn = g_session.callbacks.placeTreeEntry;
        if (!fn) return;
        std::int32_t entry = 0;
        // The record itself is at depth 1. A depth of 3 gives a limit of 2, so the record and its
        // direct children are reported.
        ReportTree(fn, record, 1, depth ? depth - 1 : 0, std::uint16_t(value), &entry);
        // The closing row, with entry -1 and depth 0xffff, tells the application that the tree is
        // complete, as no count is sent beforehand.
        fn(-1, 0xffff, 0, "", 0, 0xffff, 0xffff, std::uint16_t(value));
    }
    void OnMessage22(std::uint32_t value, std::uint32_t, bool, std::uint16_t) override {
        Delivering d;
        g_session.current = this;
        // Sends the closing row alone, the same one that ends a tree in OnObjectInfo.
        if (g_session.callbacks.placeTreeEntry)
            g_session.callbacks.placeTreeEntry(-1, 0xffff, 0, "", 0, 0xffff, 0xffff, std::uint16_t(value));
    }
    // Depth first, each child right after its parent; entries deeper than
    // a limit other than 0 are left out, only containers are descended.
    static void ReportTree(ClientApiPlaceTreeEntryFn fn, const ZuObjectRecord& record, std::uint16_t depth,
                           int limit, std::uint16_t value, std::int32_t* entry) {
        if (limit && depth > limit) return;
        const ZuKey& key = record.GetKey();
        // A key that is a single number goes into the first value, with 0xffff in the second. KeyX
        // would give 0xffff for such a key, so it cannot be used here.
        std::uint16_t k1 = key.IsPair() ? key.GetPair() : key.IsNumber() ? key.GetNumber() : 0xffff;
        std::uint16_t k2 = key.IsPair() ? key.GetPairSecond() : 0xffff;
        // The counter is shared through the pointer, so numbers run on across all levels: a parent
        // is 1, its first child 2, that child's own first child 3.
        fn(++*entry, depth, record.GetId(), record.GetName().c_str(), std::uint16_t(record.GetType()), k1, k2, value);
        // Type 514 is 0x202 and 1024 is 0x400, so both have one of these bits and are descended
        // into; a type with none of them ends the branch here.
        if (!(record.GetType() & 0xe00)) return;
        TmyListIter it;
        for (record.GetChildren().Begin(&it); it.Current(); it.Next())
            ReportTree(fn, *static_cast<const ZuObjectRecord*>(it.Current()), std::uint16_t(depth + 1), limit, value,
                       entry);
    }
    void OnServerText(const std::string& text) override {
        Delivering d;
        g_session.current = this;
        if (g_session.callbacks.serverNotice) g_session.callbacks.serverNotice(text.c_str());
    }

private:
    ZuPerson* me_;
    CApiServerConnection* apiConnection_ = nullptr;
};

// Climbs to the topmost parent and looks for it among the session's places. The own person is
// matched directly as well, so it is found even while it hangs in no place. Null means that no
// listed place holds the object, and callers then leave the current place as it is.
CApiClientPlace* PlaceOf(ZuObject* object) {
    ZuObject* top = object;
    while (top && top->GetParent()) top = top->GetParent();
    for (CApiClientPlace* p : g_session.places)
        if (p == top || p->GetMyself() == object) return p;
    return nullptr;
}

// Common path for data sent to a place, a group or a person. The target must exist, while a
// missing sender is reported as id 0 with an empty name and type 0.
void ReportData(ZuObject* target, ZuObject* sender, std::uint16_t requestNumber, const std::string& text,
                const TmyOctets& data) {
    Delivering d;
    if (CApiClientPlace* place = PlaceOf(target)) g_session.current = place;
    if (!g_session.callbacks.data) return;
    g_session.callbacks.data(sender ? sender->GetId() : 0, sender ? sender->GetBodyName().c_str() : "",
                             sender ? std::uint16_t(sender->GetType()) : 0, target->GetId(), requestNumber,
                             text.c_str(), data.Data(), data.Length());
}

void ReportAttribute(ClientApiAttributeFn fn, ZuObject* object, const ZuNamedAttribute& a) {
    Delivering d;
    // The place becomes current even when no function is registered.
    if (CApiClientPlace* place = PlaceOf(object)) g_session.current = place;
    if (fn) fn(object->GetId(), a.GetId(), a.GetText().c_str());
}

// False also for an object without a parent, so such an object is not reported as appeared.
bool OutsideAnyGroup(ZuObject* object) {
    ZuObject* parent = object->GetParent();
    return parent && (parent->IsOpenArea() || parent->IsOutside());
}

void CApiClientPlace::OnData(ZuObject* sender, std::uint16_t requestNumber, const std::string& text,
                             const TmyOctets& data) {
    ReportData(this, sender, requestNumber, text, data);
}

// Tests the group bit: 514 is 0x202 and passes, while 1024 and 1025 (0x400 and 0x401) do not.
bool InGroup(ZuObject* container) { return container && (container->GetType() & 0x200); }

// An object appeared, or moved, outside any group (callback 18) or, for a
// person, into a group (callback 9).
void ReportArrival(ZuObject* object) {
    // Goes by the object's present parent, so it must run after the object was put there. A group
    // inside another group matches neither case and is not reported.
    const Callbacks& cb = g_session.callbacks;
    ZuObject* parent = object->GetParent();
    if (OutsideAnyGroup(object)) {
        if (cb.appeared)
            cb.appeared(object->GetId(), object->GetBodyName().c_str(), std::uint16_t(object->GetType()),
                        KeyX(object->GetKey()), KeyY(object->GetKey()));
    } else if (object->IsPerson() && InGroup(parent) && cb.joinedGroup) {
        cb.joinedGroup(object->GetId(), object->GetBodyName().c_str(), KeyX(object->GetKey()), KeyY(object->GetKey()),
                       parent->GetId(), parent->GetBodyName().c_str());
    }
}

// The counterpart for the container the object leaves.
void ReportDeparture(ZuObject* object, ZuObject* from) {
    // The container comes as an argument because during a move GetParent already gives the new
    // one. The tests mirror those of ReportArrival, so each arrival has its matching departure.
    const Callbacks& cb = g_session.callbacks;
    if (from && (from->IsOpenArea() || from->IsOutside())) {
        if (cb.disappeared) cb.disappeared(object->GetId(), object->GetBodyName().c_str(), std::uint16_t(object->GetType()));
    } else if (object->IsPerson() && InGroup(from) && cb.leftGroup) {
        cb.leftGroup(object->GetId(), object->GetBodyName().c_str(), from->GetId(), from->GetBodyName().c_str());
    }
}

void ReportMove(ZuObject* object, ZuObject* oldParent) {
    // The same container means only the position changed. Otherwise the change is told as leaving
    // and arriving: a member who goes from the open area into a group gives disappeared and then
    // joinedGroup, and on the way back leftGroup and then appeared.
    if (oldParent == object->GetParent()) {
        if (g_session.callbacks.moved)
            g_session.callbacks.moved(object->GetId(), std::uint16_t(object->GetType()), KeyX(object->GetKey()),
                                      KeyY(object->GetKey()));
        return;
    }
    ReportDeparture(object, oldParent);
    ReportArrival(object);
}

void MakeCurrent(ZuObject* object) {
    if (CApiClientPlace* place = PlaceOf(object)) g_session.current = place;
}

void CApiPerson::OnAppeared() {
    Delivering d;
    MakeCurrent(this);
    ReportArrival(this);
}
void CApiPerson::OnRemoving(const std::string&) {
    Delivering d;
    MakeCurrent(this);
    // Relies on the parent still being set when the library announces the removal; without one
    // nothing is reported.
    ReportDeparture(this, GetParent());
}
void CApiPerson::OnMoved(ZuObject* oldParent, const ZuKey&, std::uint16_t) {
    Delivering d;
    MakeCurrent(this);
    ReportMove(this, oldParent);
}
void CApiPerson::OnAttention(ZuPerson* sender) {
    Delivering d;
    MakeCurrent(this);
    // Told for the own person only; the same event on other members is ignored.
    if (g_session.callbacks.ownEvent15 && IsMyself())
        g_session.callbacks.ownEvent15(sender ? sender->GetId() : 0, sender ? sender->GetBodyName().c_str() : "");
}
void CApiPerson::OnBecameLeader() {
    Delivering d;
    MakeCurrent(this);
    // A leader without a container is reported with container id 0. OnLeaderEnded does the same.
    if (g_session.callbacks.personEvent16)
        g_session.callbacks.personEvent16(GetId(), GetParent() ? GetParent()->GetId() : 0);
}
void CApiPerson::OnLeaderEnded() {
    Delivering d;
    MakeCurrent(this);
    if (g_session.callbacks.personEvent17)
        g_session.callbacks.personEvent17(GetId(), GetParent() ? GetParent()->GetId() : 0);
}
void CApiPerson::OnActivity(ZuObject* object) {
    Delivering d;
    MakeCurrent(this);
    if (g_session.callbacks.personEvent19) g_session.callbacks.personEvent19(GetId(), object ? object->GetId() : 0);
}
void CApiPerson::OnActivityEnd() {
    Delivering d;
    MakeCurrent(this);
    if (g_session.callbacks.personEvent20) g_session.callbacks.personEvent20(GetId());
}
// Leading a new group: the group is reported, then the person and, for a
// one-on-one group, the other member as moved into it.
void ReportNewGroup(ZuPerson* person, ZuPerson* other) {
    // Reports in the order the application needs: it must know the group before it hears of
    // members joining it. Both creation events end here, and only the invited one passes another
    // member.
    Delivering d;
    MakeCurrent(person);
    // The new group is the person's parent by now. Without a parent there is nothing to report.
    ZuObject* group = person->GetParent();
    if (!group) return;
    const ZuKey& key = group->GetKey();
    if (g_session.callbacks.groupCreated) {
        const ZuGroup* g = group->AsGroup();
        // Not every container is a group object; one that is not gives capacity 0.
        g_session.callbacks.groupCreated(group->GetId(), group->GetBodyName().c_str(), std::uint16_t(group->GetType()),
                                         g ? g->GetCapacity() : 0, KeyX(key), KeyY(key));
    }
    ReportArrival(person);
    if (other && group->GetType() == 514) ReportArrival(other);
}
void CApiPerson::OnInvitedGroupCreated(ZuPerson* other, const ZuKey&, std::uint16_t) { ReportNewGroup(this, other); }
void CApiPerson::OnGroupCreated(std::uint16_t) { ReportNewGroup(this, nullptr); }
void CApiPerson::OnDataChanged(TmyOctets*) {
    Delivering d;
    MakeCurrent(this);
    // Tells only whose data changed and the type; neither the old nor the new bytes are passed on.
    if (g_session.callbacks.personEvent24) g_session.callbacks.personEvent24(GetId(), std::uint16_t(GetType()));
}
void CApiPerson::OnRemovedFromGroup(ZuObject*, const ZuKey&) {
    Delivering d;
    MakeCurrent(this);
    // The position is the one after the removal, since GetKey is read now and the old key is
    // ignored.
    if (g_session.callbacks.ownEvent28 && IsMyself())
        g_session.callbacks.ownEvent28(GetId(), KeyX(GetKey()), KeyY(GetKey()));
}

CApiGroup::~CApiGroup() {
    // An announced group's end is reported once, while its name is known.
    if (announced && g_session.callbacks.groupGone) {
        Delivering d;
        g_session.callbacks.groupGone(GetId(), GetBodyName().c_str(), std::uint16_t(GetType()));
    }
}
void CApiGroup::OnAppeared() {
    Delivering d;
    MakeCurrent(this);
    // Set before the arrival is reported. The open area and the outside are left out, as the
    // application does not see them as groups.
    if (!IsOpenArea() && !IsOutside()) announced = true;
    ReportArrival(this);
}
void CApiGroup::OnRemoving(const std::string&) {
    Delivering d;
    MakeCurrent(this);
    ReportDeparture(this, GetParent());
}
void CApiGroup::OnMoved(ZuObject* oldParent, const ZuKey&, std::uint16_t) {
    Delivering d;
    MakeCurrent(this);
    ReportMove(this, oldParent);
}
void CApiPerson::OnData(ZuObject* sender, std::uint16_t requestNumber, const std::string& text,
                        const TmyOctets& data) {
    ReportData(this, sender, requestNumber, text, data);
}
void CApiPerson::OnAttributeSet(const ZuNamedAttribute& a) { ReportAttribute(g_session.callbacks.attributeSet, this, a); }
void CApiPerson::OnAttributeRemoved(const ZuNamedAttribute& a) {
    ReportAttribute(g_session.callbacks.attributeRemoved, this, a);
}
void CApiPerson::OnTextsChanged() {
    Delivering d;
    if (CApiClientPlace* place = PlaceOf(this)) g_session.current = place;
    // Without a body there are no texts to read, so the event passes unreported.
    ZuPersonAttributeSet* body = GetPersonBody();
    if (body && g_session.callbacks.textsChanged)
        g_session.callbacks.textsChanged(GetId(), body->GetFullName().c_str(), body->GetLocation().c_str(),
                                         body->GetEmail().c_str());
}
void CApiGroup::OnData(ZuObject* sender, std::uint16_t requestNumber, const std::string& text,
                       const TmyOctets& data) {
    ReportData(this, sender, requestNumber, text, data);
}
void CApiGroup::OnAttributeSet(const ZuNamedAttribute& a) { ReportAttribute(g_session.callbacks.attributeSet, this, a); }
void CApiGroup::OnAttributeRemoved(const ZuNamedAttribute& a) {
    ReportAttribute(g_session.callbacks.attributeRemoved, this, a);
}

CApiClientPlace::~CApiClientPlace() {
    // Waits end first, so that a call blocked on this place returns kCancelled and does not run to
    // its limit. The sign-off follows while the connection is still held, and only then is the
    // connection let go.
    EndWaits(this, WaitConnect | WaitEnter | WaitLogon, kCancelled);
    SignOff();
    DropConnection();
}

void CApiServerConnection::OnClosed(int reason) {
    Delivering d;
    // A connect that failed is told by the login's return value alone. The connection is not
    // listed yet, and ClientApiLogin deletes it itself, so nothing below may run for it.
    if (Complete(this, WaitConnect, reason, 0)) return;
    // Places that sign on or enter through it stop waiting, with the code,
    // and let go of it before it is deleted.
    for (CApiClientPlace* place : g_session.places)
        if (place->ApiConnection() == this) {
            EndWaits(place, WaitLogon | WaitEnter, reason);
            // EndWaits skips waits that OnConnectionGone has already ended, so they get the reason
            // here. A reason of 0 is not copied, because it would turn the failed call into a
            // success.
            for (CApiWait* wait : g_session.waits)
                if (wait->owner == place && wait->connectionGone && reason) wait->result = reason;
            place->DropConnection();
        }
    auto& list = g_session.connections;
    // A connection that DeleteConnection already took off the list is not queued here, as being
    // queued twice would mean being deleted twice.
    if (std::find(list.begin(), list.end(), this) != list.end()) {
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        g_session.closed.push_back(this);
    }
    // Comes last, when the connection is off the list: a login from inside this callback opens a
    // new connection and does not pick up the dead one.
    if (g_session.callbacks.connectionClosed) g_session.callbacks.connectionClosed(host_.c_str(), reason);
}

void DeleteClosedConnections() {
    // An event further up the stack may belong to one of these connections, so nothing is freed
    // until the depth is back at 0.
    if (g_session.delivering) return;
    std::vector<CApiServerConnection*> closed;
    // Swapped out first, so that the loop walks a list which no event during a deletion can
    // change.
    closed.swap(g_session.closed);
    for (CApiServerConnection* c : closed) delete c;
}

void DeleteConnection(CApiServerConnection* connection) {
    for (CApiClientPlace* place : g_session.places)
        if (place->ApiConnection() == connection) {
            // The place is released in the same order as in its destructor: waits, sign-off,
            // connection.
            EndWaits(place, WaitLogon | WaitEnter, kCancelled);
            place->SignOff();
            place->DropConnection();
        }
    auto& list = g_session.connections;
    // Must come before Disconnect. Should that report the close at once, OnClosed finds the
    // connection unlisted and leaves freeing it to the lines below.
    list.erase(std::remove(list.begin(), list.end(), connection), list.end());
    connection->Disconnect();
    if (g_session.delivering) {
        g_session.closed.push_back(connection);
    } else {
        delete connection;
    }
}

CApiServerConnection* FindConnection(const std::string& host) {
    // An empty host takes the first connection, which serves callers that name none.
    for (CApiServerConnection* c : g_session.connections)
        if (host.empty() || c->Host() == host) return c;
    return nullptr;
}

// The length may equal ClientApiMaxText; one byte more is refused. Null counts as short, since
// callers replace it by an empty text.
bool TooLong(const char* text) { return text && std::strlen(text) > ClientApiMaxText; }

}  // namespace

extern "C" {

// Each of these functions fills one slot: a later call replaces the earlier function and null
// switches the report off. ClientApiInit empties the slots, so registering has to come after it.
void ClientApiOnConnectionClosed(ClientApiConnectionClosedFn fn) { g_session.callbacks.connectionClosed = fn; }
void ClientApiOnLogonRefused(ClientApiLogonRefusedFn fn) { g_session.callbacks.logonRefused = fn; }
void ClientApiOnAttributeRemoved(ClientApiAttributeFn fn) { g_session.callbacks.attributeRemoved = fn; }
void ClientApiOnAttributeSet(ClientApiAttributeFn fn) { g_session.callbacks.attributeSet = fn; }
void ClientApiOnEntered(ClientApiEnteredFn fn) { g_session.callbacks.entered = fn; }
void ClientApiOnTextsChanged(ClientApiTextsChangedFn fn) { g_session.callbacks.textsChanged = fn; }
void ClientApiOnAppeared(ClientApiAppearedFn fn) { g_session.callbacks.appeared = fn; }
void ClientApiOnDisappeared(ClientApiDisappearedFn fn) { g_session.callbacks.disappeared = fn; }
void ClientApiOnMoved(ClientApiMovedFn fn) { g_session.callbacks.moved = fn; }
void ClientApiOnBroadcast(ClientApiBroadcastFn fn) { g_session.callbacks.broadcast = fn; }
void ClientApiOnData(ClientApiDataFn fn) { g_session.callbacks.data = fn; }
void ClientApiOnDeliveryFailed(ClientApiDeliveryFailedFn fn) { g_session.callbacks.deliveryFailed = fn; }
void ClientApiOnServiceAdded(ClientApiServiceFn fn) { g_session.callbacks.serviceAdded = fn; }
void ClientApiOnServiceRemoved(ClientApiServiceFn fn) { g_session.callbacks.serviceRemoved = fn; }
void ClientApiOnMemberMessage(ClientApiMemberMessageFn fn) { g_session.callbacks.memberMessage = fn; }
void ClientApiOnServiceData(ClientApiServiceDataFn fn) { g_session.callbacks.serviceData = fn; }
void ClientApiOnServerNotice(ClientApiServerNoticeFn fn) { g_session.callbacks.serverNotice = fn; }
void ClientApiOnSearchResult(ClientApiSearchResultFn fn) { g_session.callbacks.searchResult = fn; }
void ClientApiOnJoinedGroup(ClientApiJoinedGroupFn fn) { g_session.callbacks.joinedGroup = fn; }
void ClientApiOnLeftGroup(ClientApiLeftGroupFn fn) { g_session.callbacks.leftGroup = fn; }
void ClientApiOnPersonEvent16(ClientApiPersonContainerFn fn) { g_session.callbacks.personEvent16 = fn; }
void ClientApiOnPersonEvent17(ClientApiPersonContainerFn fn) { g_session.callbacks.personEvent17 = fn; }
void ClientApiOnGroupCreated(ClientApiGroupCreatedFn fn) { g_session.callbacks.groupCreated = fn; }
void ClientApiOnGroupGone(ClientApiGroupGoneFn fn) { g_session.callbacks.groupGone = fn; }
void ClientApiOnOwnEvent28(ClientApiOwnEvent28Fn fn) { g_session.callbacks.ownEvent28 = fn; }
void ClientApiOnPersonEvent24(ClientApiPersonTypeFn fn) { g_session.callbacks.personEvent24 = fn; }
void ClientApiOnOwnEvent15(ClientApiOwnEvent15Fn fn) { g_session.callbacks.ownEvent15 = fn; }
void ClientApiOnPersonEvent19(ClientApiPersonContainerFn fn) { g_session.callbacks.personEvent19 = fn; }
void ClientApiOnPersonEvent20(ClientApiPersonFn fn) { g_session.callbacks.personEvent20 = fn; }
void ClientApiOnPlaceTreeEntry(ClientApiPlaceTreeEntryFn fn) { g_session.callbacks.placeTreeEntry = fn; }
void ClientApiOnPlaceListEntry(ClientApiPlaceListEntryFn fn) { g_session.callbacks.placeListEntry = fn; }
void ClientApiOnPlaceListStart(ClientApiPlaceListStartFn fn) { g_session.callbacks.placeListStart = fn; }

int ClientApiInit(std::uint32_t value) {
    // Runs on each call, even when the library is already started, so a second init drops the
    // registered functions but keeps places and connections.
    g_session.callbacks = Callbacks();
    if (g_session.started) return 0;
    int result = ZuClientDispatcher::Create(int(value), "Tmy32Sock");
    // Set only on success, so a failed init can be repeated and the other calls go on seeing the
    // library as not started.
    if (result == 0) g_session.started = true;
    return result;
}

int ClientApiCreatePlace(const char* first, const char* second, const char* third, const unsigned char* data,
                         std::uint32_t length, ClientApiPlace* out) {
    if (!g_session.started) return 1;
    CApiPerson* myself = new CApiPerson;
    myself->SetTextsLocal(first ? first : "", second ? second : "", third ? third : "");
    CApiClientPlace* place = new CApiClientPlace(myself);
    if (length && data) myself->SetData(std::make_unique<TmyOctets>(length, data, 1));
    g_session.places.push_back(place);
    // The new place becomes current, so a login that follows directly acts on it. The handle given
    // out is only borrowed; ClientApiShutdown deletes the place.
    g_session.current = place;
    if (out) *out = place;
    return 0;
}

int ClientApiUseDirect() {
    // Like the other settings calls here, this replaces the whole proxy setting and leaves open
    // connections alone; the next new connection takes it.
    g_session.proxy = TmyProxySettings(0);
    return 0;
}

int ClientApiSetSocks4Proxy(const char* host, std::uint16_t port, const char* userId) {
    g_session.proxy = TmyProxySettings(host ? host : "", port, userId ? userId : "");
    return 0;
}

int ClientApiSetSocks5Proxy(const char* host, std::uint16_t port, int authenticate, const char* user,
                            const char* password, std::uint16_t nameResolution) {
    g_session.proxy = TmyProxySettings(host ? host : "", port, authenticate, user ? user : "",
                                       password ? password : "", nameResolution);
    return 0;
}

int ClientApiSetHttpsProxy(const char* host, std::uint16_t port) {
    g_session.proxy = TmyProxySettings(host ? host : "", port, 443);
    return 0;
}

int ClientApiSetDirectPort(std::uint16_t port) {
    g_session.proxy = TmyProxySettings(port);
    return 0;
}

int ClientApiLogin(const char* host, const char* name, const char* password, std::uint16_t personType,
                   std::uint8_t community, std::uint32_t value1, std::uint32_t value2, std::uint32_t* ownId) {
    CApiClientPlace* place = g_session.current;
    if (!place || !host || !name) return 1;
    DeleteClosedConnections();
    std::string key = Lower(host);
    CApiServerConnection* connection = nullptr;
    // A second place that logs in to the same host shares the open connection and goes straight on
    // to the logon.
    for (CApiServerConnection* c : g_session.connections)
        if (c->Host() == key) connection = c;
    if (!connection) {
        connection = new CApiServerConnection(key);
        // The mask is 0 because a connection just made has no older waits to cancel.
        CApiWait* wait = NewWait(WaitConnect, connection, 0);
        int result = connection->Connect(key.c_str(), g_session.proxy);
        // RunWait frees the wait itself, so only a Connect that failed at once needs the DropWait.
        // Either way the wait is gone afterwards.
        if (result == 0) result = RunWait(wait, nullptr);
        else DropWait(wait);
        if (result != 0) {
            // The connection was never listed, so this is the one place that frees it, later if an
            // event is being delivered.
            connection->Disconnect();
            if (g_session.delivering) g_session.closed.push_back(connection);
            else delete connection;
            return result;
        }
        g_session.connections.push_back(connection);
    }
    // A new logon replaces a logon or entry of the same place that is still waiting; that older
    // call returns kCancelled once the nested loops unwind.
    CApiWait* wait = NewWait(WaitLogon, place, WaitLogon | WaitEnter);
    std::string secret = password ? password : "";
    TmyOctets data(std::uint32_t(secret.size()), secret.data(), 1);
    // Overwrites the plain text once data has been built from it, so it has to stay below that
    // line.
    TmyWipeSecret(secret);
    // Bound before the request goes out: if the connection closes during the logon, OnClosed finds
    // this place through it and ends the wait with the reason.
    place->UseConnection(connection);
    int result = place->SignOnWithData(connection, ZuObjectAddress(name, community, false), data, personType,
                                       value1, value2);
    if (result != 0) {
        DropWait(wait);
        return result;
    }
    std::uint32_t id = 0;
    result = RunWait(wait, &id);
    // On failure the value may be a number that came with the refusal, which must not be taken for
    // an id, so 0 is given.
    if (ownId) *ownId = result == 0 ? id : 0;
    return result;
}

int ClientApiClose(const char* host) {
    std::string key = Lower(host);
    bool found = false;
    // Walks a copy, because DeleteConnection takes entries out of the session's list.
    for (CApiServerConnection* c : std::vector<CApiServerConnection*>(g_session.connections))
        if (c->Host() == key) {
            DeleteConnection(c);
            found = true;
        }
    return found ? 0 : 2;
}

int ClientApiShutdown() {
    for (CApiClientPlace* place : std::vector<CApiClientPlace*>(g_session.places)) {
        // Taken off the list before it is deleted, so PlaceOf no longer finds it for events during
        // its destruction, and a RunWait further up does not make it current again.
        g_session.places.erase(std::remove(g_session.places.begin(), g_session.places.end(), place),
                               g_session.places.end());
        // The own person is not the library place's: it goes after it.
        ZuPerson* me = place->GetMyself();
        delete place;
        delete me;
    }
    g_session.current = nullptr;
    EndWaits(nullptr, WaitConnect | WaitEnter | WaitLogon, kCancelled);
    // Comes after the places, whose destructors still sign off through these connections.
    for (CApiServerConnection* c : std::vector<CApiServerConnection*>(g_session.connections)) DeleteConnection(c);
    DeleteClosedConnections();
    // Called from inside a callback, the library stays started, since its own code is still on the
    // stack; a later call can finish the work.
    if (g_session.started && !g_session.delivering) {
        ZuClientDispatcher::Destroy();
        g_session.started = false;
    }
    return 0;
}

int ClientApiLocate(std::uint32_t requestValue, const char* name, int flag1, int flag2, std::uint32_t count) {
    CApiClientPlace* place = g_session.current;
    if (!place || !place->IsSignedOn() || TooLong(name)) return 1;
    // Returns once the query is sent; the matches come through the search result callback. A
    // failed send gives 2, and a call that was not possible gives 1.
    return place->SendQuery(requestValue, name ? name : "", flag1 != 0, flag2 != 0, count) ? 2 : 0;
}

int ClientApiGetAttribute(const char* host, std::uint16_t attributeId, char* buffer, std::size_t size) {
    // Emptied first, so the buffer holds a valid text on the failing returns too.
    if (buffer && size) buffer[0] = '\0';
    CApiServerConnection* connection = FindConnection(Lower(host));
    if (!connection) return 1;
    ZuNamedAttribute* attribute = connection->GetServerAttributes().Find(attributeId);
    if (!attribute) return 1;
    if (buffer && size) {
        const std::string& text = attribute->GetText();
        // Leaves room for the terminator: a text of 10 bytes and a buffer of 8 give 7 bytes and
        // the zero. The cut is not reported; the call still returns 0.
        std::size_t n = std::min(text.size(), size - 1);
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
    }
    return 0;
}

int ClientApiSetOwnData(std::uint32_t, const unsigned char* data, std::uint32_t length) {
    CApiClientPlace* place = g_session.current;
    if (!place) return 1;
    return place->GetMyself()->SetData(std::make_unique<TmyOctets>(length, data, 1));
}

int ClientApiSetStrings(const char* first, const char* second, const char* third) {
    CApiClientPlace* place = g_session.current;
    if (!place) return 1;
    if (TooLong(first) || TooLong(second) || TooLong(third)) return 1;
    ZuPerson* myself = place->GetMyself();
    // Before the logon there is no server to tell, so the texts are only set locally and the call
    // succeeds.
    if (!place->IsSignedOn()) {
        myself->SetTextsLocal(first ? first : "", second ? second : "", third ? third : "");
        return 0;
    }
    return myself->SetTexts(first ? first : "", second ? second : "", third ? third : "");
}

int ClientApiEnter(const char* address, std::uint8_t subtype, std::uint16_t* areaType, std::uint16_t x,
                   std::uint16_t y) {
    CApiClientPlace* place = g_session.current;
    if (!place || !place->IsSignedOn() || !address || !areaType || TooLong(address)) return 1;
    // areaType is read here and written on success: 1024 asks for the position x, y, and other
    // values ask without one. The server may decide otherwise, so the caller should read it again
    // afterwards.
    std::uint16_t area = *areaType;
    ZuKey key(x, y);
    // Entering cancels an older entry or logon of this place, so its latest request is the one
    // that counts.
    CApiWait* wait = NewWait(WaitEnter, place, WaitLogon | WaitEnter);
    int result = place->RequestPlace(address, address, area == 1024 ? &key : nullptr,
                                     ZuCommunityRef(place->GetMyself()->GetCommunity()));
    if (result != 0) {
        DropWait(wait);
        return result;
    }
    place->lastAddress = address;
    std::uint32_t value = 0;
    result = RunWait(wait, &value);
    if (result == 0) *areaType = std::uint16_t(value);
    return result;
}

int ClientApiFindService(std::uint32_t* channel, std::uint16_t* serviceType, std::uint32_t* value) {
    CApiClientPlace* place = g_session.current;
    if (!place || !place->IsSignedOn() || !channel || !serviceType) return 1;
    // At least one of the two must be given; a 0 means not known. Given both, the service has to
    // match both, and the missing one is filled in from the record.
    if (!*channel && !*serviceType) return 1;
    ZuServerConnection* connection = place->GetConnection();
    if (!connection) return 1;
    ZuServiceRecord* record = nullptr;
    if (*channel && *serviceType) record = connection->FindService(*channel, *serviceType);
    else if (*channel) record = connection->FindServiceById(*channel);
    else record = connection->FindServiceByType(*serviceType);
    if (!record) return 703;
    *channel = record->GetId();
    *serviceType = std::uint16_t(record->GetType());
    if (value) *value = record->GetValue();
    return 0;
}

int ClientApiSendService(std::uint32_t channel, std::uint16_t messageType, const char* text,
                         const unsigned char* data, std::uint32_t length, std::uint32_t reference) {
    CApiClientPlace* place = g_session.current;
    // Does not wait: 1 means the call was not possible, 2 that sending failed, 0 that the message
    // went out.
    if (!place || !place->IsSignedOn() || TooLong(text)) return 1;
    return place->SendToMember(reference, channel, messageType, text ? text : "",
                               TmyOctets(length, data, 1)) ? 2 : 0;
}

int ClientApiSendData(std::uint32_t targetId, std::uint16_t requestNumber, const char* text,
                      const unsigned char* data, std::uint32_t length) {
    CApiClientPlace* place = g_session.current;
    if (!place || !place->IsSignedOn() || TooLong(text)) return 1;
    TmyOctets bytes(length, data, 1);
    // A target that is not in this place can only be reached by a whisper through the server. A
    // person who is here gets one as well for request number 5; the rest is sent to the object
    // itself.
    ZuObject* target = place->FindById(targetId);
    if (!target || (target->IsPerson() && requestNumber == 5))
        return place->Whisper(targetId, text ? text : "", bytes);
    return target->SendData(requestNumber, text ? text : "", bytes);
}

const char* ClientApiGetObjectName(std::uint32_t objectId) {
    CApiClientPlace* place = g_session.current;
    if (!place) return kEmpty;
    // Id 0 stands for the own person. An unknown id gives the empty text, not null.
    ZuObject* object = objectId ? place->FindById(objectId) : place->GetMyself();
    return object ? object->GetBodyName().c_str() : kEmpty;
}

const char* ClientApiGetObjectText(std::uint32_t objectId) {
    CApiClientPlace* place = g_session.current;
    if (!place) return kEmpty;
    ZuObject* object = objectId ? place->FindById(objectId) : place->GetMyself();
    // Places and groups share the id space with members, so the type is checked before the cast.
    // The text returned is the e-mail field, the last one that the texts-changed callback reports.
    ZuPerson* person = object && object->IsPerson() ? static_cast<ZuPerson*>(object) : nullptr;
    ZuPersonAttributeSet* body = person ? person->GetPersonBody() : nullptr;
    return body ? body->GetEmail().c_str() : kEmpty;
}

std::uint32_t ClientApiGetOwnId() {
    CApiClientPlace* place = g_session.current;
    // Gives 0 until the place is signed on, so an id from an earlier logon is not handed out.
    return place && place->IsSignedOn() ? place->GetMyself()->GetId() : 0;
}

// Not 0 inside a callback; during that time closed connections are only queued and
// ClientApiShutdown leaves the library running.
int ClientApiIsDelivering() { return g_session.delivering; }

std::uint32_t ClientApiGetPlaceId() {
    CApiClientPlace* place = g_session.current;
    return place && place->GetConnection() && place->GetConnection()->IsConnected() ? place->GetId() : 0;
}

}  // extern "C"
