/*
 * Talks to two outside programs over DDE in two different ways. The conferencing link works on the
 * caller's thread: Start looks the program up in the registry, tries to connect, launches it if
 * that fails and keeps trying; Call and the destructor then send commands, and Forget resets the
 * names and flags after a failure or a disconnect. Slide lists go through Queue into a deque, from
 * which SendNextSlideList runs Send for one list at a time on another thread, its completion
 * starting the next.
 */
#include "OutsideLinks.h"

#include <deque>
#include <vector>

#include "AfxDdeOffThread.h"
#include "AfxOffThread.h"
#include "OutsideLinkRules.h"
#include "StartWait.h"

namespace {

enum { IdsNotFound = 228, IdsUnableToStart = 230, IdsNotCompatible = 231 };

std::vector<std::string> SubkeyNames(HKEY key) {
    std::vector<std::string> names;
    char name[256];
    for (DWORD index = 0;; ++index) {
        // RegEnumKeyExA overwrites size with the length of the name it returned, so it is set back
        // for each key; otherwise a longer name after a short one would fail and end the list
        // early.
        DWORD size = sizeof name;
        if (RegEnumKeyExA(key, index, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.push_back(std::string(name, size));
    }
    return names;
}

bool ReadValue(HKEY key, const char* name, std::string* out) {
    char value[257] = {};
    DWORD size = 256, type = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, (BYTE*)value, &size) != ERROR_SUCCESS) return false;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
    // Registry strings may lack their closing zero. One that fills all 256 bytes gets it in the
    // spare byte value[256]; a longer one has already failed in the query.
    value[size < 256 ? size : 256] = 0;
    *out = value;
    return true;
}

HINSTANCE Module() { return GetModuleHandleA(nullptr); }

}  // namespace

CConferenceLink::~CConferenceLink() {
    // A program that Start launched is told to hang up and quit; one that was already running gets
    // no Quit from here.
    if (m_started) {
        Execute("HangUp", 0);
        Execute("HangUp", 0);
        Execute("Quit", 0);
        Close();
    }
    Forget();
}

void CConferenceLink::Forget() {
    m_program.clear();
    m_programCopy.clear();
    m_topic.clear();
    m_path.clear();
    m_connected = m_started = m_opened = 0;
}

bool CConferenceLink::FindProgram(const std::string& name) {
    m_program.clear(), m_programCopy.clear(), m_topic.clear(), m_path.clear();
    HKEY software;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &software) != ERROR_SUCCESS) return false;
    std::vector<CVendorKey> vendors;
    for (const std::string& vendorName : SubkeyNames(software)) {
        CVendorKey vendor;
        vendor.name = vendorName;
        HKEY key;
        vendor.opened = RegOpenKeyExA(software, vendorName.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS;
        if (vendor.opened) {
            vendor.programs = SubkeyNames(key);
            RegCloseKey(key);
        }
        vendors.push_back(vendor);
        // The unopened vendor is pushed before the loop stops, so FindProgramKey can still match
        // the vendors ahead of it and then end there.
        if (!vendor.opened) break;
    }
    RegCloseKey(software);
    std::string vendor, program;
    if (!FindProgramKey(vendors, name, &vendor, &program)) return false;
    std::string settingsPath = "Software\\" + vendor + "\\" + program + "\\Settings";
    HKEY settings;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, settingsPath.c_str(), 0, KEY_READ, &settings) != ERROR_SUCCESS) return false;
    std::string path, topic;
    bool found = ReadValue(settings, "Path", &path) && ReadValue(settings, "Topic", &topic);
    RegCloseKey(settings);
    if (!found) return false;
    m_path = path, m_topic = topic, m_program = m_programCopy = program;
    return true;
}

