#!/usr/bin/env python3
"""The programs' build refuses raw nested loops and outright window deletes.

Each case is a small program file compiled exactly as a real program source
is (its command line from the target tree's compile_commands.json, with the
source swapped and only a syntax check asked for). A refused form must fail
to compile at its own line, with the compiler naming why; the allowed forms
(the framework's members of the same names, a send to our own window, a
window held by value, the framework's calls) must compile.

Usage: program_rules_test.py COMPILE_COMMANDS_JSON SOURCE_ROOT
"""
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
import unittest
from concurrent.futures import ThreadPoolExecutor

COMMANDS = None
ROOT = None

HEADER = "lib/afx/src/AfxNoRawLoops.h"

# A program source of each kind of program target whose command line the
# cases borrow: the chat client, the tracker and the runtime library.
HOSTS = {
    "zuchat": "zuchat/app/AppCommandsWin32.cpp",
    "pingwell": "pingwell/shell/frame/MainFrameWin32.cpp",
    "tmy": "lib/tmy/src/TmySocketTaskWin32.cpp",
}

PRELUDE = """#include "Afx.h"
#include <memory>
class CSomeDlg : public CDialog {
public:
    CSomeDlg() : CDialog(100) {}
};
"""

# name: (code after the prelude, what the compiler must say). The refused
# line carries the mark "// refused".
REFUSED = {
    "qualified_popup_menu": (
        "UINT Pick(HMENU m, HWND w) {\n"
        "    return ::TrackPopupMenu(m, TPM_RETURNCMD, 0, 0, 0, w, nullptr);  // refused\n"
        "}\n", r"ambiguous|Use_AfxTrackPopupMenu"),
    "popup_menu_ex": (
        "UINT Pick(HMENU m, HWND w) {\n"
        "    return TrackPopupMenuEx(m, TPM_RETURNCMD, 0, 0, w, nullptr);  // refused\n"
        "}\n", r'poisoned "TrackPopupMenuEx"'),
    "unqualified_box_in_free_function": (
        "int Ask(HWND w) {\n"
        "    return MessageBox(w, \"text\", \"caption\", MB_YESNO);  // refused\n"
        "}\n", r"ambiguous|Use_AfxShowMessageBox"),
    "box_through_alias_macro": (
        "#define SHOW_BOX ::MessageBoxA\n"
        "int Ask() {\n"
        "    return SHOW_BOX(nullptr, \"text\", \"caption\", MB_OK);  // refused\n"
        "}\n", r"ambiguous|Use_AfxShowMessageBox"),
    "box_indirect": (
        "int Ask(MSGBOXPARAMSA* p) {\n"
        "    return MessageBoxIndirectA(p);  // refused\n"
        "}\n", r'poisoned "MessageBoxIndirectA"'),
    "dialog_box": (
        "INT_PTR Show(HWND w) {\n"
        "    return DialogBox(nullptr, MAKEINTRESOURCE(1), w, nullptr);  // refused\n"
        "}\n", r'poisoned "DialogBox"'),
    "dialog_box_param": (
        "INT_PTR Show(HWND w) {\n"
        "    return ::DialogBoxParamA(nullptr, MAKEINTRESOURCE(1), w, nullptr, 0);  // refused\n"
        "}\n", r'poisoned "DialogBoxParamA"'),
    "property_sheet": (
        "INT_PTR Show(PROPSHEETHEADERA* h) {\n"
        "    return PropertySheetA(h);  // refused\n"
        "}\n", r'poisoned "PropertySheetA"'),
    "file_chooser": (
        "BOOL Choose(OPENFILENAMEA* o) {\n"
        "    return ::GetOpenFileNameA(o);  // refused\n"
        "}\n", r'poisoned "GetOpenFileNameA"'),
    "colour_chooser": (
        "BOOL Choose(CHOOSECOLORA* c) {\n"
        "    return ChooseColorA(c);  // refused\n"
        "}\n", r'poisoned "ChooseColorA"'),
    "get_message_split_over_lines": (
        "void Pump() {\n"
        "    MSG msg;\n"
        "    while (::GetMessage(&msg,  // refused\n"
        "                        nullptr, 0, 0)) {}\n"
        "}\n", r"ambiguous|Use_AfxPumpOneMessage"),
    "peek_message": (
        "BOOL Any() {\n"
        "    MSG msg;\n"
        "    return PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);  // refused\n"
        "}\n", r'poisoned "PeekMessage"'),
    "dispatch_message": (
        "void Run(const MSG& msg) {\n"
        "    ::DispatchMessageA(&msg);  // refused\n"
        "}\n", r'poisoned "DispatchMessageA"'),
    "dispatch_through_pointer": (
        "auto g_dispatch = &DispatchMessageA;  // refused\n", r'poisoned "DispatchMessageA"'),
    "popup_menu_through_pointer": (
        "auto g_track = &::TrackPopupMenu;  // refused\n", r"unable to deduce|overloaded"),
    "dde_transaction": (
        "HDDEDATA Ask(HCONV c, HSZ item) {\n"
        "    return DdeClientTransaction(nullptr, 0, c, item, CF_TEXT, XTYP_REQUEST, 1000, nullptr);  // refused\n"
        "}\n", r'poisoned "DdeClientTransaction"'),
    "dde_connect": (
        "HCONV Open(DWORD i, HSZ s, HSZ t) {\n"
        "    return DdeConnect(i, s, t, nullptr);  // refused\n"
        "}\n", r'poisoned "DdeConnect"'),
    "send_with_timeout_to_another_program": (
        "void Tell(HWND other, COPYDATASTRUCT* record) {\n"
        "    DWORD_PTR answer = 0;\n"
        "    ::SendMessageTimeoutA(other, WM_COPYDATA, 0, (LPARAM)record, SMTO_ABORTIFHUNG, 100, &answer);  // refused\n"
        "}\n", r'poisoned "SendMessageTimeoutA"'),
    "shell_execute": (
        "void Open(const char* page) {\n"
        "    ShellExecuteA(nullptr, \"open\", page, nullptr, nullptr, SW_SHOWNORMAL);  // refused\n"
        "}\n", r'poisoned "ShellExecuteA"'),
    "shell_execute_ex": (
        "BOOL Open(SHELLEXECUTEINFOA* info) {\n"
        "    return ::ShellExecuteExA(info);  // refused\n"
        "}\n", r'poisoned "ShellExecuteExA"'),
    "raw_window_timer": (
        "void Tick(HWND w) {\n"
        "    ::SetTimer(w, 1, 100, nullptr);  // refused\n"
        "}\n", r"ambiguous|Use_CWnd_SetTimer"),
    "raw_thread_timer": (
        "UINT_PTR Tick(TIMERPROC proc) {\n"
        "    return SetTimer(nullptr, 0, 100, proc);  // refused\n"
        "}\n", r"ambiguous|Use_CWnd_SetTimer"),
    "raw_kill_timer": (
        "void Stop(HWND w) {\n"
        "    ::KillTimer(w, 1);  // refused\n"
        "}\n", r"ambiguous|Use_CWnd_KillTimer"),
    "delete_window_in_free_function": (
        "void Close(CSomeDlg* dialog) {\n"
        "    delete dialog;  // refused\n"
        "}\n", r"operator delete.*protected"),
    "delete_window_in_other_object": (
        "class CKeeper {\n"
        "public:\n"
        "    CWnd* m_window = nullptr;\n"
        "    ~CKeeper() { delete m_window; }  // refused\n"
        "};\n", r"operator delete.*protected"),
    "window_in_unique_ptr": (
        "void Keep() {\n"
        "    std::unique_ptr<CSomeDlg> owned(new CSomeDlg);  // refused\n"
        "}\n", r"operator delete.*protected"),
}

