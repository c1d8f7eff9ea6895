#ifndef PINGWELL_PEOPLE_LIST_LINK_H
#define PINGWELL_PEOPLE_LIST_LINK_H

// The main frame's whole interface to the people list document and its
// panel. The frame owns one document for the whole run, made by
// CreatePeopleListDocument; the document owns the settings object and is
// the protocol adapter's service dispatcher (buddy list, conference rooms,
// list storage, server password). The people list's windows
// (pingwell/buddies/frame, linked into pwframe by
// pingwell/shell/CMakeLists.txt) provide CreatePeopleListDocument.
//
// Threading and order: everything runs on the user-interface thread. The
// frame makes the document right after its window exists (so the panel can
// be its child), calls Init once the adapter is up, and Load at the end of
// its creation; the document calls OnStatusChanged whenever IsConnected
// changes (the buddy-list service's hello, a lost or refused logon) and
// ReportServerError with the code of a lost connection.
#include <cstdint>
#include <string>

class CIniSettings;
class CProtocolAdapter;
class IServiceDispatcher;

// What the document tells the frame.
class IPeopleListHost {
public:
    virtual ~IPeopleListHost() {}
    // The connection came or went (IsConnected says which).
    virtual void OnStatusChanged() = 0;
    // The connection ended with an error code (the sign-on session decides
    // what follows).
    virtual void ReportServerError(int code) = 0;
    // A new password from the server (service 289, message 9).
    virtual void OnServerPassword(const std::string& text) = 0;
    // The frame's window, as parent of the panel and the document's dialogs.
    virtual void* GetFrameWindow() = 0;
};

class CPeopleListDocument {
public:
    virtual ~CPeopleListDocument() {}

    // The settings the whole program reads and writes (embedded).
    virtual CIniSettings* GetSettings() = 0;
    // The adapter's receiver of service data, service changes and logon
    // refusals.
    virtual IServiceDispatcher* GetDispatcher() = 0;
    // After the adapter is up: the document keeps it for its requests.
    virtual void Init(CProtocolAdapter* adapter) = 0;

    virtual int IsConnected() const = 0;
    // Cleared when a sign-on starts, set once it was asked for; the member
    // it is for.
    virtual void SetSignOnAttempted(int attempted, const std::string& memberName) = 0;
    // The buddy-list service is ready (1) or not (0).
    virtual void OnServiceState(int ready) = 0;
    virtual void SetHidden(int hidden) = 0;
    // The Edit Away Message dialog, when the user goes away.
    virtual void EditAwayMessage() = 0;

    // The default list file, without asking.
    virtual void Load() = 0;
    virtual void Save() = 0;
    virtual void OnListLoaded() = 0;
    virtual void NotifyListChanged() = 0;
    // After a sign-on: whether the server offers the list storage (1) or
    // not (0).
    virtual void ConnectListStore(int offered) = 0;
    virtual void StartMessage(std::uint32_t memberId, const std::string& displayName,
                              const std::string& memberName) = 0;

    // The people panel (a child of the frame): created with the document.
    virtual void* GetPanelWindow() = 0;
    virtual void SetShowOnlineOnly(int onlineOnly) = 0;
    // The add-person wizard with the name filled in (the chat client's
    // hand-over).
    virtual void OpenAddPerson(const std::string& name) = 0;
    // The Who Can See Me dialog (modeless; brought up when open already).
    virtual void OpenWhoCanSeeMe() = 0;

    // The list commands: import a list file, export it, merge one in.
    virtual void Import() = 0;
    virtual void Export() = 0;
    virtual void Merge() = 0;
};

// mainSettingsFile: the program's path with ".ini".
CPeopleListDocument* CreatePeopleListDocument(IPeopleListHost* host, const std::string& mainSettingsFile);

#endif
