// The services the server announces, as the connection keeps them: against
// a plain list walked from the front (what the connection once kept), over
// announcements of repeated ids and types and withdrawals of present and
// absent ids, every look-up agrees after each step.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "TmyNdr.h"
#include "ZuPersonRecord.h"
#include "ZuServerConnection.h"

namespace {

struct Announced {
    std::uint32_t id;
    std::uint16_t type;
    std::uint32_t value;
};

void Announce(ZuServerConnection& connection, const Announced& service) {
    TmyNdrOut out;
    out.PutU32(service.id, 1);
    out.PutU16(service.type, 1);
    out.PutU32(service.value, 1);
    std::uint32_t address = 0;
    out.PutBytes(4, &address);
    TmyNdrIn in(out.Length(), out.Data());
    connection.AddService(in);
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
    Announce(connection, {7, 289, 1});
    Announce(connection, {8, 289, 2});
    Announce(connection, {7, 321, 3});
    Announce(connection, {7, 289, 4});
    struct Case {
        std::uint32_t withdrawn;  // 0: none before the look-ups
        std::uint32_t byId7, byType289, pair7and289, pair7and321;
    } cases[] = {
        {0, 1, 1, 1, 3},
        {7, 3, 2, 4, 3},   // the first under 7 goes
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
            walked.services.push_back(service);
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

}  // namespace
