// The services the server announces, as the connection keeps them: against
// a plain list walked from the front (what the connection once kept), over
// announcements of repeated ids and types and withdrawals of present and
// absent ids, every look-up agrees after each step; and a server that
// announces without end is held at the table's bound.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "TmyNdr.h"
#include "ZuPersonRecord.h"
#include "ZuServerConnection.h"
#include "ZuTrace.h"

namespace {

struct Announced {
    std::uint32_t id;
    std::uint16_t type;
    std::uint32_t value;
};

ZuServiceTable::AddResult Announce(ZuServerConnection& connection, const Announced& service) {
    TmyNdrOut out;
    out.PutU32(service.id, 1);
    out.PutU16(service.type, 1);
    out.PutU32(service.value, 1);
    std::uint32_t address = 0;
    out.PutBytes(4, &address);
    TmyNdrIn in(out.Length(), out.Data());
    return connection.AddService(in);
}

void Withdraw(ZuServerConnection& connection, std::uint32_t id) {
    TmyNdrOut out;
    out.PutU32(id, 1);
    TmyNdrIn in(out.Length(), out.Data());
    connection.RemoveService(in);
}

// The value of what was found (each announcement carries its own), or 0.
std::uint32_t ValueOf(const ZuServiceRecord* record) { return record ? record->GetValue() : 0; }

struct Walked {
    std::vector<Announced> services;
    void Announce(const Announced& service) { services.push_back(service); }
    template <class Fits>
    std::uint32_t First(Fits fits) const {
        for (const Announced& s : services)
            if (fits(s)) return s.value;
        return 0;
    }
    void Withdraw(std::uint32_t id) {
        for (auto it = services.begin(); it != services.end(); ++it)
            if (it->id == id) {
                services.erase(it);
                return;
            }
    }
};

TEST(ServiceTableTest, LookUpsFindTheEarliestAnnouncedAndWithdrawalsTakeIt) {
    ZuServerConnection connection(1);
    EXPECT_EQ(Announce(connection, {7, 289, 1}), ZuServiceTable::Added);
    EXPECT_EQ(Announce(connection, {8, 289, 2}), ZuServiceTable::Added);
    EXPECT_EQ(Announce(connection, {7, 321, 3}), ZuServiceTable::Added);
    // The same id and type again takes a place of its own.
    EXPECT_EQ(Announce(connection, {7, 289, 4}), ZuServiceTable::Added);
    struct Case {
        std::uint32_t withdrawn;  // 0: none before the look-ups
        std::uint32_t byId7, byType289, pair7and289, pair7and321;
    } cases[] = {
        {0, 1, 1, 1, 3},
        {7, 3, 2, 4, 3},   // the first under 7 goes, its repeat stays
        {9, 3, 2, 4, 3},   // no such id: nothing goes
        {7, 4, 2, 4, 0},
        {8, 4, 4, 4, 0},
        {7, 0, 0, 0, 0},
        {7, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        if (c.withdrawn) Withdraw(connection, c.withdrawn);
        EXPECT_EQ(ValueOf(connection.FindServiceById(7)), c.byId7) << c.withdrawn;
        EXPECT_EQ(ValueOf(connection.FindServiceByType(289)), c.byType289) << c.withdrawn;
        EXPECT_EQ(ValueOf(connection.FindService(7, 289)), c.pair7and289) << c.withdrawn;
        EXPECT_EQ(ValueOf(connection.FindService(7, 321)), c.pair7and321) << c.withdrawn;
    }
}

TEST(ServiceTableTest, AgreesWithAWalkedListOverRepeatedIdsAndTypes) {
    ZuServerConnection connection(1);
    Walked walked;
    std::mt19937 random(63);
    std::uint32_t value = 0;
    for (int step = 0; step < 6000; ++step) {
        const std::uint32_t id = std::uint32_t(random() % 12);
        const std::uint16_t type = std::uint16_t(0x100 + random() % 5);
        if (random() % 5 < 3) {
            Announced service{id, type, ++value};
            walked.Announce(service);
            Announce(connection, service);
        } else {
            walked.Withdraw(id);
            Withdraw(connection, id);
        }
        const std::uint32_t probeId = std::uint32_t(random() % 12);
        const std::uint16_t probeType = std::uint16_t(0x100 + random() % 5);
        ASSERT_EQ(ValueOf(connection.FindServiceById(probeId)),
                  walked.First([&](const Announced& s) { return s.id == probeId; }));
        ASSERT_EQ(ValueOf(connection.FindServiceByType(probeType)),
                  walked.First([&](const Announced& s) { return s.type == probeType; }));
        ASSERT_EQ(ValueOf(connection.FindService(probeId, probeType)),
                  walked.First([&](const Announced& s) { return s.id == probeId && s.type == probeType; }));
    }
}

std::vector<std::string> g_traced;
void KeepTrace(const char* line) { g_traced.push_back(line); }

TEST(ServiceTableTest, AServerThatAnnouncesWithoutEndIsHeldAtTheBound) {
    g_traced.clear();
    ZuSetTraceSink(KeepTrace);
    ZuServerConnection connection(1);
    const std::uint32_t bound = ZuServiceTable::kMaxServices;
    for (std::uint32_t id = 1; id <= bound; ++id)
        ASSERT_EQ(Announce(connection, {id, 289, id}), ZuServiceTable::Added) << id;
    EXPECT_TRUE(g_traced.empty());
    // Past the bound: refused, found nowhere, one trace line for the flood.
    for (std::uint32_t id = bound + 1; id <= bound + 500; ++id)
        ASSERT_EQ(Announce(connection, {id, 290, id}), ZuServiceTable::Refused) << id;
    EXPECT_EQ(connection.FindServiceById(bound + 1), nullptr);
    EXPECT_EQ(connection.FindServiceByType(290), nullptr);
    ASSERT_EQ(g_traced.size(), 1u);
    EXPECT_NE(g_traced[0].find("zu ServiceRefused id 65536 type 290"), std::string::npos) << g_traced[0];
    // A repeat while full is refused like any other.
    EXPECT_EQ(Announce(connection, {bound, 289, 1}), ZuServiceTable::Refused);
    EXPECT_EQ(ValueOf(connection.FindServiceById(bound)), bound);
    // A withdrawal makes room for one.
    Withdraw(connection, 12);
    EXPECT_EQ(Announce(connection, {bound + 1, 290, 7}), ZuServiceTable::Added);
    EXPECT_EQ(ValueOf(connection.FindServiceByType(290)), 7u);
    EXPECT_EQ(Announce(connection, {bound + 2, 290, 8}), ZuServiceTable::Refused);
    EXPECT_EQ(g_traced.size(), 1u);
    ZuSetTraceSink(nullptr);
}

}  // namespace
