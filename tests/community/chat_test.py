#!/usr/bin/python3
"""Whole-program tests of the room pane: the real zuchat.exe under Wine in a
place of the scripted community, with a chatprobe client in the same place.
A line typed into the pane's input reaches the server and the other member,
lines said in the room land in the transcript (read by saving it with its
Save as command), listed words show as '#', typing is reported, overlong
input is cut, a user who may not send sees the line only locally, tabs
float and dock, the tool buttons name themselves and act, and an
auditorium guest invited to speak talks to the host.

    chat_test.py --build WIN32_TREE [--case NAME]...
"""
import os
import re
import subprocess
import sys
import time

import harness
from commands import COMMANDS
from harness import WINE_EXEC, Run, message, read, text
from room_windows import wait_tab
from process_lines import ProcessLines
from room_windows import balloons, windows

LOBBY = "http://places.example/lobby"
ANNEX = "http://places.example/annex"
HALL = "http://events.example/hall"
HOST_KIND = 273
KIND_STRING = 0
ENTER = "13"
BACKSPACE = "\b"

# Balloons stay their long time, so a window read on a busy machine still
# finds them.
SETTINGS = harness.settings(WordFiltering=1, BalloonTime=2)

# The Respond button of an instant-message window.
RESPOND = 1110
# The Guided Tours tool button (its command's text is its status text) and
# the menu it drops.
GUIDED_TOURS = 1325
MENU_CLASS = "#32768"
# A pane's Explode command (float it in its own frame).
EXPLODE = 32823
COMMAND_TEXTS = {number: words for number, _, words in COMMANDS}


def enter(run, url):
    run.start("Place=" + url)
    run.require(run.expect_server(r"Tester entered %s" % url, seconds=60), "zuchat did not enter %s" % url)


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def transcript(run, name):
    """The room pane's transcript as its Save as command writes it."""
    saved = run.transcript(None, name)
    run.check(saved is not None, "the save dialog did not take %s" % name)
    return saved or ""


def save_over_a_file_asks(run, transcript_text):
    """Save as over a file that is there already asks first, as every
    Windows Save As does; Yes replaces it with the transcript."""
    from room_windows import windows
    kept = os.path.join(run.folder, "kept.txt")
    with open(kept, "w") as f:
        f.write("the user's own\n")
    saving = subprocess.Popen([WINE_EXEC, os.path.join(run.h.standins, "standin.exe"), "transcript", "ZuFrame",
                               "Z:" + kept.replace("/", "\\")], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, env=run.env())
    try:
        asked = []

        def question():
            asked[:] = [w for w in windows(run) if w.visible and "exists" in w.text]
            return asked
        if run.check(run.wait(question, 30), "Save as wrote over kept.txt without asking"):
            run.standin("command", "%x" % asked[0].parent, "6")
        saving.wait(timeout=60)
    finally:
        if saving.poll() is None:
            saving.kill()
    # The dialog goes before the program writes the file.
    run.check(run.wait(lambda: read(kept).startswith(transcript_text[:20]), 30),
              "Yes did not replace the file: %r" % read(kept)[:40])


def say(run, line):
    run.require(run.standin("type", "ZuFrame", line) == 0, "the room pane's input took no text")
    run.standin("key", "ZuFrame", ENTER)


class Probe(ProcessLines):
    """A chatprobe member standing in the place's open area."""

    def __init__(self, run, name, password, url):
        probe = os.path.join(run.h.build, "tests", "chatprobe", "chatprobe.exe")
        super().__init__([WINE_EXEC, probe, "--name", name, "--password", password, "--port", str(run.server.port),
                          "--url", url, "--key", "3000,3000"])

    def send(self, line):
        self.proc.stdin.write((line + "\n").encode("latin-1"))
        self.proc.stdin.flush()

    def stop(self):
        try:
            self.send("/quit")
            self.proc.stdin.close()
            self.proc.wait(timeout=20)
        except Exception:
            self.proc.kill()
            self.proc.wait()


