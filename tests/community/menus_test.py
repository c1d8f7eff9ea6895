#!/usr/bin/python3
"""The chat client's menus as a user meets them, in three program runs of
the real zuchat.exe under Wine against the scripted community (the menu
bar, the place's menus, the person types): every popup of
the main menu, a chat tab's menu, a person's menu and the state
indicator's menu are opened in the running program, each item's state is
checked against a table of the state the user is in, and choosing the
commands reaches their handlers with an effect read from outside (a
dialog, the server's log, a saved file, the input line, the indicator's
pixels).

Another program cannot read a program's menu items under Wine, so zuchat
traces each menu it drops into its ui.log once the menu's owner has
prepared it (one "menu" line: id:state:text per item, e enabled, g
greyed, c checked). The menus are dropped as a user drops them: the
keyboard's menu key for the menu bar, right clicks for the others; a tab
is clicked where the tab row says it is (it answers the tab control's
queries), once the pointer resting on it has shown its tip. The keys go
through the menu driver (menu_driver.py), one at a time, each once the
trace shows what the one before it did.

    menus_test.py --build WIN32_TREE [--case bar|place|person_types]
"""
import os
import subprocess
import sys

import harness
from harness import Run, read, text
from menu_driver import MenuDriver, click, xdotool
from room_windows import INDICATOR_TEXT, close_tour_tip, grab, members, tab_row, wait_tab, windows

LOBBY = "http://places.example/lobby"
SETTINGS = harness.settings(width=800, height=600)

# The popups of the menu bar in a page place, left to right.
BAR = ["&File", "&Edit", "&Go", "A&vatars", "Guided_&Tours", "&Games", "T&ools", "Fa&vorite_Places", "&View",
       "&Links", "&Help"]

# Signed on, in the chat room of a page place, in no group, avatars shown,
# the classic view, What's Hot the selected tab: each item's state ("e"
# enabled, "g" greyed, "ec" enabled and checked). An item greyed here for
# want of a handler fails the table.
IN_ROOM = {
    "&File": {32859: "e", 32798: "g", 32790: "g", 57665: "e"},
    # No chat pane has the focus, none is active: nothing to edit.
    # The Edit items follow the focused pane: the edit menu case.
    "&Go": {32782: "e", 32629: "g", 32630: "g", 32631: "e", 32632: "e", 32634: "g"},
    "A&vatars": {32775: "e", 32779: "ec", 32805: "e"},
    "Guided_&Tours": {32789: "e", 32777: "e", 32817: "g"},
    "&Games": {32833: "e", 32864: "g"},
    "T&ools": {32787: "e", 32797: "e", 32810: "e", 32874: "e", 32895: "e", 32772: "e", 32778: "e", 32896: "e"},
    # No directory page is known yet.
    "Fa&vorite_Places": {32855: "e", 32856: "e", 32832: "g"},
    # Show My Row belongs to auditoriums; the switch is on.
    "&View": {32847: "ec", 32848: "e", 32849: "e", 32850: "e", 32837: "gc", 32828: "e", 32829: "e"},
    "&Links": {32882: "e", 32888: "e"},
    "&Help": {32827: "e", 32826: "e", 32870: "e", 32780: "e"},
}


class Menus:
    """The menus of one program run, dropped through the menu driver."""

    def __init__(self, run):
        self.run = run
        self.s = run.server
        self.driver = MenuDriver(run)

    def bar(self, titles=BAR, last=None):
        """Drops the popups of the menu bar with the keyboard, left to right
        (every one, or up to the one titled last); their traced items by
        title ({} when a key never took effect, a failed check)."""
        return self.driver.bar(titles, last) or {}

    def choose(self, title, command):
        """Drops the bar's popup of that title and chooses the command in it
        with the keyboard, as a user does; whether it was chosen."""
        return self.driver.choose(BAR, title, command)

    def activate(self):
        """No menu, the main window active."""
        self.driver.settle()


