// A window's object is not freed under its own modal call: the framework's
// bookkeeping driven as its window procedure drives it, with objects that
// own themselves. Under AddressSanitizer a touch of a freed object fails
// the run.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AfxWindowLife.h"

namespace {

// What the test saw happen, in order.
std::vector<std::string> g_events;

// A window whose object deletes itself when its handle has gone, dispatched
// the way the framework's window procedure dispatches: each message runs as
// a handler of the window; the last message marks the handle gone; what
// the bookkeeping answers at the end of a handler is carried out there.
class TestWindow {
public:
    // An object that does not own itself is deleted by its owner.
    explicit TestWindow(std::string name, bool ownsItself = true) : m_name(std::move(name)), m_ownsItself(ownsItself) {}
    ~TestWindow() { g_events.push_back(m_name + " freed"); }

    void Dispatch(const std::function<void(TestWindow*)>& handler) {
        m_life.BeginRun();
        handler(this);
        Finish(this);
    }

    // The framework's DestroyWindow.
    void DestroyWindow() {
        if (!m_hasHandle || !m_life.AllowDestroy()) return;
        TakeDown();
    }

    // The window goes with its owner, asking nobody.
    void TakeDown() {
        m_hasHandle = false;
        g_events.push_back(m_name + " destroyed");
        m_life.BeginRun();
        m_life.WindowGone();
        Finish(this);
    }

    bool IsClosing() const { return m_life.IsClosing(); }
    bool HasHandle() const { return m_hasHandle; }
    CWindowLife& Life() { return m_life; }
    // What the window's handler writes after its call returns.
    int m_ticks = 3;

private:
    // Touches the window only when the bookkeeping says it is there.
    static void Finish(TestWindow* window) {
        switch (CWindowLife::EndRun()) {
            case CWindowLife::Then::Destroy:
                window->TakeDown();
                break;
            case CWindowLife::Then::Delete:
                if (window->m_ownsItself) delete window;
                break;
            case CWindowLife::Then::Nothing:
                break;
        }
        CWindowLife::RunDueReleases();
    }

    std::string m_name;
    bool m_ownsItself;
    bool m_hasHandle = true;
    CWindowLife m_life;
};

// A modal call: its loop dispatches what arrives meanwhile.
void ModalCall(const std::function<void()>& meanwhile) {
    CModalWait wait;
    g_events.push_back("call starts");
    meanwhile();
    g_events.push_back("call returns");
}

class WindowLifeTest : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
};

// The receive dialog's wait timer: a question, and the connection is lost
// while it is up; the code after the question writes to the dialog.
TEST_F(WindowLifeTest, ClosedFromInsideItsOwnModalCallGoesAfterTheCallReturns) {
    TestWindow* dialog = new TestWindow("dialog");
    TestWindow main("main");
    bool closingAfterCall = false;
    dialog->Dispatch([&](TestWindow* self) {
        ModalCall([&] {
            main.Dispatch([&](TestWindow*) { dialog->DestroyWindow(); });
            EXPECT_TRUE(self->HasHandle()) << "destroyed under its own call";
            EXPECT_TRUE(self->IsClosing());
        });
        closingAfterCall = self->IsClosing();
        if (closingAfterCall) return;
        self->m_ticks = 0;
    });
    EXPECT_TRUE(closingAfterCall);
    EXPECT_EQ(g_events, (std::vector<std::string>{"call starts", "call returns", "dialog destroyed", "dialog freed"}));
}

// A handler that does not ask still writes to a live object: the object
// goes only when the handler has returned.
TEST_F(WindowLifeTest, AHandlerThatWritesAfterItsCallWritesToALiveObject) {
    TestWindow* dialog = new TestWindow("dialog");
    TestWindow main("main");
    dialog->Dispatch([&](TestWindow* self) {
        ModalCall([&] { main.Dispatch([&](TestWindow*) { dialog->DestroyWindow(); }); });
        self->m_ticks = 0;
        g_events.push_back("handler wrote");
    });
    EXPECT_EQ(g_events, (std::vector<std::string>{"call starts", "call returns", "handler wrote", "dialog destroyed",
                                                  "dialog freed"}));
}

// The owner goes while the dialog waits (the window goes with it, asking
// nobody): the object is freed only after the handler has returned.
TEST_F(WindowLifeTest, AWindowTakenDownUnderItsCallIsFreedAfterTheHandler) {
    TestWindow* dialog = new TestWindow("dialog");
    dialog->Dispatch([&](TestWindow* self) {
        ModalCall([&] { dialog->TakeDown(); });
        EXPECT_TRUE(self->IsClosing());
        self->m_ticks = 0;
        g_events.push_back("handler returns");
    });
    EXPECT_EQ(g_events, (std::vector<std::string>{"call starts", "dialog destroyed", "call returns",
                                                  "handler returns", "dialog freed"}));
}

