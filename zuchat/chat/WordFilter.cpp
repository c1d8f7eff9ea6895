#include "WordFilter.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <set>

namespace {

// Letters are the ASCII letters; every other byte, those above 0x7F
// included, ends a word.
bool IsLetter(unsigned char c) { return CBoundedWords::IsLetter(c); }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c; }

bool OnlyHashes(const std::string& word) { return word.find_first_not_of('#') == std::string::npos; }

bool HoldsHash(const std::string& word) { return word.find('#') != std::string::npos; }

// When the passes would hide a word at a place: the pass, then the word's
// index in the list, then the place.
struct Key {
    // The pass in the high half and the word in the low one, so that the
    // two compare as one number.
    std::uint64_t passAndWord;
    std::size_t at;

    std::size_t Pass() const { return std::size_t(passAndWord >> 32); }
    int Word() const { return int(passAndWord & 0xFFFFFFFFu); }
};
Key MakeKey(std::size_t pass, int word, std::size_t at) {
    return Key{(std::uint64_t(pass) << 32) | std::uint32_t(word), at};
}
bool operator<(const Key& a, const Key& b) {
    return a.passAndWord != b.passAndWord ? a.passAndWord < b.passAndWord : a.at < b.at;
}
bool operator==(const Key& a, const Key& b) { return a.passAndWord == b.passAndWord && a.at == b.at; }
bool operator!=(const Key& a, const Key& b) { return !(a == b); }
const Key kNever = {~std::uint64_t(0), 0};

const std::size_t kNone = std::size_t(-1);
const std::size_t kUnknown = std::size_t(-1);

// Where the passes are: the pass, and the word and place each later
// place must come at or after within it.
struct Cursor {
    std::size_t pass = 0;
    int word = 0;
    std::size_t at = 0;
};

// The copy of a listed word the passes would use at a place: the first
// copy the current pass has not gone past there, else the first copy in
// the next pass.
Key CopyKey(const std::vector<int>& copies, std::size_t at, const Cursor& cursor) {
    const int from = at >= cursor.at ? cursor.word : cursor.word + 1;
    auto copy = std::lower_bound(copies.begin(), copies.end(), from);
    if (copy != copies.end()) return MakeKey(cursor.pass, *copy, at);
    return MakeKey(cursor.pass + 1, copies.front(), at);
}

// Entries by the key at which the passes would reach them. A stored key
// is never later than the entry's true one, which only grows as the
// passes go on, unless the owner puts a new one: the first entry is asked
// for its true key, and is taken only when it still comes first.
template <class Store, class TrueKey>
Key FrontOf(Store& store, TrueKey trueKey) {
    for (;;) {
        typename Store::Id id;
        const Key first = store.First(&id);
        if (first == kNever) return kNever;
        const Key now = trueKey(id);
        if (now == first) return now;
        store.Put(id, now);
    }
}

// The store for entries numbered densely: a tree of the smallest key
// over ranges of numbers.
class DenseKeys {
public:
    typedef std::size_t Id;
    explicit DenseKeys(std::size_t count) {
        while (leaves_ < count) leaves_ *= 2;
        tree_.assign(2 * leaves_, kNever);
        stamps_.assign(leaves_, 0);
    }
    // 'stamp' names the state of the line the key was asked in.
    void Put(Id id, const Key& key, unsigned stamp = 0) {
        stamps_[id] = stamp;
        std::size_t at = leaves_ + id;
        tree_[at] = key;
        // Up only as far as the smallest key of a range changes.
        for (at /= 2; at >= 1; at /= 2) {
            const Key& smaller = std::min(tree_[2 * at], tree_[2 * at + 1]);
            if (smaller == tree_[at]) break;
            tree_[at] = smaller;
        }
    }
    void Remove(Id id) {
        if (tree_[leaves_ + id] != kNever) Put(id, kNever);
    }
    // The first keys all at once: leaves first, then the ranges over them.
    void PutAll(const std::vector<Key>& keys, unsigned stamp) {
        std::fill(stamps_.begin(), stamps_.end(), stamp);
        std::copy(keys.begin(), keys.end(), tree_.begin() + std::ptrdiff_t(leaves_));
        for (std::size_t at = leaves_; at-- > 1;) tree_[at] = std::min(tree_[2 * at], tree_[2 * at + 1]);
    }
    Key First(Id* id) const {
        if (tree_[1] == kNever) return kNever;
        std::size_t at = 1;
        while (at < leaves_) at = tree_[2 * at] == tree_[at] ? 2 * at : 2 * at + 1;
        *id = at - leaves_;
        return tree_[1];
    }
    unsigned Stamp(Id id) const { return stamps_[id]; }

private:
    std::size_t leaves_ = 1;
    std::vector<Key> tree_;
    std::vector<unsigned> stamps_;
};

