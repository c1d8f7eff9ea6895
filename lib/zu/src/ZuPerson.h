#ifndef ZU_PERSON_H
#define ZU_PERSON_H

#include <cstdint>
#include <memory>
#include <string>

#include "TmyList.h"
#include "TmyOctets.h"
#include "ZuObject.h"
#include "ZuOptions.h"

class ZuBinding;
class ZuGroup;
class ZuGroupAttributeSet;
class ZuPersonAttributeSet;

// A member of a place: its community, its permission options and, for the
// local user, the session binding through which its requests go out.
class ZuPerson : public ZuObject {
public:
    // A null body gets a new person body.
    explicit ZuPerson(ZuPersonAttributeSet* body = nullptr, void* userData = nullptr);
    ~ZuPerson() override;

    std::uint32_t GetPopulation() const override { return 1; }
    // The object part, byte community, u16 options.
    void Write(TmyNdrOut& out) const override;
    bool Read(TmyNdrIn& in, ZuPlaceObject* place) override;
    // Through the binding, which numbers the request; 7 without one.
    int Send(ZuObjectRequest& request) override;

    // Events; the library's defaults do nothing.
    virtual void OnAttentionRefused(int code) {}
    virtual void OnAttention(ZuPerson* sender) {}
    virtual void OnBecameLeader() {}
    virtual void OnLeaderEnded() {}
    virtual void OnNotice14(std::uint16_t value) {}
    virtual void OnActivity(ZuObject* object) {}
    virtual void OnActivityEnd() {}
    virtual void OnInvitedGroupCreated(ZuPerson* other, const ZuKey& oldKey, std::uint16_t requestNumber) {}
    virtual void OnGroupCreated(std::uint16_t requestNumber) {}
    virtual void OnCreateGroupRefused(int code, std::uint32_t type, std::uint16_t requestNumber) {}
    virtual void OnDataChanged(TmyOctets* oldData) {}
    virtual void OnSetDataRefused(int code) {}
    virtual void OnTextsChanged() {}
    virtual void OnOptionsChanged(const ZuOptions& oldOptions) {}
    virtual void OnRemovedFromGroup(ZuObject* oldParent, const ZuKey& oldKey) {}
    virtual void OnLeftGroup(ZuObject* oldParent, const ZuKey& oldKey) {}
    virtual void OnValue27(std::uint16_t value) {}
    virtual void OnTypeChanged(std::uint32_t oldType) {}

    ZuPersonAttributeSet* GetPersonBody() const;
    std::uint8_t GetCommunity() const { return community_; }
    void SetCommunity(std::uint8_t community) { community_ = community; }
    const ZuOptions& GetOptions() const { return options_; }
    ZuOptions& GetOptions() { return options_; }
    // Replaces the options and tells OnOptionsChanged.
    void SetOptions(const ZuOptions& options);

    ZuBinding* GetBinding() const { return binding_; }
    void SetBinding(ZuBinding* binding) { binding_ = binding; }
    // Detaches the binding from its session and forgets it.
    void DropBinding();
    // Has a binding and its place is in a place.
    bool IsConnected() const;

    // Group creations waiting for the server's answer: one shared data
    // handle each, oldest first.
    TmyList& GetPendingList() { return pending_; }
    // The oldest entry, unlinked; null when none.
    std::unique_ptr<TmyObject> PopPending();

    std::uint32_t GetActivityFlag() const { return activity_; }
    void SetActivityFlag(std::uint32_t flag) { activity_ = flag; }

    // Sets the three identity texts locally, then OnTextsChanged.
    void SetTextsLocal(const std::string& fullName, const std::string& location, const std::string& email);
    // Leaves the group into the area with the key; OnRemovedFromGroup.
    void LeaveGroupTo(ZuGroup* area, const ZuKey& key);
    // Leaves the group into the open area without key; OnLeftGroup, then
    // the old group's dissolve check.
    void LeaveGroup();

    // Requests of the local person about its own body. Results: 0 done (or
    // refused through an event), 1 not the local person or no place.
    // The data goes to the person's body (or is freed when refused).
    int SetData(std::unique_ptr<TmyOctets> data);
    // Null texts stay unchanged.
    int SetTexts(const char* fullName, const char* location, const char* email);

    // Requests of the local person about groups, activity and other
    // members (ZuRequest.cpp); results as the object's requests.
    int CreateGroup(const ZuGroupAttributeSet& body, std::uint32_t type, ZuObject* container, const ZuKey& key,
                    std::uint16_t requestNumber);
    int Invite(const ZuGroupAttributeSet& body, std::uint32_t type, ZuPerson* other, std::uint16_t requestNumber);
    int ReportActivityTo(ZuObject* object);
    int ReportActivity();
    // Called on another person: draws that person's attention.
    int Attention();
    // Called on a member of the local person's group: moves it to the slot.
    int MoveMember(const ZuKey& key);
    // Called on another person in the open area: sends it out of its group.
    int SendToOpenArea();

    // The local person of the place this person is in, when it is this one.
    bool IsLocalPerson() const;

private:
    std::uint8_t community_;
    ZuOptions options_;
    ZuBinding* binding_;
    TmyList pending_;
    std::uint32_t activity_;
};

#endif