bool CConferenceLink::Start(const std::string& name, const std::string& userText) {
    // The wait for a starting program dispatches messages: a second Start
    // from the menu meanwhile is refused.
    CStartWaitGuard guard(&m_starting);
    if (!guard.Entered()) return false;
    if (m_program.empty() && !FindProgram(name)) {
        ShowFailure(IdsNotFound, name);
        Forget();
        return false;
    }
    // A repeated Start, or one after a disconnect, finds the earlier DDE instance still open; it
    // is closed before a new one is made.
    if (m_opened) Close();
    if (!Open(Module(), nullptr)) {
        Forget();
        return false;
    }
    m_opened = 1;
    if (!Connect(m_program.c_str(), m_topic.c_str(), nullptr)) {
        std::string command = ConferenceCommandLine(m_path, m_program);
        if (WinExec(command.c_str(), SW_SHOW) < 32) {
            ShowFailure(IdsUnableToStart, m_program);
            Forget();
            Close();
            return false;
        }
        m_started = 1;
        // Asked twice a second while the program comes up; messages keep
        // flowing meanwhile. A request to quit ends the wait quietly.
        DWORD begin = GetTickCount();
        bool connected = false;
        // The unsigned difference stays right when the tick counter wraps to zero. At 500 ms a
        // round, 15000 ms allow about 30 tries.
        while (!connected && GetTickCount() - begin < StartMilliseconds) {
            if (!PumpMessagesWhileWaiting(PollMilliseconds)) {
                Forget();
                Close();
                return false;
            }
            connected = Connect(m_program.c_str(), m_topic.c_str(), nullptr);
        }
        if (!connected) {
            ShowFailure(IdsNotCompatible, m_program);
            Forget();
            Close();
            return false;
        }
    }
    // The length counts the closing zero: "abc" goes as 4 bytes, and the "1" below as 2.
    Poke("UserID", userText.c_str(), (DWORD)userText.size() + 1, 0);
    Poke("AutoAnswer", "1", 2, 0);
    m_connected = 1;
    return true;
}

void CConferenceLink::Call(const std::string& address, const std::string& memberName) {
    Execute("HangUp", 0);
    std::string command = "Call " + address + "," + memberName;
    Execute(command.c_str(), 0);
}

void CConferenceLink::OnDisconnected(const char* topic) {
    if (!topic || m_topic != topic) return;
    Forget();
    // Forget cleared this flag, but the DDE instance is still open, so it is set again for the
    // next Start to close.
    m_opened = 1;
}

int CSlideShowLink::Send(const std::string& commands) {
    int failed = 0;
    if (!AfxDdeExecuteAll("Vistrel", "SlideShow", SplitSlideCommands(commands), ExecuteMilliseconds, &failed)) {
        OutputDebugStringA("Slide show: no DDE session with the slide-show program could be made\n");
        return 0;
    }
    for (int i = 0; i < failed; ++i)
        OutputDebugStringA("Slide show: a message could not be sent to the slide-show program\n");
    return 1;
}

namespace {

// The lists waiting for the one on its way (window thread only).
std::deque<std::string> g_slideLists;
bool g_slideListOnItsWay = false;

void SendNextSlideList() {
    if (g_slideListOnItsWay || g_slideLists.empty()) return;
    const std::string list = std::move(g_slideLists.front());
    g_slideLists.pop_front();
    // Past its time (every piece timing out, and the connect) the list is
    // given up on, and the next goes.
    const DWORD limit = DWORD(SplitSlideCommands(list).size() + 2) * CSlideShowLink::ExecuteMilliseconds;
    // One at a time; every DDE step of the job has its own time-out.
    static AfxOffThreadQuota slideLists(1);
    // The flag takes the result of the start: if the job is not taken it stays false, and the
    // list, already popped, is gone. For 3 pieces the limit is (3 + 2) * 5000 = 25000 ms.
    g_slideListOnItsWay = AfxRunOffThread(slideLists, [list] { CSlideShowLink::Send(list); }, limit, [](bool) {
        g_slideListOnItsWay = false;
        SendNextSlideList();
    });
    if (!g_slideListOnItsWay) OutputDebugStringA("Slide show: a command list was dropped\n");
}

}  // namespace

void CSlideShowLink::Queue(const std::string& commands) {
    // The list being sent has left the deque, so eight may wait besides it; a ninth waiting one is
    // refused.
    if (g_slideLists.size() >= MaxWaitingLists) {
        OutputDebugStringA("Slide show: a command list was dropped\n");
        return;
    }
    g_slideLists.push_back(commands);
    SendNextSlideList();
}
