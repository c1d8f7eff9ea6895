/*
 * Declares the record classes of the interface, each pairing a type code with a set of fields and
 * a Fields body that moves them. A record is made either with a side only, as an empty target for
 * Read, or, where the class offers it, with its values, which also fixes the side and with it the
 * form that Write emits. Items that share a layout share a template or a base class and differ in
 * their code.
 */
#ifndef ZUCHAT_DDE_RECORDS_H
#define ZUCHAT_DDE_RECORDS_H

// The records of the automation interface, one class per topic item. A
// record's type code is its topic's index * 256 + its item's index.
#include <memory>

#include "DdeRecord.h"

// For example, DdeStartGroup is topic 3, item 2: 3 * 256 + 2 = 770 = 0x302. The low byte leaves a
// topic room for 256 items.
enum {
    DdeConnectCommunity = 0x000, DdeNavigate = 0x001, DdeDisconnectCommunity = 0x002, DdePlaceInfo = 0x003,
    DdeQueryPlaces = 0x004,
    DdeEnterRoom = 0x100, DdeLeaveRoom = 0x101, DdeMove = 0x102, DdeMoveError = 0x103,
    DdeSay = 0x200, DdeSend = 0x201, DdeAlert = 0x202,
    DdeStart1on1 = 0x300, DdeBreak1on1 = 0x301, DdeStartGroup = 0x302, DdeBreakGroup = 0x303, DdeJoinGroup = 0x304,
    DdeLeaveGroup = 0x305, DdeGroupError = 0x306,
    DdeMyPosition = 0x400, DdeMyInfo = 0x401,
    DdeSetPresenceIdentity = 0x500, DdeSetPresenceFace = 0x501, DdePresenceParameters = 0x502,
    DdeGroupInfo = 0x600, DdeIdInfo = 0x700, DdeVersion = 0x800,
    DdeGameHandle = 0x900, DdeGameSlots = 0x901, DdeGameState = 0x902
};

// A new empty record of the class that carries `type`, or null for a code
// no item has.
std::unique_ptr<CDdeRecord> CreateDdeRecord(int type, int side);

// Supplies GetType from the template argument, so a record's code is fixed at compile time for the
// whole class. Fields stays pure, so this cannot be created by itself. Records that share fields
// through CDdeTextRecord or CDdeIdentityRecord override GetType themselves instead.
template <int Type>
class CDdeTyped : public CDdeRecord {
public:
    using CDdeRecord::CDdeRecord;
    int GetType() const override { return Type; }
};

// One text: the failure reasons.
template <int Type>
class CDdeStringRecord : public CDdeTyped<Type> {
public:
    explicit CDdeStringRecord(int side) : CDdeTyped<Type>(side) {}
    explicit CDdeStringRecord(const std::string& text) : CDdeTyped<Type>(0), m_text(text) {}
    const std::string& GetText() const { return m_text; }

protected:
    // Both forms are the same single text, so the flag is ignored. "no" is 02 00 6E 6F, and an
    // empty text is just its two zero count bytes.
    void Fields(CDdeFieldIo& io, bool) override { io.String(m_text); }
    std::string m_text;
};
// The aliases share one layout but are distinct types, because each has its own code.
typedef CDdeStringRecord<DdeDisconnectCommunity> CDdeDisconnectCommunity;
typedef CDdeStringRecord<DdeMoveError> CDdeMoveError;
typedef CDdeStringRecord<DdeGroupError> CDdeGroupError;
typedef CDdeStringRecord<DdeNavigate> CDdeNavigate;

class CDdeConnectCommunity : public CDdeTyped<DdeConnectCommunity> {
public:
    explicit CDdeConnectCommunity(int side) : CDdeTyped(side) {}
    CDdeConnectCommunity(const std::string& server, const std::string& url, std::int32_t memberId)
        : CDdeTyped(0), m_server(server), m_url(url), m_memberId(memberId) {}
    const std::string& GetServer() const { return m_server; }
    const std::string& GetUrl() const { return m_url; }
    std::int32_t GetMemberId() const { return m_memberId; }

protected:
    void Fields(CDdeFieldIo& io, bool longForm) override;
    std::string m_server, m_url;
    std::int32_t m_memberId = 0;
};