SEND_IM_CAPTION = "Send Instant Message"
SEND_IM = 32797
TO, MESSAGE, AVAILABLE, SEND, CANCEL = 1029, 1108, 1001, 1, 2


def send_im_dialog(run):
    """The open Send Instant Message dialog's handle (hex), or None."""
    for w in windows(run):
        if w.cls == "#32770" and w.text == SEND_IM_CAPTION and w.visible:
            return "%x" % w.handle
    return None


def open_send_im(run):
    """Ctrl+I's command: the dialog without a recipient."""
    run.standin("post", "ZuFrame", "0x111", str(SEND_IM))
    found = []
    run.require(run.wait(lambda: found.append(send_im_dialog(run)) or found[-1]), "no Send Instant Message dialog")
    return found[-1]


def fill_send_im(run, dialog, to, message=None):
    run.require(run.standin("chars", dialog, str(TO), to) == 0, "To took no text")
    if message is not None:
        run.require(run.standin("chars", dialog, str(MESSAGE), message) == 0, "the message took no text")


def send_instant_messages(run, probe, im):
    """Send Instant Message by name: the search is answered, the partner gets
    the message and the dialog closes; the first text shows again right
    before the partner's answer. An unknown name, Available? and a member on
    a stage send nothing."""
    s = run.server
    # A new conversation: the old window closes (and its entry with it).
    run.standin("click", "ZuFrame|" + im, str(CANCEL))
    run.expect_pane(im, None)
    dialog = open_send_im(run)
    fill_send_im(run, dialog, "probe", "first words")
    run.standin("command", dialog, str(SEND))
    run.expect_server(r"search from Tester for probe \(case 0, exact 1\): 1 found")
    run.check(probe.wait_for("text=first words", 30), "chatprobe did not get the message")
    run.check(run.wait(lambda: send_im_dialog(run) is None), "the dialog stayed open after sending")
    probe.send("/whisper tester the answer")
    run.expect_pane(im, "floating")
    run.expect_line("probe", "the answer", pane=im)
    # A save of the transcript can miss while the window is busy: each try
    # saves it anew.
    saved = [""]

    def answered():
        saved[0] = run.transcript(im) or ""
        return "tester\tfirst words\r\nprobe\tthe answer\r\n" in saved[0]
    run.check(run.wait(answered), "the first text is not right before the answer: %r" % saved[0][-200:])
    run.check(saved[0].count("first words") == 1, "the first text shows %d times" % saved[0].count("first words"))

    run.mark()
    whispers = len([l for l in probe.lines if "whispered from=tester" in l])
    dialog = open_send_im(run)
    fill_send_im(run, dialog, "nobody", "hello?")
    run.standin("command", dialog, str(SEND))
    run.expect_box("User nobody not found.")
    # The same dialog asks whether probe is there: it is, nothing is sent.
    fill_send_im(run, dialog, "probe")
    run.standin("command", dialog, str(AVAILABLE))
    run.expect_box("User probe is available.")
    # A member on an auditorium's stage cannot be sent to.
    s("searchanswer star:0x801:1024:0")
    fill_send_im(run, dialog, "star")
    run.standin("command", dialog, str(SEND))
    run.expect_box(text(296))
    time.sleep(1.0)
    run.check(len([l for l in probe.lines if "whispered from=tester" in l]) == whispers,
              "a message went out for a name that was not sent to")
    run.check(send_im_dialog(run) == dialog, "the dialog did not stay open")
    run.standin("command", dialog, str(CANCEL))
    run.check(run.wait(lambda: send_im_dialog(run) is None), "Cancel left the dialog open")
    message_links(run, probe)


OPEN_LOCATION, LOCATION_EDIT, LOCATION_OK = 32859, 1182, 1


def open_location(run, url):
    run.standin("post", "ZuFrame", "0x111", str(OPEN_LOCATION))
    run.require(run.wait(lambda: run.standin("settext", "Open Location", str(LOCATION_EDIT), url) == 0),
                "no Open Location dialog")
    run.standin("press", "Open Location", str(LOCATION_OK))


