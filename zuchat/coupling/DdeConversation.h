#ifndef ZUCHAT_DDE_CONVERSATION_H
#define ZUCHAT_DDE_CONVERSATION_H

// One DDE conversation and what it asks of the instance that owns it. The
// bookkeeping (who holds it, when its handle is still its own, what a
// transaction may touch after the system's call returns) needs no windows;
// the owner makes the system's calls.
#include <string>

#include "DdeRecord.h"

typedef std::string CDdeString;

class CDdeConversation;

// The transactions a client conversation starts.
enum class DdeTransaction { Request, AdviseStart, Poke, Execute };

// The clipboard's text format, the one every item of ours is carried in.
const unsigned kDdeTextFormat = 1;

class CDdeConversationOwner {
public:
    virtual ~CDdeConversationOwner() {}
    // The new conversation's handle (opaque), null when nobody answered.
    virtual void* ConnectHandle(const char* service, const char* topic) = 0;
    virtual void DisconnectHandle(void* handle) = 0;
    // A synchronous transaction. The system lets callbacks run while it
    // waits, and the peer may end the conversation there. True when it was
    // done; for a request the answer's bytes are copied into *answer.
    virtual bool TransactOn(void* handle, DdeTransaction type, const char* item, unsigned format, const void* data,
                            unsigned long size, CDdeBytes* answer) = 0;
    virtual void RemoveConversation(CDdeConversation* conversation) = 0;
    virtual void OnDisconnected(const char* topic) = 0;
    virtual void Log(const char* format, ...) = 0;
};

// Counted by reference: the owner's list holds one, a running transaction
// another. Its end disconnects the handle, while it is still its own, and
// takes it off the owner.
class CDdeConversation {
public:
    CDdeConversation(CDdeConversationOwner* owner, void* handle, const char* topic, int id);
    virtual ~CDdeConversation();
    CDdeConversation(const CDdeConversation&) = delete;
    CDdeConversation& operator=(const CDdeConversation&) = delete;
    void AddRef() { ++m_refs; }
    void Release() {
        if (--m_refs <= 0) delete this;
    }

    bool Connect(const char* service, const char* topic);
    virtual bool AdviseData(const void*, unsigned long) { return false; }
    // A copy of the answer's bytes; false (and nothing) when the peer
    // answered nothing or nothing at all.
    bool Request(const char* item, CDdeBytes* data);
    bool AdviseStart(const char* item);
    bool Poke(unsigned format, const char* item, const void* data, unsigned long size);
    bool Execute(const char* command);

    // The peer ended the conversation: it leaves its owner, its handle is
    // no longer its own to disconnect, and the owner's reference goes. A
    // transaction still waiting keeps it until the wait is over.
    void EndedByPeer();

    void* GetHandle() const { return m_handle; }
    const CDdeString& GetTopic() const { return m_topic; }
    int GetId() const { return m_id; }

private:
    // The transaction's result, run while holding a reference of its own.
    bool Transact(DdeTransaction type, const char* item, unsigned format, const void* data, unsigned long size,
                  CDdeBytes* answer);

    int m_refs = 0;
    CDdeConversationOwner* m_owner;
    void* m_handle;
    CDdeString m_topic;
    int m_id;
};

#endif
