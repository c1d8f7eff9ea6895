// The people list's rows for 2,000 persons in 20 groups: one refill, and
// 2,000 status reports each turning a person online or offline and
// refilling the rows while only online people show.
#include <benchmark/benchmark.h>

#include <string>

#include "BuddyNode.h"
#include "ListTree.h"
#include "MemoryList.h"

namespace {

enum { Persons = 2000, Groups = 20 };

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

struct Rows {
    Rows() : tree(&hooks) {
        std::string text = "0\n[List]\n";
        for (int g = 0; g < Groups; ++g) {
            text += "G Group;" + std::to_string(g) + " O\n";
            for (int p = 0; p < Persons / Groups; ++p) {
                int n = g * (Persons / Groups) + p;
                text += "B Person;" + std::to_string(n) + " member" + std::to_string(n) + "\n";
            }
        }
        list.ReadText(text);
        CBuddyNode* root = list.GetRoot();
        for (std::size_t g = 0; g < root->ChildCount(); ++g) {
            CBuddyNode* group = root->ChildAt(g);
            tree.AddNode(group, 0, 1);
            for (std::size_t p = 0; p < group->ChildCount(); ++p) tree.AddNode(group->ChildAt(p), 0, 0);
        }
    }
    MemoryList list;
    BuddyRowHooks hooks;
    CListTree tree;
};

void RefillTwoThousandRows(benchmark::State& state) {
    Rows rows;
    for (auto _ : state) {
        rows.tree.Refill();
        benchmark::DoNotOptimize(rows.tree.Rows().GetCount());
    }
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

}  // namespace

BENCHMARK(RefillTwoThousandRows);
BENCHMARK(TwoThousandStatusReportsEachRefilling);
BENCHMARK_MAIN();
