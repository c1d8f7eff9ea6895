#include "WordFilter.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include "LineHashes.h"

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

// What filtering one line may still cost past its first readings, in
// steps that each cost at most a few questions of the line's or the
// list's trees: a key asked, a place read again, four shorter words the
// reading falls back to, a stretch looked for by hashes and each 256
// characters it is checked over, a character hidden. Once it is spent
// every part stops where it is and the line is hidden whole.
class Work {
public:
    explicit Work(std::size_t budget) : left_(budget) {}
    // False, and nothing taken, once the budget cannot pay for them.
    bool Take(std::size_t steps = 1) {
        if (steps > left_) {
            spent_ = true;
            return false;
        }
        left_ -= steps;
        done_ += steps;
        return true;
    }
    bool Spent() const { return spent_; }
    std::size_t Done() const { return done_; }

private:
    std::size_t left_;
    std::size_t done_ = 0;
    bool spent_ = false;
};

// Where the passes are: the pass, and the word and place each later
// place must come at or after within it.
struct Cursor {
    std::size_t pass = 0;
    int word = 0;
    std::size_t at = 0;
};

// Entries by the key at which the passes would reach them. A stored key
// is never later than the entry's true one, which only grows as the
// passes go on, unless the owner puts a new one: the first entry is asked
// for its true key, and is taken only when it still comes first.
template <class Store, class TrueKey>
Key FrontOf(Store& store, Work& work, TrueKey trueKey) {
    for (;;) {
        typename Store::Id id;
        const Key first = store.First(&id);
        if (first == kNever || !work.Take()) return kNever;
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

// Places of a line as bits, and which words of bits have any: the
// nearest place set either way is a few words' look.
class PlaceBits {
public:
    void Reset(std::size_t size) {
        bits_.assign(size / 64 + 1, 0);
        some_.assign(bits_.size() / 64 + 1, 0);
    }
    void Set(std::size_t at) {
        bits_[at / 64] |= std::uint64_t(1) << (at % 64);
        some_[at / 4096] |= std::uint64_t(1) << (at / 64 % 64);
    }
    bool Has(std::size_t at) const { return (bits_[at / 64] >> (at % 64)) & 1; }
    void Clear(std::size_t at) {
        bits_[at / 64] &= ~(std::uint64_t(1) << (at % 64));
        if (!bits_[at / 64]) some_[at / 4096] &= ~(std::uint64_t(1) << (at / 64 % 64));
    }
    // The last place set before 'before', the first at or after 'at';
    // kNone for none.
    std::size_t LastBefore(std::size_t before) const {
        if (before == 0) return kNone;
        const std::size_t word = (before - 1) / 64;
        const std::uint64_t there = bits_[word] & UpTo((before - 1) % 64);
        if (there) return word * 64 + Highest(there);
        if (word == 0) return kNone;
        std::size_t group = (word - 1) / 64;
        std::uint64_t words = some_[group] & UpTo((word - 1) % 64);
        while (!words) {
            if (group == 0) return kNone;
            words = some_[--group];
        }
        const std::size_t last = group * 64 + Highest(words);
        return last * 64 + Highest(bits_[last]);
    }
    std::size_t FirstFrom(std::size_t at) const {
        const std::size_t word = at / 64;
        if (word >= bits_.size()) return kNone;
        const std::uint64_t there = bits_[word] & From(at % 64);
        if (there) return word * 64 + Lowest(there);
        std::size_t group = (word + 1) / 64;
        if (group >= some_.size()) return kNone;
        std::uint64_t words = some_[group] & From((word + 1) % 64);
        while (!words) {
            if (++group >= some_.size()) return kNone;
            words = some_[group];
        }
        const std::size_t first = group * 64 + Lowest(words);
        return first * 64 + Lowest(bits_[first]);
    }

private:
    static std::size_t Highest(std::uint64_t word) { return std::size_t(63 - __builtin_clzll(word)); }
    static std::size_t Lowest(std::uint64_t word) { return std::size_t(__builtin_ctzll(word)); }
    // Bits 0 to 'bit', and 'bit' to 63.
    static std::uint64_t UpTo(std::size_t bit) { return ~std::uint64_t(0) >> (63 - bit); }
    static std::uint64_t From(std::size_t bit) { return ~std::uint64_t(0) << bit; }

    std::vector<std::uint64_t> bits_;
    std::vector<std::uint64_t> some_;
};

// The line as it is being hidden, lowered, and which characters hiding
// changed: such a character is '#' now, which no word without '#'
// crosses, and which ends a word like any other character that is no
// letter.
struct Line {
    std::string original;
    std::string lowered;
    std::vector<char> hidden;
    // The places the last hide changed, in order: a word holding '#' may
    // cover much that is '#' already, and only the rest changes anything.
    std::vector<std::size_t> changed;

    void Start(const std::string& text) {
        lowered = text;
        for (char& c : lowered) c = Lower(c);
        original = lowered;
        hidden.assign(text.size(), 0);
        hiddenBits_.Reset(text.size());
        notHashes_.Reset(text.size());
        for (std::size_t i = 0; i < text.size(); ++i)
            if (lowered[i] != '#') notHashes_.Set(i);
    }
    std::size_t Size() const { return lowered.size(); }
    // The first place of the stretch of characters not hidden that 'before'
    // ends, and the end of the one that 'at' is in.
    std::size_t StretchStart(std::size_t before) const {
        const std::size_t last = hiddenBits_.LastBefore(before);
        return last == kNone ? 0 : last + 1;
    }
    std::size_t StretchEnd(std::size_t at) const {
        const std::size_t first = hiddenBits_.FirstFrom(at);
        return first == kNone ? lowered.size() : first;
    }
    void Hide(std::size_t start, std::size_t end) {
        changed.clear();
        for (std::size_t i = notHashes_.FirstFrom(start); i != kNone && i < end; i = notHashes_.FirstFrom(i + 1)) {
            lowered[i] = '#';
            hidden[i] = 1;
            hiddenBits_.Set(i);
            notHashes_.Clear(i);
            changed.push_back(i);
        }
    }

private:
    PlaceBits hiddenBits_;
    PlaceBits notHashes_;
};

// The key of the marked words ending at 'end' that the reading 'state'
// holds: those of at most 'limit' symbols, of which those of at most
// 'afterCursor' (-1 for none) start at or after the cursor's place.
Key MarkedKey(const CBoundedWords& words, const std::vector<std::string>& list, int state, std::size_t end,
              int limit, int afterCursor, const Cursor& cursor) {
    const int within = words.MarkedWithin(state, limit);
    if (within < 0) return kNever;
    // Mostly the first copy of all is one the pass has not gone past.
    const int first = words.FirstMarkedCopy(within);
    const std::size_t firstAt = end - list[std::size_t(first)].size();
    if (first > cursor.word || (first == cursor.word && firstAt >= cursor.at))
        return MakeKey(cursor.pass, first, firstAt);
    const CIndexVersions& versions = words.Versions();
    // A copy after the cursor's word anywhere, or the cursor's word itself
    // at or after the cursor's place.
    int copy = versions.First(words.MarkedCopies(within), cursor.word + 1);
    if (afterCursor >= 0) {
        const int after = words.MarkedWithin(state, std::min(limit, afterCursor));
        if (after >= 0) {
            const int same = versions.First(words.MarkedCopies(after), cursor.word);
            if (same >= 0 && (copy < 0 || same < copy)) copy = same;
        }
    }
    if (copy < 0) return MakeKey(cursor.pass + 1, first, firstAt);
    return MakeKey(cursor.pass, copy, end - list[std::size_t(copy)].size());
}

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
    PlainPlaces(const CBoundedWords& words, const std::vector<std::string>& list, const Line& line, Work& work);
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
    Work& work_;
    std::vector<int> mark_;    // per place, where the marked reading is
    std::vector<int> state_;   // per place, the automaton's state there
    std::vector<int> longest_;         // per start, its longest word's node
    std::vector<std::size_t> length_;  // and its length; kUnknown before
    DenseKeys queue_;
    unsigned hides_ = 1;  // stamps the keys asked between two hides
};

PlainPlaces::PlainPlaces(const CBoundedWords& words, const std::vector<std::string>& list, const Line& line,
                         Work& work)
    : words_(words), list_(list), line_(line), work_(work), queue_(2 * line.Size() + 2) {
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
        state_[i + 1] = state = words.Read(state, c);
        mark_[i + 1] = mark_[i] + (IsLetter(c) ? 1 : 2);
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
    const int afterCursor = cursor.at < end ? mark_[end] - mark_[std::max(from, cursor.at)] + 1 : -1;
    return MarkedKey(words_, list_, state_[end], end, mark_[end] - mark_[from] + 1, afterCursor, cursor);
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
        if (!work_.Take()) return kNever;
        const Key now = KeyOf(id, cursor);
        queue_.Put(id, now, hides_);
        if (now == first) return now;
    }
}

