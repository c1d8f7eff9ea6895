/*
 * Splits the client interface into two directions: calls go in through functions, and events come
 * back through function pointers, each handed over by its own ClientApiOn... function. Entry
 * points that can fail return an int code and pass further results through pointer arguments.
 * Servers are named by host string, people and other objects by 32-bit id, and services by
 * channel. No callback type has a context argument, so a handler must find its state in globals or
 * statics. Since logon and entry run an event loop while they wait, handlers can run before those
 * calls return; register them and prepare their state first.
 */
#ifndef PINGWELL_CLIENT_API_H
#define PINGWELL_CLIENT_API_H

// The flat client API: the protocol library's places, persons and server
// connections as plain functions with C linkage, 32-bit values and C
// strings, and events as plain callbacks. Logon and entry wait for the
// server's answer in a nested event loop, so the caller gets its code.
#include <cstddef>
#include <cstdint>

extern "C" {

// Being a plain void pointer, this gives no type checking: other object pointers convert to it
// silently. Treat it as opaque, and never dereference it.
typedef void* ClientApiPlace;

// -- callbacks (the events the tracker takes) -----------------------------
typedef void (*ClientApiConnectionClosedFn)(const char* host, int reason);                        // 1
// The host tells which connection was refused, which matters to a handler that serves logons to
// more than one server.
typedef void (*ClientApiLogonRefusedFn)(const char* host, int code, std::uint32_t value);         // 4
// Shared by ClientApiOnAttributeRemoved and ClientApiOnAttributeSet. The arguments don't say which
// of the two happened, so register two different functions where the difference matters.
typedef void (*ClientApiAttributeFn)(std::uint32_t objectId, std::uint16_t attributeId, const char* text);  // 5, 6
typedef void (*ClientApiEnteredFn)(const char* address, std::uint16_t areaType, std::uint16_t x, std::uint16_t y);  // 7
typedef void (*ClientApiTextsChangedFn)(std::uint32_t personId, const char* first, const char* second,
                                        const char* third);                                        // 16
typedef void (*ClientApiAppearedFn)(std::uint32_t id, const char* name, std::uint16_t type, std::uint16_t x,
                                    std::uint16_t y);                                              // 18
typedef void (*ClientApiDisappearedFn)(std::uint32_t id, const char* name, std::uint16_t type);    // 20
typedef void (*ClientApiMovedFn)(std::uint32_t id, std::uint16_t type, std::uint16_t x, std::uint16_t y);  // 23
// Each data block has its own length and may contain zero bytes, so never measure it as a C
// string. The numbers array comes without a count; with nine numbers the valid indexes are 0 to 8.
typedef void (*ClientApiBroadcastFn)(const char* text1, const char* text2, const char* text3,
                                     const unsigned char* data1, std::uint32_t length1,
                                     const unsigned char* data2, std::uint32_t length2,
                                     const unsigned char* data3, std::uint32_t length3,
                                     const std::uint16_t* numbers);  // 25: the nine numbers
// Text ends at its zero, while data is bounded by length alone. A handler that needs both must
// keep that length with its copy of the bytes.
typedef void (*ClientApiDataFn)(std::uint32_t senderId, const char* senderName, std::uint16_t senderType,
                                std::uint32_t recipientId, std::uint16_t requestNumber, const char* text,
                                const unsigned char* data, std::uint32_t length);                 // 28
typedef void (*ClientApiDeliveryFailedFn)(std::uint32_t targetId, int code);                      // 29
// Service added and service removed have this same signature and no flag between them, so one
// function registered for both could not tell them apart.
typedef void (*ClientApiServiceFn)(std::uint32_t channel, std::uint16_t serviceType);             // 30, 31
typedef void (*ClientApiMemberMessageFn)(std::uint32_t senderId, const char* senderName, std::uint16_t senderType,
                                         std::uint16_t kind, const char* text, const unsigned char* data,
                                         std::uint32_t length, std::uint32_t reference);          // 32
typedef void (*ClientApiServiceDataFn)(std::uint32_t channel, std::uint16_t serviceType, std::uint16_t messageType,
                                       const char* text, const unsigned char* data, std::uint32_t length,
                                       std::uint32_t reference);                                  // 33
typedef void (*ClientApiServerNoticeFn)(const char* text);                                        // 34
typedef void (*ClientApiJoinedGroupFn)(std::uint32_t personId, const char* name, std::uint16_t x, std::uint16_t y,
                                       std::uint32_t groupId, const char* groupName);             // 9
typedef void (*ClientApiLeftGroupFn)(std::uint32_t personId, const char* name, std::uint32_t groupId,
                                     const char* groupName);                                      // 10
// Three registrations take this type: ClientApiOnPersonEvent16, ClientApiOnPersonEvent17 and
// ClientApiOnPersonEvent19. The event number is not passed on, so each needs its own function if
// they are to be handled differently.
typedef void (*ClientApiPersonContainerFn)(std::uint32_t personId, std::uint32_t containerId);    // 11, 12, 26
typedef void (*ClientApiGroupCreatedFn)(std::uint32_t groupId, const char* name, std::uint16_t type,
                                        std::uint16_t capacity, std::uint16_t x, std::uint16_t y);  // 13
typedef void (*ClientApiGroupGoneFn)(std::uint32_t groupId, const char* name, std::uint16_t type);  // 14
typedef void (*ClientApiOwnEvent28Fn)(std::uint32_t objectId, std::uint16_t x, std::uint16_t y);  // 15
typedef void (*ClientApiPersonTypeFn)(std::uint32_t personId, std::uint16_t type);                // 22
typedef void (*ClientApiOwnEvent15Fn)(std::uint32_t objectId, const char* name);                  // 24
typedef void (*ClientApiPersonFn)(std::uint32_t personId);                                        // 27
// Delivers a tree one entry per call. There is no parent argument, so the nesting has to be worked
// out from depth.
typedef void (*ClientApiPlaceTreeEntryFn)(std::int32_t entry, std::uint16_t depth, std::uint32_t id, const char* name,
                                          std::uint16_t type, std::uint16_t key1, std::uint16_t key2,
                                          std::uint16_t requestValue);                            // 35
// Every call repeats count beside index, so a receiver can follow progress through the list
// without an end event. Several neighbouring arguments are integers that convert into one another
// silently; a swapped order in a handler's body would compile unnoticed.
typedef void (*ClientApiPlaceListEntryFn)(std::uint32_t count, std::uint32_t index, std::uint32_t id,
                                          const char* name, std::uint16_t type, const char* address,
                                          std::uint32_t audience, std::uint8_t instance, std::uint16_t capacity,
                                          std::uint32_t people);                                  // 36
typedef void (*ClientApiPlaceListStartFn)(std::uint32_t last, std::uint32_t beforeLast);          // 37
// The requestValue has the type and name of the one given to ClientApiLocate, so distinct values
// per search let a handler sort results that belong to different searches.
typedef void (*ClientApiSearchResultFn)(std::uint32_t count, std::uint32_t index, std::uint32_t requestValue,
                                        std::uint32_t memberId, const char* name, const char* second,
                                        const char* third, std::uint16_t type, const char* fourth,
                                        std::uint8_t community);                                  // 38

// Registrations return nothing, so a caller gets no failure code from them. A plain function or a
// lambda without captures fits these pointer types; a lambda with captures does not convert.
void ClientApiOnConnectionClosed(ClientApiConnectionClosedFn fn);
void ClientApiOnLogonRefused(ClientApiLogonRefusedFn fn);
void ClientApiOnAttributeRemoved(ClientApiAttributeFn fn);
void ClientApiOnAttributeSet(ClientApiAttributeFn fn);
void ClientApiOnEntered(ClientApiEnteredFn fn);
void ClientApiOnTextsChanged(ClientApiTextsChangedFn fn);
void ClientApiOnAppeared(ClientApiAppearedFn fn);
void ClientApiOnDisappeared(ClientApiDisappearedFn fn);
void ClientApiOnMoved(ClientApiMovedFn fn);
void ClientApiOnBroadcast(ClientApiBroadcastFn fn);
void ClientApiOnData(ClientApiDataFn fn);
void ClientApiOnDeliveryFailed(ClientApiDeliveryFailedFn fn);
void ClientApiOnServiceAdded(ClientApiServiceFn fn);
void ClientApiOnServiceRemoved(ClientApiServiceFn fn);
void ClientApiOnMemberMessage(ClientApiMemberMessageFn fn);
void ClientApiOnServiceData(ClientApiServiceDataFn fn);
void ClientApiOnServerNotice(ClientApiServerNoticeFn fn);
void ClientApiOnSearchResult(ClientApiSearchResultFn fn);
void ClientApiOnJoinedGroup(ClientApiJoinedGroupFn fn);
void ClientApiOnLeftGroup(ClientApiLeftGroupFn fn);
void ClientApiOnPersonEvent16(ClientApiPersonContainerFn fn);
void ClientApiOnPersonEvent17(ClientApiPersonContainerFn fn);
void ClientApiOnGroupCreated(ClientApiGroupCreatedFn fn);
void ClientApiOnGroupGone(ClientApiGroupGoneFn fn);
void ClientApiOnOwnEvent28(ClientApiOwnEvent28Fn fn);
void ClientApiOnPersonEvent24(ClientApiPersonTypeFn fn);
void ClientApiOnOwnEvent15(ClientApiOwnEvent15Fn fn);
void ClientApiOnPersonEvent19(ClientApiPersonContainerFn fn);
void ClientApiOnPersonEvent20(ClientApiPersonFn fn);
void ClientApiOnPlaceTreeEntry(ClientApiPlaceTreeEntryFn fn);
void ClientApiOnPlaceListEntry(ClientApiPlaceListEntryFn fn);
void ClientApiOnPlaceListStart(ClientApiPlaceListStartFn fn);

// -- entry points: 0 success; 1 bad state or argument; 2 not entered or
// unknown; 8 busy or cancelled; 106 no place; 703 no such service --------
int ClientApiInit(std::uint32_t value);
// The return value is the result code and the handle travels through out, so use the handle only
// after a 0.
int ClientApiCreatePlace(const char* first, const char* second, const char* third, const unsigned char* data,
                         std::uint32_t length, ClientApiPlace* out);
int ClientApiUseDirect();
// Takes a user id but no password, because the SOCKS4 protocol has no password field;
// ClientApiSetSocks5Proxy accepts both.
int ClientApiSetSocks4Proxy(const char* host, std::uint16_t port, const char* userId);
int ClientApiSetSocks5Proxy(const char* host, std::uint16_t port, int authenticate, const char* user,
                            const char* password, std::uint16_t nameResolution);
// Ports are 16 bits wide here: 65536 would silently convert to 0, so check the range of user input
// before narrowing it.
int ClientApiSetHttpsProxy(const char* host, std::uint16_t port);
int ClientApiSetDirectPort(std::uint16_t port);
// The person's id comes back through ownId, apart from the result code. Values for community above
// 255 are cut on conversion: 256 arrives as 0.
int ClientApiLogin(const char* host, const char* name, const char* password, std::uint16_t personType,
                   std::uint8_t community, std::uint32_t value1, std::uint32_t value2, std::uint32_t* ownId);
int ClientApiClose(const char* host);
int ClientApiShutdown();
int ClientApiLocate(std::uint32_t requestValue, const char* name, int flag1, int flag2, std::uint32_t count);
// The attribute's text, cut to the buffer's size (its zero included).
int ClientApiGetAttribute(const char* host, std::uint16_t attributeId, char* buffer, std::size_t size);
int ClientApiSetOwnData(std::uint32_t ownId, const unsigned char* data, std::uint32_t length);
int ClientApiSetStrings(const char* first, const char* second, const char* third);
// The areaType argument is a pointer to non-const, unlike subtype and the coordinates, so pass a
// variable that may be changed. The coordinates are unsigned: -1 would arrive as 65535.
int ClientApiEnter(const char* address, std::uint8_t subtype, std::uint16_t* areaType, std::uint16_t x,
                   std::uint16_t y);
// All three arguments are writable pointers, so give each its own initialised variable and look at
// them only after the code has been checked.
int ClientApiFindService(std::uint32_t* channel, std::uint16_t* serviceType, std::uint32_t* value);
int ClientApiSendService(std::uint32_t channel, std::uint16_t messageType, const char* text,
                         const unsigned char* data, std::uint32_t length, std::uint32_t reference);
// A 0 here does not prove arrival, since failed delivery has its own event,
// ClientApiOnDeliveryFailed. That event carries the target id but no requestNumber, so it cannot
// tell two sends to the same target apart.
int ClientApiSendData(std::uint32_t targetId, std::uint16_t requestNumber, const char* text,
                      const unsigned char* data, std::uint32_t length);
// Nothing in the signature says how long the text stays valid. Copy it if it is needed later, and
// do not free it.
const char* ClientApiGetObjectName(std::uint32_t objectId);
const char* ClientApiGetObjectText(std::uint32_t objectId);
// Returns the id itself, so the result codes above do not apply: a 1 or 2 from here is not an
// error.
std::uint32_t ClientApiGetOwnId();
std::uint32_t ClientApiGetPlaceId();
// Non-zero while an event of the library is being delivered to a callback.
int ClientApiIsDelivering();

}  // extern "C"

// Texts longer than this are refused by every sending entry point.
const std::size_t ClientApiMaxText = 32767;

#endif
