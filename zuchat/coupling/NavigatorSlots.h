#ifndef ZUCHAT_NAVIGATOR_SLOTS_H
#define ZUCHAT_NAVIGATOR_SLOTS_H

// The views Navigator serves, each in a slot of a fixed table, and how
// Navigator's callbacks find the view they are about. A view is known by
// its slot's index and by a serial that is never given twice: across a
// message loop (every transaction with Navigator runs one) a view may go
// and another take its index, so whatever holds a view across a loop looks
// it up again by both.
#include <cstdint>
#include <string>
#include <vector>

#include "DueMessages.h"

class CNetscapeWWW;

// A URL Navigator handed back, with whose it is, waiting for the view of
// its scheme to screen it.
struct CNavigatorHandBack {
    std::string url;
    // The view whose Navigator window held the link or redirect that
    // handed the URL back, by slot and serial; serial 0 when the URL came
    // from another program, or from a window that is no single view's.
    int heldBySlot = -1;
    std::uint32_t heldBySerial = 0;
    // Navigator's own process handed it back (a window of its that no view
    // shows is a page's popup).
    bool fromNavigator = false;
};

// The documents Navigator echoed in a window since the view last read
// them, in order. Each may be a frame of the page the view then finds, and
// the first foreign one is what that page counts as (CShownFrames): a
// later echo must not stand in for an earlier one. Past kMax the rest are
// not kept, and the burst counts as holding a document nobody can name.
class CEchoedDocuments {
public:
    enum { kMax = 32 };
    void Note(const std::string& url) {
        if (m_urls.size() < kMax)
            m_urls.push_back(url);
        else
            m_overflowed = true;
    }
    // The documents noted, taken out; overflowed: some were not kept.
    std::vector<std::string> Take(bool* overflowed) {
        *overflowed = m_overflowed;
        m_overflowed = false;
        std::vector<std::string> urls;
        urls.swap(m_urls);
        return urls;
    }

private:
    std::vector<std::string> m_urls;
    bool m_overflowed = false;
};

// One view's record.
struct CNetscapeSlot {
    CNetscapeWWW* view = nullptr;
    std::uint32_t serial = 0;
    std::uint32_t windowId = 0xFFFFFFFFu;
    std::uint32_t progressId = 0;
    std::string url, title, status;
    // The documents Navigator echoed in the window, until the view reads
    // the window's page.
    CEchoedDocuments echoed;
    // Navigator's messages for the view: a program that calls the service
    // without end leaves one post on its way. Each link handed back waits
    // in order behind the page reports that came before it (asked for by
    // messages posted before its own), so it is judged on the page it came
    // from, and none is lost to the next.
    CDueMessages<CNavigatorHandBack> due;
};

class CNavigatorSlots {
public:
    enum { kSlots = 1024 };
    // Navigator's "any window": no view's window.
    static constexpr std::uint32_t kNoWindow = 0xFFFFFFFFu;

    CNavigatorSlots() = default;
    CNavigatorSlots(const CNavigatorSlots&) = delete;
    CNavigatorSlots& operator=(const CNavigatorSlots&) = delete;
    ~CNavigatorSlots();

    // The first free index for the view; -1 when the table is full.
    int Add(CNetscapeWWW* view);
    // Frees the slot; true when no view is left.
    bool Remove(int index);
    CNetscapeSlot* Slot(int index) const;
    // The slot at index while it is still the same view's; null when the
    // view went, whichever view took its index since.
    CNetscapeSlot* SameSlot(int index, std::uint32_t serial) const;
    // Asks something about the view at index through ask(slot), which may
    // run a message loop, and hands back the slot only when the answer is
    // still that view's: null when there was no view, no answer, or the
    // view went meanwhile.
    template <typename Ask>
    CNetscapeSlot* AskAcrossLoop(int index, Ask ask) const {
        const CNetscapeSlot* slot = Slot(index);
        if (!slot) return nullptr;
        const std::uint32_t serial = slot->serial;
        if (!ask(*slot)) return nullptr;
        return SameSlot(index, serial);
    }

    CNetscapeSlot* FindByWindow(std::uint32_t id) const;
    // The index of the one slot whose window is id; -1 when none, or when
    // more than one view shows that window (then none can say whose page
    // it is).
    int FindOnlyByWindow(std::uint32_t id) const;
    CNetscapeSlot* FindByProgress(std::uint32_t id) const;
    // The first slot that match takes, in index order.
    template <typename Match>
    CNetscapeSlot* FindFirst(Match match) const {
        for (CNetscapeSlot* slot : m_table)
            if (slot && match(*slot)) return slot;
        return nullptr;
    }

private:
    CNetscapeSlot* m_table[kSlots] = {};
    std::uint32_t m_lastSerial = 0;
};

#endif
