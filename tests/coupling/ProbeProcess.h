#ifndef TESTS_COUPLING_PROBE_PROCESS_H
#define TESTS_COUPLING_PROBE_PROCESS_H

// The DDE probe as a child process: started with its steps, its lines read
// from the file it writes, and this thread's messages answered meanwhile so
// that DDE conversations with this process go on.
#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class ProbeProcess {
public:
    explicit ProbeProcess(const std::string& steps) {
        char path[MAX_PATH];
        GetModuleFileNameA(nullptr, path, MAX_PATH);
        std::string dir(path);
        dir = dir.substr(0, dir.find_last_of("\\/"));
        // A name the system makes unique in the folder: runs in other Wine
        // prefixes share it, and their process ids repeat ours.
        char out[MAX_PATH];
        if (!GetTempFileNameA(dir.c_str(), "ddp", 0, out)) return;
        m_out = out;
        std::string command = "\"" + dir + "\\..\\..\\bin\\ddeprobe.exe\" \"" + m_out + "\" " + steps;
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        std::vector<char> line(command.begin(), command.end());
        line.push_back(0);
        m_started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &m_pi);
    }
    ~ProbeProcess() {
        if (m_started) {
            if (WaitForSingleObject(m_pi.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(m_pi.hProcess, 3);
            CloseHandle(m_pi.hProcess);
            CloseHandle(m_pi.hThread);
        }
        if (!m_out.empty()) DeleteFileA(m_out.c_str());
    }
    bool Started() const { return m_started; }

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::ifstream in(m_out);
        std::string line;
        while (std::getline(in, line)) lines.push_back(line);
        return lines;
    }
    bool Has(const std::string& wanted) const {
        for (const std::string& line : Lines())
            if (line == wanted) return true;
        return false;
    }
    // Answers messages until the probe wrote the line (or ended); false
    // after the time-out.
    bool WaitFor(const std::string& wanted, DWORD milliseconds = 20000) {
        Pump(milliseconds, [&] { return Has(wanted) || Ended(); });
        return Has(wanted);
    }
    bool WaitForEnd(DWORD milliseconds = 30000) {
        return Pump(milliseconds, [&] { return Ended(); });
    }
    // The probe's process, for a wait on its end elsewhere.
    HANDLE ProcessHandle() const { return m_started ? m_pi.hProcess : nullptr; }
    bool Ended() const { return !m_started || WaitForSingleObject(m_pi.hProcess, 0) == WAIT_OBJECT_0; }

    template <class Done>
    static bool Pump(DWORD milliseconds, Done done) {
        DWORD start = GetTickCount();
        for (;;) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            if (done()) return true;
            if (GetTickCount() - start > milliseconds) return false;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
    }

private:
    std::string m_out;
    PROCESS_INFORMATION m_pi = {};
    bool m_started = false;
};

#endif
