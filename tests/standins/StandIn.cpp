// Stands in for the programs the chat client finds by window class (the
// chat room directory program "ZuDirectory", another chat client "ZuFrame")
// and lets a test drive windows from outside:
//
//   standin window CLASS LOG SECONDS   a top-level window of CLASS that writes
//                                      "ready", then "CODE|TEXT" for every
//                                      WM_COPYDATA it receives, to LOG
//   standin hang CLASS LOG SECONDS     the same window, which after "ready"
//                                      takes no message at all for SECONDS,
//                                      as a program busy waiting elsewhere
//   standin deaf CLASS LOG SECONDS     the same window, which answers no
//                                      record it takes ("took a record")
//                                      while its program goes on taking
//                                      messages, so the system never
//                                      counts it hung: a sender waits its
//                                      whole limit
//   standin slow CLASS LOG SECONDS MS  the same window, which answers the
//                                      first record it takes only MS later,
//                                      as a program that took it and then
//                                      waited elsewhere, and records every
//                                      record whole: "CODE|BYTES", a zero
//                                      byte written \0 and a backslash doubled
//   standin close CLASS SECONDS        asks the window of CLASS to close and
//                                      waits until it is gone (exit 1 if not)
//   standin find CLASS                 exit 0 when a window of CLASS exists
//   standin answer CLASS SECONDS       sends the window of CLASS an empty
//                                      message and prints how many ms its
//                                      answer took (exit 1 when none came
//                                      within SECONDS)
//   standin send CLASS CODE TEXT [N]   sends TEXT with WM_COPYDATA CODE; with
//                                      N, N records, each taken before the
//                                      next, "{}" in TEXT replaced by the
//                                      record's number (0 to N-1)
//   standin sendbytes CLASS CODE BYTES [TIMES]
//                                      sends BYTES (TIMES over), written as
//                                      slow records them, once
//   standin sendfrom CLASS CODE TEXT own|target
//                                      sends TEXT once, naming as its sender a
//                                      window of the stand-in's own (own) or
//                                      the receiving window itself (target)
//   standin text CLASS ID              prints the text of the window's child ID
//   standin post CLASS MSG WPARAM      posts a message to the window (a
//                                      failure as StandInExit.h says)
//
// Chat panes: a pane is a dialog holding control 1106 (the transcript), its
// window text its title; its input line is control 1105. CLASS names the
// pane in view under the top-level window of CLASS; CLASS|TITLE the pane of
// that title, docked there or floating in its own frame.
//   standin click CLASS ID             clicks the pane's button ID
//   standin panes CLASS                prints "TITLE|docked" or "TITLE|floating"
//                                      (and "|shown" while in view), one a line
//   standin type CLASS TEXT            types TEXT into the input line
//                                      (waits until the line takes input)
//   standin key CLASS VK               presses and releases a key there (13: Enter)
//   standin paste CLASS TEXT           puts TEXT on the clipboard and pastes it
//   standin input CLASS                prints the input line's text
//   standin drag CLASS X1 Y1 X2 Y2     drags the mouse over the transcript
//                                      (client coordinates) to select text
//   standin transcript CLASS PATH      saves the transcript with its Save as
//                                      command, answering the save dialog with
//                                      PATH; exit 0 once the dialog has closed
//                                      and the program has written PATH and
//                                      closed it
//   standin windows CLASS              lists the window, its descendants and
//                                      owned pop-ups (StandInWindows.cpp)
//   standin command HANDLE ID          posts WM_COMMAND ID to that window (a
//                                      failure as StandInExit.h says)
//   standin chars HANDLE ID TEXT       types TEXT into the window's edit ID
//   standin dialog CAPTION             lists the top-level window of that
//                                      caption and its descendants
//   standin puttext HANDLE TEXT        sets that window's text (an edit)
//   standin pushbutton HANDLE          clicks that button or check box
//   standin clipboard                  prints the clipboard's text (exit 1
//                                      when it holds none)
//   standin savefile HANDLE ID PATH    posts WM_COMMAND ID to that window and
//                                      answers the save dialog it opens with
//                                      PATH; exit 0 once the dialog has closed
//   standin savedialog CLASS PATH      answers the save dialog that the program
//                                      of the window of CLASS opens (a menu
//                                      item chosen) with PATH; exit 0 once
//                                      the dialog has closed
//   standin tabs HANDLE                lists the tabs of that tab row
//                                      (StandInTabs.cpp)
//   standin forge OWNCLASS MSG LPARAM FIRST LAST SECONDS posts MSG with every
//     wParam FIRST..LAST to the top-level windows of OWNCLASS, for SECONDS
//   standin foreign CLASS LPARAM MSG... posts and sends each message (wParam 0)
//                                      to every window of that window's process
//                                      (StandInForeign.cpp)
//   standin statusbar CLASS ID         the text of that window's status bar,
//                                      read as an accessibility reader does
//                                      (StandInStatus.cpp)
//   standin priority CLASS             that window's program's priority class
//                                      (StandInStatus.cpp)
//   standin dropfiles X Y PATH...      drags those files through OLE to that
//                                      screen point and drops them there
//                                      (StandInDrop.cpp)
//   standin closeown CLASS OWNCLASS...  posts WM_CLOSE to that program's windows
//                                      of those classes, message-only ones too
//                                      (StandInForeign.cpp)
//   standin gdi CLASS                  counts the GDI objects of the program
//                                      of the window of CLASS (StandInGdi.cpp)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "StandInExit.h"