ALLOWED = """
#include <ole2.h>
class CSomeWnd : public CWnd {
public:
    int Ask() { return MessageBox("text", "caption", MB_YESNO); }
    UINT Pick(CMenu* menu) { return menu->TrackPopupMenu(TPM_RIGHTBUTTON, 0, 0, this); }
    LRESULT Tell(CWnd* child) { return child->SendMessage(WM_SETREDRAW, TRUE) + ::SendMessageA(m_hWnd, WM_NULL, 0, 0); }
    CButton m_button;
};
struct CProtocolMessage {
    int GetMessage() const { return 1; }
};
class CHolder {
public:
    CSomeDlg m_byValue;
    CSomeWnd* m_window = new CSomeWnd;
    ~CHolder() { AfxDeleteLater(m_window); }
};
int Use(CWnd* wnd, CMenu* menu, HMENU raw, const CProtocolMessage& message, HWND other, HCONV conversation) {
    CSomeDlg local;
    CSomeDlg* heap = new CSomeDlg;
    AfxDeleteLater(heap);
    int n = wnd->MessageBox("text") + (int)menu->TrackPopupMenu(0, 0, 0, wnd) + message.GetMessage();
    n += (int)AfxTrackPopupMenu(raw, TPM_RETURNCMD, 0, 0, wnd->m_hWnd);
    n += AfxShowMessageBox(nullptr, "text", "caption", MB_OK);
    n += AfxPumpOneMessage() + AfxPumpMessagesFor(1);
    n += AfxSendToOtherProgram(other, WM_COPYDATA, 0, 0, SMTO_ABORTIFHUNG, 100);
    n += AfxShellExecute(nullptr, "open", "http://example.com/", nullptr, nullptr, SW_SHOWNORMAL);
    n += AfxDdeDisconnect(conversation);
    n += (int)wnd->SetTimer(7, 100) + wnd->KillTimer(7);
    n += AfxKillThreadTimer(AfxSetThreadTimer(100, nullptr));
    CAfxOtherProgramCall call;
    return n + (int)call.Contexts(CLSCTX_INPROC_SERVER);
}
"""


