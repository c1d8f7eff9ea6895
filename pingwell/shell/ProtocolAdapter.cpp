/*
 * Stands between the flat client API and the program's receivers. Outgoing calls turn strings into
 * C pointers and hand the API's result codes back; incoming events arrive at plain functions,
 * which reach the adapter started last through g_adapter. From there member data, delivery
 * failures and search results go to receiver_, service events and refused logons to dispatcher_,
 * and broadcasts to banners_; an event whose target is not set is dropped. Start has to come
 * before events can arrive, as it registers the callbacks. SignOn joins logon, place entry and the
 * buddy-list request in one call.
 */
#include "ProtocolAdapter.h"

#include <cstring>

#include "ClientApi.h"
#include "MemberDataRoute.h"
#include "ProtocolReceivers.h"
#include "PwLibraryEvents.h"
#include "PwMessageBox.h"
#include "Settings.h"

namespace {

// The callbacks registered with the API are plain functions without an object, so they find the
// adapter through this variable. While it is null, their events are dropped.
CProtocolAdapter* g_adapter = nullptr;
// Shared by all adapters: nonzero from just before SignOn's logon until SignOn is about to return.
int g_signingOn = 0;

void OnClosed(const char*, int) {}
void OnBroadcastApi(const char* a, const char* b, const char* c, const unsigned char* d, std::uint32_t e,
                 const unsigned char* f, std::uint32_t g, const unsigned char* h, std::uint32_t i,
                 const std::uint16_t* j) {
    if (g_adapter) g_adapter->OnBroadcast(a, b, c, d, e, f, g, h, i, j);
}
void OnRefused(const char* host, int code, std::uint32_t) {
    if (g_adapter) g_adapter->OnLogonRefused(host, code);
}
void OnData(std::uint32_t a, const char* b, std::uint16_t c, std::uint32_t d, std::uint16_t e, const char* f,
            const unsigned char* g, std::uint32_t h) {
    if (g_adapter) g_adapter->OnMessage(a, b, c, d, e, f, g, h);
}
void OnFailed(std::uint32_t a, int b) {
    if (g_adapter) g_adapter->OnDeliveryFailed(a, b);
}
void OnSearch(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, const char* e, const char* f,
              const char* g, std::uint16_t h, const char* i, std::uint8_t j) {
    if (g_adapter) g_adapter->OnSearchResult(a, b, c, d, e, f, g, h, i, j);
}
void OnService(std::uint32_t a, std::uint16_t b, std::uint16_t c, const char* d, const unsigned char* e,
               std::uint32_t f, std::uint32_t g) {
    if (g_adapter) g_adapter->OnServiceData(a, b, c, d, e, f, g);
}
void OnAdded(std::uint32_t a, std::uint16_t b) {
    if (g_adapter) g_adapter->OnServiceAdded(a, b);
}
void OnRemoved(std::uint32_t a, std::uint16_t b) {
    if (g_adapter) g_adapter->OnServiceRemoved(a, b);
}
void OnNotice(const char* text) {
    if (g_adapter) g_adapter->OnServerNotice(text);
}

// A std::string must not be built from a null pointer, so a null text from the API becomes an
// empty one here.
std::string Text(const char* text) { return text ? text : ""; }

}  // namespace

CProtocolAdapter::CProtocolAdapter() {}

CProtocolAdapter::~CProtocolAdapter() {
    // Cleared only by its owner: an older adapter destroyed after a newer one has started must not
    // cut the newer one off from its events.
    if (g_adapter == this) g_adapter = nullptr;
}

bool CProtocolAdapter::IsSigningOn() { return g_signingOn != 0; }

int CProtocolAdapter::Start(std::uint32_t value) {
    // The API reports success as 0, this method as 1. A failed initialisation returns before
    // g_adapter changes.
    if (ClientApiInit(value) != 0) return 0;
    // Set before the callbacks are registered, so an event that comes at once already finds its
    // adapter.
    g_adapter = this;
    ClientApiOnConnectionClosed(OnClosed);
    ClientApiOnBroadcast(OnBroadcastApi);
    ClientApiOnLogonRefused(OnRefused);
    ClientApiOnData(OnData);
    ClientApiOnDeliveryFailed(OnFailed);
    ClientApiOnSearchResult(OnSearch);
    ClientApiOnServiceData(OnService);
    ClientApiOnServiceAdded(OnAdded);
    ClientApiOnServiceRemoved(OnRemoved);
    ClientApiOnServerNotice(OnNotice);
    ClientApiPlace place = nullptr;
    return ClientApiCreatePlace("", "", "", nullptr, 0, &place) == 0 ? 1 : 0;
}

