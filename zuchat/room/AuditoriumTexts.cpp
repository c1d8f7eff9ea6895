/*
 * Builds and parses these texts by position and separator alone. Each parser skips a fixed-length
 * prefix without looking at its letters, so the caller must already know which kind of text it
 * holds; it then moves an index from one separator to the next. CVoteChoices is the only part with
 * state: it keeps clicked options in order, and that list is what BuildVoteText writes out.
 */
#include "AuditoriumTexts.h"

#include <cctype>

namespace {

// The search resumes behind the inserted text, so a replacement containing the searched text is
// not replaced again. An empty from would match at every position and never end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A vote's count field: one digit 1 to 9 and a separator, or "10" and a
// separator. 0 when the field is broken.
int ReadVoteCount(const std::string& text, size_t* at) {
    size_t p = *at;
    // "10" is tried before the single digit: "10," read as one digit would give 1 and take the 0
    // for the separator. The separator may be any character, and a failed read leaves *at
    // unchanged.
    if (p + 1 < text.size() && text[p] == '1' && text[p + 1] == '0') {
        if (p + 2 >= text.size()) return 0;
        *at = p + 3;
        return 10;
    }
    if (p >= text.size() || text[p] < '1' || text[p] > '9' || p + 1 >= text.size()) return 0;
    *at = p + 2;
    return text[p] - '0';
}

}  // namespace

// With place "Hall", type 2, anonymous and text "Hi<,>you" the result is "ADD Hall 2 -a Hi,you".
std::string BuildAddText(const std::string& placeName, int type, bool anonymous, const std::string& text) {
    std::string body = text;
    ReplaceAll(body, "<,>", ",");
    return "ADD " + placeName + " " + std::to_string(type) + " " + (anonymous ? "-a " : "") + body;
}

// Options 3 and 1 chosen for vote "v7" give "VOTE v7 2 3 1 ": the count, then each option followed
// by a space, the last one too.
std::string BuildVoteText(const std::string& voteId, const std::vector<int>& chosen) {
    std::string text = "VOTE " + voteId + " " + std::to_string(chosen.size()) + " ";
    for (int option : chosen) text += std::to_string(option) + " ";
    return text;
}

std::string BuildAnswerToService(const std::string& interactionId, const std::string& response) {
    return "ANSWER " + interactionId + "," + response;
}

// Question and response are divided by "<,>", so a plain comma inside the question stays distinct
// from the divider. BuildAddText turns the same mark into a comma.
std::string BuildAnswerToAsker(const std::string& type, const std::string& sender, const std::string& question,
                               const std::string& response) {
    return "ANSWER " + type + "," + sender + "," + question + "<,>" + response;
}

// ParseItemText splits this at its first three commas, so type, id and sender must not contain
// one; the message may.
std::string BuildItemText(const std::string& type, const std::string& id, const std::string& sender,
                          const std::string& message) {
    return "ITEM " + type + "," + id + "," + sender + "," + message;
}

// After the seven skipped characters, "Hall 2,Song,Joke, Hi+" gives the name "Hall", the types
// "Song" and "Joke", the welcome "Hi" and pictureExpected set.
CEventStart ParseEventStart(const std::string& text) {
    CEventStart start;
    if (text.size() <= 7) return start;
    size_t at = 7;
    size_t space = text.find(' ', at);
    if (space != std::string::npos) {
        start.name = text.substr(at, space - at);
        at = space + 1;
    }
    if (start.name == "UNKNOWNEVENT") {
        start.noEvent = true;
        return start;
    }
    if (at >= text.size()) return start;
    char countChar = text[at++];
    int count = countChar >= '0' && countChar <= '9' ? countChar - '0' : 0;
    if (count > kEventMaxTypes) {
        start.tooManyTypes = true;
        return start;
    }
    if (at < text.size()) ++at;  // the separator after the count
    start.typeCount = count;
    start.typeNames.assign(count, std::string());
    for (int i = 0; i < count; ++i) {
        size_t comma = text.find(',', at);
        // The index stays put here, so the names after this one stay empty too and the unread text
        // becomes the welcome.
        if (comma == std::string::npos) continue;  // no comma: the name stays empty
        start.typeNames[i] = text.substr(at, comma - at);
        at = comma + 1;
    }
    std::string rest = at < text.size() ? text.substr(at) : std::string();
    size_t first = 0;
    while (first < rest.size() && std::isspace((unsigned char)rest[first])) ++first;
    rest.erase(0, first);
    if (!rest.empty() && rest.back() == '+') {
        rest.pop_back();
        start.pictureExpected = true;
    }
    start.welcome = rest;
    return start;
}

