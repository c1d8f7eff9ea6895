/*
 * Connects the person table and the instant message dialogs to the current place and its windows.
 * Install publishes one static host to both sides, and its destructor withdraws it again. A
 * request to write to someone first turns the person or record into a ZuMemberRef, then goes to
 * the person table; look-ups and messages from the dialogs go on to the place's registry. Members
 * are named by id and name together, because an id alone may have passed to someone else. Without
 * a place the look-ups give 0 or an empty reference and messages are dropped.
 */
#include "AppImHost.h"

#include "AppShortcuts.h"
#include "ClientGroup.h"
#include "ClientMyself.h"
#include "ClientPerson.h"
#include "ClientPlace.h"
#include "MemberWnd.h"
#include "RoomDialogs.h"
#include "ZuObjectRecord.h"

void CAppImHost::Install(CPersonTable& table) {
    // Built on the first call and destroyed before any static object that was complete by then, so
    // a table living in such an object is still there when the destructor reaches it. Later calls
    // reuse this host.
    static CAppImHost host;
    host.m_table = &table;
    table.SetHost(&host);
    ZuSetImDialogHost(&host);
}

CAppImHost::~CAppImHost() {
    // Withdraws the dialog host only if it is still this one; a host set since then stays.
    if (ZuImDialogHost() == this) ZuSetImDialogHost(nullptr);
    if (m_table) m_table->SetHost(nullptr);
}

void CAppImHost::OnFlagsChanged(const ZuMemberRef& member) {
    CPlace* place = Place();
    ZuObject* object = place && member.IsPresent() ? place->FindById(member.Id()) : nullptr;
    // Whoever holds the id now is not touched unless he is the member.
    if (object && object->IsPerson() && member.IsMember(object->GetId(), object->GetBodyName())) {
        CClientPerson* person = static_cast<CClientPerson*>(object);
        // The window object can exist without a Windows handle, and Invalidate needs the handle,
        // so both are tested.
        if (CPresenceWnd* wnd = person->GetAvatarWnd())
            if (wnd->m_hWnd) wnd->Invalidate(TRUE);
        if (CClientGroup* group = person->GetClientGroup()) {
            // For a tour leader the group's member window is redrawn as well as his own avatar
            // window.
            if (person->IsTourLeader()) {
                CMemberWnd* wnd = group->GetWnd();
                if (wnd && wnd->m_hWnd) wnd->Invalidate(TRUE);
            } else if (group->IsOneOnOne()) {
                // No talking alone with someone one ignores.
                CClientMyself* myself = GetZuChatApp()->GetMyself();
                // Leaves only when the local user stands in this very group; a one-on-one between
                // two others goes on.
                if (myself && myself != person && myself->GetClientGroup() == group) myself->LeaveGroup();
            }
        }
    }
    // Runs even when the place holds no matching person.
    if (CPplManager* people = PeopleFrame()) people->RedrawList();
}

CPersonDialog* CAppImHost::CreateImDialog(const ZuMemberRef& member, const std::string& name) {
    CWnd* main = GetZuChatApp()->GetChatWnd();
    CSendImDlg* dialog = member.IsSet() ? new CSendImDlg(member, name, main) : new CSendImDlg(main, name);
    if (!dialog->CreateWindowed()) {
        // Without a handle no window destruction will ever reach the object, so it is passed on
        // for deletion here. The caller gets null either way.
        if (!dialog->m_hWnd) AfxDeleteLater(dialog);
        return nullptr;
    }
    dialog->ShowWindow(SW_SHOW);
    return dialog;
}

std::uint32_t CAppImHost::StartLookup(const std::string& name, CImLookupClient* dialog) {
    CPlace* place = Place();
    return place ? place->GetImRegistry().StartLookup(name, dialog) : 0;
}

void CAppImHost::CancelLookup(CImLookupClient* dialog) {
    if (CPlace* place = Place()) place->GetImRegistry().CancelLookup(dialog);
}

ZuMemberRef CAppImHost::MemberRef(std::uint32_t member, const std::string& name) {
    CPlace* place = Place();
    return place ? place->MemberRef(member, name) : ZuMemberRef();
}

ZuMemberRef CAppImHost::MemberHolding(std::uint32_t id) { return GetZuChatApp()->MemberHolding(id); }

void CAppImHost::SendIm(const ZuMemberRef& member, const std::string& text, const TmyOctets& payload) {
    if (CPlace* place = Place()) place->GetImRegistry().SendIm(member, text, payload);
}

void CAppImHost::ShowInfo(UINT firstId, UINT secondId, const std::string& text) {
    GetZuChatApp()->ShowInfoMessage(firstId, secondId, 0, text.c_str());
}

ZuMemberRef CZuChatApp::MemberOf(const ZuObject* person) {
    if (!person || !person->IsPerson()) return ZuMemberRef();
    // The place he stands in names him; one out of every place is the
    // client place's.
    CPlace* place = dynamic_cast<CPlace*>(person->GetPlace());
    // The cast gives null for a person without a place and for a place of another type; both fall
    // back to the client place.
    if (!place) place = GetClientPlace();
    return place ? place->MemberRef(person->GetId(), person->GetBodyName()) : ZuMemberRef();
}

ZuMemberRef CZuChatApp::MemberOfRecord(const ZuObjectRecord& record) {
    // A record carries the name the server gives the member; the shown one
    // may be his real name, which no member is known by.
    CPlace* place = GetClientPlace();
    return place && record.GetId() ? place->MemberRef(record.GetId(), record.GetName()) : ZuMemberRef();
}

ZuMemberRef CZuChatApp::MemberHolding(std::uint32_t id) {
    CPlace* place = GetClientPlace();
    // An unknown id or one held by something other than a person ends as an empty reference,
    // because MemberOf rejects both.
    return place && id ? MemberOf(place->FindById(id)) : ZuMemberRef();
}

bool CZuChatApp::IsIgnored(const ZuObject* person) {
    return (m_personTable.GetFlags(MemberOf(person)) & CPersonTable::FlagIgnored) != 0;
}

void OpenInstantMessage(const ZuObject* person) {
    CZuChatApp* app = GetZuChatApp();
    const ZuMemberRef member = app->MemberOf(person);
    // Does nothing once the dialog host is withdrawn or when the person can't be named as a
    // member. The display name is passed beside the reference and does not identify him.
    if (ZuImDialogHost() && member.IsSet()) app->GetPersonTable().OpenIm(member, app->GetMemberDisplayName(person));
}

void OpenInstantMessageFor(const ZuObjectRecord& record) {
    CZuChatApp* app = GetZuChatApp();
    const ZuMemberRef member = app->MemberOfRecord(record);
    if (ZuImDialogHost() && member.IsSet()) app->GetPersonTable().OpenIm(member, app->GetRecordDisplayName(record));
}
