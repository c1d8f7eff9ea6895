/*
 * Keeps one DDE conversation's handle and reference count while its owner makes the system's
 * calls. Every transaction goes through Transact, which holds a reference during the owner's call,
 * because EndedByPeer may run in that wait.
 */
#include "DdeConversation.h"

#include <cstring>

// The count starts at 0, so a holder must call AddRef first; otherwise the Release ending the
// first transaction would delete the object.
CDdeConversation::CDdeConversation(CDdeConversationOwner* owner, void* handle, const char* topic, int id)
    : m_owner(owner), m_handle(handle), m_topic(topic ? topic : ""), m_id(id) {}

CDdeConversation::~CDdeConversation() {
    if (m_handle) {
        m_owner->DisconnectHandle(m_handle);
        m_owner->RemoveConversation(this);
    }
    m_handle = nullptr;
}

bool CDdeConversation::Connect(const char* service, const char* topic) {
    if (m_handle) return false;
    m_topic = topic ? topic : "";
    m_handle = m_owner->ConnectHandle(service, topic);
    return m_handle != nullptr;
}

bool CDdeConversation::Transact(DdeTransaction type, const char* item, unsigned format, const void* data,
                                unsigned long size, CDdeBytes* answer) {
    if (!m_handle) return false;
    CDdeConversationOwner* owner = m_owner;
    void* handle = m_handle;
    AddRef();
    const bool done = owner->TransactOn(handle, type, item, format, data, size, answer);
    // Nothing of this object is touched after the release: it may be the last.
    Release();
    return done;
}

bool CDdeConversation::Request(const char* item, CDdeBytes* data) {
    if (!m_handle) return false;
    // Copied because Transact may free this object, and the failure is logged after it.
    CDdeConversationOwner* owner = m_owner;
    owner->Log("DDE: Request: %s", item);
    data->clear();
    if (Transact(DdeTransaction::Request, item, kDdeTextFormat, nullptr, 0, data) && !data->empty()) return true;
    data->clear();
    owner->Log("DDE: Request: %s failed", item);
    return false;
}

bool CDdeConversation::AdviseStart(const char* item) {
    return Transact(DdeTransaction::AdviseStart, item, kDdeTextFormat, nullptr, 0, nullptr);
}

bool CDdeConversation::Poke(unsigned format, const char* item, const void* data, unsigned long size) {
    return Transact(DdeTransaction::Poke, item, format, data, size, nullptr);
}

bool CDdeConversation::Execute(const char* command) {
    if (!command) command = "";
    // The terminating null is sent too: "abc" goes out as 4 bytes, a null command as 1.
    return Transact(DdeTransaction::Execute, nullptr, kDdeTextFormat, command, (unsigned long)std::strlen(command) + 1,
                    nullptr);
}

void CDdeConversation::EndedByPeer() {
    // The topic and owner are copied first: the release may free this.
    CDdeConversationOwner* owner = m_owner;
    const CDdeString topic = m_topic;
    owner->RemoveConversation(this);
    // Cleared before the release, so the destructor neither disconnects the ended handle nor
    // removes the conversation a second time.
    m_handle = nullptr;
    Release();
    owner->OnDisconnected(topic.c_str());
}
