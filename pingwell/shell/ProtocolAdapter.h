#ifndef PINGWELL_PROTOCOL_ADAPTER_H
#define PINGWELL_PROTOCOL_ADAPTER_H

// The one way the tracker talks to the community server: starts the flat
// client API, owns the tracker's client place, signs on, finds the service
// channels and sends service messages, member data and searches; routes
// what arrives to the instant-message manager and the service dispatcher.
#include <cstddef>
#include <cstdint>
#include <string>

class IImReceiver;
class IServiceDispatcher;
class IBannerReceiver;

// The service types the tracker knows.
enum {
    PwServicePassword = 289,
    PwServiceBuddyList = 327,
    PwServiceBanners = 329,
    PwServiceMailRelay = 330,
    PwServiceConference = 334,
    PwServiceListStorage = 335
};

class CProtocolAdapter {
public:
    CProtocolAdapter();
    virtual ~CProtocolAdapter();
    // The sends, look-ups and proxy choices the people list and the
    // instant messages use are virtual, so their tests can record them.

    void AttachReceiver(IImReceiver* receiver) { receiver_ = receiver; }
    void AttachDispatcher(IServiceDispatcher* dispatcher) { dispatcher_ = dispatcher; }
    IImReceiver* GetReceiver() const { return receiver_; }
    IServiceDispatcher* GetDispatcher() const { return dispatcher_; }

    // 1 when the API started and the place was made, else 0.
    int Start(std::uint32_t value);
    int SignOn(const std::string& host, const std::string& name, const std::string& password,
               const std::string& placeAddress);
    int EnterPlace(const std::string& address, std::uint8_t subtype, std::uint16_t* areaType, std::uint16_t x,
                   std::uint16_t y);
    virtual std::uint32_t GetOwnId() const;
    std::uint32_t GetPlaceId() const;
    int SetOwnData(std::uint32_t ownId, const unsigned char* data, std::uint32_t length);
    std::string GetObjectName(std::uint32_t id) const;
    virtual std::string GetObjectText(std::uint32_t id) const;
    virtual int SendData(std::uint32_t target, std::uint16_t requestNumber, const std::string& text,
                 const unsigned char* data, std::uint32_t length);
    virtual int Locate(std::uint32_t count, const std::string& name, int flag1, int flag2, std::uint32_t requestValue);
    virtual int Request(std::uint32_t* channel, std::uint16_t* serviceType, std::uint32_t* value);
    virtual int Send(std::uint32_t channel, std::uint16_t messageType, const std::string& text, const unsigned char* data,
             std::uint32_t length, std::uint32_t reference);
    int GetServerAttribute(std::uint16_t id, char* buffer, std::size_t size);
    int Shutdown();
    int Disconnect(const std::string& host);
    virtual int UseDirect();
    virtual int UseSocks4(const std::string& host, std::uint16_t port, const std::string& userId);
    virtual int UseSocks5(const std::string& host, std::uint16_t port, int authenticate, const std::string& user,
                  const std::string& password, std::uint16_t nameResolution);
    virtual int UseHttps(const std::string& host, std::uint16_t port);
    virtual int UseDirectPort(std::uint16_t port);

    static bool IsSigningOn();

    // The callbacks' routing (public for the plain callback functions).
    void OnLogonRefused(const char* host, int code);
    void OnMessage(std::uint32_t senderId, const char* senderName, std::uint16_t senderType,
                   std::uint32_t recipientId, std::uint16_t requestNumber, const char* text,
                   const unsigned char* data, std::uint32_t length);
    void OnDeliveryFailed(std::uint32_t target, int code);
    void OnSearchResult(std::uint32_t count, std::uint32_t index, std::uint32_t requestValue, std::uint32_t memberId,
                        const char* name, const char* second, const char* third, std::uint16_t type,
                        const char* fourth, std::uint8_t community);
    void OnServiceData(std::uint32_t channel, std::uint16_t serviceType, std::uint16_t messageType, const char* text,
                       const unsigned char* data, std::uint32_t length, std::uint32_t reference);
    void OnServiceAdded(std::uint32_t channel, std::uint16_t serviceType);
    void OnServiceRemoved(std::uint32_t channel, std::uint16_t serviceType);
    void OnServerNotice(const char* text);
    void OnBroadcast(const char* text1, const char* text2, const char* text3, const unsigned char* data1,
                     std::uint32_t length1, const unsigned char* data2, std::uint32_t length2,
                     const unsigned char* data3, std::uint32_t length3, const std::uint16_t* numbers);
    // The banner service that takes the server's broadcasts (null: none).
    void AttachBanners(IBannerReceiver* banners) { banners_ = banners; }

private:
    IImReceiver* receiver_ = nullptr;
    IServiceDispatcher* dispatcher_ = nullptr;
    IBannerReceiver* banners_ = nullptr;
};

#endif
