// chatprobe: a console client built on the protocol library. It connects
// (directly or through a proxy), signs on, enters a place by URL, sends the
// lines read from standard input as chat lines, whispers and moves, and
// prints every event slot it receives as one line.
//
//   chatprobe --name NAME [--password P] [--host H] [--port N] [--url U]
//             [--key X,Y] [--proxy socks4|socks5|http|post:HOST:PORT] [--ini FILE]
//
// Input lines: plain text (a chat line to the place), /whisper NAME TEXT,
// /whisperid ID TEXT, /move X Y, /go URL, /signoff, /sleep MS,
// /wait TEXT (until an event line holding TEXT was printed), /quit.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "EventPlace.h"
#include "ProbeLoop.h"
#include "TmyDebug.h"
#include "TmySocketTask.h"
#include "ZuClientDispatcher.h"
#include "ZuServerConnection.h"

namespace {

std::vector<std::string> g_printed;

void Print(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    g_printed.push_back(line);
}

class ProbeConnection : public ZuServerConnection {
public:
    ProbeConnection() : ZuServerConnection(1) {}
    bool established = false;
    bool closed = false;

protected:
    void OnEstablished() override {
        established = true;
        Print("OnEstablished");
    }
    void OnClosed(int reason) override {
        closed = true;
        Print("OnClosed reason=" + std::to_string(reason));
    }
};

class ProbePlace : public EventPlace {
public:
    ProbePlace(ZuPerson* myself, const EventSink* sink, const std::string& url, const ZuKey& key)
        : EventPlace(myself, sink), url_(url), key_(key) {}

    void OnSignedOn() override {
        EventPlace::OnSignedOn();
        if (!url_.empty()) Go(url_);
    }
    int Go(const std::string& url) { return RequestPlace(url, url, &key_, ZuCommunityRef(1)); }

private:
    std::string url_;
    ZuKey key_;
};

// Lines of standard input, read on a thread of their own so the event loop
// never blocks on the console.
class InputLines {
public:
    InputLines() : state_(std::make_shared<State>()) {
        std::shared_ptr<State> state = state_;
        std::thread([state] {
            std::string line;
            while (std::getline(std::cin, line)) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                std::lock_guard<std::mutex> lock(state->mutex);
                state->lines.push_back(line);
            }
            std::lock_guard<std::mutex> lock(state->mutex);
            state->ended = true;
        }).detach();
    }
    // False when none is waiting; ended is set once input is over.
    bool Take(std::string* line, bool* ended) {
        std::lock_guard<std::mutex> lock(state_->mutex);
        *ended = state_->ended && state_->lines.empty();
        if (state_->lines.empty()) return false;
        *line = state_->lines.front();
        state_->lines.pop_front();
        return true;
    }

private:
    // Shared with the reading thread: input may end just as the probe
    // leaves, and the thread's last lock must not find its mutex gone.
    struct State {
        std::mutex mutex;
        std::deque<std::string> lines;
        bool ended = false;
    };
    std::shared_ptr<State> state_;
};

ZuObject* FindByName(ZuObject* object, const std::string& name) {
    if (object->IsPerson() && object->GetBodyName() == name) return object;
    if (ZuGroup* group = object->AsGroup()) {
        TmyListIter it;
        for (group->GetMembers().Begin(&it); it.Current(); it.Next()) {
            if (ZuObject* found = FindByName(static_cast<ZuObject*>(it.Current()), name)) return found;
        }
    }
    return nullptr;
}

// The index of the first line from `from` on holding text, or -1.
long FindPrinted(std::size_t from, const std::string& text) {
    for (std::size_t i = from; i < g_printed.size(); ++i)
        if (g_printed[i].find(text) != std::string::npos) return long(i);
    return -1;
}

struct Options {
    std::string host = "127.0.0.1";
    int port = 0;
    std::string name;
    std::string password;
    std::string url;
    ZuKey key = ZuKey(5000, 5000);
    std::string proxy;
};

