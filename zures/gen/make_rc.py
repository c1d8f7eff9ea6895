#!/usr/bin/python3
"""Writes the resource scripts and the id header of zures from the tables in
this folder. Run it after changing a table; its output is committed, so the
build itself never runs Python.

    /usr/bin/python3 zures/gen/make_rc.py
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import layout  # noqa: E402
from commands import COMMANDS  # noqa: E402
from dialogs import BROADCAST_PANE, BROADCAST_PANE_IDS, DIALOG_NAMES, DIALOGS  # noqa: E402
from menus import ACCELERATORS, MENUS  # noqa: E402
from pictures import BITMAPS, CURSORS, ICONS  # noqa: E402
from strings import STRINGS  # noqa: E402

ROOT = os.path.dirname(HERE)
RC = os.path.join(ROOT, 'rc')
BANNER = '// Written by zures/gen/make_rc.py from its tables; edit those, not this file.\n'


def rc_text(text):
    out = text.replace('\\', '\\\\').replace('"', '""').replace('\n', '\\n').replace('\t', '\\t')
    return '"' + out + '"'


def slug(text, limit=5):
    # Format specifiers and mnemonics say nothing about the text.
    text = re.sub(r'%[-.0-9]*[sdfc]', ' ', text).replace('&', '').replace("'", '')
    words = re.findall(r'[A-Za-z0-9]+', text)
    return '_'.join(w.upper() for w in words[:limit]) or 'BLANK'


# Strings whose words make a poor or ambiguous name.
STRING_NAMES = {
    199: 'IDS_BLANK', 517: 'IDS_PROGRAM_TITLE', 444: 'IDS_WORD_TOUR', 445: 'IDS_WORD_ROOM',
    446: 'IDS_WORD_GAME', 463: 'IDS_WORD_ROW', 464: 'IDS_WORD_GROUP', 384: 'IDS_EVENT_TRANSCRIPT_START',
    489: 'IDS_DIRECTORY_ROOM_IS_FULL', 57344: 'IDS_FRAMEWORK_APP_TITLE', 57345: 'IDS_FRAMEWORK_IDLE_PROMPT',
    135: 'IDS_SERVER_CONNECTION_ERROR_TRY_LATER', 159: 'IDS_SERVER_UNAVAILABLE_RETRY',
    178: 'IDS_PLEASE_ENTER_A_NEW_SERVER_ADDRESS', 177: 'IDS_PLEASE_ENTER_A_NEW_SERVER_NAME',
    248: 'IDS_REMOVED_FROM_GROUP', 262: 'IDS_FAVORITE_CANNOT_BE_KEPT', 480: 'IDS_VIEWING_ONE', 481: 'IDS_VIEWING_RANGE',
    61263: 'IDS_SETTINGS_NOT_SAVED', 61270: 'IDS_HAND_OVER_NOT_ANSWERED',
}


def string_names():
    names, used = {}, set(STRING_NAMES.values())
    for ident, text in STRINGS:
        if ident in STRING_NAMES:
            names[ident] = STRING_NAMES[ident]
            continue
        name = 'IDS_' + slug(text)
        if name in used:
            name += '_%d' % ident
        used.add(name)
        names[ident] = name
    return names


def command_table():
    string_ids = {i for i, _ in STRINGS}
    return [(i, n, p) for i, n, p in COMMANDS if i not in string_ids], {i: n for i, n, _ in COMMANDS}


def write(path, text):
    with open(path, 'w', newline='\r\n') as f:
        f.write(text)


def all_controls(rows):
    for row in rows:
        items = row.items if isinstance(row, layout.Right) else row
        for c in items:
            if c.kind == 'GROUP':
                yield from all_controls(c.rows)
            elif c.kind == 'COLUMN':
                yield from all_controls(c.rows)
            else:
                yield c


def main():
    snames = string_names()
    commands, cnames = command_table()
    header = [BANNER, '// Resource and command ids of the chat client, as zures.dll carries them.',
              '#ifndef ZURES_ZURESOURCEIDS_H', '#define ZURES_ZURESOURCEIDS_H', '']

    # Strings, with the command prompts after them.
    lines = [BANNER, '#include "../ZuResourceIds.h"', 'LANGUAGE 0x09, 0x01', '', 'STRINGTABLE', 'BEGIN']
    for ident, text in sorted(STRINGS):
        lines.append('    %-36s %s' % (snames[ident], rc_text(text)))
    for ident, name, prompt in sorted(commands):
        lines.append('    %-36s %s' % (name, rc_text(prompt)))
    lines.append('END')
    write(os.path.join(RC, 'strings.rc'), '\n'.join(lines) + '\n')
    header.append('// Strings')
    header += ['#define %-40s %d' % (snames[i], i) for i, _ in sorted(STRINGS)]
    header += ['', '// Commands (their prompts are strings of the same id)']
    for i, n in sorted(cnames.items(), key=lambda x: x[0]):
        if n.startswith('ID_EDIT_') or n in FRAMEWORK_IDS:
            # The application framework may define these itself, with the same values.
            header += ['#ifndef ' + n, '#define %-40s %d' % (n, i), '#endif']
        else:
            header.append('#define %-40s %d' % (n, i))

    # Menus and the accelerator table.
    lines = [BANNER, '#include <windows.h>', '#include "../ZuResourceIds.h"', 'LANGUAGE 0x09, 0x01', '']

    def items(entries, depth):
        out = []
        pad = '    ' * depth
        for entry in entries:
            if entry is None:
                out.append(pad + 'MENUITEM SEPARATOR')
            elif isinstance(entry[1], list):
                out.append(pad + 'POPUP ' + rc_text(entry[0]))
                out.append(pad + 'BEGIN')
                out += items(entry[1], depth + 1)
                out.append(pad + 'END')
            else:
                out.append(pad + 'MENUITEM %s, %s' % (rc_text(entry[1]), cnames[entry[0]]))
        return out

    header += ['', '// Menus']
    for ident, name, popups in MENUS:
        header.append('#define %-40s %d' % (name, ident))
        lines.append('%s MENU' % name)
        lines.append('BEGIN')
        lines += items(popups, 1)
        lines.append('END')
        lines.append('')
    lines.append('IDR_MAINFRAME ACCELERATORS')
    lines.append('BEGIN')
    for key, mods, command in ACCELERATORS:
        lines.append('    %-10s %s, %s' % (key + ',', cnames[command], mods))
    lines.append('END')
    write(os.path.join(RC, 'menus.rc'), '\n'.join(lines) + '\n')

    # Dialogs.
    lines = [BANNER, '#include <windows.h>', '#include <commctrl.h>', '#include "../ZuResourceIds.h"',
             'LANGUAGE 0x09, 0x01', '']
    control_ids = {}
    header += ['', '// Dialog templates']
    for ident, tag, caption, style, rows in DIALOGS:
        for c in all_controls(rows):
            if getattr(c, 'name', '') and c.name not in ('IDOK', 'IDCANCEL'):
                full = 'IDC_%s_%s' % (tag, c.name)
                if full in control_ids and control_ids[full] != c.id:
                    raise SystemExit('two ids for ' + full)
                control_ids[full] = c.id
                c.name = full
        text = layout.dialog(DIALOG_NAMES[ident], caption, rows, style=style)
        lines.append(text)
        header.append('#define %-40s %d' % (DIALOG_NAMES[ident], ident))
    header.append('#define %-40s %d' % ('IDD_BROADCAST_PANE', 117))
    lines.append(BROADCAST_PANE.replace('117 DIALOGEX', 'IDD_BROADCAST_PANE DIALOGEX'))
    control_ids.update(dict(BROADCAST_PANE_IDS))
    write(os.path.join(RC, 'dialogs.rc'), '\n'.join(lines) + '\n')
    header += ['', '// Dialog controls']
    header += ['#define %-40s %d' % (n, i) for n, i in sorted(control_ids.items())]

    # Pictures, cursors and the icon.
    lines = [BANNER, '#include "../ZuResourceIds.h"', 'LANGUAGE 0x09, 0x01', '']
    header += ['', '// Bitmaps']
    for ident, name, fname, *_ in BITMAPS:
        header.append('#define %-40s %d' % (name, ident))
        lines.append('%-34s BITMAP "%s"' % (name, fname))
    header += ['', '// Cursors and icon']
    for ident, name, fname, *_ in CURSORS:
        header.append('#define %-40s %d' % (name, ident))
        lines.append('%-34s CURSOR "%s"' % (name, fname))
    for ident, name, fname in ICONS:
        header.append('#define %-40s %d' % (name, ident))
        lines.append('%-34s ICON "%s"' % (name, fname))
    write(os.path.join(RC, 'pictures.rc'), '\n'.join(lines) + '\n')

    header += ['', '#endif', '']
    write(os.path.join(ROOT, 'ZuResourceIds.h'), '\n'.join(header))


# Ids the framework defines itself; the header leaves them out.
FRAMEWORK_IDS = {'ID_FILE_NEW', 'ID_FILE_OPEN', 'ID_FILE_SAVE', 'ID_APP_EXIT', 'ID_HELP_INDEX',
                 'ID_CONTEXT_HELP', 'ID_NEXT_PANE', 'ID_PREV_PANE'}

if __name__ == '__main__':
    main()
