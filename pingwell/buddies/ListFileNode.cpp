// The buddy tree's lines in the list file: writing them, and reading the
// new format ("[List]") and the old one ("[Buddies]", read only).
#include <cctype>
#include <cstdlib>

#include "BuddyNode.h"
#include "ZuObjectAddress.h"

namespace {

// The C library's blanks in its default locale (which the programs keep),
// without a call per character: every line of a list file is scanned.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsC(const std::string& word) { return word == "C" || word == "c"; }

// A signed decimal number as the header scanner reads it, kept as its
// canonical digits (no leading zeros) so that long paths compare exactly.
bool ParseNumber(const std::string& word, std::string* canonical) {
    std::size_t i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == '-' || word[i] == '+')) negative = word[i++] == '-';
    if (i >= word.size()) return false;
    for (std::size_t j = i; j < word.size(); ++j)
        if (!std::isdigit(static_cast<unsigned char>(word[j]))) return false;
    while (i + 1 < word.size() && word[i] == '0') ++i;
    std::string digits = word.substr(i);
    *canonical = (negative && digits != "0") ? "-" + digits : digits;
    return true;
}

bool ParseHeader(const std::string& line, long* level, std::string* path, std::string* index) {
    std::vector<std::string> words;
    std::string word;
    for (char c : line + " ") {
        if (IsBlank(c)) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    std::string levelText;
    if (words.size() < 3 || !ParseNumber(words[0], &levelText) || !ParseNumber(words[1], path) ||
        !ParseNumber(words[2], index))
        return false;
    // Levels are small; anything longer is no level of a list.
    if (levelText.size() > 6) return false;
    *level = std::strtol(levelText.c_str(), nullptr, 10);
    return true;
}

}  // namespace

int SplitListLine(const std::string& line, char* type, std::vector<std::string>* words) {
    words->clear();
    if (line.empty()) return 0;
    *type = line[0];
    std::size_t i = 1;
    while (words->size() < 3) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        if (i >= line.size()) break;
        std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        if (i - start > ListWordMax) return -1;
        words->push_back(line.substr(start, i - start));
    }
    return int(words->size()) + 1;
}

namespace {
// A ';' of the name itself, the escape's own mark, and every byte that would
// end the word or the line; a blank is written as ';' instead.
bool EscapedInFile(char c) {
    // The blanks other than ' ' are all control bytes.
    unsigned char byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f || c == ';' || c == '%';
}
}  // namespace

std::string ToFileName(const std::string& name) {
    static const char hex[] = "0123456789ABCDEF";
    // Most names escape nothing: their blanks become ';' over one copy, in a
    // loop that calls nothing, as the writer did before escapes.
    std::string word(name);
    char* text = word.data();
    const std::size_t n = word.size();
    std::size_t i = 0;
    for (; i < n && !EscapedInFile(text[i]); ++i)
        if (text[i] == ' ') text[i] = ';';
    if (i == n) return word;
    word.resize(i);
    for (; i < n; ++i) {
        char c = name[i];
        unsigned char byte = static_cast<unsigned char>(c);
        if (EscapedInFile(c)) {
            word += '%';
            word += hex[byte >> 4];
            word += hex[byte & 15];
        } else {
            word += c == ' ' ? ';' : c;
        }
    }
    return word;
}

namespace {
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

std::string FromFileName(const std::string& word) {
    // Decoded in place over a copy of the word: every person of the list
    // passes here twice on each read, and an escape only ever shortens.
    std::string name(word);
    char* text = name.data();
    const std::size_t n = name.size();
    // Most words escape nothing but blanks: they stay in this first loop,
    // which neither calls out nor moves a byte.
    std::size_t i = 0;
    for (; i < n && text[i] != '%'; ++i)
        if (text[i] == ';') text[i] = ' ';
    if (i == n) return name;
    std::size_t out = i;
    for (; i < n; ++i) {
        char c = text[i];
        int high = -1, low = -1;
        if (c == ';') {
            c = ' ';
        } else if (c == '%' && i + 2 < n && (high = HexValue(text[i + 1])) >= 0 &&
                   (low = HexValue(text[i + 2])) >= 0) {
            c = char(high * 16 + low);
            i += 2;
        }
        // A '%' without two hex digits is a plain one, as the files of
        // earlier versions, which had no escape, may hold.
        text[out++] = c;
    }
    name.resize(out);
    return name;
}

std::vector<std::string> SplitTextLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t i = 0, n = text.size();
    for (;;) {
        if (i < n && (text[i] == '\n' || text[i] == '\r')) ++i;
        if (i >= n) return lines;
        std::size_t start = i;
        while (i < n && text[i] != '\n' && text[i] != '\r') ++i;
        lines.push_back(text.substr(start, i - start));
        if (i < n) ++i;
    }
}

int CListLines::Next() {
    if (next_ >= lines_.size()) return 0;
    ++next_;
    return 1;
}

std::string CBuddyNode::FormatLine() const {
    if (root_) return std::string();
    if (group_) return "G " + ToFileName(display_) + " " + (open_ ? "O" : "C");
    return "B " + ToFileName(display_) + " " + ToFileName(member_);
}

