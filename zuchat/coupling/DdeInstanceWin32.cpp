/*
 * Runs DDE conversations on the system's library for several instances that share one callback.
 * DdeCallbackProc finds the instance in the registry, by conversation handle or by service name,
 * and hands the transaction to OnTransaction for side 0 or to OnSimpleTransaction for other sides.
 * Those translate handles to text and bytes, call the virtual operations and turn the outcome into
 * the system's result. Our own transactions go out through TransactOn; on side 1 it waits on an
 * entry in the pending list, which the callback completes. Initialize enters an instance in the
 * registry and Uninitialize takes it out again. Registry and pending list are shared by the whole
 * process and have no lock.
 */
#include "DdeInstance.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <utility>

#include "AfxNestedLoops.h"
#include "AfxOtherPrograms.h"

namespace {

// The pointers are borrowed. An instance has to leave through RemoveInstance before it is freed,
// which Uninitialize sees to, called from the destructor as well.
struct Registry {
    std::vector<std::pair<CDdeInstance*, CDdeString>> services;
    std::vector<std::pair<CDdeInstance*, HCONV>> conversations;
    std::vector<CDdeInstance*> instances;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// In milliseconds, for the system's synchronous wait and for our own.
const DWORD kTimeout = 5000;

// A handle's text; the callback knows no instance before it routes, so any
// live one of the process may read it.
CDdeString TextOf(DWORD instance, HSZ handle) {
    if (!handle) return "<null>";
    // A DDE string has at most 255 characters, so this holds it with its terminator.
    char text[256];
    DWORD n = DdeQueryStringA(instance, handle, text, sizeof text, CP_WINANSI);
    if (n == 0) {
        // The callback passes instance 0, so its first query fails and the live instances are
        // tried in turn.
        for (CDdeInstance* other : TheRegistry().instances) {
            n = DdeQueryStringA(other->GetInstanceId(), handle, text, sizeof text, CP_WINANSI);
            if (n) break;
        }
        if (n == 0) return "<error>";
    }
    return CDdeString(text);
}

}  // namespace

void CDdeStringHandle::Assign(DWORD instance, const char* text) {
    // An earlier handle is freed first, with the instance that made it, before m_instance is
    // overwritten.
    Free();
    m_instance = instance;
    m_handle = DdeCreateStringHandleA(instance, text, CP_WINANSI);
}

void CDdeStringHandle::Free() {
    if (m_handle) DdeFreeStringHandle(m_instance, m_handle);
    m_handle = nullptr;
}

void CDdeRegistry::AddInstance(CDdeInstance* instance) {
    auto& list = TheRegistry().instances;
    if (std::find(list.begin(), list.end(), instance) == list.end()) list.push_back(instance);
}

void CDdeRegistry::AddService(CDdeInstance* instance, const CDdeString& name) {
    // The first instance to claim a name keeps it. A second claim is dropped, and FindByService
    // goes on giving the first.
    if (!FindByService(name)) TheRegistry().services.push_back({instance, name});
}

void CDdeRegistry::AddConversation(CDdeInstance* instance, HCONV conv) {
    if (!FindByConversation(conv)) TheRegistry().conversations.push_back({instance, conv});
}

void CDdeRegistry::RemoveConversation(HCONV conv) {
    auto& list = TheRegistry().conversations;
    list.erase(std::remove_if(list.begin(), list.end(), [conv](const auto& e) { return e.second == conv; }),
               list.end());
}

void CDdeRegistry::RemoveInstance(CDdeInstance* instance) {
    // All three lists are cleared, so that neither a service name nor a conversation handle can
    // lead the callback to this instance afterwards.
    Registry& r = TheRegistry();
    auto mine = [instance](const auto& e) { return e.first == instance; };
    r.services.erase(std::remove_if(r.services.begin(), r.services.end(), mine), r.services.end());
    r.conversations.erase(std::remove_if(r.conversations.begin(), r.conversations.end(), mine),
                          r.conversations.end());
    r.instances.erase(std::remove(r.instances.begin(), r.instances.end(), instance), r.instances.end());
}

CDdeInstance* CDdeRegistry::FindByService(const CDdeString& name) {
    for (const auto& e : TheRegistry().services)
        if (e.second == name) return e.first;
    return nullptr;
}

CDdeInstance* CDdeRegistry::FindByConversation(HCONV conv) {
    for (const auto& e : TheRegistry().conversations)
        if (e.second == conv) return e.first;
    return nullptr;
}

// Returned as a copy: a handler called while the callback loops over it may add or remove
// instances without upsetting the loop.
std::vector<CDdeInstance*> CDdeRegistry::Instances() { return TheRegistry().instances; }

void* CDdeInstance::ConnectHandle(const char* service, const char* topic) {
    CDdeStringHandle serviceHandle(m_instanceId, service);
    CDdeStringHandle topicHandle(m_instanceId, topic);
    return AfxDdeConnect(m_instanceId, serviceHandle.Get(), topicHandle.Get(), nullptr);
}

void CDdeInstance::DisconnectHandle(void* handle) { AfxDdeDisconnect(HCONV(handle)); }

DWORD CDdeInstance::PeerProcess(void* conversation) {
    if (!conversation) return 0;
    CONVINFO info = {};
    // The system reads the structure's size from cb, so it is set before the query.
    info.cb = sizeof info;
    // Without a partner window there is nothing to take the process from, and the answer is 0 for
    // unknown.
    if (!DdeQueryConvInfo(HCONV(conversation), QID_SYNC, &info) || !info.hwndPartner) return 0;
    DWORD process = 0;
    ::GetWindowThreadProcessId(info.hwndPartner, &process);
    return process;
}

namespace {

// A transaction of ours the peer has yet to answer, in the order begun: a
// wait may begin another inside it.
struct PendingTransaction {
    // Entries live on the stack of the TransactOn call that waits for them. The list holds only
    // pointers and owns nothing.
    const CDdeInstance* instance;
    HCONV conversation;
    DWORD id;
    bool wantsData;  // a request: the answer is data, not an acknowledgement
    // Ends the wait. It is set by an answer, or by EndPendingTransactions when none can come any
    // more.
    bool done;
    // Stays false when the transaction failed or was ended, which is how TransactOn tells these
    // from an answer.
    bool answered;
    CDdeBytes bytes;
};

std::vector<PendingTransaction*>& PendingTransactions() {
    static std::vector<PendingTransaction*> pending;
    return pending;
}

// The answer to one of our transactions; true when it was ours.
bool TakeAnswer(HCONV conversation, DWORD id, HDDEDATA data) {
    for (PendingTransaction* p : PendingTransactions()) {
        // An entry already ended is passed over, so a late answer cannot turn it into a success.
        if (p->conversation != conversation || p->id != id || p->done) continue;
        p->done = true;
        // The system passes null for a failed transaction. For a successful one without data it
        // passes TRUE, which is no data handle, so only a request's value is opened below.
        p->answered = data != nullptr;
        DWORD length = 0;
        // A request's data is the system's: what is kept is a copy.
        if (const BYTE* bytes = data && p->wantsData ? DdeAccessData(data, &length) : nullptr) {
            p->bytes.assign(bytes, bytes + length);
            DdeUnaccessData(data);
        }
        return true;
    }
    return false;
}

// The transactions of an instance (on one conversation of it, or on any
// when conversation is null) end unanswered: the instance or the
// conversation has gone, and no answer will come. The waits return at once.
void EndPendingTransactions(const CDdeInstance* instance, HCONV conversation) {
    for (PendingTransaction* p : PendingTransactions())
        if (p->instance == instance && (!conversation || p->conversation == conversation)) p->done = true;
}

}  // namespace

// The system's synchronous wait takes none of the messages other programs
// send meanwhile: a peer that sends to us before it answers (a browser
// opening a conversation to hand a link back, or reading one of our
// windows) and we would wait on each other until the time-out, losing its
// call and our answer both. The transaction is begun asynchronously and
// waited for in a wait that takes them.
bool CDdeInstance::TransactOn(void* handle, DdeTransaction type, const char* item, unsigned format, const void* data,
                              unsigned long size, CDdeBytes* answer) {
    // Indexed by the value of DdeTransaction, so the order here has to follow that enumeration.
    static const UINT kTypes[] = {XTYP_REQUEST, XTYP_ADVSTART, XTYP_POKE, XTYP_EXECUTE};
    CDdeStringHandle itemHandle;
    // Without an item the handle stays null.
    if (item) itemHandle.Assign(m_instanceId, item);
    // Only the instances that talk to a browser (side one) wait this way:
    // a browser calls back while it answers.
    if (m_side != 1) {
        HDDEDATA result = AfxDdeClientTransaction((LPBYTE)data, size, HCONV(handle), itemHandle.Get(), format,
                                                  kTypes[int(type)], kTimeout, nullptr);
        if (!result) return false;
        // Only a request yields a data handle. For the other types the result is just a non-zero
        // success value and must not be opened or freed.
        if (type != DdeTransaction::Request) return true;
        DWORD length = 0;
        const BYTE* bytes = DdeAccessData(result, &length);
        if (bytes) {
            if (answer) answer->assign(bytes, bytes + length);
            DdeUnaccessData(result);
        }
        // The data handle of a synchronous request belongs to the caller. The bytes were copied
        // out above, before this frees it.
        DdeFreeDataHandle(result);
        return bytes != nullptr;
    }
    // The zero is the transaction id, which the call below fills in. TakeAnswer needs it to match
    // the answer to this entry.
    PendingTransaction pending = {this, HCONV(handle), 0, type == DdeTransaction::Request, false, false, CDdeBytes()};
    if (!AfxDdeClientTransaction((LPBYTE)data, size, HCONV(handle), itemHandle.Get(), format, kTypes[int(type)],
                                 TIMEOUT_ASYNC, &pending.id))
        return false;
    auto& list = PendingTransactions();
    // Entered only once the transaction has begun, so the failure return above leaves no pointer
    // to this stack frame in the list.
    list.push_back(&pending);
    // What runs in the wait may end this instance (its holder closed): the
    // instance is then freed only once the wait has returned, and its
    // transactions end unanswered.
    AfxWaitForDdeAnswer(pending.done, kTimeout);
    // The entry must be out of the list before any of the returns below, as it goes with this
    // stack frame.
    list.erase(std::remove(list.begin(), list.end(), &pending), list.end());
    if (!pending.done) {
        // The time ran out. The system is told to drop the transaction, so that no late answer is
        // delivered for it.
        if (m_instanceId) DdeAbandonTransaction(m_instanceId, HCONV(handle), pending.id);
        return false;
    }
    // The wait ended without success: the peer refused, the conversation closed or the instance
    // was uninitialized.
    if (!pending.answered) return false;
    if (type == DdeTransaction::Request && answer) answer->swap(pending.bytes);
    return true;
}

// A derived class that needs its own overrides during the clean-up has to call Uninitialize in its
// own destructor, as CDdeClient does. The repeated call here then finds an id of 0 and empty
// lists.
CDdeInstance::~CDdeInstance() { Uninitialize(); }

bool CDdeInstance::Initialize(HINSTANCE, const char* service, DWORD* instanceId) {
    if (m_initialized) Uninitialize();
    // DdeInitialize makes a new instance only when the id is 0 on entry. Any other value would
    // mean an existing one.
    m_instanceId = 0;
    if (DdeInitializeA(&m_instanceId, DdeCallbackProc, 0, 0) != DMLERR_NO_ERROR) {
        m_instanceId = 0;
        Log("DDE: dde initialization failed");
        return false;
    }
    m_callback = DdeCallbackProc;
    // From here on a false return leaves the id and the registry entry in place. Uninitialize does
    // not look at m_initialized and so clears these too; CDdeClientHolder::Open reaches it through
    // Close.
    CDdeRegistry::AddInstance(this);
    if (instanceId) *instanceId = m_instanceId;
    // An instance without a service name only opens conversations itself. No name is entered in
    // the registry, so the callback finds no instance for a peer's connect.
    if (service && *service) {
        if (!BuildTopics()) {
            Log("DDE: dde initialization failed");
            return false;
        }
        m_serviceName = service;
        m_serviceHandle.Assign(m_instanceId, service);
        // The entry comes first: the registration's own callbacks may ask
        // for the service.
        CDdeRegistry::AddService(this, m_serviceName);
        if (!DdeNameService(m_instanceId, m_serviceHandle.Get(), nullptr, DNS_REGISTER)) {
            Log("DDE: dde initialization failed");
            return false;
        }
    }
    m_initialized = true;
    Log("DDE: dde initialization completed");
    return true;
}

void CDdeInstance::ReleaseConversations() {
    std::vector<CDdeConversation*> all;
    // The member list is emptied before the first Release, so code reached from a Release does not
    // see conversations that are already going.
    all.swap(m_conversations);
    for (CDdeConversation* c : all) {
        CDdeRegistry::RemoveConversation(HCONV(c->GetHandle()));
        c->Release();
    }
}

void CDdeInstance::Uninitialize() {
    m_initialized = false;
    // The order matters. Waits are ended first, then conversations are released while the instance
    // id is still valid. The name is unregistered before its string handle is freed. The registry
    // entries go before the system instance does, so callbacks during that last step find no
    // instance. The id is cleared last because the steps before it use it.
    EndPendingTransactions(this, nullptr);
    ReleaseConversations();
    if (m_instanceId && !m_serviceName.empty())
        DdeNameService(m_instanceId, m_serviceHandle.Get(), nullptr, DNS_UNREGISTER);
    m_serviceHandle.Free();
    m_serviceName.clear();
    CDdeRegistry::RemoveInstance(this);
    if (m_instanceId) AfxDdeUninitialize(m_instanceId);
    m_instanceId = 0;
    m_callback = nullptr;
}

CDdeConversation* CDdeInstance::FindConversation(HCONV conv) const {
    for (CDdeConversation* c : m_conversations)
        if (c->GetHandle() == conv) return c;
    return nullptr;
}

void CDdeInstance::AddConversation(CDdeConversation* conversation) {
    // The list holds a reference of its own. RemoveConversation does not give it back, so whoever
    // removes a conversation has to Release it.
    conversation->AddRef();
    m_conversations.push_back(conversation);
    CDdeRegistry::AddConversation(this, HCONV(conversation->GetHandle()));
}

void CDdeInstance::RemoveConversation(CDdeConversation* conversation) {
    CDdeRegistry::RemoveConversation(HCONV(conversation->GetHandle()));
    m_conversations.erase(std::remove(m_conversations.begin(), m_conversations.end(), conversation),
                          m_conversations.end());
}

bool CDdeInstance::HasRoomForConversation(const char* topic) {
    // Ids number the conversations this instance opened itself; a peer's
    // has none. Only the peers' count against the bound.
    const std::size_t held = (std::size_t)std::count_if(m_conversations.begin(), m_conversations.end(),
                                                        [](const CDdeConversation* c) { return c->GetId() == 0; });
    // With 63 held, one more is let in; with 64 the next is refused.
    if (held < (std::size_t)MaxConversations) return true;
    char text[160];
    // The topic is cut to 100 characters so that the line fits: 23 before it, 18 after it, up to
    // 10 digits, the line break and the terminator make 153 of 160.
    std::snprintf(text, sizeof text, "DDE: a conversation on %.100s refused: already %u\n", topic ? topic : "",
                  (unsigned)held);
    // Passed as an argument, not as the format, since the topic comes from the peer and may
    // contain percent signs.
    Log("%s", text);
    OutputDebugStringA(text);
    return false;
}

void CDdeInstance::OnConnectConfirm(HCONV conv, const char* topic) {
    // Id 0 marks the conversation as opened by a peer, which is what HasRoomForConversation
    // counts.
    AddConversation(new CDdeConversation(this, conv, topic, 0));
}

bool CDdeInstance::AdviseData(UINT, HCONV conv, const char*, const char*, const void* data, DWORD size) {
    // A handle that is not in this instance's list gives false, and OnTransaction then reports the
    // data as not taken.
    CDdeConversation* c = FindConversation(conv);
    return c && c->AdviseData(data, size);
}

CDdeString CDdeInstance::QueryText(HSZ handle) const { return TextOf(m_instanceId, handle); }

void CDdeInstance::PostAdvise(const char* topic, const char* item) {
    CDdeStringHandle topicHandle(m_instanceId, topic);
    CDdeStringHandle itemHandle(m_instanceId, item);
    // The system answers this by sending XTYP_ADVREQ for the advise loops on the item, which
    // OnTransaction serves through AdviseHandle.
    DdePostAdvise(m_instanceId, topicHandle.Get(), itemHandle.Get());
}

bool CDdeInstance::OnTransaction(UINT type, UINT format, HCONV conv, HSZ hsz1, HSZ hsz2, HDDEDATA data,
                                 HDDEDATA* result) {
    *result = nullptr;
    // A disconnect carries no strings. Its topic is read from the conversation instead.
    CDdeString topic = type == XTYP_DISCONNECT ? CDdeString() : QueryText(hsz1);
    CDdeString item = type == XTYP_DISCONNECT ? CDdeString() : QueryText(hsz2);
    const char* t = topic.c_str();
    const char* i = item.c_str();
    switch (type) {
    case XTYP_CONNECT:
        // HasTopic is asked first, so a connect on an unknown topic is turned down without being
        // recorded as a refusal for lack of room. The system expects TRUE, cast to a handle, as
        // consent.
        Log("DDE: request to connection with %s", t);
        *result = HasTopic(t) && HasRoomForConversation(t) ? (HDDEDATA)TRUE : nullptr;
        return true;
    case XTYP_CONNECT_CONFIRM:
        Log("DDE: Connect to %s", t);
        // The conversation is entered before OnConnected runs, so that the hook can already find
        // it. Later transactions are routed by this entry.
        OnConnectConfirm(conv, t);
        OnConnected(t);
        return true;
    case XTYP_ADVSTART:
        Log("DDE: AdvStart - %s|%s", t, i);
        if (AdviseStart(format, t, i)) {
            *result = (HDDEDATA)TRUE;
        } else {
            Log("DDE: Can't advise on %s|%s", t, i);
        }
        return true;
    case XTYP_ADVREQ: {
        Log("DDE: Advise request to %s|%s", t, i);
        // Every loop on the item gets the same handle, which the item owns.
        *result = AdviseHandle(format, t, i);
        if (!*result) Log("DDE: Advice request %s|%s failed", t, i);
        return true;
    }
    case XTYP_REQUEST: {
        Log("DDE: Request to %s|%s", t, i);
        CDdeBytes answer;
        // The system copies the bytes into the new handle, so the local answer may go at the end
        // of the block. Made without ownership flags, the handle passes to the system when the
        // callback returns it, unlike the advise handle above, which the item keeps.
        if (Request(format, t, i, &answer))
            *result = DdeCreateDataHandle(m_instanceId, (LPBYTE)answer.data(), (DWORD)answer.size(), 0, hsz2,
                                          format, 0);
        if (!*result) Log("DDE: Request %s|%s failed", t, i);
        return true;
    }
    case XTYP_ADVDATA: {
        Log("DDE: AdvData - %s|%s", t, i);
        DWORD size = 0;
        BYTE* bytes = DdeAccessData(data, &size);
        // Data that cannot be accessed counts as not taken. The result then stays null, which
        // equals DDE_FNOTPROCESSED.
        bool taken = bytes && AdviseData(format, conv, t, i, bytes, size);
        if (bytes) DdeUnaccessData(data);
        if (taken) {
            *result = (HDDEDATA)DDE_FACK;
        } else {
            Log("DDE: AdviseData %s|%s failed", t, i);
        }
        return true;
    }
    case XTYP_EXECUTE:
        Log("DDE: request to exec. Not processed.");
        *result = (HDDEDATA)DDE_FNOTPROCESSED;
        return true;
    case XTYP_POKE: {
        Log("DDE: Poke - %s|%s", t, i);
        DWORD size = 0;
        BYTE* bytes = DdeAccessData(data, &size);
        bool taken = bytes && Poke(format, t, i, bytes, size);
        // The bytes are valid only until this call, so Poke has to copy whatever it wants to keep.
        if (bytes) DdeUnaccessData(data);
        if (taken) {
            *result = (HDDEDATA)DDE_FACK;
        } else {
            Log("DDE: Poke %s|%s failed", t, i);
        }
        return true;
    }
    case XTYP_DISCONNECT: {
        // A wait on this conversation returns at once instead of running to its time-out. Waits on
        // other conversations go on.
        EndPendingTransactions(this, conv);
        CDdeConversation* c = FindConversation(conv);
        Log("DDE: Disconnect with %s", c ? c->GetTopic().c_str() : "");
        if (c) c->EndedByPeer();
        return true;
    }
    case XTYP_REGISTER:
        // For the two registration notices the second string is the instance-specific service
        // name, not the base name.
        Log("DDE: Service %s being registered ", i);
        OnServiceRegistered(i);
        return true;
    case XTYP_UNREGISTER:
        Log("DDE: Service %s being unregistered ", i);
        OnServiceUnregistered(i);
        return true;
    default:
        return true;
    }
}

bool CDdeInstance::OnSimpleTransaction(UINT type, UINT format, HCONV conv, HSZ hsz1, HSZ hsz2, HDDEDATA data,
                                       HDDEDATA* result) {
    *result = nullptr;
    // The short form for instances whose side is not 0. It does not ask HasTopic: a connect on any
    // topic is accepted while there is room.
    switch (type) {
    case XTYP_CONNECT: {
        CDdeString topic = QueryText(hsz1);
        Log("DDE: request to connection with %s", topic.c_str());
        *result = HasRoomForConversation(topic.c_str()) ? (HDDEDATA)TRUE : nullptr;
        return true;
    }
    case XTYP_REQUEST: {
        CDdeString topic = QueryText(hsz1), item = QueryText(hsz2);
        Log("DDE: Request to %s|%s", topic.c_str(), item.c_str());
        const void* answer = nullptr;
        DWORD size = 0;
        // Set only around the handler, so IncomingPeerProcess names the requesting peer during the
        // call and gives 0 outside it.
        m_incoming = conv;
        OnIncomingRequest(topic.c_str(), item.c_str(), &answer, &size);
        m_incoming = nullptr;
        // The handler keeps ownership of the answer. It has to stay valid after the handler
        // returns, until it is copied here, and a null pointer or zero size leaves the request
        // unanswered.
        if (answer && size)
            *result = DdeCreateDataHandle(m_instanceId, (LPBYTE)answer, size, 0, hsz2, format, 0);
        return true;
    }
    case XTYP_POKE: {
        CDdeString topic = QueryText(hsz1), item = QueryText(hsz2);
        Log("DDE: Poke - %s|%s", topic.c_str(), item.c_str());
        DWORD size = 0;
        BYTE* bytes = DdeAccessData(data, &size);
        // The handler is also called when the data cannot be accessed, then with null and size 0.
        // The poke is acknowledged in either case.
        OnIncomingPoke(topic.c_str(), item.c_str(), bytes, bytes ? size : 0);
        if (bytes) DdeUnaccessData(data);
        *result = (HDDEDATA)DDE_FACK;
        return true;
    }
    case XTYP_CONNECT_CONFIRM: {
        CDdeString topic = QueryText(hsz1);
        Log("DDE: Connect to %s", topic.c_str());
        OnConnectConfirm(conv, topic.c_str());
        OnConnected(topic.c_str());
        return true;
    }
    case XTYP_DISCONNECT: {
        EndPendingTransactions(this, conv);
        CDdeConversation* c = FindConversation(conv);
        // The topic is read before EndedByPeer, which may take the conversation away.
        Log("DDE: Disconnect with %s", c ? c->GetTopic().c_str() : "");
        if (c) c->EndedByPeer();
        return true;
    }
    default:
        *result = (HDDEDATA)TRUE;
        return true;
    }
}

// Called by the system for all instances. A null return means refused, not processed or no data,
// depending on the type.
HDDEDATA CALLBACK DdeCallbackProc(UINT type, UINT format, HCONV conv, HSZ hsz1, HSZ hsz2, HDDEDATA data,
                                  ULONG_PTR data1, ULONG_PTR) {
    CDdeInstance* instance = nullptr;
    switch (type) {
    case XTYP_XACT_COMPLETE:
        // Answers to our own transactions are matched by conversation and transaction id, which
        // the system passes in data1, so no instance is looked up.
        TakeAnswer(conv, DWORD(data1), data);
        return nullptr;
    case XTYP_ADVSTART:
    case XTYP_ADVREQ:
    case XTYP_REQUEST:
    case XTYP_ADVDATA:
    case XTYP_EXECUTE:
    case XTYP_POKE:
    case XTYP_DISCONNECT:
        instance = CDdeRegistry::FindByConversation(conv);
        break;
    case XTYP_CONNECT:
    case XTYP_CONNECT_CONFIRM:
        // The conversation is not in the registry yet, so the service name in the second string
        // decides. Once OnConnectConfirm has added it, the handle is enough.
        instance = CDdeRegistry::FindByService(TextOf(0, hsz2));
        break;
    case XTYP_REGISTER:
    case XTYP_UNREGISTER:
        // A registration concerns no single instance, so each one is told, whatever its side. It
        // is a notice, and the results are not used.
        for (CDdeInstance* each : CDdeRegistry::Instances()) {
            HDDEDATA ignored;
            each->OnTransaction(type, format, conv, hsz1, hsz2, data, &ignored);
        }
        return nullptr;
    // Wildcard connects end here too, so a peer must name the service to reach it.
    default:
        return nullptr;
    }
    // A conversation or service that belongs to no instance, for example one just uninitialized,
    // is refused.
    if (!instance) return nullptr;
    HDDEDATA result = nullptr;
    bool answered = instance->GetSide() == 0
                        ? instance->OnTransaction(type, format, conv, hsz1, hsz2, data, &result)
                        : instance->OnSimpleTransaction(type, format, conv, hsz1, hsz2, data, &result);
    return answered ? result : nullptr;
}
