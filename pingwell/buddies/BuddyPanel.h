#ifndef PINGWELL_BUDDY_PANEL_H
#define PINGWELL_BUDDY_PANEL_H

// What the buddy list tells the people panel that shows it.
#include <string>

class CBuddyNode;

class IBuddyPanel {
public:
    virtual ~IBuddyPanel() {}
    // Makes the panel's window under the parent; 1 on success.
    virtual int Create(void* parentWindow) = 0;
    // Redraws the rows; refill rebuilds them from the tree first.
    virtual void Refresh(int refill, int scrollToSelection) = 0;
    // The rows are owed a refill: 1 when the panel will ask for it
    // (CBuddyList::RefillOwedRows) once the message at hand is handled, so
    // that reports arriving together are drawn once; 0 to be refilled now.
    virtual int RefillSoon() { return 0; }
    virtual void NodeAdded(CBuddyNode* node) = 0;
    // One node's state changed (online or not), nothing of the tree's
    // shape: its row alone is drawn again, or alone comes or goes. 0 when
    // the panel cannot do it in place and the rows are owed a refill.
    virtual int NodeChanged(CBuddyNode* node) { (void)node; return 0; }
    // A person came (online 1) or went: member name, the display name.
    virtual void Notice(const std::string& memberName, int online, const std::string& displayName) = 0;
    // Forgets every row (the tree is about to be emptied).
    virtual void Clear() = 0;
    virtual void ResetButtons() = 0;
    // The Add Person/Group sheet with a member name filled in (a message
    // window's Add, the chat client's hand-over).
    virtual void OpenAddWizard(const std::string& memberName) { (void)memberName; }
    // Lets go of the panel: a window's panel is freed once no loop holds it.
    virtual void Dispose() { delete this; }
};

#endif
