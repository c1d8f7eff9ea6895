#!/usr/bin/env python3
"""Checks that no window message handler takes an address from a message's
parameters.

Any program on the desktop can send or post any window any message with
any wParam and lParam, so a handler that reads or writes through an address
it takes from them reads or writes wherever that program pointed. A record
goes between our own windows through AfxSendLocal and ON_LOCAL_MESSAGE
(lib/afx/src/AfxLocalMessage.h), whose handlers never see lParam.

Checked, in lib/afx/src, lib/tmy/src, zuchat and pingwell:
- every handler named by an ON_MESSAGE or ON_REGISTERED_MESSAGE entry of a
  message map: its body may not cast its WPARAM or LPARAM parameter to a
  pointer type (a C-style cast to a type spelt with '*', LP..., P... or
  NM...; a reinterpret_cast or static_cast to a pointer) nor to a handle
  type (H..., HANDLE: a drop, a memory block, a device context), and may
  not pass it to a function of ours whose body does so with it (one level);
- every WindowProc override in the programs, and every raw window or
  dialog procedure (LRESULT/INT_PTR CALLBACK taking HWND, UINT, WPARAM,
  LPARAM), the same way, case by case;
- every ON_WM_... entry the programs use: the framework's cracker for it
  (lib/afx/src/AfxMsgMap.cpp) the same way.
Exempt are the system's own messages whose addresses the system copies
between programs on a send and refuses in a post (ALLOWED below), and the
system's own messages that carry a device context or a notification record
of the window's thread (SYSTEM_OWN): the system's meaning, the same in every
program. Window and menu handles are no addresses: the system looks each up
in its own table.

Usage: check_message_params.py [ROOT]. Prints each fault as FILE:LINE and
exits 1 when there is one.
"""
import os
import re
import sys

FOLDERS = ["lib/afx/src", "lib/tmy/src", "zuchat", "pingwell"]
# The system copies these messages' records between programs when they are
# sent and refuses to post them with an address.
ALLOWED = {"WM_SETTEXT", "WM_GETTEXT", "WM_GETDLGCODE", "WM_MOVING", "WM_DRAWITEM", "WM_MEASUREITEM",
           "WM_DELETEITEM", "WM_COMPAREITEM", "WM_GETMINMAXINFO", "WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED",
           "WM_NCCALCSIZE", "WM_CREATE", "WM_NCCREATE", "WM_COPYDATA"}
# The system sends these from the window's own thread with a device context
# or a notification record of its own; a file drop's handle is not among
# them (files come through OLE's drop target alone).
CTLCOLORS = ["WM_CTLCOLORMSGBOX", "WM_CTLCOLOREDIT", "WM_CTLCOLORLISTBOX", "WM_CTLCOLORBTN", "WM_CTLCOLORDLG",
             "WM_CTLCOLORSCROLLBAR", "WM_CTLCOLORSTATIC"]
SYSTEM_OWN = {"WM_ERASEBKGND", "WM_NOTIFY", "WM_PRINT", "WM_PRINTCLIENT", "WM_ENTERMENULOOP",
              "WM_EXITMENULOOP"} | set(CTLCOLORS)
# Procedures read by a reader, with why: a property page's dialog procedure
# reads its page record only at the first WM_INITDIALOG, which the system
# sends while it makes the page; any later one finds the page bound.
VOUCHED = {"AfxPageDlgProc"}
# Inside a window procedure, the message a cast is made for.
CASE = re.compile(r"(?:\bcase\s+([^:;]+?)\s*:(?!:)|\bmessage\s*==\s*([\w:]+))")

ENTRY = re.compile(r"\bON_(?:REGISTERED_)?MESSAGE\(\s*([\w:]+)\s*,\s*(\w+)\s*\)")
MAP = re.compile(r"\bBEGIN_MESSAGE_MAP\(\s*(\w+)\s*,")
# A handle type: a drop, a memory block, a device context (not a window,
# a menu or a result).
HANDLE_TYPE = r"(?:H(?!WND\b|MENU\b|RESULT\b)[A-Z]+\b)"
POINTER_TYPE = r"(?:const\s+)?(?:[\w:]+(?:\s*<[^()]*>)?\s*\*+\s*(?:const\s*)?|(?:LP|NM|P)[A-Z]\w*|%s)" % HANDLE_TYPE


