#!/usr/bin/env python3
"""Checks that no window message handler takes an address from a message's
parameters.

Any program on the desktop can send or post any window any message with
any wParam and lParam, so a handler that reads or writes through an address
it takes from them reads or writes wherever that program pointed. A record
goes between our own windows through AfxSendLocal and ON_LOCAL_MESSAGE
(lib/afx/src/AfxLocalMessage.h), whose handlers never see lParam.

Checked, in lib/afx/src, zuchat and pingwell:
- every handler named by an ON_MESSAGE or ON_REGISTERED_MESSAGE entry of a
  message map: its body may not cast its WPARAM or LPARAM parameter to a
  pointer type (a C-style cast to a type spelt with '*', LP..., P... or
  NM...; a reinterpret_cast or static_cast to a pointer);
- every WindowProc override in the programs, the same way.
The system's own messages whose addresses the system copies between
programs on a send and refuses in a post (ALLOWED below) are exempt.

Usage: check_message_params.py [ROOT]. Prints each fault as FILE:LINE and
exits 1 when there is one.
"""
import os
import re
import sys

FOLDERS = ["lib/afx/src", "zuchat", "pingwell"]
# The system copies these messages' records between programs when they are
# sent and refuses to post them with an address.
ALLOWED = {"WM_SETTEXT", "WM_GETTEXT", "WM_GETDLGCODE", "WM_MOVING", "WM_DRAWITEM", "WM_MEASUREITEM",
           "WM_DELETEITEM", "WM_COMPAREITEM", "WM_GETMINMAXINFO", "WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED",
           "WM_NCCALCSIZE", "WM_CREATE", "WM_NCCREATE"}
# Inside a window procedure, the message a cast is made for.
CASE = re.compile(r"(?:\bcase\s+([^:;]+?)\s*:(?!:)|\bmessage\s*==\s*([\w:]+))")

ENTRY = re.compile(r"\bON_(?:REGISTERED_)?MESSAGE\(\s*([\w:]+)\s*,\s*(\w+)\s*\)")
MAP = re.compile(r"\bBEGIN_MESSAGE_MAP\(\s*(\w+)\s*,")
POINTER_TYPE = r"(?:const\s+)?(?:[\w:]+(?:\s*<[^()]*>)?\s*\*+\s*(?:const\s*)?|(?:LP|NM|P)[A-Z]\w*)"


def casts(name):
    """Patterns of a cast of the parameter of that name to an address."""
    return [
        re.compile(r"\(\s*%s\s*\)\s*\(?\s*%s\b" % (POINTER_TYPE, name)),
        re.compile(r"reinterpret_cast\s*<[^>]*\*\s*>\s*\(\s*%s\b" % name),
        re.compile(r"static_cast\s*<[^>]*\*\s*>\s*\(\s*%s\b" % name),
    ]


def sources(root):
    for folder in FOLDERS:
        for base, _, files in os.walk(os.path.join(root, folder)):
            for f in sorted(files):
                if f.endswith(".cpp"):
                    yield os.path.join(base, f)


def body_at(text, start):
    """The text of the braced body that begins at or after start."""
    open_at = text.find("{", start)
    if open_at < 0:
        return "", start
    depth = 0
    for i in range(open_at, len(text)):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return text[open_at:i + 1], open_at
    return text[open_at:], open_at


def strip_comments(text):
    # Comments keep their line breaks, so that lines keep their numbers.
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def check(root):
    faults = []
    texts = {}
    for path in sources(root):
        with open(path, encoding="latin-1") as f:
            texts[path] = strip_comments(f.read())
    # Handlers named by entries: (class, handler) -> message.
    handlers = {}
    for path, text in texts.items():
        maps = [(m.start(), m.group(1)) for m in MAP.finditer(text)]
        for m in ENTRY.finditer(text):
            owner = [name for at, name in maps if at < m.start()]
            if owner and m.group(1) not in ALLOWED:
                handlers[(owner[-1], m.group(2))] = m.group(1)
    definition = re.compile(r"\bLRESULT\s+(\w+)::(\w+)\s*\(\s*(?:UINT\s+\w+\s*,\s*)?WPARAM\s*(\w*)\s*,\s*LPARAM\s*(\w*)\s*\)")
    for path, text in texts.items():
        program = not os.path.relpath(path, root).startswith("lib")
        for m in definition.finditer(text):
            owner, name, wparam, lparam = m.groups()
            if (owner, name) not in handlers and not (program and name == "WindowProc"):
                continue
            body, at = body_at(text, m.end())
            for param in (p for p in (wparam, lparam) if p):
                for pattern in casts(param):
                    for hit in pattern.finditer(body):
                        cases = [c.group(1) or c.group(2) for c in CASE.finditer(body, 0, hit.start())]
                        if name == "WindowProc" and cases and cases[-1] in ALLOWED:
                            continue
                        line = text.count("\n", 0, at + hit.start()) + 1
                        faults.append("%s:%d: %s::%s takes an address from %s" % (
                            os.path.relpath(path, root), line, owner, name, param))
    return sorted(set(faults))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print("check_message_params: %d handler(s) take an address from a message another program can send; "
              "lend the record with AfxSendLocal and ON_LOCAL_MESSAGE" % len(faults))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
