/*
 * Checks two kinds of list. TmyList refers to objects and is walked with a separate iterator,
 * while TmyLinkList chains the link objects themselves, each of which knows its owner and
 * neighbours. Both delete their elements by default and leave them alone when built with 1, the
 * form used here for objects on the stack. Counters bumped by the destructors show who deleted
 * what and when.
 */
#include <gtest/gtest.h>

#include "TmyList.h"

namespace {

// Counts its own destructions, so ownership rules show.
struct Tracked : TmyObject {
    explicit Tracked(int* deaths, int id = 0) : deaths(deaths), id(id) {}
    ~Tracked() override { ++*deaths; }
    int* deaths;
    int id;
};

// Collects the ids from front to back, ending when Current gives null. The cast is unchecked, so
// the list may hold Tracked objects only.
std::vector<int> Ids(const TmyList& list) {
    std::vector<int> ids;
    TmyListIter it;
    for (list.Begin(&it); it.Current(); it.Next())
        ids.push_back(static_cast<Tracked*>(it.Current())->id);
    return ids;
}

TEST(TmyList, AppendKeepsOrderAndIgnoresNull) {
    int deaths = 0;
    TmyList list;
    list.Append(new Tracked(&deaths, 1));
    list.Append(nullptr);
    list.Append(new Tracked(&deaths, 2));
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 2}));

    TmyListIter last;
    list.Last(&last);
    EXPECT_EQ(static_cast<Tracked*>(last.Current())->id, 2);
    last.Previous();
    EXPECT_EQ(static_cast<Tracked*>(last.Current())->id, 1);
}

// Each way of deleting takes one element: Delete by pointer takes 1, DeleteAt through the iterator
// takes 2, and the end of the scope takes 3.
TEST(TmyList, OwningListDeletesOnDeleteClearAndDestruction) {
    int deaths = 0;
    {
        TmyList list;
        Tracked* a = new Tracked(&deaths, 1);
        list.Append(a);
        list.Append(new Tracked(&deaths, 2));
        list.Append(new Tracked(&deaths, 3));
        list.Delete(a);
        EXPECT_EQ(deaths, 1);
        TmyListIter it;
        list.Begin(&it);
        list.DeleteAt(&it);
        EXPECT_EQ(deaths, 2);
        EXPECT_EQ(Ids(list), (std::vector<int>{3}));
    }
    EXPECT_EQ(deaths, 3);
}

TEST(TmyList, NonOwningListNeverDeletes) {
    int deaths = 0;
    Tracked a(&deaths, 1), b(&deaths, 2);
    {
        TmyList list(1);
        list.Append(&a);
        list.Append(&b);
        list.Delete(&a);
        list.Clear();
        EXPECT_EQ(list.Count(), 0u);
    }
    // Checked while a and b still live, since their own destructors add to the counter at the end
    // of the test.
    EXPECT_EQ(deaths, 0);
}

TEST(TmyList, RemoveReturnsTheElementWithoutDeleting) {
    int deaths = 0;
    TmyList list;
    Tracked* a = new Tracked(&deaths, 1);
    list.Append(a);
    list.Append(new Tracked(&deaths, 2));
    EXPECT_EQ(list.Remove(a), a);
    // The element is no longer in the list, so a second Remove finds nothing. It now belongs to
    // the caller, who deletes it below.
    EXPECT_EQ(list.Remove(a), nullptr);
    EXPECT_EQ(deaths, 0);
    delete a;
}

TEST(TmyList, RemoveAtLeavesTheIteratorAtTheEnd) {
    int deaths = 0;
    TmyList list;
    for (int id = 1; id <= 3; ++id)
        list.Append(new Tracked(&deaths, id));
    TmyListIter it;
    list.Begin(&it);
    it.Next();
    // RemoveAt leaves its iterator without a current element, so the way onward has to be saved
    // first.
    TmyListIter next = it;
    next.Next();
    TmyObject* removed = list.RemoveAt(&it);
    EXPECT_EQ(static_cast<Tracked*>(removed)->id, 2);
    EXPECT_EQ(it.Current(), nullptr);
    // The position taken beforehand still walks on.
    EXPECT_EQ(static_cast<Tracked*>(next.Current())->id, 3);
    EXPECT_EQ(list.RemoveAt(&it), nullptr);
    delete removed;
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 3}));
}