// The store for entries named by anything ordered.
template <class Name>
class NamedKeys {
public:
    typedef Name Id;
    void Put(const Id& id, const Key& key) {
        Remove(id);
        if (key == kNever) return;
        order_.insert(std::make_pair(key, id));
        stored_[id] = key;
    }
    void Remove(const Id& id) {
        auto stored = stored_.find(id);
        if (stored == stored_.end()) return;
        order_.erase(std::make_pair(stored->second, id));
        stored_.erase(stored);
    }
    Key First(Id* id) const {
        if (order_.empty()) return kNever;
        *id = order_.begin()->second;
        return order_.begin()->first;
    }

private:
    std::set<std::pair<Key, Id>> order_;
    std::map<Id, Key> stored_;
};

// The line as it is being hidden, lowered, and which characters are
// hidden: a hidden '#' ends a word like any other character that is no
// letter, but unlike a '#' the line had, no word without '#' crosses it.
struct Line {
    std::string original;
    std::string lowered;
    std::vector<char> hidden;
    // The hidden places as bits, and which words of bits have any: the
    // nearest hidden place either way is a few words' look.
    std::vector<std::uint64_t> bits;
    std::vector<std::uint64_t> someBits;

    void Start(const std::string& text) {
        lowered = text;
        for (char& c : lowered) c = Lower(c);
        original = lowered;
        hidden.assign(text.size(), 0);
        bits.assign(text.size() / 64 + 1, 0);
        someBits.assign(bits.size() / 64 + 1, 0);
    }
    std::size_t Size() const { return lowered.size(); }
    bool Bounded(std::size_t at, std::size_t length) const {
        return (at == 0 || !IsLetter((unsigned char)lowered[at - 1])) &&
               (at + length >= lowered.size() || !IsLetter((unsigned char)lowered[at + length]));
    }
    // The first place of the stretch of characters not hidden that 'before'
    // ends, and the end of the one that 'at' is in.
    std::size_t StretchStart(std::size_t before) const {
        const std::size_t last = LastBefore(before);
        return last == kNone ? 0 : last + 1;
    }
    std::size_t StretchEnd(std::size_t at) const {
        const std::size_t first = FirstFrom(at);
        return first == kNone ? lowered.size() : first;
    }
    void Hide(std::size_t start, std::size_t end) {
        for (std::size_t i = start; i < end; ++i) {
            lowered[i] = '#';
            hidden[i] = 1;
            bits[i / 64] |= std::uint64_t(1) << (i % 64);
            someBits[i / 4096] |= std::uint64_t(1) << (i / 64 % 64);
        }
    }

private:
    static std::size_t Highest(std::uint64_t word) { return std::size_t(63 - __builtin_clzll(word)); }
    static std::size_t Lowest(std::uint64_t word) { return std::size_t(__builtin_ctzll(word)); }
    // Bits 0 to 'bit', and 'bit' to 63.
    static std::uint64_t UpTo(std::size_t bit) { return ~std::uint64_t(0) >> (63 - bit); }
    static std::uint64_t From(std::size_t bit) { return ~std::uint64_t(0) << bit; }
    std::size_t LastBefore(std::size_t before) const {
        if (before == 0) return kNone;
        const std::size_t word = (before - 1) / 64;
        const std::uint64_t there = bits[word] & UpTo((before - 1) % 64);
        if (there) return word * 64 + Highest(there);
        if (word == 0) return kNone;
        std::size_t group = (word - 1) / 64;
        std::uint64_t words = someBits[group] & UpTo((word - 1) % 64);
        while (!words) {
            if (group == 0) return kNone;
            words = someBits[--group];
        }
        const std::size_t last = group * 64 + Highest(words);
        return last * 64 + Highest(bits[last]);
    }
    std::size_t FirstFrom(std::size_t at) const {
        const std::size_t word = at / 64;
        if (word >= bits.size()) return kNone;
        const std::uint64_t there = bits[word] & From(at % 64);
        if (there) return word * 64 + Lowest(there);
        std::size_t group = (word + 1) / 64;
        if (group >= someBits.size()) return kNone;
        std::uint64_t words = someBits[group] & From((word + 1) % 64);
        while (!words) {
            if (++group >= someBits.size()) return kNone;
            words = someBits[group];
        }
        const std::size_t first = group * 64 + Lowest(words);
        return first * 64 + Lowest(bits[first]);
    }
};

