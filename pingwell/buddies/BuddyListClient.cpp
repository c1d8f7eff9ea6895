/*
 * Passes traffic between the protocol adapter and the people list. Incoming service messages are
 * sorted by service type to the inherited OnReceive, the conference client, the list storage or
 * the owner's password handler, and other types are dropped. Outgoing bodies leave through
 * Transmit. Bind has to come first: events for an absent owner or conference client are ignored,
 * and sending without an adapter returns BLErrNoAdapter.
 */
#include "BuddyListClient.h"

#include "BuddyList.h"
#include "ProtocolAdapter.h"
#include "Settings.h"
#include "ZuObjectAddress.h"

CBuddyListClient::CBuddyListClient() {}

// The adapter may already be gone (the main frame ends it first), so it is
// not asked to forget this client.
CBuddyListClient::~CBuddyListClient() {}

void CBuddyListClient::Bind(CBuddyList* owner, CProtocolAdapter* adapter) {
    owner_ = owner;
    adapter_ = adapter;
    // A null adapter is accepted: the owner is still set, but this client is then not registered
    // for service messages.
    if (adapter_) adapter_->AttachDispatcher(this);
}

void CBuddyListClient::OnHello() {
    if (owner_) owner_->OnServiceState(1);
}

void CBuddyListClient::OnStatus(unsigned online, const std::string& memberName, std::uint32_t memberId) {
    // The name is normalized here because nodes store their member names in that same form.
    if (owner_) owner_->OnStatus(online, ZuNormalizeName(memberName), memberId);
}

int CBuddyListClient::Transmit(std::uint32_t channel, std::uint8_t type, const unsigned char* body,
                               std::uint32_t length) {
    if (!adapter_) return BLErrNoAdapter;
    return adapter_->Send(channel, type, std::string(), body, length, 0);
}

void CBuddyListClient::OnNotice(const std::string& text) {
    if (owner_) owner_->OnNotice(text);
}

void CBuddyListClient::OnLogonRefused(const std::string&, int code) {
    if (!owner_) return;
    // The owner hears that the service is down before it hears the reason code.
    owner_->OnServiceState(0);
    owner_->OnDisconnected(code);
}

void CBuddyListClient::DispatchServiceData(std::uint32_t channel, std::uint16_t serviceType,
                                           std::uint16_t messageType, const std::string& text,
                                           const unsigned char* data, std::uint32_t length, std::uint32_t reference) {
    switch (serviceType) {
    case PwServiceBuddyList:
        // The message type is cut to its low byte for the one-byte protocols, so 257 would arrive
        // as 1.
        OnReceive(channel, std::uint8_t(messageType), data, length);
        break;
    case PwServiceConference:
        if (conference_) conference_->OnReceive(channel, std::uint8_t(messageType), data, length, reference);
        break;
    case PwServiceListStorage:
        if (owner_) owner_->GetStore().OnReceive(channel, std::uint8_t(messageType), text, reference);
        break;
    case PwServicePassword:
        // The server's new password for the member: the program checks it
        // before it replaces the stored one.
        if (messageType == 9 && owner_) owner_->OnServerPassword(text);
        break;
    default:
        break;
    }
}

void CBuddyListClient::OnServiceOpened(std::uint32_t, std::uint16_t serviceType) {
    if (serviceType == PwServiceConference && conference_) conference_->OnServiceAvailable(1);
    if (serviceType == PwServiceListStorage && owner_) owner_->GetStore().Connect(1);
}

void CBuddyListClient::OnServiceClosed(std::uint32_t, std::uint16_t serviceType) {
    // Closing has this case while opening has none: the buddy-list service counts as ready at the
    // server's hello (OnHello), not when its channel opens.
    if (serviceType == PwServiceBuddyList && owner_) owner_->OnServiceState(0);
    if (serviceType == PwServiceConference && conference_) conference_->OnServiceAvailable(0);
    if (serviceType == PwServiceListStorage && owner_) owner_->GetStore().Connect(0);
}