// After the seven skipped characters, "v7 Best song,2,1,A: First,B: Second,Pick one" gives id
// "v7", title "Best song", two options with one choice, labels "A:" and "B:", options "First" and
// "Second", and the prompt "Pick one". On false, *vote may be partly filled.
bool ParseVoteText(const std::string& text, CVoteText* vote) {
    *vote = CVoteText();
    if (text.size() <= 7) return false;
    size_t at = 7;
    size_t space = text.find(' ', at);
    if (space == std::string::npos || space == at) return false;
    vote->id = text.substr(at, space - at);
    at = space + 1;
    size_t comma = text.find(',', at);
    if (comma == std::string::npos || comma == at) return false;
    vote->title = text.substr(at, comma - at);
    at = comma + 1;
    vote->optionCount = ReadVoteCount(text, &at);
    if (vote->optionCount == 0) return false;
    vote->maxChoices = ReadVoteCount(text, &at);
    // The lower bound also catches the 0 that ReadVoteCount returns for a broken field.
    if (vote->maxChoices < 1 || vote->maxChoices > vote->optionCount) return false;
    for (int i = 0; i < vote->optionCount; ++i) {
        size_t labelEnd = text.find(' ', at);
        if (labelEnd == std::string::npos) return false;
        std::string label = text.substr(at, labelEnd - at);
        at = labelEnd + 1;
        size_t optionEnd = text.find(',', at);
        if (optionEnd == std::string::npos) return false;
        std::string option = text.substr(at, optionEnd - at);
        at = optionEnd + 1;
        // Longer fields than a vote's boxes hold make the vote unreadable.
        if (label.size() > kVoteFieldLimit || option.size() > kVoteFieldLimit) return false;
        // A space ends the label, so a label carries its own spaces as underscores: "Choice_A" is
        // shown as "Choice A".
        for (char& c : label)
            if (c == '_') c = ' ';
        vote->labels.push_back(label);
        vote->options.push_back(option);
    }
    vote->prompt = at < text.size() ? text.substr(at) : std::string();
    return true;
}

bool ParseItemText(const std::string& text, CItemText* item) {
    *item = CItemText();
    if (text.size() < 5) return false;
    size_t at = 5;
    std::string* fields[3] = {&item->type, &item->id, &item->sender};
    // Only these three fields end at a comma; whatever follows the third, commas included, is the
    // message and may be empty.
    for (std::string* field : fields) {
        size_t comma = text.find(',', at);
        if (comma == std::string::npos) return false;
        *field = text.substr(at, comma - at);
        at = comma + 1;
    }
    item->message = text.substr(at);
    return true;
}

// Names a, b and c read "a, b or c", two names read "a or b", and no names leave just lead and
// ending.
std::string BuildParticipatePrompt(const std::string& lead, const std::vector<std::string>& names,
                                   const std::string& ending) {
    std::string prompt = lead;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0 && i + 1 == names.size())
            prompt += " or ";
        prompt += names[i];
        if (i + 2 < names.size()) prompt += ", ";
    }
    return prompt + ending;
}

std::string WelcomeDisplayText(const std::string& text) {
    std::string shown;
    // The limit counts characters before filtering, so dropped ones, line breaks among them, make
    // the result shorter than 500.
    size_t end = text.size() < 500 ? text.size() : 500;
    for (size_t i = 0; i < end; ++i) {
        unsigned char c = (unsigned char)text[i];
        if (c >= 32 && c <= 126) shown += (char)c;
    }
    return shown;
}

// With a limit of 2, clicks on 3 and 1 are kept, a click on 2 is refused, and a second click on 3
// removes it and makes room again. With a limit of 1, a new click replaces the choice and a
// repeated one keeps it.
bool CVoteChoices::Click(int option) {
    if (m_max <= 1) {
        m_chosen.assign(1, option);
        return true;
    }
    for (auto it = m_chosen.begin(); it != m_chosen.end(); ++it)
        if (*it == option) {
            m_chosen.erase(it);
            return true;
        }
    if ((int)m_chosen.size() >= m_max) return false;
    m_chosen.push_back(option);
    return true;
}

bool CVoteChoices::IsChosen(int option) const {
    for (int chosen : m_chosen)
        if (chosen == option) return true;
    return false;
}
