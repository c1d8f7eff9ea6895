#!/usr/bin/python3
"""Whole-program tests of the room view: the real zuchat.exe under Wine in a
place of the scripted community, with a chatprobe client as a second member.
Mouse and keys come from xdotool under Xvfb; windows are read through
"standin windows ZuFrame", pixels from screenshots, what the server was
asked from its log.

    room_test.py --build WIN32_TREE [--case NAME]...
"""
import os
import re
import struct
import subprocess
import sys
import time

import harness
from harness import WINE_EXEC, Run, read
from process_lines import ProcessLines
from room_windows import MEMBER_TEXT, avatar_area, balloons, bubble, member_at, view_of, window_pixels, windows

LOBBY = "http://places.example/room"
SETTINGS = """[Community]
HomeServer=127.0.0.1
[Identity-127.0.0.1]
NickName=Tester
%s
[Settings]
MainXPos=10
MainYPos=20
WinWidth=760
WinHeight=560
%s
"""
RED, BLUE = (255, 0, 0), (0, 0, 255)
# A game component the prefix lists as installed while the run lasts, and
# its three seats side by side (the third without a name).
GAME_CLASS = "{C0FFEE00-0000-0000-0000-000000000001}"
# An installed game: its display name under the games key, its class id as the value.
GAME_KEY = "HKCR\\Software\\Talmeny\\ZuGames32\\Room Test Game"
GAME_SEATS = "4,4,30,40,North;40,4,30,40,East;76,4,30,40,"