namespace {

const char* g_log = nullptr;

int PrintClipboard() {
    if (!OpenClipboard(nullptr)) return 1;
    int result = 1;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* text = (const char*)GlobalLock(data)) {
            std::printf("%s\n", text);
            GlobalUnlock(data);
            result = 0;
        }
    }
    CloseClipboard();
    return result;
}

// How long a window may take to answer what it is sent.
const UINT kAnswerMs = 60000;

void Log(const std::string& line) {
    if (FILE* f = std::fopen(g_log, "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

// The slow window's: how long it keeps the first record before answering.
DWORD g_holdFirstMs = 0;
bool g_whole = false;

// Bytes as one log line: a zero byte as \0, a backslash as \\.
std::string Escaped(const char* bytes, size_t size) {
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] == '\0')
            out += "\\0";
        else if (bytes[i] == '\\')
            out += "\\\\";
        else
            out += bytes[i];
    }
    return out;
}

// Escaped's line back into its bytes.
std::string Unescaped(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p == '\\' && (p[1] == '0' || p[1] == '\\')) {
            out += p[1] == '0' ? '\0' : '\\';
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

// The deaf window's: until when a record it takes is never answered.
DWORD g_neverAnswerUntil = 0;
bool g_deafClosing = false;

// Takes a record and never answers it: the program goes on taking its
// messages (so the system never counts it hung), each record that comes
// meanwhile waiting in here the same way, until the window's time is up
// or it is asked to close.
void NeverAnswer() {
    Log("took a record");
    MSG msg;
    while (!g_deafClosing && (LONG)(g_neverAnswerUntil - GetTickCount()) > 0) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_CLOSE || msg.message == WM_QUIT) g_deafClosing = true;
            DispatchMessageA(&msg);
        } else {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
    }
}

LRESULT CALLBACK RecorderProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA && g_neverAnswerUntil) {
        NeverAnswer();
        return TRUE;
    }
    if (message == WM_COPYDATA && g_whole) {
        const COPYDATASTRUCT* record = (const COPYDATASTRUCT*)lParam;
        Log(std::to_string((unsigned long)record->dwData) + "|" +
            Escaped((const char*)record->lpData, record->lpData ? record->cbData : 0));
        if (g_holdFirstMs) {
            Sleep(g_holdFirstMs);
            g_holdFirstMs = 0;
        }
        return TRUE;
    }
    if (message == WM_COPYDATA) {
        const COPYDATASTRUCT* record = (const COPYDATASTRUCT*)lParam;
        // Exactly cbData bytes; a sender's terminating zero is not text.
        std::string text(record->lpData ? (const char*)record->lpData : "", record->lpData ? record->cbData : 0);
        size_t zero = text.find('\0');
        if (zero != std::string::npos) text.resize(zero);
        Log(std::to_string((unsigned long)record->dwData) + "|" + text);
        return TRUE;
    }
    if (message == WM_CLOSE) {
        DestroyWindow(wnd);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(wnd, message, wParam, lParam);
}

enum class Listening { All, Nothing, NeverAnswering };