void PlainPlaces::Hidden(std::size_t start, std::size_t end, const Cursor& cursor) {
    const std::size_t n = line_.Size();
    ++hides_;
    for (std::size_t i : line_.changed) {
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

// How many characters that are no letter a stretch of the line holds,
// as hiding turns letters into '#': a tree of sums over the places.
class NonLetterCounts {
public:
    explicit NonLetterCounts(const std::string& text) : sums_(text.size() + 1, 0) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            sums_[i + 1] += IsLetter((unsigned char)text[i]) ? 0 : 1;
            const std::size_t up = (i + 1) + ((i + 1) & (~(i + 1) + 1));
            if (up < sums_.size()) sums_[up] += sums_[i + 1];
        }
    }
    void Add(std::size_t at) {
        for (std::size_t i = at + 1; i < sums_.size(); i += i & (~i + 1)) ++sums_[i];
    }
    // In [from, to).
    int Within(std::size_t from, std::size_t to) const { return Before(to) - Before(from); }

private:
    int Before(std::size_t to) const {
        int sum = 0;
        for (std::size_t i = to; i > 0; i -= i & (~i + 1)) sum += sums_[i];
        return sum;
    }
    std::vector<int> sums_;
};

// The places of the words holding '#', which hiding can make. Such a word
// may cross what is hidden, so the line as it is now is read, with the
// mark after every character that is no letter, and each place stands for
// the words ending there that start where a word may start (the marked
// ones), asked of a version as the words without '#' are. A hide changes
// the reading from its first changed character until the reading agrees
// with the old one again; that reading again is put off until the passes
// could reach a word holding '#', so that what the other words hide in
// the meantime is read once. Where the reading goes on along one long
// word without falling back, the stretch is found by hashes in one step
// and kept as the state it ends at, not place by place.
class HashedPlaces {
public:
    HashedPlaces(const CBoundedWords& words, const std::vector<std::string>& list,
                 const std::vector<int>& copies, const Line& line, Work& work);
    // The first key, or kNever when it cannot come before 'bound'.
    Key Front(const Cursor& cursor, const Key& bound);
    // After the line changed.
    void Hidden();

private:
    Key EndKey(std::size_t q, const Cursor& cursor) const { return EndKey(q, State(q), cursor); }
    // With the reading after place q known.
    Key EndKey(std::size_t q, int state, const Cursor& cursor) const;
    // No new place can come before this key while readings are put off.
    Key Earliest(const Cursor& cursor) const;
    void ReadAgain(const Cursor& cursor);
    // The reading after place q.
    int State(std::size_t q) const { return StateIn(q, StretchHolding(q)); }
    // The first place of the stretch that holds place q, kNone for none;
    // the reading after q, which that stretch holds.
    std::size_t StretchHolding(std::size_t q) const;
    // The same for the place after one just read again: nothing but a
    // stretch starting there can hold it.
    std::size_t StretchFrom(std::size_t q) const {
        return !stretchEnd_.empty() && q < states_.size() && stretches_.Has(q) ? q : kNone;
    }
    int StateIn(std::size_t q, std::size_t stretch) const;
    void SetState(std::size_t q, int state, std::size_t stretch);
    // Places [from, end) read along the path to 'last', the place before
    // them read already.
    void SetStretch(std::size_t from, std::size_t end, int last);
    // Where the stretch at 'start' ends now, at 'end', and what it reads
    // up to there.
    void CutStretch(std::size_t start, std::size_t end);
    // Asks again the places of [at, at + chars of 'last' - chars of
    // 'from') where a marked word ends, read along the path to 'last';
    // false once the work is spent.
    bool PutMarkedAlong(int from, int last, std::size_t at, const Cursor& cursor);