def casts(name):
    """Patterns of a cast of the parameter of that name to an address."""
    return [
        re.compile(r"\(\s*%s\s*\)\s*\(?\s*%s\b" % (POINTER_TYPE, name)),
        re.compile(r"(?:reinterpret|static)_cast\s*<\s*(?:[^>]*\*|%s)\s*>\s*\(\s*%s\b" % (HANDLE_TYPE, name)),
    ]


# Parameter types a helper takes a message parameter in unchanged.
PARAM_TYPES = r"(?:WPARAM|LPARAM|UINT_PTR|INT_PTR|LONG_PTR|ULONG_PTR|DWORD_PTR)"
CALL = re.compile(r"(\.|->)?\s*\b(?:(\w+)::)?([A-Za-z_]\w*)\s*\(")
RAW_PROC = re.compile(r"\b(?:LRESULT|INT_PTR|BOOL)\s+CALLBACK\s+(?:[\w:]+::)?(\w+)\s*\(\s*HWND\s*\w*\s*,\s*UINT\s*\w*\s*,"
                      r"\s*WPARAM\s*(\w*)\s*,\s*LPARAM\s*(\w*)\s*\)")
CRACKER_ENTRY = re.compile(r"#define\s+(ON_WM_\w+)\(\)\s*AFX_MSG_ENTRY\(\s*(\w+)\s*,\s*(\w+)\s*,")
CRACKER = re.compile(r"\bLRESULT\s+(AfxSig_\w+)\s*\(\s*CCmdTarget\s*\*\s*\w*\s*,\s*AFX_PMSG\s*\w*\s*,"
                     r"\s*WPARAM\s*(\w*)\s*,\s*LPARAM\s*(\w*)\s*\)")


