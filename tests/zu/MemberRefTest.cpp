// A member reference is the member it was made for: the id, the name the
// server gave with it and the connection; the book retires it when the
// server says the member went or the id is another's now.
#include <gtest/gtest.h>

#include <type_traits>

#include "ZuMemberRef.h"

static_assert(!std::is_convertible<std::uint32_t, ZuMemberRef>::value, "a bare id is not a member");
static_assert(!std::is_constructible<ZuMemberRef, std::uint32_t>::value, "a bare id is not a member");

TEST(MemberRef, IdentityIsIdNameAndConnection) {
    ZuMemberBook book;
    const ZuMemberRef amy = book.Make(7, "Amy");
    EXPECT_TRUE(amy.Is(book.Make(7, "amy")));   // the server's name rule
    EXPECT_TRUE(amy.Is(book.Make(7, " A my")));
    EXPECT_FALSE(amy.Is(book.Make(7, "bob")));  // the id given again
    EXPECT_FALSE(amy.Is(book.Make(8, "amy")));
    EXPECT_TRUE(amy.IsMember(7, "AMY"));
    EXPECT_FALSE(amy.IsMember(7, "bob"));
    EXPECT_FALSE(amy.Is(ZuMemberRef()));
    EXPECT_TRUE(ZuMemberRef().Is(ZuMemberRef()));
    EXPECT_EQ("Amy", amy.Name());
    EXPECT_EQ(7u, amy.Id());

    book.NewConnection();
    const ZuMemberRef again = book.Make(7, "amy");
    EXPECT_FALSE(amy.Is(again)) << "a new connection's amy may be someone else";
    EXPECT_FALSE(amy.IsPresent());
    EXPECT_TRUE(again.IsPresent());
}

TEST(MemberRef, RetiredByLeavingAndByTheIdUnderAnotherName) {
    struct Case {
        const char* what;
        void (*event)(ZuMemberBook&);
        bool present;
    } cases[] = {
        {"another member holds the id", [](ZuMemberBook& b) { b.Seen(7, "bob"); }, false},
        {"the member left", [](ZuMemberBook& b) { b.Left(7); }, false},
        {"left, then seen again under his name", [](ZuMemberBook& b) { b.Left(7); b.Seen(7, "AMY"); }, true},
        {"the id went to bob, then came back to amy", [](ZuMemberBook& b) { b.Seen(7, "bob"); b.Seen(7, "amy"); },
         true},
        {"another id left", [](ZuMemberBook& b) { b.Left(8); }, true},
        {"a reconnect", [](ZuMemberBook& b) { b.NewConnection(); b.Seen(7, "amy"); }, false},
    };
    for (const Case& c : cases) {
        ZuMemberBook book;
        const ZuMemberRef pane = book.Make(7, "amy");
        const ZuMemberRef transfer = book.Make(7, "amy");
        c.event(book);
        EXPECT_EQ(c.present, pane.IsPresent()) << c.what;
        EXPECT_EQ(c.present, transfer.IsPresent()) << c.what << ": every store's reference goes together";
        EXPECT_EQ("amy", pane.Name()) << c.what << ": a retired reference still says whom it was for";
    }
}

TEST(MemberRef, BookHoldsOnlyWhatReferencesKeep) {
    ZuMemberBook book;
    const ZuMemberRef kept = book.Make(1, "kept");
    for (std::uint32_t id = 2; id < 100000; ++id) book.Make(id, "passer-by");
    EXPECT_LT(book.Held(), 200u);
    book.Left(1);
    EXPECT_FALSE(kept.IsPresent());
}