    const CBoundedWords& words_;
    const std::vector<std::string>& list_;
    const std::vector<int>& copies_;  // every copy of a word holding '#'
    const Line& line_;
    Work& work_;
    std::vector<int> states_;  // per place outside stretches, the reading after it
    int start_;                // the reading before the line
    NonLetterCounts nonLetters_;
    // Stretches read along one path: by first place, where each ends and
    // the state it ends at; made with the first stretch.
    PlaceBits stretches_;
    std::vector<std::size_t> stretchEnd_;
    std::vector<int> stretchLast_;
    // Made when a stretch is first looked for.
    CLineHashes hashes_;
    bool hashed_ = false;
    // Where the last stretch ended: the next mostly ends near it.
    std::size_t lastStretchEnd_ = 0;
    std::size_t fellBack_ = 0;
    // Changed characters not read again yet: first and last place.
    std::vector<std::pair<std::size_t, std::size_t>> unread_;
    DenseKeys queue_;
};

HashedPlaces::HashedPlaces(const CBoundedWords& words, const std::vector<std::string>& list,
                           const std::vector<int>& copies, const Line& line, Work& work)
    : words_(words),
      list_(list),
      copies_(copies),
      line_(line),
      work_(work),
      states_(line.Size()),
      start_(words.Step(0, CBoundedWords::kStart)),
      nonLetters_(line.lowered),
      queue_(line.Size()) {
    int state = start_;
    for (std::size_t q = 0; q < states_.size(); ++q) states_[q] = state = words_.Read(state, (unsigned char)line_.lowered[q]);
    const Cursor first;
    std::vector<Key> keys(states_.size(), kNever);
    for (std::size_t q = 0; q < keys.size(); ++q) keys[q] = EndKey(q, first);
    queue_.PutAll(keys, 0);
}