// The places of the words without '#'. No such word crosses a hidden
// character, so each stretch between hidden characters is on its own. A
// word may be hidden at a place when it starts at the line's start, after
// a character that is no letter, or just after something hidden, and ends
// before a character that is no letter, the line's end or something
// hidden. Two kinds of entry stand for them: each place in the line, for
// the words ending there that start where the line allowed a word to
// start, and each place just after something hidden that the line did
// not allow a word to start at, for the words starting there.
class PlainPlaces {
public:
    PlainPlaces(const CBoundedWords& words, const std::vector<std::string>& list, const Line& line);
    Key Front(const Cursor& cursor);
    // After the line's [start, end) was hidden.
    void Hidden(std::size_t start, std::size_t end, const Cursor& cursor);

private:
    Key EndKey(std::size_t end, const Cursor& cursor) const;
    Key StartKey(std::size_t start, const Cursor& cursor);
    Key KeyOf(std::size_t id, const Cursor& cursor) {
        return id <= line_.Size() ? EndKey(id, cursor) : StartKey(id - line_.Size() - 1, cursor);
    }
    std::size_t StartId(std::size_t start) const { return line_.Size() + 1 + start; }
    // The longest word beginning at 'start' as the line spells it: found
    // by doubling and halving its length, each asked of the suffixes of
    // the automaton's state where it would end.
    void FindLongest(std::size_t start);

    const CBoundedWords& words_;
    const std::vector<std::string>& list_;
    const Line& line_;
    std::vector<int> mark_;    // per place, where the marked reading is
    std::vector<int> state_;   // per place, the automaton's state there
    std::vector<int> longest_;         // per start, its longest word's node
    std::vector<std::size_t> length_;  // and its length; kUnknown before
    DenseKeys queue_;
    unsigned hides_ = 1;  // stamps the keys asked between two hides
};

PlainPlaces::PlainPlaces(const CBoundedWords& words, const std::vector<std::string>& list, const Line& line)
    : words_(words), list_(list), line_(line), queue_(2 * line.Size() + 2) {
    const std::size_t n = line.Size();
    mark_.assign(n + 1, 0);
    state_.assign(n + 1, 0);
    longest_.assign(n + 1, -1);
    length_.assign(n + 1, kUnknown);
    // The marked reading: the mark before the line and after every
    // character that is no letter.
    int state = words.Step(0, CBoundedWords::kStart);
    mark_[0] = 1;
    state_[0] = state;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = (unsigned char)line.original[i];
        state = words.Step(state, c);
        mark_[i + 1] = mark_[i] + 1;
        if (!IsLetter(c)) {
            state = words.Step(state, CBoundedWords::kStart);
            ++mark_[i + 1];
        }
        state_[i + 1] = state;
    }
    const Cursor first;
    std::vector<Key> keys(n + 1, kNever);
    for (std::size_t end = 1; end <= n; ++end) keys[end] = EndKey(end, first);
    queue_.PutAll(keys, hides_);
}

