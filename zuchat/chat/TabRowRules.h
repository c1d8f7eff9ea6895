#ifndef ZUCHAT_TAB_ROW_RULES_H
#define ZUCHAT_TAB_ROW_RULES_H

// The window-free rules of the chat tab rows: command ids of tabs, the cut
// of captions and partner names, the row height from a font, which pane a
// chat line goes to and in what colour, and how an instant message's text
// becomes a line.
#include <cstdint>
#include <string>
#include <vector>

// Command ids of tabs: the lowest free id is always taken, so ids of closed
// tabs come back in order; the pool grows by 100 when all are in use.
class CTabIdPool {
public:
    enum { Growth = 100 };
    unsigned Take();
    void Free(unsigned id);
    std::size_t Size() const { return m_used.size(); }

private:
    std::vector<unsigned char> m_used;
};

// A tab shows a title of up to 15 characters whole, a longer one as its
// first 15 and "..".
std::string ZuTabCaption(const std::string& title);
// A partner's name in an "IM>" title: up to 12 characters, else 12 and "..".
std::string ZuPartnerCaption(const std::string& name);
// The row height of a tab row for a font of that height and leading.
int ZuTabRowHeight(int height, int internalLeading, int externalLeading);

// Where a line said to owner goes: the room pane, the pane of an owner, or
// (owner 0 and not room) nowhere.
struct CLineTarget {
    bool room = false;
    std::uint32_t owner = 0;
};
CLineTarget ZuChooseLineTarget(bool auditorium, std::uint32_t owner, std::uint32_t placeId, std::uint32_t openAreaId);

enum LineColour { LineBlack = 0, LineOwn = 1, LineHost = 2 };
LineColour ZuChooseLineColour(bool speakerIsLocal, bool host, bool saidToPlace);

// Received instant-message texts longer than this are cut to one less.
enum { ImTextLimit = 800 };
std::string ZuCutImText(const std::string& text);
// The line an instant message shows: its text, and for a gesture (its name
// given) the gesture's caption suffix " (caption)" when the caption is known.
std::string ZuImLine(const std::string& text, const std::string& gestureCaption);

#endif
