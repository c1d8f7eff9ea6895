#ifndef ZUCHAT_DDE_HOLDERS_H
#define ZUCHAT_DDE_HOLDERS_H

// What the application sees of DDE: a service holder for the automation
// server (records in, records out) and a client holder for conversations
// with other programs. Subclasses override the event operations.
#include <memory>

#include "DdeInstance.h"
#include "DdeRecords.h"
#include "DdeServer.h"

class CDdeServiceHolder;

// Turns the server's bytes into records for the holder and back.
class CDdeServerAdapter {
public:
    CDdeServerAdapter(CDdeServiceHolder* holder, HINSTANCE module) : m_holder(holder), m_module(module) {}
    virtual ~CDdeServerAdapter();
    // The holder takes the record out of the pointer when it keeps it.
    virtual bool OnCommand(std::unique_ptr<CDdeRecord>& record);
    virtual void Log(const char* text);

    bool Register();
    bool Unregister();
    bool Notify(CDdeRecord& record);
    CDdeServer* GetServer() const { return m_server.get(); }

    bool AnswerRequest(int type, CDdeBytes* data, long parameter);
    void TakePoke(const void* data, std::size_t size, int type);

private:
    std::unique_ptr<CDdeServer> m_server;
    CDdeServiceHolder* m_holder;
    HINSTANCE m_module;
    int m_side = 0;
    CDdeVersion m_peerVersion;
};

class CDdeServiceHolder {
public:
    CDdeServiceHolder() {}
    virtual ~CDdeServiceHolder();
    CDdeServiceHolder(const CDdeServiceHolder&) = delete;
    CDdeServiceHolder& operator=(const CDdeServiceHolder&) = delete;

    virtual void Log(const char* text) {}
    // True when the holder keeps the record, which it then takes out of the
    // pointer; what is left there is freed by the caller.
    virtual bool OnCommand(std::unique_ptr<CDdeRecord>& record) { return false; }
    // True when the record was filled in as the answer.
    virtual bool OnRequest(CDdeRecord* record, long parameter) { return false; }

    bool Start(int side, HINSTANCE module);
    bool Register();
    bool Stop();
    void RegisterRunName();
    void UnregisterRunName();
    bool Notify(CDdeRecord& record);

private:
    std::unique_ptr<CDdeServerAdapter> m_adapter;
};

class CDdeClientHolder;

// A client instance; made with a non-zero side it also answers a peer's
// requests and pokes through its holder.
class CDdeClient : public CDdeInstance {
public:
    CDdeClient(CDdeClientHolder* holder, int side) : CDdeInstance(side), m_holder(holder) {}
    ~CDdeClient() override;

    bool Connect(const char* service, const char* topic, int* id);
    void Disconnect(int id);
    CDdeConversation* Find(int id) const;

    void OnIncomingRequest(const char* topic, const char* item, const void** data, DWORD* size) override;
    void OnIncomingPoke(const char* topic, const char* item, const void* data, DWORD size) override;
    void OnDisconnected(const char* topic) override;
    void RemoveConversation(CDdeConversation* conversation) override;
    void Log(const char* format, ...) override;

private:
    CDdeClientHolder* m_holder;
    CDdeConversation* m_default = nullptr;
};

class CDdeClientHolder {
public:
    explicit CDdeClientHolder(int side) : m_side(side) {}
    virtual ~CDdeClientHolder();
    CDdeClientHolder(const CDdeClientHolder&) = delete;
    CDdeClientHolder& operator=(const CDdeClientHolder&) = delete;

    virtual void Log(const char* text) {}
    virtual void OnDisconnected(const char* topic) {}
    virtual void OnIncomingRequest(const char* topic, const char* item, const void** data, DWORD* size) {}
    virtual void OnIncomingPoke(const char* topic, const char* item, const void* data, DWORD size) {}

    bool Open(HINSTANCE module, const char* service);
    bool Close();
    bool IsOpen() const { return m_client != nullptr; }
    bool Connect(const char* service, const char* topic, int* id);
    void Disconnect(int id);
    // Id 0 is the default conversation: the last one connected without id.
    bool Poke(const char* item, const void* data, DWORD size, int id);
    bool Execute(const char* command, int id);
    bool Request(const char* item, CDdeBytes* data, int id);
    // The peer's process of a conversation this holder connected (0:
    // unknown), and of the request being answered now.
    DWORD PeerProcess(int id) const;
    DWORD IncomingPeerProcess() const;
    // Conversation ids are the holder's, never given twice by its
    // instances: an id kept across a nested loop finds nothing in an
    // instance opened meanwhile, rather than another conversation.
    int NextConversationId();

private:
    std::unique_ptr<CDdeClient> m_client;
    int m_side;
    int m_lastId = 0;
};

#endif