Key PlainPlaces::EndKey(std::size_t end, const Cursor& cursor) const {
    const std::size_t n = line_.Size();
    if (line_.hidden[end - 1]) return kNever;
    if (end < n && IsLetter((unsigned char)line_.lowered[end])) return kNever;
    const std::size_t from = line_.StretchStart(end);
    const int within = words_.MarkedWithin(state_[end], mark_[end] - mark_[from] + 1);
    if (within < 0) return kNever;
    // Mostly the first copy of all is one the pass has not gone past.
    const int first = words_.FirstMarkedCopy(within);
    const std::size_t firstAt = end - list_[std::size_t(first)].size();
    if (first > cursor.word || (first == cursor.word && firstAt >= cursor.at))
        return MakeKey(cursor.pass, first, firstAt);
    const CIndexVersions& versions = words_.Versions();
    // A copy after the cursor's word anywhere, or the cursor's word itself
    // at or after the cursor's place.
    int copy = versions.First(words_.MarkedCopies(within), cursor.word + 1);
    if (cursor.at < end) {
        const int after = words_.MarkedWithin(state_[end], mark_[end] - mark_[std::max(from, cursor.at)] + 1);
        if (after >= 0) {
            const int same = versions.First(words_.MarkedCopies(after), cursor.word);
            if (same >= 0 && (copy < 0 || same < copy)) copy = same;
        }
    }
    if (copy < 0) return MakeKey(cursor.pass + 1, first, firstAt);
    return MakeKey(cursor.pass, copy, end - list_[std::size_t(copy)].size());
}

void PlainPlaces::FindLongest(std::size_t start) {
    const std::size_t most = line_.Size() - start;
    std::size_t good = 0, bad = most + 1;
    int node = 0;
    // Whether a word begins with the line's next 'length' characters.
    auto spelled = [&](std::size_t length) {
        const std::size_t end = start + length;
        const int found = words_.SuffixOf(state_[end], mark_[end] - mark_[start]);
        if (found < 0) {
            bad = length;
            return false;
        }
        good = length;
        node = found;
        return true;
    };
    for (std::size_t length = 1; length <= most && spelled(length);) length *= 2;
    if (bad > most && good < most) spelled(most);
    while (bad - good > 1) spelled(good + (bad - good) / 2);
    longest_[start] = node;
    length_[start] = good;
}

Key PlainPlaces::StartKey(std::size_t start, const Cursor& cursor) {
    const std::size_t n = line_.Size();
    if (start >= n || line_.hidden[start] || start == 0 || !line_.hidden[start - 1]) return kNever;
    if (length_[start] == kUnknown) FindLongest(start);
    const std::size_t length = std::min(length_[start], line_.StretchEnd(start) - start);
    if (length == 0) return kNever;
    const int node = words_.PrefixOf(longest_[start], mark_[start + length] - mark_[start]);
    const bool bounded = start + length == n || !IsLetter((unsigned char)line_.lowered[start + length]);
    const std::vector<int>* own = bounded ? words_.Copies(node) : nullptr;
    int first = words_.FirstFollowedCopy(node);
    if (own && (first < 0 || own->front() < first)) first = own->front();
    if (first < 0) return kNever;
    // Every word here starts at 'start': the first copy of all, unless
    // the pass has gone past it.
    const int from = start >= cursor.at ? cursor.word : cursor.word + 1;
    if (first >= from) return MakeKey(cursor.pass, first, start);
    int copy = words_.Versions().First(words_.FollowedCopies(node), from);
    if (own) {
        auto mine = std::lower_bound(own->begin(), own->end(), from);
        if (mine != own->end() && (copy < 0 || *mine < copy)) copy = *mine;
    }
    if (copy >= 0) return MakeKey(cursor.pass, copy, start);
    return MakeKey(cursor.pass + 1, first, start);
}

Key PlainPlaces::Front(const Cursor& cursor) {
    for (;;) {
        std::size_t id;
        const Key first = queue_.First(&id);
        // A key asked since the last hide is still true.
        if (first == kNever || queue_.Stamp(id) == hides_) return first;
        const Key now = KeyOf(id, cursor);
        queue_.Put(id, now, hides_);
        if (now == first) return now;
    }
}