std::size_t HashedPlaces::StretchHolding(std::size_t q) const {
    if (stretchEnd_.empty()) return kNone;
    const std::size_t start = stretches_.LastBefore(q + 1);
    return start == kNone || stretchEnd_[start] <= q ? kNone : start;
}

int HashedPlaces::StateIn(std::size_t q, std::size_t start) const {
    if (start == kNone) return states_[q];
    const int last = stretchLast_[start];
    return words_.StateAt(last, words_.Chars(last) - int(stretchEnd_[start] - 1 - q));
}

void HashedPlaces::CutStretch(std::size_t start, std::size_t end) {
    const int last = stretchLast_[start];
    stretchLast_[start] = words_.StateAt(last, words_.Chars(last) - int(stretchEnd_[start] - end));
    stretchEnd_[start] = end;
}

void HashedPlaces::SetState(std::size_t q, int state, std::size_t start) {
    states_[q] = state;
    if (start == kNone) return;
    // The place leaves its stretch, which goes on either side of it.
    const std::size_t end = stretchEnd_[start];
    const int last = stretchLast_[start];
    if (start < q)
        CutStretch(start, q);
    else
        stretches_.Clear(start);
    if (q + 1 < end) {
        stretches_.Set(q + 1);
        stretchEnd_[q + 1] = end;
        stretchLast_[q + 1] = last;
    }
}

void HashedPlaces::SetStretch(std::size_t from, std::size_t end, int last) {
    if (stretchEnd_.empty()) {
        stretches_.Reset(states_.size());
        stretchEnd_.assign(states_.size(), 0);
        stretchLast_.assign(states_.size(), 0);
    }
    // The place before 'from' was read just now, so no stretch reaches
    // over it: the stretches to give way start within [from, end).
    for (std::size_t start = stretches_.FirstFrom(from); start != kNone && start < end;
         start = stretches_.FirstFrom(start + 1)) {
        stretches_.Clear(start);
        if (stretchEnd_[start] > end) {
            stretches_.Set(end);
            stretchEnd_[end] = stretchEnd_[start];
            stretchLast_[end] = stretchLast_[start];
        }
    }
    stretches_.Set(from);
    stretchEnd_[from] = end;
    stretchLast_[from] = last;
}