// A question from inside a chooser's answer: the close waits for the
// outermost call, and is carried out once.
TEST_F(WindowLifeTest, NestedCallsCloseOnceAfterTheOutermostReturns) {
    TestWindow* dialog = new TestWindow("dialog");
    TestWindow main("main");
    dialog->Dispatch([&](TestWindow* self) {
        ModalCall([&] {
            dialog->Dispatch([&](TestWindow* inner) {
                ModalCall([&] { main.Dispatch([&](TestWindow*) { dialog->DestroyWindow(); }); });
                EXPECT_TRUE(inner->IsClosing());
                inner->DestroyWindow();
            });
            EXPECT_TRUE(self->HasHandle());
            main.Dispatch([&](TestWindow*) { dialog->DestroyWindow(); });
        });
        EXPECT_TRUE(self->IsClosing());
    });
    EXPECT_EQ(g_events, (std::vector<std::string>{"call starts", "call starts", "call returns", "call returns",
                                                  "dialog destroyed", "dialog freed"}));
}

// Outside a modal call nothing changes: a window closed from elsewhere goes
// at once, and so does one that closes itself from its handler, which
// returns right after.
TEST_F(WindowLifeTest, WithoutAModalCallAWindowGoesAtOnce) {
    TestWindow* other = new TestWindow("other");
    TestWindow main("main");
    main.Dispatch([&](TestWindow*) { other->DestroyWindow(); });
    EXPECT_EQ(g_events, (std::vector<std::string>{"other destroyed", "other freed"}));

    g_events.clear();
    TestWindow* dialog = new TestWindow("dialog");
    dialog->Dispatch([&](TestWindow* self) {
        self->DestroyWindow();
        g_events.push_back("handler returns");
    });
    EXPECT_EQ(g_events, (std::vector<std::string>{"dialog destroyed", "dialog freed", "handler returns"}));
}

// A window that ran under a call but has returned before the close came is
// not held: only waiting handlers defer.
TEST_F(WindowLifeTest, AWindowThatNoLongerWaitsClosesAtOnce) {
    TestWindow* dialog = new TestWindow("dialog");
    TestWindow main("main");
    ModalCall([&] {
        dialog->Dispatch([](TestWindow*) {});
        main.Dispatch([&](TestWindow*) { dialog->DestroyWindow(); });
    });
    EXPECT_EQ(g_events, (std::vector<std::string>{"call starts", "dialog destroyed", "dialog freed", "call returns"}));
}

// An owner that deletes the object outright from inside the object's own
// handler (a details dialog whose Close asks the card to delete it): the
// framework touches the object no more, and the next call reads nothing of
// it.
TEST_F(WindowLifeTest, AnObjectDeletedOutrightWhileRunningIsForgotten) {
    TestWindow* details = new TestWindow("details", false);
    details->Dispatch([](TestWindow* self) {
        self->DestroyWindow();
        delete self;
    });
    EXPECT_EQ(g_events, (std::vector<std::string>{"details destroyed", "details freed"}));
    g_events.clear();
    TestWindow main("main");
    main.Dispatch([](TestWindow*) { ModalCall([] {}); });
    EXPECT_EQ(g_events, (std::vector<std::string>{"call starts", "call returns"}));
}

}  // namespace

namespace {

// A window of an object that does not own itself, closed from a handler of
// it: the object's end of the window is answered once, not again when the
// outer handler returns.
TEST_F(WindowLifeTest, DeleteIsAnsweredOnceAWindow) {
    CWindowLife life;
    life.BeginRun();
    life.BeginRun();
    life.WindowGone();
    EXPECT_EQ(CWindowLife::EndRun(), CWindowLife::Then::Delete);
    EXPECT_EQ(CWindowLife::EndRun(), CWindowLife::Then::Nothing);
    EXPECT_TRUE(life.IsClosing());
    // A new window of the same object starts afresh.
    life.WindowMade();
    EXPECT_FALSE(life.IsClosing());
    EXPECT_TRUE(life.AllowDestroy());
}

}  // namespace