def load_commands(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def relative(entry):
    return os.path.relpath(entry["file"], ROOT).replace(os.sep, "/")


def program_entries():
    """Compiles of program sources made for the programs' own targets (the
    target tree also compiles some of them into tests, without the rule)."""
    for entry in COMMANDS:
        path = relative(entry)
        words = shlex.split(entry["command"])
        output = words[words.index("-o") + 1] if "-o" in words else ""
        if output.startswith("tests/") or output.startswith("bench/") or output.startswith("fuzz/"):
            continue
        yield path, words


def host_command(source):
    for path, words in program_entries():
        if path == source:
            return words
    raise AssertionError(f"{source} is not compiled in this tree")


def syntax_check(words, source_text, name):
    """Compiles source_text with a program source's command line; answers
    (exit code, compiler output, file name)."""
    words = list(words)
    if os.path.basename(words[0]) == "ccache":
        words = words[1:]
    kept = []
    skip = False
    for word in words:
        if skip:
            skip = False
            continue
        if word in ("-o", "-MT", "-MF"):
            skip = True
            continue
        if word in ("-c", "-MD") or word.endswith(".cpp"):
            continue
        kept.append(word)
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, name + "Win32.cpp")
        with open(path, "w", encoding="utf-8") as f:
            f.write(source_text)
        done = subprocess.run(kept + ["-fsyntax-only", path], capture_output=True, text=True, timeout=300)
        return done.returncode, done.stdout + done.stderr, os.path.basename(path)