def check_table(run, found, table, state):
    # Nothing to check in a drop that failed: its failure names the key.
    for title, expected in table.items() if found else ():
        popup = found.get(title)
        if not run.check(popup is not None, "%s: no %s popup" % (state, title)):
            continue
        for command, want in expected.items():
            got = popup.get(command)
            run.check(got is not None and got[0] == want,
                      "%s: %s item %d is %r, the table says %r" % (state, title, command, got, want))


def case_main_menu(m):
    found = m.bar()
    check_table(m.run, found, IN_ROOM, "in the room")
    # Signed on as a member: no staff items.
    check_staff_items(m.run, found, BAR, 256)


def room_input(run):
    """The room pane's input line: the edit inside the pane titled Chat Room."""
    wins = windows(run)
    panes = [w.handle for w in wins if w.text == text(345) and w.visible]
    edits = [w for w in wins if w.parent in panes and w.cls.lower() == "edit" and w.visible]
    return edits[0] if edits else None


def focus_room_input(run):
    """The pointer into the room pane's input line, as a user types there."""
    edit = room_input(run)
    run.require(edit is not None, "no room input to focus")
    click(edit.left + 10, edit.top + edit.height // 2)
    return edit


def show_room(run):
    """The room's tab clicked: its pane in view."""
    click(*wait_tab(run, text(345)).centre())
    run.require(run.wait(lambda: room_input(run) is not None, 15), "the room's tab did not show its pane")


def case_edit_menu(m):
    # The room's tab, then the pointer into its input line: the Edit menu
    # acts on the pane with the focus.
    run = m.run
    show_room(run)
    focus_room_input(run)
    run.standin("paste", "ZuFrame|" + text(345), "from the clipboard")
    run.require(run.wait(lambda: run.input_line(text(345)) == "from the clipboard", 10), "the paste did not reach the line")
    popup = m.bar().get("&Edit")
    for command, want in ((57643, "e"), (57635, "g"), (57634, "g"), (57637, "e"), (57633, "e")) if popup else ():
        run.check(popup.get(command, ("",))[0] == want,
                  "typed line: Edit item %d is %r, not %r" % (command, popup.get(command), want))
    # Cleared, taken back, cleared again and pasted from the clipboard.
    for command, line in ((57633, ""), (57643, "from the clipboard"), (57633, ""), (57637, "from the clipboard")):
        if m.choose("&Edit", command):
            run.check(run.wait(lambda: run.input_line(text(345)) == line, 10),
                      "Edit item %d left %r, not %r" % (command, run.input_line(text(345)), line))


def case_locate_key(m):
    # Ctrl+L in the focused main window opens Locate, as the Tools item does.
    run = m.run
    focus_room_input(run)
    xdotool("keydown", "Control_L")
    xdotool("key", "l")
    xdotool("keyup", "Control_L")
    if not run.check(run.wait(lambda: run.standin("caption", "Locate") == 0, 15), "Ctrl+L opened no Locate dialog"):
        run.screenshot("menus-ctrl-l.png")
    run.standin("message", "Locate", "0x10", "0")  # WM_CLOSE
    run.check(run.wait(lambda: run.standin("caption", "Locate") != 0, 10), "Locate did not close")
    # The menu bar's keyboard walks every popup again; the room's
    # transcript holds lines by now.
    after = dict(IN_ROOM)
    after["&File"] = dict(IN_ROOM["&File"])
    after["&File"][32790] = "e"
    check_table(run, m.bar(), after, "after Locate")


def case_audio_video(m):
    # Start Audio/Video asks for the program; one the registry does not
    # know is reported by name.
    run = m.run
    if not m.choose("T&ools", 32772):
        return
    caption = "Audio/Video Application"
    run.require(run.wait(lambda: run.standin("caption", caption) == 0, 15), "no %r dialog" % caption)
    run.standin("settext", caption, "1066", "NoSuchConferencing")
    run.standin("press", caption, "1")
    run.expect_box("NoSuchConferencing not found")


def name_bubble(run):
    """The program's one name bubble: the window of the bubble's class
    (its class style is in the name the framework gives it)."""
    found = [w for w in windows(run) if w.cls.startswith("Afx:") and ":1803:" in w.cls]
    return found[0] if found else None


def hover_avatar(m):
    """Rests the pointer on the user's own avatar until its name bubble
    shows."""
    run = m.run
    avatar = members(run)[0]
    xdotool("mousemove", "--sync", *avatar.centre())
    run.check(run.wait(lambda: getattr(name_bubble(run), "visible", False), 10),
              "the avatar's name bubble did not show")


def hover_room_tab(m):
    hover_tab(m, text(345), text(346))


def open_locate(m):
    # Ctrl+L, as case_locate_key; Locate has no owner.
    xdotool("keydown", "Control_L")
    xdotool("key", "l")
    xdotool("keyup", "Control_L")
    return "Locate"


def open_audio_video(m):
    # A modal dialog the main window owns.
    m.choose("T&ools", 32772)
    return "Audio/Video Application"


def case_bubble_focus(m):
    # A dialog closed while a name bubble shows: the main window is active
    # again and what the user types lands in the line typed in before, not
    # in the bubble. A modal dialog leaves a tab's tip standing over the
    # status bar, where the user then clicks; a click in the room would
    # walk the avatar, so the Locate round clicks nothing.
    run = m.run
    for hover, opener, close, click_bubble in ((hover_avatar, open_locate, ("message", "0x10", "0"), False),
                                               (hover_room_tab, open_audio_video, ("press", "2"), True)):
        focus_room_input(run)
        hover(m)
        caption = opener(m)
        if not run.check(run.wait(lambda: run.standin("caption", caption) == 0, 15), "no %r dialog" % caption):
            continue
        bubble = name_bubble(run)
        if not run.check(bubble and bubble.visible, "the name bubble did not stay shown over %r: %r" % (caption, bubble)):
            run.screenshot("menus-bubble-hidden.png")
        run.standin(close[0], caption, *close[1:])
        run.require(run.wait(lambda: run.standin("caption", caption) != 0, 15), "%r did not close" % caption)
        if click_bubble and bubble:
            click(*bubble.centre())
        if not run.check(run.wait(lambda: run.standin("active", "ZuFrame") == 0, 10),
                         "the main window is not active after %r closed" % caption):
            run.screenshot("menus-bubble-focus.png")
        before = run.input_line(text(345)) or ""
        typed = "typed after " + caption.split("/")[0].lower()
        xdotool("type", "--delay", 50, typed)
        run.check(run.wait(lambda: typed in (run.input_line(text(345)) or "") and len(run.input_line(text(345))) == len(before) + len(typed),
                           10), "the keys typed after %r closed left the line %r" % (caption, run.input_line(text(345))))


def hover_tab(m, caption, tip):
    """Rests the pointer on the tab until its tip shows, as a user's does
    before a click; the tip must stand clear of the tab row, or it takes the
    clicks meant for the tab. The tab."""
    run = m.run
    m.activate()
    tab = wait_tab(run, caption)
    row = tab_row(run)
    xdotool("mousemove", "--sync", *tab.centre())
    # The tip's window is placed before it shows.
    tips = [None]

    def tip_shown():
        tips[0] = next((w for w in windows(run) if w.text == tip), None)
        return tips[0] is not None and tips[0].visible
    shown = run.wait(tip_shown, 10)
    if not run.check(tips[0] is not None and tips[0].bottom <= row.top,
                     "the %r tab's tip %r is not above the tab row %r" % (caption, tips[0], row)):
        run.screenshot("menus-tip-%s.png" % caption.replace(" ", "_"))
    run.check(shown, "the %r tab's tip %r did not show" % (caption, tip))
    return tab


def tab_menu(m, caption, tip, command=None):
    """Right-clicks the tab of that caption, once its tip shows: the tab
    menu traced, closed again; with a command, that command chosen in it
    (the menu, None when it was not chosen)."""
    run = m.run

    def drop():
        click(*hover_tab(m, caption, tip).centre(), button=3)
    what = "the %r tab's menu" % caption
    if command is not None:
        return m.driver.choose_context(what, drop, command)
    menu = m.driver.context(what, drop)
    m.driver.close()
    if menu is None:
        run.screenshot("menus-tab-%s.png" % caption.replace(" ", "_"))
    return menu or {}


def case_tab_menu(m):
    # The room's tab offers no Leave Tour or Leave Game. A tour's tab,
    # right-clicked while the room's tab is the selected one: its Save As
    # saves the tour's lines, its Leave Tour leaves the tour on the server.
    run, s = m.run, m.s
    show_room(run)
    menu = tab_menu(m, text(345), text(346))
    for command, want in ((32821, "g"), (32822, "e"), (32825, "g"), (32637, "g"), (32823, "e")):
        got = menu.get(command)
        run.check(got is not None and got[0] == want, "room tab: item %d is %r, not %r" % (command, got, want))
    tour = text(338)
    s("bot amy")
    s("group tour1 513 %s 7000 7000 11" % LOBBY)
    s("into amy tour1")
    s("into Tester tour1")
    run.expect_pane(tour)
    # The tour's tip comes first, modally.
    close_tour_tip(run)
    s("sayin amy tour1 only in the tour")
    run.expect_line("amy", "only in the tour", pane=tour)
    s("say amy heard in the room")
    run.expect_line("amy", "heard in the room", pane=text(345))
    run.check(not wait_tab(run, tour).current, "the tour's tab is the selected one")
    menu = tab_menu(m, tour, text(1323) + tour)
    for command, want in ((32821, "g"), (32825, "e"), (32637, "g"), (32824, "e")):
        got = menu.get(command)
        run.check(got is not None and got[0] == want, "tour tab: item %d is %r, not %r" % (command, got, want))
    path = os.path.join(run.folder, "tour-tab.txt")
    tab_menu(m, tour, text(1323) + tour, 32824)
    run.check(run.standin("savedialog", "ZuFrame", "Z:" + path.replace("/", "\\")) == 0, "no save dialog")
    run.check(run.wait(lambda: "only in the tour" in read(path), 15) and "in the room" not in read(path),
              "Save As saved %r" % read(path)[:200])
    moves = s.count(r"tester moved to")
    tab_menu(m, tour, text(1323) + tour, 32825)
    run.expect_server(r"tester moved to", count=moves + 1)
    run.expect_pane(tour, None)


def label(string_id):
    """A menu text as the trace writes it."""
    return text(string_id).replace(" ", "_")


def check_item(run, popup, command, want, what):
    # Nothing to check in a drop that failed: its failure names the key.
    if popup is None:
        return
    got = popup.get(command)
    run.check(got is not None and got[0] == want[0] and got[1] == want[1],
              "%s: item %d is %r, not %r" % (what, command, got, want))


def sync(m, word):
    """Once amy's line to the place shows, the client has taken every
    control line before it."""
    m.s("say amy %s" % word)
    m.run.expect_line("amy", word, pane=text(345))


def case_group_items(m):
    # The Guided Tours and Games items say what the user can do in the
    # group the user stands in: a tour the server made (amy's, no leader),
    # a tour the user guides, a game joined and then led.
    run, s = m.run, m.s
    tour, guide, game = "Guided_&Tours", 32789, 32833
    s("into Tester tour1")
    run.expect_pane(text(338))
    close_tour_tip(run)
    sync(m, "in the tour")
    found = m.bar(last="&Games")
    check_item(run, found.get("Guided_&Tours"), guide, ("e", label(402)), "in amy's tour")
    check_item(run, found.get("&Games"), game, ("g", label(396)), "in amy's tour")
    s("move Tester 3000 7000")
    run.expect_pane(text(338), None)
    found = m.bar(last="&Games")
    check_item(run, found.get("Guided_&Tours"), guide, ("e", label(399)), "out of the tour")
    # The user guides a tour: End Tour, which ends it.
    led = s.count(r"group \d+ .* of tester \(type 513")
    m.choose(tour, guide)
    run.expect_server(r"group \d+ .* of tester \(type 513", count=led + 1)
    run.expect_pane(text(338))
    found = m.bar(last="&Games")
    check_item(run, found.get(tour), guide, ("e", label(401)), "guiding a tour")
    moves = s.count(r"tester moved to")
    m.choose(tour, guide)
    run.expect_server(r"tester moved to", count=moves + 1)
    run.expect_pane(text(338), None)
    # A game: Leave Game for a player, End Game once the user leads it
    # (object request 12 names the user its leader).
    game_id = int(s("group chess 518 %s 3000 4200 4" % LOBBY))
    s("into Tester chess")
    sync(m, "in the game")
    found = m.bar(last="&Games")
    check_item(run, found.get("&Games"), game, ("e", label(398)), "playing a game")
    s("request Tester 12 %08x" % game_id)
    sync(m, "leading the game")
    found = m.bar(last="&Games")
    check_item(run, found.get("&Games"), game, ("e", label(397)), "leading a game")
    s("dissolve chess")
    sync(m, "the game is over")


def pane_controls(run, title):
    """The shown pane of that title's input line and transcript (its other
    tall child): (edit, transcript), None where missing."""
    wins = windows(run)
    panes = [w.handle for w in wins if w.text == title and w.visible]
    inside = [w for w in wins if w.parent in panes and w.visible]
    edits = [w for w in inside if w.cls.lower() == "edit"]
    others = sorted((w for w in inside if w.cls.lower() != "edit"), key=lambda w: w.height)
    return (edits[0] if edits else None), (others[-1] if others else None)


def case_amy_beside(m):
    # A run of its own starts with amy in the lobby's chat room: her lines
    # show when the client has taken the server's lines before them.
    m.s("bot amy")
    m.s("join amy %s 2000 7000" % LOBBY)
    sync(m, "hello")


def case_pane_menus(m):
    # A context menu open on a tour pane (its tab, its transcript, its
    # input line) when the tour ends: the pane goes with its controls
    # under the menu, the menu closes, and zuchat runs on and takes the
    # next line. Run with the heap's checking on (freed memory filled).
    run, s = m.run, m.s
    tour = text(338)
    for n, where in enumerate(("tab", "transcript", "input line")):
        name = "menutour%d" % n
        s("group %s 513 %s 7000 7000 11" % (name, LOBBY))
        s("into Tester %s" % name)
        run.expect_pane(tour)
        close_tour_tip(run)
        if where == "tab":
            def drop():
                click(*hover_tab(m, tour, text(1323) + tour).centre(), button=3)
        else:
            m.activate()
            click(*wait_tab(run, tour).centre())
            run.require(run.wait(lambda: all(pane_controls(run, tour)), 15), "the tour's pane did not show")

            def drop():
                edit, transcript = pane_controls(run, tour)
                target = transcript if where == "transcript" else edit
                click(target.left + target.width // 2, target.top + target.height // 2, 3)
        what = "the tour pane's %s menu" % where
        menu = m.driver.context(what, drop)
        run.check(menu is not None, "%s did not drop" % what)
        s("dissolve %s" % name)
        run.expect_pane(tour, None)
        m.driver.close()
        run.require(run.proc.poll() is None, "zuchat ended when the tour went under the %s menu" % where)
        sync(m, "after the %s menu" % where.replace(" ", "_"))


# The tab menu's commands.
ENTER_LEAVE_ROOM, LEAVE_TOUR, LEAVE_GAME = 32822, 32825, 32637


def case_stale_leave(m):
    # The tab menu's Leave Tour and Leave Game, come after the group ended
    # (posted to a pane as its menu posts them), start no tour and no game.
    # Then the room is left and entered from the same pane: once the server
    # sees the user back, what those commands asked for has been done.
    run, s = m.run, m.s
    panes = [w for w in windows(run) if w.text == text(345) and w.cls == "#32770"]
    run.require(panes, "no room pane")
    pane = "%x" % panes[0].handle
    groups = s.count(r"group (request from )?\S* ?.*tester")
    moves = s.count(r"tester moved to")
    for command in (LEAVE_TOUR, LEAVE_GAME, ENTER_LEAVE_ROOM):
        run.standin("command", pane, str(command))
    run.expect_server(r"tester moved to", count=moves + 1)
    run.standin("command", pane, str(ENTER_LEAVE_ROOM))
    run.expect_server(r"tester moved to", count=moves + 2)
    games = run.standin("caption", "Games") == 0
    if not run.check(not games, "a stale Leave Game opened the game list"):
        run.standin("press", "Games", "2")
    run.check(s.count(r"group (request from )?\S* ?.*tester") == groups,
              "a stale Leave Tour asked the server for a tour")


# The popups of the menu bar in an auditorium place.
AUDITORIUM_BAR = BAR[:4] + ["&Auditorium"] + BAR[6:]
STAFF_ITEMS = {"T&ools": {32800: (272, 274), 32868: (273, 274)},
               "&Auditorium": {61255: (273, 274), 32843: (273, 274), 32866: (273, 274)}}


def staff_item_misses(found, titles, kind):
    """What the dropped popups (by title) show wrong for that person type."""
    # Nothing to check in a drop that failed: its failure names the key.
    return ["person type %d: %s %s item %d" % (kind, title, "lacks" if kind in kinds else "holds", command)
            for title, items in STAFF_ITEMS.items() if title in titles and found
            for command, kinds in items.items() if (command in found[title]) != (kind in kinds)]


def check_staff_items(run, found, titles, kind):
    for miss in staff_item_misses(found, titles, kind):
        run.fail(miss)


def staff_menus(m, titles, kind):
    """Drops the menus up to Tools until they show the staff items of that
    person type (the type comes over the connection, the keys from here);
    the last drop checked."""
    found = [{}]

    def shown():
        found[0] = m.bar(titles, last="T&ools")
        return not staff_item_misses(found[0], titles, kind)
    m.run.wait(shown, 30)
    check_staff_items(m.run, found[0], titles, kind)


def case_person_types(m):
    # The server changes the user's person type (message 32): the Tools
    # menu and, in an auditorium place, the Auditorium menu follow it when
    # they next drop.
    run, s = m.run, m.s
    for kind in (272, 273, 274):
        s("persontype tester %d" % kind)
        staff_menus(m, BAR, kind)
    hall = "http://places.example/hall"
    s("place %s auditorium" % hall)
    s("send tester %s" % hall)
    run.expect_server(r"tester entered %s" % hall)
    for kind in (274, 256, 273):
        s("persontype tester %d" % kind)
        staff_menus(m, AUDITORIUM_BAR, kind)
    # Back to the lobby as a member for the cases after.
    s("persontype tester 256")
    moved = s.count(r"tester entered %s" % LOBBY)
    s("send tester %s" % LOBBY)
    run.expect_server(r"tester entered %s" % LOBBY, count=moved + 1)


def case_person_menu(m):
    # amy's menu: Call waits for a conferencing program, Send File is
    # offered; PARTICIPATE belongs to stages.
    run, s = m.run, m.s
    s("join amy %s 2000 7000" % LOBBY)
    run.require(run.wait(lambda: len(members(run)) >= 2, 20), "amy's window did not show")
    before = [w.handle for w in members(run)]
    amy = None
    for w in members(run):
        m.activate()
        menu = m.driver.context("a member's menu", lambda: click(w.left + w.width // 2, w.top + w.height // 2, 3),
                                needed=False)
        m.driver.close()
        if menu and 32831 in menu:
            amy = menu
            break
    run.require(amy is not None, "no person menu among %r" % before)
    for command, want in ((32801, "e"), (32783, "e"), (32784, "e"), (32831, "g"), (32809, "e"), (32858, "e")):
        got = amy.get(command)
        run.check(got is not None and got[0] == want, "person menu: item %d is %r, not %r" % (command, got, want))
    run.check(32860 not in amy, "PARTICIPATE offered off stage")


# A staff member's Warn, Gag and Ban on a member's window, and the captions
# of the dialogs they open.
MODERATIONS = ((32816, 427), (32813, 429), (32815, 430))
IDOK = 1


def case_moderation_leaver(m):
    # A moderator has Warn, Gag or Ban open on a member's window when the
    # member leaves the place: the window goes only once the dialog's
    # answer is in, the answer sends nothing for the member who left, and
    # zuchat runs on. Run with the heap's checking on (freed memory filled).
    import dialog_windows
    run, s = m.run, m.s
    s("bot amy")
    s("join amy %s 1500 7000" % LOBBY)
    s("persontype tester 272")
    staff_menus(m, BAR, 272)
    for n, (command, caption_id) in enumerate(MODERATIONS):
        name, caption = "leaver%d" % n, text(caption_id)
        before = {w.handle for w in members(run)}
        s("bot %s" % name)
        s("join %s %s %d 7000" % (name, LOBBY, 2000 + 900 * n))
        found = [None]

        def shown():
            new = [w for w in members(run) if w.handle not in before]
            found[0] = new[0] if new else None
            return found[0] is not None
        run.require(run.wait(shown, 20), "%s's window did not show" % name)
        window = found[0]
        m.activate()
        menu = m.driver.choose_context(
            "%s's menu" % name, lambda: click(window.left + window.width // 2, window.top + window.height // 2, 3),
            command)
        if not run.check(menu is not None, "item %d was not chosen on %s's window" % (command, name)):
            continue
        run.require(dialog_windows.wait_shown(run, caption), "item %d opened no %r dialog" % (command, caption))
        sent = s.count(r"to service \d+ from tester")
        s("leave %s" % name)
        run.check(run.wait(lambda: window.handle not in {w.handle for w in members(run)}, 20),
                  "%s's window still shows after %s left" % (name, name))
        # Another member comes in before the answer: the answer reaches
        # neither the member who left nor the one who came.
        shown_before = len(members(run))
        s("bot comer%d" % n)
        s("join comer%d %s %d 7500" % (n, LOBBY, 2200 + 900 * n))
        run.check(run.wait(lambda: len(members(run)) > shown_before, 20), "comer%d's window did not show" % n)
        run.standin("press", caption, str(IDOK))
        run.check(dialog_windows.wait_gone(run, caption), "OK left the %r dialog open" % caption)
        run.require(run.proc.poll() is None, "zuchat ended when %s left under item %d" % (name, command))
        sync(m, "after_%s" % name)
        run.check(s.count(r"to service \d+ from tester") == sent,
                  "item %d sent a moderation for %s after %s left" % (command, name, name))
    s("persontype tester 256")


def indicator(run):
    found = [w for w in windows(run) if w.text == INDICATOR_TEXT and w.visible]
    return found[0] if found else None


def indicator_pixels(run, name):
    w = indicator(run)
    return grab(os.path.join(run.folder, name), w.left, w.top, w.width, w.height) if w else None


def case_indicator(m):
    # The indicator stands at the top left of the page frame and shows the
    # state's frame; a left click leaves the room and enters it again, a
    # right click drops its menu.
    run, s = m.run, m.s
    w = indicator(run)
    run.require(w is not None, "no state indicator shown")
    spy = [v for v in windows(run) if v.handle == w.parent]
    run.check(spy and (w.left, w.top) == (spy[0].left, spy[0].top), "the indicator is not at the page frame's top "
              "left: %r in %r" % (w, spy))
    inside = indicator_pixels(run, "indicator-in.ppm")
    moves = s.count(r"tester moved to")
    click(w.left + w.width // 2, w.top + w.height // 2)
    run.expect_server(r"tester moved to", count=moves + 1)
    run.check(run.wait(lambda: indicator_pixels(run, "indicator-out.ppm") != inside, 15),
              "the indicator's frame did not change on leaving the room")
    outside = indicator_pixels(run, "indicator-out.ppm")
    # Enter Chat Room, its first item.
    menu = m.driver.choose_context("the indicator's menu", lambda: click(w.left + w.width // 2, w.top + w.height // 2, 3),
                                   32782)
    run.require(menu is not None, "the indicator's menu did not enter the room")
    run.check(menu.get(32782, ("",))[0] == "e" and menu.get(32787, ("",))[0] == "e",
              "the indicator's menu: %r" % menu)
    run.expect_server(r"tester moved to", count=moves + 2)
    run.check(run.wait(lambda: indicator_pixels(run, "indicator-in2.ppm") == inside, 15),
              "the indicator did not show the room's frame again")
    run.check(inside != outside, "in and out of the room look alike")
    run.screenshot("menus-indicator.png")


def case_exit(m):
    # File > Exit does what closing the window does. The resource library
    # asks the client to close on exit, so the program quits (code 0) and
    # leaves the community; it is not sent away hidden.
    run = m.run
    run.ending()
    m.choose("&File", 57665)
    try:
        code = run.proc.wait(timeout=60)
    except subprocess.TimeoutExpired:
        code = None
    run.check(code == 0, "Exit did not end the program as closing it does: exit code %r" % code)
    run.expect_server(r"community connection ended")


BAR_CASES = [
    ("main menu", case_main_menu),
    ("edit menu", case_edit_menu),
    ("audio video", case_audio_video),
    ("bubble focus", case_bubble_focus),
    ("exit", case_exit),
]
PLACE_CASES = [
    ("tab menu", case_tab_menu),
    ("person menu", case_person_menu),
    ("indicator", case_indicator),
    ("locate key", case_locate_key),
    ("group items", case_group_items),
    ("stale leave", case_stale_leave),
]
# A run of its own, with the heap's checking on (it slows the program):
# the place's other menus need none, and one run of both outlasted its
# time on a loaded two-core machine.
PANE_CASES = [
    ("amy beside", case_amy_beside),
    ("pane menus", case_pane_menus),
]
PERSON_TYPE_CASES = [
    ("person types", case_person_types),
    ("moderation leaver", case_moderation_leaver),
]


def in_lobby(name, cases, heap_checked=False):
    """A program run in the lobby, signed on as a member, running the cases."""
    def run_them(h):
        run = Run(h, "menus-" + name, SETTINGS, users="tester=", heap_checked=heap_checked)
        try:
            run.server("place %s page" % LOBBY)
            run.start_in(LOBBY)
            run.require(run.wait(lambda: members(run, visible=True), 30), "no avatar window shown")
            run.run_cases(cases, Menus(run))
            run.finish()
        finally:
            run.stop()
    return (name, run_them)


if __name__ == "__main__":
    sys.exit(harness.main(__doc__, [in_lobby("bar", BAR_CASES), in_lobby("place", PLACE_CASES),
                                    in_lobby("panes", PANE_CASES, heap_checked=True),
                                    in_lobby("person_types", PERSON_TYPE_CASES, heap_checked=True)]))
