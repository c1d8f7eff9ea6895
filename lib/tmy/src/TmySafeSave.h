#ifndef TMY_SAFE_SAVE_H
#define TMY_SAFE_SAVE_H

// Rewriting a file so that a crash, a full disk or a failed write leaves
// either the old file or the new one, never an empty or a partial one: the
// new contents go into a file of their own beside the old one, are flushed
// to the disk, and the new file is then moved over the old one. Every
// step's result is checked; on a failure the old file stays as it was and
// the new one is removed.
//
// The new file's name is recognisably the program's own, so it is never a
// file of the user's: the old file's name (cut at its end when the whole
// would be too long for a file name or a path, so that a path that fits
// still fits) followed by ".~zu", eight hex digits and ".new". It is
// created only where nothing of that name is, and another number is tried
// when something is. What a crash leaves of it is removed at the next start
// (TmySafeSaveRemoveLeftovers).
#include <string>

enum TmySaveResult {
    kTmySaveOk = 0,
    // The new file could not be created, written, flushed or closed.
    kTmySaveWriteFailed,
    // The new file could not take the old one's place.
    kTmySaveMoveFailed,
};

TmySaveResult TmySafeSave(const std::string& path, const std::string& bytes);

// True when a save of path could create its new file beside it now (the
// file is created and removed again).
bool TmySafeSaveCanCreate(const std::string& path);

// True when name (no folder) is a new file of a save, one of path's when
// path is given.
bool TmySafeSaveIsTempName(const std::string& name);
bool TmySafeSaveIsTempOf(const std::string& name, const std::string& path);

// Removes the new files that saves cut short by a crash left in folder
// ("" is the current folder), or beside path. A program does this at
// start for the folder of its own files. A save under way in another
// program keeps its new file open, shared with nobody, until it is written
// and flushed, and moves it at once after, so it is not taken meanwhile.
void TmySafeSaveRemoveLeftoversIn(const std::string& folder);
void TmySafeSaveRemoveLeftoversOf(const std::string& path);

// The longest file name, and the longest path, the saves may use.
extern const std::size_t kTmySaveMaxName;
extern const std::size_t kTmySaveMaxPath;

// A test that must see a save stopped between its write and its move sets
// TMY_TEST_SAVE_PAUSE to the file name (no folder) of the file saved: that
// save then leaves the flushed new file beside the old one, creates
// "<file>.paused" beside it holding the new file's name, and waits there for
// good, until the test ends the process.
extern const char kTmySavePauseVariable[];

// For tests of what a failed or interrupted save leaves: the next save
// fails at step (TmySaveFile.h). With abandon, it stops there as a crash
// would, leaving what it wrote so far; else it cleans up as it always does.
void TmySafeSaveFailNext(int step, bool abandon);

#endif