class ForcedIntoPrograms(unittest.TestCase):
    def test_every_program_source_gets_the_rule_and_the_framework_does_not(self):
        header = os.path.join(ROOT, HEADER)
        checked = 0
        for path, words in program_entries():
            forced = any(words[i] == "-include" and os.path.samefile(words[i + 1], header)
                         for i in range(len(words) - 1))
            if path.startswith("lib/afx/"):
                self.assertFalse(forced, path)
            elif path.endswith("Win32.cpp") and path.split("/")[0] in ("zuchat", "pingwell", "lib"):
                self.assertTrue(forced, f"{path} is built without {HEADER}")
                checked += 1
        self.assertGreater(checked, 100)


# Every compile the cases ask for, made up front side by side: (host,
# name) -> (exit code, output, file name).
RESULTS = {}


def refused_text(code, prelude):
    text = prelude + code
    line = prelude.count("\n") + 1 + code.split("\n").index(
        next(l for l in code.split("\n") if "// refused" in l))
    return text, line


def compile_all():
    jobs = []
    for name, (code, _) in REFUSED.items():
        jobs.append(("zuchat", name, refused_text(code, PRELUDE)[0]))
    for name in TRACKER_CASES:
        jobs.append(("pingwell", name, refused_text(REFUSED[name][0], PRELUDE)[0]))
    for name in RUNTIME_CASES:
        jobs.append(("tmy", name, refused_text(REFUSED[name][0], RUNTIME_PRELUDE)[0]))
    jobs.append(("zuchat", "allowed", PRELUDE + ALLOWED))
    with ThreadPoolExecutor(max_workers=4) as pool:
        done = pool.map(lambda job: syntax_check(host_command(HOSTS[job[0]]), job[2], job[1]), jobs)
        for (host, name, _), result in zip(jobs, done):
            RESULTS[(host, name)] = result


TRACKER_CASES = ("qualified_popup_menu", "dialog_box", "send_with_timeout_to_another_program",
                 "delete_window_in_free_function", "raw_window_timer")
# The runtime is below the framework: no window objects there.
RUNTIME_CASES = ("qualified_popup_menu", "dialog_box", "send_with_timeout_to_another_program")
RUNTIME_PRELUDE = "#include <windows.h>\n"


class RefusedForms(unittest.TestCase):
    def check_refused(self, host, name, code, expected, prelude=PRELUDE):
        _, line = refused_text(code, prelude)
        rc, output, file_name = RESULTS[(host, name)]
        self.assertNotEqual(rc, 0, f"{name} compiled in {host}")
        # A form refused inside a library template (a unique_ptr's deleter)
        # is reported there, "required from" its line.
        at_line = [l for l in output.splitlines()
                   if f"{file_name}:{line}:" in l and ("error" in l or "required from here" in l)]
        self.assertTrue(at_line, f"{name}: no error at line {line}:\n{output[-3000:]}")
        self.assertTrue(re.search(expected, output), f"{name}: {expected!r} not said:\n{output[-3000:]}")

    def test_each_refused_form_fails_in_the_chat_client(self):
        for name, (code, expected) in REFUSED.items():
            with self.subTest(name=name):
                self.check_refused("zuchat", name, code, expected)

    def test_the_tracker_and_the_runtime_refuse_too(self):
        for name in TRACKER_CASES:
            with self.subTest(host="pingwell", name=name):
                code, expected = REFUSED[name]
                self.check_refused("pingwell", name, code, expected)
        for name in RUNTIME_CASES:
            with self.subTest(host="tmy", name=name):
                code, expected = REFUSED[name]
                self.check_refused("tmy", name, code, expected, prelude=RUNTIME_PRELUDE)


class AllowedForms(unittest.TestCase):
    def test_framework_members_own_sends_and_windows_by_value_compile(self):
        rc, output, _ = RESULTS[("zuchat", "allowed")]
        self.assertEqual(rc, 0, output[-4000:])


if __name__ == "__main__":
    COMMANDS = load_commands(sys.argv[1])
    ROOT = os.path.realpath(sys.argv[2])
    compile_all()
    unittest.main(argv=sys.argv[:1], verbosity=2)
