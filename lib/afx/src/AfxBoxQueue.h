#ifndef AFX_BOX_QUEUE_H
#define AFX_BOX_QUEUE_H

// Boxes and dialogs that something outside asked for (a server's text, a
// host's warning, a library event, a broken connection) wait here and open
// one at a time, each from the thread's message queue once the event that
// asked has returned. A box opened inside a socket event or a library
// callback would dispatch the next events inside it; one opened per message
// would stack box on box without end. Whatever posts, one message of this
// queue is on its way at a time, so a flood of boxes cannot fill the
// thread's message queue either.
#include <cstddef>
#include <functional>
#include <string>

// Boxes that may wait at once. Past the bound the newest is refused: the
// boxes already waiting are older and say the same kind of thing.
const std::size_t AfxMaxWaitingBoxes = 16;

// Queues work that opens a modal loop; false when it was refused (the queue
// is full). The work runs from the message queue, never inside this call.
// A box that says what a waiting box says (the same key, not empty) is
// refused: a peer repeating one message gets the box it stands in and one
// more behind it, not a queue full of the same box.
bool AfxQueueBox(std::function<void()> work, const std::string& key = std::string());

// A dialog that something outside led to (Sign In after the community
// refused a sign-on) opens only from the program's own loop: never inside
// a callback, nor inside another modal loop the user has open (a question
// that holds what the dialog could change), whose dispatching may be what
// asked for it. Opened at once when nothing keeps it, else it waits in the
// queue until that loop has returned; false when it was refused.
bool AfxOpenFromOwnLoop(std::function<void()> work, const std::string& key = std::string());

// Queues a plain box (text, caption and MB_* type through AfxShowMessageBox,
// owned by no window).
bool AfxQueueMessageBox(const char* text, const char* caption, unsigned type);

// A warning of a library below the framework, which may come from inside
// one of its callbacks: it waits like any box, unless the process ends
// right after it (endsProcess), when it shows at once or is never seen.
// A kept warning (one a library says once per run and must not lose) is
// never refused, stays when the waiting boxes are dropped, and is shown by
// AfxOpenKeptBoxes when the program leaves before it opened. False when it
// was refused.
bool AfxQueueLibraryWarning(const char* caption, const char* text, bool endsProcess, bool kept = false);

// The program's loop is over (the program calls this as it leaves, after
// its last settings are written): the kept warnings still waiting open now,
// each in its own modal loop, since no message will ever open them.
void AfxOpenKeptBoxes();

// The program says when a box may not open yet although the message came
// (a callback that pumps messages, such as a DDE transaction, still runs):
// the queue looks again shortly. Null: a box may always open.
typedef bool (*AfxBoxQueueGate)();
void AfxSetBoxQueueGate(AfxBoxQueueGate mayOpenNow);

// Drops what waits, but the kept warnings: what the boxes speak of went
// away (the session ended).
void AfxDropWaitingBoxes();

// How many wait, not counting the one open.
std::size_t AfxWaitingBoxCount();

#endif
