// A body's attribute list against a plain model of it (ids and values in
// the order they were first stored): every way of changing the list, on
// lists that stay short, grow long and shrink again, must leave the same
// attributes in the same order and write the same bytes; and the longest
// list a peer can send reads, copies and writes back unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

#include "TmyNdr.h"
#include "ZuAttributeList.h"
#include "ZuAttributeSet.h"
#include "ZuBytes.h"
#include "ZuNamedAttribute.h"

namespace {

std::vector<std::uint8_t> Written(const ZuAttributeList& list) {
    TmyNdrOut out;
    list.Write(out, true);
    return {out.Data(), out.Data() + out.Length()};
}

ZuNamedAttribute ByteAttribute(std::uint16_t id, std::uint8_t value) {
    ZuNamedAttribute attribute;
    Bytes b = Bytes().u8(4).u16(id).u8(value);
    TmyNdrIn in(b.size(), b.data());
    attribute.Read(in, true);
    return attribute;
}

// The list as the protocol writes it, by hand: u16 count, then kind 4
// (a byte), the u16 id and the byte of each.
struct Model {
    std::vector<std::pair<std::uint16_t, std::uint8_t>> entries;

    std::vector<std::pair<std::uint16_t, std::uint8_t>>::iterator Find(std::uint16_t id) {
        return std::find_if(entries.begin(), entries.end(), [id](const auto& e) { return e.first == id; });
    }
    void Merge(std::uint16_t id, std::uint8_t value) {
        auto found = Find(id);
        if (found != entries.end())
            found->second = value;
        else
            entries.push_back({id, value});
    }
    bool Remove(std::uint16_t id) {
        auto found = Find(id);
        if (found == entries.end()) return false;
        entries.erase(found);
        return true;
    }
    std::vector<std::uint8_t> Wire() const {
        Bytes b;
        b.u16(unsigned(entries.size()));
        for (const auto& e : entries) b.u8(4).u16(e.first).u8(e.second);
        return b.vec();
    }
};

// A deterministic stream of choices.
struct Choices {
    std::uint32_t state;
    std::uint32_t Next(std::uint32_t below) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % below;
    }
};

struct ChurnCase {
    const char* name;
    std::uint16_t ids;  // ids are drawn from 0 .. ids-1
};

void PrintTo(const ChurnCase& c, std::ostream* os) { *os << c.name; }

class AttributeListChurn : public testing::TestWithParam<ChurnCase> {};