int Window(const char* className, int seconds, Listening listening = Listening::All) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = RecorderProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = className;
    if (!RegisterClassA(&wc)) return 2;
    HWND wnd = CreateWindowA(className, "stand-in", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                             wc.hInstance, nullptr);
    if (!wnd) return 2;
    if (listening == Listening::Nothing) {
        Log("ready");
        Sleep((DWORD)seconds * 1000);
        DestroyWindow(wnd);
        return 0;
    }
    if (listening == Listening::NeverAnswering) g_neverAnswerUntil = GetTickCount() + (DWORD)seconds * 1000;
    SetTimer(wnd, 1, (UINT)seconds * 1000, nullptr);
    Log("ready");
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER && msg.hwnd == wnd) {
            DestroyWindow(wnd);
            continue;
        }
        DispatchMessageA(&msg);
    }
    return 0;
}

int Close(const char* className, int seconds) {
    HWND wnd = FindWindowA(className, nullptr);
    if (!wnd) return 1;
    PostMessageA(wnd, WM_CLOSE, 0, 0);
    for (int i = 0; i < seconds * 10; ++i) {
        Sleep(100);
        if (!FindWindowA(className, nullptr)) return 0;
    }
    return 1;
}

// -- chat panes ----------------------------------------------------------------

const int kTranscriptId = 1106;
const int kInputId = 1105;
const UINT kSaveTranscriptCommand = 32790;
const UINT kCopyCommand = 57634;

// A pane's window text is its title. "CLASS" alone names the pane in view
// (the active tab, else the first pane); "CLASS|TITLE" the pane of that
// title, docked under the window of CLASS or floating in a frame of the same
// program whose caption is the title.
struct PaneSearch {
    const char* title;  // null: any
    HWND visible;
    HWND first;
};

BOOL CALLBACK FindPaneProc(HWND wnd, LPARAM param) {
    PaneSearch* search = (PaneSearch*)param;
    if (!GetDlgItem(wnd, kTranscriptId)) return TRUE;
    char text[256] = {};
    GetWindowTextA(wnd, text, sizeof text);
    if (search->title && std::strcmp(text, search->title)) return TRUE;
    if (!search->first) search->first = wnd;
    if (!search->visible && IsWindowVisible(wnd)) search->visible = wnd;
    return TRUE;
}

struct FrameSearch {
    DWORD process;
    PaneSearch* panes;
};

BOOL CALLBACK FindFrameProc(HWND wnd, LPARAM param) {
    FrameSearch* search = (FrameSearch*)param;
    DWORD process = 0;
    GetWindowThreadProcessId(wnd, &process);
    if (process == search->process) EnumChildWindows(wnd, FindPaneProc, (LPARAM)search->panes);
    return TRUE;
}

HWND FindPane(const char* spec) {
    std::string className = spec, title;
    const size_t bar = className.find('|');
    if (bar != std::string::npos) {
        title = className.substr(bar + 1);
        className.resize(bar);
    }
    HWND top = FindWindowA(className.c_str(), nullptr);
    if (!top) return nullptr;
    PaneSearch panes{bar != std::string::npos ? title.c_str() : nullptr, nullptr, nullptr};
    EnumChildWindows(top, FindPaneProc, (LPARAM)&panes);
    if (!panes.first && panes.title) {
        // Floating: the frames are top-level windows of the same program.
        FrameSearch frames{0, &panes};
        GetWindowThreadProcessId(top, &frames.process);
        EnumWindows(FindFrameProc, (LPARAM)&frames);
    }
    return panes.visible ? panes.visible : panes.first;
}

// "panes CLASS": one line per pane of the program, docked or floating:
// "TITLE|docked" or "TITLE|floating" and "|shown" while it is in view.
struct PaneList {
    HWND top;
    std::string lines;
};

BOOL CALLBACK ListPaneProc(HWND wnd, LPARAM param) {
    PaneList* list = (PaneList*)param;
    if (!GetDlgItem(wnd, kTranscriptId)) return TRUE;
    char text[256] = {};
    GetWindowTextA(wnd, text, sizeof text);
    const bool docked = GetAncestor(wnd, GA_ROOT) == list->top;
    list->lines += std::string(text) + (docked ? "|docked" : "|floating") + (IsWindowVisible(wnd) ? "|shown" : "") + "\n";
    return TRUE;
}

