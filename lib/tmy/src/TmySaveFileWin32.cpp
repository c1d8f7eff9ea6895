#include "TmySaveFile.h"

#include <windows.h>

bool TmySaveFileWriteFlushed(const std::string& path, const std::string& bytes) {
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        DWORD chunk = (DWORD)(bytes.size() - done > 0x100000 ? 0x100000 : bytes.size() - done), written = 0;
        ok = ::WriteFile(file, bytes.data() + done, chunk, &written, nullptr) && written == chunk;
        done += written;
    }
    ok = ok && ::FlushFileBuffers(file);
    // A close that fails may have lost what was written.
    if (!::CloseHandle(file)) ok = false;
    return ok;
}

bool TmySaveFileMoveOver(const std::string& from, const std::string& to) {
    return ::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

void TmySaveFileRemove(const std::string& path) { ::DeleteFileA(path.c_str()); }

void TmySaveFileWaitForever() {
    for (;;) ::Sleep(INFINITE);
}