class CDdePlaceInfo : public CDdeTyped<DdePlaceInfo> {
public:
    explicit CDdePlaceInfo(int side) : CDdeTyped(side) {}
    CDdePlaceInfo(const std::string& server, const std::string& placeName)
        : CDdeTyped(0), m_server(server), m_placeName(placeName) {}
    // Refills the record for another Write; a buffer from an earlier Write keeps the old encoding
    // until then.
    void Set(const std::string& server, const std::string& placeName) { m_server = server, m_placeName = placeName; }
    const std::string& GetServer() const { return m_server; }
    const std::string& GetPlaceName() const { return m_placeName; }

protected:
    void Fields(CDdeFieldIo& io, bool) override;
    std::string m_server, m_placeName;
};

// One element of the place list. Its four fields run together without separators in the encoding
// and take 12 bytes plus the lengths of both texts.
struct CDdePlaceEntry {
    std::string name, title;
    std::int32_t audience = 0, people = 0;
    // All four fields must be empty or 0, because this marks the end of the list: an entry without
    // name and title but with people == 1 is still a real one.
    bool IsEmpty() const { return name.empty() && title.empty() && audience == 0 && people == 0; }
};

// A list in the long form and no bytes at all in the short one. After Read, m_places holds the
// entries without the closing one; a list passed to the constructor may have it or not, since
// Fields adds it when it is missing.
class CDdeQueryPlaces : public CDdeTyped<DdeQueryPlaces> {
public:
    explicit CDdeQueryPlaces(int side) : CDdeTyped(side) {}
    explicit CDdeQueryPlaces(const std::vector<CDdePlaceEntry>& places) : CDdeTyped(0), m_places(places) {}
    const std::vector<CDdePlaceEntry>& GetPlaces() const { return m_places; }

protected:
    void Fields(CDdeFieldIo& io, bool longForm) override;
    std::vector<CDdePlaceEntry> m_places;
};

// Two numbers and a name; the command form is empty.
template <int Type>
class CDdePairRecord : public CDdeTyped<Type> {
public:
    explicit CDdePairRecord(int side) : CDdeTyped<Type>(side) {}
    CDdePairRecord(std::int32_t first, std::int32_t second, const std::string& name)
        : CDdeTyped<Type>(0), m_first(first), m_second(second), m_name(name) {}
    std::int32_t GetFirst() const { return m_first; }
    std::int32_t GetSecond() const { return m_second; }
    const std::string& GetName() const { return m_name; }

protected:
    void Fields(CDdeFieldIo& io, bool longForm) override {
        // The type code alone tells the command: it encodes to 0 bytes, yet Write still returns a
        // non-null buffer, and reading it leaves the fields untouched.
        if (!longForm) return;
        io.Long(m_first), io.Separator(), io.Long(m_second), io.Separator(), io.String(m_name);
    }
    std::int32_t m_first = 0, m_second = 0;
    std::string m_name;
};
typedef CDdePairRecord<DdeEnterRoom> CDdeEnterRoom;   // object id, kind, name
typedef CDdePairRecord<DdeLeaveRoom> CDdeLeaveRoom;   // object id, kind, name
typedef CDdePairRecord<DdeBreakGroup> CDdeBreakGroup; // group id, leader id, leader name

// Two numbers and a comma, 9 bytes in both forms. An x of 44 is sent as 2C 00 00 00, whose first
// byte equals ','; that is not mistaken for a separator, because fields are found by their size
// and not by searching.
class CDdeMove : public CDdeTyped<DdeMove> {
public:
    explicit CDdeMove(int side) : CDdeTyped(side) {}
    CDdeMove(std::int32_t x, std::int32_t y) : CDdeTyped(0), m_x(x), m_y(y) {}
    std::int32_t GetX() const { return m_x; }
    std::int32_t GetY() const { return m_y; }

protected:
    void Fields(CDdeFieldIo& io, bool) override { io.Long(m_x), io.Separator(), io.Long(m_y); }
    std::int32_t m_x = 0, m_y = 0;
};

