/*
 * Writes and reads the record of a command line and a start mark, and remembers which marks were
 * taken. The mark is checked with the same test on writing and on reading, so a malformed one is
 * dropped while the command line still goes through.
 */
#include "HandOverRecord.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

const char kMarkPrefix[] = "start-";

bool IsMark(const std::string& text) {
    // The array's size counts its closing zero, hence the minus one: the prefix is six characters,
    // and "start-" alone is no mark.
    const std::size_t prefix = sizeof kMarkPrefix - 1;
    if (text.size() <= prefix || text.size() > kHandOverMarkLimit || text.compare(0, prefix, kMarkPrefix) != 0)
        return false;
    for (std::size_t i = prefix; i < text.size(); ++i) {
        const char c = text[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-')) return false;
    }
    return true;
}

}  // namespace

std::string HandOverStartMark(unsigned long processId, unsigned long long startTime) {
    // Two 64-bit numbers fit: 6 for the prefix, 16 hex digits, a dash and 16 more make 39
    // characters of the 40 allowed.
    char mark[kHandOverMarkLimit + 1];
    std::snprintf(mark, sizeof mark, "%s%lx-%llx", kMarkPrefix, processId, startTime);
    return mark;
}

std::string HandOverRecordBytes(const std::string& commandLine, const std::string& mark) {
    // The command line is cut at its first zero, since a reader would take what follows for the
    // mark.
    std::string bytes = commandLine.substr(0, commandLine.find('\0'));
    bytes += '\0';
    if (!IsMark(mark)) return bytes;
    return bytes + mark + '\0';
}

bool ReadHandOverRecord(const char* bytes, std::size_t size, HandOverRecord* record) {
    record->commandLine.clear();
    record->mark.clear();
    if (size > kHandOverRecordLimit) return false;
    if (!bytes) return true;
    const char* end = bytes + size;
    const char* zero = std::find(bytes, end, '\0');
    record->commandLine.assign(bytes, zero);
    // Without a zero there is no mark, and zero + 1 would lie past the end.
    if (zero == end) return true;
    const char* markEnd = std::find(zero + 1, end, '\0');
    const std::string mark(zero + 1, markEnd);
    if (IsMark(mark)) record->mark = mark;
    return true;
}

bool ReadRecordText(const char* bytes, std::size_t size, std::string* text) {
    text->clear();
    if (size > kHandOverRecordLimit) return false;
    if (bytes) text->assign(bytes, std::find(bytes, bytes + size, '\0'));
    return true;
}

bool CHandOversTaken::WasKept(const std::string& mark) const {
    return !mark.empty() && std::find(m_marks.begin(), m_marks.end(), mark) != m_marks.end();
}

void CHandOversTaken::Note(const std::string& mark) {
    if (mark.empty() || WasKept(mark)) return;
    // The oldest mark makes room, so the list never exceeds kKept.
    if (m_marks.size() >= kKept) m_marks.pop_front();
    m_marks.push_back(mark);
}
