#!/usr/bin/env python3
"""Removes, one at a time, each mark the framework puts on a nested loop and
each wait of its delete-later, builds the framework's loop tests on the
mutated copy, runs them and tells which cases failed: every mutant must be
killed. Not part of the test run; rerun it after changing lib/afx.

Usage: tools/afx_mutants.py [--work DIR] [--only REGEX] [--full] [--lanes N]

The source is copied once to DIR/src (default: build/afx-mutants), built
in DIR/src/build/win32; each mutant changes one file there, is built and
run, and the file is put back. By default a mutant runs the cases that
drive its loop (a filter per mutant), --full runs every case of both loop
test programs for each mutant.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MARK = "CModalWait wait;"
TESTS = "^afx_(owned_)?loop_tests$"


def drop_mark_after(anchor):
    """A mutation removing the first loop mark after anchor."""
    def mutate(text):
        at = text.index(anchor)
        mark = text.index(MARK, at)
        return text[:mark] + text[mark + len(MARK):]
    return mutate


def replace(old, new):
    def mutate(text):
        if old not in text:
            raise ValueError("not found: " + old)
        return text.replace(old, new, 1)
    return mutate


def kind_filter(*kinds):
    return ":".join("*/%s:*/%s_*" % (k, k) for k in kinds)


SRC = "lib/afx/src/"
# name, file, mutation, the cases run by default
MUTANTS = [
    ("DoModal mark", SRC + "AfxDialog.cpp", drop_mark_after("INT_PTR CDialog::DoModal()"),
     kind_filter("DoModal")),
    ("MessageBox mark", SRC + "AfxMessageBox.cpp", drop_mark_after("int AfxShowMessageBox("),
     kind_filter("MessageBox")),
    ("PopupMenu mark", SRC + "AfxNestedLoops.cpp", drop_mark_after("UINT AfxTrackPopupMenu("),
     kind_filter("PopupMenu")),
    ("PropertySheet mark", SRC + "AfxPropSheet.cpp", drop_mark_after("INT_PTR CPropertySheet::DoModal()"),
     kind_filter("PropertySheet")),
    ("FileChooser mark", SRC + "AfxFileDialog.cpp", drop_mark_after("BOOL AfxGetFileName("),
     kind_filter("FileChooser")),
    ("DdeTransaction mark", SRC + "AfxNestedLoops.cpp", drop_mark_after("HDDEDATA AfxDdeClientTransaction("),
     kind_filter("DdeTransaction")),
    ("PumpMessagesFor mark", SRC + "AfxNestedLoops.cpp", drop_mark_after("BOOL AfxPumpMessagesFor("),
     kind_filter("PumpMessagesFor")),
    ("PumpOneMessage mark", SRC + "AfxNestedLoops.cpp", drop_mark_after("BOOL AfxPumpOneMessage("),
     kind_filter("PumpOneMessage")),
    ("PumpPaintsAndWindow mark", SRC + "AfxNestedLoops.cpp", drop_mark_after("void AfxPumpPaintsAndWindow("),
     kind_filter("PumpPaintsAndWindow")),
    ("DropQueuedMessages mark", SRC + "AfxNestedLoops.cpp", drop_mark_after("int AfxDropQueuedMessages("),
     kind_filter("DropQueuedMessages")),
    # The delete-later's waits: for any nested loop its caller may hold the
    # object across, for the loops' end, and for handlers of windows inside.
    ("DeleteLater frees at once under a loop", SRC + "AfxWnd.cpp",
     replace("outermost >= CWindowLife::Depth() && !CWindowLife::InNestedLoop()",
             "outermost >= CWindowLife::Depth()"),
     kind_filter("DoModal", "PumpOneMessage")),
    ("DeleteLater does not wait for the loops' end", SRC + "AfxWnd.cpp",
     replace("wnd->m_life.ReleaseAfterLoops(outermost,", "wnd->m_life.ReleaseAt(outermost,"),
     kind_filter("DoModal", "PumpOneMessage")),
    ("DeleteLater ignores handlers of windows inside", SRC + "AfxWnd.cpp",
     replace("std::min(OutermostInside(own), wnd->m_life.HeldDepth())", "wnd->m_life.HeldDepth()"),
     kind_filter("DoModal", "PumpOneMessage") + ":Inside/*"),
    # Inside through parents only, as before owners counted.
    ("inside through parents only", SRC + "AfxInside.cpp",
     replace("return ::GetWindow(window, GW_OWNER);", "return nullptr;"),
     kind_filter("MessageBox", "DdeTransaction") + ":Inside/*"),
]


def run(cmd, cwd, env=None, quiet=True):
    out = subprocess.run(cmd, cwd=cwd, env=env, capture_output=quiet, text=True)
    return out.returncode, (out.stdout or "") + (out.stderr or "")


def copy_source(src):
    """The repository's files as they are now, without its build trees."""
    files = subprocess.run(["git", "ls-files", "-co", "--exclude-standard"], cwd=ROOT, check=True,
                           capture_output=True, text=True).stdout.split("\n")
    for name in filter(None, files):
        if name.startswith("build/"):
            continue
        target = os.path.join(src, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        if os.path.isfile(os.path.join(ROOT, name)):
            shutil.copy2(os.path.join(ROOT, name), target)


def build(src, env):
    tree = os.path.join(src, "build", "win32")
    if not os.path.exists(os.path.join(tree, "build.ninja")):
        arch = subprocess.run([os.path.join(src, "tools", "win-arch.sh")], capture_output=True,
                              text=True, check=True).stdout.strip()
        code, out = run(["cmake", "-S", src, "-B", tree, "-G", "Ninja",
                         "-DCMAKE_TOOLCHAIN_FILE=%s/cmake/toolchain-mingw.cmake" % src,
                         "-DZU_WIN_ARCH=" + arch, "-DCMAKE_BUILD_TYPE=Release",
                         "-DCMAKE_C_COMPILER_LAUNCHER=ccache", "-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"], src, env)
        if code:
            return code, out
    return run(["cmake", "--build", tree, "--target", "afx_loop_tests", "afx_owned_loop_tests", "--", "-j4"],
               src, env)


def failed_cases(output):
    """The failed cases, short: test name and parameter."""
    names = set(re.findall(r"^(?:\d+: )?\[  FAILED  \] [^ ,.]+/[^ ,.]+\.([^ ,]+)", output, re.M))
    return sorted(names)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--work", default=os.path.join(ROOT, "build", "afx-mutants"))
    parser.add_argument("--only", default="", help="run the mutants whose names this finds")
    parser.add_argument("--full", action="store_true", help="every loop case for each mutant")
    parser.add_argument("--lanes", default="2")
    args = parser.parse_args()
    src = os.path.join(args.work, "src")
    shutil.rmtree(src, ignore_errors=True)
    copy_source(src)
    env = dict(os.environ, CCACHE_BASEDIR=src, CCACHE_NOHASHDIR="1")
    code, out = build(src, env)
    if code:
        print(out)
        sys.exit("the unmutated copy does not build")
    survivors = 0
    rows = []
    for name, path, mutate, cases in MUTANTS:
        if args.only and not re.search(args.only, name):
            continue
        file = os.path.join(src, path)
        with open(file) as f:
            original = f.read()
        try:
            with open(file, "w") as f:
                f.write(mutate(original))
            code, out = build(src, env)
            if code:
                killer = "build failed"
            else:
                run_env = dict(os.environ)
                if not args.full:
                    run_env["GTEST_FILTER"] = cases
                code, out = run([sys.executable, os.path.join(ROOT, "tools", "lanes.py"), "--build",
                                 os.path.join(src, "build", "win32"), "--lanes", args.lanes, "--timeout", "400",
                                 "--only", TESTS],
                                ROOT, run_env)
                killed = failed_cases(out)
                killer = ", ".join(killed) if killed else ("killed (no case named)" if code else "")
        finally:
            with open(file, "w") as f:
                f.write(original)
        if not killer:
            survivors += 1
        rows.append((name, killer or "SURVIVED"))
        print("%-48s %s" % (name, killer or "SURVIVED"), flush=True)
    print("%d mutants, %d survived" % (len(rows), survivors))
    sys.exit(1 if survivors else 0)


if __name__ == "__main__":
    main()