int CProtocolAdapter::SignOn(const std::string& host, const std::string& name, const std::string& password,
                             const std::string& placeAddress) {
    // A second sign-on begun while one is still running gets 8 and changes nothing, neither the
    // strings nor the flag.
    if (g_signingOn) return 8;
    // Read before ClientApiSetStrings puts the new name in, so that a failed logon can hand the
    // former text back.
    std::string saved = ClientApiGetObjectText(0);
    ClientApiSetStrings("", "", name.c_str());
    g_signingOn = 1;
    std::uint32_t ownId = 0;
    int result = ClientApiLogin(host.c_str(), name.c_str(), password.c_str(), 258, 2, 0, 0, &ownId);
    if (result != 0) ClientApiSetStrings("", "", saved.c_str());
    // The place is entered in every case; what the tracker serves needs
    // the logon only. A refused entry leaves the member signed on, and a
    // failure reported here would leave the server showing a member the
    // tracker calls disconnected. Only an entry that ended with the
    // logon itself (the connection went meanwhile) reports that end.
    std::uint16_t area = 1025;
    // The two results are kept apart: a failed logon keeps its own code whatever the entry
    // returns. With result 0, entered 5 and an own id of 77, result stays 0 and the service
    // request follows; with an own id of 0, SignOn returns 5.
    int entered = ClientApiEnter(placeAddress.c_str(), 0, &area, 100, 100);
    if (result == 0 && entered != 0 && ClientApiGetOwnId() == 0) result = entered;
    if (result == 0) {
        std::uint32_t channel = 0, value = 0;
        std::uint16_t type = PwServiceBuddyList;
        result = Request(&channel, &type, &value);
        // Only 703 leads to the sign-off; any other result of the request, 0 included, is returned
        // as it is. The channel and value found are not kept.
        if (result == 703) {
            // Without the buddy-list service the member would stay signed
            // on with nothing to do: sign off again, reported with 580.
            Disconnect(host);
            result = 580;
        }
    }
    // Each path that set the flag comes through here. A return added above without clearing it
    // would make every later sign-on end with 8.
    g_signingOn = 0;
    return result;
}

int CProtocolAdapter::EnterPlace(const std::string& address, std::uint8_t subtype, std::uint16_t* areaType,
                                 std::uint16_t x, std::uint16_t y) {
    return ClientApiEnter(address.c_str(), subtype, areaType, x, y);
}

std::uint32_t CProtocolAdapter::GetOwnId() const { return ClientApiGetOwnId(); }
std::uint32_t CProtocolAdapter::GetPlaceId() const { return ClientApiGetPlaceId(); }

int CProtocolAdapter::SetOwnData(std::uint32_t ownId, const unsigned char* data, std::uint32_t length) {
    return ClientApiSetOwnData(ownId, data, length);
}

std::string CProtocolAdapter::GetObjectName(std::uint32_t id) const { return ClientApiGetObjectName(id); }
std::string CProtocolAdapter::GetObjectText(std::uint32_t id) const { return ClientApiGetObjectText(id); }

int CProtocolAdapter::SendData(std::uint32_t target, std::uint16_t requestNumber, const std::string& text,
                               const unsigned char* data, std::uint32_t length) {
    return ClientApiSendData(target, requestNumber, text.c_str(), data, length);
}

// The argument order differs from the API's: requestValue comes last here but first there, and
// count the other way round. Both are 32-bit numbers, so the compiler would not notice a swap.
int CProtocolAdapter::Locate(std::uint32_t count, const std::string& name, int flag1, int flag2,
                             std::uint32_t requestValue) {
    return ClientApiLocate(requestValue, name.c_str(), flag1, flag2, count);
}

int CProtocolAdapter::Request(std::uint32_t* channel, std::uint16_t* serviceType, std::uint32_t* value) {
    return ClientApiFindService(channel, serviceType, value);
}

int CProtocolAdapter::Send(std::uint32_t channel, std::uint16_t messageType, const std::string& text,
                           const unsigned char* data, std::uint32_t length, std::uint32_t reference) {
    return ClientApiSendService(channel, messageType, text.c_str(), data, length, reference);
}

// The host is the community from the receiver's settings; without a receiver or settings it is
// passed as an empty text. The API gets the caller's buffer and size directly.
int CProtocolAdapter::GetServerAttribute(std::uint16_t id, char* buffer, std::size_t size) {
    std::string host;
    if (receiver_ && receiver_->GetSettings()) host = receiver_->GetSettings()->GetCommunity();
    return ClientApiGetAttribute(host.c_str(), id, buffer, size);
}

