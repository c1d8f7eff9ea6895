/*
 * Prepares what opening a shortcut would need: a DDE client instance and, when a ".url" handler is
 * found through the registry, a path for the shortcut file. The constructor sets up DDE first and
 * goes on if that fails, leaving the instance 0. Without a handler the path stays empty.
 */
#include "UrlLauncher.h"

#include <ddeml.h>

#include "AfxOtherPrograms.h"
#include "UrlLauncherRules.h"

namespace {

HDDEDATA CALLBACK AnswerNothing(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return 0; }

std::string RootValue(const std::string& key, LONG limit) {
    std::string value(size_t(limit), '\0');
    LONG size = limit;
    if (::RegQueryValueA(HKEY_CLASSES_ROOT, key.c_str(), &value[0], &size) != ERROR_SUCCESS) return std::string();
    value.resize(::strnlen(value.c_str(), size_t(limit)));
    return value;
}

}  // namespace

bool CUrlLauncher::HandlerFound() {
    std::string fileClass = RootValue(".url", 260);
    if (fileClass.empty()) return false;
    std::string library = UrlHandlerLibrary(RootValue(fileClass + "\\shell\\open\\command", 260));
    if (library.empty()) return false;
    if (::GetFileAttributesA(library.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    char system[MAX_PATH] = {};
    UINT length = ::GetSystemDirectoryA(system, MAX_PATH);
    // A length of MAX_PATH or more means the directory did not fit, and the buffer holds no usable
    // path.
    if (length == 0 || length >= MAX_PATH) return false;
    std::string inSystem = std::string(system) + "\\" + library;
    return ::GetFileAttributesA(inSystem.c_str()) != INVALID_FILE_ATTRIBUTES;
}

CUrlLauncher::CUrlLauncher() {
    if (::DdeInitializeA(&m_dde, AnswerNothing, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) m_dde = 0;
    if (!HandlerFound()) return;
    char program[MAX_PATH] = {};
    DWORD length = ::GetModuleFileNameA(nullptr, program, MAX_PATH);
    // A length equal to MAX_PATH means the name was cut, so an empty string is passed instead.
    m_shortcut = ShortcutPathFor(length > 0 && length < MAX_PATH ? std::string(program, length) : std::string());
}

CUrlLauncher::~CUrlLauncher() {
    // Never another program's file, nor one that was there before us.
    if (m_wroteShortcut && !m_shortcut.empty()) ::DeleteFileA(m_shortcut.c_str());
    if (m_dde) AfxDdeUninitialize(m_dde);
}
