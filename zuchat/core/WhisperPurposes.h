#ifndef ZUCHAT_WHISPER_PURPOSES_H
#define ZUCHAT_WHISPER_PURPOSES_H

// What the last whisper to each member id went for. The server's refusal of
// a whisper names only the id it went to and comes at once, before the user
// can whisper that member again; so a refusal belongs to the last whisper
// to that id, and reaches only what sent it: an instant message's refusal is
// the conversation's, never a file request's made earlier to the same id.
// Only the last few ids are kept: a refusal of an id long forgotten is
// nobody's.
#include <cstddef>
#include <cstdint>
#include <vector>

class CWhisperPurposes {
public:
    enum { Kept = 64 };

    void Sent(std::uint32_t id, int purpose);
    // The purpose of the refused whisper (0 when unknown); the entry goes,
    // so a second refusal does not reach it again.
    int TakeRefused(std::uint32_t id);
    void Clear() { m_entries.clear(); }

private:
    struct Entry {
        std::uint32_t id;
        int purpose;
    };
    std::vector<Entry> m_entries;  // oldest first
};

#endif