BOOL CALLBACK ListFrameProc(HWND wnd, LPARAM param) {
    PaneList* list = (PaneList*)param;
    DWORD process = 0, topProcess = 0;
    GetWindowThreadProcessId(wnd, &process);
    GetWindowThreadProcessId(list->top, &topProcess);
    if (process == topProcess && wnd != list->top && IsWindowVisible(wnd)) EnumChildWindows(wnd, ListPaneProc, param);
    return TRUE;
}

int ListPanes(const char* className) {
    PaneList list{FindWindowA(className, nullptr), ""};
    if (!list.top) return 1;
    EnumChildWindows(list.top, ListPaneProc, (LPARAM)&list);
    EnumWindows(ListFrameProc, (LPARAM)&list);
    std::printf("%s", list.lines.c_str());
    return 0;
}

// The pane's input line once it takes input (up to 30 seconds).
HWND FindInput(const char* className) {
    for (int i = 0; i < 300; ++i) {
        HWND pane = FindPane(className);
        HWND input = pane ? GetDlgItem(pane, kInputId) : nullptr;
        if (input && IsWindowEnabled(input)) return input;
        Sleep(100);
    }
    return nullptr;
}

int Type(const char* className, const char* text) {
    HWND input = FindInput(className);
    if (!input) return 1;
    for (const char* c = text; *c; ++c) PostMessageA(input, WM_CHAR, (unsigned char)*c, 1);
    return 0;
}

int Key(const char* className, UINT key) {
    HWND input = FindInput(className);
    if (!input) return 1;
    PostMessageA(input, WM_KEYDOWN, key, 1);
    PostMessageA(input, WM_KEYUP, key, 0xC0000001);
    return 0;
}

int Paste(const char* className, const char* text) {
    HWND input = FindInput(className);
    if (!input || !OpenClipboard(nullptr)) return 1;
    EmptyClipboard();
    const size_t length = std::strlen(text);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, length + 1);
    if (memory) {
        std::memcpy(GlobalLock(memory), text, length + 1);
        GlobalUnlock(memory);
        if (!SetClipboardData(CF_TEXT, memory)) GlobalFree(memory);
    }
    CloseClipboard();
    PostMessageA(input, WM_PASTE, 0, 0);
    return 0;
}

int Input(const char* className) {
    HWND pane = FindPane(className);
    HWND input = pane ? GetDlgItem(pane, kInputId) : nullptr;
    if (!input) return 1;
    char text[1024] = {};
    DWORD_PTR result = 0;
    // No answer is no reading: an empty line would read as an emptied input.
    if (!SendMessageTimeoutA(input, WM_GETTEXT, sizeof text, (LPARAM)text, SMTO_NORMAL, 5000, &result)) return 1;
    std::printf("%s\n", text);
    return 0;
}

int Drag(const char* className, int x1, int y1, int x2, int y2) {
    HWND pane = FindPane(className);
    HWND transcript = pane ? GetDlgItem(pane, kTranscriptId) : nullptr;
    if (!transcript) return 1;
    PostMessageA(transcript, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x1, y1));
    PostMessageA(transcript, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((x1 + x2) / 2, (y1 + y2) / 2));
    PostMessageA(transcript, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x2, y2));
    PostMessageA(transcript, WM_LBUTTONUP, 0, MAKELPARAM(x2, y2));
    return 0;
}