bool HashedPlaces::PutMarkedAlong(int from, int last, std::size_t at, const Cursor& cursor) {
    const int fromChars = words_.Chars(from);
    for (int node = words_.MarkedUp(last); node >= 0 && words_.Chars(node) > fromChars;
         node = words_.MarkedUp(words_.Parent(node))) {
        if (!work_.Take()) return false;
        const std::size_t q = at + std::size_t(words_.Chars(node) - fromChars) - 1;
        queue_.Put(q, EndKey(q, node, cursor));
    }
    return true;
}

Key HashedPlaces::EndKey(std::size_t q, int state, const Cursor& cursor) const {
    const std::size_t end = q + 1;
    if (end < states_.size() && IsLetter((unsigned char)line_.lowered[end])) return kNever;
    // The marked words starting at or after the cursor's place: the mark,
    // the characters, and the mark after each that is no letter.
    const int afterCursor =
        cursor.at < end ? 1 + int(end - cursor.at) + nonLetters_.Within(cursor.at, end) : -1;
    return MarkedKey(words_, list_, state, end, std::numeric_limits<int>::max(), afterCursor, cursor);
}

Key HashedPlaces::Earliest(const Cursor& cursor) const {
    auto copy = std::lower_bound(copies_.begin(), copies_.end(), cursor.word);
    if (copy != copies_.end()) return MakeKey(cursor.pass, *copy, 0);
    return MakeKey(cursor.pass + 1, copies_.front(), 0);
}

void HashedPlaces::Hidden() {
    if (line_.changed.empty()) return;
    for (std::size_t i : line_.changed) {
        if (IsLetter((unsigned char)line_.original[i])) nonLetters_.Add(i);
        if (hashed_) hashes_.Change(i, (unsigned char)line_.original[i], '#');
    }
    unread_.push_back(std::make_pair(line_.changed.front(), line_.changed.back()));
}

// A stretch shorter than this is read place by place; one that does not go
// on this far along the tree is not looked for by hashes.
const std::size_t kLeastStretch = 16;
const std::size_t kFirstLook = 4;

void HashedPlaces::ReadAgain(const Cursor& cursor) {
    std::sort(unread_.begin(), unread_.end());
    const std::size_t n = states_.size();
    std::size_t next = 0;
    while (next < unread_.size()) {
        std::size_t q = unread_[next].first, until = unread_[next].second;
        // The place before now ends before '#', where it may not have.
        int state = q > 0 ? State(q - 1) : start_;
        if (q > 0) queue_.Put(q - 1, EndKey(q - 1, state, cursor));
        // Past every change, a reading that does not agree with the old
        // one is looked at for a stretch along one word, first at once,
        // then further on each time twice as far.
        std::size_t lookAt = 0;
        std::size_t stretch = StretchHolding(q);
        while (q < n) {
            for (; next < unread_.size() && unread_[next].first <= q; ++next)
                until = std::max(until, unread_[next].second);
            if (!work_.Take()) break;
            if (q > until && q >= lookAt) {
                // A reading that falls back within a few characters is
                // looked at again a few characters on, not at every place.
                int last = -1;
                std::size_t length = 0;
                const bool goes = words_.GoesOn(state, line_.lowered, q, kFirstLook);
                if (goes) {
                    if (!hashed_) {
                        hashes_.Start(line_.lowered);
                        hashed_ = true;
                    }
                    const std::size_t guess = lastStretchEnd_ > q ? lastStretchEnd_ - q : 0;
                    last = words_.Follow(state, line_.lowered, hashes_, q, kLeastStretch, guess, &length);
                }
                // The characters' check is one step per 256 of them.
                if (last >= 0 && !work_.Take(1 + length / 256)) break;
                if (last >= 0) {
                    const std::size_t end = q + length;
                    lastStretchEnd_ = end;
                    for (; next < unread_.size() && unread_[next].first < end; ++next)
                        until = std::max(until, unread_[next].second);
                    const int old = State(end - 1);
                    SetStretch(q, end, last);
                    if (!PutMarkedAlong(state, last, q, cursor)) break;
                    state = last;
                    q = end;
                    if (end - 1 > until && old == last) break;
                    stretch = StretchFrom(q);
                    continue;
                }
                lookAt = goes ? q + std::max(kLeastStretch, q - until) : q + kFirstLook;
            }
            int fellBack = 0;
            const int fresh = words_.Read(state, (unsigned char)line_.lowered[q], &fellBack);
            // Four shorter words the reading fell back to cost a step.
            fellBack_ += std::size_t(fellBack);
            if (fellBack_ >= 4 && !work_.Take(fellBack_ / 4)) break;
            fellBack_ %= 4;
            // Past every change, the same reading reads on as before.
            if (q > until && fresh == StateIn(q, stretch)) break;
            SetState(q, fresh, stretch);
            state = fresh;
            // Mostly no word ends where the reading changed.
            if (!words_.EndsMarked(fresh))
                queue_.Remove(q);
            else
                queue_.Put(q, EndKey(q, fresh, cursor));
            stretch = StretchFrom(++q);
        }
        if (work_.Spent()) break;
    }
    unread_.clear();
}