// Merges, reads, stores (which moves an attribute to the end), takes,
// deletes, copies, moves and assignments in a random order, each followed by a
// look-up of every id and a comparison of the written bytes.
TEST_P(AttributeListChurn, KeepsTheModelsOrderAndBytes) {
    const std::uint16_t ids = GetParam().ids;
    Choices choices{ids * 7919u};
    Model model;
    auto list = std::make_unique<ZuAttributeSet>();
    for (int step = 0; step < 3000; ++step) {
        const std::uint16_t id = std::uint16_t(choices.Next(ids));
        const std::uint8_t value = std::uint8_t(step);
        ZuAttributeList& attributes = list->GetAttributes();
        switch (choices.Next(9)) {
        case 0:
        case 1:
            attributes.Merge(ByteAttribute(id, value));
            model.Merge(id, value);
            break;
        case 2: {
            ZuNamedAttribute old;
            const bool had = model.Find(id) != model.entries.end();
            const std::uint8_t oldValue = had ? model.Find(id)->second : 0;
            list->StoreAttribute(ByteAttribute(id, value), &old);
            if (had) {
                EXPECT_EQ(old.GetNumber(), oldValue) << "step " << step;
            }
            model.Remove(id);
            model.entries.push_back({id, value});
            break;
        }
        case 3: {
            std::unique_ptr<ZuNamedAttribute> taken(attributes.Take(id));
            const bool had = model.Remove(id);
            ASSERT_EQ(taken != nullptr, had) << "step " << step;
            if (taken) {
                EXPECT_EQ(taken->GetId(), id);
            }
            break;
        }
        case 4:
            ASSERT_EQ(attributes.Delete(id), model.Remove(id)) << "step " << step;
            break;
        case 5: {
            // A read merges a run of attributes, some new, some known.
            const std::uint32_t count = choices.Next(ids / 2 + 2);
            Bytes wire;
            wire.u16(count);
            for (std::uint32_t i = 0; i < count; ++i) {
                const std::uint16_t each = std::uint16_t(choices.Next(ids));
                wire.u8(4).u16(each).u8(value + i);
                model.Merge(each, std::uint8_t(value + i));
            }
            TmyNdrIn in(wire.size(), wire.data());
            ASSERT_TRUE(attributes.Read(in, true));
            break;
        }
        case 6: {
            // A body copied as records are, or moved as a group takes the
            // body it is created with; the copy goes on from here, the
            // original is gone. A move keeps every attribute where it was.
            ZuNamedAttribute* kept = attributes.Find(id);
            const bool move = choices.Next(2) == 0;
            std::unique_ptr<ZuAttributeSet> copy(move ? new ZuAttributeSet(std::move(*list))
                                                      : new ZuAttributeSet(*list));
            if (move) {
                EXPECT_EQ(list->GetAttributes().Count(), 0u) << "step " << step;
                EXPECT_EQ(copy->FindAttribute(id), kept) << "step " << step;
            }
            list = std::move(copy);
            break;
        }
        case 7: {
            ZuAttributeList assigned;
            assigned.Merge(ByteAttribute(std::uint16_t(ids + 1), 1));
            assigned = attributes;
            attributes = assigned;
            break;
        }
        default:
            if (choices.Next(20) == 0) {
                attributes.Clear();
                model.entries.clear();
            }
            break;
        }
        const ZuAttributeList& now = list->GetAttributes();
        ASSERT_EQ(Written(now), model.Wire()) << "step " << step;
        // Every id is looked up; on the widest lists every 25th step.
        if (ids > 64 && step % 25 != 0) continue;
        for (std::uint16_t each = 0; each < ids; ++each) {
            auto expected = model.Find(each);
            ZuNamedAttribute* found = now.Find(each);
            ASSERT_EQ(found != nullptr, expected != model.entries.end()) << "id " << each << " step " << step;
            if (found) {
                EXPECT_EQ(found->GetNumber(), expected->second);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, AttributeListChurn,
                         testing::Values(ChurnCase{"AlwaysShort", 6}, ChurnCase{"AroundTheWalkedLength", 12},
                                         ChurnCase{"Long", 60}, ChurnCase{"ManyIds", 200}),
                         [](const testing::TestParamInfo<ChurnCase>& info) { return info.param.name; });

// The longest list a count can announce, every id distinct and in an order
// the index does not give: read, copied and written back byte for byte,
// with each attribute found, taken and set again.
TEST(AttributeListLongest, ReadsCopiesAndWritesBackUnchanged) {
    Bytes wire;
    wire.u16(65535);
    for (std::uint32_t i = 0; i < 65535; ++i) wire.u8(4).u16((i * 40503u) & 0xffff).u8(i);
    TmyNdrIn in(wire.size(), wire.data());
    ZuAttributeSet body;
    ASSERT_TRUE(body.GetAttributes().Read(in, true));
    ASSERT_EQ(body.GetAttributes().Count(), 65535u);
    EXPECT_EQ(Written(body.GetAttributes()), wire.vec());
    ZuAttributeSet copy(body);
    EXPECT_EQ(Written(copy.GetAttributes()), wire.vec());
    // The first attribute set again moves to the end, as a set always did.
    const std::uint16_t first = 0;
    ASSERT_NE(copy.FindAttribute(first), nullptr);
    copy.StoreAttribute(ByteAttribute(first, 0xaa));
    std::vector<std::uint8_t> moved(wire.vec().begin(), wire.vec().begin() + 2);
    moved.insert(moved.end(), wire.vec().begin() + 6, wire.vec().end());
    for (std::uint8_t b : {4, 0, 0, 0xaa}) moved.push_back(b);
    EXPECT_EQ(Written(copy.GetAttributes()), moved);
    for (std::uint32_t i = 1; i < 65535; ++i) ASSERT_TRUE(copy.RemoveAttributeById((i * 40503u) & 0xffff)) << i;
    EXPECT_EQ(copy.GetAttributes().Count(), 1u);
    EXPECT_EQ(Written(body.GetAttributes()), wire.vec()) << "the copy changed the original";
}

// Reads merged into one list, and a set's stores, never take it past the
// count it can write: what it writes reads back as the same list.
TEST(AttributeListLongest, NeverHoldsMoreThanItsCountCanSay) {
    Bytes wire;
    wire.u16(65535);
    for (std::uint32_t i = 0; i < 65535; ++i) wire.u8(4).u16(std::uint16_t(i)).u8(i);
    ZuAttributeSet body;
    TmyNdrIn in(wire.size(), wire.data());
    ASSERT_TRUE(body.GetAttributes().Read(in, true));
    Bytes last;
    last.u16(1).u8(4).u16(65535).u8(7);
    TmyNdrIn more(last.size(), last.data());
    EXPECT_FALSE(body.GetAttributes().Read(more, true));
    body.StoreAttribute(ByteAttribute(65535, 7));
    EXPECT_EQ(body.GetAttributes().Count(), 65535u);
    EXPECT_EQ(body.FindAttribute(65535), nullptr);
    // An attribute it holds is still set.
    body.StoreAttribute(ByteAttribute(3, 0xaa));
    EXPECT_EQ(body.GetAttributes().Count(), 65535u);
    const std::vector<std::uint8_t> written = Written(body.GetAttributes());
    TmyNdrIn back(written.size(), written.data());
    ZuAttributeList again;
    ASSERT_TRUE(again.Read(back, true));
    EXPECT_EQ(again.Count(), 65535u);
    EXPECT_EQ(Written(again), written);
}

}  // namespace