// A reference made late, from an id and a name kept as plain values (an
// identity card, a search row), is the member only when the book's latest
// word on the id is that name: nobody has to keep a reference meanwhile.
TEST(MemberRef, MadeLateKnowsTheIdsLatestHolder) {
    struct Case {
        const char* what;
        void (*event)(ZuMemberBook&);
        bool present;
    } cases[] = {
        {"nothing heard of the id", [](ZuMemberBook&) {}, true},
        {"seen under her name", [](ZuMemberBook& b) { b.Seen(7, "Amy"); }, true},
        {"the id went to bob", [](ZuMemberBook& b) { b.Seen(7, "amy"); b.Seen(7, "bob"); }, false},
        {"she left", [](ZuMemberBook& b) { b.Seen(7, "amy"); b.Left(7); }, false},
        {"she left and came back", [](ZuMemberBook& b) { b.Left(7); b.Seen(7, "AMY"); }, true},
        {"a look-up found her gone", [](ZuMemberBook& b) { b.Gone(b.Make(7, "amy")); }, false},
        {"a reconnect forgets the holders", [](ZuMemberBook& b) { b.Seen(7, "bob"); b.NewConnection(); }, true},
    };
    for (const Case& c : cases) {
        ZuMemberBook book;
        c.event(book);
        EXPECT_EQ(c.present, book.Make(7, "amy").IsPresent()) << c.what;
    }
}

TEST(MemberRef, GoneRetiresOnlyThatMember) {
    ZuMemberBook book;
    const ZuMemberRef amy = book.Make(7, "amy");
    book.Seen(7, "bob");
    const ZuMemberRef bob = book.Make(7, "bob");
    book.Gone(amy);
    EXPECT_TRUE(bob.IsPresent()) << "the id's holder is still bob";
    EXPECT_TRUE(book.Make(7, "bob").IsPresent());
    book.Gone(bob);
    EXPECT_FALSE(bob.IsPresent());
    EXPECT_FALSE(book.Make(7, "bob").IsPresent());
    book.Seen(7, "bob");
    EXPECT_TRUE(bob.IsPresent()) << "seen again, he is back";
}

TEST(MemberRef, HoldersStayBounded) {
    ZuMemberBook book;
    const ZuMemberRef kept = book.Make(1, "kept");
    book.Seen(1, "kept");
    for (std::uint32_t id = 2; id < 200000; ++id) book.Seen(id, "passer-by");
    book.Seen(1, "other");
    EXPECT_FALSE(kept.IsPresent());
    EXPECT_FALSE(book.Make(1, "kept").IsPresent()) << "an id a reference names is the last one forgotten";
    EXPECT_LT(book.Held(), 200u);
}

// The member an id names now, for a caller that was handed only the id (an
// automation client): the book's latest word on it, or nobody.
TEST(MemberRef, HoldingIsTheIdsLatestHolder) {
    struct Case {
        const char* what;
        void (*event)(ZuMemberBook&);
        const char* holder;  // null: nobody
    } cases[] = {
        {"never named", [](ZuMemberBook&) {}, nullptr},
        {"named", [](ZuMemberBook& b) { b.Seen(7, "Amy"); }, "amy"},
        {"given to bob", [](ZuMemberBook& b) { b.Seen(7, "amy"); b.Seen(7, "bob"); }, "bob"},
        {"left", [](ZuMemberBook& b) { b.Seen(7, "amy"); b.Left(7); }, nullptr},
        {"a reconnect", [](ZuMemberBook& b) { b.Seen(7, "amy"); b.NewConnection(); }, nullptr},
    };
    for (const Case& c : cases) {
        ZuMemberBook book;
        c.event(book);
        const ZuMemberRef held = book.Holding(7);
        EXPECT_EQ(c.holder != nullptr, held.IsSet()) << c.what;
        if (c.holder) {
            EXPECT_TRUE(held.IsPresent()) << c.what;
            EXPECT_TRUE(held.IsMember(7, c.holder)) << c.what;
        }
    }
    ZuMemberBook book;
    const ZuMemberRef amy = book.Make(7, "Amy");
    book.Seen(7, "amy");
    EXPECT_EQ("Amy", book.Holding(7).Name()) << "the spelling a reference kept";
    EXPECT_TRUE(book.Holding(7).Is(amy));
}
