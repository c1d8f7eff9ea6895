#include "TmyProfileText.h"

#include <cctype>
#include <cstddef>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1a' || c == '\r' || c == '\n'; }

std::string Trim(const std::string& text, std::size_t begin, std::size_t end) {
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::string Trim(const std::string& text) { return Trim(text, 0, text.size()); }

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return true;
}

enum LineKind { kNothing, kSection, kKey };

// One line of the file: where its text begins and ends, where the next
// line begins, and what the reader makes of it.
struct Line {
    std::size_t begin = 0, end = 0, next = 0;
    LineKind kind = kNothing;
    std::string name;
    bool hasValue = false;
    std::size_t valueBegin = 0;
};

class Lines {
public:
    // A UTF-8 mark at the start belongs to no line: the profile functions
    // read past it, so "[Settings]" right behind it opens that section.
    explicit Lines(const std::string& text) : text_(text), at_(TmyProfileTextHasUtf8Mark(text) ? 3 : 0) {}

    bool Next(Line* line) {
        while (at_ < text_.size() && (text_[at_] == '\r' || text_[at_] == '\n')) ++at_;
        if (at_ >= text_.size()) return false;
        line->begin = at_;
        while (at_ < text_.size() && text_[at_] != '\r' && text_[at_] != '\n') ++at_;
        line->end = at_;
        // The line break itself: CR LF as one.
        if (at_ < text_.size() && text_[at_] == '\r') ++at_;
        if (at_ < text_.size() && text_[at_] == '\n' && text_[at_ - 1] != '\n') ++at_;
        line->next = at_;
        Classify(line);
        return true;
    }

private:
    void Classify(Line* line) const {
        std::size_t begin = line->begin, end = line->end;
        while (begin < end && IsBlank(text_[begin])) ++begin;
        line->kind = kNothing;
        line->hasValue = false;
        if (begin == end) return;
        // Both searches stay inside the line: one reaching past it would
        // read the rest of the file for every line, and a write reads
        // every line.
        if (text_[begin] == '[') {
            std::size_t close = end;
            while (close > begin && text_[close - 1] != ']') --close;
            if (close <= begin + 1) return;
            --close;
            line->kind = kSection;
            line->name = Trim(text_, begin + 1, close);
            return;
        }
        line->kind = kKey;
        std::size_t equals = begin;
        while (equals < end && text_[equals] != '=') ++equals;
        if (equals >= end) {
            line->name = Trim(text_, begin, end);
            return;
        }
        line->name = Trim(text_, begin, equals);
        line->hasValue = true;
        line->valueBegin = equals + 1;
    }

    const std::string& text_;
    std::size_t at_;
};

// Where the reader finds section and key in text.
struct Place {
    bool section = false;   // the section is there
    bool key = false;       // and the key in it
    Line keyLine;           // the key's line
    std::size_t tail = 0;   // where a new key of the section goes
    bool tailHasBreak = true;
};

Place Locate(const std::string& text, const std::string& section, const std::string& key) {
    Place place;
    const std::string wantSection = Trim(section), wantKey = Trim(key);
    Lines lines(text);
    Line line;
    // Lines before the first section belong to one without a name.
    bool seen = wantSection.empty(), inside = seen;
    place.section = inside;
    while (lines.Next(&line)) {
        if (line.kind == kSection) {
            if (inside) break;
            if (!seen && SameName(line.name, wantSection)) {
                seen = inside = place.section = true;
                place.tail = line.next;
                place.tailHasBreak = line.next > line.end;
            }
            continue;
        }
        if (!inside) continue;
        if (line.kind == kKey && SameName(line.name, wantKey)) {
            place.key = true;
            place.keyLine = line;
            return place;
        }
        if (line.kind != kKey) continue;
        place.tail = line.next;
        place.tailHasBreak = line.next > line.end;
    }
    return place;
}

std::string ValueOf(const std::string& text, const Line& line) {
    std::string value = Trim(text, line.valueBegin, line.end);
    // The reader's text ends at a NUL.
    std::size_t nul = value.find('\0');
    if (nul != std::string::npos) value.resize(nul);
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        value = value.substr(1, value.size() - 2);
    return value;
}

}  // namespace

bool TmyProfileTextHasUtf8Mark(const std::string& text) { return text.compare(0, 3, "\xEF\xBB\xBF") == 0; }

bool TmyProfileTextFind(const std::string& text, const std::string& section, const std::string& key,
                        std::string* value) {
    Place place = Locate(text, section, key);
    if (!place.key || !place.keyLine.hasValue) return false;
    *value = ValueOf(text, place.keyLine);
    return true;
}

bool TmyProfileTextSectionHasKeys(const std::string& text, const std::string& section) {
    const std::string wantSection = Trim(section);
    Lines lines(text);
    Line line;
    bool seen = wantSection.empty(), inside = seen;
    while (lines.Next(&line)) {
        if (line.kind == kSection) {
            if (inside) return false;
            if (!seen && SameName(line.name, wantSection)) seen = inside = true;
        } else if (inside && line.kind == kKey && line.hasValue && !line.name.empty()) {
            return true;
        }
    }
    return false;
}

std::string TmyProfileTextSet(const std::string& text, const std::string& section, const std::string& key,
                              const std::string& value) {
    const std::string entry = key + "=" + value;
    Place place = Locate(text, section, key);
    if (place.key) return text.substr(0, place.keyLine.begin) + entry + text.substr(place.keyLine.end);
    if (place.section) {
        // The key's line after the section's last one, before the blank
        // lines that part it from the next section.
        std::string head = text.substr(0, place.tail);
        if (!place.tailHasBreak) head += "\r\n";
        return head + entry + "\r\n" + text.substr(place.tail);
    }
    std::string out = text;
    if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += "\r\n";
    return out + "[" + section + "]\r\n" + entry + "\r\n";
}
