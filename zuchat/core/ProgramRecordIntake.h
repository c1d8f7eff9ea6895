#ifndef ZUCHAT_PROGRAM_RECORD_INTAKE_H
#define ZUCHAT_PROGRAM_RECORD_INTAKE_H

// How the running copy takes a record another program hands it (a second
// start's command line, a request): kept in the window's bounded queue for
// its turn, or answered without being kept. The answer the sender gets
// follows what was done: a record dropped at the bound is refused, so the
// sender knows it was not taken, and its mark is remembered only once the
// record is kept, so that sender's resend is carried out, not taken for a
// repeat.
#include <string>
#include <utility>

#include "HandOverRecord.h"

enum class RecordIntake {
    Kept,      // in the queue; the sender is answered as taken
    Repeated,  // a start's record kept before: answered as taken, not kept again
    Refused,   // the queue is full: answered as not taken
};

// Queue is a CAfxPostQueue that drops past its bound; postNow tells whether the caller posts the
// queue's drain message now.
template <typename Queue, typename Item>
RecordIntake TakeProgramRecord(CHandOversTaken& taken, const std::string& mark, Queue& queue, Item item,
                               bool* postNow) {
    *postNow = false;
    if (taken.WasKept(mark)) return RecordIntake::Repeated;
    if (queue.IsFull()) {
        // Not kept: the queue counts it as dropped, for the window to report.
        queue.Add(std::move(item));
        return RecordIntake::Refused;
    }
    *postNow = queue.Add(std::move(item));
    taken.Note(mark);
    return RecordIntake::Kept;
}

#endif
