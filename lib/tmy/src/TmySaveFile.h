#ifndef TMY_SAVE_FILE_H
#define TMY_SAVE_FILE_H

// The file system steps of a safe save (TmySafeSave.h), one call each, with
// their results: the system's file functions on the target, the C library's
// on the host.
#include <string>

// Creates path anew (replacing any file there), writes bytes, flushes them
// to the disk and closes it; false when any of these fails.
bool TmySaveFileWriteFlushed(const std::string& path, const std::string& bytes);
// Moves from over to, replacing to, the move itself written through.
bool TmySaveFileMoveOver(const std::string& from, const std::string& to);
// Removes path; a path that is not there is no failure.
void TmySaveFileRemove(const std::string& path);
// Waits until the process is ended from outside.
void TmySaveFileWaitForever();

#endif
