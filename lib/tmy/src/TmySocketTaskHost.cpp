// The host's stand-in for the task window: posted messages in a queue and
// socket readiness from poll(), delivered as the window procedure would.
#include "TmySocketTaskHost.h"

#include <cstring>
#include <deque>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <vector>

#include "TmyIpAddress.h"
#include "TmySockHost.h"
#include "TmySocketTask.h"

namespace {
struct Posted {
    int message;
    std::uintptr_t wParam;
    int error;
};
std::deque<Posted>& Queue() {
    static std::deque<Posted> queue;
    return queue;
}
std::uintptr_t nextLookup = 1;
// The lookups whose replies this loop really delivered: a reply told any
// other way (a test standing in for another program) is not their end.
std::set<std::uintptr_t>& Answered() {
    static std::set<std::uintptr_t> answered;
    return answered;
}

void Deliver(TmySockHandle handle, int event, int error, int* delivered) {
    TmySocketTask::Instance().OnSocketEvent(handle, event, error);
    ++*delivered;
}
}  // namespace

int TmyTaskPlatformStart(const char*) { return 1; }
void TmyTaskPlatformStop() {}

int TmyTaskPlatformSelect(TmySockHandle handle, int mask) {
    TmySockHostState& state = TmySockHostStateOf(handle);
    state.mask = mask;
    // Winsock posts FD_WRITE at once when write events are asked for on a
    // connected socket that can take bytes.
    if ((mask & TmyFdWrite) && !state.connectPending) state.writeArmed = 1;
    return 0;
}

int TmyTaskPlatformPostStart(TmySockHandle handle) {
    Queue().push_back({TmySocketTask::StartMessage, handle, 0});
    return 0;
}

TmyLookupHandle TmyTaskPlatformLookup(const char* name, TmyHostLookup* lookup, int* winsockError) {
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    int rc = getaddrinfo(name, nullptr, &hints, &found);
    int error = 0;
    if (rc == 0) {
        for (addrinfo* a = found; a && lookup->addressCount < TmyHostLookup::MaxAddresses; a = a->ai_next) {
            std::uint32_t address = reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr.s_addr;
            int seen = 0;
            for (int i = 0; i < lookup->addressCount; ++i) seen |= lookup->addresses[i] == address;
            if (!seen) lookup->addresses[lookup->addressCount++] = address;
        }
        freeaddrinfo(found);
    } else {
        error = rc == EAI_AGAIN ? TmyWsaTryAgain : rc == EAI_FAIL ? TmyWsaNoRecovery : TmyWsaHostNotFound;
    }
    (void)winsockError;
    lookup->error = error;
    // The reply arrives later, as the lookup thread's would.
    std::uintptr_t handle = nextLookup++;
    Queue().push_back({TmySocketTask::LookupDoneMessage, handle, 0});
    return handle;
}

int TmyTaskPlatformLookupEnded(TmyHostLookup* lookup, int* winsockError) {
    if (!Answered().erase(lookup->handle)) return 0;
    *winsockError = lookup->error;
    return 1;
}

int TmyTaskPlatformCancelLookup(TmyLookupHandle handle) {
    auto& q = Queue();
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (it->message == TmySocketTask::LookupDoneMessage && it->wParam == handle) {
            q.erase(it);
            return 0;
        }
    }
    return -1;
}

int TmyRunSocketEvents(int timeoutMs) {
    TmySocketTask& task = TmySocketTask::Instance();
    int delivered = 0;
    // Posted messages first, in order; those posted meanwhile wait a round.
    for (size_t n = Queue().size(); n > 0 && !Queue().empty(); --n) {
        Posted p = Queue().front();
        Queue().pop_front();
        if (p.message == TmySocketTask::StartMessage) {
            task.OnStartEvent(p.wParam);
        } else {
            Answered().insert(p.wParam);
            task.OnLookupReply(p.wParam);
        }
        ++delivered;
    }
    if (!Queue().empty()) timeoutMs = 0;

    std::vector<pollfd> fds;
    std::vector<TmySockHandle> handles(static_cast<size_t>(task.SocketCount()) + 1);
    int count = task.Handles(handles.data(), static_cast<int>(handles.size()));
    for (int i = 0; i < count; ++i) {
        TmySockHandle h = handles[static_cast<size_t>(i)];
        TmySockHostState& state = TmySockHostStateOf(h);
        short events = 0;
        if (state.mask & (TmyFdRead | TmyFdAccept | TmyFdClose)) events |= POLLIN;
        if (state.mask & TmyFdClose) events |= POLLRDHUP;
        if (state.connectPending || ((state.mask & TmyFdWrite) && state.writeArmed)) events |= POLLOUT;
        if (!state.mask && !state.connectPending) continue;
        fds.push_back({static_cast<int>(h), events, 0});
    }
    // A socket not yet started may have an immediate write due; keep the wait short.
    if (delivered) timeoutMs = 0;
    if (fds.empty()) return delivered;
    if (poll(fds.data(), fds.size(), timeoutMs) <= 0) return delivered;

    for (const pollfd& p : fds) {
        if (!p.revents) continue;
        TmySockHandle h = static_cast<TmySockHandle>(p.fd);
        // What poll() said is of this socket: once it is gone, a socket
        // that took its handle meanwhile (a reconnect) is told nothing of it.
        TmySocket* const polled = task.Find(h);
        if (!polled) continue;
        TmySockHostState& state = TmySockHostStateOf(h);
        if (state.connectPending) {
            if (!(p.revents & (POLLOUT | POLLERR | POLLHUP))) continue;
            int soError = 0;
            socklen_t len = sizeof soError;
            getsockopt(p.fd, SOL_SOCKET, SO_ERROR, &soError, &len);
            state.connectPending = 0;
            int error = TmySockHostWinsockError(soError);
            if (error) {
                state.error = error;
                Deliver(h, TmyFdConnect, error, &delivered);
                continue;
            }
            int mask = state.mask;
            if (mask & TmyFdConnect) Deliver(h, TmyFdConnect, 0, &delivered);
            if (mask & TmyFdWrite) {
                TmySockHostStateOf(h).writeArmed = 0;
                Deliver(h, TmyFdWrite, 0, &delivered);
            }
            continue;
        }
        if ((p.revents & POLLOUT) && state.writeArmed && (state.mask & TmyFdWrite)) {
            state.writeArmed = 0;
            Deliver(h, TmyFdWrite, 0, &delivered);
            if (task.Find(h) != polled) continue;
        }
        TmySockHostState& now = TmySockHostStateOf(h);
        const bool ended = (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
        if ((p.revents & POLLIN) && (now.mask & TmyFdRead)) {
            Deliver(h, TmyFdRead, 0, &delivered);
            if (task.Find(h) != polled) continue;
        }
        // As Winsock does, the peer's close or a reset is told once, at
        // once, even while bytes it sent before still wait unread.
        TmySockHostState& later = TmySockHostStateOf(h);
        if (ended && !later.closeTold && (later.mask & TmyFdClose)) {
            int soError = 0;
            socklen_t len = sizeof soError;
            getsockopt(p.fd, SOL_SOCKET, SO_ERROR, &soError, &len);
            if (soError) later.error = TmySockHostWinsockError(soError);
            later.closeTold = 1;
            Deliver(h, TmyFdClose, soError ? TmySockHostWinsockError(soError) : 0, &delivered);
        }
    }
    return delivered;
}
