#include "PartnerListDownload.h"

#include <objbase.h>
#include <windows.h>

namespace {

typedef HRESULT(WINAPI* DownloadToCacheFn)(void*, LPCSTR, LPSTR, DWORD, DWORD, void*);

}  // namespace

std::string DownloadPartnerList(const std::string& address) {
    // A thread of its own: the system's download objects need its COM.
    const bool com = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    char cached[MAX_PATH] = {};
    bool downloaded = false;
    // The download function is taken at run time: the library may be missing.
    if (HMODULE urlmon = ::LoadLibraryA("urlmon.dll")) {
        DownloadToCacheFn download = (DownloadToCacheFn)(void*)::GetProcAddress(urlmon, "URLDownloadToCacheFileA");
        downloaded = download && SUCCEEDED(download(nullptr, address.c_str(), cached, sizeof cached, 0, nullptr));
        ::FreeLibrary(urlmon);
    }
    if (com) ::CoUninitialize();
    return downloaded ? std::string(cached) : std::string();
}
