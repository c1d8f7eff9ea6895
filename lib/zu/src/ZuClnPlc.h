#ifndef ZU_CLN_PLC_H
#define ZU_CLN_PLC_H

#include <cstdint>
#include <string>

#include "TmyOctets.h"
#include "ZuKey.h"
#include "ZuObjectAddress.h"
#include "ZuPlace.h"
#include "ZuServerConnection.h"

class TmyList;
class ZuBroadcast;
class ZuMessage;
class ZuMessageReader;
class ZuObjectRecord;
class ZuObjectRequest;
class ZuPersonRecord;
class ZuServiceRecord;
class ZuSession;

// The sign-on or place change a client place waits to send until its
// session is ready.
class ZuPlaceRequest : public TmyObject {
public:
    enum Kind { SignOn = 1, ChangePlace = 2 };

    ZuPlaceRequest(const ZuObjectAddress& address, std::uint32_t personType)
        : kind_(SignOn), address_(address, false), personType_(personType), hasKey_(false) {}
    ZuPlaceRequest(const std::string& placeName, const std::string& pageAddress, const ZuKey* key,
                   const ZuCommunityRef& community)
        : kind_(ChangePlace), address_("", 1, false), personType_(0), placeName_(placeName),
          pageAddress_(pageAddress), hasKey_(key != nullptr), community_(community) {
        if (key) key_ = *key;
    }

    Kind GetKind() const { return kind_; }
    const ZuObjectAddress& GetAddress() const { return address_; }
    std::uint32_t GetPersonType() const { return personType_; }
    const std::string& GetPlaceName() const { return placeName_; }
    const std::string& GetPageAddress() const { return pageAddress_; }
    const ZuKey* GetKey() const { return hasKey_ ? &key_ : nullptr; }
    const ZuCommunityRef& GetCommunity() const { return community_; }

private:
    Kind kind_;
    ZuObjectAddress address_;
    std::uint32_t personType_;
    std::string placeName_;
    std::string pageAddress_;
    bool hasKey_;
    ZuKey key_;
    ZuCommunityRef community_;
};

// The client's side of one chat place: holds the local person, signs on
// through a server connection, enters places and follows their contents,
// sends the per-place requests and turns every server report into a call of
// one of its event slots, which the application overrides.
class ZuClientPlace : public ZuPlaceObject, public ZuWaitingPlace {
public:
    // The local person must be new: id 0, no binding, no parent. It is not
    // owned; the place puts it into the outside area.
    ZuClientPlace(ZuPerson* myself, ZuGroup* openArea, ZuGroup* outsideArea, void* userData = nullptr);
    ~ZuClientPlace() override;

    // -- requests (results of ZuRequest.h) ------------------------------
    // The text is sent as one string in the sign-on data.
    int SignOn(ZuServerConnection* connection, const ZuObjectAddress& address, const std::string& text,
               std::uint32_t personType);
    // The data (a password, for example) is kept only until message 11
    // carried it, then wiped.
    int SignOnWithData(ZuServerConnection* connection, const ZuObjectAddress& address, const TmyOctets& data,
                       std::uint32_t personType, std::uint32_t first, std::uint32_t second);
    // Null key: the local person waits in the outside area until admitted.
    int RequestPlace(const std::string& placeName, const std::string& pageAddress, const ZuKey* key,
                     const ZuCommunityRef& community);
    int MoveGroupToPlace(const std::string& placeName, const std::string& pageAddress, const ZuKey* key,
                         const ZuCommunityRef& community);
    // Ends the binding (message 14 when the session is up), cancels a
    // waiting sign-on or place change and lets go of the connection.
    void SignOff();
    // Whether the place still holds the data of a sign-on not yet sent.
    bool HoldsSignOnData() const { return signOnData_.Length() != 0; }
    int SendBroadcast(const ZuBroadcast& broadcast, const bool* flag = nullptr);
    int SendQuery(std::uint32_t requestNumber, const std::string& text, bool first, bool second,
                  std::uint32_t value);
    int SendMessage19(std::uint32_t objectId);
    int SendMessage21(std::uint32_t value, std::uint32_t objectId, bool placeBound, std::uint16_t second,
                      std::uint32_t third);
    int SendMessage23(const std::string& first, const std::string& second);
    int RequestPlaces(std::uint32_t value);
    int RequestPlaceList(std::uint32_t first, std::uint32_t count, bool flag);
    int SendToMember(std::uint32_t requestNumber, std::uint32_t memberId, std::uint16_t kind, const std::string& text,
                     const TmyOctets& data);
    int SendWarning(std::uint32_t requestNumber, const ZuObjectAddress& address, const std::string& first,
                    const std::string& second);
    int SendModeration0(std::uint32_t requestNumber, const ZuObjectAddress& address, std::uint32_t value,
                        const std::string& text);
    int SendModeration1(std::uint32_t requestNumber, const ZuObjectAddress& address, std::uint32_t value,
                        const std::string& text);
    int SendModeration2(std::uint32_t requestNumber, const ZuObjectAddress& address, std::uint32_t value,
                        const std::string& text);
    int RequestAddressed(std::uint16_t requestNumber, std::uint32_t target, const ZuObjectAddress& address);
    int RequestAddressed2(std::uint16_t requestNumber, std::uint32_t target, const ZuObjectAddress& address);

