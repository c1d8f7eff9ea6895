"""A small flow layout for dialog templates.

A dialog is a list of rows; a row is a list of controls placed left to right.
Group boxes hold rows of their own. Sizes are dialog units. The result is the
text of a DIALOGEX resource, so every dialog of the library shares one margin,
one spacing and one button size and reads tidily at the system font.
"""

MARGIN = 7
GAP_X = 4
GAP_Y = 4
LINE_H = 12     # edit, combo box and button height
TEXT_H = 8      # one line of static text
BUTTON_W = 50
BUTTON_H = 14


def q(text):
    return '"' + text.replace('"', '""') + '"'


class Control:
    def __init__(self, kind, id=-1, text='', w=0, h=0, style='', ex='', visible=True, name=''):
        self.kind, self.id, self.text, self.w, self.h = kind, id, text, w, h
        self.style, self.ex, self.visible, self.name = style, ex, visible, name

    def size(self):
        return self.w, self.h

    def emit(self, x, y, row_h, out):
        w, h = self.w, self.h
        # Labels sit on the middle of the row they share with an edit.
        if self.kind in ('LTEXT', 'RTEXT', 'CTEXT') and h == TEXT_H and row_h >= LINE_H:
            y += (LINE_H - TEXT_H) // 2 + 1
        hidden = '' if self.visible else ' | NOT WS_VISIBLE'
        ident = self.name or str(self.id)
        style = self.style + hidden
        if self.kind in ('LTEXT', 'RTEXT', 'CTEXT', 'PUSHBUTTON', 'DEFPUSHBUTTON',
                         'GROUPBOX'):
            line = '    %-13s %s, %s, %d, %d, %d, %d' % (self.kind, q(self.text), ident, x, y, w, h)
            if style:
                line += ', ' + style.lstrip(' |')
        elif self.kind == 'CONTROL':
            cls, cstyle = self.text
            line = '    CONTROL       "", %s, %s, %s, %d, %d, %d, %d' % (
                ident, q(cls), (cstyle + style).lstrip(' |'), x, y, w, h)
            if self.ex:
                line += ', ' + self.ex
        elif self.kind == 'BUTTONCTL':
            cls, cstyle = 'Button', self.style
            line = '    CONTROL       %s, %s, "Button", %s, %d, %d, %d, %d' % (
                q(self.text), ident, (cstyle + hidden).lstrip(' |'), x, y, w, h)
        else:  # EDITTEXT, LISTBOX, COMBOBOX
            line = '    %-13s %s, %d, %d, %d, %d' % (self.kind, ident, x, y, w, h)
            if style:
                line += ', ' + style.lstrip(' |')
        out.append(line)


def Label(text, w=None, id=-1, right=False, center=False, h=TEXT_H, **kw):
    if w is None:
        w = max(8, int(len(text) * 4.2) + 2)
    kind = 'RTEXT' if right else 'CTEXT' if center else 'LTEXT'
    return Control(kind, id, text, w, h, **kw)


def Text(id, w, h=TEXT_H, text='', center=False, style='', **kw):
    """A static whose text the program sets (several lines when h allows)."""
    return Control('CTEXT' if center else 'LTEXT', id, text, w, h, style=style, **kw)


def Edit(id, w=120, h=LINE_H, style='ES_AUTOHSCROLL', **kw):
    return Control('EDITTEXT', id, '', w, h, style=style, **kw)


def MultiEdit(id, w, h, **kw):
    return Edit(id, w, h, style='ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL', **kw)


def Button(text, id, w=BUTTON_W, default=False, **kw):
    return Control('DEFPUSHBUTTON' if default else 'PUSHBUTTON', id, text, w, BUTTON_H, **kw)


def Check(text, id, w=None, **kw):
    if w is None:
        w = int(len(text) * 4.2) + 16
    return Control('BUTTONCTL', id, text, w, 10, style='BS_AUTOCHECKBOX | WS_TABSTOP', **kw)


def Radio(text, id, w=None, first=False, **kw):
    if w is None:
        w = int(len(text) * 4.2) + 16
    style = 'BS_AUTORADIOBUTTON' + (' | WS_GROUP | WS_TABSTOP' if first else '')
    return Control('BUTTONCTL', id, text, w, 10, style=style, **kw)


def ListBox(id, w, h, style='LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP', **kw):
    return Control('LISTBOX', id, '', w, h, style=style, **kw)


