// The views Navigator serves: an answer that comes across a message loop
// goes to the view that asked or to none, whichever view took its slot
// meanwhile; a window is one view's or nobody's; the table's ends.
#include <gtest/gtest.h>

#include <vector>

#include "BrowserRules.h"
#include "NavigatorSlots.h"

namespace {

// Stand-ins for views: the table only keeps and compares their addresses.
struct Views {
    CNetscapeWWW* Get(int n) { return reinterpret_cast<CNetscapeWWW*>(&views[n]); }
    char views[8] = {};
};

TEST(NavigatorSlots, AnAnswerAcrossALoopGoesToTheViewThatAskedOrToNone) {
    Views views;
    CNavigatorSlots slots;
    const int first = slots.Add(views.Get(0));
    slots.Add(views.Get(1));

    // Nothing happens meanwhile: the answer is the asking view's.
    CNetscapeSlot* answered = slots.AskAcrossLoop(first, [](const CNetscapeSlot&) { return true; });
    ASSERT_NE(answered, nullptr);
    EXPECT_EQ(answered->view, views.Get(0));

    // The view closes while Navigator answers and a new view opens in its
    // slot: the answer (that window's page) is not the new view's.
    int reused = -1;
    answered = slots.AskAcrossLoop(first, [&](const CNetscapeSlot&) {
        slots.Remove(first);
        reused = slots.Add(views.Get(2));
        return true;
    });
    EXPECT_EQ(reused, first);
    EXPECT_EQ(answered, nullptr);
    EXPECT_EQ(slots.Slot(first)->view, views.Get(2));

    // No answer, or no view to ask for: nothing to note.
    EXPECT_EQ(slots.AskAcrossLoop(first, [](const CNetscapeSlot&) { return false; }), nullptr);
    EXPECT_EQ(slots.AskAcrossLoop(7, [](const CNetscapeSlot&) { return true; }), nullptr);
    EXPECT_EQ(slots.AskAcrossLoop(-1, [](const CNetscapeSlot&) { return true; }), nullptr);
}

TEST(NavigatorSlots, AViewHeldBySerialIsNotTheOneThatTookItsSlot) {
    Views views;
    CNavigatorSlots slots;
    const int index = slots.Add(views.Get(0));
    const std::uint32_t serial = slots.Slot(index)->serial;
    EXPECT_EQ(slots.SameSlot(index, serial), slots.Slot(index));
    slots.Remove(index);
    EXPECT_EQ(slots.Add(views.Get(0)), index);  // even the same address
    EXPECT_EQ(slots.SameSlot(index, serial), nullptr);
    EXPECT_NE(slots.Slot(index)->serial, serial);
    EXPECT_EQ(slots.SameSlot(index, 0), nullptr);
}

TEST(NavigatorSlots, AWindowIsOneViewsOrNobodys) {
    Views views;
    CNavigatorSlots slots;
    for (int n = 0; n < 3; ++n) slots.Add(views.Get(n));
    slots.Slot(0)->windowId = 41;
    slots.Slot(1)->windowId = 42;
    slots.Slot(2)->windowId = 42;
    struct Case {
        std::uint32_t window;
        int only;
    };
    const Case cases[] = {
        {41, 0},                          // one view shows it
        {42, -1},                         // two views: no one can say whose page it is
        {77, -1},                         // a window no view shows (a popup)
        {CNavigatorSlots::kNoWindow, -1}, // "any window", which every new view has
    };
    for (const Case& c : cases) EXPECT_EQ(slots.FindOnlyByWindow(c.window), c.only) << c.window;
    EXPECT_EQ(slots.FindByWindow(CNavigatorSlots::kNoWindow), nullptr);
}

TEST(NavigatorSlots, AFullTableGivesNoSlotAndTheLastViewGoneEmptiesIt) {
    Views views;
    CNavigatorSlots slots;
    for (int n = 0; n < CNavigatorSlots::kSlots; ++n) ASSERT_EQ(slots.Add(views.Get(0)), n);
    EXPECT_EQ(slots.Add(views.Get(1)), -1);
    for (int n = 0; n + 1 < CNavigatorSlots::kSlots; ++n) EXPECT_FALSE(slots.Remove(n));
    EXPECT_TRUE(slots.Remove(CNavigatorSlots::kSlots - 1));
    EXPECT_EQ(slots.Add(views.Get(1)), 0);
}

}  // namespace

// Every document Navigator echoes before the view reads them is kept, in
// order: a later one cannot hide an earlier one. A burst past the bound
// says so, and the page it came in then counts as holding an unknown
// document, which lends it no community's powers.
TEST(EchoedDocuments, KeepsEveryEchoInOrderAndSaysWhenSomeWereNotKept) {
    CEchoedDocuments echoed;
    echoed.Note("http://ads.example/ad");
    echoed.Note("http://home.example/frame");
    bool overflowed = true;
    EXPECT_EQ((std::vector<std::string>{"http://ads.example/ad", "http://home.example/frame"}),
              echoed.Take(&overflowed));
    EXPECT_FALSE(overflowed);
    EXPECT_TRUE(echoed.Take(&overflowed).empty());
    for (int i = 0; i < CEchoedDocuments::kMax + 5; ++i) echoed.Note("http://home.example/f" + std::to_string(i));
    const std::vector<std::string> kept = echoed.Take(&overflowed);
    EXPECT_EQ(size_t(CEchoedDocuments::kMax), kept.size());
    EXPECT_EQ("http://home.example/f0", kept.front());
    EXPECT_TRUE(overflowed);
    echoed.Take(&overflowed);
    EXPECT_FALSE(overflowed);

    CShownFrames frames;
    frames.PageShown("http://home.example/hall");
    frames.UnknownLoads();
    EXPECT_FALSE(frames.Community(true));
    EXPECT_NE("http://home.example/hall", frames.Chooser("http://home.example/hall"));
    frames.PageShown("http://home.example/lobby");
    EXPECT_TRUE(frames.Community(true));
}
