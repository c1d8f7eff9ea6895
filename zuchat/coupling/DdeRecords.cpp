/*
 * Defines the field order of the larger records, with one Fields body for counting, writing and
 * reading. The comma operator runs its calls from left to right, so the order in the source is the
 * order of the bytes, and changing it changes the format for both ends. Records branch on longForm
 * where the two directions carry different fields, and on Reading where a list or an optional tail
 * is taken differently from how it is written. CreateDdeRecord turns a type code into an empty
 * record that a caller can then Read into.
 */
#include "DdeRecords.h"

void CDdeConnectCommunity::Fields(CDdeFieldIo& io, bool longForm) {
    io.String(m_server);
    // The short form is the server text alone; reading it leaves m_url and m_memberId as they
    // were.
    if (!longForm) return;
    io.Separator(), io.String(m_url), io.Separator(), io.Long(m_memberId);
}

void CDdePlaceInfo::Fields(CDdeFieldIo& io, bool) { io.String(m_server), io.Separator(), io.String(m_placeName); }

// Entries follow each other without separators and the list ends with an
// empty entry; a reader keeps the non-empty ones and fails when the data
// ends before the closing entry.
void CDdeQueryPlaces::Fields(CDdeFieldIo& io, bool longForm) {
    if (!longForm) return;
    auto entry = [&io](CDdePlaceEntry& place) {
        io.String(place.name), io.String(place.title), io.Long(place.audience), io.Long(place.people);
    };
    if (!io.Reading()) {
        for (CDdePlaceEntry& place : m_places) entry(place);
        // Adds the closing entry only when the list lacks one, so a list that already ends in an
        // empty entry is not closed twice. The closing entry is 12 zero bytes: two 2-byte counts
        // and two 4-byte numbers.
        if (m_places.empty() || !m_places.back().IsEmpty()) {
            CDdePlaceEntry end;
            entry(end);
        }
        return;
    }
    m_places.clear();
    for (;;) {
        CDdePlaceEntry place;
        entry(place);
        // A failed entry may be half filled, so it is dropped; entries read before it stay in
        // m_places and the failure reaches the caller through the result of Read.
        if (io.Failed() || place.IsEmpty()) return;
        m_places.push_back(place);
    }
}

void CDdeTextRecord::Fields(CDdeFieldIo& io, bool longForm) {
    // The sender part ends with its own separator, so the fields from m_text on are laid out the
    // same in both forms.
    if (longForm) io.Long(m_senderId), io.Separator(), io.String(m_senderName), io.Separator();
    io.String(m_text), io.Separator(), io.Bytes(m_data), io.Separator(), io.Long(m_targetKind);
    // A counting pass is not reading, so it takes the writing branch too and the size matches what
    // Write emits.
    if (io.Reading()) ReadTrailer(io);
    else WriteTrailer(io);
}

// The target id is optional in what a client program writes; absent is 0.
void CDdeTextRecord::OptionalTargetId(CDdeFieldIo& io) {
    // Reset first, so that a record read a second time does not keep an older id when the new data
    // has none.
    m_targetId = 0;
    if (io.OptionalFollows()) io.Separator(), io.Long(m_targetId);
}

// The text fields belong to the base class, whose constructor takes only the side, so they are
// assigned in the body and not in the initializer list.
CDdeSay::CDdeSay(std::int32_t senderId, const std::string& senderName, const std::string& text, const CDdeBytes& data,
                 std::int32_t targetKind, std::int32_t targetId)
    : CDdeTextRecord(0) {
    m_senderId = senderId, m_senderName = senderName, m_text = text, m_data = data;
    m_targetKind = targetKind, m_targetId = targetId;
}

void CDdeSay::WriteTrailer(CDdeFieldIo& io) { io.Separator(), io.Long(m_targetId); }

void CDdeSay::ReadTrailer(CDdeFieldIo& io) { OptionalTargetId(io); }

CDdeSend::CDdeSend(std::int32_t senderId, const std::string& senderName, const std::string& text,
                   const CDdeBytes& data, std::int32_t targetKind, std::int32_t dataType)
    : CDdeTextRecord(0), m_dataType(dataType) {
    m_senderId = senderId, m_senderName = senderName, m_text = text, m_data = data, m_targetKind = targetKind;
}

CDdeSend::CDdeSend(const std::string& text, const CDdeBytes& data, std::int32_t targetKind, std::int32_t dataType,
                   std::int32_t targetId)
    : CDdeTextRecord(1), m_dataType(dataType) {
    m_text = text, m_data = data, m_targetKind = targetKind, m_targetId = targetId;
}

