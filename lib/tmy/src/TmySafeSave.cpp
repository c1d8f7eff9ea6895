/*
 * Replaces a file by writing the new bytes under a fresh name in the same folder and then moving
 * that file over the old one. TmySafeSave runs WriteTemp, an optional pause for tests, and the
 * move, removing the new file when a step fails. TempPath builds the names and
 * TmySafeSaveIsTempName recognises them for the clean-up, so the two must change together. g_next
 * and g_current carry a fault injected by a test into a single save.
 */
#include "TmySafeSave.h"

#include <cctype>
#include <cstdlib>

#include "TmySaveFile.h"

const char kTmySavePauseVariable[] = "TMY_TEST_SAVE_PAUSE";
const std::size_t kTmySaveMaxName = 255;
// MAX_PATH less the final NUL: the system's ANSI file functions refuse more.
const std::size_t kTmySaveMaxPath = 259;
// Far beyond any settings file: a larger one is not taken in whole.
const std::size_t kTmyFileReadLimit = 16 * 1024 * 1024;

namespace {

// The new file's name ends in kTempMark, eight hex digits and kTempEnd.
const char kTempMark[] = ".~zu";
const char kTempEnd[] = ".new";
// Each sizeof counts the final NUL, hence the - 1. The tail comes to 4 + 8 + 4 = 16 characters.
const std::size_t kMarkSize = sizeof kTempMark - 1, kDigits = 8, kEndSize = sizeof kTempEnd - 1;
const std::size_t kTailSize = kMarkSize + kDigits + kEndSize;
// Names taken by chance, one after another, before the save gives up.
const int kAttempts = 64;

std::size_t NameStart(const std::string& path) {
    std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? 0 : slash + 1;
}

// The part of path's name its new files begin with: all of it when the
// new file's name and path fit, else as much as leaves room for the tail.
std::string TempStem(const std::string& path) {
    // The larger of the two overruns is cut. With a folder part of 9 and a name of 250 characters,
    // the name is over by 250 + 16 - 255 = 11 and the path by 259 + 16 - 259 = 16, so 16 go and
    // the new path is 259 long again.
    const std::size_t start = NameStart(path), nameSize = path.size() - start;
    std::size_t cut = 0;
    if (nameSize + kTailSize > kTmySaveMaxName) cut = nameSize + kTailSize - kTmySaveMaxName;
    if (path.size() + kTailSize > kTmySaveMaxPath && path.size() + kTailSize - kTmySaveMaxPath > cut)
        cut = path.size() + kTailSize - kTmySaveMaxPath;
    // Keeps nameSize - cut from wrapping when the folder alone takes up the room; the new name is
    // then just the tail.
    if (cut > nameSize) cut = nameSize;
    return path.substr(start, nameSize - cut);
}

std::string TempPath(const std::string& path, unsigned number) {
    static const char hex[] = "0123456789abcdef";
    std::string digits(kDigits, '0');
    // Fills the digits from the right: 0x1a gives "0000001a".
    for (std::size_t i = kDigits; i-- > 0; number >>= 4) digits[i] = hex[number & 15];
    return path.substr(0, NameStart(path)) + TempStem(path) + kTempMark + digits + kTempEnd;
}

std::string InFolder(const std::string& folder, const std::string& name) {
    // An empty folder means the current one; a slash put in front of name would point to the root
    // instead.
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/') return folder + name;
    return folder + (folder.find('\\') != std::string::npos ? "\\" : "/") + name;
}

bool SameNameNoCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return i == a.size() && !b[i];
}

void PauseWhenATestAsks(const std::string& path, const std::string& temp) {
    const char* name = std::getenv(kTmySavePauseVariable);
    if (!name || !*name || !SameNameNoCase(path.substr(NameStart(path)), name)) return;
    const std::string paused = path + ".paused";
    // An old marker has to go first, because the new one is created only where no file of that
    // name exists. It is written after the new file is complete, so a test that sees it can rely
    // on the new file.
    TmySaveFileRemove(paused);
    if (TmySaveFileWriteNew(paused, temp.substr(NameStart(temp)) + "\n") != kTmyNewFileWritten) return;
    TmySaveFileWaitForever();
}

