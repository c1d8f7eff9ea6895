// "standin statusbar CLASS ID": the text of the status bar (the child of
// that control id) of the top-level window of that class, read as an
// accessibility reader reads another program's status bar: it places a
// buffer in the program's process (VirtualAllocEx), asks the bar's text
// length and text of its first part into it (SB_GETTEXTLENGTH, SB_GETTEXT)
// and reads the buffer back (ReadProcessMemory). Prints the text on a line
// of its own and answers 0; 1 when there is no such window, 2 when the
// program's memory could not be used or the bar did not answer.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const UINT kAnswerMs = 10000;

bool Ask(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR* answer) {
    return SendMessageTimeoutA(wnd, message, wParam, lParam, SMTO_NORMAL, kAnswerMs, answer) != 0;
}

}  // namespace

int ReadStatusBar(const char* className, const char* idText) {
    HWND top = FindWindowA(className, nullptr);
    HWND bar = top ? GetDlgItem(top, (int)std::strtol(idText, nullptr, 0)) : nullptr;
    if (!bar) return 1;
    DWORD process = 0;
    GetWindowThreadProcessId(bar, &process);
    HANDLE program = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
    if (!program) return 2;
    int code = 2;
    DWORD_PTR length = 0;
    if (Ask(bar, SB_GETTEXTLENGTHA, 0, 0, &length)) {
        // The low word is the length, without the terminating zero.
        const SIZE_T size = LOWORD(length) + 1;
        void* remote = VirtualAllocEx(program, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (remote) {
            std::vector<char> text(size, '\0');
            DWORD_PTR answer = 0;
            SIZE_T read = 0;
            if (Ask(bar, SB_GETTEXTA, 0, (LPARAM)remote, &answer) &&
                ReadProcessMemory(program, remote, text.data(), size, &read) && read == size) {
                text.back() = '\0';
                std::printf("%s\n", text.data());
                code = 0;
            }
            VirtualFreeEx(program, remote, 0, MEM_RELEASE);
        }
    }
    CloseHandle(program);
    return code;
}

// "standin priority CLASS": the priority class of the program that owns
// the top-level window of that class, as a task manager reads it: "normal",
// "high" or the number. Answers 0; 1 when there is no such window, 2 when
// the program could not be asked.
int ReadPriority(const char* className) {
    HWND top = FindWindowA(className, nullptr);
    if (!top) return 1;
    DWORD process = 0;
    GetWindowThreadProcessId(top, &process);
    HANDLE program = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, process);
    if (!program) return 2;
    const DWORD priority = GetPriorityClass(program);
    CloseHandle(program);
    if (!priority) return 2;
    if (priority == NORMAL_PRIORITY_CLASS) std::printf("normal\n");
    else if (priority == HIGH_PRIORITY_CLASS) std::printf("high\n");
    else std::printf("0x%lx\n", (unsigned long)priority);
    return 0;
}
