/*
 * Builds an automaton over a list of words for reading lines. Add puts each word into a trie
 * twice, once plain from the root and once behind a kStart mark, with a further mark after each
 * character that is no letter. Link turns the trie into its reading form: flat edges, fail links,
 * jumps, sets of copies and a hash table of states. Reading then goes by single symbols through
 * Step, or over a whole stretch through Follow, which steers by hashes and confirms by characters.
 * The order is Reset, the Adds, Link, then reading.
 */
#include "BoundedWords.h"

#include <algorithm>

#include "LineHashes.h"

// Leaves only the root, node 0, so that 0 can mean "back at the root" in the fail links and root
// moves.
void CBoundedWords::Reset(std::size_t words) {
    m_nodes.assign(1, Node());
    m_firstEdge.clear();
    m_edges.clear();
    m_fail.clear();
    m_afterMark.clear();
    m_copies.clear();
    m_spellings.clear();
    m_states.clear();
    m_mostChars = 0;
    m_order.clear();
    m_range = words;
}

// Needs the flat edges from Link; while words are still being added, ChildMade answers instead.
// Gives -1 where the trie has no such move, without trying fail links.
int CBoundedWords::Child(int node, int symbol) const {
    // Most nodes have a child or two: looked through, not halved.
    const auto first = m_edges.begin() + m_firstEdge[std::size_t(node)];
    const auto end = m_edges.begin() + m_firstEdge[std::size_t(node) + 1];
    if (end - first <= 4) {
        for (auto edge = first; edge != end; ++edge)
            if (edge->first == symbol) return edge->second;
        return -1;
    }
    // The root is nobody's child, so child numbers start at 1 and a pair with 0 sorts just before
    // the edge sought.
    auto at = std::lower_bound(first, end, std::make_pair((unsigned short)symbol, 0));
    return at != end && at->first == symbol ? at->second : -1;
}

int CBoundedWords::ChildMade(int node, int symbol) const {
    const auto& next = m_nodes[std::size_t(node)].next;
    auto at = std::lower_bound(next.begin(), next.end(), std::make_pair((unsigned short)symbol, 0));
    return at != next.end() && at->first == symbol ? at->second : -1;
}

int CBoundedWords::Insert(int node, int symbol) {
    int child = ChildMade(node, symbol);
    if (child >= 0) return child;
    child = int(m_nodes.size());
    Node fresh;
    fresh.parent = node;
    fresh.symbol = symbol;
    fresh.depth = m_nodes[std::size_t(node)].depth + 1;
    fresh.markedPath = node == 0 ? symbol == kStart : m_nodes[std::size_t(node)].markedPath;
    // This reference holds only until the push_back below, which may move the nodes; that is why
    // the parent is looked up afresh afterwards.
    const Node& up = m_nodes[std::size_t(node)];
    // A mark adds to the depth but not to chars or the hash, so both describe the bare text. For
    // "a-b" the plain path has depth 4 and chars 3.
    fresh.chars = up.chars + (symbol == kStart ? 0 : 1);
    fresh.hash = symbol == kStart ? up.hash : up.hash.Then((unsigned char)symbol);
    // The first chars characters of that word spell this node, which spares storing a text per
    // node.
    fresh.spelling = int(m_spellings.size()) - 1;
    m_nodes.push_back(fresh);
    auto& next = m_nodes[std::size_t(node)].next;
    // Inserted in symbol order, as the binary searches in ChildMade and Child rely on it.
    next.insert(std::lower_bound(next.begin(), next.end(), std::make_pair((unsigned short)symbol, 0)),
                std::make_pair((unsigned short)symbol, child));
    return child;
}

void CBoundedWords::Add(const std::string& word, int index) {
    // The nodes made now spell the start of this word.
    m_spellings.push_back(word);
    m_mostChars = std::max(m_mostChars, int(word.size()));
    int plain = 0, marked = Insert(0, kStart);
    for (char ch : word) {
        const unsigned char c = (unsigned char)ch;
        plain = Insert(plain, c);
        marked = Insert(marked, c);
        // "a-b" becomes a, -, mark, b on the plain path, and the same behind a leading mark on the
        // other.
        if (!IsLetter(c)) {
            plain = Insert(plain, kStart);
            marked = Insert(marked, kStart);
        }
    }
    int& id = m_nodes[std::size_t(plain)].word;
    // A word added again keeps its id and only gains an index. Link takes the front index as the
    // earliest, so equal words have to come in rising order of index.
    if (id < 0) {
        id = int(m_copies.size());
        m_copies.emplace_back();
    }
    m_copies[std::size_t(id)].push_back(index);
    m_nodes[std::size_t(marked)].word = id;
}

