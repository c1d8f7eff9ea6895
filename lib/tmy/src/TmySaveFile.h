#ifndef TMY_SAVE_FILE_H
#define TMY_SAVE_FILE_H

// The file system steps of a safe save (TmySafeSave.h) and of the settings
// writer that reads a file before it saves it anew, one call each, with
// their results: the system's file functions on the target, the C
// library's and POSIX's on the host.
#include <string>
#include <vector>

enum TmyFileReadResult {
    kTmyFileRead = 0,
    // Nothing is there: no file, or no folder for it.
    kTmyFileAbsent,
    // Something is there that could not be read whole, or is too large.
    kTmyFileUnreadable,
};

// The whole of path, at most kTmyFileReadLimit bytes.
TmyFileReadResult TmySaveFileRead(const std::string& path, std::string* bytes);
extern const std::size_t kTmyFileReadLimit;

enum TmyNewFileResult {
    kTmyNewFileWritten = 0,
    // Something of that name is there already; it was not touched.
    kTmyNewFileExists,
    // The file could not be created; nothing was made.
    kTmyNewFileNotCreated,
    // The file was created and then could not be written, flushed or
    // closed: the caller removes what is left of it.
    kTmyNewFileFailed,
};

// Creates path, which must not exist yet, writes bytes, flushes them to
// the disk and closes it.
TmyNewFileResult TmySaveFileWriteNew(const std::string& path, const std::string& bytes);
// Moves from over to, replacing to, the move itself written through.
bool TmySaveFileMoveOver(const std::string& from, const std::string& to);
// Removes the file path; a path that is not there is no failure.
void TmySaveFileRemove(const std::string& path);
// The names (no folder) of the files in folder; empty when it cannot be
// listed.
std::vector<std::string> TmySaveFileNamesIn(const std::string& folder);
// A number that differs between processes and between calls.
unsigned TmySaveFileUniqueNumber();
// Waits until the process is ended from outside.
void TmySaveFileWaitForever();

// The steps of a save a test may make fail (TmySafeSaveFailNext).
enum TmySaveStep {
    kTmySaveStepNone = 0,
    kTmySaveStepCreate,
    kTmySaveStepWrite,
    kTmySaveStepFlush,
    kTmySaveStepClose,
    kTmySaveStepMove,
};
// True when a test asked this step of the current save to fail; the write
// step then writes half of the bytes first, as a full disk would.
bool TmySaveStepFails(TmySaveStep step);

#endif
