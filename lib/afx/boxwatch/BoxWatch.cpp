// Watches the Wine desktop for message boxes during whole-program runs: logs
// each box's caption and text, then presses its default button so nothing
// waits on a box nobody can see.
//
//   boxwatch [--log FILE] [--answer ID] [--caption TEXT] [--interval MS] [--once]
//
// --caption limits the watcher to boxes with exactly that caption (a test
// running beside others answers only its own program's boxes).
// --answer presses that button (IDOK 1, IDCANCEL 2, IDYES 6, IDNO 7, ...)
// when the box has it, else the default button. --once scans a single time
// and exits with the number of boxes found.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <string>

namespace {

// The static control that holds a message box's text.
const int kTextId = 0xFFFF;

struct Options {
    const char* logPath = nullptr;
    int answer = 0;
    const char* caption = nullptr;
    DWORD interval = 250;
    bool once = false;
};

struct Scan {
    const Options* options;
    FILE* log;
    std::set<HWND>* handled;
    int found = 0;
};

std::string TextOf(HWND hWnd) {
    int length = GetWindowTextLengthA(hWnd);
    std::string text(length > 0 ? length : 0, '\0');
    if (length > 0) GetWindowTextA(hWnd, &text[0], length + 1);
    return text;
}

// A dialog-class window whose text sits in the message box's text control,
// and whose other children are buttons or the icon.
bool IsMessageBox(HWND hWnd) {
    char cls[16] = {};
    GetClassNameA(hWnd, cls, sizeof cls);
    if (std::strcmp(cls, "#32770") != 0 || !IsWindowVisible(hWnd)) return false;
    HWND text = GetDlgItem(hWnd, kTextId);
    if (!text) return false;
    char textClass[16] = {};
    GetClassNameA(text, textClass, sizeof textClass);
    return lstrcmpiA(textClass, "Static") == 0;
}

// A box's template may hold buttons its type does not show.
bool HasButton(HWND box, int id) {
    HWND button = GetDlgItem(box, id);
    return button && IsWindowVisible(button) && IsWindowEnabled(button);
}

int ButtonToPress(HWND box, int wanted) {
    if (wanted && HasButton(box, wanted)) return wanted;
    LRESULT def = SendMessageA(box, DM_GETDEFID, 0, 0);
    if (HIWORD(def) == DC_HASDEFID && HasButton(box, LOWORD(def))) return LOWORD(def);
    // The button that has the default look, else the first one shown.
    for (int id : {IDOK, IDYES, IDRETRY, IDABORT, IDNO, IDCANCEL, IDIGNORE})
        if (HasButton(box, id) && (GetWindowLongA(GetDlgItem(box, id), GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON)
            return id;
    for (int id : {IDOK, IDYES, IDRETRY, IDABORT, IDNO, IDCANCEL, IDIGNORE})
        if (HasButton(box, id)) return id;
    return IDCANCEL;
}

BOOL CALLBACK Visit(HWND hWnd, LPARAM context) {
    Scan* scan = reinterpret_cast<Scan*>(context);
    if (!IsMessageBox(hWnd)) return TRUE;
    if (scan->options->caption && TextOf(hWnd) != scan->options->caption) return TRUE;
    ++scan->found;
    if (!scan->handled->insert(hWnd).second) return TRUE;  // already pressed, still closing
    int button = ButtonToPress(hWnd, scan->options->answer);
    DWORD process = 0;
    GetWindowThreadProcessId(hWnd, &process);
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%H:%M:%S", std::localtime(&now));
    std::fprintf(scan->log, "%s pid %lu box [%s] %s -> button %d\n", stamp, (unsigned long)process,
                 TextOf(hWnd).c_str(), TextOf(GetDlgItem(hWnd, kTextId)).c_str(), button);
    std::fflush(scan->log);
    PostMessageA(hWnd, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)GetDlgItem(hWnd, button));
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--log" && i + 1 < argc) options.logPath = argv[++i];
        else if (arg == "--answer" && i + 1 < argc) options.answer = std::atoi(argv[++i]);
 else if (arg == "--caption" && i + 1 < argc) options.caption = argv[++i];
        else if (arg == "--interval" && i + 1 < argc) options.interval = (DWORD)std::atoi(argv[++i]);
        else if (arg == "--once") options.once = true;
        else {
            std::fprintf(stderr, "usage: boxwatch [--log FILE] [--answer ID] [--caption TEXT] [--interval MS] [--once]\n");
            return 2;
        }
    }
    FILE* log = options.logPath ? std::fopen(options.logPath, "a") : stdout;
    if (!log) {
        std::fprintf(stderr, "boxwatch: cannot open %s\n", options.logPath);
        return 2;
    }
    std::set<HWND> handled;
    for (;;) {
        Scan scan{&options, log, &handled};
        EnumWindows(Visit, reinterpret_cast<LPARAM>(&scan));
        if (options.once) return scan.found;
        // Forget boxes that have gone, so a new box with a reused handle is seen.
        for (auto it = handled.begin(); it != handled.end();)
            it = IsWindow(*it) ? std::next(it) : handled.erase(it);
        Sleep(options.interval);
    }
}