struct Fault {
    int step = kTmySaveStepNone;
    bool abandon = false;
};
Fault g_next, g_current;

// Creates a new file of path's beside it, holding bytes.
TmyNewFileResult WriteTemp(const std::string& path, const std::string& bytes, std::string* temp) {
    TmyNewFileResult made = kTmyNewFileExists;
    // Only a taken name leads to another try; any other failure ends the loop at once. *temp keeps
    // the last name tried, which the callers need for removing it.
    for (int attempt = 0; attempt < kAttempts && made == kTmyNewFileExists; ++attempt) {
        *temp = TempPath(path, TmySaveFileUniqueNumber());
        made = TmySaveFileWriteNew(*temp, bytes);
    }
    return made;
}

TmySaveResult Save(const std::string& path, const std::string& bytes) {
    std::string temp;
    TmyNewFileResult made = WriteTemp(path, bytes, &temp);
    if (made != kTmyNewFileWritten) {
        // After kTmyNewFileExists, temp names a file that this save did not create, so it must not
        // be removed.
        if (made == kTmyNewFileFailed && !g_current.abandon) TmySaveFileRemove(temp);
        return kTmySaveWriteFailed;
    }
    PauseWhenATestAsks(path, temp);
    if (!TmySaveFileMoveOver(temp, path)) {
        if (!g_current.abandon) TmySaveFileRemove(temp);
        return kTmySaveMoveFailed;
    }
    return kTmySaveOk;
}

}  // namespace

// g_current.step rests at kTmySaveStepNone between saves, so without the first test asking about
// that step would report a failure.
bool TmySaveStepFails(TmySaveStep step) { return step != kTmySaveStepNone && g_current.step == step; }

void TmySafeSaveFailNext(int step, bool abandon) {
    g_next.step = step;
    g_next.abandon = abandon;
}

TmySaveResult TmySafeSave(const std::string& path, const std::string& bytes) {
    // The fault is taken over and cleared before the save, so it strikes once. Clearing g_current
    // afterwards keeps it from TmySafeSaveCanCreate, which also writes a file.
    g_current = g_next;
    g_next = Fault();
    TmySaveResult result = Save(path, bytes);
    g_current = Fault();
    return result;
}

bool TmySafeSaveCanCreate(const std::string& path) {
    std::string temp;
    TmyNewFileResult made = WriteTemp(path, "", &temp);
    if (made == kTmyNewFileWritten || made == kTmyNewFileFailed) TmySaveFileRemove(temp);
    return made == kTmyNewFileWritten;
}

bool TmySafeSaveIsTempName(const std::string& name) {
    if (name.size() < kTailSize) return false;
    // The size test above keeps this from wrapping. A name that is nothing but the tail is
    // accepted, since TempStem can be empty.
    const std::size_t tail = name.size() - kTailSize;
    if (name.compare(tail, kMarkSize, kTempMark) != 0 || name.compare(name.size() - kEndSize, kEndSize, kTempEnd) != 0)
        return false;
    for (std::size_t i = tail + kMarkSize; i < tail + kMarkSize + kDigits; ++i)
        if (!std::isxdigit((unsigned char)name[i])) return false;
    return true;
}

bool TmySafeSaveIsTempOf(const std::string& name, const std::string& path) {
    // TmySafeSaveIsTempName must come first: it ensures the name is at least kTailSize long before
    // that is subtracted. "a.ini.~zu0000001a.new" belongs to "a.ini", not to "b.ini".
    return TmySafeSaveIsTempName(name) && name.compare(0, name.size() - kTailSize, TempStem(path)) == 0;
}

void TmySafeSaveRemoveLeftoversIn(const std::string& folder) {
    for (const std::string& name : TmySaveFileNamesIn(folder))
        if (TmySafeSaveIsTempName(name)) TmySaveFileRemove(InFolder(folder, name));
}

void TmySafeSaveRemoveLeftoversOf(const std::string& path) {
    // The folder keeps its trailing slash, so names can be appended to it directly.
    const std::string folder = path.substr(0, NameStart(path));
    for (const std::string& name : TmySaveFileNamesIn(folder))
        if (TmySafeSaveIsTempOf(name, path)) TmySaveFileRemove(folder + name);
}
