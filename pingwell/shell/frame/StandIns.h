#ifndef PINGWELL_STAND_INS_H
#define PINGWELL_STAND_INS_H

// Services of the tracker that are not built yet and stand in here: each
// records every request to the UI log (PwUiTrace) and answers as the real
// one would in the common case. Replaced one by one by the real classes.
#include <cstdint>
#include <string>

#include "ProtocolReceivers.h"

class CSettings;
class CProtocolAdapter;

// The conference hub, once registered with the frame.
class CConferenceHubStandIn {
public:
    void OnServiceThere();
    void LeaveAllRooms();
};

// The instant-message and conference hub (with the instant-message manager
// as the adapter's receiver of member data).
class CSessionHubStandIn : public IImReceiver {
public:
    explicit CSessionHubStandIn(CSettings* settings) : settings_(settings) {}
    void Init(CProtocolAdapter* adapter, const std::string& communityUrl);
    void SetKeepOnTop(int onTop);
    void OnConnection(int up);
    void CloseAll();

    void OnMemberData(std::uint32_t senderId, const std::string& senderName, std::uint16_t senderType,
                      std::uint32_t recipientId, std::uint16_t requestNumber, const std::string& text,
                      const unsigned char* data, std::uint32_t length) override;
    void OnConferenceUnsupported(std::uint32_t senderId, const std::string& senderName) override;
    void OnConferenceInviteIm(int zero, std::uint32_t senderId, const std::string& senderName,
                              const std::string& room, const std::string& text) override;
    void OnConferenceInviteAnswer(std::uint32_t senderId, const std::string& senderName, const std::string& room,
                                  const std::string& text, const unsigned char* rest,
                                  std::size_t restLength) override;
    void OnDeliveryFailed(std::uint32_t targetId, int code) override;
    void OnMemberSearchResult(std::uint32_t count, std::uint32_t index, std::uint32_t requestValue,
                              std::uint32_t memberId, const std::string& name, const std::string& second,
                              const std::string& third, std::uint16_t type, const std::string& fourth,
                              std::uint8_t community) override;
    CSettings* GetSettings() override { return settings_; }
    // The conference hub it made, which registers with the frame.
    CConferenceHubStandIn* GetConferenceHub() { return &conferences_; }

private:
    CSettings* settings_;
    CConferenceHubStandIn conferences_;
};

// The Who Can See Me dialog.
void WhoCanSeeMeStandIn(int visibilityMode);

#endif