TEST(TmyList, SpliceMovesAllNodesOnlyBetweenListsOfTheSameOwnership) {
    int deaths = 0;
    TmyList target, source, foreign(1);
    target.Append(new Tracked(&deaths, 1));
    source.Append(new Tracked(&deaths, 2));
    source.Append(new Tracked(&deaths, 3));
    Tracked kept(&deaths, 9);
    foreign.Append(&kept);

    // Were this allowed, the owning target would later delete kept, which lives on the stack. The
    // refused call leaves both lists as they were.
    target.Splice(foreign);
    EXPECT_EQ(Ids(target), (std::vector<int>{1}));
    EXPECT_EQ(foreign.Count(), 1u);

    target.Splice(source);
    EXPECT_EQ(Ids(target), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(source.Count(), 0u);
    EXPECT_EQ(Ids(source), std::vector<int>{});

    // Splicing a list into itself must neither lose nor double its nodes.
    target.Splice(target);
    EXPECT_EQ(target.Count(), 3u);

    TmyList empty;
    empty.Splice(target);
    EXPECT_EQ(Ids(empty), (std::vector<int>{1, 2, 3}));
}

struct Link : TmyLink {
    explicit Link(int* deaths = nullptr) : deaths(deaths) {}
    ~Link() override {
        if (deaths)
            ++*deaths;
    }
    int* deaths;
};

TEST(TmyLinkList, AppendRefusesLinksThatAlreadyBelongToAList) {
    // The links are declared after the lists and so are destroyed first, while the list they take
    // themselves out of still exists.
    TmyLinkList first(1), second(1);
    Link a, b;
    EXPECT_EQ(first.Append(&a), 1);
    // A link has room for one owner and one pair of neighbours, so a second Append is refused with
    // 0, whichever list asks.
    EXPECT_EQ(first.Append(&a), 0);
    EXPECT_EQ(second.Append(&a), 0);
    EXPECT_EQ(first.Append(nullptr), 0);
    EXPECT_EQ(first.Append(&b), 1);
    EXPECT_EQ(first.Count(), 2u);
    EXPECT_EQ(second.Count(), 0u);
    EXPECT_EQ(a.Owner(), &first);
    EXPECT_EQ(first.First(), &a);
    EXPECT_EQ(a.NextLink(), &b);
}

TEST(TmyLinkList, UnlinkThroughAnotherListDoesNothing) {
    TmyLinkList first(1), second(1);
    Link a, b;
    first.Append(&a);
    first.Append(&b);
    EXPECT_EQ(second.Unlink(&a), nullptr);
    EXPECT_EQ(first.Count(), 2u);
    EXPECT_EQ(first.Unlink(&a), &a);
    // Unlinking clears the owner and the neighbours as well; a leftover owner would make the
    // Append below fail.
    EXPECT_EQ(a.Owner(), nullptr);
    EXPECT_EQ(a.NextLink(), nullptr);
    EXPECT_EQ(first.First(), &b);
    EXPECT_EQ(b.PreviousLink(), nullptr);
    // Once out, the link may join another list.
    EXPECT_EQ(second.Append(&a), 1);
}

TEST(TmyLinkList, OwningListDeletesAndADestroyedLinkLeavesItsList) {
    int deaths = 0;
    TmyLinkList list;
    Link* a = new Link(&deaths);
    Link* b = new Link(&deaths);
    Link* c = new Link(&deaths);
    list.Append(a);
    list.Append(b);
    list.Append(c);
    delete b;  // takes itself out instead of leaving a dangling neighbour
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_EQ(a->NextLink(), c);
    list.Delete(a);
    // One death from deleting b directly and one from Delete(a); Clear then adds c.
    EXPECT_EQ(deaths, 2);
    list.Clear();
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Last(), nullptr);
}

}  // namespace
