/*
 * Joins the application's holder objects to the DDE classes in both directions. On the service
 * side Start makes the adapter and Register makes the server. From then on AnswerRequest and
 * TakePoke turn raw bytes into typed records for the holder's event operations, and Notify writes
 * a record out and posts it. On the client side Open makes and initializes a CDdeClient, Connect
 * adds conversations to it, and Poke, Execute and Request look one up by id through Find. A holder
 * without an open client or started adapter answers these calls with false or 0.
 */
#include "DdeHolders.h"

#include <cstdarg>
#include <cstdio>

#include "AfxWindowLife.h"
#include "DdeServer.h"

CDdeServerAdapter::~CDdeServerAdapter() {}

bool CDdeServerAdapter::OnCommand(std::unique_ptr<CDdeRecord>& record) {
    return m_holder && m_holder->OnCommand(record);
}

void CDdeServerAdapter::Log(const char* text) {
    if (m_holder) m_holder->Log(text);
}

bool CDdeServerAdapter::Register() {
    // One server per adapter: Unregister ends the server but keeps the object, so a later Register
    // returns false.
    if (m_server) return false;
    m_side = 0;
    m_server.reset(new CDdeServer(this));
    return m_server->Register(m_module);
}

bool CDdeServerAdapter::Unregister() {
    if (!m_server) return false;
    m_server->Uninitialize();
    return true;
}

bool CDdeServerAdapter::Notify(CDdeRecord& record) {
    if (!m_server) return false;
    std::size_t size = 0;
    const std::uint8_t* data = record.Write(&size);
    // The data pointer comes from the record's own Write, so the buffer may be released only after
    // the post has returned.
    bool posted = m_server->PostRecord(record.GetType(), data, size);
    record.ReleaseBuffer();
    return posted;
}

bool CDdeServerAdapter::AnswerRequest(int type, CDdeBytes* data, long parameter) {
    if (!m_holder) return false;
    std::unique_ptr<CDdeRecord> record = CreateDdeRecord(type, m_side);
    // A type CreateDdeRecord makes nothing for ends here, before the holder is asked.
    if (!record) return false;
    // The version is the interface's own and needs no one to answer it.
    if (type != DdeVersion && !m_holder->OnRequest(record.get(), parameter)) return false;
    std::size_t size = 0;
    const std::uint8_t* bytes = record->Write(&size);
    // The bytes are copied out because the record is freed on return.
    data->assign(bytes, bytes + size);
    return true;
}

void CDdeServerAdapter::TakePoke(const void* data, std::size_t size, int type) {
    std::unique_ptr<CDdeRecord> record = CreateDdeRecord(type, m_side);
    // Bytes the record cannot read are dropped without reaching the holder. When OnCommand leaves
    // the record in the pointer, it is freed here at the end of the scope.
    if (record && record->Read(data, size)) OnCommand(record);
}

CDdeServiceHolder::~CDdeServiceHolder() {}

bool CDdeServiceHolder::Start(int side, HINSTANCE module) {
    // Only side 1 is accepted, and only once. The server itself does not exist until Register, so
    // the run name calls do nothing before that.
    if (side != 1 || !module || m_adapter) return false;
    m_adapter.reset(new CDdeServerAdapter(this, module));
    return true;
}

bool CDdeServiceHolder::Register() { return m_adapter && m_adapter->Register(); }

bool CDdeServiceHolder::Stop() { return m_adapter && m_adapter->Unregister(); }

void CDdeServiceHolder::RegisterRunName() {
    if (m_adapter && m_adapter->GetServer()) m_adapter->GetServer()->RegisterRunName();
}

void CDdeServiceHolder::UnregisterRunName() {
    if (m_adapter && m_adapter->GetServer()) m_adapter->GetServer()->UnregisterRunName();
}

bool CDdeServiceHolder::Notify(CDdeRecord& record) { return m_adapter && m_adapter->Notify(record); }

CDdeClient::~CDdeClient() {
    // The clean-up is done here rather than left to the base destructor, where calls to the
    // virtual operations would no longer reach this class's overrides.
    Disconnect(0);
    Uninitialize();
}

bool CDdeClient::Connect(const char* service, const char* topic, int* id) {
    // The id is used up even if the connection fails, so ids may skip numbers.
    const int next = m_holder->NextConversationId();
    CDdeConversation* conversation = new CDdeConversation(this, nullptr, topic, next);
    if (!IsInitialized() || !conversation->Connect(service, topic)) {
        Log("DDE: Failed to connect to %s|%s.", service, topic);
        delete conversation;
        return false;
    }
    AddConversation(conversation);
    // Without an id pointer the conversation becomes the default one. An earlier default stays
    // connected, but Find(0) no longer leads to it.
    if (id) *id = next;
    else m_default = conversation;
    Log("StdDDE Client: Connected with %s", topic);
    return true;
}