// A chat line: the sender only in the long form, then the line and its
// target.
class CDdeTextRecord : public CDdeRecord {
public:
    // Values for m_targetKind. Read stores whatever number arrives, so code that switches on
    // GetTargetKind also needs an answer for other values.
    enum { TargetPlace = 1, TargetOpenArea = 2, TargetGroup = 3, TargetMember = 4 };
    using CDdeRecord::CDdeRecord;
    std::int32_t GetSenderId() const { return m_senderId; }
    const std::string& GetSenderName() const { return m_senderName; }
    const std::string& GetText() const { return m_text; }
    const CDdeBytes& GetData() const { return m_data; }
    std::int32_t GetTargetKind() const { return m_targetKind; }
    std::int32_t GetTargetId() const { return m_targetId; }

protected:
    // Moves sender, line and target kind, then hands over to one of the two trailer hooks. An
    // override that adds fields behind them calls this first.
    void Fields(CDdeFieldIo& io, bool longForm) override;
    // Called in the counting pass as well as in the writing one, so it must produce the same bytes
    // in both.
    virtual void WriteTrailer(CDdeFieldIo& io) = 0;
    virtual void ReadTrailer(CDdeFieldIo& io) = 0;
    // For reading only: it sets the id to 0 before looking for one, which would wipe an id that is
    // still to be written.
    void OptionalTargetId(CDdeFieldIo& io);

    std::int32_t m_senderId = 0;
    std::string m_senderName, m_text;
    CDdeBytes m_data;
    std::int32_t m_targetKind = 0, m_targetId = 0;
};

// Puts the target id in the trailer, right after the target kind, in both forms. The writer always
// sends it, and the reader takes 0 when it is absent, in the long form too.
class CDdeSay : public CDdeTextRecord {
public:
    explicit CDdeSay(int side) : CDdeTextRecord(side) {}
    CDdeSay(std::int32_t senderId, const std::string& senderName, const std::string& text, const CDdeBytes& data,
            std::int32_t targetKind, std::int32_t targetId);
    int GetType() const override { return DdeSay; }

protected:
    void WriteTrailer(CDdeFieldIo& io) override;
    void ReadTrailer(CDdeFieldIo& io) override;
};

// Adds a data type behind the target kind. The target id follows in the short form only, so
// reading a long-form record leaves m_targetId as it was, 0 in a new record.
class CDdeSend : public CDdeTextRecord {
public:
    explicit CDdeSend(int side) : CDdeTextRecord(side) {}
    CDdeSend(std::int32_t senderId, const std::string& senderName, const std::string& text, const CDdeBytes& data,
             std::int32_t targetKind, std::int32_t dataType);
    // The command a game component sends through the host.
    CDdeSend(const std::string& text, const CDdeBytes& data, std::int32_t targetKind, std::int32_t dataType,
             std::int32_t targetId);
    int GetType() const override { return DdeSend; }
    std::int32_t GetDataType() const { return m_dataType; }

protected:
    void Fields(CDdeFieldIo& io, bool longForm) override;
    // The hooks move nothing, because whatever they moved would land in front of the data type,
    // which Fields adds after the base has run.
    void WriteTrailer(CDdeFieldIo&) override {}
    void ReadTrailer(CDdeFieldIo&) override {}
    std::int32_t m_dataType = 0;
};

// The short form is the member id alone, 4 bytes; the long form adds a comma and the name.
class CDdeAlert : public CDdeTyped<DdeAlert> {
public:
    explicit CDdeAlert(int side) : CDdeTyped(side) {}
    CDdeAlert(std::int32_t memberId, const std::string& memberName)
        : CDdeTyped(0), m_memberId(memberId), m_memberName(memberName) {}
    std::int32_t GetMemberId() const { return m_memberId; }
    const std::string& GetMemberName() const { return m_memberName; }

protected:
    void Fields(CDdeFieldIo& io, bool longForm) override;
    std::int32_t m_memberId = 0;
    std::string m_memberName;
};

