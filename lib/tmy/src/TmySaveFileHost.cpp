/*
 * Carries out the file steps of a save with POSIX calls and turns their errors into the results
 * the caller acts on. Writing a new file and moving it over the target are separate calls, so the
 * target keeps its old bytes until the move. Both ask TmySaveStepFails whether a test wants a step
 * to fail. Only the counter behind the unique number lasts between calls.
 */
#include "TmySaveFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

TmyFileReadResult TmySaveFileRead(const std::string& path, std::string* bytes) {
    bytes->clear();
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? kTmyFileAbsent : kTmyFileUnreadable;
    struct stat info;
    // Opening a folder for reading succeeds here, so the type is checked too.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && (std::size_t)info.st_size <= kTmyFileReadLimit;
    char buffer[65536];
    while (ok) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0 && errno == EINTR) continue;
        // The limit is checked again because the file may have grown since fstat.
        ok = got > 0 && bytes->size() + (std::size_t)got <= kTmyFileReadLimit;
        if (ok) bytes->append(buffer, (std::size_t)got);
    }
    ::close(fd);
    if (!ok) bytes->clear();
    return ok ? kTmyFileRead : kTmyFileUnreadable;
}

TmyNewFileResult TmySaveFileWriteNew(const std::string& path, const std::string& bytes) {
    if (TmySaveStepFails(kTmySaveStepCreate)) return kTmyNewFileNotCreated;
    // O_EXCL makes the check for an existing file and the create one step.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) return errno == EEXIST ? kTmyNewFileExists : kTmyNewFileNotCreated;
    bool ok = true;
    std::size_t done = 0, end = bytes.size();
    if (TmySaveStepFails(kTmySaveStepWrite)) {
        // With 5 bytes, 2 are written before the failure is returned.
        end /= 2;
        ok = false;
    }
    while (done < end) {
        ssize_t put = ::write(fd, bytes.data() + done, end - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            ok = false;
            break;
        }
        done += (std::size_t)put;
    }
    ok = ok && !TmySaveStepFails(kTmySaveStepFlush) && ::fsync(fd) == 0;
    // The close comes first in the condition, so the descriptor is given back even after an
    // earlier failure.
    if (::close(fd) != 0 || TmySaveStepFails(kTmySaveStepClose)) ok = false;
    return ok ? kTmyNewFileWritten : kTmyNewFileFailed;
}

bool TmySaveFileMoveOver(const std::string& from, const std::string& to) {
    if (TmySaveStepFails(kTmySaveStepMove)) return false;
    return std::rename(from.c_str(), to.c_str()) == 0;
}

void TmySaveFileRemove(const std::string& path) { ::unlink(path.c_str()); }

std::vector<std::string> TmySaveFileNamesIn(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return names;
    while (struct dirent* entry = ::readdir(dir)) {
        if (entry->d_type != DT_DIR) names.push_back(entry->d_name);
    }
    ::closedir(dir);
    return names;
}

unsigned TmySaveFileUniqueNumber() {
    static unsigned calls = 0;
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    // The count separates calls that read the same time: it adds 97 to the mix, then 194.
    return (unsigned)::getpid() * 2654435761u ^ (unsigned)now.tv_nsec ^ (unsigned)now.tv_sec * 40503u ^
           ++calls * 97u;
}

void TmySaveFileWaitForever() {
    // pause returns after a handled signal, hence the loop.
    for (;;) ::pause();
}