// Follows fail links until some suffix has the move. The root answers from its own table, with 0
// for no move, so the result is always a node. fellBack, if given, is raised by one for each link
// taken.
int CBoundedWords::Step(int state, int symbol, int* fellBack) const {
    while (state != 0) {
        const int child = Child(state, symbol);
        if (child >= 0) return child;
        state = m_fail[std::size_t(state)];
        if (fellBack) ++*fellBack;
    }
    return m_rootNext[std::size_t(symbol)];
}

namespace {
// The earlier of two copies, -1 being none.
int Earlier(int a, int b) { return a < 0 ? b : b < 0 ? a : a < b ? a : b; }
}  // namespace

int CBoundedWords::AddCopies(int version, int word) {
    for (int index : m_copies[std::size_t(word)]) version = m_versions.Add(version, index);
    return version;
}

void CBoundedWords::Link() {
    const std::size_t count = m_nodes.size();
    // The moves of all nodes in one array, apart from the rest of a node,
    // which a reading seldom asks for.
    m_firstEdge.assign(count + 1, 0);
    m_edges.clear();
    for (std::size_t node = 0; node < count; ++node) {
        // The edges of a node run from its entry up to the next node's entry, which is why there
        // is one entry more than nodes.
        m_firstEdge[node] = int(m_edges.size());
        m_edges.insert(m_edges.end(), m_nodes[node].next.begin(), m_nodes[node].next.end());
        // The swap gives the memory back. From here ChildMade finds nothing, so new words need a
        // Reset first.
        std::vector<std::pair<unsigned short, int>>().swap(m_nodes[node].next);
    }
    m_firstEdge[count] = int(m_edges.size());
    m_fail.assign(count, 0);
    m_afterMark.assign(count, 0);
    m_rootNext.assign(kStart + 1, 0);
    for (int edge = m_firstEdge[0]; edge < m_firstEdge[1]; ++edge)
        m_rootNext[m_edges[std::size_t(edge)].first] = m_edges[std::size_t(edge)].second;
    m_versions.Reset(int(m_range));
    // Each listed copy is added once for its marked word, and at most once
    // more for the words a character which is no letter follows.
    m_versions.Reserve(2 * m_range);
    m_markedJumps.Reset(count);
    m_suffixJumps.Reset(count);
    m_prefixJumps.Reset(count);
    m_charJumps.Reset(count);
    m_charJumps.Set(0, -1, 0);
    m_order.assign(1, 0);
    m_suffixJumps.Set(0, -1, 0);
    m_nodes[0].afterMark = m_afterMark[0] = m_rootNext[kStart];
    m_prefixJumps.Set(0, -1, 0);
    // Goes breadth first, with m_order growing as it is read. Parent and fail node are both
    // shallower, so their fields are complete when a node takes from them.
    for (std::size_t i = 0; i < m_order.size(); ++i) {
        const int node = m_order[i];
        Node& here = m_nodes[std::size_t(node)];
        if (node != 0) {
            const Node& parent = m_nodes[std::size_t(here.parent)];
            // A child of the root falls back to the root itself; stepping from there would find
            // the same child again and link it to itself.
            here.fail = m_fail[std::size_t(node)] = here.parent == 0 ? 0 : Step(parent.fail, here.symbol);
            m_suffixJumps.Set(node, here.fail, here.depth);
            m_prefixJumps.Set(node, here.parent, here.depth);
            m_charJumps.Set(node, here.parent, here.chars);
            // Works out in advance where a mark leads from here: to the node's own mark child, or
            // else to wherever its fail node would go.
            const int mark = Child(node, kStart);
            here.afterMark = m_afterMark[std::size_t(node)] = mark >= 0 ? mark : m_nodes[std::size_t(here.fail)].afterMark;
            // The longest marked word that ends at a proper suffix. Its set and first index
            // already cover the shorter ones, so only this node's word has to be added.
            const int shorter = m_nodes[std::size_t(here.fail)].marked;
            if (here.markedPath && here.word >= 0) {
                here.marked = node;
                m_markedJumps.Set(node, shorter, here.depth);
                here.markedCopies =
                    AddCopies(shorter >= 0 ? m_nodes[std::size_t(shorter)].markedCopies : 0, here.word);
                here.firstMarked = Earlier(shorter >= 0 ? m_nodes[std::size_t(shorter)].firstMarked : -1,
                                           m_copies[std::size_t(here.word)].front());
            } else {
                here.marked = shorter;
            }
            // A word on the path counts once a character that is no letter
            // follows it there (the mark is no character of the line).
            Node& up = m_nodes[std::size_t(here.parent)];
            if (!here.markedPath && up.word >= 0 && here.symbol != kStart && !IsLetter((unsigned char)here.symbol)) {
                // The extended set is made once and kept at the parent. With "cat-x" and "cat,y"
                // listed beside "cat", the nodes for - and , share it, which keeps within the room
                // reserved above.
                if (up.withOwnCopies < 0) up.withOwnCopies = AddCopies(up.followedCopies, up.word);
                here.followedCopies = up.withOwnCopies;
                here.firstFollowed = Earlier(up.firstFollowed, m_copies[std::size_t(up.word)].front());
            } else {
                here.followedCopies = up.followedCopies;
                here.firstFollowed = up.firstFollowed;
            }
            here.markedUp = IsState(node) && here.marked >= 0 ? node : up.markedUp;
        }
        for (int edge = m_firstEdge[std::size_t(node)]; edge < m_firstEdge[std::size_t(node) + 1]; ++edge)
            m_order.push_back(m_edges[std::size_t(edge)].second);
    }
    TableStates();
}