// A one-on-one group: group id, partner id, partner name.
template <int Type>
class CDdeGroupRecord : public CDdeTyped<Type> {
public:
    explicit CDdeGroupRecord(int side) : CDdeTyped<Type>(side) {}
    CDdeGroupRecord(std::int32_t groupId, std::int32_t partnerId, const std::string& partnerName)
        : CDdeTyped<Type>(0), m_groupId(groupId), m_partnerId(partnerId), m_partnerName(partnerName) {}
    std::int32_t GetGroupId() const { return m_groupId; }
    std::int32_t GetPartnerId() const { return m_partnerId; }
    const std::string& GetPartnerName() const { return m_partnerName; }

protected:
    void Fields(CDdeFieldIo& io, bool longForm) override {
        if (longForm) {
            io.Long(m_groupId), io.Separator(), io.Long(m_partnerId), io.Separator(), io.String(m_partnerName);
        } else if (Type == DdeStart1on1) {
            // Starting names the partner in 4 bytes. Type is a compile-time constant, so for
            // DdeBreak1on1 this branch is never taken and its command is 0 bytes long.
            io.Long(m_partnerId);
        }
    }
    std::int32_t m_groupId = 0, m_partnerId = 0;
    std::string m_partnerName;
};
typedef CDdeGroupRecord<DdeStart1on1> CDdeStart1on1;
typedef CDdeGroupRecord<DdeBreak1on1> CDdeBreak1on1;

// The two forms differ in more than length: the long one has the group id and the starter, while
// the short one can end with a picture. Kind, name and capacity are in both, in that order. Each
// constructor that takes values sets the side whose written form carries them.
class CDdeStartGroup : public CDdeTyped<DdeStartGroup> {
public:
    explicit CDdeStartGroup(int side) : CDdeTyped(side) {}
    CDdeStartGroup(std::int32_t groupId, std::int32_t kind, const std::string& name, std::int32_t capacity,
                   std::int32_t starterId, const std::string& starterName)
        : CDdeTyped(0), m_groupId(groupId), m_kind(kind), m_name(name), m_capacity(capacity), m_starterId(starterId),
          m_starterName(starterName) {}
    // The command a client program pokes.
    CDdeStartGroup(std::int32_t kind, const std::string& name, std::int32_t size, const CDdeBytes& picture)
        : CDdeTyped(1), m_kind(kind), m_name(name), m_capacity(size), m_picture(picture) {}
    std::int32_t GetGroupId() const { return m_groupId; }
    std::int32_t GetKind() const { return m_kind; }
    const std::string& GetName() const { return m_name; }
    std::int32_t GetCapacity() const { return m_capacity; }
    // The command's tour size kind travels where the notice has the capacity.
    std::int32_t GetSize() const { return m_capacity; }
    std::int32_t GetStarterId() const { return m_starterId; }
    const std::string& GetStarterName() const { return m_starterName; }
    const CDdeBytes& GetPicture() const { return m_picture; }

protected:
    void Fields(CDdeFieldIo& io, bool longForm) override;
    std::int32_t m_groupId = 0, m_kind = 0;
    std::string m_name;
    std::int32_t m_capacity = 0, m_starterId = 0;
    std::string m_starterName;
    CDdeBytes m_picture;
};

// A member joining or leaving a group; the command names only the group.
template <int Type>
class CDdeMemberRecord : public CDdeTyped<Type> {
public:
    explicit CDdeMemberRecord(int side) : CDdeTyped<Type>(side) {}
    CDdeMemberRecord(std::int32_t groupId, std::int32_t memberId, const std::string& memberName,
                     std::int32_t leaderId, const std::string& leaderName)
        : CDdeTyped<Type>(0), m_groupId(groupId), m_memberId(memberId), m_memberName(memberName),
          m_leaderId(leaderId), m_leaderName(leaderName) {}
    std::int32_t GetGroupId() const { return m_groupId; }
    std::int32_t GetMemberId() const { return m_memberId; }
    const std::string& GetMemberName() const { return m_memberName; }
    std::int32_t GetLeaderId() const { return m_leaderId; }
    const std::string& GetLeaderName() const { return m_leaderName; }

protected:
    void Fields(CDdeFieldIo& io, bool longForm) override {
        // The group id comes first in both forms, so the 4-byte command is a prefix of the
        // notification. Reading a command leaves the member and leader fields as they were.
        io.Long(m_groupId);
        if (!longForm) return;
        io.Separator(), io.Long(m_memberId), io.Separator(), io.String(m_memberName), io.Separator();
        io.Long(m_leaderId), io.Separator(), io.String(m_leaderName);
    }
    std::int32_t m_groupId = 0, m_memberId = 0;
    std::string m_memberName;
    std::int32_t m_leaderId = 0;
    std::string m_leaderName;
};
typedef CDdeMemberRecord<DdeJoinGroup> CDdeJoinGroup;
typedef CDdeMemberRecord<DdeLeaveGroup> CDdeLeaveGroup;