// "copy CLASS[|TITLE]": selects the rows the pane's transcript shows with a
// drag over them and prints what its Copy command puts on the clipboard:
// separator rows included, which a saved transcript leaves out.
int CopyShown(const char* spec) {
    HWND pane = FindPane(spec);
    HWND transcript = pane ? GetDlgItem(pane, kTranscriptId) : nullptr;
    if (!transcript) return 1;
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    RECT r = {};
    GetClientRect(transcript, &r);
    DWORD_PTR result = 0;
    auto send = [&](UINT message, WPARAM w, LPARAM l) {
        SendMessageTimeoutA(transcript, message, w, l, SMTO_NORMAL, kAnswerMs, &result);
    };
    // The press starts a selection only on a row: the first y where the
    // transcript takes the mouse is the first row's.
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    const DWORD thread = GetWindowThreadProcessId(transcript, nullptr);
    for (int y = 0; y < r.bottom; ++y) {
        send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, y));
        if (GetGUIThreadInfo(thread, &gui) && gui.hwndCapture == transcript) break;
    }
    // Points below the last row are ignored: the last one on a row ends the
    // selection.
    for (int y = 0; y < r.bottom; y += 3) send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(r.right - 1, y));
    // Released below the window: the selection stays as the moves left it.
    send(WM_LBUTTONUP, 0, MAKELPARAM(r.right - 1, r.bottom + 10));
    send(WM_COMMAND, kCopyCommand, 0);
    std::string text;
    if (OpenClipboard(nullptr)) {
        if (HANDLE data = GetClipboardData(CF_TEXT)) {
            if (const char* bytes = (const char*)GlobalLock(data)) text = bytes;
            GlobalUnlock(data);
        }
        CloseClipboard();
    }
    std::printf("%s\n", text.c_str());
    return 0;
}

struct DialogSearch {
    DWORD thread;
    HWND found;
};

// The file name field of the save dialog: the combo box's edit of the
// Explorer-style dialog, or the plain edit of the old one.
HWND FileNameField(HWND dialog) {
    HWND combo = GetDlgItem(dialog, 0x47C);
    if (combo) {
        HWND edit = FindWindowExA(combo, nullptr, "Edit", nullptr);
        return edit ? edit : combo;
    }
    return GetDlgItem(dialog, 0x480);
}

// The save dialog is the thread's visible dialog with a file name field:
// another dialog (a message box still up) is not it, and the field comes a
// moment after the dialog's own window.
BOOL CALLBACK FindSaveDialogProc(HWND wnd, LPARAM param) {
    char name[32] = {};
    GetClassNameA(wnd, name, sizeof name);
    if (!std::strcmp(name, "#32770") && IsWindowVisible(wnd) && FileNameField(wnd)) {
        ((DialogSearch*)param)->found = wnd;
        return FALSE;
    }
    return TRUE;
}

// True once the file exists and no handle holds it open. A program that
// saves creates the file before it writes into it: a file that merely
// exists may still be empty or half written.
bool WrittenAndClosed(const char* path) {
    HANDLE file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

// Puts text into a dialog's field and reads it back. A program busy for a
// few seconds is waited for: a name that never reached the field makes OK
// do nothing, and the dialog would wait for a user who is not there.
bool TypeIntoField(HWND field, const char* text) {
    for (int attempt = 0; attempt < 20 && IsWindow(field); ++attempt) {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(field, WM_SETTEXT, 0, (LPARAM)text, SMTO_NORMAL, 5000, &result);
        char got[MAX_PATH + 1] = {};
        SendMessageTimeoutA(field, WM_GETTEXT, sizeof got, (LPARAM)got, SMTO_NORMAL, 5000, &result);
        if (!std::strcmp(got, text)) return true;
        Sleep(250);
    }
    return false;
}

// A save the stand-in gave up on is cancelled, so the program is not left
// in a dialog that the next command's dialog would open inside of.
void GiveUp(HWND dialog) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)GetDlgItem(dialog, IDCANCEL));
    for (int i = 0; i < 100 && IsWindow(dialog) && IsWindowVisible(dialog); ++i) Sleep(100);
}

// Waits for the thread's save dialog, types the path into its file name
// field and confirms; 0 once the dialog has gone and, with `written`, once
// the program has also written the file and closed it. `verb` names the
// failure.
int SaveThroughDialog(DWORD thread, const char* path, const char* verb, bool written = false) {
    DialogSearch search{thread, nullptr};
    for (int i = 0; i < 300 && !search.found; ++i) {
        Sleep(100);
        EnumThreadWindows(search.thread, FindSaveDialogProc, (LPARAM)&search);
    }
    if (!search.found) {
        std::fprintf(stderr, "%s: no save dialog\n", verb);
        return 1;
    }
    if (!TypeIntoField(FileNameField(search.found), path)) {
        std::fprintf(stderr, "%s: the save dialog's name field did not take %s\n", verb, path);
        GiveUp(search.found);
        return 1;
    }
    PostMessageA(search.found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(search.found, IDOK));
    bool closed = false;
    for (int i = 0; i < 300; ++i) {
        Sleep(100);
        // The dialog first: while it is up, the file of that name may be
        // one it made to try the folder.
        closed = closed || !IsWindow(search.found) || !IsWindowVisible(search.found);
        if (closed && (!written || WrittenAndClosed(path))) return 0;
    }
    if (closed) {
        std::fprintf(stderr, "%s: %s was not written\n", verb, path);
    } else {
        std::fprintf(stderr, "%s: the save dialog stayed open\n", verb);
        GiveUp(search.found);
    }
    return 1;
}