def Combo(id, w, h=80, style='CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP', **kw):
    c = Control('COMBOBOX', id, '', w, h, style=style, **kw)
    c.layout_h = LINE_H
    return c


def Frame(id, w, h, visible=False, sunken=False, **kw):
    """A placeholder whose rectangle the program draws into or replaces."""
    style = 'SS_SUNKEN' if sunken else 'SS_BLACKFRAME'
    return Control('CONTROL', id, ('Static', style), w, h, visible=visible, **kw)


def Icon(id, w=21, h=20):
    return Control('CONTROL', -1, ('Static', 'SS_ICON'), w, h).with_icon(id)


def _icon(self, icon_id):
    self.kind = 'ICON'
    self.icon_id = icon_id
    return self


Control.with_icon = _icon


def Gap(w=0, h=0):
    return Control('GAP', w=w, h=h)


class Group:
    """A group box around rows of its own."""

    def __init__(self, text, rows, w=None, id=-1):
        self.text, self.rows, self.min_w, self.id = text, rows, w, id
        self.kind = 'GROUP'

    def size(self):
        w, h = measure(self.rows)
        return max(w + 2 * 6, self.min_w or 0), h + 10 + 6


class Column:
    """Rows stacked inside one cell of a row."""

    def __init__(self, rows):
        self.rows = rows
        self.kind = 'COLUMN'

    def size(self):
        return measure(self.rows)


def item_h(c):
    return getattr(c, 'layout_h', None) or c.size()[1]


def row_size(row):
    if isinstance(row, Right):
        row = row.items
    w = sum(c.size()[0] for c in row) + GAP_X * max(0, len(row) - 1)
    h = max([item_h(c) for c in row] or [0])
    return w, h


class Right:
    """A row whose items are flushed right (a dialog's closing buttons)."""

    def __init__(self, *items):
        self.items = list(items)


def measure(rows):
    w = h = 0
    for i, row in enumerate(rows):
        rw, rh = row_size(row)
        w = max(w, rw)
        h += rh + (GAP_Y if i else 0)
    return w, h


def place(rows, x0, y0, width, out):
    y = y0
    for i, row in enumerate(rows):
        if i:
            y += GAP_Y
        items = row.items if isinstance(row, Right) else row
        rw, rh = row_size(row)
        x = x0 + (width - rw if isinstance(row, Right) else 0)
        for c in items:
            cw, ch = c.size()
            if c.kind == 'GAP':
                pass
            elif c.kind == 'GROUP':
                out.append('    GROUPBOX      %s, %s, %d, %d, %d, %d' % (q(c.text), c.id, x, y, cw, rh))
                inner_w = cw - 12
                place(c.rows, x + 6, y + 11, inner_w, out)
            elif c.kind == 'COLUMN':
                place(c.rows, x, y, cw, out)
            elif c.kind == 'ICON':
                out.append('    ICON          %d, -1, %d, %d, %d, %d' % (c.icon_id, x, y, cw, ch))
            else:
                c.emit(x, y, rh, out)
            x += cw + GAP_X
        y += rh
    return y


def dialog(name, caption, rows, style='modal', font=('MS Shell Dlg', 8), width=None,
           extra_style='', menu=None):
    """The DIALOGEX text of one dialog.

    style: 'modal' (caption, system menu, centred), 'modeless' (the same,
    visible when created), 'child' (a borderless child: pages and panes) or
    'bar' (a dialog bar, child without caption)."""
    w, h = measure(rows)
    if width:
        w = max(w, width - 2 * MARGIN)
    out = []
    styles = {
        'modal': 'DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU',
        'modeless': 'DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU',
        'tool': 'DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME',
        'child': 'DS_SETFONT | DS_CONTROL | WS_CHILD',
        'page': 'DS_SETFONT | WS_CHILD | WS_CAPTION | WS_DISABLED',
        'bar': 'DS_SETFONT | DS_CONTROL | WS_CHILD',
    }
    out.append('%s DIALOGEX 0, 0, %d, %d' % (name, w + 2 * MARGIN, h + 2 * MARGIN))
    out.append('STYLE ' + styles[style] + extra_style)
    if caption is not None and style not in ('child', 'bar'):
        out.append('CAPTION ' + q(caption))
    out.append('FONT %d, %s' % (font[1], q(font[0])))
    out.append('BEGIN')
    place(rows, MARGIN, MARGIN, w, out)
    out.append('END')
    return '\n'.join(out) + '\n'