// Five numbers with four commas between them, 24 bytes in both forms.
class CDdeMyPosition : public CDdeTyped<DdeMyPosition> {
public:
    explicit CDdeMyPosition(int side) : CDdeTyped(side) {}
    CDdeMyPosition(std::int32_t inRoom, std::int32_t container, std::int32_t x, std::int32_t y, std::int32_t slot)
        : CDdeTyped(0), m_inRoom(inRoom), m_container(container), m_x(x), m_y(y), m_slot(slot) {}
    void Set(std::int32_t inRoom, std::int32_t container, std::int32_t x, std::int32_t y, std::int32_t slot) {
        m_inRoom = inRoom, m_container = container, m_x = x, m_y = y, m_slot = slot;
    }
    std::int32_t GetInRoom() const { return m_inRoom; }
    std::int32_t GetContainer() const { return m_container; }
    std::int32_t GetX() const { return m_x; }
    std::int32_t GetY() const { return m_y; }
    std::int32_t GetSlot() const { return m_slot; }

protected:
    void Fields(CDdeFieldIo& io, bool) override;
    std::int32_t m_inRoom = 0, m_container = 0, m_x = 0, m_y = 0, m_slot = 0;
};

// Four identity texts; the records that carry them add an id or a face.
class CDdeIdentityRecord : public CDdeRecord {
public:
    using CDdeRecord::CDdeRecord;
    // The derived constructors fill the texts through this, since the constructors inherited here
    // take only the side.
    void SetTexts(const std::string& nickname, const std::string& fullName, const std::string& location,
                  const std::string& email) {
        m_nickname = nickname, m_fullName = fullName, m_location = location, m_email = email;
    }
    const std::string& GetNickname() const { return m_nickname; }
    const std::string& GetFullName() const { return m_fullName; }
    const std::string& GetLocation() const { return m_location; }
    const std::string& GetEmail() const { return m_email; }

protected:
    // A helper for the derived Fields, not an override of it. It puts commas between the four
    // texts but none at either end, so the caller adds the comma that joins its own fields. Four
    // empty texts take 4 * 2 + 3 = 11 bytes.
    void Texts(CDdeFieldIo& io);
    std::string m_nickname, m_fullName, m_location, m_email;
};

// The member id leads the long form only; texts and face are in both. The short form has the same
// bytes as a CDdePresenceParameters record with equal contents, so only the type code tells them
// apart.
class CDdeMyInfo : public CDdeIdentityRecord {
public:
    explicit CDdeMyInfo(int side) : CDdeIdentityRecord(side) {}
    CDdeMyInfo(std::int32_t memberId, const std::string& nickname, const std::string& fullName,
               const std::string& location, const std::string& email, const CDdeBytes& face);
    int GetType() const override { return DdeMyInfo; }
    void SetMemberId(std::int32_t id) { m_memberId = id; }
    void SetFace(const CDdeBytes& face) { m_face = face; }
    std::int32_t GetMemberId() const { return m_memberId; }
    const CDdeBytes& GetFace() const { return m_face; }

protected:
    void Fields(CDdeFieldIo& io, bool longForm) override;
    std::int32_t m_memberId = 0;
    CDdeBytes m_face;
};

