#ifndef ZUCHAT_HAND_OVER_RECORD_H
#define ZUCHAT_HAND_OVER_RECORD_H

// The record a second start hands its command line over in. A send that
// timed out may still reach the running copy (it was busy, not hung, and
// runs it later), and the second start sends again: the record carries a
// mark of that one start, and the running copy takes each start's record
// once.
//
// Bytes: the command line, a zero, the mark, a zero. A reader that stops at
// the first zero (as every record's text is read) finds the command line
// alone.
#include <cstddef>
#include <deque>
#include <string>

enum {
    // The system's own bound on a command line, in characters.
    kHandOverCommandLineLimit = 32767,
    kHandOverMarkLimit = 40,
    kHandOverRecordLimit = kHandOverCommandLineLimit + 1 + kHandOverMarkLimit + 1,
};

// The mark of one start: its process and the moment it started, which
// together no other start shares.
std::string HandOverStartMark(unsigned long processId, unsigned long long startTime);

std::string HandOverRecordBytes(const std::string& commandLine, const std::string& mark);

struct HandOverRecord {
    std::string commandLine;
    // Empty when the record has none, or none of a mark's form (another
    // program's record, an older copy's): such a record is taken each time.
    std::string mark;
};

// False for a record longer than kHandOverRecordLimit: nothing a start
// hands over is that long.
bool ReadHandOverRecord(const char* bytes, std::size_t size, HandOverRecord* record);

// Any other program's record: its text, up to the first zero. False for a
// record longer than a hand-over's: no program sends this one more, and
// such bytes are not copied.
bool ReadRecordText(const char* bytes, std::size_t size, std::string* text);

// The marks of the records the running copy has taken, the latest few:
// a start retries for seconds, not for the rest of the run.
class CHandOversTaken {
public:
    // Whether a record of this start was kept before; never for a record
    // without a mark, which cannot be told from another.
    bool WasKept(const std::string& mark) const;
    // Remembers the mark of a record now kept for its turn: only then, so a
    // record refused (the queue was full) is a new try when it comes again.
    void Note(const std::string& mark);

private:
    static const std::size_t kKept = 64;
    std::deque<std::string> m_marks;
};

#endif
