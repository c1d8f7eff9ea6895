#ifndef ZUCHAT_BOUNDED_WORDS_H
#define ZUCHAT_BOUNDED_WORDS_H

// The listed words without '#', read as one automaton over the line with
// a mark (kStart) after every character that is no letter and before the
// line: each word is listed once as it is spelled and once behind the
// mark, so the words ending at a place that also start where a word may
// start are the marked ones, and are found on one path of a tree, not
// checked one by one. A word's listed copies are kept in list order, and
// each node knows, as one version of a set, the copies of the marked
// words ending with it, and of the words on its path from the root that
// a character which is no letter follows, so that "the first copy at
// least some index" is one question for any number of word lengths.
#include <string>
#include <utility>
#include <vector>

#include "AncestorJumps.h"
#include "IndexVersions.h"
#include "SpellingHash.h"

class CLineHashes;

class CBoundedWords {
public:
    static const int kStart = 256;

    // Takes the words the predicate takes; indexes are the list's.
    template <class Takes>
    void Build(const std::vector<std::string>& words, Takes takes) {
        Reset(words.size());
        for (std::size_t i = 0; i < words.size(); ++i)
            if (takes(words[i])) Add(words[i], int(i));
        Link();
    }
    bool IsEmpty() const { return m_nodes.size() <= 1; }
    static bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    // 'fellBack', when given, counts the shorter words the reading fell
    // back to before it went on.
    int Step(int state, int symbol, int* fellBack = nullptr) const;
    // The reading after a character of a line, and the mark after it when
    // it is no letter.
    int Read(int state, unsigned char c, int* fellBack = nullptr) const {
        state = Step(state, c, fellBack);
        return IsLetter(c) ? state : m_afterMark[std::size_t(state)];
    }
    int Depth(int node) const { return m_nodes[std::size_t(node)].depth; }

    // The marked word ending at the state that is longest but no longer
    // than 'depth' symbols (the mark counted); -1 for none.
    int MarkedWithin(int state, int depth) const {
        return m_markedJumps.Deepest(m_nodes[std::size_t(state)].marked, depth);
    }
    // Whether any marked word ends at the state.
    bool EndsMarked(int state) const { return m_nodes[std::size_t(state)].marked >= 0; }
    // The copies of every marked word on that word's path, and the first.
    int MarkedCopies(int node) const { return m_nodes[std::size_t(node)].markedCopies; }
    int FirstMarkedCopy(int node) const { return m_nodes[std::size_t(node)].firstMarked; }

    // The word spelled by the last 'depth' symbols read into the state, if
    // any listed word begins so; -1 if none.
    int SuffixOf(int state, int depth) const;
    // The node 'depth' symbols from the root on the node's own path.
    int PrefixOf(int node, int depth) const { return m_prefixJumps.Deepest(node, depth); }
    // The copies of the words on the node's path, the node itself left
    // out, that a character which is no letter follows on the path.
    int FollowedCopies(int node) const { return m_nodes[std::size_t(node)].followedCopies; }
    int FirstFollowedCopy(int node) const { return m_nodes[std::size_t(node)].firstFollowed; }
    // The node's own copies when it spells a whole word unmarked.
    const std::vector<int>* Copies(int node) const;

    const CIndexVersions& Versions() const { return m_versions; }

    // The characters a node spells, the marks not counted; the node's
    // parent; the state on its path that has read its first 'chars'
    // characters (after the mark where the last is no letter).
    int Chars(int node) const { return m_nodes[std::size_t(node)].chars; }
    int Parent(int node) const { return m_nodes[std::size_t(node)].parent; }
    int StateAt(int node, int chars) const { return m_charJumps.Deepest(node, chars); }
    // The node or its nearest ancestor that is a state where a marked
    // word ends; -1 for none.
    int MarkedUp(int node) const { return m_nodes[std::size_t(node)].markedUp; }
    // The reading from 'state' over line[at, at + length) when each
    // character goes on along the tree and no reading falls back: the
    // state it reaches for the longest such length, each length asked of
    // the hashes of the states' spellings, the first near 'guess' (0 for
    // none). -1 when the reading does not go on so for 'least' characters.
    int Follow(int state, const std::string& line, const CLineHashes& hashes, std::size_t at, std::size_t least,
               std::size_t guess, std::size_t* length) const;
    // Whether the reading from 'state' goes on so for line[at, at +
    // count): a few steps down the tree, to spare hashing where it cannot.
    bool GoesOn(int state, const std::string& line, std::size_t at, std::size_t count) const;

private:
    struct Node {
        std::vector<std::pair<unsigned short, int>> next;  // by symbol, while words are added
        int parent = -1;
        int symbol = -1;
        int fail = 0;
        int depth = 0;
        int word = -1;        // into m_copies
        bool markedPath = false;  // begins with the mark
        int marked = -1;      // the nearest marked word among the node's suffixes
        int markedCopies = 0;
        int firstMarked = -1;
        int followedCopies = 0;
        int firstFollowed = -1;
        int withOwnCopies = -1;  // followedCopies plus the node's own, made once
        int afterMark = 0;       // the move by the mark, made once
        int chars = 0;
        int spelling = -1;  // a word whose spelling begins with the node's
        int markedUp = -1;
        SpellingHash hash;  // of the characters spelled
    };
    void Reset(std::size_t words);
    void Add(const std::string& word, int index);
    int Insert(int node, int symbol);
    int Child(int node, int symbol) const;
    int ChildMade(int node, int symbol) const;  // while the words are added
    void Link();
    int AddCopies(int version, int word);
    bool IsState(int node) const;
    void TableStates();
    // The state spelling 'hash' in 'chars' characters, marked or not.
    int StateHashed(const SpellingHash& hash, int chars, bool marked) const;
    // Whether the state spells what 'like' spells, then line[at, at +
    // length), and is marked as 'like' is.
    bool Spells(int node, int like, const std::string& line, std::size_t at, std::size_t length) const;
    static std::uint64_t TableKey(const SpellingHash& hash, int chars, bool marked);

    std::vector<Node> m_nodes;
    // Once the words are added: each node's moves (from m_firstEdge[node]
    // to the next node's first), its fall-back and its move by the mark.
    std::vector<int> m_firstEdge;
    std::vector<std::pair<unsigned short, int>> m_edges;
    std::vector<int> m_fail;
    std::vector<int> m_afterMark;
    // The root's moves by symbol: most reading falls back to the root.
    std::vector<int> m_rootNext;
    std::vector<std::vector<int>> m_copies;  // per word as spelled, its list indexes
    std::vector<std::string> m_spellings;    // and the word
    std::vector<int> m_order;                // nodes breadth first
    CAncestorJumps m_markedJumps;  // over marked words, to the next shorter
    CAncestorJumps m_suffixJumps;  // over suffix links
    CAncestorJumps m_prefixJumps;  // over parents
    CAncestorJumps m_charJumps;    // over parents, by characters
    // The states by the hash of their spelling: open addressing.
    std::vector<std::pair<std::uint64_t, int>> m_states;
    int m_mostChars = 0;
    CIndexVersions m_versions;
    std::size_t m_range = 0;
};

#endif
