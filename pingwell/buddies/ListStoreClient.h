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

// The server may ask for the list again and again, faster than it reads
// (each ask is a few bytes, each answer the whole file): the list goes up
// at most once in ListStoreUploadPaceMs. Asks meanwhile wait as one, which
// is answered when that time is over with the list as it is then and the
// extra value of the latest ask.
enum { ListStoreUploadPaceMs = 5000 };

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
    // The pace's timer (ListStoreTimer.h) ran out: a waiting ask goes now.
    void OnPaceEnd(std::uintptr_t timer);

private:
    void Ask(std::uint32_t extra);
    void AnswerAsk(std::uint32_t extra);
    void DropWaitingAsk();

    int enabled_ = 0;
    // When the list last went up for an ask (any time, before the first),
    // and the ask that waits for the pace, with its timer.
    bool answered_ = false;
    std::uint32_t answeredAt_ = 0;
    bool askWaiting_ = false;
    std::uint32_t waitingExtra_ = 0;
    std::uintptr_t timer_ = 0;
    std::uint32_t channel_ = 0;
    CBuddyList* owner_ = nullptr;
    CProtocolAdapter* adapter_ = nullptr;
};

#endif
