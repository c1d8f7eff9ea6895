#ifndef ZUCHAT_ROOM_AUDITORIUM_TEXTS_H
#define ZUCHAT_ROOM_AUDITORIUM_TEXTS_H

// The texts exchanged with an auditorium's event service, its hosts and its
// invited guests: what the client sends (ADD, VOTE, ANSWER, ITEM) and how it
// reads what arrives (the event start, a host's vote, an ITEM). Arriving
// texts come from the network: a broken one is refused, never overread.
#include <string>
#include <vector>

std::string BuildAddText(const std::string& placeName, int type, bool anonymous, const std::string& text);
// Chosen option numbers (1-based) in the order they were chosen.
std::string BuildVoteText(const std::string& voteId, const std::vector<int>& chosen);
std::string BuildAnswerToService(const std::string& interactionId, const std::string& response);
std::string BuildAnswerToAsker(const std::string& type, const std::string& sender, const std::string& question,
                               const std::string& response);
std::string BuildItemText(const std::string& type, const std::string& id, const std::string& sender,
                          const std::string& message);

enum : int { kEventMaxTypes = 6, kVoteMaxOptions = 10, kVoteFieldLimit = 51 };

struct CEventStart {
    std::string name;
    bool noEvent = false;      // "UNKNOWNEVENT": nothing runs here
    bool tooManyTypes = false;  // a count above 6: nothing further is read
    int typeCount = 0;
    std::vector<std::string> typeNames;
    std::string welcome;  // leading white space and the picture mark removed
    bool pictureExpected = false;
};
// Reads what the event service sends when an event starts; a text shorter
// than its fields leaves the missing parts empty and the count 0.
CEventStart ParseEventStart(const std::string& text);

struct CVoteText {
    std::string id, title, prompt;
    int optionCount = 0;
    int maxChoices = 0;
    std::vector<std::string> labels, options;
};
// False for a text that breaks any rule of a vote: such a vote opens nothing.
bool ParseVoteText(const std::string& text, CVoteText* vote);

struct CItemText {
    std::string type, id, sender, message;
};
// An ITEM whispered by a host; false when a field's comma is missing.
bool ParseItemText(const std::string& text, CItemText* item);

// The options chosen in a vote dialog, in the order they were chosen.
// With one choice allowed the options act as radio buttons; otherwise a
// click checks or unchecks, and a check past the limit is refused.
class CVoteChoices {
public:
    explicit CVoteChoices(int maxChoices) : m_max(maxChoices) {}
    // False when the click was refused (too many options chosen).
    bool Click(int option);
    bool IsChosen(int option) const;
    // Whether Vote Now may send: one option at least, none too many.
    bool CanVote() const { return !m_chosen.empty() && (int)m_chosen.size() <= m_max; }
    const std::vector<int>& Chosen() const { return m_chosen; }

private:
    int m_max;
    std::vector<int> m_chosen;
};

// The participate prompt: "Type your " + the names joined with ", " and
// " or " before the last, + the ending.
std::string BuildParticipatePrompt(const std::string& lead, const std::vector<std::string>& names,
                                   const std::string& ending);
// The welcome dialog's text: the first 500 characters, printable ASCII only.
std::string WelcomeDisplayText(const std::string& text);

#endif