namespace {

// An owner lets go of an object while the object's handler waits (a pane
// whose group ended under its menu): freed once that handler returned.
TEST_F(WindowLifeTest, AReleaseWaitsForTheHandlerItWasAskedUnder) {
    TestWindow* pane = new TestWindow("pane", false);
    TestWindow main("main");
    pane->Dispatch([&](TestWindow* self) {
        ModalCall([&] {
            main.Dispatch([&](TestWindow*) {
                pane->Life().Release();
                pane->Life().ReleaseAt(0, [pane] { delete pane; });
            });
        });
        EXPECT_TRUE(self->IsClosing());
        self->m_ticks = 0;
        g_events.push_back("handler returns");
    });
    EXPECT_EQ(g_events, (std::vector<std::string>{"call starts", "call returns", "handler returns", "pane freed"}));
}

// Asked where nothing of the object runs, the release runs at once; an
// object deleted some other way first drops its waiting release.
TEST_F(WindowLifeTest, AReleaseRunsAtOnceOrIsDroppedWithItsObject) {
    TestWindow* idle = new TestWindow("idle", false);
    idle->Life().ReleaseAt(0, [idle] { delete idle; });
    EXPECT_EQ(g_events, (std::vector<std::string>{"idle freed"}));
    g_events.clear();
    TestWindow main("main");
    main.Dispatch([&](TestWindow*) {
        TestWindow* other = new TestWindow("other", false);
        other->Life().ReleaseAt(0, [other] { delete other; });
        delete other;
        g_events.push_back("handler returns");
    });
    EXPECT_EQ(g_events, (std::vector<std::string>{"other freed", "handler returns"}));
}

}  // namespace

namespace {

// The owner lets go of an object while a nested loop runs that no handler
// of the object started (a pane's menu for one of its members, a box a
// timer shows): the loop's caller may hold the object, so it is freed once
// no handler and no loop runs, not when the handler that let go returns.
TEST_F(WindowLifeTest, AReleaseUnderAnotherWindowsLoopWaitsForTheLoopsCaller) {
    TestWindow* member = new TestWindow("member", false);
    TestWindow pane("pane");
    TestWindow main("main");
    pane.Dispatch([&](TestWindow*) {
        ModalCall([&] {
            main.Dispatch([&](TestWindow*) {
                member->Life().Release();
                member->Life().ReleaseAfterLoops(0, [member] { delete member; });
            });
        });
        EXPECT_TRUE(member->IsClosing());
        member->m_ticks = 0;
        g_events.push_back("pane's handler returns");
    });
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"call starts", "call returns", "pane's handler returns", "member freed"}));
}

// The loop runs outside every handler (a timer's callback): handlers that
// end inside it free nothing; the first to end after it does.
TEST_F(WindowLifeTest, AReleaseUnderALoopOutsideHandlersWaitsForTheLoop) {
    TestWindow* member = new TestWindow("member", false);
    TestWindow main("main");
    ModalCall([&] {
        main.Dispatch([&](TestWindow*) { member->Life().ReleaseAfterLoops(0, [member] { delete member; }); });
        main.Dispatch([&](TestWindow*) {});
        member->m_ticks = 0;
    });
    main.Dispatch([&](TestWindow*) {});
    EXPECT_EQ(g_events, (std::vector<std::string>{"call starts", "call returns", "member freed"}));
}

// Asked where no loop runs, it is an ordinary release.
TEST_F(WindowLifeTest, AReleaseAfterLoopsWithoutALoopRunsAtOnce) {
    TestWindow* idle = new TestWindow("idle", false);
    idle->Life().ReleaseAfterLoops(0, [idle] { delete idle; });
    EXPECT_EQ(g_events, (std::vector<std::string>{"idle freed"}));
}

// An object that is no window (a DDE instance), held by code waiting in a
// loop (its own transaction's wait) while a message run in the loop makes
// its owner let go of it: freed once the loop has returned and no handler
// runs, so what the waiting code reads after the loop is still there. Let
// go of where no loop runs, it goes at once.
struct Instance {
    int id = 7;
    ~Instance() { g_events.push_back("instance freed"); }
};

TEST_F(WindowLifeTest, AnObjectLetGoOfInsideALoopOutlivesTheLoopsCaller) {
    Instance* instance = new Instance;
    TestWindow view("view");
    TestWindow main("main");
    view.Dispatch([&](TestWindow*) {
        Instance* held = instance;
        ModalCall([&] {
            main.Dispatch([&](TestWindow*) {
                AfxReleaseAfterLoops([instance] { delete instance; });
                instance = nullptr;
            });
        });
        // Read after the wait: under the sanitizers a freed object shows.
        g_events.push_back("read " + std::to_string(held->id));
    });
    EXPECT_EQ(g_events, (std::vector<std::string>{"call starts", "call returns", "read 7", "instance freed"}));
    g_events.clear();
    AfxReleaseAfterLoops([] { delete new Instance; });
    EXPECT_EQ(g_events, (std::vector<std::string>{"instance freed"}));
}

}  // namespace
