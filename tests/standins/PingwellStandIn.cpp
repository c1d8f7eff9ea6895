// Stands in for the buddy tracker's program: the chat client starts it as
// pingwell\pingwell.exe below its own folder. It writes its command line's
// argument as one line to started.log next to itself and ends.
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    char path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path, n < sizeof path ? n : 0);
    folder.resize(folder.find_last_of("\\/") + 1);
    std::string argument;
    for (int i = 1; i < argc; ++i) argument += (i > 1 ? " " : "") + std::string(argv[i]);
    if (FILE* f = std::fopen((folder + "started.log").c_str(), "a")) {
        std::fprintf(f, "%s\n", argument.c_str());
        std::fclose(f);
    }
    return 0;
}
