#ifndef TMY_SAFE_SAVE_H
#define TMY_SAFE_SAVE_H

// Rewriting a file so that a crash, a full disk or a failed write leaves
// either the old file or the new one, never an empty or a partial one: the
// new contents go into a file beside the old one, are flushed to the disk,
// and the new file is then moved over the old one. Every step's result is
// checked; on a failure the old file stays as it was and the new one is
// removed.
#include <string>

enum TmySaveResult {
    kTmySaveOk = 0,
    // The new file could not be created, written, flushed or closed.
    kTmySaveWriteFailed,
    // The new file could not take the old one's place.
    kTmySaveMoveFailed,
};

TmySaveResult TmySafeSave(const std::string& path, const std::string& bytes);

// The file a save of path writes before it moves it into place.
std::string TmySafeSaveTempPath(const std::string& path);

// A test that must see a save stopped between its write and its move sets
// TMY_TEST_SAVE_PAUSE to the file name (no folder) of the file saved: that
// save then leaves the flushed new file beside the old one, creates
// "<file>.paused" beside it and waits there for good, until the test ends
// the process.
extern const char kTmySavePauseVariable[];

#endif