def arguments(text, open_at):
    """The arguments of the call whose '(' is at open_at, split at depth 0."""
    depth, start, found = 0, open_at + 1, []
    for i in range(open_at, len(text)):
        c = text[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                found.append(text[start:i].strip())
                return found
        elif c == "," and depth == 1:
            found.append(text[start:i].strip())
            start = i + 1
    return found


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


def helper_definitions(texts):
    """Functions of ours that take a message parameter unchanged: name ->
    [(path, text, body start, body, [parameter name or None by position])]."""
    found = {}
    definition = re.compile(r"\b(?:(\w+)::)?(\w+)\s*\(([^;{}()]*)\)\s*(?:const\s*)?(?:override\s*)?\{")
    for path, text in texts.items():
        for m in definition.finditer(text):
            params = [p.strip() for p in m.group(3).split(",")] if m.group(3).strip() else []
            names = []
            for p in params:
                typed = re.match(r"(?:const\s+)?%s\s+(\w+)$" % PARAM_TYPES, p)
                names.append(typed.group(1) if typed else None)
            if not any(names):
                continue
            body, at = body_at(text, m.end() - 1)
            found.setdefault(m.group(2), []).append((m.group(1), path, text, at, body, names))
    return found


def resolve(helpers, owner, member, qualifier, name, count):
    """The definitions a call may reach: a qualified one's class; a member
    call on another object any class's of that many parameters; else the
    caller's class's or a free function's, of that many parameters."""
    found = []
    for cls, path, text, at, body, names in helpers.get(name, []):
        if qualifier:
            reached = cls == qualifier
        elif member:
            reached = len(names) == count
        else:
            reached = cls in (owner, None) and len(names) == count
        if reached:
            found.append((cls, path, text, at, body, names))
    return found


def check(root):
    faults = []
    texts = {}
    for path in sources(root):
        with open(path, encoding="latin-1") as f:
            texts[path] = strip_comments(f.read())
    exempt = ALLOWED | SYSTEM_OWN
    helpers = helper_definitions(texts)

    def where(path, text, offset):
        return "%s:%d" % (os.path.relpath(path, root), text.count("\n", 0, offset) + 1)

    def cast_hits(body, param, by_case, who):
        """The casts of param in body, but those under a case of an exempt message."""
        for pattern in casts(param):
            for hit in pattern.finditer(body):
                cases = [c.group(1) or c.group(2) for c in CASE.finditer(body, 0, hit.start())]
                if who in VOUCHED or (by_case and cases and cases[-1] in exempt):
                    continue
                yield hit

    def read(path, text, body, at, who, params, by_case):
        """Faults of one procedure's body: casts of its message parameters,
        and casts a helper of ours makes of them (one level)."""
        owner, _, name = who.rpartition("::")
        for param in (p for p in params if p):
            for hit in cast_hits(body, param, by_case, name):
                faults.append("%s: %s takes an address from %s" % (where(path, text, at + hit.start()), who, param))
            for call in CALL.finditer(body):
                if call.group(3) not in helpers:
                    continue
                args = arguments(body, call.end() - 1)
                if param not in args:
                    continue
                cases = [c.group(1) or c.group(2) for c in CASE.finditer(body, 0, call.start())]
                if by_case and cases and cases[-1] in exempt:
                    continue
                index = args.index(param)
                for cls, hpath, htext, hat, hbody, names in resolve(helpers, owner or None, call.group(1),
                                                                    call.group(2), call.group(3), len(args)):
                    if index >= len(names) or not names[index] or hbody == body:
                        continue
                    for hit in cast_hits(hbody, names[index], True, call.group(3)):
                        faults.append("%s: %s takes an address from %s through %s (%s)" % (
                            where(path, text, at + call.start()), who, param, call.group(3),
                            where(hpath, htext, hat + hit.start())))
                        break

    # Handlers named by entries: (class, handler) -> message.
    handlers = {}
    uses = []
    for path, text in texts.items():
        maps = [(m.start(), m.group(1)) for m in MAP.finditer(text)]
        for m in ENTRY.finditer(text):
            owner = [name for at, name in maps if at < m.start()]
            if owner and m.group(1) not in exempt:
                handlers[(owner[-1], m.group(2))] = m.group(1)
        for m in re.finditer(r"\b(ON_WM_\w+)\(\)", text):
            owner = [name for at, name in maps if at < m.start()]
            if owner:
                uses.append((path, text, m.start(), owner[-1], m.group(1)))
    definition = re.compile(r"\bLRESULT\s+(\w+)::(\w+)\s*\(\s*(?:UINT\s+\w+\s*,\s*)?WPARAM\s*(\w*)\s*,\s*LPARAM\s*(\w*)\s*\)")
    for path, text in texts.items():
        program = not os.path.relpath(path, root).startswith("lib")
        for m in definition.finditer(text):
            owner, name, wparam, lparam = m.groups()
            if (owner, name) not in handlers and not (program and name == "WindowProc"):
                continue
            body, at = body_at(text, m.end())
            read(path, text, body, at, "%s::%s" % (owner, name), (wparam, lparam), name == "WindowProc")
        # Raw window and dialog procedures, case by case.
        for m in RAW_PROC.finditer(text):
            body, at = body_at(text, m.end())
            read(path, text, body, at, m.group(1), (m.group(2), m.group(3)), True)
    # The crackers of the ON_WM_... entries the programs use.
    entries, crackers = {}, {}
    for path, text in texts.items():
        for m in CRACKER.finditer(text):
            body, at = body_at(text, m.end())
            crackers[m.group(1)] = [p for p in (m.group(2), m.group(3)) if p and any(
                pattern.search(body) for pattern in casts(p))]
    headers = os.path.join(root, "lib/afx/src/AfxMsgMap.h")
    if os.path.exists(headers):
        with open(headers, encoding="latin-1") as f:
            for m in CRACKER_ENTRY.finditer(strip_comments(f.read())):
                entries[m.group(1)] = (m.group(2), m.group(3))
    for path, text, offset, owner, macro in uses:
        message, cracker = entries.get(macro, (None, None))
        if message is None or message in exempt or message == "AFX_WM_CTLCOLOR" and set(CTLCOLORS) <= exempt:
            continue
        for param in crackers.get(cracker, []):
            faults.append("%s: %s in %s hands its handler an address from %s (%s)" % (
                where(path, text, offset), macro, owner, param, cracker))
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