def send_im_to(run):
    """The To field of the open Send Instant Message dialog, as (text,
    enabled), or None."""
    fields = run.control_fields(SEND_IM_CAPTION, TO)
    return (fields[2], fields[3] == "1") if fields else None


def message_links(run, probe):
    """A message link ("zumsg://NAME") opens Send Instant Message with the
    name (lowered, blanks gone) in To: Send looks it up and the line
    reaches that member, also one whose name has a blank, or the user is
    told the name is unknown. Nothing goes to a member the link did not
    name."""
    s = run.server
    whispers = len([l for l in probe.lines if "whispered from=tester" in l])
    for url, to in (("zumsg://Pro Be/", "probe"), ("zumsg://nobody", "nobody")):
        run.mark()
        open_location(run, url)
        found = []
        run.require(run.wait(lambda: found.append(send_im_dialog(run)) or found[-1]), "%s opened no dialog" % url)
        dialog = found[-1]
        # The name is no fixed recipient: To stays open to change.
        run.check(run.wait(lambda: send_im_to(run) == (to, True)), "%s: To is %r" % (url, send_im_to(run)))
        run.require(run.standin("chars", dialog, str(MESSAGE), "by link to " + to) == 0, "the message took no text")
        run.standin("command", dialog, str(SEND))
        run.expect_server(r"search from Tester for %s \(case 0, exact 1\)" % to)
        if to == "probe":
            run.check(probe.wait_for("text=by link to probe", 30), "chatprobe did not get the linked message")
            run.check(run.wait(lambda: send_im_dialog(run) is None), "the dialog stayed open after sending")
        else:
            run.expect_box("User nobody not found.")
            run.standin("command", dialog, str(CANCEL))
            run.check(run.wait(lambda: send_im_dialog(run) is None), "Cancel left the dialog open")
    # A member whose name has a blank: the link names it without, the
    # search's answer with the blank, and the message reaches it.
    s("bot SomeName")
    s("searchanswer Some%20Name")
    run.mark()
    open_location(run, "zumsg://Some Name")
    found = []
    run.require(run.wait(lambda: found.append(send_im_dialog(run)) or found[-1]), "the link opened no dialog")
    run.check(run.wait(lambda: send_im_to(run) == ("somename", True)), "To is %r" % (send_im_to(run),))
    run.require(run.standin("chars", found[-1], str(MESSAGE), "by link to some name") == 0,
                "the message took no text")
    run.standin("command", found[-1], str(SEND))
    run.check(run.expect_server(r"whisper from Tester to SomeName kind=\S+ sub=\S+ text=by link to some name "),
              "the member named with a blank got nothing: %r" % run.boxes())
    run.check(run.wait(lambda: send_im_dialog(run) is None), "the dialog stayed open after sending")
    # Each message went out after its look-up had been answered: one that
    # went anywhere else would be in the server's log or chatprobe's by now.
    got = len([l for l in probe.lines if "whispered from=tester" in l]) - whispers
    run.check(got == 1, "chatprobe got %d linked messages" % got)
    run.check(not re.search(r"whisper from Tester to \d+ ", s.log(), re.I),
              "a linked message went to a member by id: %r" % re.findall(r"whisper from Tester to .*", s.log(), re.I))