def xdotool(*args):
    subprocess.call(["xdotool"] + [str(a) for a in args], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def drag(points):
    """Presses at the first point, moves through the others in small steps,
    releases at the last."""
    x, y = points[0]
    xdotool("mousemove", x, y)
    time.sleep(0.3)
    xdotool("mousedown", 1)
    time.sleep(0.3)
    for tx, ty in points[1:]:
        for i in range(1, 9):
            xdotool("mousemove", x + (tx - x) * i // 8, y + (ty - y) * i // 8)
            time.sleep(0.05)
        x, y = tx, ty
    time.sleep(0.3)
    xdotool("mouseup", 1)


def make_gif(path, *parts):
    """A GIF of coloured blocks side by side: (width, height, colour)."""
    args = ["convert"]
    for width, height, colour in parts:
        args += ["-size", "%dx%d" % (width, height), "xc:%s" % colour]
    args += ["+append", path]
    subprocess.check_call(args)
    return read_bytes(path)


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def write_animated_gesture(folder, name, strip, frame_width):
    """A looping gesture whose frames are the strip's blocks."""
    b = name.encode("latin-1")
    out = b"ZUAG" + b"0101" + bytes([len(b)]) + b
    out += b"\0\0\0" + bytes([1]) + struct.pack(">H", frame_width) + b"\0\0\0" + b"\0\0\0" + b"\0" * 28
    for block in (strip, strip):
        out += struct.pack(">I", len(block)) + block
    gestures = os.path.join(folder, "Exts", "Gestures")
    os.makedirs(gestures, exist_ok=True)
    with open(os.path.join(gestures, name.lower() + ".zua"), "wb") as f:
        f.write(out)


def command(run, win, command_id):
    subprocess.call([WINE_EXEC, os.path.join(run.h.standins, "standin.exe"), "command", "%x" % win.handle,
                     str(command_id)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=run.env(),
                    timeout=60)


def registry(verb, run):
    """Adds or deletes the installed game's key in the prefix."""
    value = ["/ve", "/d", GAME_CLASS] if verb == "add" else []
    subprocess.call([WINE_EXEC, "reg", verb, GAME_KEY] + value + ["/f"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                    env=run.env(), timeout=60)


def colour_near(pixel, colour, slack=60):
    return all(abs(a - b) <= slack for a, b in zip(pixel, colour))


def halves(run, win, name):
    """The colour in the middle of the left and of the right half."""
    rows = window_pixels(run, win, name)
    y = len(rows) // 2
    return rows[y][len(rows[y]) // 4], rows[y][3 * len(rows[y]) // 4]


def probe(run, name, password, key):
    exe = os.path.join(run.h.build, "tests", "chatprobe", "chatprobe.exe")
    return ProcessLines([WINE_EXEC, exe, "--name", name, "--password", password, "--host", "127.0.0.1",
                         "--port", str(run.server.port), "--url", LOBBY, "--key", key])


def enter(run):
    run.start("Place=" + LOBBY)
    run.require(run.expect_server(r"Tester entered %s" % LOBBY, seconds=60), "zuchat did not enter the place")
    run.require(run.expect_server(r"Tester (entered %s \(open area|moved to)" % LOBBY, seconds=30),
                "zuchat did not land in the room")


def own_window(run, key):
    return run.wait(lambda: member_at(run, *key), 30) and member_at(run, *key)


# -- the room: pictures, bubble, drags, balloons, menus -------------------------------------

def case_room(h):
    # The Happy picture file is there at start and gone when the user picks
    # the mood: the mood falls back, and says so to the others.
    work = os.path.join(h.work, "room-files")
    os.makedirs(work, exist_ok=True)
    happy = os.path.join(work, "happy.gif")
    make_gif(happy, (36, 48, "yellow"))
    run = Run(h, "room", SETTINGS % ("Happy=Z:" + happy.replace("/", "\\"), ""), users="tester=,carl=c")
    carl = None
    registry("add", run)
    try:
        s = run.server
        amy_gif = make_gif(os.path.join(run.folder, "amy.gif"), (18, 48, "red"), (18, 48, "blue"))
        write_animated_gesture(run.folder, "Blink",
                               make_gif(os.path.join(run.folder, "blink.gif"), (16, 16, "red"), (16, 16, "lime")),
                               16)
        s("place %s page" % LOBBY)
        s("bot amy")
        s("pattr amy 30 YN")
        s("picture amy %s" % os.path.join(run.folder, "amy.gif"))
        s("join amy %s 2000 7000" % LOBBY)
        s("bot ben")
        s("pattr ben 31 483")
        s("join ben %s 5000 8500" % LOBBY)
        s("bot cal")
        s("join cal %s 8000 5000" % LOBBY)
        # dan offers a picture too; the server keeps the first answer back.
        make_gif(os.path.join(run.folder, "dan.gif"), (36, 48, "lime"))
        s("bot dan")
        s("picture dan %s" % os.path.join(run.folder, "dan.gif"))
        s("join dan %s 9000 9000" % LOBBY)
        s("holdfetch")
        enter(run)
        s("move Tester 5000 4000")
        carl = probe(run, "carl", "c", "8000,1500")
        run.require(carl.wait_for("OnEnteredPlace", 60), "chatprobe did not enter")

        # Fetches go one at a time: while the first picture's answer is held
        # (the time the room and carl took to come), the other is not asked.
        run.expect_server(r"fetch of \w+ held", seconds=30)
        run.require(own_window(run, (2000, 7000)) and own_window(run, (5000, 8500)), "no windows for amy and ben")
        run.check(s.count(r"fetch of \w+ by Tester") == 1,
                  "a second picture was asked for before the first came: %r" % re.findall(r"fetch of \w+ by \w+",
                                                                                          s.log()))
        s("releasefetch")
        run.expect_server(r"fetch of \w+ by Tester", count=2, seconds=15)
        fetches = re.findall(r"^.*fetch of (\w+) (by tester|answered).*$", s.log(), re.M | re.I)
        run.check([kind.lower() for _, kind in fetches[:3]] == ["by tester", "answered", "by tester"]
                  and {fetches[0][0], fetches[2][0]} == {"amy", "dan"},
                  "the pictures were not fetched one after the other: %r" % (fetches,))

        # Pictures: amy's own, mirrored by "YN" (blue now on the left); ben
        # in his Happy mood, unlike cal's Normal one; each where its key puts it.
        amy = own_window(run, (2000, 7000))
        run.require(amy, "no window for amy at 2000,7000")
        run.expect_server(r"fetch of amy by Tester")
        run.check(run.wait(lambda: colour_near(halves(run, amy, "amy")[0], BLUE)
                           and colour_near(halves(run, amy, "amy")[1], RED), 20),
                  "amy's picture is not shown mirrored: %r" % (halves(run, amy, "amy"),))
        ben, cal = own_window(run, (5000, 8500)), own_window(run, (8000, 5000))
        run.require(ben and cal, "no windows for ben and cal")
        run.check(window_pixels(run, ben, "ben") != window_pixels(run, cal, "cal"),
                  "ben's Happy picture looks like cal's Normal one")
        run.check(s.count(r"fetch of amy by Tester") == 1, "amy's picture was fetched more than once")
        me = own_window(run, (5000, 4000))
        run.require(me, "no window for Tester at 5000,4000")

        # Someone who comes in later stands above everyone already there
        # (the view lists its children from the top).
        s("bot eve")
        s("join eve %s 1000 9500" % LOBBY)
        eve = own_window(run, (1000, 9500))
        if run.check(eve, "no window for eve at 1000,9500"):
            siblings = [w for w in windows(run) if w.parent == eve.parent and w.text == MEMBER_TEXT]
            run.check(siblings and siblings[0].handle == eve.handle,
                      "eve's window is not above the others: %r" % (siblings,))

        # Hovering amy names her after about a second; leaving hides it.
        xdotool("mousemove", amy.left + 5, amy.top + 5)
        time.sleep(0.2)
        xdotool("mousemove", amy.left + 8, amy.top + 10)
        run.check(run.wait(lambda: bubble(run) is not None and bubble(run).text == "amy", 10),
                  "no bubble reading amy: %r" % (bubble(run),))
        view = view_of(windows(run), me)
        xdotool("mousemove", view.left + 5, view.bottom - 5)
        time.sleep(0.2)
        xdotool("mousemove", view.left + 8, view.bottom - 8)
        run.check(run.wait(lambda: bubble(run) is None, 10), "the bubble stayed after leaving amy")

        # A click without movement sends nothing.
        moves = s.count(r"Tester moved to")
        drag([(me.left + 10, me.top + 10), (me.left + 11, me.top + 10)])
        time.sleep(1.5)
        run.check(s.count(r"Tester moved to") == moves, "a click moved the avatar")

        # Dragging the own avatar to an empty spot moves there.
        left, top, area_w, area_h = avatar_area(view)
        target = (left + area_w * 30 // 100, top + area_h * 25 // 100)
        drag([(me.left + 10, me.top + 10), target])
        run.check(run.wait(lambda: s.count(r"Tester moved to") > moves, 15), "the drag did not move Tester")
        found = re.findall(r"Tester moved to \d+ at (\d+),(\d+)", s.log(), re.I)
        if run.check(found, "the move carried no pair key"):
            x, y = int(found[-1][0]), int(found[-1][1])
            run.check(abs(x - 3000) < 200 and abs(y - 2500) < 250, "moved to %d,%d, not near 3000,2500" % (x, y))
        me = own_window(run, (int(found[-1][0]), int(found[-1][1]))) if found else me

        # Dropped on amy: the invitation, then the pair window holding both.
        me = member_at(run, 3000, 2500, slack=40) or me
        drag([(me.left + 10, me.top + 10), (amy.left + 12, amy.top + 12)])
        run.expect_server(r"one-on-one \d+ of tester and amy \(type 514\)", seconds=15)
        run.check(run.wait(lambda: any(w.width == 74 and w.height == 50 and w.visible
                                       for w in windows(run) if w.text == MEMBER_TEXT), 15),
                  "no pair window after the invitation")
        pair = re.findall(r"one-on-one (\d+) of tester", s.log(), re.I)
        if pair:
            # The user's client takes the user back into the room itself
            # when the pair ends; the test then puts both where they were.
            own_moves = s.count(r"tester moved to")
            s("dissolve pair%s" % pair[-1])
            run.wait(lambda: s.count(r"tester moved to") > own_moves, 15)
        s("move Tester 3000 2500")
        s("move amy 2000 7000")
        run.check(run.wait(lambda: member_at(run, 2000, 7000) and member_at(run, 3000, 2500, slack=40), 20),
                  "amy and Tester are not back in the room after the pair")
        amy = member_at(run, 2000, 7000) or amy

        # Chat lines: one balloon beside amy, replaced by the next, gone on a
        # click; a gesture line animates.
        s("say amy hello there")
        run.check(run.wait(lambda: len(balloons(run)) == 1, 15), "no balloon for amy's line")
        first = balloons(run)
        if first:
            b = first[0]
            run.check(b.right >= amy.left - 30 and b.left <= amy.right + 30 and b.bottom >= amy.top - 30
                      and b.top <= amy.bottom + 30, "the balloon %r is not beside amy %r" % (b, amy))
        s("say amy and again")
        run.check(run.wait(lambda: len(balloons(run)) == 1 and balloons(run)[0].handle != first[0].handle, 15),
                  "the second line did not replace the balloon")
        b = balloons(run)
        if b:
            xdotool("mousemove", b[0].left + b[0].width // 2, b[0].top + b[0].height // 2, "click", 1)
            run.check(run.wait(lambda: not balloons(run), 10), "a click did not remove the balloon")
        s("gesture amy Blink blinking")
        run.check(run.wait(lambda: balloons(run), 15), "no balloon for the gesture")
        g = balloons(run)
        if g:
            frame = lambda name: window_pixels(run, g[0], name)[8][8]  # noqa: E731
            seen = set()
            run.wait(lambda: seen.add(frame("blink")) or len(seen) > 1, 10)
            run.check(len(seen) > 1, "the gesture's frames did not change: %r" % (seen,))

        # Person menu commands: Ignore on amy
        # shows the Normal picture; Add Person To Pingwell hands amy's name
        # to the tracker, or tells the user to open it.
        tracker = run.recorder("JoviantList")
        command(run, amy, 32898)
        run.check(run.wait(lambda: "7993|amy" in read(tracker), 15), "the tracker did not get amy's name")
        run.standin("close", "JoviantList", "10")
        command(run, amy, 32898)
        run.expect_box("You must have Pingwell open to add this person!")
        command(run, amy, 32809)
        run.check(run.wait(lambda: not colour_near(halves(run, amy, "amy-ignored")[0], BLUE), 15),
                  "ignored amy still shows her picture")

        # Myself menu: Happy and Flip Horizontally publish attributes 31
        # and 30, which carl sees; Alert on carl reaches him.
        mine = member_at(run, 3000, 2500, slack=40)
        if run.check(mine, "the own window is not where it was dragged"):
            os.remove(happy)
            command(run, mine, 32794)
            run.check(carl.wait_for("id=31 text=483", 30), "carl did not see the Happy mood")
            run.expect_box("Unable to change the avatar. File")
            run.check(carl.wait_for("id=31 text=481", 30), "the failed mood was not taken back for the others")
            command(run, mine, 32861)
            run.check(carl.wait_for("id=30 text=YN", 30), "carl did not see the flip")
        # Alert on carl, both standing in the room: it reaches him.
        carl_window = member_at(run, 8000, 1500)
        if run.check(carl_window, "no window of carl at 8000,1500"):
            command(run, carl_window, 32784)
            run.check(carl.wait_for("OnAttention", 30), "carl was not alerted in the room")
            run.expect_server(r"alert from tester to carl")
        # Dropped on a game's taken seat nothing is asked; dropped on its
        # free seat the user takes that seat and shows on it.
        game_id = s("group chess 518 %s 500 4200 3 %s" % (LOBBY, GAME_SEATS))
        for attr_id, text in ((1, GAME_CLASS), (7, "N"), (8, "N")):
            s("pattr chess %d %s" % (attr_id, text))
        s("into dan chess")

        def game_window():
            found = [w for w in windows(run) if w.text == MEMBER_TEXT and w.visible and (w.width, w.height) == (108, 48)]
            return found[0] if found else None
        game = run.wait(game_window, 15) and game_window()
        mine = member_at(run, 3000, 2500, slack=40)
        if run.check(game and mine, "no game window or own window: %r %r" % (game, mine)):
            # Seat n spans 30 pixels from 4 + 36 (n - 1) inside the border.
            def seat(n):
                return game.left + 1 + 4 + 36 * (n - 1) + 15, game.top + 1 + 24
            moves = s.count(r"tester moved to")
            drag([(mine.left + 10, mine.top + 10), seat(1)])
            drag([(mine.left + 10, mine.top + 10), seat(2)])
            run.expect_server(r"tester moved to %s slot 2" % game_id, seconds=15)
            run.check(s.count(r"tester moved to") == moves + 1,
                      "the drop on the taken seat asked a move: %r" % re.findall(r"tester moved to .*", s.log(), re.I))
            run.check(run.wait(lambda: any(w.handle == mine.handle and w.parent == game.handle and w.visible
                                           and abs(w.left - (game.left + 41)) <= 2 for w in windows(run)), 15),
                      "Tester is not shown on the game's second seat")
        s("move Tester 3000 2500")
        run.check(run.wait(lambda: member_at(run, 3000, 2500, slack=40), 20), "Tester is not back in the room")
        s("group bus 513 %s 6000 6000 11" % LOBBY)
        s("into carl bus")
        # Dropped on the bus: the user joins it.
        mine = member_at(run, 3000, 2500, slack=40)
        bus = run.wait(lambda: [w for w in windows(run) if w.text == MEMBER_TEXT and w.visible and w.width == 146], 15)
        bus = [w for w in windows(run) if w.text == MEMBER_TEXT and w.visible and w.width == 146]
        if run.check(mine and bus, "no own window or bus to drop on"):
            drag([(mine.left + 10, mine.top + 10), (bus[0].right - 10, bus[0].bottom - 10)])
            run.expect_server(r"tester moved to \d+ slot", seconds=15)

        def carl_in_bus():
            all_windows = windows(run)
            buses = [w for w in all_windows if w.text == MEMBER_TEXT and w.visible and w.width == 146]
            inside = [w for w in all_windows if buses and w.parent == buses[0].handle and w.visible]
            return min(inside, key=lambda w: w.left) if len(inside) == 2 else None
        run.check(run.wait(carl_in_bus, 20), "carl and Tester are not shown in the bus")
        carl_window = carl_in_bus()
        if carl_window:
            command(run, carl_window, 32784)
            run.check(run.wait(lambda: sum("OnAttention" in line for line in carl.lines) >= 2),
                      "carl was not alerted in the bus")
            run.expect_server(r"alert from tester to carl", count=2)
        # The picture of the room: avatars, the bus with its members, a
        # balloon with its tail and the bubble over amy.
        s("say cal over here")
        run.wait(lambda: balloons(run), 10)
        amy = member_at(run, 2000, 7000) or amy
        xdotool("mousemove", amy.left + 5, amy.top + 5)
        time.sleep(0.2)
        xdotool("mousemove", amy.left + 8, amy.top + 10)
        run.wait(lambda: bubble(run) is not None, 10)
        run.screenshot("room-avatars.png")
        run.finish()
    finally:
        if carl is not None and carl.proc.poll() is None:
            carl.proc.kill()
            carl.proc.wait()
        run.stop()
        registry("delete", run)


# -- pictures on request ------------------------------------------------------------------------

def case_manual_pictures(h):
    run = Run(h, "manual_pictures", SETTINGS % ("", "ImagesAutoLoad=0"), users="tester=")
    try:
        s = run.server
        make_gif(os.path.join(run.folder, "amy.gif"), (18, 48, "red"), (18, 48, "blue"))
        s("place %s page" % LOBBY)
        s("bot amy")
        s("picture amy %s" % os.path.join(run.folder, "amy.gif"))
        s("join amy %s 2000 7000" % LOBBY)
        enter(run)
        amy = own_window(run, (2000, 7000))
        run.require(amy, "no window for amy")
        time.sleep(1.0)
        run.check(s.count(r"fetch of amy") == 0, "amy's picture was fetched without asking")
        left, right = halves(run, amy, "amy-484")
        run.check(not colour_near(left, RED) and not colour_near(right, BLUE), "amy's picture shows unfetched")
        command(run, amy, 32781)
        run.expect_server(r"fetch of amy by Tester")
        run.check(run.wait(lambda: colour_near(halves(run, amy, "amy-fetched")[0], RED), 15),
                  "Retrieve Picture did not show amy's picture")
        run.finish()
    finally:
        run.stop()


CASES = [("room", case_room), ("manual_pictures", case_manual_pictures)]


if __name__ == "__main__":
    sys.exit(harness.main(__doc__, CASES))