    // Announced server objects of the connection.
    ZuServiceRecord* FindMember(std::uint32_t type) const;
    ZuServiceRecord* FindServiceById(std::uint32_t id) const;
    ZuServiceRecord* FindService(std::uint32_t id, std::uint32_t type) const;

    std::uint16_t GetSignOnValue() const { return signOnValue_; }
    ZuServerConnection* GetConnection() const { return connection_; }
    ZuSession* GetSession() const;

    // -- state ----------------------------------------------------------
    ZuPerson* GetMyself() const override { return myself_; }
    bool IsSignedOn() const override;
    bool IsInPlace() const override;
    bool WritesSharedData() const override { return true; }

protected:
    // A whisper to whoever holds the id now. The server gives ids again,
    // so an application reaches this only through its own call that takes
    // the member (the id with his name and connection, ZuMemberRef) and
    // checks that he still holds the id: a subclass makes that call
    // public, nobody whispers by a bare id.
    int Whisper(std::uint32_t target, const std::string& text, const TmyOctets& data);

public:
    // -- factories and events; the defaults do nothing ------------------
    virtual void OnSignedOn() {}
    virtual void OnEnteredPlace(const ZuKey* key, std::uint16_t status, const std::string& text) {}
    virtual void OnRequestDenied(std::uint16_t code) {}
    // The local person's and the place's ids read 0 during the call.
    virtual void OnDisconnected(int reason, std::uint32_t value) {}
    virtual void OnBroadcast(const ZuBroadcast& broadcast) {}
    virtual void OnOperationRefused(std::uint16_t code) {}
    // The default hands the list to OnPlaceList.
    virtual void OnPlaceListPage(std::uint32_t first, std::uint32_t count, bool flag, const TmyList& records,
                                 std::uint32_t a, std::uint32_t b, std::uint32_t c);
    virtual void OnPlaceList(const TmyList& records, std::uint32_t a, std::uint32_t b, std::uint32_t c) {}
    virtual void OnLocateResult(std::uint32_t requestNumber, const std::string& text, const TmyList& records) {}
    virtual void whispered(const ZuPersonRecord& sender, const std::string& text, const TmyOctets& data,
                           const std::string& extra) {}
    virtual void OnWhisperRefused(std::uint32_t target, int code) {}
    // Every whisper about to go (or be refused at once), whoever sent it:
    // a refusal names only the id, so the program keeps what went last.
    virtual void OnWhispering(std::uint32_t target) {}
    virtual void OnServerNotice(const std::string& text) {}
    virtual void OnSendBlocked(std::uint32_t value) {}
    virtual void OnSendAllowed() {}
    virtual void OnDataChangeBlocked(std::uint32_t value) {}
    virtual void OnDataChangeAllowed() {}
    virtual void OnObjectPicture(std::uint32_t objectId, const TmyOctets* data) {}
    virtual void OnMessage20(std::uint32_t value, std::uint16_t second) {}
    virtual void OnObjectInfo(std::uint32_t value, const ZuObjectRecord& record, bool placeBound, std::uint16_t second,
                              std::uint32_t third) {}
    virtual void OnMessage22(std::uint32_t value, std::uint32_t third, bool placeBound, std::uint16_t fourth) {}
    virtual void OnServiceAdded(const ZuServiceRecord& service) {}
    virtual void OnServiceRemoved(const ZuServiceRecord& service) {}
    virtual void OnMemberMessage(std::uint32_t requestNumber, const ZuPersonRecord& sender, std::uint16_t kind,
                                 const std::string& text, const TmyOctets& data) {}
    virtual void OnServiceMessage(std::uint32_t requestNumber, const ZuServiceRecord& service, std::uint16_t kind,
                                  const std::string& text, const TmyOctets& data) {}
    virtual void OnMemberMessageRefused(std::uint32_t requestNumber, std::uint32_t memberId, int code) {}
    virtual void OnMessage31(std::uint32_t a, std::uint32_t b, std::uint16_t c) {}
    virtual void OnServerText(const std::string& text) {}
    virtual void OnAddressedResult28(std::uint16_t requestNumber, std::uint32_t objectId,
                                     const ZuObjectAddress& address, std::uint16_t result) {}
    virtual void OnAddressedResult29(std::uint16_t requestNumber, std::uint32_t objectId,
                                     const ZuObjectAddress& address, std::uint16_t result) {}
    virtual void OnAddressList(std::uint16_t requestNumber, std::uint32_t objectId, std::uint16_t count,
                               const TmyList& addresses) {}
    virtual void OnAddressedFlag(std::uint16_t requestNumber, std::uint32_t objectId, std::uint16_t value, bool flag) {}

