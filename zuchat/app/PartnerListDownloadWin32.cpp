#include "PartnerListDownload.h"

#include <windows.h>
#include <wininet.h>

namespace {

// Closes an internet handle when it goes.
struct Handle {
    HINTERNET h;
    ~Handle() {
        if (h) ::InternetCloseHandle(h);
    }
};

// Each of the system's own waits (connecting, sending, every read) gets
// at most what is left of the whole limit.
void Bound(HINTERNET h, DWORD ms) {
    if (!ms) ms = 1;
    for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT})
        ::InternetSetOptionA(h, option, &ms, sizeof ms);
}

}  // namespace

bool DownloadPartnerList(const std::string& address, unsigned limitMs, std::string* body) {
    body->clear();
    const DWORD begin = ::GetTickCount();
    auto left = [&]() -> DWORD {
        const DWORD used = ::GetTickCount() - begin;
        return used >= limitMs ? 0 : limitMs - used;
    };
    Handle session{::InternetOpenA("Mozilla/4.0 (compatible)", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0)};
    if (!session.h) return false;
    Bound(session.h, left());
    Handle url{::InternetOpenUrlA(session.h, address.c_str(), nullptr, 0,
                                  INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_AUTH, 0)};
    if (!url.h || !left()) return false;
    DWORD status = 0, size = sizeof status;
    if (::HttpQueryInfoA(url.h, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) &&
        status != 200)
        return false;
    char chunk[4096];
    for (;;) {
        const DWORD remaining = left();
        if (!remaining) return false;
        Bound(url.h, remaining);
        DWORD got = 0;
        if (!::InternetReadFile(url.h, chunk, sizeof chunk, &got)) return false;
        if (!got) return true;
        if (body->size() + got > kMaxPartnerListBytes) return false;
        body->append(chunk, got);
    }
}

std::string SavePartnerList(const std::string& body) {
    char folder[MAX_PATH] = {}, path[MAX_PATH] = {};
    if (!::GetTempPathA(sizeof folder, folder) || !::GetTempFileNameA(folder, "zpl", 0, path)) return std::string();
    HANDLE file = ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::string();
    DWORD written = 0;
    const bool ok = ::WriteFile(file, body.data(), (DWORD)body.size(), &written, nullptr) && written == body.size();
    ::CloseHandle(file);
    if (!ok) {
        ::DeleteFileA(path);
        return std::string();
    }
    return path;
}
