#!/usr/bin/env python3
"""Checks that every nested message loop of the programs goes through the framework.

A popup menu's tracking, a message box, the system's choosers, a synchronous
DDE transaction and a wait that dispatches messages each run a message loop
inside whatever handler called them. The framework (lib/afx) marks such a
loop, so a window whose handler waits in it is neither destroyed nor freed
under it; a direct system call skips that. Outside lib/afx the calls below
are refused, as check_layers.py refuses an include from above. Member calls
(`menu->TrackPopupMenu`, `CMenu::TrackPopupMenu`) are the framework's.

Tests, fuzz targets, benchmarks and tools are not checked: they drive the
system calls on purpose. ALLOWED names the few files that keep a direct
call, with the reason.

Usage: check_nested_loops.py [ROOT]. Prints each fault as FILE:LINE and exits
1 when there is one.
"""
import os
import re
import sys

# Each refused call, with the framework call to use instead.
REFUSED = [
    (re.compile(r"(?<![\w>.])(?:::)?TrackPopupMenu(?:Ex)?\s*\("), "AfxTrackPopupMenu or CMenu::TrackPopupMenu"),
    # A bare MessageBox( is CWnd::MessageBox, the framework's.
    (re.compile(r"(?<![\w>.])(?:::MessageBox(?:Ex|Indirect)?[AW]?|MessageBox(?:Ex|Indirect)?[AW])\s*\("),
     "AfxShowMessageBox"),
    (re.compile(r"(?<![\w>.])(?:::)?Get(?:Open|Save)FileName[AW]?\s*\("), "AfxGetFileName or CFileDialog"),
    (re.compile(r"(?<![\w>.])(?:::)?Choose(?:Color|Font)[AW]?\s*\("), "a framework chooser"),
    (re.compile(r"(?<![\w>.])(?:::)?DdeClientTransaction\s*\("), "AfxDdeClientTransaction"),
    (re.compile(r"(?<![\w>.])(?:::)?DispatchMessage[AW]?\s*\("), "AfxPumpMessagesFor or AfxPumpOneMessage"),
    # Taking a message off the queue runs the messages other programs send
    # (WM_COPYDATA, a DDE peer's) inside the call. A bare GetMessage( is a
    # member's.
    (re.compile(r"(?<![\w>.])(?:::)?PeekMessage[AW]?\s*\("),
     "AfxPumpMessagesFor, AfxPumpOneMessage or AfxDropQueuedMessages"),
    (re.compile(r"(?<![\w>.])(?:::GetMessage[AW]?|GetMessage[AW])\s*\("), "AfxPumpOneMessage"),
    (re.compile(r"(?<![\w>.])(?:::)?DialogBox(?:Param|Indirect|IndirectParam)?[AW]?\s*\("), "CDialog::DoModal"),
    (re.compile(r"(?<![\w>.])(?:::)?PropertySheet[AW]?\s*\("), "CPropertySheet::DoModal"),
]

# Files that keep a direct call, and why.
ALLOWED = {
    # The runtime's own warning box before a program routes its warnings
    # through the framework (both programs do so first thing at start).
    ("lib/tmy/src/TmyWarningBoxWin32.cpp", "AfxShowMessageBox"),
}

FRAMEWORK = "lib/afx/"
SOURCE = re.compile(r"\.(h|hpp|c|cpp)$")
NOT_CHECKED = ("build", "tests", "fuzz", "bench", "tools", "cmake", ".git")
COMMENT = re.compile(r"//.*$")


def program_files(root):
    for folder, dirs, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        if relative == ".":
            dirs[:] = [d for d in dirs if d not in NOT_CHECKED and not d.startswith(".")]
            continue
        for name in files:
            if SOURCE.search(name):
                path = os.path.join(relative, name).replace(os.sep, "/")
                if not path.startswith(FRAMEWORK):
                    yield path


def check(root):
    faults = []
    checked = 0
    for path in program_files(root):
        checked += 1
        with open(os.path.join(root, path), encoding="latin-1") as source:
            for number, line in enumerate(source, 1):
                code = COMMENT.sub("", line)
                for pattern, instead in REFUSED:
                    match = pattern.search(code)
                    if match and (path, instead) not in ALLOWED:
                        call = match.group(0).rstrip("( ").lstrip(":")
                        faults.append((path, number, f"calls {call} directly: use {instead}"))
    return checked, faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    checked, faults = check(root)
    for path, number, text in faults:
        print(f"{path}:{number}: {text}")
    print(f"check_nested_loops: {checked} files, {len(faults)} direct nested loops")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
