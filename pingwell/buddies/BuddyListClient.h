#ifndef PINGWELL_BUDDY_LIST_CLIENT_H
#define PINGWELL_BUDDY_LIST_CLIENT_H

// The buddy-list protocol bound to the people list (its owner) and to the
// protocol adapter (its transport), and the dispatcher of every service
// message the adapter delivers: 327 here, 334 to the conference client,
// 335 to the list storage, 289/9 (a new password) to the settings.
#include <cstdint>
#include <string>

#include "BLProt.h"
#include "ProtocolReceivers.h"

class CBuddyList;
class CProtocolAdapter;

// The conference side of the dispatcher.
class IConferenceClient {
public:
    virtual ~IConferenceClient() {}
    virtual int OnReceive(std::uint32_t channel, std::uint8_t type, const unsigned char* body, std::uint32_t length,
                          std::uint32_t extra) = 0;
    virtual void OnServiceAvailable(int available) = 0;
};

class CBuddyListClient : public CBLProt, public IServiceDispatcher {
public:
    CBuddyListClient();
    ~CBuddyListClient() override;

    // Binding the adapter makes this client its service dispatcher.
    void Bind(CBuddyList* owner, CProtocolAdapter* adapter);
    void SetConferenceClient(IConferenceClient* conference) { conference_ = conference; }
    IConferenceClient* GetConferenceClient() const { return conference_; }

    void OnHello() override;
    void OnStatus(unsigned online, const std::string& memberName, std::uint32_t memberId) override;
    int Transmit(std::uint32_t channel, std::uint8_t type, const unsigned char* body, std::uint32_t length) override;
    void OnError(const std::string& text) override {}
    virtual void OnNotice(const std::string& text);

    void OnLogonRefused(const std::string& host, int code) override;
    void DispatchServiceData(std::uint32_t channel, std::uint16_t serviceType, std::uint16_t messageType,
                             const std::string& text, const unsigned char* data, std::uint32_t length,
                             std::uint32_t reference) override;
    void OnServiceOpened(std::uint32_t channel, std::uint16_t serviceType) override;
    void OnServiceClosed(std::uint32_t channel, std::uint16_t serviceType) override;

private:
    CBuddyList* owner_ = nullptr;
    CProtocolAdapter* adapter_ = nullptr;
    IConferenceClient* conference_ = nullptr;
};

#endif
