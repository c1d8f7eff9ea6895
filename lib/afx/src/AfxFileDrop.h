// Files dropped on a window come only through OLE's drop target, as the
// data object of a real drag that the system copied into this program. A
// WM_DROPFILES names its drop by a handle any program can post, and its
// handler frees what the handle names, so no window takes that message.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <shellapi.h>

#include <functional>

class CAfxFileDrop {
public:
    // Given the drop's files (read them with DragQueryFile); the drop is
    // let go of after the call, not by it.
    using Dropped = std::function<void(HDROP drop)>;

    CAfxFileDrop() = default;
    CAfxFileDrop(const CAfxFileDrop&) = delete;
    CAfxFileDrop& operator=(const CAfxFileDrop&) = delete;
    ~CAfxFileDrop();

    // The window takes files dropped on it; each drop calls dropped.
    BOOL Register(HWND window, Dropped dropped);
    // Before the window goes: no drop reaches dropped afterwards.
    void Revoke();

    // Whether a drag carries files; the files it carries, given to dropped
    // (false when it carries none). For a drop target of the window's own
    // that also takes files.
    static bool Offers(IDataObject* data);
    static bool Take(IDataObject* data, const Dropped& dropped);

private:
    class Target;
    Target* target_ = nullptr;
    HWND window_ = nullptr;
};