bool ParseProxy(const std::string& text, int serverPort, TmyProxySettings* settings) {
    std::size_t first = text.find(':');
    std::size_t second = text.rfind(':');
    if (first == std::string::npos || second == first) return false;
    std::string kind = text.substr(0, first);
    std::string host = text.substr(first + 1, second - first - 1);
    std::uint16_t port = std::uint16_t(std::atoi(text.c_str() + second + 1));
    std::uint16_t server = std::uint16_t(serverPort);
    if (kind == "socks4") {
        *settings = TmyProxySettings(host, port, "probe");
    } else if (kind == "socks5") {
        *settings = TmyProxySettings(host, port, 0, "", "", TmyProxySettings::ResolveLocally);
    } else if (kind == "http") {
        *settings = TmyProxySettings(host, port, server);
    } else if (kind == "post") {
        *settings = TmyProxySettings(host, port, server, TmyProxySettings::HttpPost);
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i];
        std::string value = argv[i + 1];
        if (flag == "--host") options.host = value;
        else if (flag == "--port") options.port = std::atoi(value.c_str());
        else if (flag == "--name") options.name = value;
        else if (flag == "--password") options.password = value;
        else if (flag == "--url") options.url = value;
        else if (flag == "--proxy") options.proxy = value;
        else if (flag == "--ini") TmySetDebugSettingsFile(value.c_str());
        else if (flag == "--key") {
            unsigned x = 0, y = 0;
            std::sscanf(value.c_str(), "%u,%u", &x, &y);
            options.key = ZuKey(std::uint16_t(x), std::uint16_t(y));
        }
    }
    if (options.name.empty()) {
        std::fprintf(stderr, "chatprobe: --name is required\n");
        return 2;
    }
    TmyProxySettings settings(std::uint16_t(options.port));
    if (!options.proxy.empty() && !ParseProxy(options.proxy, options.port, &settings)) {
        std::fprintf(stderr, "chatprobe: bad --proxy %s\n", options.proxy.c_str());
        return 2;
    }

    ZuClientDispatcher::Create(64, "Tmy32Sock");
    if (!TmySocketTask::Instance().IsRunning()) {
        // Without the task window (no display for Wine?) no socket event comes.
        std::fprintf(stderr, "chatprobe: the socket task did not start\n");
        ZuClientDispatcher::Destroy();
        return 1;
    }
    int status = 0;
    {
        EventSink sink = Print;
        EventPerson me(&sink);
        ProbeConnection connection;
        ProbePlace place(&me, &sink, options.url, options.key);
        connection.Connect(options.host.c_str(), settings);
        bool signOnSent = false;
        // One round of the event loop; signs on once the server accepted
        // the hello.
        auto step = [&](int ms) {
            ProbePump(ms);
            if (connection.established && !signOnSent) {
                signOnSent = true;
                int result = place.SignOn(&connection, ZuObjectAddress(options.name, 1, false), options.password,
                                          ZuTypePerson);
                if (result) Print("SignOn result=" + std::to_string(result));
            }
        };
        InputLines input;
        bool running = true;
        std::size_t waitFrom = 0;
        while (running) {
            step(20);
            std::string line;
            bool ended = false;
            while (running && input.Take(&line, &ended)) {
                int result = 0;
                if (line.rfind("/wait ", 0) == 0) {
                    // Each wait consumes the line it found, so waiting twice
                    // for one text needs two such events.
                    std::string text = line.substr(6);
                    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                    long found = FindPrinted(waitFrom, text);
                    while (found < 0 && std::chrono::steady_clock::now() < deadline) {
                        step(20);
                        found = FindPrinted(waitFrom, text);
                    }
                    if (found >= 0) waitFrom = std::size_t(found) + 1;
                    if (found < 0) status = 1;
                    Print((found >= 0 ? "WAITED " : "TIMEOUT ") + text);
                    continue;
                } else if (line.rfind("/sleep ", 0) == 0) {
                    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::atoi(line.c_str() + 7));
                    while (std::chrono::steady_clock::now() < until) step(10);
                    continue;
                } else if (line == "/quit") {
                    running = false;
                    continue;
                } else if (line == "/signoff") {
                    place.SignOff();
                } else if (line.rfind("/go ", 0) == 0) {
                    result = place.Go(line.substr(4));
                } else if (line.rfind("/move ", 0) == 0) {
                    unsigned x = 0, y = 0;
                    std::sscanf(line.c_str() + 6, "%u %u", &x, &y);
                    result = me.RequestMove(place.GetOpenArea()->GetId(), ZuKey(std::uint16_t(x), std::uint16_t(y)), 1);
                } else if (line.rfind("/find ", 0) == 0) {
                    // /find NUMBER CASE EXACT NAME: a member search.
                    unsigned number = 0, caseSensitive = 0, exact = 0;
                    int used = 0;
                    std::sscanf(line.c_str() + 6, "%u %u %u %n", &number, &caseSensitive, &exact, &used);
                    result = place.SendQuery(number, line.substr(6 + std::size_t(used)), caseSensitive != 0,
                                             exact != 0, 0);
                } else if (line.rfind("/whisperid ", 0) == 0) {
                    std::string rest = line.substr(11);
                    std::size_t space = rest.find(' ');
                    result = place.Whisper(std::uint32_t(std::strtoul(rest.c_str(), nullptr, 10)),
                                           space == std::string::npos ? "" : rest.substr(space + 1), TmyOctets());
                } else if (line.rfind("/whisper ", 0) == 0) {
                    std::string rest = line.substr(9);
                    std::size_t space = rest.find(' ');
                    ZuObject* target = FindByName(&place, rest.substr(0, space));
                    result = place.Whisper(target ? target->GetId() : 0,
                                           space == std::string::npos ? "" : rest.substr(space + 1), TmyOctets());
                } else {
                    result = place.SendData(5, line, TmyOctets());
                }
                Print("> " + line + " result=" + std::to_string(result));
            }
            if (ended) running = false;
        }
        place.SignOff();
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        while (std::chrono::steady_clock::now() < until) ProbePump(20);
        connection.Disconnect();
    }
    ZuClientDispatcher::Destroy();
    return status;
}