// Tells the nodes at which a reading can rest. A non-letter's node is passed over because Add
// always puts a mark beneath it, with the same hash and chars.
bool CBoundedWords::IsState(int node) const {
    // After a character that is no letter the reading is past its mark.
    const int symbol = m_nodes[std::size_t(node)].symbol;
    return node == 0 || symbol == kStart || IsLetter((unsigned char)symbol);
}

// The path is mixed in because a text has the same hash and length on the plain and the marked
// path, yet leads to different nodes.
std::uint64_t CBoundedWords::TableKey(const SpellingHash& hash, int chars, bool marked) {
    return hash.Key() ^ (std::uint64_t(chars) * 0x9E3779B97F4A7C15ull) ^ (marked ? 0xD6E8FEB86659FD93ull : 0);
}

namespace {
std::size_t Slot(std::uint64_t key, std::size_t mask) { return std::size_t((key ^ (key >> 31)) & mask); }
}  // namespace

void CBoundedWords::TableStates() {
    std::size_t states = 0;
    for (std::size_t node = 0; node < m_nodes.size(); ++node) states += IsState(int(node)) ? 1 : 0;
    // A power of two lets a mask wrap the slots, and at least half stay empty, so a search always
    // meets its end. Five states get 16 slots.
    std::size_t size = 2;
    while (size < 2 * states) size *= 2;
    m_states.assign(size, std::make_pair(std::uint64_t(0), -1));
    for (std::size_t node = 0; node < m_nodes.size(); ++node) {
        if (!IsState(int(node))) continue;
        const Node& here = m_nodes[node];
        const std::uint64_t key = TableKey(here.hash, here.chars, here.markedPath);
        std::size_t slot = Slot(key, size - 1);
        while (m_states[slot].second >= 0) slot = (slot + 1) & (size - 1);
        m_states[slot] = std::make_pair(key, int(node));
    }
}

// Compares key, length and path but not the text, so the node found is a candidate until Spells
// confirms it. The table from Link must be in place.
int CBoundedWords::StateHashed(const SpellingHash& hash, int chars, bool marked) const {
    const std::uint64_t key = TableKey(hash, chars, marked);
    const std::size_t mask = m_states.size() - 1;
    for (std::size_t slot = Slot(key, mask); m_states[slot].second >= 0; slot = (slot + 1) & mask) {
        const Node& found = m_nodes[std::size_t(m_states[slot].second)];
        if (m_states[slot].first == key && found.chars == chars && found.markedPath == marked)
            return m_states[slot].second;
    }
    return -1;
}

// Checks that node spells the text of like followed by the given stretch of line. The part before
// the stretch needs comparing only when the two nodes take their spelling from different words.
bool CBoundedWords::Spells(int node, int like, const std::string& line, std::size_t at, std::size_t length) const {
    const Node& found = m_nodes[std::size_t(node)];
    const Node& from = m_nodes[std::size_t(like)];
    if (found.chars != from.chars + int(length) || found.markedPath != from.markedPath) return false;
    const std::string& spelled = m_spellings[std::size_t(found.spelling)];
    if (from.chars > 0 && found.spelling != from.spelling &&
        spelled.compare(0, std::size_t(from.chars), m_spellings[std::size_t(from.spelling)], 0,
                        std::size_t(from.chars)) != 0)
        return false;
    return line.compare(at, length, spelled, std::size_t(from.chars), length) == 0;
}

