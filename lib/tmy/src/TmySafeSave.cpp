#include "TmySafeSave.h"

#include <cctype>
#include <cstdlib>

#include "TmySaveFile.h"

const char kTmySavePauseVariable[] = "TMY_TEST_SAVE_PAUSE";

namespace {

std::string NameOf(const std::string& path) {
    std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool SameNameNoCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return i == a.size() && !b[i];
}

void PauseWhenATestAsks(const std::string& path) {
    const char* name = std::getenv(kTmySavePauseVariable);
    if (!name || !*name || !SameNameNoCase(NameOf(path), name)) return;
    if (!TmySaveFileWriteFlushed(path + ".paused", "paused\n")) return;
    TmySaveFileWaitForever();
}

}  // namespace

std::string TmySafeSaveTempPath(const std::string& path) { return path + ".new"; }

TmySaveResult TmySafeSave(const std::string& path, const std::string& bytes) {
    const std::string temp = TmySafeSaveTempPath(path);
    if (!TmySaveFileWriteFlushed(temp, bytes)) {
        TmySaveFileRemove(temp);
        return kTmySaveWriteFailed;
    }
    PauseWhenATestAsks(path);
    if (!TmySaveFileMoveOver(temp, path)) {
        TmySaveFileRemove(temp);
        return kTmySaveMoveFailed;
    }
    return kTmySaveOk;
}
