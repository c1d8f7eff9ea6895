#include "ChatClientLaunch.h"

#include "AfxOffThread.h"
#include "AfxOtherPrograms.h"
#include "ChatClientLink.h"
#include "PwMessageBox.h"
#include "PwUiTrace.h"

namespace {

const char kChatClientKey[] = "Software\\Talmeny\\Mirevale\\";
// How long the chat client may take to take a room.
const UINT kGoToRoomSendMs = 10000;

void Start(HWND owner, const std::string& program, const std::string& arguments) {
    PwUiTrace("ChatClient start %s %s", program.c_str(), arguments.c_str());
    AfxShellExecute(owner, "open", program.c_str(), arguments.empty() ? nullptr : arguments.c_str(), nullptr,
                    SW_SHOWNORMAL);
}

}  // namespace

std::string GetChatClientPath() {
    // Read access is all it needs; asking for more fails for a standard
    // user and would report the chat client as missing.
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, kChatClientKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::string();
    char value[256] = {};
    LONG size = 255;
    LONG result = ::RegQueryValueA(key, "PathExe", value, &size);
    ::RegCloseKey(key);
    if (result != ERROR_SUCCESS) return std::string();
    value[sizeof value - 1] = 0;
    return WithoutQuotes(value);
}

void ShowNotInstalled() {
    PwMessageBox("You do not have Zu Chat installed on this computer!    \n"
                 "Download your free copy from http://www.zuchat.example/ now.");
}

void LaunchChatClient(HWND owner) {
    std::string program = GetChatClientPath();
    if (program.empty()) {
        ShowNotInstalled();
        return;
    }
    Start(owner, program, std::string());
}

int GoToRoom(HWND sender, int rep, const std::string& room) {
    // The room is the server's answer: what is not a web page goes to no
    // chat client, running or started.
    const bool handOn = IsRoomToHandOn(room);
    if (!handOn) PwUiTrace("ChatClient RoomRefused %.200s", room.c_str());
    if (HWND chatClient = ::FindWindowA("ZuFrame", nullptr)) {
        if (!handOn) return 0;
        const std::string text = GotoRoomText(rep, room);
        PwUiTrace("ChatClient copy %s", text.c_str());
        // Any program may hold a window of that class and take its time:
        // the record waits for it on a thread of its own, the tracker
        // answering meanwhile.
        const DWORD code = GotoRoomCode();
        // The send's time-out bounds each job; a few at once at most.
        static AfxOffThreadQuota goToRoomSends(2);
        AfxRunOffThread(
            goToRoomSends, [chatClient, sender, code, text] {
                COPYDATASTRUCT copy;
                copy.dwData = code;
                copy.cbData = DWORD(text.size());
                copy.lpData = (void*)text.c_str();
                AfxSendFromOffThread(chatClient, WM_COPYDATA, (WPARAM)sender, (LPARAM)&copy, SMTO_ABORTIFHUNG,
                                     kGoToRoomSendMs);
            },
            kGoToRoomSendMs + 1000, [](bool) {});
        return 1;
    }
    std::string program = GetChatClientPath();
    if (program.empty()) {
        ShowNotInstalled();
        return 0;
    }
    // A room that is refused, or that could split or extend the command
    // line, does not go on it: the chat client starts without a place.
    Start(sender, program, StartArguments(room));
    return 1;
}