def xdotool(*args):
    subprocess.call(["xdotool"] + [str(a) for a in args], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def button_row(run):
    """The tool-button row: the child of the pane stack, the band at the top
    of the main window."""
    wins = windows(run)
    top = wins[0]
    stacks = [w for w in wins if w.parent == top.handle and w.visible and w.height < 100 and
              any(c.parent == w.handle for c in wins)]
    rows = [w for w in wins if stacks and w.parent == stacks[0].handle and w.visible]
    return rows[0] if rows else None


def floating_frame(run, title):
    return next((w for w in windows(run) if w.parent and w.text == title and w.visible and
                 w.cls.startswith("Afx") and w.height > 100), None)


def text_of_command(number):
    return COMMAND_TEXTS[number]


def pane_handle(run, title):
    found = [w for w in windows(run) if w.text == title and w.parent]
    return max(found, key=lambda w: w.visible).handle if found else 0


def double_click(x, y):
    # --sync: the clicks come once the pointer is there.
    xdotool("mousemove", "--sync", x, y)
    xdotool("click", "--repeat", 2, "--delay", 80, 1)


def tabs_and_tool_buttons(run):
    """Tabs float and dock with a double click or the frame's close box; the
    last docked pane stays; a tour's tab is marked by its lines; the Guided
    Tours button names itself in the status bar and drops its menu while
    still held down."""
    s = run.server
    room = text(345)
    tour = text(338)
    s("group tour1 513 %s 7000 7000 11" % LOBBY)
    s("into amy tour1")
    s("into Tester tour1")
    run.expect_pane(tour)
    s("sayin amy tour1 over here")
    run.expect_line("amy", "over here", pane=tour)
    run.expect_no_text("over here", room, "the tour's line is in the room pane", "room-tour.txt")

    # A double click on the room's tab, where the tab row says it is.
    double_click(*wait_tab(run, room).centre())
    run.expect_pane(room, "floating")
    # Current (What's Hot), marked (the tour's) and floating (embossed) tabs.
    time.sleep(0.5)
    run.screenshot("zuchat-tabs.png")
    # Its frame's close box makes it a tab again.
    frame = floating_frame(run, room)
    run.require(frame is not None, "no floating frame titled %r" % room)
    run.standin("closewin", "%x" % frame.handle)
    run.expect_pane(room, "docked")

    # With the tour gone and the room floating, What's Hot is the last
    # docked pane: floating it is refused.
    s("dissolve tour1")
    run.expect_pane(tour, None)
    double_click(*wait_tab(run, room).centre())
    run.expect_pane(room, "floating")
    run.mark()
    run.standin("command", "%x" % pane_handle(run, text(1322)), str(EXPLODE))
    run.expect_box(text(207))
    run.check(floating_frame(run, text(1322)) is None, "the last docked pane floated")
    frame = floating_frame(run, room)
    if frame:
        run.standin("closewin", "%x" % frame.handle)
    run.expect_pane(room, "docked")

    # Hovering the tool buttons: Guided Tours names itself in the status bar.
    buttons = button_row(run)
    run.require(buttons is not None, "no tool-button row")
    y = buttons.top + buttons.height // 2
    hot = None
    for x in range(buttons.left + 4, buttons.right, 8):
        xdotool("mousemove", x, y)
        if run.wait(lambda: run.status_text() == text_of_command(GUIDED_TOURS), 0.6):
            hot = x
            break
    run.require(hot is not None, "no button showed %r in the status bar" % text_of_command(GUIDED_TOURS))
    # The status bar follows the pointer late on a busy machine: the middle
    # of the stretch that names Guided Tours is surely over its button, not
    # over the next one.
    last = hot
    for x in range(hot + 8, buttons.right, 8):
        xdotool("mousemove", x, y)
        if not run.wait(lambda: run.status_text() != text_of_command(GUIDED_TOURS), 0.6):
            last = x
        else:
            break
    hot = (hot + last) // 2
    xdotool("mousemove", hot, y)
    run.require(run.wait(lambda: run.status_text() == text_of_command(GUIDED_TOURS), 5),
                "the status bar no longer names %r" % text_of_command(GUIDED_TOURS))
    run.screenshot("zuchat-hot-button.png")
    # Its command runs on button-down: the menu is there before the release.
    xdotool("mousedown", 1)
    dropped = run.wait(lambda: run.standin("find", MENU_CLASS) == 0, 15)
    xdotool("key", "Escape")
    xdotool("mouseup", 1)
    run.check(dropped, "Guided Tours dropped no menu while held down")
    xdotool("mousemove", buttons.left + 4, buttons.bottom + 200)


def case_room_pane(h):
    run = Run(h, "room_pane", SETTINGS, users="tester=,probe=pr",
              attributes=[(KIND_STRING, 1013, "bad,,foo,# pal,# a,#" + " a" * 12 + " b")])
    probe = None
    try:
        s = run.server
        place_id, open_id, outside_id = s("place %s page" % LOBBY).split()
        s("place %s page" % ANNEX)
        s("bot amy")
        s("join amy %s 2000 3000" % LOBBY)
        probe = Probe(run, "probe", "pr", LOBBY)
        run.require(probe.wait_for("OnEnteredPlace", 60), "chatprobe did not enter the place")
        enter(run, LOBBY)
        run.require(run.expect_server(r"Tester (entered %s \(open area|moved to %s)" % (LOBBY, open_id), seconds=30),
                    "zuchat did not land in the chat room")

        # A typed line goes to the place as data number 5; the member in the
        # place reads it; its echo lands in the transcript.
        run.mark()
        say(run, "hello from zuchat")
        run.expect_server(r"data from Tester to %s number=5 text=hello from zuchat data=$" % place_id, seconds=30)
        run.check(probe.wait_for("text=hello from zuchat", 30), "chatprobe did not read the line")
        # The server knows the user by the canonical name, "tester".
        run.expect_line("tester", "hello from zuchat")
        run.check(run.input_line() == "", "the input line kept the sent text")
        probe.send("hi back")
        run.expect_line("probe", "hi back")

        # Word filtering on, the community lists bad and foo.
        s("say amy foo badge Bad.")
        run.expect_line("amy", "### badge ###.")
        # Her balloon hides them too.
        run.check(run.wait(lambda: any(" ".join(w.text.split()) == "### badge ###." for w in balloons(run)), 15),
                  "amy's balloon shows %r" % [w.text for w in balloons(run, visible=False)])
        saved = transcript(run, "room.txt")
        run.check(re.search(r"^tester\thello from zuchat\r$", saved, re.I | re.M),
                  "own line missing from the transcript: %r" % saved)
        run.check("probe\thi back\r\n" in saved, "the member's line missing from the transcript: %r" % saved)
        run.check("amy\t### badge ###.\r\n" in saved, "listed words not hidden: %r" % saved)
        run.check(re.fullmatch(r"([^\t\r\n]+\t[^\r\n]*\r\n)+", saved), "not speaker, TAB, text, CR LF: %r" % saved)
        save_over_a_file_asks(run, saved)
        # A listed word holding '#' is hidden once hiding the word before it
        # makes it.
        s("say amy foo pal")
        run.expect_line("amy", "#######")
        # And so on, one more each time over, beside a longer listed word
        # that the line keeps spelling as it is hidden.
        s("say amy foo pal" + " a" * 12)
        run.expect_line("amy", "#" * 31)

        # Typing "a" and taking it back reports typing and its end once each.
        typing = s.count(r"object request 15 from Tester")
        ended = s.count(r"object request 16 from Tester")
        run.standin("type", "ZuFrame", "a")
        # The room's typing is reported toward the place itself.
        run.expect_server(r"object request 15 from Tester: %08x$" % int(place_id), count=typing + 1)
        run.standin("type", "ZuFrame", BACKSPACE)
        run.expect_server(r"object request 16 from Tester", count=ended + 1)
        time.sleep(1.0)
        run.check(s.count(r"object request 15 from Tester") == typing + 1, "typing reported more than once")
        run.check(s.count(r"object request 16 from Tester") == ended + 1, "typing's end reported more than once")

        # 300 characters pasted: 200 stay, the limit is told once.
        run.mark()
        run.standin("paste", "ZuFrame", "x" * 300)
        limit = text(200) % 200
        run.expect_box(limit)
        run.wait(lambda: run.input_line() == "x" * 200, 10)
        run.check(run.input_line() == "x" * 200, "the input line holds %d characters" % len(run.input_line() or ""))
        run.check(len([b for b in run.boxes() if limit in b]) == 1, "the limit was told more than once")
        run.standin("key", "ZuFrame", ENTER)
        run.expect_server(r"data from Tester to %s number=5 text=%s data=$" % (place_id, "x" * 200))

        # Sending forbidden (option 1): the line stays here, with a balloon.
        run.mark()
        s("option 1 5")
        # Lines are taken in order: once amy's next line is shown, so is the
        # option.
        s("say amy options set")
        run.expect_line("amy", "options set")
        before = set(w.handle for w in balloons(run))
        say(run, "quiet line")
        run.check(run.wait(lambda: set(w.handle for w in balloons(run)) - before),
                  "no balloon for the line kept here")
        run.expect_line("tester", "quiet line")
        time.sleep(1.0)
        run.check(not re.search(r"text=quiet line", s.log()), "a forbidden line reached the server")
        run.check(not probe.saw("quiet line"), "a forbidden line reached the other member")
        s("unoption 1")

        tabs_and_tool_buttons(run)

        # chatprobe whispers the user: a floating "IM>probe" window shows the
        # line; an answer typed there is whispered back.
        im = text(504) + "probe"
        probe.send("/whisper tester psst, an instant message")
        run.expect_pane(im, "floating")
        run.expect_line("probe", "psst, an instant message", pane=im)
        run.screenshot("zuchat-im-window.png")
        run.require(run.standin("click", "ZuFrame|" + im, str(RESPOND)) == 0, "the message window has no Respond")
        run.require(run.standin("type", "ZuFrame|" + im, "an answer") == 0, "the message window took no text")
        run.screenshot("zuchat-im-answering.png")
        run.standin("key", "ZuFrame|" + im, ENTER)
        run.check(probe.wait_for("whispered from=tester", 30) and probe.saw("text=an answer"),
                  "chatprobe did not get the answer")
        run.expect_line("tester", "an answer", pane=im)
        send_instant_messages(run, probe, im)

        # The screenshot: a long line wrapped, a speaker cut to "..", the
        # separator of the next place, a selection.
        s("bot averyverylongmembername")
        s("join averyverylongmembername %s 2500 2500" % LOBBY)
        s("say averyverylongmembername " + "a long line that wraps in the room pane " * 3)
        run.expect_line("averyverylongmembername", "a long line that wraps", whole=False)
        run.mark()
        s("send Tester %s 3000 3000" % ANNEX)
        run.expect_shown('%s"%s"' % (text(354), ANNEX), pane=text(345))
        run.standin("drag", "ZuFrame", "10", "8", "250", "40")
        time.sleep(1.0)
        run.screenshot("zuchat-room-pane.png")
        run.finish()
    finally:
        if probe:
            probe.stop()
        run.stop()


def case_auditorium_speaker(h):
    run = Run(h, "auditorium_speaker", SETTINGS)
    try:
        s = run.server
        place_id, open_id, outside_id = s("place %s auditorium" % HALL).split()
        host = s("bot hostess %d" % HOST_KIND)
        s("join hostess %s 4000 2000" % HALL)
        enter(run, HALL)
        s("out Tester")
        run.mark()
        time.sleep(1.1)
        s("whisper hostess 4 4")
        run.expect_ui("place InvitedToSpeak 1 %s" % host)
        run.expect_box(text(297))
        # Invited, outside the stage: the line goes to the host as a
        # kind 4, sub-kind 20 whisper.
        say(run, "a word from the floor")
        run.expect_server(r"whisper from Tester to hostess kind=4 sub=20 text=a word from the floor data=0414$",
                          seconds=30)
        run.check(not re.search(r"data from Tester .*a word from the floor", s.log()), "the line went to the place")
        run.finish()
    finally:
        run.stop()


CASES = [
    ("room_pane", case_room_pane),
    ("auditorium_speaker", case_auditorium_speaker),
]


if __name__ == "__main__":
    sys.exit(harness.main(__doc__, CASES))
