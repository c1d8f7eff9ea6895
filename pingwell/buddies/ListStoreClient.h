#ifndef PINGWELL_LIST_STORE_CLIENT_H
#define PINGWELL_LIST_STORE_CLIENT_H

// The server's copy of the list file (service 335): local changes are
// announced, the file goes up when the server asks, and a stored copy the
// server sends replaces the local file and the list.
#include <cstdint>
#include <string>

class CBuddyList;
class CProtocolAdapter;

enum {
    ListStoreChanged = 1,
    ListStoreUpload = 2,
    ListStoreAsk = 3,
    ListStorePush = 4
};

// The largest list text one service message carries.
enum { ListStoreMaxText = 32767 };

class CListStoreClient {
public:
    CListStoreClient();
    virtual ~CListStoreClient();

    virtual int Transmit(std::uint16_t type, const std::string& text, std::uint32_t extra);
    virtual int Upload(std::uint32_t extra);
    virtual int Download(const std::string& text);

    void Bind(CBuddyList* owner, CProtocolAdapter* adapter);
    void Connect(int available);
    int NotifyChanged();
    int OnReceive(std::uint32_t channel, std::uint8_t type, const std::string& text, std::uint32_t extra);

    int IsEnabled() const { return enabled_; }
    static CListStoreClient* Current();

private:
    int enabled_ = 0;
    std::uint32_t channel_ = 0;
    CBuddyList* owner_ = nullptr;
    CProtocolAdapter* adapter_ = nullptr;
};

#endif
