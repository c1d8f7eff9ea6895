/*
 * Does the same file steps through the Win32 API, with the same results as the POSIX version.
 * Reading sizes the string from the file's length and fills it in place, while writing goes out in
 * bounded chunks to a file that must be new. The move then replaces the target. A failure while
 * writing still reaches the close, and the partial file is left for the caller to remove.
 */
#include "TmySaveFile.h"

#include <windows.h>

TmyFileReadResult TmySaveFileRead(const std::string& path, std::string* bytes) {
    bytes->clear();
    // Shared every way: the other program may be reading or saving it.
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? kTmyFileAbsent : kTmyFileUnreadable;
    }
    DWORD high = 0, low = ::GetFileSize(file, &high);
    // INVALID_FILE_SIZE can also be the low half of a real size, so the last error decides. A
    // nonzero high half means 4 GiB or more.
    bool ok = !(low == INVALID_FILE_SIZE && ::GetLastError() != NO_ERROR) && high == 0 && low <= kTmyFileReadLimit;
    if (ok) bytes->resize(low);
    DWORD done = 0;
    while (ok && done < low) {
        DWORD got = 0;
        // A read of 0 bytes means the file became shorter meanwhile; without this check the loop
        // would never end.
        ok = ::ReadFile(file, &(*bytes)[done], low - done, &got, nullptr) && got > 0;
        done += got;
    }
    ::CloseHandle(file);
    if (!ok) bytes->clear();
    return ok ? kTmyFileRead : kTmyFileUnreadable;
}

TmyNewFileResult TmySaveFileWriteNew(const std::string& path, const std::string& bytes) {
    if (TmySaveStepFails(kTmySaveStepCreate)) return kTmyNewFileNotCreated;
    // Share mode 0 keeps others from opening the file until it is closed.
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // A folder of that name refuses the create in its own way.
        DWORD error = ::GetLastError();
        bool taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
                     ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
        return taken ? kTmyNewFileExists : kTmyNewFileNotCreated;
    }
    bool ok = true;
    std::size_t done = 0, end = bytes.size();
    if (TmySaveStepFails(kTmySaveStepWrite)) {
        end /= 2;
        ok = false;
    }
    while (done < end) {
        // At most 1 MiB a call, so the count fits a DWORD: 2,621,440 bytes go out as 1,048,576
        // twice, then 524,288.
        DWORD chunk = (DWORD)(end - done > 0x100000 ? 0x100000 : end - done), written = 0;
        if (!::WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written != chunk) {
            ok = false;
            break;
        }
        done += written;
    }
    ok = ok && !TmySaveStepFails(kTmySaveStepFlush) && ::FlushFileBuffers(file);
    // A close that fails may have lost what was written.
    if (!::CloseHandle(file) || TmySaveStepFails(kTmySaveStepClose)) ok = false;
    return ok ? kTmyNewFileWritten : kTmyNewFileFailed;
}

bool TmySaveFileMoveOver(const std::string& from, const std::string& to) {
    if (TmySaveStepFails(kTmySaveStepMove)) return false;
    // Without the replace flag the move would fail whenever the target exists.
    return ::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

void TmySaveFileRemove(const std::string& path) { ::DeleteFileA(path.c_str()); }

std::vector<std::string> TmySaveFileNamesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::string pattern = folder;
    // "C:\a" becomes "C:\a\*", while an empty folder stays "*", the current folder, and not the
    // root of the drive.
    if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/') pattern += '\\';
    pattern += "*";
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        // This also drops the "." and ".." entries.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
    return names;
}

unsigned TmySaveFileUniqueNumber() {
    static unsigned calls = 0;
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return (unsigned)::GetCurrentProcessId() * 2654435761u ^ (unsigned)now.LowPart ^ ++calls * 97u;
}

void TmySaveFileWaitForever() {
    for (;;) ::Sleep(INFINITE);
}