void CBuddyNode::WriteTree(std::vector<std::string>& lines) const {
    lines.push_back(FormatLine() + "\n");
    for (const CBuddyNode* child : children_) child->WriteTree(lines);
}

CBuddyNode* CBuddyNode::AddGroupFromFile(const std::string& word, int open, bool convert) {
    std::string display = convert ? FromFileName(word) : word;
    // The group's name is the canonical form of the word as the file has
    // always spelt it, blanks as ';', whatever else the word escapes.
    std::string spelt = display;
    for (char& c : spelt)
        if (c == ' ') c = ';';
    std::string name = ZuNormalizeName(spelt);
    // A name the list holds already gets the first free number after it.
    int suffix = FreeGroupSuffix(name);
    std::string uniqueName = suffix ? name + std::to_string(suffix) : name;
    std::string uniqueDisplay = suffix ? display + std::to_string(suffix) : display;
    auto made = std::make_unique<CBuddyNode>(uniqueDisplay, std::string(), 1, open);
    CBuddyNode* group = made.get();
    group->member_ = uniqueName;
    return Insert(std::move(made), nullptr) ? group : nullptr;
}

int CBuddyNode::ReadTree(CListLines& in, int level) {
    // An empty section is an empty list: the writer gives it for a list
    // without groups, and it must read back.
    if (level == 1 && !in.Next()) return 1;
    // Each line may be a person: the index takes them without rehashing.
    if (root_) index_->persons.reserve(index_->persons.size() + in.Remaining());
    CBuddyNode* lastGroup = nullptr;
    std::vector<std::string> words;
    for (;;) {
        char type = 0;
        int fields = SplitListLine(in.Current(), &type, &words);
        // Empty lines and lines with an overlong word carry nothing.
        if (fields >= 2) {
            int lineLevel = type == 'B' ? 3 : 2;
            if (lineLevel == level) return 0;
            if (lineLevel > level + 1) {
                // A person before any group has no group to go into.
                if (lastGroup) {
                    int result = lastGroup->ReadTree(in, level + 1);
                    if (result != 0) return result;
                    continue;
                }
            } else if (type == 'B') {
                if (fields >= 3) {
                    // A member the group holds already is refused by Insert.
                    auto person = std::make_unique<CBuddyNode>(FromFileName(words[0]), std::string(), 0, 0);
                    person->member_ = FromFileName(words[1]);
                    Insert(std::move(person), nullptr);
                }
            } else if (root_) {
                lastGroup = AddGroupFromFile(words[0], !(fields >= 3 && IsC(words[1])), true);
            }
        }
        if (!in.Next()) return 1;
    }
}

int CBuddyNode::ReadOldTree(CListLines& in, int markMode) {
    long level = 0;
    std::string path, index;
    if (!in.Next() || !ParseHeader(in.Current(), &level, &path, &index)) return -2;
    if (!in.Next()) return -2;  // the root's own entry, not used
    if (!in.Next()) return 1;
    int result = ReadOldLevel(in, markMode, level, path, index);
    return result == 1 ? 1 : -2;
}

int CBuddyNode::ReadOldLevel(CListLines& in, int markMode, long level, const std::string& path,
                             const std::string& index) {
    // The expected path of a child: the parent's path, then its index.
    std::string expected;
    if (!ParseNumber(path + index, &expected)) expected = path + index;
    CBuddyNode* last = nullptr;
    std::string lastPath, lastIndex;
    std::vector<std::string> words;
    for (;;) {
        if (in.Current() == "*__End__*") return 1;
        long headerLevel = 0;
        std::string headerPath, headerIndex;
        if (!ParseHeader(in.Current(), &headerLevel, &headerPath, &headerIndex)) return -2;
        if (headerLevel <= level) return 0;
        if (headerLevel > level + 1) {
            // Only groups hold entries: a header below a person (or with no
            // node above it) is a broken file.
            if (!last || !last->group_) return -2;
            int result = last->ReadOldLevel(in, markMode, level + 1, lastPath, lastIndex);
            if (result != 0) return result;
            continue;
        }
        if (headerPath != expected) return -2;
        if (!in.Next()) return -2;
        char type = 0;
        int fields = SplitListLine(in.Current(), &type, &words);
        if (fields >= 2) {
            CBuddyNode* node = nullptr;
            if (type == 'B') {
                std::string member = fields >= 3 ? FromFileName(words[1]) : std::string();
                if (!root_ && fields >= 3 && !FindByMember(member, PersonKind)) {
                    auto made = std::make_unique<CBuddyNode>(FromFileName(words[0]), std::string(), 0, 0);
                    made->member_ = member;
                    made->mark_ = mark_;
                    node = made.get();
                    if (!Insert(std::move(made), nullptr)) node = nullptr;
                }
            } else if (root_) {
                node = AddGroupFromFile(words[0], !(fields >= 3 && IsC(words[1])), false);
                if (node && markMode && fields >= 4 && words[2][0] == 'T') node->mark_ = 1;
            }
            if (node) {
                last = node;
                lastPath = headerPath;
                lastIndex = headerIndex;
            }
        }
        if (!in.Next()) return 1;
    }
}