int SaveTranscript(const char* className, const char* path) {
    HWND pane = FindPane(className);
    HWND transcript = pane ? GetDlgItem(pane, kTranscriptId) : nullptr;
    if (!transcript) {
        std::fprintf(stderr, "transcript: no pane %s\n", className);
        return 1;
    }
    // Posted: the command runs the modal save dialog.
    PostMessageA(transcript, WM_COMMAND, kSaveTranscriptCommand, 0);
    // Every pane with lines writes its transcript: exit 0 once it is there whole.
    return SaveThroughDialog(GetWindowThreadProcessId(transcript, nullptr), path, "transcript", true);
}

// Posts the command that opens a save dialog on the window's thread, then
// fills and confirms that dialog.
int SaveThroughCommand(const char* handle, const char* id, const char* path) {
    HWND wnd = (HWND)(ULONG_PTR)std::strtoul(handle, nullptr, 16);
    if (!IsWindow(wnd)) return 1;
    PostMessageA(wnd, WM_COMMAND, (WPARAM)std::strtoul(id, nullptr, 0), 0);
    // The window itself may be a visible dialog: the save dialog is the
    // one with a file name field.
    return SaveThroughDialog(GetWindowThreadProcessId(wnd, nullptr), path, "savefile");
}

// Answers a save dialog the program opens by itself, from a menu the test
// chose an item of.
int AnswerSaveDialog(const char* className, const char* path) {
    HWND top = FindWindowA(className, nullptr);
    if (!top) return 1;
    return SaveThroughDialog(GetWindowThreadProcessId(top, nullptr), path, "savedialog");
}

}  // namespace

int ListWindows(const char* className);
int PostCommand(const char* handle, const char* id);
int TypeChars(const char* handle, const char* id, const char* text);

int StandInCaptionVerb(int argc, char** argv);
int PostClose(const char* handle);
int RunInputVerb(int argc, char** argv);
int ListDialog(const char* caption);
int SetText(const char* handle, const char* text);
int Press(const char* handle);
int ListTabs(const char* handle);
int PostForeign(const char* className, const char* lParamText, int count, char** messages);
int ReadStatusBar(const char* className, const char* idText);
int ReadPriority(const char* className);
int PostCloseToOwn(const char* className, int count, char** ownClasses);
int PostForged(const char* ownClass, const char* message, const char* lParam, const char* first, const char* last,
               const char* seconds);
int DropFiles(int x, int y, int count, char** paths);
int CountGdiObjects(const char* className);

