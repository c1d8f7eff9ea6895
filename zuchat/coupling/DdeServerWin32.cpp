/*
 * Serves DDE peers from a tree of topics and items built from kDdeTopicTable. Incoming requests
 * and pokes are resolved by name through FindTopic and FindItem, turned into a type code of topic
 * * 256 + item, and handed to the adapter. In the other direction PostRecord splits such a code,
 * stores the bytes in the item and posts an advise; AdviseHandle then wraps the stored bytes for a
 * loop. BuildTopics has to run first, since until then every lookup finds nothing.
 */
#include "DdeServer.h"

#include <cstdarg>
#include <cstdio>

#include "DdeHolders.h"

CDdeItem::~CDdeItem() { FreeHandles(); }

void CDdeItem::FreeHandles() {
    for (HDDEDATA handle : m_handles) DdeFreeDataHandle(handle);
    m_handles.clear();
}

// Gives null until a first record is posted, or when the format is not CF_TEXT.
HDDEDATA CDdeItem::MakeAdviseHandle(UINT format) {
    if (!m_hasData || !AcceptsFormat(format)) return nullptr;
    DWORD instance = m_topic->GetServer()->GetInstanceId();
    CDdeStringHandle item(instance, m_name.c_str());
    // HDATA_APPOWNED leaves freeing to this program, so the handle is remembered in m_handles
    // until FreeHandles runs.
    HDDEDATA handle = DdeCreateDataHandle(instance, (LPBYTE)m_data.data(), (DWORD)m_data.size(), 0, item.Get(),
                                          format, HDATA_APPOWNED);
    if (handle) m_handles.push_back(handle);
    return handle;
}

void CDdeItem::SetData(const void* data, std::size_t size) {
    if (!data) return;
    m_data.assign((const std::uint8_t*)data, (const std::uint8_t*)data + size);
    m_hasData = true;
    // The old handles carry the previous bytes, so they go before the loops are told; a loop that
    // asks afterwards gets a handle over the new data.
    FreeHandles();
    m_topic->GetServer()->PostAdvise(m_topic->GetName().c_str(), m_name.c_str());
}

CDdeTopic::CDdeTopic(CDdeServer* server, int index)
    : m_server(server), m_index(index), m_name(kDdeTopicTable[index].name) {
    for (int i = 0; kDdeTopicTable[index].items[i]; ++i)
        m_items.emplace_back(new CDdeItem(this, kDdeTopicTable[index].items[i], i));
}

// The constructor adds items in table order, so an index from FindDdeItem fits m_items directly.
CDdeItem* CDdeTopic::FindItem(const char* name) {
    int index = FindDdeItem(m_index, name);
    return index < 0 ? nullptr : m_items[index].get();
}

CDdeItem* CDdeTopic::ItemAt(int index) {
    return index >= 0 && index < (int)m_items.size() ? m_items[index].get() : nullptr;
}

// A name that is no item falls back to ParametersList where the topic has one. Asking
// Zu_PresenceInfo (5) for "12345" finds ParametersList at 2, so the adapter gets type 5 * 256 + 2
// = 1282 and parameter 12345; the same request on Zu_Place fails.
bool CDdeTopic::Request(const char* item, CDdeBytes* data) {
    long parameter = 0;
    CDdeItem* found = FindItem(item);
    if (!found) {
        found = FindItem(kDdeParametersList);
        if (!found) return false;
        parameter = DdeItemParameter(item);
    }
    return m_server->AnswerRequest(m_index * 256 + found->GetIndex(), data, parameter);
}

bool CDdeTopic::Poke(const char* item, const void* data, std::size_t size) {
    CDdeItem* found = FindItem(item);
    if (!found) return false;
    m_server->TakePoke(data, size, m_index * 256 + found->GetIndex());
    return true;
}

CDdeServer::~CDdeServer() {
    // Members would otherwise be destroyed only after this body, so clearing here lets the items
    // free their data handles before Uninitialize.
    m_topics.clear();
    Uninitialize();
}

// Topics are added in table order because FindTopic and PostRecord use the table position as the
// index into m_topics.
bool CDdeServer::BuildTopics() {
    m_topics.clear();
    for (int i = 0; i < DdeTopicCount; ++i) m_topics.emplace_back(new CDdeTopic(this, i));
    return true;
}

CDdeTopic* CDdeServer::FindTopic(const char* name) {
    int index = FindDdeTopic(name);
    return index < 0 || index >= (int)m_topics.size() ? nullptr : m_topics[index].get();
}

bool CDdeServer::Request(UINT, const char* topic, const char* item, CDdeBytes* data) {
    CDdeTopic* found = FindTopic(topic);
    return found && found->Request(item, data);
}

bool CDdeServer::Poke(UINT, const char* topic, const char* item, const void* data, DWORD size) {
    CDdeTopic* found = FindTopic(topic);
    return found && found->Poke(item, data, size);
}

bool CDdeServer::AdviseRequest(UINT, const char* topic, const char* item, const CDdeBytes** data) {
    CDdeTopic* found = FindTopic(topic);
    CDdeItem* each = found ? found->FindItem(item) : nullptr;
    *data = each ? each->GetData() : nullptr;
    return *data != nullptr;
}

HDDEDATA CDdeServer::AdviseHandle(UINT format, const char* topic, const char* item) {
    CDdeTopic* found = FindTopic(topic);
    CDdeItem* each = found ? found->FindItem(item) : nullptr;
    return each ? each->MakeAdviseHandle(format) : nullptr;
}

bool CDdeServer::AdviseStart(UINT format, const char* topic, const char* item) {
    CDdeTopic* found = FindTopic(topic);
    CDdeItem* each = found ? found->FindItem(item) : nullptr;
    return each && each->AcceptsFormat(format);
}

void CDdeServer::Log(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    // Text longer than 1023 characters is cut, still null-ended.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (m_adapter) m_adapter->Log(text);
}

// Takes the type code apart: 514 is topic 2 (514 / 256) and item 2 (514 % 256), the Alert of
// Zu_Message. A code outside the built topics or their items gives false and changes nothing.
bool CDdeServer::PostRecord(int type, const void* data, std::size_t size) {
    CDdeTopic* topic = type >= 0 && type / 256 < (int)m_topics.size() ? m_topics[type / 256].get() : nullptr;
    CDdeItem* item = topic ? topic->ItemAt(type % 256) : nullptr;
    if (!item) return false;
    // An empty record still has bytes to point at.
    static const std::uint8_t none = 0;
    item->SetData(size ? data : &none, size);
    return true;
}

void CDdeServer::RunName(UINT command) {
    if (!IsInitialized()) return;
    CDdeStringHandle name(GetInstanceId(), kDdeRunName);
    DdeNameService(GetInstanceId(), name.Get(), nullptr, command);
}

bool CDdeServer::AnswerRequest(int type, CDdeBytes* data, long parameter) {
    return m_adapter && m_adapter->AnswerRequest(type, data, parameter);
}

void CDdeServer::TakePoke(const void* data, std::size_t size, int type) {
    if (m_adapter) m_adapter->TakePoke(data, size, type);
}
