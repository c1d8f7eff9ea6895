#include "WordFilter.h"

#include <algorithm>
#include <memory>
#include <set>

namespace {

// Letters are the ASCII letters; every other byte, those above 0x7F
// included, ends a word.
bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c; }

bool OnlyHashes(const std::string& word) { return word.find_first_not_of('#') == std::string::npos; }

bool HoldsHash(const std::string& word) { return word.find('#') != std::string::npos; }

// Every place a word could be hidden now, by its word's place in the list
// and then from the left: the order the passes look at them.
typedef std::set<std::pair<int, std::size_t>> ReadyPlaces;

// The line as it is being hidden, lowered, and whether a word at a place
// stands alone (no letter just before or after it).
struct Line {
    std::string lowered;
    bool Bounded(std::size_t at, std::size_t length) const {
        return (at == 0 || !IsLetter((unsigned char)lowered[at - 1])) &&
               (at + length >= lowered.size() || !IsLetter((unsigned char)lowered[at + length]));
    }
};

// The places of the words without '#'. No such word can match a hidden
// character, so hiding only takes places away, and makes a place next to
// what was hidden stand alone: every place is found once, in one reading
// of the line, and afterwards only dropped or taken up.
class PlainPlaces {
public:
    PlainPlaces(const CWordAutomaton& words, const Line& line, ReadyPlaces& ready);
    // After the line's [start, end) was hidden.
    void Hidden(std::size_t start, std::size_t end);

private:
    struct Place {
        std::size_t at;
        std::size_t end;
        int node;
    };
    void Take(const Place& place);
    void Drop(const Place& place);
    // Drops the places starting at 'at' that end after 'after', longest first.
    void DropFrom(std::size_t at, std::size_t after);
    void Update(std::size_t at);
    void CollectCovering(std::size_t node, std::size_t low, std::size_t high, std::size_t point,
                         std::vector<std::size_t>& starts) const;

    const CWordAutomaton& words_;
    const Line& line_;
    ReadyPlaces& ready_;
    std::vector<Place> places_;           // by end, then start
    std::vector<std::size_t> endBegin_;   // per end, the first of places_
    std::vector<std::size_t> byStart_;    // indexes into places_, per start longest first
    std::vector<std::size_t> startBegin_;
    std::vector<std::size_t> head_;       // per start, the longest place not dropped
    std::vector<char> dropped_;           // per place
    // Over the starts, the farthest end of a place not dropped: which
    // places reach over a point is asked without walking back.
    std::vector<std::size_t> farthest_;
    std::size_t leaves_ = 1;
};

PlainPlaces::PlainPlaces(const CWordAutomaton& words, const Line& line, ReadyPlaces& ready)
    : words_(words), line_(line), ready_(ready) {
    const std::size_t n = line.lowered.size();
    endBegin_.assign(n + 2, 0);
    std::vector<std::size_t> perStart(n + 1, 0);
    int state = 0;
    for (std::size_t q = 0; q < n; ++q) {
        state = words.Step(state, (unsigned char)line.lowered[q]);
        endBegin_[q + 1] = places_.size();
        for (int node = words.Output(state); node >= 0; node = words.NextOutput(node)) {
            std::size_t at = q + 1 - words.Depth(node);
            places_.push_back(Place{at, q + 1, node});
            ++perStart[at];
        }
    }
    endBegin_[n + 1] = places_.size();
    startBegin_.assign(n + 1, 0);
    for (std::size_t a = 0; a < n; ++a) startBegin_[a + 1] = startBegin_[a] + perStart[a];
    byStart_.resize(places_.size());
    // The latest end first, so each start's places run longest first.
    std::vector<std::size_t> fill(startBegin_.begin(), startBegin_.end() - 1);
    for (std::size_t i = places_.size(); i-- > 0;) byStart_[fill[places_[i].at]++] = i;
    head_.assign(startBegin_.begin(), startBegin_.end() - 1);
    dropped_.assign(places_.size(), 0);
    while (leaves_ < n) leaves_ *= 2;
    farthest_.assign(2 * leaves_, 0);
    for (std::size_t a = 0; a < n; ++a)
        if (head_[a] < startBegin_[a + 1]) farthest_[leaves_ + a] = places_[byStart_[head_[a]]].end;
    for (std::size_t i = leaves_; i-- > 1;) farthest_[i] = std::max(farthest_[2 * i], farthest_[2 * i + 1]);
    for (const Place& place : places_)
        if (line.Bounded(place.at, place.end - place.at)) Take(place);
}

void PlainPlaces::Take(const Place& place) {
    for (int word = words_.FirstWord(place.node); word >= 0; word = words_.NextSameWord(word))
        ready_.insert(std::make_pair(word, place.at));
}

void PlainPlaces::Drop(const Place& place) {
    for (int word = words_.FirstWord(place.node); word >= 0; word = words_.NextSameWord(word))
        ready_.erase(std::make_pair(word, place.at));
}

void PlainPlaces::Update(std::size_t at) {
    std::size_t i = leaves_ + at;
    farthest_[i] = head_[at] < startBegin_[at + 1] ? places_[byStart_[head_[at]]].end : 0;
    for (i /= 2; i >= 1; i /= 2) farthest_[i] = std::max(farthest_[2 * i], farthest_[2 * i + 1]);
}

void PlainPlaces::DropFrom(std::size_t at, std::size_t after) {
    std::size_t& head = head_[at];
    bool dropped = false;
    while (head < startBegin_[at + 1] && places_[byStart_[head]].end > after) {
        dropped_[byStart_[head]] = 1;
        Drop(places_[byStart_[head++]]);
        dropped = true;
    }
    if (dropped) Update(at);
}

