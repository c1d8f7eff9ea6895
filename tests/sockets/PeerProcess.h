#ifndef TESTS_SOCKETS_PEER_PROCESS_H
#define TESTS_SOCKETS_PEER_PROCESS_H

// Real peers for the socket tests, each started on a free loopback port and
// ended with the test: the scripted community server and the proxies.
#include <string>
#include <sys/types.h>
#include <vector>

class PeerProcess {
public:
    PeerProcess() = default;
    ~PeerProcess() { Stop(); }
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // Starts argv; stdout is read through ReadLine, stderr goes to logPath
    // (or nowhere). The child dies with this process.
    bool Start(const std::vector<std::string>& argv, const std::string& logPath = "");
    std::string ReadLine(int timeoutMs);
    // Writes one line to the child's standard input.
    bool WriteLine(const std::string& line);
    void Stop();
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int stdinFd_ = -1;
    int stdoutFd_ = -1;
};

// A loopback port nobody listens on right now.
int FreeLoopbackPort();
// Waits until something accepts connections on 127.0.0.1:port.
bool WaitForListener(int port, int timeoutMs);
// A fresh temporary directory for a test's files.
std::string MakeTempDir();
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

// The scripted community server with the given connection scripts.
class ScriptedServer {
public:
    explicit ScriptedServer(const std::vector<std::string>& scripts, const std::vector<std::string>& extra = {});
    int Port() const { return port_; }
    std::string Log() const { return ReadFile(log_); }
    // Waits until the server's log holds text.
    bool WaitForLog(const std::string& text, int timeoutMs) const;
    // A control line (the server runs with --control); its answer line.
    std::string Control(const std::string& line);

private:
    PeerProcess process_;
    std::string log_;
    int port_ = 0;
};

#endif