// The data type comes after the base fields and before any target id, which is why the id is
// handled here and not in the trailer hooks. A command with the text "hi" and no data takes 12
// bytes for the base fields, 5 for the data type and 5 for the target id, 22 in all.
void CDdeSend::Fields(CDdeFieldIo& io, bool longForm) {
    CDdeTextRecord::Fields(io, longForm);
    io.Separator(), io.Long(m_dataType);
    if (longForm) return;
    if (io.Reading()) OptionalTargetId(io);
    else io.Separator(), io.Long(m_targetId);
}

void CDdeAlert::Fields(CDdeFieldIo& io, bool longForm) {
    io.Long(m_memberId);
    if (longForm) io.Separator(), io.String(m_memberName);
}

void CDdeStartGroup::Fields(CDdeFieldIo& io, bool longForm) {
    if (longForm) {
        io.Long(m_groupId), io.Separator(), io.Long(m_kind), io.Separator(), io.String(m_name), io.Separator();
        io.Long(m_capacity), io.Separator(), io.Long(m_starterId), io.Separator(), io.String(m_starterName);
        return;
    }
    io.Long(m_kind), io.Separator(), io.String(m_name), io.Separator(), io.Long(m_capacity);
    // A command without a picture must end up with an empty one, not with that of an earlier read.
    if (io.Reading()) m_picture.clear();
    if (io.OptionalFollows()) io.Separator(), io.Bytes(m_picture);
}

void CDdeMyPosition::Fields(CDdeFieldIo& io, bool) {
    io.Long(m_inRoom), io.Separator(), io.Long(m_container), io.Separator(), io.Long(m_x), io.Separator();
    io.Long(m_y), io.Separator(), io.Long(m_slot);
}

void CDdeIdentityRecord::Texts(CDdeFieldIo& io) {
    io.String(m_nickname), io.Separator(), io.String(m_fullName), io.Separator(), io.String(m_location);
    io.Separator(), io.String(m_email);
}

CDdeMyInfo::CDdeMyInfo(std::int32_t memberId, const std::string& nickname, const std::string& fullName,
                       const std::string& location, const std::string& email, const CDdeBytes& face)
    : CDdeIdentityRecord(0), m_memberId(memberId), m_face(face) {
    SetTexts(nickname, fullName, location, email);
}

void CDdeMyInfo::Fields(CDdeFieldIo& io, bool longForm) {
    if (longForm) io.Long(m_memberId), io.Separator();
    Texts(io), io.Separator(), io.Bytes(m_face);
}

CDdeSetPresenceIdentity::CDdeSetPresenceIdentity(std::int32_t memberId, const std::string& nickname,
                                                 const std::string& fullName, const std::string& location,
                                                 const std::string& email)
    : CDdeIdentityRecord(0), m_memberId(memberId) {
    SetTexts(nickname, fullName, location, email);
}

void CDdeSetPresenceIdentity::Fields(CDdeFieldIo& io, bool) { io.Long(m_memberId), io.Separator(), Texts(io); }

CDdePresenceParameters::CDdePresenceParameters(const std::string& nickname, const std::string& fullName,
                                               const std::string& location, const std::string& email,
                                               const CDdeBytes& face)
    : CDdeIdentityRecord(0), m_face(face) {
    SetTexts(nickname, fullName, location, email);
}

CDdeGroupInfo::CDdeGroupInfo(std::int32_t kind, const std::string& name, std::int32_t capacity,
                             const CDdeBytes& picture, const std::vector<std::int32_t>& memberIds)
    : CDdeTyped(0) {
    Set(kind, name, capacity, picture, memberIds);
}

void CDdeGroupInfo::Set(std::int32_t kind, const std::string& name, std::int32_t capacity, const CDdeBytes& picture,
                        const std::vector<std::int32_t>& memberIds) {
    m_kind = kind, m_name = name, m_capacity = capacity, m_picture = picture;
    m_memberIds.clear();
    // A 0 inside the list would end it early for every reader.
    for (std::int32_t id : memberIds)
        if (id != 0) m_memberIds.push_back(id);
    m_memberIds.push_back(0);
}

std::vector<std::int32_t> CDdeGroupInfo::GetMemberIds() const {
    // Leaving out the last element needs a non-empty list; the initial {0}, Set and the reading
    // branch of Fields all leave a closing 0 in place.
    return std::vector<std::int32_t>(m_memberIds.begin(), m_memberIds.end() - 1);
}

