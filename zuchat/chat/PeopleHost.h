#ifndef ZUCHAT_PEOPLE_HOST_H
#define ZUCHAT_PEOPLE_HOST_H

// What the people frame and its dialogs ask of the program: the main window
// (its buttons' command target), the settings, the status bar, the
// community's name, the resource library (its button layouts), the client
// place and how its people are named and ignored, and the auditorium's
// invitations to the stage. The program installs its host
// for the whole run.
#include <cstdint>
#include <memory>
#include <string>

#include "Afx.h"
#include "ImageBlob.h"
#include "ZuMemberRef.h"

class CClientSettings;
class CPersonTable;
class TmyOctets;
class ZuClientPlace;
struct CCommunityConfig;
class ZuObject;
class ZuObjectRecord;
class CZuStatusBar;

class CPeopleHost {
public:
    virtual CWnd* GetMainWindow() = 0;
    virtual CClientSettings& GetSettings() = 0;
    virtual CZuStatusBar* GetStatusBar() = 0;
    virtual std::string GetCommunityName() = 0;
    virtual HINSTANCE GetResourceLibrary() = 0;

    // -- the place and its people --------------------------------------------
    // Start-up is over.
    virtual BOOL IsStarted() = 0;
    // The client place (none before start-up made it).
    virtual ZuClientPlace* GetClientPlace() = 0;
    // The place is replaying its members in one batch (after a reconnect).
    virtual BOOL IsBulkReplay() = 0;
    virtual std::string GetObjectDisplayName(const ZuObject* object) = 0;
    virtual std::string GetRecordDisplayName(const ZuObjectRecord& record) = 0;
    virtual CPersonTable& GetPersonTable() = 0;
    // The seat row the local user sits in, in an auditorium place (none
    // elsewhere).
    virtual ZuObject* GetMyAuditoriumRow() = 0;
    // The local user (none before start-up made him) and whether he is in
    // the chat room.
    virtual ZuObject* GetMyselfObject() = 0;
    virtual bool IsMyselfInChatRoom() = 0;
    // The type word a local user gets before he has an object.
    virtual std::uint32_t GetPersonType() = 0;
    virtual const CCommunityConfig& GetCommunityConfig() = 0;
    // A numbered member query; its number (0 without a place).
    virtual std::uint32_t SendLookup(const std::string& text, bool caseSensitive, bool exact) = 0;
    // The browser goes to a page and the user follows it to its place, also
    // out of an auditorium or a room chosen by name; an instance picks one
    // of a place's numbered copies.
    virtual void FollowBrowserTo(const std::string& url) = 0;
    virtual void FollowBrowserToInstance(const std::string& url, std::uint8_t instance) = 0;
    // A seat row of the place: found by name now, or joined once the place
    // being entered is.
    virtual ZuObject* FindSeatRow(const std::string& name) = 0;
    virtual void JoinSeatRowOnEntry(const std::string& name) = 0;
    virtual void ActivateMainWindow() = 0;

    // -- the local user's identity (the ID dialog) ---------------------------
    // Signed on: his object is connected to the server.
    virtual bool IsMyselfConnected() = 0;
    // A new picture for the person, shown in his window and told to the
    // automation clients when he may change it.
    virtual void SetMyPicture(std::unique_ptr<CImageBlob> blob) = 0;
    // New texts (null: unchanged), shown in the people list; then the
    // automation clients hear of them.
    virtual void SetMyTexts(const char* name, const char* location, const char* email) = 0;
    virtual void NotifyMyIdentityChanged() = 0;

    // -- the program's commands the people page's buttons run ----------------
    virtual void OpenLocate() = 0;
    virtual void LaunchTracker() = 0;
    virtual void OpenInstantMessageDialog() = 0;
    virtual void EditMyIdentity() = 0;

    // -- invitations to the stage ------------------------------------------
    // The local user is a host or event staff in an auditorium place.
    virtual bool MayInviteToStage() = 0;
    // The name invited to (or no longer invited to) the stage; inviting
    // also looks the member up: the lookup's number.
    virtual std::uint32_t InviteToStage(const std::string& name) = 0;
    virtual void UninviteFromStage(const std::string& name) = 0;
    // Tells the member found by the lookup of his invitation.
    virtual void WhisperStageInvitation(const ZuMemberRef& member) = 0;
    // A whisper to a member of the place, while the reference still names
    // the member it was made for on this connection (the grants of Speak
    // Loud): never to a bare id, which the server may have given again.
    virtual int Whisper(const ZuMemberRef& member, const std::string& text, const TmyOctets& payload) = 0;

protected:
    ~CPeopleHost() = default;
};

void ZuSetPeopleHost(CPeopleHost* host);
CPeopleHost* ZuPeopleHost();

#endif
