/*
 * Forks a helper program with pipes on its standard input and output, so that a test can send it
 * lines and read its answers under a time limit. The scripted server is such a process plus a log
 * file: its constructor reads the port from the first output line, and later control answers come
 * through the same pipe. The waits for lines, listeners and log text poll until a steady-clock
 * deadline.
 */
#include "PeerProcess.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// True means the fork succeeded, not that the program ran: a failed execv ends the child with 127,
// and the caller then meets end of file in ReadLine. execv searches no PATH, so argv[0] must be a
// path.
bool PeerProcess::Start(const std::vector<std::string>& argv, const std::string& logPath) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return false;
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(in[0], 0);
        dup2(out[1], 1);
        int err = open(logPath.empty() ? "/dev/null" : logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (err >= 0) dup2(err, 2);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    // While the parent held its own copy of the output pipe's write end, ReadLine could not see
    // end of file after the child exits.
    close(in[0]);
    close(out[1]);
    pid_ = pid;
    stdinFd_ = in[1];
    stdoutFd_ = out[0];
    return true;
}

bool PeerProcess::WriteLine(const std::string& line) {
    std::string text = line + "\n";
    return stdinFd_ >= 0 && write(stdinFd_, text.data(), text.size()) == ssize_t(text.size());
}

// Takes one byte at a time so that nothing behind the newline is lost to the next call. On
// time-out or end of file it returns what it has, so an empty result need not be an empty line.
std::string PeerProcess::ReadLine(int timeoutMs) {
    std::string line;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        pollfd p = {stdoutFd_, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        char c;
        if (read(stdoutFd_, &c, 1) != 1) break;
        if (c == '\n') return line;
        line += c;
    }
    return line;
}

// May run again, as it does from the destructor, because the descriptors and the pid are reset to
// -1. The child has 100 waits of 10 ms, about a second, to end on SIGTERM before SIGKILL.
void PeerProcess::Stop() {
    if (stdinFd_ >= 0) close(stdinFd_);
    if (stdoutFd_ >= 0) close(stdoutFd_);
    stdinFd_ = stdoutFd_ = -1;
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        for (int i = 0; i < 100; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

// Binding to port 0 makes the system choose one; getsockname tells which, and the close frees it
// for the peer.
int FreeLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

// The try that succeeds is a real connection, which the listener sees closed at once.
bool WaitForListener(int port, int timeoutMs) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        close(fd);
        if (ok) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

std::string MakeTempDir() {
    char pattern[] = "/tmp/zusockXXXXXX";
    const char* dir = mkdtemp(pattern);
    return dir ? dir : "/tmp";
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
}

// With --port 0 the server's first output line gives the port; port_ stays 0 if the start fails or
// no number comes within 10 seconds.
ScriptedServer::ScriptedServer(const std::vector<std::string>& scripts, const std::vector<std::string>& extra) {
    log_ = MakeTempDir() + "/server.log";
    std::vector<std::string> argv = {"/usr/bin/python3", ZU_SERVER_SCRIPT, "--port", "0"};
    for (const std::string& s : scripts) {
        argv.push_back("--script");
        argv.push_back(s);
    }
    argv.insert(argv.end(), extra.begin(), extra.end());
    if (process_.Start(argv, log_)) port_ = std::atoi(process_.ReadLine(10000).c_str());
}

bool ScriptedServer::WaitForLog(const std::string& text, int timeoutMs) const {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (Log().find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

std::string ScriptedServer::Control(const std::string& line) {
    if (!process_.WriteLine(line)) return "";
    return process_.ReadLine(10000);
}
