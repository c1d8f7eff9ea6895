// The outline tree's balanced sibling trees against the plain rule they
// stand for: each new node goes before the first sibling whose current
// text it does not sort after (siblings whose text changed stay where
// they are), and the rows are the pre-order walk. A long run of random
// additions, deletions and text changes must give the same rows, the same
// row of every node and the same node of every row as that rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <strings.h>
#include <vector>

#include "CostCounter.h"
#include "OutlineNodePool.h"
#include "OutlineObjectIndex.h"
#include "OutlineTree.h"

namespace {

struct Item {
    std::string name;
    Item* parent;
    bool last;
    std::uint64_t number = 0;  // what the object table finds it by
};

// Texts as the people list gives them: an ignored item reads "ignored".
struct Texts {
    std::set<const Item*> ignored;
    unsigned long changes = 0;
    std::string Of(const Item* item) const { return ignored.count(item) ? "ignored" : item->name; }
};

class KeyedTree : public COutlineTree {
public:
    explicit KeyedTree(const Texts& texts) : m_texts(texts) {}
    bool ParentObject(void* object, void** parent) override {
        *parent = static_cast<Item*>(object)->parent;
        return true;
    }
    bool SortKey(void* object, COutlineKey* key) override {
        key->last = static_cast<Item*>(object)->last;
        key->text = m_texts.Of(static_cast<Item*>(object));
        return true;
    }
    bool FindsByIdentity() const override { return true; }
    std::uint64_t ObjectNumber(const void* object) const override { return static_cast<const Item*>(object)->number; }
    unsigned long SortKeyGeneration() const override { return m_texts.changes; }
    void OnNodeDeleted(void* object) override { deleted.push_back(static_cast<Item*>(object)); }
    std::vector<Item*> deleted;

private:
    const Texts& m_texts;
};

// The plain rule, walked every time.
struct Model {
    struct Node {
        Item* item;
        std::vector<Node> children;
    };
    explicit Model(const Texts& texts) : texts(texts) {}
    Node* Find(Node& from, const Item* item) {
        for (Node& child : from.children) {
            if (child.item == item) return &child;
            if (Node* found = Find(child, item)) return found;
        }
        return nullptr;
    }
    void Add(Item* item) { Insert(Node{item, {}}); }
    void Insert(Node node) {
        Item* item = node.item;
        Node* parent = item->parent ? Find(root, item->parent) : &root;
        if (!parent) parent = &root;
        auto at = parent->children.begin();
        for (; at != parent->children.end(); ++at) {
            int order = item->last ? 1 : at->item->last ? -1 : ::strcasecmp(texts.Of(item).c_str(), texts.Of(at->item).c_str());
            if (order <= 0) break;
        }
        parent->children.insert(at, std::move(node));
    }
    // The item with everything below it, under another parent.
    void Move(Item* item, Item* parent) {
        Node moved = *Find(root, item);
        Remove(root, item);
        item->parent = parent;
        Insert(std::move(moved));
    }
    // Off the rows whole, and back under a parent.
    void Park(Item* item) {
        parked.push_back(*Find(root, item));
        Remove(root, item);
    }
    void Unpark(std::size_t at, Item* parent) {
        Node node = parked[at];
        parked.erase(parked.begin() + std::ptrdiff_t(at));
        node.item->parent = parent;
        Insert(std::move(node));
    }
    std::size_t Count(const Node& from) const {
        std::size_t n = 0;
        for (const Node& child : from.children) n += 1 + Count(child);
        return n;
    }
    std::vector<Node> parked;
    bool Remove(Node& from, const Item* item) {
        for (auto it = from.children.begin(); it != from.children.end(); ++it) {
            if (it->item == item) {
                from.children.erase(it);
                return true;
            }
            if (Remove(*it, item)) return true;
        }
        return false;
    }
    void Rows(const Node& from, std::vector<Item*>& rows) const {
        for (const Node& child : from.children) {
            rows.push_back(child.item);
            Rows(child, rows);
        }
    }
    const Texts& texts;
    Node root{nullptr, {}};
};

std::vector<Item*> TreeRows(const KeyedTree& tree) {
    std::vector<Item*> rows;
    for (COutlineNode* node : tree.GetRows()) rows.push_back(static_cast<Item*>(node->m_object));
    return rows;
}

TEST(OutlineTree, RandomChangesGiveTheRowsOfThePlainRule) {
    Texts texts;
    KeyedTree tree(texts);
    Model model(texts);
    std::vector<std::unique_ptr<Item>> items;
    std::vector<Item*> listed;
    std::mt19937 random(41);
    auto pick = [&](std::size_t n) { return (std::size_t)(random() % n); };
    // Long names that agree in their first letters (up to case), a mark
    // that sorts between the two cases of a letter, and bytes outside
    // ASCII, whose order is the C library's.
    const char* names[] = {"ann", "Bob", "bob", "carl", "dee", "ED", "fay", "gus", "ignored", "iz", "zed",
                           "Somebody With A Long Name", "somebody with a long name", "somebody with a long nam\xe9",
                           "SOMEBODY WITH A LONG", "under_score", "underscore", "Under\xe9"};
    const std::size_t nameCount = sizeof names / sizeof names[0];
    for (int step = 0; step < 3000; ++step) {
        int what = (int)pick(14);
        if (what < 6 || listed.empty()) {
            // A new item under the root, a listed item, or an item the tree
            // does not hold (it then goes to the root).
            Item* parent = listed.empty() || pick(4) == 0 ? nullptr : listed[pick(listed.size())];
            items.emplace_back(new Item{std::string(names[pick(nameCount)]) + std::to_string(pick(30)), parent, pick(40) == 0});
            Item* item = items.back().get();
            // Numbers in the order items come, three to a number, as a
            // server's ids would be if it reused them.
            item->number = items.size() / 3;
            tree.AddNode(item, pick(2) == 0);
            model.Add(item);
            listed.push_back(item);
        } else if (what == 12) {
            // Parked, or a parked one back under a listed item or the root.
            if (model.parked.empty() || pick(2) == 0) {
                Item* item = listed[pick(listed.size())];
                ASSERT_TRUE(tree.MoveNode(tree.FindNode(item), tree.GetParked(), pick(2) == 0));
                ASSERT_EQ(tree.GetRowOf(tree.FindNode(item)), -1);
                ASSERT_FALSE(tree.IsShown(tree.FindNode(item)));
                model.Park(item);
            } else {
                std::size_t at = pick(model.parked.size());
                Item* parent = pick(4) == 0 ? nullptr : listed[pick(listed.size())];
                ASSERT_TRUE(tree.MoveNode(tree.FindNode(model.parked[at].item),
                                          parent ? tree.FindNode(parent) : tree.GetRoot(), pick(2) == 0));
                model.Unpark(at, parent);
            }
            std::vector<Item*> rows;
            model.Rows(model.root, rows);
            listed = rows;
            if (listed.empty()) continue;
        } else if (what == 13 && !model.parked.empty()) {
            // A parked one goes, with what it holds.
            std::size_t at = pick(model.parked.size());
            tree.DeleteObjectNode(model.parked[at].item);
            ASSERT_EQ(tree.FindNode(model.parked[at].item), nullptr);
            model.parked.erase(model.parked.begin() + std::ptrdiff_t(at));
        } else if (what >= 10 && what < 12) {
            // A listed item goes under another one outside its subtree,
            // or to the root; under one of its own rows it stays.
            Item* item = listed[pick(listed.size())];
            Item* parent = pick(5) == 0 ? nullptr : listed[pick(listed.size())];
            bool below = false;
            for (Item* up = parent; up; up = up->parent) below = below || up == item;
            COutlineNode* parentNode = parent ? tree.FindNode(parent) : tree.GetRoot();
            ASSERT_EQ(tree.MoveNode(tree.FindNode(item), parentNode, pick(2) == 0), !below);
            if (!below) model.Move(item, parent);
        } else if (what < 8) {
            Item* gone = listed[pick(listed.size())];
            tree.DeleteObjectNode(gone);
            ASSERT_EQ(tree.FindNode(gone), nullptr);
            model.Remove(model.root, gone);
            // Its subtree went with it.
            std::vector<Item*> rows;
            model.Rows(model.root, rows);
            listed = rows;
        } else {
            Item* item = listed[pick(listed.size())];
            if (!texts.ignored.erase(item)) texts.ignored.insert(item);
            ++texts.changes;
        }
        if (step % 100 == 0 || step > 2900) {
            std::vector<Item*> expected;
            model.Rows(model.root, expected);
            ASSERT_EQ(TreeRows(tree), expected) << "step " << step;
            ASSERT_EQ(tree.GetRowCount(), (int)expected.size());
            for (int row = 0; row < (int)expected.size(); ++row) {
                COutlineNode* node = tree.GetRowNode(row);
                ASSERT_NE(node, nullptr);
                ASSERT_EQ(node->m_object, expected[row]) << "row " << row;
                ASSERT_EQ(tree.GetRowOf(node), row);
                ASSERT_EQ(tree.FindNode(expected[row]), node);
                int level = 1;
                for (Item* up = expected[row]->parent; up; up = up->parent) ++level;
                ASSERT_EQ(node->Level(), level) << "row " << row;
            }
            ASSERT_EQ(tree.GetRowNode((int)expected.size()), nullptr);
        }
    }
    // Deleting everything reports every object once, children first.
    tree.deleted.clear();
    std::vector<Item*> rows;
    model.Rows(model.root, rows);
    std::size_t parkedCount = 0;
    for (const Model::Node& node : model.parked) parkedCount += 1 + model.Count(node);
    tree.DeleteAll();
    EXPECT_EQ(tree.GetRowCount(), 0);
    EXPECT_EQ(tree.deleted.size(), rows.size() + parkedCount);
    for (Item* item : rows) {
        auto self = std::find(tree.deleted.begin(), tree.deleted.end(), item);
        auto parent = std::find(tree.deleted.begin(), tree.deleted.end(), item->parent);
        if (item->parent && parent != tree.deleted.end()) {
            EXPECT_LT(self, parent);
        }
    }
}

// Rows nested one inside the other, added before one rebuild (as a crowd
// of seat rows arrives): every parent is reported touched once, and noting
// a change stops at the first parent already noted instead of searching the
// noted ones for each parent of each new row.
class NestedTree : public KeyedTree {
public:
    using KeyedTree::KeyedTree;
    void OnRowsRebuilt() override {
        touched = TouchedNodes();
        firstChanged = FirstChangedRow();
    }
    std::vector<COutlineNode*> touched;
    int firstChanged = -2;
};

std::uint64_t NestedSteps(unsigned depth, std::size_t* touched) {
    Texts texts;
    NestedTree tree(texts);
    std::vector<std::unique_ptr<Item>> items;
    sweep::CostMeter meter;
    meter.Start();
    for (unsigned i = 0; i < depth; ++i) {
        items.emplace_back(new Item{"row", items.empty() ? nullptr : items.back().get(), false, i + 1});
        tree.AddNode(items.back().get(), false);
    }
    tree.Rebuild();
    std::uint64_t steps = meter.Stop();
    std::set<COutlineNode*> distinct(tree.touched.begin(), tree.touched.end());
    EXPECT_EQ(distinct.size(), tree.touched.size());
    EXPECT_EQ(tree.firstChanged, 0);
    *touched = tree.touched.size();
    // Deleting the deepest half's top forgets its touched rows.
    items.emplace_back(new Item{"x", items[depth / 2].get(), false, 100000});
    tree.AddNode(items.back().get(), false);
    tree.DeleteObjectNode(items[depth / 2].get());
    EXPECT_EQ(tree.touched.size(), std::size_t(depth / 2));
    return steps;
}

TEST(OutlineTree, NestedRowsNoteEachParentOnce) {
    std::size_t touched = 0;
    const std::uint64_t small = NestedSteps(400, &touched);
    EXPECT_EQ(touched, 399u);  // every row but the deepest has a child
    const std::uint64_t large = NestedSteps(1600, &touched);
    EXPECT_EQ(touched, 1599u);
    if (!sweep::CountingAvailable()) GTEST_SKIP() << "built without the coverage hooks";
    // Finding a row and counting rows walk up the parents, so a chain costs
    // its depth per row: 16 times the steps for 4 times the rows, not 64.
    EXPECT_LT(double(large), 24.0 * double(small)) << small << " steps at 400 rows, " << large << " at 1600";
}

// A chain as deep as nothing shown ever is: every walk of the tree (the
// rows, the visit of every node, the keys read again, the deletion) is a
// loop, so none of them needs the stack for each level.
TEST(OutlineTree, WalksAChainOfAnyDepthWithoutRecursing) {
    Texts texts;
    class Visiting : public KeyedTree {
    public:
        using KeyedTree::KeyedTree;
        void OnVisitNode(COutlineNode* node) override {
            // Children before parents: the last visited is a child of the root.
            last = node;
            ++visited;
        }
        COutlineNode* last = nullptr;
        std::size_t visited = 0;
    } tree(texts);
    const unsigned depth = 12000;
    std::vector<std::unique_ptr<Item>> items;
    for (unsigned i = 0; i < depth; ++i) {
        items.emplace_back(new Item{"row", items.empty() ? nullptr : items.back().get(), false, i + 1});
        tree.AddNode(items.back().get(), false);
    }
    tree.Rebuild();
    ASSERT_EQ(tree.GetRowCount(), (int)depth);
    std::vector<COutlineNode*> rows = tree.GetRows();
    ASSERT_EQ(rows.size(), std::size_t(depth));
    EXPECT_EQ(rows.back()->Level(), (int)depth);
    tree.ForEachNode();
    EXPECT_EQ(tree.visited, std::size_t(depth));
    EXPECT_EQ(tree.last, rows.front());
    // A changed text: every key is read again before the next placement.
    texts.ignored.insert(items[depth / 2].get());
    ++texts.changes;
    items.emplace_back(new Item{"a", items[depth / 2 - 1].get(), false, depth + 1});
    tree.AddNode(items.back().get(), true);
    EXPECT_EQ(tree.GetRowOf(tree.FindNode(items.back().get())), (int)depth / 2);
    // The deep half moves to the root in one step, then everything goes.
    ASSERT_TRUE(tree.MoveNode(tree.FindNode(items[depth / 2].get()), tree.GetRoot(), true));
    EXPECT_EQ(tree.GetRowCount(), (int)depth + 1);
    EXPECT_EQ(tree.FindNode(items.back().get())->Level(), (int)depth / 2 + 1);
    tree.DeleteAll();
    EXPECT_EQ(tree.GetRowCount(), 0);
    EXPECT_EQ(tree.deleted.size(), std::size_t(depth + 1));
}

// The object table against a plain map: numbers in runs, numbers shared
// by many objects and numbers far apart, objects added, found and dropped
// in any order while the table grows, and a drop that names another node
// keeps the pair.
TEST(OutlineObjectIndex, FindsWhatAPlainMapFinds) {
    struct Case {
        const char* name;
        std::uint64_t spread;  // numbers are drawn below this
    } cases[] = {{"one number for all", 1}, {"runs of neighbours", 40}, {"far apart", ~0ull}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COutlineObjectIndex index;
        std::map<const void*, std::pair<std::uint64_t, COutlineNode*>> plain;
        std::vector<char> objects(3000);
        std::mt19937_64 random(7);
        for (int step = 0; step < 20000; ++step) {
            const void* object = &objects[random() % objects.size()];
            auto known = plain.find(object);
            COutlineNode* node = reinterpret_cast<COutlineNode*>((std::uintptr_t)(step + 1) * 64);
            if (known == plain.end()) {
                std::uint64_t number = c.spread == ~0ull ? random() : random() % c.spread;
                if (random() % 3 != 0) {
                    index.Add(object, number, node);
                    plain[object] = {number, node};
                } else {
                    ASSERT_EQ(index.Find(object, number), nullptr) << "step " << step;
                }
                continue;
            }
            const std::uint64_t number = known->second.first;
            ASSERT_EQ(index.Find(object, number), known->second.second) << "step " << step;
            switch (random() % 4) {
            case 0:
                index.Remove(object, number, node);  // not its node: kept
                break;
            case 1:
                index.Add(object, number, node);  // has one: kept
                break;
            default:
                index.Remove(object, number, known->second.second);
                plain.erase(known);
                ASSERT_EQ(index.Find(object, number), nullptr) << "step " << step;
            }
        }
        for (const auto& pair : plain) EXPECT_EQ(index.Find(pair.first, pair.second.first), pair.second.second);
        index.Clear();
        for (const auto& pair : plain) EXPECT_EQ(index.Find(pair.first, pair.second.first), nullptr);
    }
}

// The nodes' storage: every cell starts a line pair and none overlaps
// another, over several blocks; a cell given back is the next one out.
TEST(OutlineNodePool, CellsAreAlignedApartAndReused) {
    COutlineNodePool pool(sizeof(COutlineNode), 64);
    std::vector<char*> cells;
    for (int i = 0; i < 1000; ++i) {
        char* cell = static_cast<char*>(pool.Take());
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ((std::uintptr_t)cell % 64, 0u);
        std::fill(cell, cell + sizeof(COutlineNode), (char)i);  // the checker sees the whole cell open
        cells.push_back(cell);
    }
    std::vector<char*> sorted = cells;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 1; i < sorted.size(); ++i)
        EXPECT_GE(sorted[i] - sorted[i - 1], (std::ptrdiff_t)sizeof(COutlineNode)) << "cells overlap";
    pool.Give(cells[500]);
    pool.Give(cells[7]);
    EXPECT_EQ(pool.Take(), cells[7]);
    EXPECT_EQ(pool.Take(), cells[500]);
}

}  // namespace