void PlainPlaces::Hidden(std::size_t start, std::size_t end, const Cursor& cursor) {
    const std::size_t n = line_.Size();
    ++hides_;
    for (std::size_t i = start; i < end; ++i) {
        queue_.Remove(i + 1);
        queue_.Remove(StartId(i));
    }
    // Before what was hidden, a word may now end there, and the stretch's
    // first place may now have a word reaching just that far.
    if (start > 0 && !line_.hidden[start - 1]) {
        queue_.Put(start, EndKey(start, cursor), hides_);
        const std::size_t first = line_.StretchStart(start);
        if (first > 0 && IsLetter((unsigned char)line_.original[first - 1]))
            queue_.Put(StartId(first), StartKey(first, cursor), hides_);
    }
    // After it, a word may now start where the line did not allow one.
    if (end < n && !line_.hidden[end] && IsLetter((unsigned char)line_.original[end - 1]))
        queue_.Put(StartId(end), StartKey(end, cursor), hides_);
}

// The places of the words holding '#', which hiding can make: the
// automaton's state after each character is kept, and after a hide the
// line is read again from the left neighbour of what was hidden until it
// reads as before and no word ending later reaches back into it.
class HashedPlaces {
public:
    HashedPlaces(const CWordAutomaton& words, const Line& line, const Cursor& cursor);
    Key Front(const Cursor& cursor);
    void Hidden(std::size_t start, std::size_t end, const Cursor& cursor);

private:
    typedef std::pair<std::size_t, int> Place;  // where, and the word's node
    // The words ending at q that start at or before last, added or removed.
    void Visit(std::size_t q, int state, std::size_t last, bool add, const Cursor& cursor);

    const CWordAutomaton& words_;
    const Line& line_;
    std::vector<int> states_;
    NamedKeys<Place> queue_;
};

HashedPlaces::HashedPlaces(const CWordAutomaton& words, const Line& line, const Cursor& cursor)
    : words_(words), line_(line), states_(line.Size()) {
    int reading = 0;
    for (std::size_t q = 0; q < states_.size(); ++q) {
        states_[q] = reading = words.Step(reading, (unsigned char)line.lowered[q]);
        Visit(q, reading, q, true, cursor);
    }
}

void HashedPlaces::Visit(std::size_t q, int state, std::size_t last, bool add, const Cursor& cursor) {
    for (int node = words_.Output(state); node >= 0; node = words_.NextOutput(node)) {
        std::size_t length = words_.Depth(node);
        std::size_t at = q + 1 - length;
        if (at > last) continue;
        if (!add)
            queue_.Remove(Place(at, node));
        else if (line_.Bounded(at, length))
            queue_.Put(Place(at, node), CopyKey(words_.Words(node), at, cursor));
    }
}

Key HashedPlaces::Front(const Cursor& cursor) {
    return FrontOf(queue_, [&](const Place& place) { return CopyKey(words_.Words(place.second), place.first, cursor); });
}

void HashedPlaces::Hidden(std::size_t start, std::size_t end, const Cursor& cursor) {
    const std::size_t n = states_.size();
    std::size_t q = start > 0 ? start - 1 : 0;
    int state = q > 0 ? states_[q - 1] : 0;
    for (; q < n; ++q) {
        int fresh = q < start ? states_[q] : words_.Step(state, (unsigned char)line_.lowered[q]);
        if (q >= end && fresh == states_[q] && q + 1 - words_.Depth(fresh) > end) break;
        Visit(q, states_[q], end, false, cursor);
        states_[q] = state = fresh;
        Visit(q, fresh, end, true, cursor);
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
    line.Start(text);
    Cursor cursor;
    std::unique_ptr<PlainPlaces> plain;
    if (!m_plain.IsEmpty()) plain.reset(new PlainPlaces(m_plain, m_words, line));
    std::unique_ptr<HashedPlaces> hashed;
    if (!m_hashed.IsEmpty()) hashed.reset(new HashedPlaces(m_hashed, line, cursor));

    for (;;) {
        Key next = plain ? plain->Front(cursor) : kNever;
        if (hashed) next = std::min(next, hashed->Front(cursor));
        if (next == kNever) return;
        // A pass that hid something is followed by another, from the start.
        const int word = next.Word();
        const std::size_t start = next.at, end = start + m_words[std::size_t(word)].size();
        for (std::size_t i = start; i < end; ++i) text[i] = '#';
        line.Hide(start, end);
        // The same word looks on after what it hid.
        cursor.pass = next.Pass();
        cursor.word = word;
        cursor.at = end;
        if (plain) plain->Hidden(start, end, cursor);
        if (hashed) hashed->Hidden(start, end, cursor);
    }
}
