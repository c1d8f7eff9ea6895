#!/usr/bin/env python3
"""Checks that each folder of the programs includes only what lies below it.

Every folder is a layer: it may include headers of its own folder and of the
folders named below, and, through them, of whatever those may include. The
order is the one zuchat/README.md and pingwell/README.md describe. A file
that includes a header of a folder above its own fails the check. Tests,
fuzz targets, benchmarks and tools are not layers and are not checked.

Headers are included by name and found through the build's include
folders, so a name is looked up among the repository's headers: a header
next to the including file is its own; otherwise the include is sound when
a folder holding that name may be included, judged among the including
program's own folders when one of them holds the name. Names found nowhere in the
repository are the platform's and the compiler's.

Usage: check_layers.py [ROOT]. Prints each fault as FILE:LINE and exits 1
when there is one.
"""
import os
import re
import sys

# Each folder and the folders directly below it. A folder not named here,
# but inside a named one, belongs to that one (lib/afx/src is lib).
MAY_INCLUDE = {
    "lib": [],
    "zures": [],
    # The chat client, bottom to top.
    "zuchat/core": ["lib"],
    "zuchat/bubble": ["lib"],
    "zuchat/media": ["zuchat/core", "zures"],
    "zuchat/room": ["zuchat/media", "zuchat/bubble"],
    "zuchat/chat": ["zuchat/room"],
    "zuchat/coupling": ["zuchat/chat"],
    "zuchat/app": ["zuchat/coupling"],
    # The buddy tracker, bottom to top; it shares the chat client's
    # window-free core, its pictures, its name bubble and its chat controls.
    "pingwell/shell/res": [],
    "pingwell/shell": ["zuchat/core", "pingwell/shell/res"],
    "pingwell/buddies": ["pingwell/shell"],
    "pingwell/buddies/frame": ["pingwell/buddies", "zuchat/chat"],
    "pingwell/shell/frame": ["pingwell/buddies/frame"],
}

SOURCE = re.compile(r"\.(h|hpp|c|cpp)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
NOT_LAYERS = ("build", "tests", "fuzz", "bench", "tools", "cmake", ".git")


def allowed_below(layer, seen=None):
    """The layers a layer may include: its own and all below it."""
    seen = set() if seen is None else seen
    if layer in seen:
        return seen
    seen.add(layer)
    for lower in MAY_INCLUDE[layer]:
        allowed_below(lower, seen)
    return seen


def layer_of(folder):
    """The named layer a folder belongs to, or None."""
    while folder:
        if folder in MAY_INCLUDE:
            return folder
        folder = os.path.dirname(folder)
    return None


def program_files(root):
    for folder, dirs, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        if relative == ".":
            dirs[:] = [d for d in dirs if d not in NOT_LAYERS]
            continue
        for name in files:
            if SOURCE.search(name):
                yield os.path.join(relative, name).replace(os.sep, "/")


def check(root):
    files = list(program_files(root))
    folders_by_name = {}
    for path in files:
        folders_by_name.setdefault(os.path.basename(path), set()).add(os.path.dirname(path))
    faults = []
    checked = 0
    for path in files:
        folder = os.path.dirname(path)
        layer = layer_of(folder)
        if layer is None:
            continue
        checked += 1
        allowed = allowed_below(layer)
        with open(os.path.join(root, path), encoding="latin-1") as source:
            for number, line in enumerate(source, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                name = match.group(1)
                if os.path.exists(os.path.join(root, folder, name)):
                    continue
                holders = folders_by_name.get(os.path.basename(name), set())
                layers = {layer_of(h) for h in holders} - {None}
                # A name the file's own program holds is that program's
                # header: the other program's header of the same name does
                # not excuse an include from above.
                program = layer.split("/")[0]
                own = {l for l in layers if l.split("/")[0] == program}
                layers = own or layers
                if not layers or layers & allowed:
                    continue
                above = sorted(layers)[0]
                faults.append((path, number, name, f"includes {name} of {above}, which is above {layer}"))
    return checked, faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    root = os.path.abspath(root)
    checked, found = check(root)
    faults = [f"{path}:{number}: {text}" for path, number, name, text in found]
    for fault in faults:
        print(fault)
    print(f"layers: {checked} files checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