    // -- from the session and the dispatcher ----------------------------
    void OnSessionReady() override;
    void OnConnectionGone() override;
    void OnBindingClosed(ZuPerson* person, int reason, std::uint32_t value) override;
    bool HandleObjectRequest(ZuBinding& binding, ZuMessageReader& request, int* module, int* code) override;
    // Message 12 for this place's binding; false with the protocol error.
    bool OnSignOnReply(ZuMessageReader& reply, int* module, int* code);
    // Messages 17 and 18 for the local person.
    void SetOption(std::uint8_t kind, std::uint32_t value);
    void ClearOption(std::uint8_t kind);

    // Empties the place around object (the local person when null), which
    // waits in the outside area; the removed objects go to removed, or are
    // deleted when it is null.
    void Reset(ZuObject* object, const std::string& name, TmyList* removed);
    // Deletes everything waiting in the outside area but the local person.
    void PurgeOutsideArea();

private:
    friend class ZuObjectRequestHandler;

    // The connection whose announced server objects this place sees.
    ZuServerConnection* ServiceConnection() const;
    int SendPlain(ZuMessage& message);
    int SendModeration(std::uint32_t requestNumber, const ZuObjectAddress& address, std::uint8_t action,
                       std::uint32_t value, const std::string& text);
    int SendAddressed(std::uint16_t code, std::uint16_t requestNumber, std::uint32_t target,
                      const ZuObjectAddress& address);
    void Withdraw();
    // Sends message 14 and drops the binding; the place is reset.
    void EndBinding();
    void WipeSignOnData();
    void SignOnNow(const ZuPlaceRequest& request);
    void ChangePlaceNow(const ZuPlaceRequest& request);
    void DropHeldData();
    void TrimSharedDataCache();

    ZuPerson* myself_;
    ZuPlaceRequest* pending_;
    ZuServerConnection* connection_;
    std::uint16_t signOnValue_;
    TmyOctets signOnData_;
    std::uint32_t first_;
    std::uint32_t second_;
    // Text of the data request being handled, kept so that a chat line
    // reuses the capacity of the one before.
    std::string dataText_;
    int dataDepth_ = 0;
    // The local person's own place requests sent on this binding whose
    // answer (a placement) or denial has not come yet, and the place and
    // community a move of the server's put him in since the latest of
    // them ("" when none). An answer names a place, not the request, and
    // the server may move him into the very place he asks for: answers
    // are matched to requests by count, one each, never by the place they
    // name. A placement while he stands in a place is the late answer to
    // a request only while one is unanswered. The server answers the last
    // request after its move: its move wins, and the person asks to be
    // put back there (NoteEntry).
    std::uint32_t unanswered_ = 0;
    std::string overtakenBy_;
    std::uint8_t overtakenCommunity_ = 1;
    // An entry of the local person into place name, before the program
    // hears of it. answer: the answer to the oldest request on its way,
    // whatever place it names; else a move of the server's. The place to
    // go back to after it ("" when none).
    std::string NoteEntry(const std::string& name, bool answer);
    // A denial answers the oldest request on its way.
    void NoteDenial();
    // No request of this binding can be answered any more.
    void ForgetRequests();
    // After the program heard of the entry: back to where the server's
    // move put the person, unless the program asked for a place itself.
    void GoBackAfterEntry(const std::string& place);
};

#endif