// Has the member id in both forms, unlike CDdeMyInfo, and carries no face.
class CDdeSetPresenceIdentity : public CDdeIdentityRecord {
public:
    explicit CDdeSetPresenceIdentity(int side) : CDdeIdentityRecord(side) {}
    CDdeSetPresenceIdentity(std::int32_t memberId, const std::string& nickname, const std::string& fullName,
                            const std::string& location, const std::string& email);
    int GetType() const override { return DdeSetPresenceIdentity; }
    std::int32_t GetMemberId() const { return m_memberId; }

protected:
    void Fields(CDdeFieldIo& io, bool) override;
    std::int32_t m_memberId = 0;
};

// Member id, comma and face block in both forms: a 3-byte face gives 4 + 1 + 2 + 3 = 10 bytes. A
// face above 65535 bytes goes out with count 0, which a reader sees as an empty face.
class CDdeSetPresenceFace : public CDdeTyped<DdeSetPresenceFace> {
public:
    explicit CDdeSetPresenceFace(int side) : CDdeTyped(side) {}
    CDdeSetPresenceFace(std::int32_t memberId, const CDdeBytes& face) : CDdeTyped(0), m_memberId(memberId), m_face(face) {}
    std::int32_t GetMemberId() const { return m_memberId; }
    const CDdeBytes& GetFace() const { return m_face; }

protected:
    void Fields(CDdeFieldIo& io, bool) override { io.Long(m_memberId), io.Separator(), io.Bytes(m_face); }
    std::int32_t m_memberId = 0;
    CDdeBytes m_face;
};

class CDdePresenceParameters : public CDdeIdentityRecord {
public:
    explicit CDdePresenceParameters(int side) : CDdeIdentityRecord(side) {}
    CDdePresenceParameters(const std::string& nickname, const std::string& fullName, const std::string& location,
                           const std::string& email, const CDdeBytes& face);
    int GetType() const override { return DdePresenceParameters; }
    void SetFace(const CDdeBytes& face) { m_face = face; }
    const CDdeBytes& GetFace() const { return m_face; }

protected:
    void Fields(CDdeFieldIo& io, bool) override { Texts(io), io.Separator(), io.Bytes(m_face); }
    CDdeBytes m_face;
};

// The same layout serves both forms. The member ids are held as they travel, closed by a 0, so the
// list needs no count and 0 cannot be an id in it.
class CDdeGroupInfo : public CDdeTyped<DdeGroupInfo> {
public:
    explicit CDdeGroupInfo(int side) : CDdeTyped(side) {}
    CDdeGroupInfo(std::int32_t kind, const std::string& name, std::int32_t capacity, const CDdeBytes& picture,
                  const std::vector<std::int32_t>& memberIds);
    // Replaces the whole contents and drops ids equal to 0: {5, 0, 8} is stored as 5, 8, 0 and
    // GetMemberIds gives {5, 8}.
    void Set(std::int32_t kind, const std::string& name, std::int32_t capacity, const CDdeBytes& picture,
             const std::vector<std::int32_t>& memberIds);
    std::int32_t GetKind() const { return m_kind; }
    const std::string& GetName() const { return m_name; }
    std::int32_t GetCapacity() const { return m_capacity; }
    const CDdeBytes& GetPicture() const { return m_picture; }
    // The ids, without the list's closing 0.
    std::vector<std::int32_t> GetMemberIds() const;

protected:
    void Fields(CDdeFieldIo& io, bool) override;
    std::int32_t m_kind = 0;
    std::string m_name;
    std::int32_t m_capacity = 0;
    CDdeBytes m_picture;
    std::vector<std::int32_t> m_memberIds{0}; // always ends with its 0
};