Key HashedPlaces::Front(const Cursor& cursor, const Key& bound) {
    if (!unread_.empty()) {
        std::size_t id;
        if (bound < std::min(queue_.First(&id), Earliest(cursor))) return kNever;
        ReadAgain(cursor);
    }
    return FrontOf(queue_, work_, [&](std::size_t q) { return EndKey(q, cursor); });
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
    auto hashed = [](const std::string& word) { return HoldsHash(word) && !OnlyHashes(word); };
    m_hashed.Build(m_words, hashed);
    m_hashedCopies.clear();
    for (std::size_t i = 0; i < m_words.size(); ++i)
        if (hashed(m_words[i])) m_hashedCopies.push_back(int(i));
}

void CWordFilter::Clear() {
    m_words.clear();
    m_plain.Build(m_words, [](const std::string&) { return false; });
    m_hashed.Build(m_words, [](const std::string&) { return false; });
    m_hashedCopies.clear();
}

std::size_t CWordFilter::Budget(std::size_t length) { return kStepsPerCharacter * length + kStepsPerLine; }

CWordFilter::Cost CWordFilter::Filter(std::string& text) const {
    Cost cost;
    if (text.empty() || (m_plain.IsEmpty() && m_hashed.IsEmpty())) return cost;
    // The lowered copy follows every replacement, so a later word is
    // matched against what the reader will see.
    Line line;
    line.Start(text);
    Cursor cursor;
    Work work(Budget(text.size()));
    std::unique_ptr<PlainPlaces> plain;
    if (!m_plain.IsEmpty()) plain.reset(new PlainPlaces(m_plain, m_words, line, work));
    std::unique_ptr<HashedPlaces> hashed;
    if (!m_hashed.IsEmpty()) hashed.reset(new HashedPlaces(m_hashed, m_words, m_hashedCopies, line, work));

    for (;;) {
        Key next = plain ? plain->Front(cursor) : kNever;
        if (hashed && !work.Spent()) next = std::min(next, hashed->Front(cursor, next));
        if (next == kNever || work.Spent()) break;
        // A pass that hid something is followed by another, from the start.
        const int word = next.Word();
        const std::size_t start = next.at, end = start + m_words[std::size_t(word)].size();
        line.Hide(start, end);
        if (!work.Take(1 + line.changed.size())) break;
        for (std::size_t i : line.changed) text[i] = '#';
        // The same word looks on after what it hid.
        cursor.pass = next.Pass();
        cursor.word = word;
        cursor.at = end;
        if (plain) plain->Hidden(start, end, cursor);
        if (hashed) hashed->Hidden();
    }
    if (work.Spent()) {
        // Where the passes would end is not known: nothing the list could
        // hide is shown.
        for (char& c : text)
            if (IsLetter((unsigned char)c)) c = '#';
        cost.budgetSpent = true;
    }
    cost.steps = work.Done();
    return cost;
}