int main(int argc, char** argv) {
    if (int handled = StandInCaptionVerb(argc, argv); handled >= 0) return handled;
    if (argc >= 3 && !std::strcmp(argv[1], "dialog")) return ListDialog(argv[2]);
    if (argc >= 4 && !std::strcmp(argv[1], "puttext")) return SetText(argv[2], argv[3]);
    if (argc >= 3 && !std::strcmp(argv[1], "pushbutton")) return Press(argv[2]);
    if (argc >= 3 && !std::strcmp(argv[1], "windows")) return ListWindows(argv[2]);
    if (argc >= 3 && !std::strcmp(argv[1], "tabs")) return ListTabs(argv[2]);
    if (argc >= 5 && !std::strcmp(argv[1], "foreign")) return PostForeign(argv[2], argv[3], argc - 4, argv + 4);
    if (argc >= 8 && !std::strcmp(argv[1], "forge"))
        return PostForged(argv[2], argv[3], argv[4], argv[5], argv[6], argv[7]);
    if (argc >= 4 && !std::strcmp(argv[1], "statusbar")) return ReadStatusBar(argv[2], argv[3]);
    if (argc >= 3 && !std::strcmp(argv[1], "priority")) return ReadPriority(argv[2]);
    if (argc >= 5 && !std::strcmp(argv[1], "dropfiles"))
        return DropFiles(std::atoi(argv[2]), std::atoi(argv[3]), argc - 4, argv + 4);
    if (argc >= 4 && !std::strcmp(argv[1], "closeown")) return PostCloseToOwn(argv[2], argc - 3, argv + 3);
    if (argc >= 3 && !std::strcmp(argv[1], "gdi")) return CountGdiObjects(argv[2]);
    if (argc >= 4 && !std::strcmp(argv[1], "command")) return PostCommand(argv[2], argv[3]);
    if (argc >= 5 && !std::strcmp(argv[1], "chars")) return TypeChars(argv[2], argv[3], argv[4]);
    if (argc >= 3 && !std::strcmp(argv[1], "closewin")) return PostClose(argv[2]);
    if (argc >= 5 && (!std::strcmp(argv[1], "window") || !std::strcmp(argv[1], "hang") ||
                      !std::strcmp(argv[1], "deaf"))) {
        g_log = argv[3];
        return Window(argv[2], std::atoi(argv[4]),
                      !std::strcmp(argv[1], "hang")   ? Listening::Nothing
                      : !std::strcmp(argv[1], "deaf") ? Listening::NeverAnswering
                                                      : Listening::All);
    }
    if (argc >= 6 && !std::strcmp(argv[1], "slow")) {
        g_log = argv[3];
        g_whole = true;
        g_holdFirstMs = (DWORD)std::strtoul(argv[5], nullptr, 10);
        return Window(argv[2], std::atoi(argv[4]));
    }
    if (argc >= 5 && !std::strcmp(argv[1], "sendbytes")) {
        HWND wnd = FindWindowA(argv[2], nullptr);
        if (!wnd) return 1;
        std::string bytes = Unescaped(argv[4]);
        for (long times = argc >= 6 ? std::strtol(argv[5], nullptr, 10) : 1, copy = bytes.size(); times > 1; --times)
            bytes.append(bytes, 0, std::size_t(copy));
        COPYDATASTRUCT record{(ULONG_PTR)std::strtoul(argv[3], nullptr, 10), (DWORD)bytes.size(),
                              bytes.empty() ? nullptr : &bytes[0]};
        DWORD_PTR result = 0;
        return SendMessageTimeoutA(wnd, WM_COPYDATA, 0, (LPARAM)&record, SMTO_NORMAL, kAnswerMs, &result) ? 0 : 1;
    }
    if (argc >= 4 && !std::strcmp(argv[1], "close")) return Close(argv[2], std::atoi(argv[3]));
    if (argc >= 3 && !std::strcmp(argv[1], "find")) return FindWindowA(argv[2], nullptr) ? 0 : 1;
    if (argc >= 4 && !std::strcmp(argv[1], "answer")) {
        HWND wnd = FindWindowA(argv[2], nullptr);
        if (!wnd) return 1;
        DWORD_PTR answer = 0;
        const DWORD begin = GetTickCount();
        const BOOL answered =
            SendMessageTimeoutA(wnd, WM_NULL, 0, 0, SMTO_NORMAL, (UINT)std::atoi(argv[3]) * 1000, &answer) != 0;
        std::printf("%lu\n", (unsigned long)(GetTickCount() - begin));
        std::fflush(stdout);
        return answered ? 0 : 1;
    }
    if (argc >= 5 && !std::strcmp(argv[1], "send")) {
        HWND wnd = FindWindowA(argv[2], nullptr);
        if (!wnd) {
            std::fprintf(stderr, "send: no %s window\n", argv[2]);
            return 1;
        }
        const long times = argc >= 6 ? std::strtol(argv[5], nullptr, 10) : 1;
        const std::string pattern = argv[4];
        const size_t mark = pattern.find("{}");
        for (long i = 0; i < times; ++i) {
            std::string text = pattern;
            if (argc >= 6 && mark != std::string::npos) text.replace(mark, 2, std::to_string(i));
            COPYDATASTRUCT record{(ULONG_PTR)std::strtoul(argv[3], nullptr, 10), (DWORD)text.size(), &text[0]};
            DWORD_PTR result = 0;
            // A busy program on a loaded machine may take its time; a test
            // that gets 1 here knows the record was not taken.
            const DWORD start = GetTickCount();
            if (SendMessageTimeoutA(wnd, WM_COPYDATA, 0, (LPARAM)&record, SMTO_NORMAL, kAnswerMs, &result)) continue;
            std::fprintf(stderr, "send: %s number %ld not taken after %lu ms, error %lu\n", argv[3], i + 1,
                         (unsigned long)(GetTickCount() - start), (unsigned long)GetLastError());
            return 1;
        }
        return 0;
    }
    if (argc >= 6 && !std::strcmp(argv[1], "sendfrom")) {
        HWND wnd = FindWindowA(argv[2], nullptr);
        if (!wnd) {
            std::fprintf(stderr, "sendfrom: no %s window\n", argv[2]);
            return 1;
        }
        HWND own = nullptr;
        HWND from = wnd;
        if (!std::strcmp(argv[5], "own")) {
            own = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr),
                                  nullptr);
            from = own;
        }
        std::string text = argv[4];
        COPYDATASTRUCT record{(ULONG_PTR)std::strtoul(argv[3], nullptr, 10), (DWORD)text.size(), &text[0]};
        DWORD_PTR result = 0;
        const BOOL taken = SendMessageTimeoutA(wnd, WM_COPYDATA, (WPARAM)from, (LPARAM)&record, SMTO_NORMAL, kAnswerMs,
                                               &result);
        if (own) DestroyWindow(own);
        return taken ? 0 : 1;
    }
    if (argc >= 5 && !std::strcmp(argv[1], "post")) {
        HWND wnd = FindWindowA(argv[2], nullptr);
        if (!wnd) {
            std::fprintf(stderr, "post: window %s is gone (none of that class)\n", argv[2]);
            return StandInGone;
        }
        return PostTo(wnd, (UINT)std::strtoul(argv[3], nullptr, 0), (WPARAM)std::strtoul(argv[4], nullptr, 0), "post",
                      argv[2]);
    }
    if (argc >= 4 && !std::strcmp(argv[1], "text")) {
        HWND wnd = FindWindowA(argv[2], nullptr);
        HWND child = wnd ? GetDlgItem(wnd, (int)std::strtol(argv[3], nullptr, 0)) : nullptr;
        if (!child) return 1;
        char text[1024] = {};
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutA(child, WM_GETTEXT, sizeof text, (LPARAM)text, SMTO_NORMAL, kAnswerMs, &result))
            return 1;
        std::printf("%s\n", text);
        return 0;
    }
    if (argc >= 4 && !std::strcmp(argv[1], "type")) return Type(argv[2], argv[3]);
    if (argc >= 4 && !std::strcmp(argv[1], "key")) return Key(argv[2], (UINT)std::strtoul(argv[3], nullptr, 0));
    if (argc >= 4 && !std::strcmp(argv[1], "paste")) return Paste(argv[2], argv[3]);
    if (argc >= 3 && !std::strcmp(argv[1], "input")) return Input(argv[2]);
    if (argc >= 7 && !std::strcmp(argv[1], "drag"))
        return Drag(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
    if (argc >= 4 && !std::strcmp(argv[1], "transcript")) return SaveTranscript(argv[2], argv[3]);
    if (argc >= 3 && !std::strcmp(argv[1], "panes")) return ListPanes(argv[2]);
    if (argc >= 3 && !std::strcmp(argv[1], "copy")) return CopyShown(argv[2]);
    if (argc >= 2 && !std::strcmp(argv[1], "clipboard")) return PrintClipboard();
    if (argc >= 5 && !std::strcmp(argv[1], "savefile")) return SaveThroughCommand(argv[2], argv[3], argv[4]);
    if (argc >= 4 && !std::strcmp(argv[1], "savedialog")) return AnswerSaveDialog(argv[2], argv[3]);
    if (argc >= 4 && !std::strcmp(argv[1], "click")) {
        HWND pane = FindPane(argv[2]);
        const int id = (int)std::strtol(argv[3], nullptr, 0);
        HWND button = pane ? GetDlgItem(pane, id) : nullptr;
        return button && PostMessageA(pane, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)button) ? 0 : 1;
    }
    if (int answer = RunInputVerb(argc, argv); answer >= 0) return answer;
    std::fprintf(stderr, "usage: standin window|close|find|send|text|type|key|paste|input|transcript|panes ...\n");
    return 2;
}