// The fields travel in the order of the constructor's arguments, in both forms. With an empty name
// that is six numbers, a 2-byte count and six commas, 24 + 2 + 6 = 32 bytes.
class CDdeIdInfo : public CDdeTyped<DdeIdInfo> {
public:
    explicit CDdeIdInfo(int side) : CDdeTyped(side) {}
    CDdeIdInfo(std::int32_t inRoom, std::int32_t kind, const std::string& name, std::int32_t container,
               std::int32_t x, std::int32_t y, std::int32_t slot)
        : CDdeTyped(0), m_inRoom(inRoom), m_kind(kind), m_name(name), m_container(container), m_x(x), m_y(y),
          m_slot(slot) {}
    void Set(std::int32_t inRoom, std::int32_t kind, const std::string& name, std::int32_t container, std::int32_t x,
             std::int32_t y, std::int32_t slot) {
        m_inRoom = inRoom, m_kind = kind, m_name = name, m_container = container, m_x = x, m_y = y, m_slot = slot;
    }
    std::int32_t GetInRoom() const { return m_inRoom; }
    std::int32_t GetKind() const { return m_kind; }
    const std::string& GetName() const { return m_name; }
    std::int32_t GetContainer() const { return m_container; }
    std::int32_t GetX() const { return m_x; }
    std::int32_t GetY() const { return m_y; }
    std::int32_t GetSlot() const { return m_slot; }

protected:
    void Fields(CDdeFieldIo& io, bool) override;
    std::int32_t m_inRoom = 0, m_kind = 0;
    std::string m_name;
    std::int32_t m_container = 0, m_x = 0, m_y = 0, m_slot = 0;
};

// Keeps the two versions apart, so one record can Write and Read in either order without one
// overwriting the other. The side makes no difference to its bytes.
class CDdeVersion : public CDdeTyped<DdeVersion> {
public:
    enum { InterfaceVersion = 0x10000 };
    explicit CDdeVersion(int side = 0) : CDdeTyped(side) {}
    std::int32_t GetVersion() const { return m_own; }
    // Still 0 in a new record until a Read succeeds, since a failed one leaves it alone.
    std::int32_t GetPeerVersion() const { return m_peer; }

protected:
    // Writes the own version; a read keeps what the peer sent.
    void Fields(CDdeFieldIo& io, bool) override {
        if (io.Reading()) io.Long(m_peer);
        else io.Long(m_own);
    }
    std::int32_t m_own = InterfaceVersion, m_peer = 0;
};

// The game records are carried for the game components as they are.
class CDdeGameHandle : public CDdeTyped<DdeGameHandle> {
public:
    explicit CDdeGameHandle(int side) : CDdeTyped(side) {}
    std::uint16_t GetHandle() const { return m_handle; }
    std::int32_t GetFirst() const { return m_first; }
    std::int32_t GetSecond() const { return m_second; }

protected:
    void Fields(CDdeFieldIo& io, bool) override {
        // The second number goes before the first on the wire, unlike the order of the getters,
        // and both ends depend on that. The record is 2 + 1 + 4 + 1 + 4 = 12 bytes.
        io.Word(m_handle), io.Separator(), io.Long(m_second), io.Separator(), io.Long(m_first);
    }
    std::uint16_t m_handle = 1;
    std::int32_t m_first = 0, m_second = 0;
};

// Five 16-bit words, 10 bytes, sent without separators. A 0 in values[4] marks the slot as the
// last of its list, so a default slot is a closing one.
struct CDdeGameSlot {
    std::uint16_t values[5] = {0, 0, 0, 0, 0};
};

// A run of slots without a count. A reader takes no bytes as an empty list, but once it has read a
// slot it needs a closing one: 20 bytes that hold two slots with a nonzero values[4] fail.
class CDdeGameSlots : public CDdeTyped<DdeGameSlots> {
public:
    explicit CDdeGameSlots(int side) : CDdeTyped(side) {}
    const std::vector<CDdeGameSlot>& GetSlots() const { return m_slots; }
    // Stores the list as given. A non-empty one has to end with a slot whose values[4] is 0, and
    // an earlier slot with 0 there would make a reader stop at it.
    void SetSlots(const std::vector<CDdeGameSlot>& slots) { m_slots = slots; }

protected:
    void Fields(CDdeFieldIo& io, bool) override;
    std::vector<CDdeGameSlot> m_slots;
};

class CDdeGameState : public CDdeTyped<DdeGameState> {
public:
    explicit CDdeGameState(int side) : CDdeTyped(side) {}
    std::uint16_t GetState() const { return m_state; }

protected:
    // One 2-byte word in both forms, low byte first: 258 is sent as 02 01. Data of a single byte
    // makes Read fail and leaves m_state unchanged.
    void Fields(CDdeFieldIo& io, bool) override { io.Word(m_state); }
    std::uint16_t m_state = 0;
};

#endif
