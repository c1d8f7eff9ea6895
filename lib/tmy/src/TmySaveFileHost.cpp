#include "TmySaveFile.h"

#include <unistd.h>

#include <cstdio>

bool TmySaveFileWriteFlushed(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = ok && std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    if (std::fclose(file) != 0) ok = false;
    return ok;
}

bool TmySaveFileMoveOver(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

void TmySaveFileRemove(const std::string& path) { std::remove(path.c_str()); }

void TmySaveFileWaitForever() {
    for (;;) ::pause();
}
