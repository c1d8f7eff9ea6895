#ifndef ZUCHAT_DDE_SERVER_H
#define ZUCHAT_DDE_SERVER_H

// The automation service: its topics and items from the topic table, each
// item holding the last record posted on it for the advise loops.
#include <memory>

#include "DdeInstance.h"
#include "DdeTopics.h"

class CDdeServer;
class CDdeServerAdapter;
class CDdeTopic;

class CDdeItem {
public:
    CDdeItem(CDdeTopic* topic, const char* name, int index) : m_topic(topic), m_name(name), m_index(index) {}
    ~CDdeItem();
    CDdeItem(const CDdeItem&) = delete;
    CDdeItem& operator=(const CDdeItem&) = delete;
    const CDdeString& GetName() const { return m_name; }
    int GetIndex() const { return m_index; }
    // Advise loops carry CF_TEXT only.
    bool AcceptsFormat(UINT format) const { return format == CF_TEXT; }
    // Keeps a copy and tells the advise loops.
    void SetData(const void* data, std::size_t size);
    const CDdeBytes* GetData() const { return m_hasData ? &m_data : nullptr; }
    // A handle over the current data for one advise loop. Each loop gets
    // its own, kept alive by the item until the data changes, so that no
    // peer's release of one takes another's data away.
    HDDEDATA MakeAdviseHandle(UINT format);

private:
    CDdeTopic* m_topic;
    CDdeString m_name;
    int m_index;
    CDdeBytes m_data;
    bool m_hasData = false;
    std::vector<HDDEDATA> m_handles;
    void FreeHandles();
};

class CDdeTopic {
public:
    CDdeTopic(CDdeServer* server, int index);
    const CDdeString& GetName() const { return m_name; }
    int GetIndex() const { return m_index; }
    CDdeServer* GetServer() const { return m_server; }
    CDdeItem* FindItem(const char* name);
    CDdeItem* ItemAt(int index);
    // By the item's name, else as the number a ParametersList item is
    // asked for by.
    bool Request(const char* item, CDdeBytes* data);
    // Unknown items fail; known ones always acknowledge.
    bool Poke(const char* item, const void* data, std::size_t size);

private:
    CDdeServer* m_server;
    int m_index;
    CDdeString m_name;
    std::vector<std::unique_ptr<CDdeItem>> m_items;
};

class CDdeServer : public CDdeInstance {
public:
    explicit CDdeServer(CDdeServerAdapter* adapter) : CDdeInstance(0), m_adapter(adapter) {}
    ~CDdeServer() override;

    bool Register(HINSTANCE module) { return Initialize(module, kDdeServiceName, nullptr); }

    bool BuildTopics() override;
    bool Request(UINT format, const char* topic, const char* item, CDdeBytes* data) override;
    bool Poke(UINT format, const char* topic, const char* item, const void* data, DWORD size) override;
    bool AdviseRequest(UINT format, const char* topic, const char* item, const CDdeBytes** data) override;
    bool AdviseStart(UINT format, const char* topic, const char* item) override;
    HDDEDATA AdviseHandle(UINT format, const char* topic, const char* item) override;
    bool HasTopic(const char* topic) override { return FindTopic(topic) != nullptr; }
    void Log(const char* format, ...) override;
    bool PostRecord(int type, const void* data, std::size_t size) override;
    void OnConnected(const char*) override { ++m_open; }
    void OnDisconnected(const char*) override { --m_open; }
    bool HasConversations() override { return m_open > 0; }
    void RegisterRunName() override { RunName(DNS_REGISTER); }
    void UnregisterRunName() override { RunName(DNS_UNREGISTER); }

    bool AnswerRequest(int type, CDdeBytes* data, long parameter);
    void TakePoke(const void* data, std::size_t size, int type);

private:
    CDdeTopic* FindTopic(const char* name);
    void RunName(UINT command);

    CDdeServerAdapter* m_adapter;
    std::vector<std::unique_ptr<CDdeTopic>> m_topics;
    int m_open = 0;
};

#endif