// Finds the longest stretch from at that leads on from state without falling back, and gives the
// node reached. Returns -1, with length untouched, if not even least characters fit or match. at
// must not lie beyond the end of the line.
int CBoundedWords::Follow(int state, const std::string& line, const CLineHashes& hashes, std::size_t at,
                          std::size_t least, std::size_t guess, std::size_t* length) const {
    const Node& from = m_nodes[std::size_t(state)];
    const std::size_t most = std::min(line.size() - at, std::size_t(m_mostChars - from.chars));
    if (least == 0 || most < least) return -1;
    const SpellingHash before = hashes.Before(at);
    auto reached = [&](std::size_t count) {
        // Shifts the hash of the state's text by count places and adds that of the stretch, giving
        // the hash of both joined.
        const SpellingHash hash = from.hash.Times(SpellingHash::Power(count)).Plus(hashes.Stretch(before, at + count));
        return StateHashed(hash, from.chars + int(count), from.markedPath);
    };
    // Mostly the reading goes on as far as the line or the word does;
    // else about as far as the last time, looked for in steps that double
    // from there; else anywhere.
    std::size_t goodLength = most, bad = most + 1;
    int good = reached(most);
    if (good < 0) {
        bad = most;
        good = -1;
        if (guess > least && guess < most) {
            const int there = reached(guess);
            if (there >= 0) {
                good = there;
                goodLength = guess;
                // With guess 8 and a true length of 13, this reaches 9 and 11 and fails at 15; the
                // halving below then tries 13 and 14 and settles on 13.
                for (std::size_t step = 1; goodLength + step < bad; step *= 2) {
                    const int node = reached(goodLength + step);
                    if (node < 0) {
                        bad = goodLength + step;
                        break;
                    }
                    good = node;
                    goodLength += step;
                }
            } else {
                bad = guess;
                // Downwards from a guess of 20 to the same 13 it tries 19, 17 and 13. It stops
                // short of least, which is tried on its own below.
                for (std::size_t step = 1; step < bad - least; step *= 2) {
                    const int node = reached(bad - step);
                    if (node >= 0) {
                        good = node;
                        goodLength = bad - step;
                        break;
                    }
                    bad -= step;
                }
            }
        }
        if (good < 0) {
            goodLength = least;
            good = reached(least);
            if (good < 0) return -1;
        }
    }
    while (bad - goodLength > 1) {
        const std::size_t middle = goodLength + (bad - goodLength) / 2;
        const int node = reached(middle);
        if (node >= 0) {
            good = node;
            goodLength = middle;
        } else {
            bad = middle;
        }
    }
    // The hashes steer; the characters decide. A hash that agreed by
    // chance leaves the line to be read place by place.
    if (!Spells(good, state, line, at, goodLength)) return -1;
    *length = goodLength;
    return good;
}

// Walks the trie alone, without fail links, so it answers whether these exact characters continue
// state. A count of 0 is true.
bool CBoundedWords::GoesOn(int state, const std::string& line, std::size_t at, std::size_t count) const {
    if (count > line.size() - at) return false;
    for (std::size_t i = at; i < at + count; ++i) {
        const unsigned char c = (unsigned char)line[i];
        state = Child(state, c);
        // Steps over the mark behind a non-letter, since the next character hangs below the mark.
        if (state >= 0 && !IsLetter(c)) state = Child(state, kStart);
        if (state < 0) return false;
    }
    return true;
}

int CBoundedWords::SuffixOf(int state, int depth) const {
    const int node = m_suffixJumps.Deepest(state, depth);
    // Only an exact depth counts, and depth includes marks, so it can exceed the number of
    // characters.
    return node >= 0 && m_nodes[std::size_t(node)].depth == depth ? node : -1;
}

// Marked ends carry the same word id but give null here, so a word is answered only from its plain
// path. The pointer lasts until the words change through Add or Reset.
const std::vector<int>* CBoundedWords::Copies(int node) const {
    const Node& here = m_nodes[std::size_t(node)];
    if (here.markedPath || here.word < 0) return nullptr;
    return &m_copies[std::size_t(here.word)];
}
