#ifndef TESTS_PEOPLE_PEOPLE_WORLD_H
#define TESTS_PEOPLE_PEOPLE_WORLD_H

// The people list's rules over a place of the protocol library fed with
// the server's frames: the host stands in for the program around the list
// (texts, ignore marks, the observer query) and records what it was asked.
#include <map>
#include <set>
#include <string>

#include "PeopleListRules.h"
#include "ZuPlaceWorld.h"

class PeopleHost : public CPeopleListHost {
public:
    explicit PeopleHost(PlaceWorld& world) : world_(world) {}
    ZuClientPlace* Place() const override { return world_.place; }
    std::string Text(unsigned id) const override {
        static const std::map<unsigned, std::string> texts = {
            {519, "Other Observers"}, {520, "Observers"}, {465, "corridor"}, {445, "room"}, {466, "ignored"},
            {544, "[-Empty-]"}, {521, "_Audience"}, {522, "_Observing"}, {523, "_Chatting in private: "},
            {524, "_Chatting here: "}, {471, "Disconnected"}, {340, "Stage: "}};
        auto found = texts.find(id);
        return found == texts.end() ? "?" : found->second;
    }
    std::string ObjectDisplayName(const ZuObject* object) const override { return object->GetBodyName(); }
    std::string RecordDisplayName(const ZuObjectRecord& record) const override { return record.GetName(); }
    bool IsIgnoredId(std::uint32_t id) const override { return ignored.count(id) != 0; }
    unsigned long TextGeneration() const override { return ignored.changes; }
    int MaxObservers() const override { return maxObservers; }
    void EnableRows(bool enable) override { rowsEnabled = enable; }
    int SendObserverQuery(std::uint32_t outsideId) override {
        ++queries;
        return CPeopleListHost::SendObserverQuery(outsideId);
    }

    // The ignore marks, counting their changes as the person table does.
    struct Marks {
        std::set<std::uint32_t> ids;
        unsigned long changes = 0;
        void insert(std::uint32_t id) {
            ids.insert(id);
            ++changes;
        }
        void erase(std::uint32_t id) {
            ids.erase(id);
            ++changes;
        }
        std::size_t count(std::uint32_t id) const { return ids.count(id); }
    } ignored;
    int maxObservers = 10;
    bool rowsEnabled = true;
    int queries = 0;

private:
    PlaceWorld& world_;
};

// A person record as the server writes it into a reply.
inline Bytes PersonRecordWire(std::uint32_t id, const std::string& name, std::uint8_t community = 2) {
    return Bytes().u32(id).u16(0x100).u8(0).str(name).u8(0).u16(0).u8(community).str("").str("").str("").u32(0);
}

// An area or group record with its member records.
inline Bytes ContainerRecordWire(std::uint32_t id, std::uint16_t type, const std::vector<Bytes>& children) {
    Bytes b = Bytes().u32(id).u16(type).u8(0).str("").u8(0).u16(0).u16(100).u32((std::uint32_t)children.size())
                  .u32(0).u32((std::uint32_t)children.size());
    for (const Bytes& child : children) b.raw(child);
    return b;
}

inline ZuObjectRecord ReadRecord(const Bytes& wire) {
    TmyNdrIn in(wire.size(), wire.data());
    bool ok = false;
    ZuObjectRecord record(in, &ok);
    return record;
}

#endif
