#ifndef AFX_LOOP_DRIVER_H
#define AFX_LOOP_DRIVER_H

// Windows taken down while one of their handlers waits in a nested loop:
// the real dispatch and every kind of loop the framework marks, run for
// real (a dialog's DoModal, a system message box, a popup menu, a property
// sheet, the system's file chooser, a synchronous DDE transaction and the
// framework's message pumps). The window goes, or its owner lets go of it,
// from something the loop runs outside every handler of the window: a
// timer, a DDE callback, a message another thread sends or a message
// posted to a helper window.
#include <functional>
#include <string>
#include <vector>

#include "AfxTestSupport.h"

enum class Loop {
    DoModal,
    MessageBox,
    PopupMenu,
    PropertySheet,
    FileChooser,
    DdeTransaction,
    PumpMessagesFor,
    PumpOneMessage,
    PumpPaintsAndWindow,
    DropQueuedMessages,
};
const char* LoopName(Loop loop);
// Every kind, for the tables of cases.
std::vector<Loop> AllLoops();

// What happened, in order: handlers waiting and returning, objects freed.
extern std::vector<std::string> g_log;
bool Freed(const std::string& name);

// The step the loop runs from outside any handler of the windows under
// test; it runs once.
extern std::function<void()> g_action;
extern bool g_acted;

const UINT kRunLoop = WM_APP + 1;  // the handler waits in the loop
const UINT kForward = WM_APP + 2;  // the handler sends kRunLoop to (HWND)wParam
const UINT kActHere = WM_APP + 3;  // the handler runs the action itself, in no loop

// Runs the loop from a handler of owner: the dialog, box, menu, sheet or
// chooser is owner's; it ends once the action ran.
void RunLoop(Loop loop, HWND owner);

class Probe : public CWnd {
public:
    Probe(std::string name, bool selfOwned) : m_name(std::move(name)), m_selfOwned(selfOwned) {}
    ~Probe() override;
    // A child of parent when asked, else a popup (owned by owner, if any).
    BOOL Make(Probe* parent, Probe* owner = nullptr, bool visible = true);
    Loop m_loop = Loop::DoModal;
    Probe* m_child = nullptr;  // freed with this object, as a pane frees its controls
    bool m_logWindow = false;  // also logs whether its window is still up after the loop
    // A window the loop runs on behalf of (a pane's menu for one of its
    // members, a dialog's owner): read after the loop.
    Probe* m_onBehalf = nullptr;

protected:
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::string m_name;
    bool m_selfOwned;
};

// Real boxes and choosers (the loop under test is the system's own), the
// acting timer and the helper window, for one case.
class LoopTestBase : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts a case again within one test: a fresh log, nothing acted.
    void Restart();
    virtual Loop LoopUnderTest() const = 0;
    Probe* Make(const char* name, bool selfOwned, Probe* parent = nullptr, Probe* owner = nullptr);

private:
    AfxMessageBoxHandler m_previousBoxes = nullptr;
    AfxFileDialogHandler m_previousChooser = nullptr;
};

#endif
