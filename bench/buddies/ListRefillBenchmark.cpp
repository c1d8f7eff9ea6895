// The people list's rows for 2,000 persons in 20 groups: one refill, and
// 2,000 status reports each turning a person online or offline and
// refilling the rows while only online people show, both straight on the
// rows and as the buddy-list service's reports reach the list (found by
// member name, then the panel refilled and told).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BuddyBenchList.h"
#include "BuddyNode.h"
#include "BuddyPanel.h"
#include "ListTree.h"
#include "MemoryList.h"

namespace {

// The buddy view's parent relation and filter, without its window.
class BuddyRowHooks : public IListHooks {
public:
    int IsParent(void* data, void* parentData) override {
        return static_cast<CBuddyNode*>(data)->GetParent() == parentData;
    }
    int Order(void*, void*, int) override { return 1; }
    int Filter(void* data) override {
        CBuddyNode* node = static_cast<CBuddyNode*>(data);
        return showAll || node->IsGroup() || node->IsOnline();
    }
    int showAll = 1;
};

void AddRows(CBuddyNode* root, CListTree* tree) {
    for (std::size_t g = 0; g < root->ChildCount(); ++g) {
        CBuddyNode* group = root->ChildAt(g);
        tree->AddNode(group, 0, 1);
        for (std::size_t p = 0; p < group->ChildCount(); ++p) tree->AddNode(group->ChildAt(p), 0, 0);
    }
}

struct Rows {
    Rows() : tree(&hooks) {
        list.ReadText(ListText());
        AddRows(list.GetRoot(), &tree);
    }
    MemoryList list;
    BuddyRowHooks hooks;
    CListTree tree;
};

// The people panel without its window: a refresh with refill rebuilds the
// rows, a notice is counted.
class RowsPanel : public IBuddyPanel {
public:
    RowsPanel() : tree(&hooks) { hooks.showAll = 0; }
    int Create(void*) override { return 1; }
    void Refresh(int refill, int) override {
        if (refill) tree.Refill();
    }
    void NodeAdded(CBuddyNode* node) override { tree.AddNode(node, 0, node->IsGroup()); }
    void Notice(const std::string&, int, const std::string&) override { ++notices; }
    void Clear() override { tree.RemoveAll(0); }
    void ResetButtons() override {}
    BuddyRowHooks hooks;
    CListTree tree;
    long notices = 0;
};

class PanelList : public MemoryList {
public:
    IBuddyPanel* CreatePanel() override { return new RowsPanel; }
    RowsPanel* Panel() { return static_cast<RowsPanel*>(GetPanel()); }
};

void RefillTwoThousandRows(benchmark::State& state) {
    Rows rows;
    for (auto _ : state) {
        rows.tree.Refill();
        benchmark::DoNotOptimize(rows.tree.Rows().GetCount());
    }
    state.counters["rows"] = double(rows.tree.Rows().GetCount());
}

void TwoThousandStatusReportsEachRefilling(benchmark::State& state) {
    Rows rows;
    rows.hooks.showAll = 0;
    CBuddyNode* root = rows.list.GetRoot();
    for (auto _ : state) {
        for (int n = 0; n < Persons; ++n) {
            CBuddyNode* group = root->ChildAt(static_cast<std::size_t>(n % Groups));
            CBuddyNode* person = group->ChildAt(static_cast<std::size_t>(n / Groups));
            person->SetOnline(!person->IsOnline());
            rows.tree.Refill();
        }
        benchmark::DoNotOptimize(rows.tree.Rows().GetCount());
    }
}

void TwoThousandServiceReportsEachRefillingThePanel(benchmark::State& state) {
    PanelList list;
    list.Init(nullptr, nullptr, nullptr);
    list.ReadText(ListText());
    AddRows(list.GetRoot(), &list.Panel()->tree);
    std::vector<std::string> members;
    for (int n = 0; n < Persons; ++n) members.push_back("member" + std::to_string(n));
    unsigned online = 1;
    for (auto _ : state) {
        for (int n = 0; n < Persons; ++n) list.OnStatus(online, members[std::size_t(n)], std::uint32_t(n + 1));
        online = !online;
        benchmark::DoNotOptimize(list.Panel()->tree.Rows().GetCount());
    }
    state.counters["notices"] = double(list.Panel()->notices);
}

}  // namespace

BENCHMARK(RefillTwoThousandRows);
BENCHMARK(TwoThousandStatusReportsEachRefilling);
BENCHMARK(TwoThousandServiceReportsEachRefillingThePanel);
BENCHMARK_MAIN();
