// The people pane's rules and outline tree fed by the client place of the
// library's tests: each object tells the rules when it appears, moves and
// leaves, as the chat client's person and group objects tell the people
// pane; a place entry refills the pane.
#include "PaneRows.h"

#include <vector>

#include "PeopleWorld.h"
#include "WorldOutcome.h"
#include "ZuPlaceWorld.h"

namespace sweep {

namespace {

CPeopleListRules* g_rules = nullptr;

// The pane hears of an object and everything inside it, parents first.
void Entered(ZuObject* object) {
    if (!g_rules) return;
    std::vector<ZuObject*> pending{object};
    while (!pending.empty()) {
        ZuObject* current = pending.back();
        pending.pop_back();
        g_rules->OnObjectEntered(current);
        std::vector<ZuObject*> members;
        TmyListIter it;
        if (ZuGroup* group = current->AsGroup())
            for (group->GetMembers().Begin(&it); it.Current(); it.Next()) members.push_back(static_cast<ZuObject*>(it.Current()));
        pending.insert(pending.end(), members.rbegin(), members.rend());
    }
}

void Left(ZuObject* object) {
    if (g_rules) g_rules->OnObjectLeft(object);
}

void Moved(ZuObject* object) {
    if (g_rules) g_rules->OnObjectMoved(object);
}

// A person or group of the tests' place that tells the pane.
template <typename Base>
class Told : public Base {
public:
    using Base::Base;
    void OnAppeared() override { Entered(this); }
    void OnRemoving(const std::string&) override { Left(this); }
    void OnMoved(ZuObject*, const ZuKey&, std::uint16_t) override { Moved(this); }
};

class PanePlace : public EventPlace {
public:
    PanePlace(ZuPerson* myself, const EventSink* sink) : EventPlace(myself, sink), sink_(sink) {}
    ZuPerson* CreatePerson() override { return new Told<EventPerson>(sink_); }
    ZuGroup* CreateGroup(std::uint32_t) override { return new Told<EventGroup>(sink_); }
    void OnEnteredPlace(const ZuKey*, std::uint16_t, const std::string&) override {
        if (!g_rules) return;
        g_rules->Reset(true);
        Entered(GetOutsideArea());
        Entered(GetOpenArea());
    }

private:
    const EventSink* sink_;
};

class PaneFixture : public Fixture {
public:
    PaneFixture()
        : world_([](ZuPerson* me, const EventSink* sink) -> EventPlace* { return new PanePlace(me, sink); }),
          host_(world_),
          tree_(host_) {
        g_rules = &tree_.Rules();
        world_.Enter();
    }
    ~PaneFixture() override { g_rules = nullptr; }
    void Feed(const Frame& frame) override {
        if (world_.LinkAlive()) world_.link->Receive(std::uint32_t(frame.size()), frame.data());
    }
    std::string Outcome() const override { return WorldOutcome(world_); }

private:
    PlaceWorld world_;
    PeopleHost host_;
    CPeopleRulesTree tree_;
};

// Chat lines need no pane: the friendly input of the reader's own kind is
// members arriving one by one, each to a spot of its own.
Frames Arrivals(std::size_t bytes) {
    Frames frames;
    std::size_t total = 0;
    for (unsigned i = 0; total < bytes; ++i) {
        Bytes b = Request(kOpen, 4, PersonWire(20000 + i, "m", Pair(i, i)));
        frames.push_back(b.vec());
        total += b.size();
    }
    return frames;
}

}  // namespace

const Reader kPeoplePane{"people pane", [] { return std::unique_ptr<Fixture>(new PaneFixture); }, Arrivals};

}  // namespace sweep
