#ifndef ZU_SERVICE_TABLE_H
#define ZU_SERVICE_TABLE_H

// The services the server has announced, in the order it announced them.
// The server may announce one id under several types, and names a service
// in every service message: each announcement, withdrawal and look-up is a
// look-up in a table hashed with a seeded hash (the ids are the server's
// choice), never a walk over the services. A look-up finds the earliest
// announced of those that fit; a withdrawal takes the earliest announced
// under that id.
//
// The table is bounded: a server that announced without end would grow the
// client without end. Every announcement takes a place, a repeat of an id
// and type too (a server may announce a service again under its id and
// then withdraw the first: the second stays); one past the bound is
// refused and counted, and a withdrawal makes room again.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "TmyIdHash.h"
#include "ZuPersonRecord.h"

class ZuServiceTable {
public:
    // The most services kept at once. The hello reply lists the services
    // under a 16-bit count, so no server hands over more in one go, and the
    // handful of service types the programs know is far below it; kept
    // with their chain entries (a few hundred bytes each) they cost some
    // 20 MB at worst.
    static const std::size_t kMaxServices = 65535;

    enum AddResult {
        Added,
        Refused  // the table is full
    };
    AddResult Add(std::unique_ptr<ZuServiceRecord> record);
    // 1 when a service went.
    int RemoveById(std::uint32_t id);
    void Clear();
    std::size_t Count() const { return live_; }

    ZuServiceRecord* FindById(std::uint32_t id) const;
    ZuServiceRecord* FindByType(std::uint32_t type) const;
    ZuServiceRecord* Find(std::uint32_t id, std::uint32_t type) const;

private:
    // A service's place in the order of announcement; a withdrawn one
    // leaves a hole until holes outnumber services and the slots close up.
    typedef std::size_t Slot;
    static const Slot kNone = ~Slot(0);
    enum Key { ById, ByType, ByIdAndType, Keys };
    // The services under one key, earliest first, linked both ways through
    // their slots: a withdrawal unlinks its service from each chain at once.
    struct Chain {
        Slot head;
        Slot tail;
    };
    struct Links {
        Slot previous = kNone;
        Slot next = kNone;
    };
    struct Entry {
        std::unique_ptr<ZuServiceRecord> record;
        Links links[Keys];
    };
    struct KeyHash {
        std::size_t operator()(std::uint64_t key) const {
            return std::size_t(TmyIdHashValue(std::uint32_t(key >> 32))) * 0x9E3779B1u ^
                   TmyIdHashValue(std::uint32_t(key));
        }
    };
    typedef std::unordered_map<std::uint64_t, Chain, KeyHash> Chains;
    static std::uint64_t KeyOf(const ZuServiceRecord& record, int key);
    void Link(Slot slot);
    void Unlink(Slot slot);
    void Compact();

    std::vector<Entry> slots_;
    std::size_t live_ = 0;
    Chains chains_[Keys];
};

#endif