CDdeConversation* CDdeClient::Find(int id) const {
    if (id == 0) return m_default;
    for (CDdeConversation* c : m_conversations)
        if (c->GetId() == id) return c;
    return nullptr;
}

void CDdeClient::Disconnect(int id) {
    // Id 0 here means all conversations, not just the default one that Find(0) gives.
    if (id != 0) {
        CDdeConversation* c = Find(id);
        if (!c) return;
        Log("StdDDE Client: Disconnect with %s", c->GetTopic().c_str());
        // RemoveConversation only takes it off the lists. The reference AddConversation took is
        // given back by the Release after it.
        RemoveConversation(c);
        c->Release();
        return;
    }
    // The loop runs over a copy, since RemoveConversation erases from m_conversations.
    std::vector<CDdeConversation*> all = m_conversations;
    for (CDdeConversation* c : all) {
        Log("DDE Client: Disconnect with %s", c->GetTopic().c_str());
        RemoveConversation(c);
        c->Release();
    }
    m_default = nullptr;
}

// A conversation that leaves, also because its peer ended it, is no longer
// the default one.
void CDdeClient::RemoveConversation(CDdeConversation* conversation) {
    if (conversation == m_default) m_default = nullptr;
    CDdeInstance::RemoveConversation(conversation);
}

void CDdeClient::OnIncomingRequest(const char* topic, const char* item, const void** data, DWORD* size) {
    m_holder->OnIncomingRequest(topic, item, data, size);
}

void CDdeClient::OnIncomingPoke(const char* topic, const char* item, const void* data, DWORD size) {
    m_holder->OnIncomingPoke(topic, item, data, size);
}

void CDdeClient::OnDisconnected(const char* topic) { m_holder->OnDisconnected(topic); }

void CDdeClient::Log(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    // Longer messages are cut to 1023 characters and the terminator.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    m_holder->Log(text);
}

CDdeClientHolder::~CDdeClientHolder() { Close(); }

int CDdeClientHolder::NextConversationId() {
    // Ids begin at 1, because 0 stands for the default conversation.
    if (++m_lastId <= 0) m_lastId = 1;
    return m_lastId;
}

bool CDdeClientHolder::Open(HINSTANCE module, const char* service) {
    Close();
    m_client.reset(new CDdeClient(this, m_side));
    if (!m_client->Initialize(module, service, nullptr)) {
        // Initialize may fail with the system instance already made. Close ends that too.
        Close();
        return false;
    }
    return true;
}

// The instance ends now: its service name, conversations and transactions
// go, and a transaction of it still waiting below comes back failed. The
// object itself may be held by code waiting in a nested loop (a
// transaction of its own, begun before a message in the wait closed the
// holder): it is freed once every nested loop has returned.
bool CDdeClientHolder::Close() {
    // The pointer is taken out first, so anything running during the shutdown finds the holder
    // closed, and a nested Close returns false.
    CDdeClient* client = m_client.release();
    if (!client) return false;
    // This goes before Uninitialize, whose ReleaseConversations does not call RemoveConversation
    // and would leave m_default pointing at a released conversation.
    client->Disconnect(0);
    client->Uninitialize();
    AfxReleaseAfterLoops([client] { delete client; });
    return true;
}

bool CDdeClientHolder::Connect(const char* service, const char* topic, int* id) {
    return m_client && m_client->Connect(service, topic, id);
}

void CDdeClientHolder::Disconnect(int id) {
    if (m_client) m_client->Disconnect(id);
}

bool CDdeClientHolder::Poke(const char* item, const void* data, DWORD size, int id) {
    // Find also gives null for id 0 when there is no default conversation, and the call then
    // fails.
    CDdeConversation* c = m_client ? m_client->Find(id) : nullptr;
    return c && c->Poke(CF_TEXT, item, data, size);
}

bool CDdeClientHolder::Execute(const char* command, int id) {
    CDdeConversation* c = m_client ? m_client->Find(id) : nullptr;
    return c && c->Execute(command);
}

DWORD CDdeClientHolder::PeerProcess(int id) const {
    CDdeConversation* c = m_client ? m_client->Find(id) : nullptr;
    return c ? CDdeInstance::PeerProcess(c->GetHandle()) : 0;
}

DWORD CDdeClientHolder::IncomingPeerProcess() const { return m_client ? m_client->IncomingPeerProcess() : 0; }

bool CDdeClientHolder::Request(const char* item, CDdeBytes* data, int id) {
    CDdeConversation* c = m_client ? m_client->Find(id) : nullptr;
    if (!c) return false;
    return c->Request(item, data);
}