void PlainPlaces::CollectCovering(std::size_t node, std::size_t low, std::size_t high, std::size_t point,
                                  std::vector<std::size_t>& starts) const {
    if (low >= point || farthest_[node] <= point) return;
    if (high - low == 1) {
        starts.push_back(low);
        return;
    }
    std::size_t middle = (low + high) / 2;
    CollectCovering(2 * node, low, middle, point, starts);
    CollectCovering(2 * node + 1, middle, high, point, starts);
}

void PlainPlaces::Hidden(std::size_t start, std::size_t end) {
    // Places starting inside, and places starting before that reach in.
    for (std::size_t a = start; a < end; ++a) DropFrom(a, a);
    std::vector<std::size_t> covering;
    CollectCovering(1, 0, leaves_, start, covering);
    for (std::size_t a : covering) DropFrom(a, start);
    // The places just before and just after now have '#' beside them.
    for (std::size_t i = endBegin_[start]; i < endBegin_[start + 1]; ++i)
        if (!dropped_[i] && line_.Bounded(places_[i].at, places_[i].end - places_[i].at)) Take(places_[i]);
    if (end < line_.lowered.size())
        for (std::size_t i = head_[end]; i < startBegin_[end + 1]; ++i) {
            const Place& place = places_[byStart_[i]];
            if (line_.Bounded(place.at, place.end - place.at)) Take(place);
        }
}

// The places of the words holding '#', which hiding can make: the
// automaton's state after each character is kept, and after a hide the
// line is read again from the left neighbour of what was hidden until it
// reads as before and no word ending later reaches back into it.
class HashedPlaces {
public:
    HashedPlaces(const CWordAutomaton& words, const Line& line, ReadyPlaces& ready);
    void Hidden(std::size_t start, std::size_t end);

private:
    // The words ending at q that start at or before last, added or removed.
    void Visit(std::size_t q, int state, std::size_t last, bool add);

    const CWordAutomaton& words_;
    const Line& line_;
    ReadyPlaces& ready_;
    std::vector<int> states_;
};

HashedPlaces::HashedPlaces(const CWordAutomaton& words, const Line& line, ReadyPlaces& ready)
    : words_(words), line_(line), ready_(ready), states_(line.lowered.size()) {
    int reading = 0;
    for (std::size_t q = 0; q < states_.size(); ++q) {
        states_[q] = reading = words.Step(reading, (unsigned char)line.lowered[q]);
        Visit(q, reading, q, true);
    }
}

void HashedPlaces::Visit(std::size_t q, int state, std::size_t last, bool add) {
    for (int node = words_.Output(state); node >= 0; node = words_.NextOutput(node)) {
        std::size_t length = words_.Depth(node);
        std::size_t at = q + 1 - length;
        if (at > last) continue;
        if (add && !line_.Bounded(at, length)) continue;
        for (int word = words_.FirstWord(node); word >= 0; word = words_.NextSameWord(word)) {
            if (add)
                ready_.insert(std::make_pair(word, at));
            else
                ready_.erase(std::make_pair(word, at));
        }
    }
}

void HashedPlaces::Hidden(std::size_t start, std::size_t end) {
    const std::size_t n = states_.size();
    std::size_t q = start > 0 ? start - 1 : 0;
    int state = q > 0 ? states_[q - 1] : 0;
    for (; q < n; ++q) {
        int fresh = q < start ? states_[q] : words_.Step(state, (unsigned char)line_.lowered[q]);
        if (q >= end && fresh == states_[q] && q + 1 - words_.Depth(fresh) > end) break;
        Visit(q, states_[q], end, false);
        states_[q] = state = fresh;
        Visit(q, fresh, end, true);
    }
}

}  // namespace

void CWordFilter::Load(const std::string& text) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        std::size_t end = comma == std::string::npos ? text.size() : comma;
        if (end > start) {
            std::string word = text.substr(start, end - start);
            for (char& c : word) c = Lower(c);
            m_words.push_back(word);
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    m_plain.Build(m_words, [](const std::string& word) { return !HoldsHash(word); });
    // Hiding '#' with '#' changes nothing: such a word never counts.
    m_hashed.Build(m_words, [](const std::string& word) { return HoldsHash(word) && !OnlyHashes(word); });
}

void CWordFilter::Clear() {
    m_words.clear();
    m_plain.Build(m_words, [](const std::string&) { return false; });
    m_hashed.Build(m_words, [](const std::string&) { return false; });
}

void CWordFilter::Filter(std::string& text) const {
    if (text.empty() || (m_plain.IsEmpty() && m_hashed.IsEmpty())) return;
    // The lowered copy follows every replacement, so a later word is
    // matched against what the reader will see.
    Line line;
    line.lowered = text;
    for (char& c : line.lowered) c = Lower(c);
    ReadyPlaces ready;
    PlainPlaces plain(m_plain, line, ready);
    std::unique_ptr<HashedPlaces> hashed;
    if (!m_hashed.IsEmpty()) hashed.reset(new HashedPlaces(m_hashed, line, ready));

    std::pair<int, std::size_t> from(0, 0);
    bool hidPass = false;
    for (;;) {
        auto next = ready.lower_bound(from);
        if (next == ready.end()) {
            // A pass that hid something is followed by another.
            if (!hidPass) return;
            hidPass = false;
            from = std::make_pair(0, std::size_t(0));
            continue;
        }
        const int word = next->first;
        const std::size_t start = next->second, end = start + m_words[std::size_t(word)].size();
        for (std::size_t i = start; i < end; ++i) text[i] = line.lowered[i] = '#';
        hidPass = true;
        // The same word looks on after what it hid.
        from = std::make_pair(word, end);
        plain.Hidden(start, end);
        if (hashed) hashed->Hidden(start, end);
    }
}
