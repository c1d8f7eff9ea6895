#ifndef PINGWELL_PROTOCOL_RECEIVERS_H
#define PINGWELL_PROTOCOL_RECEIVERS_H

// The two receivers of what the protocol adapter routes: the instant-message
// manager (member data, searches, delivery failures) and the buddy-list
// client's service dispatcher (service data, services opened and closed,
// logon refusals).
#include <cstddef>
#include <cstdint>
#include <string>

class CSettings;

class IImReceiver {
public:
    virtual ~IImReceiver() {}
    virtual void OnMemberData(std::uint32_t senderId, const std::string& senderName, std::uint16_t senderType,
                              std::uint32_t recipientId, std::uint16_t requestNumber, const std::string& text,
                              const unsigned char* data, std::uint32_t length) = 0;
    virtual void OnConferenceUnsupported(std::uint32_t senderId, const std::string& senderName) = 0;
    virtual void OnConferenceInviteIm(int zero, std::uint32_t senderId, const std::string& senderName,
                                      const std::string& room, const std::string& text) = 0;
    // rest: the member data after the room text.
    virtual void OnConferenceInviteAnswer(std::uint32_t senderId, const std::string& senderName,
                                          const std::string& room, const std::string& text,
                                          const unsigned char* rest, std::size_t restLength) = 0;
    virtual void OnDeliveryFailed(std::uint32_t targetId, int code) = 0;
    virtual void OnMemberSearchResult(std::uint32_t count, std::uint32_t index, std::uint32_t requestValue,
                                      std::uint32_t memberId, const std::string& name, const std::string& second,
                                      const std::string& third, std::uint16_t type, const std::string& fourth,
                                      std::uint8_t community) = 0;
    // The settings, for the community host.
    virtual CSettings* GetSettings() = 0;
};

// The banner service: every broadcast of the server, as the flat client
// API hands it over (three texts, three byte blocks, nine numbers).
class IBannerReceiver {
public:
    virtual ~IBannerReceiver() {}
    virtual void OnBroadcast(const char* text1, const char* text2, const char* text3, const unsigned char* data1,
                             std::uint32_t length1, const unsigned char* data2, std::uint32_t length2,
                             const unsigned char* data3, std::uint32_t length3, const std::uint16_t* numbers) = 0;
};

class IServiceDispatcher {
public:
    virtual ~IServiceDispatcher() {}
    virtual void OnLogonRefused(const std::string& host, int code) = 0;
    virtual void DispatchServiceData(std::uint32_t channel, std::uint16_t serviceType, std::uint16_t messageType,
                                     const std::string& text, const unsigned char* data, std::uint32_t length,
                                     std::uint32_t reference) = 0;
    virtual void OnServiceOpened(std::uint32_t channel, std::uint16_t serviceType) = 0;
    virtual void OnServiceClosed(std::uint32_t channel, std::uint16_t serviceType) = 0;
};

#endif
