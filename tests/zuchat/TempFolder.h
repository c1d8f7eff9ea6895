/*
 * Gives tests scratch files: paths distinct by process and call, with small helpers to write, read
 * and probe them. Removing the files is left to the caller. Text is written and read in binary
 * mode, so line ends come back unchanged.
 */
#ifndef TESTS_ZUCHAT_TEMP_FOLDER_H
#define TESTS_ZUCHAT_TEMP_FOLDER_H

// A fresh file path in the temporary folder, in the form the platform's
// file functions take (a drive path under Wine).
#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

inline std::string TestTempFolder() {
#ifdef _WIN32
    char buffer[MAX_PATH];
    DWORD n = GetTempPathA(sizeof buffer, buffer);
    std::string dir(buffer, n);
    // GetTempPathA returns 0 on failure, which leaves dir empty; back() must not be called then,
    // so empty() is tested first.
    if (dir.empty() || dir.back() != '\\') dir += '\\';
    return dir;
#else
    return "/tmp/";
#endif
}

inline std::string TestTempFile(const std::string& stem) {
    static std::atomic<int> counter{0};
#ifdef _WIN32
    int pid = (int)GetCurrentProcessId();
#else
    int pid = (int)getpid();
#endif
    std::string path = TestTempFolder() + "zuchat_" + stem + "_" + std::to_string(pid) + "_" +
                       std::to_string(counter++) + ".tmp";
    // Process ids are reused, so an earlier run may have left a file of this name.
    std::remove(path.c_str());
    return path;
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// True only if the file can be opened for reading.
inline bool FileExists(const std::string& path) { return std::ifstream(path).is_open(); }

#endif
