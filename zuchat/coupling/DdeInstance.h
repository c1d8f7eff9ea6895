#ifndef ZUCHAT_DDE_INSTANCE_H
#define ZUCHAT_DDE_INSTANCE_H

// A thin class layer over the system's DDE management library: instances,
// their conversations, and the process-wide registry through which the one
// callback finds the instance a transaction belongs to.
#include <windows.h>
#include <ddeml.h>

#include <string>
#include <vector>

#include "DdeConversation.h"
#include "DdeRecord.h"

class CDdeInstance;

// One DDE string handle, freed with its owner.
class CDdeStringHandle {
public:
    CDdeStringHandle() {}
    CDdeStringHandle(DWORD instance, const char* text) { Assign(instance, text); }
    ~CDdeStringHandle() { Free(); }
    CDdeStringHandle(const CDdeStringHandle&) = delete;
    CDdeStringHandle& operator=(const CDdeStringHandle&) = delete;
    void Assign(DWORD instance, const char* text);
    void Free();
    HSZ Get() const { return m_handle; }

private:
    DWORD m_instance = 0;
    HSZ m_handle = nullptr;
};

class CDdeInstance : public CDdeConversationOwner {
public:
    explicit CDdeInstance(int side) : m_side(side) {}
    virtual ~CDdeInstance();
    CDdeInstance(const CDdeInstance&) = delete;
    CDdeInstance& operator=(const CDdeInstance&) = delete;

    bool Initialize(HINSTANCE module, const char* service, DWORD* instanceId);
    void Uninitialize();
    bool IsInitialized() const { return m_initialized; }
    DWORD GetInstanceId() const { return m_instanceId; }
    int GetSide() const { return m_side; }
    const CDdeString& GetServiceName() const { return m_serviceName; }

    bool OnTransaction(UINT type, UINT format, HCONV conv, HSZ hsz1, HSZ hsz2, HDDEDATA data, HDDEDATA* result);
    bool OnSimpleTransaction(UINT type, UINT format, HCONV conv, HSZ hsz1, HSZ hsz2, HDDEDATA data,
                             HDDEDATA* result);
    void PostAdvise(const char* topic, const char* item);
    CDdeString QueryText(HSZ handle) const;

    virtual void OnIncomingRequest(const char* topic, const char* item, const void** data, DWORD* size) {}
    // The process of the peer whose request is being answered (0 outside
    // a request, or when it cannot be told).
    DWORD IncomingPeerProcess() const { return PeerProcess(m_incoming); }
    // The process of the peer a conversation handle leads to (0: unknown).
    static DWORD PeerProcess(void* conversation);
    virtual void OnIncomingPoke(const char* topic, const char* item, const void* data, DWORD size) {}
    virtual bool BuildTopics() { return true; }
    virtual UINT GetLastError() { return DdeGetLastError(m_instanceId); }
    // The server's answers; the base answers nothing.
    virtual bool Request(UINT format, const char* topic, const char* item, CDdeBytes* data) { return false; }
    virtual bool Poke(UINT format, const char* topic, const char* item, const void* data, DWORD size) {
        return false;
    }
    virtual bool AdviseRequest(UINT format, const char* topic, const char* item, const CDdeBytes** data) {
        return false;
    }
    // The item's current data as a handle it keeps, for every advise loop.
    virtual HDDEDATA AdviseHandle(UINT format, const char* topic, const char* item) { return nullptr; }
    virtual bool AdviseData(UINT format, HCONV conv, const char* topic, const char* item, const void* data,
                            DWORD size);
    virtual bool AdviseStart(UINT format, const char* topic, const char* item) { return false; }
    virtual bool HasTopic(const char* topic) { return false; }
    virtual void OnConnectConfirm(HCONV conv, const char* topic);
    virtual void AddConversation(CDdeConversation* conversation);
    void RemoveConversation(CDdeConversation* conversation) override;
    void Log(const char* format, ...) override {}
    virtual bool PostRecord(int type, const void* data, std::size_t size) { return false; }
    virtual void OnConnected(const char* topic) {}
    void OnDisconnected(const char* topic) override {}

    // The system's side of this instance's client conversations.
    void* ConnectHandle(const char* service, const char* topic) override;
    void DisconnectHandle(void* handle) override;
    bool TransactOn(void* handle, DdeTransaction type, const char* item, unsigned format, const void* data,
                    unsigned long size, CDdeBytes* answer) override;
    virtual bool HasConversations() { return false; }
    virtual void OnServiceRegistered(const char* name) {}
    virtual void OnServiceUnregistered(const char* name) {}
    virtual void RegisterRunName() {}
    virtual void UnregisterRunName() {}

    // Conversations peers hold with one instance at most: a peer that opens
    // more is refused rather than let the list grow without end. The ones
    // this instance opens itself do not count: a peer holding every place
    // must not stop them.
    enum { MaxConversations = 64 };
    // Whether a peer may open one more conversation; a refusal is recorded.
    bool HasRoomForConversation(const char* topic);

protected:
    // Releases every conversation this instance holds.
    void ReleaseConversations();
    CDdeConversation* FindConversation(HCONV conv) const;
    std::vector<CDdeConversation*> m_conversations;

private:
    bool m_initialized = false;
    CDdeString m_serviceName;
    CDdeStringHandle m_serviceHandle;
    DWORD m_instanceId = 0;
    PFNCALLBACK m_callback = nullptr;
    int m_side;
    // The conversation whose request is being answered.
    HCONV m_incoming = nullptr;
};

// Which instance of the process a service name or a conversation handle
// belongs to, for the one callback all instances share.
class CDdeRegistry {
public:
    static void AddInstance(CDdeInstance* instance);
    static void AddService(CDdeInstance* instance, const CDdeString& name);
    static void AddConversation(CDdeInstance* instance, HCONV conv);
    static void RemoveConversation(HCONV conv);
    static void RemoveInstance(CDdeInstance* instance);
    static CDdeInstance* FindByService(const CDdeString& name);
    static CDdeInstance* FindByConversation(HCONV conv);
    static std::vector<CDdeInstance*> Instances();
};

HDDEDATA CALLBACK DdeCallbackProc(UINT type, UINT format, HCONV conv, HSZ hsz1, HSZ hsz2, HDDEDATA data,
                                  ULONG_PTR data1, ULONG_PTR data2);

#endif
