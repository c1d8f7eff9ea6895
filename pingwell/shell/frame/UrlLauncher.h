#ifndef PINGWELL_URL_LAUNCHER_H
#define PINGWELL_URL_LAUNCHER_H

// Ready to open web addresses through a shortcut file handed to the
// registered ".url" handler: a DDE client instance and the path of the
// program's own shortcut file. No operation writes that file yet; the
// launcher deletes only a file it wrote itself.
#include <windows.h>

#include <string>

class CUrlLauncher {
public:
    CUrlLauncher();
    ~CUrlLauncher();
    CUrlLauncher(const CUrlLauncher&) = delete;
    CUrlLauncher& operator=(const CUrlLauncher&) = delete;

    // Empty when no usable ".url" handler is registered.
    const std::string& GetShortcutPath() const { return m_shortcut; }
    DWORD GetDdeInstance() const { return m_dde; }

private:
    static bool HandlerFound();
    DWORD m_dde = 0;
    std::string m_shortcut;
    // Set only by the code that writes the shortcut file.
    bool m_wroteShortcut = false;
};

#endif