void CDdeGroupInfo::Fields(CDdeFieldIo& io, bool) {
    io.Long(m_kind), io.Separator(), io.String(m_name), io.Separator(), io.Long(m_capacity), io.Separator();
    io.Bytes(m_picture), io.Separator();
    if (!io.Reading()) {
        // The closing 0 is an element of the list, so it goes out with the ids: 7 and 9 are
        // written as the three numbers 7, 9, 0, with no separators between them.
        for (std::int32_t& id : m_memberIds) io.Long(id);
        return;
    }
    m_memberIds.clear();
    for (;;) {
        std::int32_t id = 0;
        io.Long(id);
        // Breaks instead of returning, so that the closing 0 is put back below even when the data
        // ends early.
        if (io.Failed()) break;
        if (id == 0) break;
        m_memberIds.push_back(id);
    }
    m_memberIds.push_back(0);
}

void CDdeIdInfo::Fields(CDdeFieldIo& io, bool) {
    io.Long(m_inRoom), io.Separator(), io.Long(m_kind), io.Separator(), io.String(m_name), io.Separator();
    io.Long(m_container), io.Separator(), io.Long(m_x), io.Separator(), io.Long(m_y), io.Separator();
    io.Long(m_slot);
}

void CDdeGameSlots::Fields(CDdeFieldIo& io, bool) {
    if (!io.Reading()) {
        // The list goes out as it stands, 10 bytes for each slot; no closing slot is added here.
        for (CDdeGameSlot& slot : m_slots)
            for (std::uint16_t& value : slot.values) io.Word(value);
        return;
    }
    m_slots.clear();
    // No bytes at all are a list without entries.
    while (!io.AtEnd()) {
        CDdeGameSlot slot;
        for (std::uint16_t& value : slot.values) io.Word(value);
        if (io.Failed()) return;
        m_slots.push_back(slot);
        // The closing slot stays in m_slots, unlike the closing entry of CDdeQueryPlaces, so a
        // list that was read can be written again unchanged.
        if (slot.values[4] == 0) return;
    }
    // Entries without the closing one.
    if (!m_slots.empty()) io.Fail();
}

// The caller owns the result, whose GetType gives back the same code. A new record class needs its
// own case here, or its code yields null.
std::unique_ptr<CDdeRecord> CreateDdeRecord(int type, int side) {
    switch (type) {
    case DdeConnectCommunity: return std::make_unique<CDdeConnectCommunity>(side);
    case DdeNavigate: return std::make_unique<CDdeNavigate>(side);
    case DdeDisconnectCommunity: return std::make_unique<CDdeDisconnectCommunity>(side);
    case DdePlaceInfo: return std::make_unique<CDdePlaceInfo>(side);
    case DdeQueryPlaces: return std::make_unique<CDdeQueryPlaces>(side);
    case DdeEnterRoom: return std::make_unique<CDdeEnterRoom>(side);
    case DdeLeaveRoom: return std::make_unique<CDdeLeaveRoom>(side);
    case DdeMove: return std::make_unique<CDdeMove>(side);
    case DdeMoveError: return std::make_unique<CDdeMoveError>(side);
    case DdeSay: return std::make_unique<CDdeSay>(side);
    case DdeSend: return std::make_unique<CDdeSend>(side);
    case DdeAlert: return std::make_unique<CDdeAlert>(side);
    case DdeStart1on1: return std::make_unique<CDdeStart1on1>(side);
    case DdeBreak1on1: return std::make_unique<CDdeBreak1on1>(side);
    case DdeStartGroup: return std::make_unique<CDdeStartGroup>(side);
    case DdeBreakGroup: return std::make_unique<CDdeBreakGroup>(side);
    case DdeJoinGroup: return std::make_unique<CDdeJoinGroup>(side);
    case DdeLeaveGroup: return std::make_unique<CDdeLeaveGroup>(side);
    case DdeGroupError: return std::make_unique<CDdeGroupError>(side);
    case DdeMyPosition: return std::make_unique<CDdeMyPosition>(side);
    case DdeMyInfo: return std::make_unique<CDdeMyInfo>(side);
    case DdeSetPresenceIdentity: return std::make_unique<CDdeSetPresenceIdentity>(side);
    case DdeSetPresenceFace: return std::make_unique<CDdeSetPresenceFace>(side);
    case DdePresenceParameters: return std::make_unique<CDdePresenceParameters>(side);
    case DdeGroupInfo: return std::make_unique<CDdeGroupInfo>(side);
    case DdeIdInfo: return std::make_unique<CDdeIdInfo>(side);
    case DdeVersion: return std::make_unique<CDdeVersion>(side);
    case DdeGameHandle: return std::make_unique<CDdeGameHandle>(side);
    case DdeGameSlots: return std::make_unique<CDdeGameSlots>(side);
    case DdeGameState: return std::make_unique<CDdeGameState>(side);
    default: return nullptr;
    }
}
