// pwprobe: the tracker's engine in a console program, until pingwell.exe
// exists. It loads a settings file, signs on as the main frame would
// (proxies, login ticket, the sign-on session with its timers) and prints
// every routed event, message box (answered OK) and request the session
// makes of the frame, one line each; never a password.
//
//   pwprobe --settings FILE.ini [--debug-ini TMYDEBUG.INI]
//
// Input lines: signon | token SERVER:NAME;PASSWORD | ticket NAME PASSWORD |
// find TYPE | service CHANNEL CODE TEXT | data TARGET REQUEST HEX [TEXT] |
// locate NAME | attribute ID SIZE | proxypassword TEXT | ownid | quit
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "AfxMessageBox.h"
#include "ClientApi.h"
#include "LoginTicket.h"
#include "LoginTicketClient.h"
#include "ProtocolAdapter.h"
#include "ProtocolReceivers.h"
#include "PwMessageBox.h"
#include "Settings.h"
#include "SignOnFrame.h"
#include "SignOnSession.h"
#include "TmyDebug.h"

namespace {

// Runs the sign-on session and the protocol adapter from text commands on standard input. A reader
// thread posts each line to a message-only window, whose procedure executes it on the main thread,
// where the session's timers arrive too; commands and timers therefore never overlap between
// threads. Probe is frame, receiver and dispatcher at once, so what the session and adapter call
// back ends in its printing methods, and some calls are passed on to the session. The window must
// exist before Probe sets a timer, and g_probe must be set before the message loop starts.
const UINT kInputMessage = WM_APP + 1;
// Set once in main, before Probe is built; Probe's SetTimer and KillTimer attach their timers to
// it.
HWND g_window = nullptr;

// The flush matters when output goes to a pipe: without it lines would sit in the buffer while the
// other end waits for them.
void Print(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Two lowercase digits per byte, high half first, so 0x1f gives "1f". With length 0 the data
// pointer is not touched.
std::string Hex(const unsigned char* data, std::uint32_t length) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::uint32_t i = 0; i < length; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

// Line breaks become '|' so that a box stays on one output line. The return value is the answer
// the caller gets, as if OK had been pressed.
int PrintBox(const std::string& caption, const std::string& text) {
    std::string shown = text;
    for (char& c : shown)
        if (c == '\n') c = '|';
    Print("BOX " + caption + ": " + shown);
    return PwIdOk;
}

class Probe : public ISignOnFrame, public IImReceiver, public IServiceDispatcher {
public:
    // The session gets the settings pointer and this while Probe is still being built, and the
    // file is loaded only afterwards in the body. The two intervals are turned from seconds into
    // milliseconds. Receiver and dispatcher are attached here, ahead of Start.
    explicit Probe(const std::string& settingsFile)
        : settings_(settingsFile),
          session_(&settings_, this, unsigned(PwRetrySeconds()) * 1000, unsigned(PwReconnectWindowSeconds()) * 1000) {
        settings_.Load();
        adapter_.AttachReceiver(this);
        adapter_.AttachDispatcher(this);
    }
    // Shutdown runs in the destructor body, while the session and settings that the callbacks use
    // still exist.
    ~Probe() override { adapter_.Shutdown(); }

    bool Start() { return adapter_.Start(64) == 1; }
    CAutoSignOnSession& Session() { return session_; }
    CProtocolAdapter& Adapter() { return adapter_; }
    CIniSettings& Settings() { return settings_; }

    // -- the main frame's sign-on --------------------------------------
    void UseRoute() {
        // Chosen anew at each SignOn, so a changed setting counts from the next attempt. Value 1
        // is SOCKS, version 4 for protocol 0 and version 5 otherwise; 2 connects directly on port
        // 21; 3 goes through the HTTPS proxy; other values connect directly.
        switch (settings_.GetUseSocksProxy()) {
        case 1:
            if (settings_.GetProtocol() == 0)
                adapter_.UseSocks4(settings_.GetServer(), std::uint16_t(settings_.GetPort()), settings_.GetSocks4UserId());
            else
                adapter_.UseSocks5(settings_.GetServer(), std::uint16_t(settings_.GetPort()),
                                   settings_.GetSocks5NamePassword(), settings_.GetSocks5Name(),
                                   settings_.GetSocks5Password(), std::uint16_t(settings_.GetSocks5NameResolution()));
            break;
        case 2:
            adapter_.UseDirectPort(21);
            break;
        case 3:
            adapter_.UseHttps(settings_.GetHttpsServer(), std::uint16_t(settings_.GetHttpsPort()));
            break;
        default:
            adapter_.UseDirect();
            break;
        }
    }

    // Returns 1 when the adapter accepts the sign-on and 0 otherwise. Either way the session is
    // told before the return, with the name as passed in and not the rewritten one.
    int SignOn(const std::string& name, const std::string& password, int signInFlag, int mode) override {
        Print("FRAME SignOn " + name + " mode=" + std::to_string(mode));
        UseRoute();
        std::string canonical;
        // Drops spaces and tabs and lowers A to Z: "Ann Lee@Buddy" becomes "annlee@buddy".
        for (char c : name)
            if (c != ' ' && c != '\t') canonical += char(c >= 'A' && c <= 'Z' ? c + 32 : c);
        std::string signOnName = name, secret = password;
        // A password that already is a ticket goes out unchanged with the name as given, and no
        // new ticket is requested.
        bool ticketUsed = IsLoginTicket(password) != 0;
        if (!ticketUsed) {
            std::string cut = canonical;
            std::size_t buddy = canonical.find("@buddy");
            // "annlee@buddy" is cut to "annlee". A name with a different suffix keeps its '@',
            // fails the next test and signs on with its plain password.
            if (buddy != std::string::npos) cut = canonical.substr(0, canonical.find('@'));
            if (cut.find('@') == std::string::npos) {
                CLoginTicketClient client(settings_.GetTicketServer(), PwTicketSeconds());
                std::string ticket = client.RequestTicket(cut, password);
                Print(std::string("FRAME Ticket ") + (ticket.empty() ? "none" : "fetched"));
                if (!ticket.empty()) {
                    // Name and secret change together: a fetched ticket goes with the "@buddy"
                    // form of the name. If the ticket is empty, both keep their original values
                    // and the sign-on is still tried.
                    signOnName = cut + "@buddy";
                    secret = ticket;
                    ticketUsed = true;
                }
            }
        }
        int result = adapter_.SignOn(settings_.GetCommunity(), signOnName, secret, settings_.GetCommunityUrl());
        Print("FRAME SignOnResult " + std::to_string(result));
        if (result == 0) {
            // After a ticket sign-on the session receives an empty password and a zero flag, so
            // the ticket is not handed on as if it were the user's password.
            ticketUsed ? session_.OnSignedOn(name, "", 0, 1) : session_.OnSignedOn(name, password, signInFlag, 1);
            std::uint32_t channel = 0, value = 0;
            std::uint16_t type = PwServiceBuddyList;
            // The buddy list lookup is a report only: if it fails, the line is missing but the
            // sign-on still returns 1.
            if (adapter_.Request(&channel, &type, &value) == 0) Print("FRAME BuddyListChannel " + std::to_string(channel));
            return 1;
        }
        // The session gets the password as passed in, even if a fetched ticket was what the
        // adapter refused.
        session_.OnSignOnError(result, name, password, signInFlag);
        return 0;
    }
    // Reads the stored name, password and flag at the time of the call, so it uses the settings as
    // they are now.
    int SignOnStored(int mode) override {
        return SignOn(settings_.GetLastName(), settings_.GetPassword(), settings_.GetShowSignOn(), mode);
    }
    void SaveList() override { Print("FRAME SaveList"); }
    void LoadList() override { Print("FRAME LoadList"); }
    void OnListLoaded() override { Print("FRAME OnListLoaded"); }
    void NotifyListChanged() override { Print("FRAME ListChanged"); }
    void ShowStatus() override { Print("FRAME ShowStatus"); }
    void SetStatusText(const std::string& text) override { Print("FRAME Status " + text); }
    void SetSignOnCommandsAllowed(int allowed) override { Print("FRAME CommandsAllowed " + std::to_string(allowed)); }
    // Returns the id the session asked for, or 0 if Windows refuses the timer. For a timer tied to
    // a window, the same id comes back as wParam of WM_TIMER. The leading :: is needed because
    // this method hides the Windows function of that name.
    unsigned SetTimer(unsigned id, unsigned ms) override {
        Print("FRAME SetTimer " + std::to_string(id) + " " + std::to_string(ms));
        return ::SetTimer(g_window, id, ms, nullptr) ? id : 0;
    }
    void KillTimer(unsigned id) override {
        Print("FRAME KillTimer " + std::to_string(id));
        ::KillTimer(g_window, id);
    }
    // Prints the request and answers Cancel at once, so no dialog holds up the message loop.
    int ShowServerInaccessible(int mode) override {
        Print("FRAME ServerInaccessible " + std::to_string(mode));
        return PwIdCancel;
    }
    void ShowSignInDialog(const std::string& name, const std::string&, int savePassword) override {
        Print("FRAME SignInDialog " + name);
    }

    // -- the instant-message manager's side ----------------------------
    void OnMemberData(std::uint32_t senderId, const std::string& senderName, std::uint16_t senderType,
                      std::uint32_t recipientId, std::uint16_t requestNumber, const std::string& text,
                      const unsigned char* data, std::uint32_t length) override {
        Print("EVENT MemberData from=" + senderName + " request=" + std::to_string(requestNumber) + " text=" + text +
              " data=" + Hex(data, length));
    }
    void OnConferenceUnsupported(std::uint32_t, const std::string& senderName) override {
        Print("EVENT ConferenceUnsupported from=" + senderName);
    }
    void OnConferenceInviteIm(int, std::uint32_t, const std::string& senderName, const std::string& room,
                              const std::string& text) override {
        Print("EVENT ConferenceInvite from=" + senderName + " room=" + room + " text=" + text);
    }
    void OnConferenceInviteAnswer(std::uint32_t, const std::string& senderName, const std::string& room,
                                  const std::string& text, const unsigned char*, std::size_t restLength) override {
        Print("EVENT ConferenceAnswer from=" + senderName + " room=" + room + " rest=" + std::to_string(restLength));
    }
    void OnDeliveryFailed(std::uint32_t target, int code) override {
        Print("EVENT DeliveryFailed target=" + std::to_string(target) + " code=" + std::to_string(code));
    }
    void OnMemberSearchResult(std::uint32_t count, std::uint32_t index, std::uint32_t requestValue,
                              std::uint32_t memberId, const std::string& name, const std::string& second,
                              const std::string& third, std::uint16_t type, const std::string& fourth,
                              std::uint8_t community) override {
        Print("EVENT Search count=" + std::to_string(count) + " index=" + std::to_string(index) + " name=" + name +
              " type=" + std::to_string(type) + " place=" + fourth + " community=" + std::to_string(community));
    }
    // The caller gets a pointer to Probe's own member and must not delete it or keep it longer
    // than Probe lives.
    CSettings* GetSettings() override { return &settings_; }

    // -- the service dispatcher's side ---------------------------------
    void OnLogonRefused(const std::string& host, int code) override {
        Print("EVENT LogonRefused host=" + host + " code=" + std::to_string(code));
        // This callback carries no name or password, so the session is given the stored ones, and
        // then takes the same path as after a failed SignOn.
        session_.OnSignOnError(code, settings_.GetLastName(), settings_.GetPassword(), settings_.GetShowSignOn());
    }
    void DispatchServiceData(std::uint32_t channel, std::uint16_t serviceType, std::uint16_t messageType,
                             const std::string& text, const unsigned char*, std::uint32_t length,
                             std::uint32_t reference) override {
        // This message carries a password in its text. It goes to the session and returns before
        // the general print below, which would show the text. The second argument is true once the
        // adapter has a nonzero own id.
        if (serviceType == PwServicePassword && messageType == 9) {
            bool taken = session_.TakeServerPassword(text, adapter_.GetOwnId() != 0);
            Print(std::string("EVENT ServerPassword ") + (taken ? "taken" : "refused"));
            return;
        }
        Print("EVENT ServiceData channel=" + std::to_string(channel) + " type=" + std::to_string(serviceType) +
              " kind=" + std::to_string(messageType) + " text=" + text + " length=" + std::to_string(length));
    }
    void OnServiceOpened(std::uint32_t channel, std::uint16_t serviceType) override {
        Print("EVENT ServiceAdded channel=" + std::to_string(channel) + " type=" + std::to_string(serviceType));
    }
    void OnServiceClosed(std::uint32_t channel, std::uint16_t serviceType) override {
        Print("EVENT ServiceRemoved channel=" + std::to_string(channel) + " type=" + std::to_string(serviceType));
    }

private:
    // The order of these members matters: the session is built with a pointer to the settings, so
    // they come first, and destruction runs in reverse, the adapter going before the session.
    CIniSettings settings_;
    CAutoSignOnSession session_;
    CProtocolAdapter adapter_;
};

// Points to the Probe local to main and does not own it; null before that object is built and
// again once the loop has ended.
Probe* g_probe = nullptr;

// Takes what the earlier reads left of the line and removes one separating space, so further
// leading spaces and those inside the text survive.
std::string Rest(std::istringstream& in) {
    std::string rest;
    std::getline(in, rest);
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    return rest;
}

// Reads pairs of digits and ignores an odd last one: "0aff1" gives the two bytes 0x0a and 0xff.
std::string Unhex(const std::string& hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out += char(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16));
    return out;
}

// Executes one input line. Verbs that set no result report 0; quit and unknown verbs return early
// without a RESULT line.
void Run(const std::string& line) {
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    Probe& p = *g_probe;
    int result = 0;
    if (verb == "quit") {
        // As the main frame does at exit.
        p.Settings().Save();
        // Makes GetMessage in main return 0, which ends the loop; Probe is then destroyed as main
        // returns.
        PostQuitMessage(0);
        return;
    } else if (verb == "signon") {
        result = p.SignOnStored(0);
    } else if (verb == "token") {
        result = p.Session().StartWithToken(Rest(in));
    } else if (verb == "ticket") {
        std::string name;
        in >> name;
        // Fetches a ticket without signing on, which tests the ticket server separately from the
        // adapter.
        CLoginTicketClient client(p.Settings().GetTicketServer(), PwTicketSeconds());
        std::string ticket = client.RequestTicket(name, Rest(in));
        // A ticket is a credential: only its length and shape are shown.
        Print("TICKET length=" + std::to_string(ticket.size()) + " shape=" + std::to_string(IsLoginTicket(ticket)));
    } else if (verb == "find") {
        unsigned type = 0;
        in >> type;
        std::uint32_t channel = 0, value = 0;
        // Request gets a pointer to this copy, so FOUND prints the type that was typed whatever
        // Request writes back.
        std::uint16_t t = std::uint16_t(type);
        result = p.Adapter().Request(&channel, &t, &value);
        Print("FOUND type=" + std::to_string(type) + " channel=" + std::to_string(channel));
    } else if (verb == "service") {
        unsigned channel = 0, code = 0;
        in >> channel >> code;
        result = p.Adapter().Send(channel, std::uint16_t(code), Rest(in), nullptr, 0, 7);
    } else if (verb == "data") {
        unsigned target = 0, request = 0;
        std::string hex;
        in >> target >> request >> hex;
        // A lone "-" means no bytes. The field cannot just be left out, since the first word of
        // the text would then be read as hex.
        std::string bytes = Unhex(hex == "-" ? "" : hex);
        std::string text = Rest(in);
        // "repeat:300" becomes 300 times 'x', so a long text can be sent from a short input line;
        // 7 is the length of the prefix.
        if (text.rfind("repeat:", 0) == 0) text = std::string(std::size_t(std::atoi(text.c_str() + 7)), 'x');
        result = p.Adapter().SendData(target, std::uint16_t(request), text,
                                      reinterpret_cast<const unsigned char*>(bytes.data()), std::uint32_t(bytes.size()));
    } else if (verb == "locate") {
        result = p.Adapter().Locate(40, Rest(in), 0, 1, 0);
    } else if (verb == "attribute") {
        unsigned id = 0, size = 0;
        in >> id >> size;
        // At least one byte is allocated so that there is an element to point to, while the
        // adapter is still told the size that was typed, even 0.
        std::string buffer(size ? size : 1, '\0');
        result = p.Adapter().GetServerAttribute(std::uint16_t(id), &buffer[0], size);
        // Going through c_str ends the text at the first zero byte, leaving the unused rest of the
        // buffer out of the output.
        Print("ATTRIBUTE " + std::string(buffer.c_str()));
    } else if (verb == "proxypassword") {
        // Changes the loaded settings; a connection already made is not touched, as UseRoute reads
        // the password at the next SignOn.
        p.Settings().SetSocks5Password(Rest(in));
    } else if (verb == "ownid") {
        Print("OWNID " + std::to_string(p.Adapter().GetOwnId()));
    } else {
        Print("UNKNOWN " + verb);
        return;
    }
    Print("RESULT " + verb + " " + std::to_string(result));
}

LRESULT CALLBACK ProbeWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kInputMessage) {
        // The reader thread allocated this string and ownership came with the message. It is
        // copied and freed before Run, so no path through Run has to release it.
        std::string* line = reinterpret_cast<std::string*>(lParam);
        std::string text = *line;
        delete line;
        Run(text);
        return 0;
    }
    // The null check covers timer messages that arrive while no Probe is registered. Ids other
    // than the session's two are printed and otherwise ignored.
    if (message == WM_TIMER && g_probe) {
        Print("FRAME Timer " + std::to_string(wParam));
        if (wParam == CAutoSignOnSession::RetryTimer) g_probe->Session().OnRetryTimer();
        if (wParam == CAutoSignOnSession::WindowTimer) g_probe->Session().OnWindowTimer();
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
    std::string settingsFile;
    // Arguments are taken in pairs. A last flag without a value is ignored, and an unknown flag is
    // skipped together with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i];
        if (flag == "--settings") settingsFile = argv[i + 1];
        else if (flag == "--debug-ini") TmySetDebugSettingsFile(argv[i + 1]);
    }
    if (settingsFile.empty()) {
        std::fprintf(stderr, "pwprobe: --settings is required\n");
        return 2;
    }
    // Installed before Probe is built, so that a box raised during construction or loading already
    // goes to PrintBox.
    PwSetMessageBoxHook(PrintBox);
    WNDCLASSA wc{};
    wc.lpfnWndProc = ProbeWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "PwProbeFrame";
    RegisterClassA(&wc);
    // HWND_MESSAGE makes a window that is never shown but still receives posted messages and
    // timers, which is all the probe needs.
    g_window = CreateWindowA("PwProbeFrame", "pwprobe", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    Probe probe(settingsFile);
    g_probe = &probe;
    if (!probe.Start()) {
        Print("START failed");
        return 1;
    }
    Print("READY");
    // A local copy, so the thread holds its own handle and does not read the global.
    HWND window = g_window;
    // Detached because getline may block on standard input for as long as it stays open; joining
    // the thread could keep the program from ending after quit.
    std::thread([window] {
        std::string line;
        while (std::getline(std::cin, line)) {
            // Input with Windows line ends may leave a '\r', which would otherwise become part of
            // a name or password.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // The string must outlive this loop pass, so it is allocated here and deleted by the
            // window procedure. Posted messages keep their order, so commands run in the order
            // they were typed.
            PostMessageA(window, kInputMessage, 0, reinterpret_cast<LPARAM>(new std::string(line)));
        }
        // The end of input counts as quit, so a piped script ends the program and saves the
        // settings without saying so itself.
        PostMessageA(window, kInputMessage, 0, reinterpret_cast<LPARAM>(new std::string("quit")));
    }).detach();
    MSG msg;
    // Testing for more than 0 ends the loop on WM_QUIT, which gives 0, and also on an error, which
    // gives -1.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // Cleared before main returns and destroys the local Probe, so that a late timer message finds
    // null and not an object being torn down.
    g_probe = nullptr;
    return 0;
}