int CProtocolAdapter::Shutdown() {
    // The boxes and dialogs that wait for an event's end would reach the
    // windows and services going away with the frame.
    PwDropWaitingWork();
    return ClientApiShutdown();
}
int CProtocolAdapter::Disconnect(const std::string& host) { return ClientApiClose(host.c_str()); }
int CProtocolAdapter::UseDirect() { return ClientApiUseDirect(); }
int CProtocolAdapter::UseSocks4(const std::string& host, std::uint16_t port, const std::string& userId) {
    return ClientApiSetSocks4Proxy(host.c_str(), port, userId.c_str());
}
int CProtocolAdapter::UseSocks5(const std::string& host, std::uint16_t port, int authenticate,
                                const std::string& user, const std::string& password, std::uint16_t nameResolution) {
    return ClientApiSetSocks5Proxy(host.c_str(), port, authenticate, user.c_str(), password.c_str(), nameResolution);
}
int CProtocolAdapter::UseHttps(const std::string& host, std::uint16_t port) {
    return ClientApiSetHttpsProxy(host.c_str(), port);
}
int CProtocolAdapter::UseDirectPort(std::uint16_t port) { return ClientApiSetDirectPort(port); }

void CProtocolAdapter::OnLogonRefused(const char* host, int code) {
    if (dispatcher_) dispatcher_->OnLogonRefused(Text(host), code);
}

void CProtocolAdapter::OnMessage(std::uint32_t senderId, const char* senderName, std::uint16_t senderType,
                                 std::uint32_t recipientId, std::uint16_t requestNumber, const char* text,
                                 const unsigned char* data, std::uint32_t length) {
    if (!receiver_) return;
    MemberDataHead head;
    // Null data or fewer than two bytes are routed as MemberDataMessage, so the other cases can
    // rely on data being set.
    switch (RouteMemberData(data, length, &head)) {
    case MemberDataMessage:
        // The block goes on whole, type bytes included, and may be null.
        receiver_->OnMemberData(senderId, Text(senderName), senderType, recipientId, requestNumber, Text(text), data,
                                length);
        break;
    case MemberDataNoConference:
        receiver_->OnConferenceUnsupported(senderId, Text(senderName));
        break;
    case MemberDataConferenceInvite:
        // An invite carries two texts: the one inside the data block comes first, then the
        // message's own.
        receiver_->OnConferenceInviteIm(0, senderId, Text(senderName), head.text, Text(text));
        break;
    case MemberDataConferenceAnswer:
        // What follows the embedded text is passed on without a copy. If a block of 20 bytes has
        // its text end at offset 9, the receiver gets the 11 bytes from there on.
        receiver_->OnConferenceInviteAnswer(senderId, Text(senderName), head.text, Text(text), data + head.textEnd,
                                            length - head.textEnd);
        break;
    case MemberDataIgnored:
        break;
    }
}

void CProtocolAdapter::OnDeliveryFailed(std::uint32_t target, int code) {
    if (receiver_) receiver_->OnDeliveryFailed(target, code);
}

void CProtocolAdapter::OnBroadcast(const char* text1, const char* text2, const char* text3,
                                   const unsigned char* data1, std::uint32_t length1, const unsigned char* data2,
                                   std::uint32_t length2, const unsigned char* data3, std::uint32_t length3,
                                   const std::uint16_t* numbers) {
    // Unlike the other events, the texts go on as raw pointers, so a null text reaches the banner
    // code as null.
    if (banners_) banners_->OnBroadcast(text1, text2, text3, data1, length1, data2, length2, data3, length3, numbers);
}

void CProtocolAdapter::OnSearchResult(std::uint32_t count, std::uint32_t index, std::uint32_t requestValue,
                                      std::uint32_t memberId, const char* name, const char* second, const char* third,
                                      std::uint16_t type, const char* fourth, std::uint8_t community) {
    if (receiver_)
        receiver_->OnMemberSearchResult(count, index, requestValue, memberId, Text(name), Text(second), Text(third),
                                        type, Text(fourth), community);
}

void CProtocolAdapter::OnServiceData(std::uint32_t channel, std::uint16_t serviceType, std::uint16_t messageType,
                                     const char* text, const unsigned char* data, std::uint32_t length,
                                     std::uint32_t reference) {
    if (dispatcher_) dispatcher_->DispatchServiceData(channel, serviceType, messageType, Text(text), data, length,
                                                      reference);
}

void CProtocolAdapter::OnServiceAdded(std::uint32_t channel, std::uint16_t serviceType) {
    if (dispatcher_) dispatcher_->OnServiceOpened(channel, serviceType);
}

void CProtocolAdapter::OnServiceRemoved(std::uint32_t channel, std::uint16_t serviceType) {
    if (dispatcher_) dispatcher_->OnServiceClosed(channel, serviceType);
}

void CProtocolAdapter::OnServerNotice(const char* text) {
    char buffer[1024];
    std::size_t n = text ? std::strlen(text) : 0;
    // One byte stays free for the NUL: a notice of 1500 characters is cut to its first 1023.
    if (n > sizeof buffer - 1) n = sizeof buffer - 1;
    // For a null text n is 0 and the copy is skipped, so the box gets an empty text.
    if (n) std::memcpy(buffer, text, n);
    buffer[n] = '\0';
    PwMessageBox(buffer);
}
