#!/usr/bin/python3
"""Files between members, and identities, in one run of the real
zuchat.exe under Wine against the scripted community. The bot amy plays
the other client with crafted file messages (whisperhex); what the client
whispers to her is in the server's log in hex. The dialogs are read from
outside ("standin windows ZuFrame" lists them, being owned by the main
window) and driven with posted commands.

The user is staff. The identity editor stores texts and a stock picture
and, signed on, sends them (object requests 23 and 22); signed off it
sends nothing. Amy's card, opened from Locate, shows the texts and the
picture the community gives her ("texts", "picture", message 19); More
Info asks her with a kind-2 whisper and shows her kind-3 answer; IP
Address puts her dotted address on the clipboard. A dropped connection
closes the open file dialogs and the Quick Directory, withdraws the offers
made on it and forgets the interaction links waiting for a lookup; a
Receive File dialog waiting at its Save As chooser stays until the chooser
is answered. A flood of interaction links leaves few of them waiting. Two
floods of 10,000 requests from another program, and two of 1,000 profile
answers to an open card, leave the client's memory where the first left
it, every request answered in order or counted as dropped, the newest
answer shown, and the user's own line still going to the server. Two
bursts of 2,000 file messages from a peer answering Preview pass one a
second: one preview shows, the rest are dropped and counted, and memory
stays where the first burst left it.

    files_test.py --build WIN32_TREE [--case NAME]...
"""
import os
import shutil
import struct
import sys
import time

from dialog_windows import command, control, press, shown, wait_gone, wait_shown
from gestures import gesture_file
import harness
from harness import Run
from room_windows import member_at, windows, window_pixels
from two_clients_test import SecondRun

LOBBY = "http://places.example/lobby"
ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "zures", "art")
SETTINGS = harness.settings(height=520)
WM_COMMAND, WM_TIMER = 0x111, 0x113
PREVIEW, REJECT, SEND, SEND_FILE_COMMAND, FILE_PATH = 1191, 2, 1, 32858, 1186
# A one-pixel GIF.
PIXEL_GIF = bytes.fromhex("474946383961010001008000" "00ffffff000000" "2c000000000100010000" "0202440100" "3b")
MAX_FILE = 130048
AVATAR_RADIO, BROWSE_AVATAR, CANCEL_SEND = 1185, 1189, 2
GESTURE_RADIO, BROWSE_GESTURE, GESTURE_FIELD, SAVE_AS = 1184, 1181, 1187, 1192
WM_LBUTTONDOWN, WM_LBUTTONUP = 0x201, 0x202
# A received gesture kept under its file name, its author's name inside
# holding a slash.
GESTURE_FILE, GESTURE_INNER_NAME = "handshake", "../Outside"
# The identity editor and another member's card.
EDIT_IDENTITY, APPLY_NOW, CHANGE_PICTURE, ID_LOCATE, IDOK, IDCANCEL = 32775, 12321, 1004, 32810, 1, 2
MORE_INFO, IP_ADDRESS = 1068, 1049
QUICK_DIRECTORY, QUICK_DIRECTORY_COMMAND = "ZuQuickDirectory", 32874
NAME_EDIT, LOCATION_EDIT, EMAIL_EDIT = 1066, 1067, 1082
# Amy's picture for her card: one cyan pixel (the first colour of the
# one-pixel GIF made cyan), drawn stretched.
AMY_GIF = PIXEL_GIF[:13] + bytes([0, 255, 255]) + PIXEL_GIF[16:]
# The local user is staff (subtype 18): the card offers the IP address.
STAFF_TYPE = 274


def descriptor(number, owner, name, size):
    raw = name.encode("latin-1")
    return struct.pack(">II", number, owner) + struct.pack(">H", len(raw)) + raw + struct.pack(">I", size)


def file_message(kind, body):
    return bytes([6, 1, kind]) + body


class Files:
    """The run, amy's id and the pace of her file messages."""

    def __init__(self, run, amy):
        self.run = run
        self.s = run.server
        self.amy = amy
        self.last = 0.0
        self.answered = 0

    def keep_pace(self):
        # The client drops a file message that follows the previous one
        # within a second; amy keeps her pace, with room for a loaded machine.
        gap = time.time() - self.last
        if gap < 2.0:
            time.sleep(2.0 - gap)
        # Answers to this message are looked for after what came before.
        self.answered = len(self.from_client())

    def send(self, payload):
        self.keep_pace()
        self.s("whisperhex amy %s" % payload.hex())
        self.last = time.time()

    def burst(self, count, payloads):
        """Count file messages from amy at once, the payloads in turn; the
        first keeps her pace."""
        self.keep_pace()
        self.s("whisperburst amy %d %s" % (count, ",".join(p.hex() for p in payloads)))
        self.last = time.time()

    def from_client(self):
        """The file messages the client whispered to amy, as bytes."""
        out = []
        for line in self.s.log().splitlines():
            if "whisper from tester to amy kind=6 sub=1" in line.lower() and "data=" in line:
                out.append(bytes.fromhex(line.split("data=")[1].strip()))
        return out

    def expect_from_client(self, predicate, what, seconds=20):
        ok = self.run.wait(lambda: any(predicate(m) for m in self.from_client()[self.answered:]), seconds)
        # The client handled amy's message just now: her next one keeps
        # its distance from this moment, not from when she sent it.
        self.last = time.time()
        self.run.check(ok, "%s; the client whispered %r" % (what, [m[:24].hex() for m in self.from_client()]))

    def dialog(self, title):
        for w in windows(self.run):
            if w.cls == "#32770" and w.text == title and w.visible:
                return w
        return None

    def wait_dialog(self, title, present=True, seconds=20):
        ok = self.run.wait(lambda: (self.dialog(title) is not None) == present, seconds)
        self.run.check(ok, "dialog %r %s" % (title, "did not open" if present else "is still open"))
        return self.dialog(title)

    def command(self, window, command_id):
        self.run.standin("command", "%x" % window.handle, str(command_id))

    def status_holds(self, words, seconds=20):
        seen = []

        def holds():
            seen[:] = [self.run.status_text()]
            return words in seen[0]
        self.run.check(self.run.wait(holds, seconds), "status bar %r lacks %r" % (seen, words))
        self.last = time.time()


def case_offer_preview_and_refusals(f):
    f.run.mark()
    f.send(file_message(0, descriptor(1, f.amy, "face.gif", len(PIXEL_GIF))))
    dialog = f.wait_dialog("Receive File")
    if dialog is None:
        return
    f.run.screenshot("receive-file.png")
    # A second offer while the dialog is open: error 6, empty descriptor.
    f.send(file_message(0, descriptor(2, f.amy, "other.txt", 10)))
    f.expect_from_client(lambda m: m == file_message(3, bytes([6]) + descriptor(0, 0, "", 0)),
                         "no error 6 for an offer while the dialog is open")
    f.command(dialog, PREVIEW)
    f.expect_from_client(lambda m: m[:3] == bytes([6, 1, 1]) and m[3:11] == struct.pack(">II", 1, f.amy),
                         "no request for the preview")
    # Three waiting ticks ask whether to go on waiting (answered Yes).
    wait_ticks(f.run, dialog, 3)
    f.run.expect_box("The file was not sent yet. Do you want to continue waiting?")
    f.send(file_message(2, descriptor(1, f.amy, "face.gif", len(PIXEL_GIF)) + struct.pack(">I", len(PIXEL_GIF))
                        + PIXEL_GIF))
    ok = f.run.wait(lambda: any(w.text == "Preview Logo" and w.visible for w in windows(f.run)), 20)
    f.run.check(ok, "the preview did not show")
    f.run.screenshot("receive-file-preview.png")
    f.command(dialog, REJECT)
    f.wait_dialog("Receive File", present=False)


def wait_ticks(run, dialog, count):
    """Gives the Receive File dialog, waiting for a transfer, count ticks of
    its wait timer, each once the one before was counted. A stand-in that
    says it could not post (a loaded machine) posts again, said in the
    output; a tick posted and not counted, or taken while not waiting, is
    a failure that names the tick."""
    run.expect_ui("file Waiting")
    for tick in range(1, count + 1):
        for attempt in range(3):
            if run.standin("postto", "%x" % dialog.handle, str(WM_TIMER), "1", "0") == 0:
                break
            print("  tick %d: the stand-in did not post it; posted again" % tick, flush=True)
        else:
            run.check(False, "tick %d was not posted" % tick)
            return
        if not run.expect_ui("file WaitTick %d" % tick):
            break
    run.check(not run.ui_lines("file WaitTickIgnored"), "a tick was taken while the dialog did not wait")


def case_crafted_messages(f):
    f.run.mark()
    before = len(f.from_client())
    # A request for a number the client never offered: error 5.
    f.send(file_message(1, descriptor(1, f.client_id, "", 0)))
    f.expect_from_client(lambda m: m[:4] == bytes([6, 1, 3, 5]), "no error 5 for a request of nothing offered")
    # An offer above the largest file: error 2 and no dialog.
    f.send(file_message(0, descriptor(9, f.amy, "big.bin", MAX_FILE + 1)))
    f.expect_from_client(lambda m: m[:4] == bytes([6, 1, 3, 2]) and m[4:8] == struct.pack(">I", 9),
                         "no error 2 for an offer above the largest file")
    f.run.check(f.dialog("Receive File") is None, "a dialog opened for a file too large")
    # An offer of a name that is no plain file name: error 2.
    f.send(file_message(0, descriptor(10, f.amy, "..\\..", 4)))
    f.expect_from_client(lambda m: m[:4] == bytes([6, 1, 3, 2]) and m[4:8] == struct.pack(">I", 10),
                         "no error 2 for an offer without a usable name")
    # Data nobody asked for: the protocol-error notice, counted.
    f.send(file_message(2, descriptor(7, f.amy, "x.txt", 1) + struct.pack(">I", 1) + b"x"))
    f.status_holds("FILE PROTOCOL ERROR!  amy tried sending a file to you.  This action has been ignored.")
    f.send(file_message(2, descriptor(7, f.amy, "x.txt", 1) + struct.pack(">I", 1) + b"x"))
    f.status_holds("(2 attempts)")
    f.run.check(len(f.from_client()) == before + 3, "unexpected answers: %r" % f.from_client()[before:])


def case_send_a_file(f):
    f.run.mark()
    path = os.path.join(f.run.folder, "send.bin")
    data = bytes((i * 7 + 3) & 0xff for i in range(5000))
    with open(path, "wb") as out:
        out.write(data)
    amy = member_at(f.run, 3000, 6000)
    if not f.run.check(amy is not None, "no member window for amy"):
        return
    f.command(amy, SEND_FILE_COMMAND)
    dialog = f.wait_dialog("Send File to amy")
    if not dialog:
        return
    f.run.screenshot("send-object.png")
    wine_path = "Z:" + path.replace("/", "\\")
    f.run.standin("chars", "%x" % dialog.handle, str(FILE_PATH), wine_path)
    f.command(dialog, SEND)
    f.wait_dialog("Send File to amy", present=False)
    f.expect_from_client(lambda m: m[:3] == bytes([6, 1, 0]) and m.endswith(struct.pack(">I", 5000)),
                         "no offer of the file")
    offers = [m for m in f.from_client() if m[:3] == bytes([6, 1, 0])]
    if not offers:
        return
    number, owner = struct.unpack(">II", offers[-1][3:11])
    f.client_id = owner
    f.send(file_message(1, descriptor(number, owner, "send.bin", 5000)))
    f.expect_from_client(lambda m: m[:3] == bytes([6, 1, 2]) and m.endswith(struct.pack(">I", 5000) + data),
                         "the file's bytes did not come")
    f.status_holds("successfully sent")
    # Asked again, the sent offer is gone: error 5.
    f.send(file_message(1, descriptor(number, owner, "send.bin", 5000)))
    f.expect_from_client(lambda m: m[:4] == bytes([6, 1, 3, 5]) and m[4:8] == struct.pack(">I", number),
                         "a sent file was served twice")


def case_drop_a_file(f):
    # A file dragged from the shell onto amy, by another program through
    # OLE as a user's drag is: the Send File dialog opens with its path.
    path = os.path.join(f.run.folder, "dropped.bin")
    with open(path, "wb") as out:
        out.write(b"dropped")
    amy = member_at(f.run, 3000, 6000)
    if not f.run.check(amy is not None, "no member window for amy"):
        return
    wine_path = "Z:" + path.replace("/", "\\")
    x, y = amy.centre()
    code, out = f.run.standin_output("dropfiles", str(x), str(y), wine_path)
    f.run.check(code == 0 and out.strip() == "effect 1", "the drop was not taken: %r (exit %s)" % (out, code))
    dialog = f.wait_dialog("Send File to amy")
    if not dialog:
        return
    fields = dialog_fields(f.run, "Send File to amy")
    f.run.check(any(field.endswith("dropped.bin") for field in fields),
                "the dialog does not hold the dropped path: %r" % (fields,))
    f.command(dialog, IDCANCEL)
    f.wait_dialog("Send File to amy", present=False)


def browse_for_amy(f, radio, browse, gallery_caption):
    """Send Object for amy with one kind chosen and its Browse pressed: the
    dialog (None when none opened) and the gallery's windows ([] when none
    showed)."""
    amy = member_at(f.run, 3000, 6000)
    if not f.run.check(amy is not None, "no member window for amy"):
        return None, []
    f.command(amy, SEND_FILE_COMMAND)
    dialog = f.wait_dialog("Send File to amy")
    if not dialog:
        return None, []
    f.command(dialog, radio)
    f.command(dialog, browse)
    return dialog, wait_shown(f.run, gallery_caption)


def case_send_avatar_browse(f):
    """Send Object's avatar Browse: the avatar gallery browsing the avatar
    folder (drives and folders to choose from); its picture becomes the
    avatar to send."""
    run = f.run
    dialog, gallery = browse_for_amy(f, AVATAR_RADIO, BROWSE_AVATAR, "Avatar Library")
    if not dialog:
        return
    if run.check(gallery, "Browse opened no avatar gallery"):
        # The gallery's picture list with its drive list beside it, not the
        # system's file dialog.
        pictures, drives = control(gallery, cls="ListBox"), control(gallery, cls="ComboBox")
        run.check(pictures is not None and drives is not None and drives.visible,
                  "the gallery does not browse: %r" % (gallery,))
        chosen = [w.text for w in gallery if w.cls == "Static" and w.text.lower().endswith(".bmp")]
        run.screenshot("send-object-avatar-gallery.png")
        command(run, gallery, IDOK)
        wait_gone(run, "Avatar Library")
        fields = dialog_fields(run, "Send File to amy")
        run.check(chosen and chosen[0] in fields, "the avatar field holds none of %r: %r" % (chosen, fields))
    f.command(dialog, CANCEL_SEND)
    f.wait_dialog("Send File to amy", present=False)


def case_send_gesture_browse(f):
    """Send Object's gesture Browse: the gesture picked in the gallery fills
    in its file, not the name inside it, and that file is what is offered."""
    run = f.run
    dialog, gallery = browse_for_amy(f, GESTURE_RADIO, BROWSE_GESTURE, "Gestures")
    if not dialog:
        return
    if run.check(gallery, "Browse opened no gesture gallery"):
        # The folder's only gesture, in the first cell.
        run.standin("postto", gallery[0].handle, str(WM_LBUTTONDOWN), "1", str(12 << 16 | 12))
        run.standin("postto", gallery[0].handle, str(WM_LBUTTONUP), "0", str(12 << 16 | 12))
        wanted = GESTURE_FILE + ".zua"
        run.check(run.wait(lambda: edit_text(run, "Send File to amy", GESTURE_FIELD) == wanted),
                  "the gesture field holds %r, not %r" % (edit_text(run, "Send File to amy", GESTURE_FIELD), wanted))
        f.run.mark()
        f.command(dialog, SEND)
        f.expect_from_client(lambda m: m[:3] == bytes([6, 1, 0]) and wanted.encode() in m,
                             "no offer of the gesture's file")
    if f.dialog("Send File to amy"):
        f.command(dialog, CANCEL_SEND)
    f.wait_dialog("Send File to amy", present=False)


def case_save_unreadable_preview(f):
    """Save As with a preview that cannot be read back (here a folder in
    its place) reports the failure and writes nothing. The offer keeps its
    own name: Preview then shows the preview it has (the folder, refused as
    no picture) instead of fetching it again under the chosen name's
    extension, and no preview file of that extension is left."""
    run = f.run
    preview = os.path.join(run.folder, "~Preview.gif")
    target = os.path.join(run.folder, "kept.dll")
    # Not empty: no clean-up of old previews takes it away.
    os.makedirs(preview, exist_ok=True)
    with open(os.path.join(preview, "held"), "wb") as out:
        out.write(PIXEL_GIF)
    try:
        f.send(file_message(0, descriptor(30, f.amy, "kept.gif", len(PIXEL_GIF))))
        dialog = f.wait_dialog("Receive File")
        if dialog is None:
            return
        run.mark()
        run.check(run.standin("savefile", "%x" % dialog.handle, str(SAVE_AS), "Z:" + target.replace("/", "\\")) == 0,
                  "Save As took no file name")
        run.expect_box("Error while saving file")
        run.check(not os.path.exists(target), "a file was written in place of the unreadable preview")
        run.check("successfully saved" not in run.status_text(), "success reported: %r" % run.status_text())
        asked = len(f.from_client())
        f.command(dialog, PREVIEW)
        run.expect_box("The received file is not")
        # The box came after Preview's request would have left.
        run.check(len(f.from_client()) == asked, "Preview asked amy again: %r" % f.from_client()[asked:])
        run.check(not os.path.exists(os.path.join(run.folder, "~Preview.dll")), "a preview under .dll was left")
        if f.dialog("Receive File"):
            f.command(dialog, REJECT)
        f.wait_dialog("Receive File", present=False)
    finally:
        shutil.rmtree(preview, ignore_errors=True)


def case_preview_not_written(f):
    """A preview file that cannot be written (a folder takes its name once
    the preview was asked for, so the new file cannot take its place) is
    told once and not shown, and no preview file is left for Save As to take
    as the received file."""
    run = f.run
    blocked = os.path.join(run.folder, "~Preview.gif")
    try:
        run.mark()
        f.send(file_message(0, descriptor(31, f.amy, "blocked.gif", len(PIXEL_GIF))))
        dialog = f.wait_dialog("Receive File")
        if dialog is None:
            return
        f.command(dialog, PREVIEW)
        f.expect_from_client(lambda m: m[:3] == bytes([6, 1, 1]) and m[3:11] == struct.pack(">II", 31, f.amy),
                             "no request for the preview")
        os.makedirs(blocked, exist_ok=True)
        with open(os.path.join(blocked, "held"), "wb") as out:
            out.write(b"x")
        f.send(file_message(2, descriptor(31, f.amy, "~Preview", len(PIXEL_GIF)) + struct.pack(">I", len(PIXEL_GIF))
                            + PIXEL_GIF))
        run.expect_box("Error while trying to create a temporary preview file")
        time.sleep(1.0)
        run.check(len([b for b in run.boxes() if "temporary preview file" in b]) == 1,
                  "the failure was not told once: %r" % run.boxes())
        run.check(not any(w.text == "Preview Logo" and w.visible for w in windows(run)), "a preview showed")
        run.check(not os.path.isfile(os.path.join(run.folder, "~Preview.gif")), "a preview file was left")
        f.command(dialog, REJECT)
        f.wait_dialog("Receive File", present=False)
    finally:
        shutil.rmtree(blocked, ignore_errors=True)


def case_save_as_named_like_a_preview(f):
    """An offer whose file is named as the client's own previews are, saved
    with Save As under that name: the data is the file asked for, so it is
    saved where the user chose and told as saved; nothing goes to the
    program's folder as a preview."""
    run = f.run
    folder = os.path.join(run.folder, "chosen")
    os.makedirs(folder, exist_ok=True)
    target = os.path.join(folder, "~Preview")
    stray = os.path.join(run.folder, "~Preview")
    run.mark()
    f.send(file_message(0, descriptor(32, f.amy, "~Preview", len(PIXEL_GIF))))
    dialog = f.wait_dialog("Receive File")
    if dialog is None:
        return
    asked = len(f.from_client())
    run.check(run.standin("savefile", "%x" % dialog.handle, str(SAVE_AS), "Z:" + target.replace("/", "\\")) == 0,
              "Save As took no file name")
    f.answered = asked
    f.expect_from_client(lambda m: m[:3] == bytes([6, 1, 1]) and m[3:11] == struct.pack(">II", 32, f.amy),
                         "no request for the file")
    f.send(file_message(2, descriptor(32, f.amy, "~Preview", len(PIXEL_GIF)) + struct.pack(">I", len(PIXEL_GIF))
                        + PIXEL_GIF))

    def saved():
        return os.path.exists(target) and open(target, "rb").read() == PIXEL_GIF
    run.check(run.wait(saved, 30), "the file was not saved where the user chose")
    f.status_holds("successfully saved")
    run.check(not os.path.exists(stray), "the file went to the program's folder as a preview")
    run.expect_box("successfully saved")
    f.wait_dialog("Receive File", present=False)


def edit_text(run, caption, control_id):
    """The text of the dialog's control of that id, or None."""
    fields = run.control_fields(caption, control_id)
    return fields[2] if fields else None


def dialog_fields(run, caption):
    return [w.text for w in shown(run, caption) if w.cls == "Edit"]


def identity_section(run):
    """The [Identity-127.0.0.1] values of the run's zuchat.ini."""
    values, inside = {}, False
    with open(os.path.join(run.folder, "zuchat.ini"), encoding="latin-1") as ini:
        for line in ini.read().splitlines():
            if line.startswith("["):
                inside = line.strip().lower() == "[identity-127.0.0.1]"
            elif inside and "=" in line:
                key, value = line.split("=", 1)
                values[key.strip()] = value.strip()
    return values


def open_identity_editor(run, when=""):
    """Opens My Identity from the main window's menu command: the sheet, its
    Basic Info page and the Change... button, or (None, None, None) with
    the failure recorded."""
    run.standin("post", "ZuFrame", str(WM_COMMAND), str(EDIT_IDENTITY))
    sheet = wait_shown(run, "My Identity")
    if not run.check(sheet, "the identity editor did not open" + when):
        return None, None, None
    page = control(sheet, cls="#32770", text="Basic Info")
    change = control(sheet, cls="Button", text="Change...")
    if not run.check(page is not None and change is not None, "no Basic Info page or Change...: %r" % (sheet,)):
        return None, None, None
    return sheet, page, change


def case_identity_editor(f):
    """Texts and a stock picture whose "b" variant alone exists: the
    identity holds Normal and Happy; signed on, the texts (request 23) and
    the picture (22) reach the server."""
    run = f.run
    stock = os.path.join(run.folder, "Exts", "StockAvatars")
    for name in ("smilea.gif", "smileb.gif"):
        with open(os.path.join(stock, name), "wb") as out:
            out.write(PIXEL_GIF)
    # The personal library: the resource library's mood faces.
    gallery_folder = os.path.join(run.folder, "Exts", "Gallery")
    os.makedirs(gallery_folder, exist_ok=True)
    for art in ("481_mood_normal.bmp", "483_mood_happy.bmp", "480_mood_sad.bmp"):
        shutil.copy(os.path.join(ART, art), gallery_folder)
    sheet, page, change = open_identity_editor(run)
    if sheet is None:
        return
    run.standin("chars", page.handle, str(NAME_EDIT), "Tess Tester")
    run.standin("chars", page.handle, str(LOCATION_EDIT), "Leeds")
    # A 31st character is taken back at once.
    run.standin("chars", page.handle, str(EMAIL_EDIT), "t" * 26 + "@x.org")
    # The browse gallery of the personal library, seen and cancelled.
    personal = control(sheet, cls="Button", text="Personal")
    if personal is not None:
        press(run, personal)
        run.standin("command", change.parent, str(CHANGE_PICTURE))
        gallery = wait_shown(run, "Personal Avatar Library")
        if run.check(gallery, "Change... opened no personal gallery"):
            run.screenshot("avatar-gallery-browse.png")
            command(run, gallery, IDCANCEL)
            wait_gone(run, "Personal Avatar Library")
        stock_button = control(sheet, cls="Button", text="Stock")
        if stock_button is not None:
            press(run, stock_button)
    run.standin("command", change.parent, str(CHANGE_PICTURE))
    gallery = wait_shown(run, "Stock Avatar Gallery")
    if not run.check(gallery, "Change... opened no stock gallery"):
        return
    run.check(control(gallery, text="smilea.gif") is not None, "the gallery did not select smilea.gif: %r" % gallery)
    command(run, gallery, IDOK)
    wait_gone(run, "Stock Avatar Gallery")
    run.screenshot("identity-editor.png")
    run.mark()
    command(run, sheet, APPLY_NOW)
    run.check(wait_gone(run, "My Identity"), "OK left the identity editor open")
    run.expect_server(r"object request 23 from Tester: ")
    run.expect_server(r"picture of Tester: %d bytes" % len(PIXEL_GIF))
    values = {}

    def stored():
        values.clear()
        values.update(identity_section(run))
        return values.get("Normal", "").lower().endswith("smilea.gif")
    run.check(run.wait(stored), "the identity section holds %r" % values)
    run.check(values.get("Happy", "").lower().endswith("smileb.gif"), "no Happy picture: %r" % values)
    run.check(not values.get("Angry") and not values.get("Sad"), "moods without files were stored: %r" % values)
    run.check(values.get("Name") == "Tess Tester" and values.get("Address") == "Leeds", "texts: %r" % values)
    run.check(values.get("Email") == "t" * 26 + "@x.o", "the e-mail was not cut to 30: %r" % values.get("Email"))


def case_identity_editor_signed_off(f):
    """Signed off (the server ended the binding: signed on elsewhere), OK
    keeps the texts and the picture in the settings and sends nothing."""
    run, s = f.run, f.s
    run.mark()
    s("end 232")
    run.expect_box("")
    # Signed off, a link's lookup cannot go out: the link is not kept.
    run.standin("send", "ZuFrame", "1553", ITEM_LINK)
    run.expect_ui("room InteractionLookupNotSent")
    run.check(not waiting_counts(run), "a link waits for a lookup never sent: %r" % waiting_counts(run))
    before = run.server.log().count("\n")
    sheet, page, change = open_identity_editor(run, " signed off")
    if sheet is None:
        return
    run.standin("chars", page.handle, str(LOCATION_EDIT), "York")
    run.standin("command", change.parent, str(CHANGE_PICTURE))
    gallery = wait_shown(run, "Stock Avatar Gallery")
    if run.check(gallery, "Change... opened no stock gallery"):
        command(run, gallery, IDOK)
        wait_gone(run, "Stock Avatar Gallery")
    command(run, sheet, APPLY_NOW)
    run.check(wait_gone(run, "My Identity"), "OK left the identity editor open")
    run.check(run.wait(lambda: identity_section(run).get("Address") == "York"), "the location was not stored")
    # Nothing of it went to the server.
    time.sleep(1.0)
    later = run.server.log().splitlines()[before:]
    sent = [line for line in later if "object request 23" in line or "picture of tester" in line.lower()]
    run.check(not sent, "signed off, the editor sent %r" % sent)


def cyan_share(run, window):
    pixels = window_pixels(run, window, "card")
    flat = [p for row in pixels for p in row]
    return sum(1 for r, g, b in flat if r < 64 and g > 192 and b > 192) / max(1, len(flat))


def case_card_from_locate(f):
    """Amy's card from Locate: her texts, then her picture (message 19);
    More Info whispers kind 2 and her kind-3 answer fills More Info; as
    staff, IP Address puts her dotted address on the clipboard."""
    run, s = f.run, f.s
    picture = os.path.join(run.folder, "amy.gif")
    with open(picture, "wb") as out:
        out.write(AMY_GIF)
    s("texts amy Amy Pond|Leadworth|amy@example.org")
    s("picture amy %s" % picture)
    run.standin("post", "ZuFrame", str(WM_COMMAND), str(ID_LOCATE))
    locate = wait_shown(run, "Locate")
    if not run.check(locate, "Locate did not open"):
        return
    edit = control(locate, cls="Edit")
    run.standin("puttext", edit.handle, "amy")
    command(run, locate, IDOK)
    run.expect_server(r"search from Tester for amy")
    # Its row selected, the identity command opens the card.
    card = []
    for _ in range(3):
        locate = shown(run, "Locate")
        if locate:
            command(run, locate, EDIT_IDENTITY)
        card = wait_shown(run, "amy's Identity", seconds=10)
        if card:
            break
    if not run.check(card, "no card for amy"):
        return
    texts = [w.text for w in card]
    for expected in ("Amy Pond", "Leadworth", "amy@example.org"):
        run.check(expected in texts, "the card lacks %r: %r" % (expected, texts))
    run.expect_server(r"member data of amy for Tester: %d bytes" % len(AMY_GIF))
    card_window = next(w for w in windows(run) if w.text == "amy's Identity")
    run.check(run.wait(lambda: cyan_share(run, card_window) > 0.02), "the card does not show amy's picture")
    run.screenshot("identity-card.png")
    locate = shown(run, "Locate")
    if locate:
        command(run, locate, IDCANCEL)

    # More Info: kind 2 to amy, her kind-3 answer in the More Info dialog.
    command(run, card, MORE_INFO)
    run.expect_server(r"whisper from Tester to amy kind=2 sub=0")
    time.sleep(max(0.0, 2.0 - (time.time() - f.last)))
    s("whisperhex amy %s" % (b"\x03\x00female\x00travel\x00kissogram\x00Geronimo\x00").hex())
    f.last = time.time()
    more = wait_shown(run, "amy's More Info")
    if run.check(more, "no More Info dialog"):
        texts = [w.text for w in more]
        for expected in ("female", "travel", "kissogram", "Geronimo"):
            run.check(expected in texts, "More Info lacks %r: %r" % (expected, texts))
        command(run, more, IDCANCEL)

    # A flood of answers to the open card: the newest is what More Info
    # shows, one More Info stands, the client's memory after a second flood
    # is where the first left it, and a line typed afterwards goes.
    def one_flood(flood):
        run.mark()
        for i in range(PROFILE_FLOOD):
            s("whisperhex amy %s" % (b"\x03\x00female\x00travel\x00flood\x00Answer %d-%d\x00" % (flood, i)).hex())
        last = "Answer %d-%d" % (flood, PROFILE_FLOOD - 1)
        more = []

        def newest_shown():
            more[:] = [w for w in windows(run) if w.text == "amy's More Info" and w.visible]
            return len(more) == 1 and any(w.text == last for w in shown(run, "amy's More Info") or [])
        run.check(run.wait(newest_shown, 120), "flood %d: More Info does not show %r alone: %d shown" % (
            flood, last, len(more)))
        say(run, "after answers %d" % flood)
        run.expect_server(r"data from tester .* text=after answers %d" % flood, seconds=60)
        print("  card flood %d: %r dropped" % (flood, dropped_counts(run, "card ProfilesDropped")), flush=True)
    memory_flat_across(run, "answers", one_flood)
    more = shown(run, "amy's More Info")
    if more:
        command(run, more, IDCANCEL)

    # IP Address (staff): the box is answered Yes; the clipboard holds the
    # dotted address alone.
    run.mark()
    command(run, card, IP_ADDRESS)
    run.expect_box("amy's IP address is: 127.0.0.1")
    clip = []

    def clipboard():
        code, out = run.standin_output("clipboard")
        clip[:] = [out.strip()]
        return code == 0 and clip[0] == "127.0.0.1"
    run.check(run.wait(clipboard), "the clipboard holds %r" % clip)
    command(run, card, IDCANCEL)
    run.check(wait_gone(run, "amy's Identity"), "Close left the card open")


B_SETTINGS = """[Community]
HomeServer=127.0.0.1
[Identity-127.0.0.1]
NickName=Bea
[Settings]
MainXPos=720
MainYPos=20
WinWidth=640
WinHeight=460
"""
IDENTITY_BUTTON, SAVE_AS = 1190, 1192


def case_two_clients(f):
    """A second zuchat, Bea, in her own Wine prefix: the user sends her a
    20,000-byte file from her avatar's menu; her Receive File dialog opens,
    its Identity button opens the user's card, Save As writes the same
    bytes, and the user's status bar tells the file was sent."""
    run, s = f.run, f.s
    b = None
    try:
        b = SecondRun(run.h, "files_b", B_SETTINGS, run)
        b.start("Place=" + LOBBY)
        if not run.check(b.expect_server(r"Bea entered %s" % LOBBY, seconds=60), "zuchat B did not enter"):
            return
        s("move Bea 6000 3000")
        bea = []
        run.wait(lambda: bea.__setitem__(slice(None), [member_at(run, 6000, 3000)]) or bea[0] is not None)
        if not run.check(bea and bea[0] is not None, "no member window for Bea"):
            return
        path = os.path.join(run.folder, "twenty.bin")
        data = bytes((i * 13 + 5) & 0xff for i in range(20000))
        with open(path, "wb") as out:
            out.write(data)
        started = time.time()
        f.command(bea[0], SEND_FILE_COMMAND)
        found = []
        run.wait(lambda: found.__setitem__(slice(None), [w for w in windows(run) if w.cls == "#32770"
                                                         and w.text.startswith("Send File to") and w.visible])
                 or found)
        if not run.check(found, "no Send File dialog for Bea"):
            return
        run.standin("chars", "%x" % found[0].handle, str(FILE_PATH), "Z:" + path.replace("/", "\\"))
        f.command(found[0], SEND)
        fb = Files(b, 0)
        receive = fb.wait_dialog("Receive File")
        if receive is None:
            return
        run.screenshot("receive-file-two-clients.png")
        fb.command(receive, IDENTITY_BUTTON)
        card = []
        b.wait(lambda: card.__setitem__(slice(None), [w for w in windows(b) if w.visible and
                                                      w.text.lower() == "tester's identity"]) or card)
        b.check(card, "Identity in Receive File opened no card of the sender")
        saved = os.path.join(b.folder, "saved.bin")
        b.standin("savefile", "%x" % receive.handle, str(SAVE_AS), "Z:" + saved.replace("/", "\\"))

        def same():
            return os.path.exists(saved) and open(saved, "rb").read() == data
        b.check(b.wait(same, 30), "the saved file does not hold the bytes sent")
        f.status_holds("successfully sent")
        print("  (the transfer took %.1f s)" % (time.time() - started), flush=True)
        for failure in b.failures:
            run.failures.append("zuchat B: " + failure)
    finally:
        if b is not None:
            # The server is the user's run's: it stays.
            b.server = SharedServer()
            b.stop()


class SharedServer:
    def stop(self):
        pass


def case_refusing_on_a_stage(f):
    # On an auditorium's stage the client takes no files: an offer gets
    # error 6 with an empty descriptor, and no dialog opens.
    hall = "http://events.example/hall"
    f.s("place %s auditorium" % hall)
    f.s("send Tester %s 3000 3000" % hall)
    f.run.require(f.run.expect_server(r"Tester entered %s" % hall, seconds=30), "zuchat did not enter the hall")
    f.send(file_message(0, descriptor(20, f.amy, "stage.txt", 10)))
    f.expect_from_client(lambda m: m == file_message(3, bytes([6]) + descriptor(0, 0, "", 0)),
                         "no error 6 for an offer on the stage")
    f.run.check(f.dialog("Receive File") is None, "a dialog opened on the stage")


def quick_directory_shown(run):
    return any(w.cls == QUICK_DIRECTORY and w.visible for w in windows(run))


# An interaction link of the event page: an item for the guest amy, which
# waits for the lookup of her name.
ITEM_LINK = "ZuM://?actn=2&guestName=amy&intrctionId=7&intrctionType=1&sndr=x&msg=hi"
FLOOD = 10000
# Profile answers amy sends at once to an open card, in each of two floods.
PROFILE_FLOOD = 1000


def waiting_counts(run):
    """The counts of waiting interaction links the client recorded since the mark."""
    return [int(line.split()[-1]) for line in run.ui_lines("room InteractionsWaiting")]


def case_interaction_flood(f):
    """Another program sends 10,000 interaction links whose member lookups
    the server never answers: the links that wait stay few (the oldest
    give way), the requests past what the client keeps for its turn are
    dropped and counted, every link carried out looks its member up, and
    the client takes input at once afterwards."""
    run, s = f.run, f.s
    run.mark()
    s("searchfail none %d" % FLOOD)
    run.check(run.standin("send", "ZuFrame", "1553", ITEM_LINK, str(FLOOD)) == 0, "the links were not all taken")
    counts = []

    def settled():
        counts[:] = waiting_counts(run)
        return len(counts) + sum(dropped_counts(run, "app ProgramRequestsDropped")) >= FLOOD
    run.wait(settled, 120)
    dropped = sum(dropped_counts(run, "app ProgramRequestsDropped"))
    run.check(len(counts) + dropped == FLOOD and max(counts or [0]) <= 64,
              "waiting links: %d records and %d dropped, at most %s waiting" % (
                  len(counts), dropped, max(counts) if counts else None))
    print("  interaction links carried out %d, dropped %d" % (len(counts), dropped), flush=True)
    # Every link carried out looked its member up, and met its unanswered
    # search.
    run.check(run.expect_server(r"search from Tester for amy: not answered", seconds=120, count=len(counts)),
              "the server did not see every lookup")
    say(run, "still here after the links")
    run.expect_server(r"data from tester .* text=still here after the links")


def zuchat_rss_kb(run):
    """The resident memory of the run's zuchat.exe in KiB: the largest of
    the processes whose command line names the program in the run's folder
    (Wine's launcher names it too); None when there is none."""
    folder = run.folder.replace("/", "\\").lower()
    found = []
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                cmd = f.read().decode("latin-1").replace("/", "\\").lower()
            if "zuchat.exe" not in cmd or folder not in cmd:
                continue
            with open("/proc/%s/status" % pid) as f:
                found += [int(l.split()[1]) for l in f if l.startswith("VmRSS:")]
        except (OSError, ValueError, IndexError):
            continue
    return max(found) if found else None


def dropped_counts(run, what):
    """The counts of the client's "WHAT N" records since the mark."""
    return [int(line.split()[-1]) for line in run.ui_lines(what)]


# What a second flood of the same outside input may add to the client's
# resident memory: far less than what one flood's items would take if they
# were kept.
FLAT_KB = 2048


def memory_flat_across(run, what, flood):
    """Runs flood(n) for the first and the second flood of one outside
    input and checks that the second left zuchat's resident memory where
    the first left it."""
    sizes = []
    for n in range(2):
        flood(n)
        sizes.append(zuchat_rss_kb(run))
    print("  resident memory after each flood of %s (KiB): %r" % (what, sizes), flush=True)
    if run.check(None not in sizes, "no zuchat process found for its memory"):
        run.check(sizes[1] - sizes[0] <= FLAT_KB, "the second flood of %s grew memory: %r KiB" % (what, sizes))


def case_program_request_flood(f):
    """Another program sends 10,000 WM_COPYDATA requests (1554, asking for
    the current place, answered to the directory's window), twice: every
    request is either answered in order or counted as dropped, the client's
    memory after the second flood is where the first left it, and a line
    typed afterwards reaches the server."""
    run = f.run
    directory = run.recorder("ZuDirectory")

    def one_flood(flood):
        run.mark()
        answered = len([l for l in harness.read(directory).splitlines() if l.startswith("1543|")])
        run.check(run.standin("send", "ZuFrame", "1554", "r{}", str(FLOOD)) == 0,
                  "flood %d: the requests were not all taken" % flood)
        # A line typed now is carried after whatever still waits.
        say(run, "after flood %d" % flood)
        run.expect_server(r"data from tester .* text=after flood %d" % flood, seconds=120)

        def answers():
            return [l.split("|", 1)[1] for l in harness.read(directory).splitlines() if l.startswith("1543|")][answered:]

        def settled():
            return len(answers()) + sum(dropped_counts(run, "app ProgramRequestsDropped")) >= FLOOD
        run.check(run.wait(settled, 120), "flood %d: %d answers and %r dropped of %d" % (
            flood, len(answers()), dropped_counts(run, "app ProgramRequestsDropped"), FLOOD))
        got = answers()
        numbers = [int(a.rsplit("r", 1)[1]) for a in got if "r" in a]
        run.check(numbers == sorted(numbers) and len(set(numbers)) == len(numbers),
                  "flood %d: the answers are out of order" % flood)
        run.check(len(got) + sum(dropped_counts(run, "app ProgramRequestsDropped")) == FLOOD,
                  "flood %d: %d answers and %r dropped" % (flood, len(got),
                                                          dropped_counts(run, "app ProgramRequestsDropped")))
    memory_flat_across(run, "requests", one_flood)


# Preview data messages in each of a peer's two bursts, beside as many
# other file messages.
PREVIEW_FLOOD = 1000


def file_drops(run, amy):
    """The file messages from amy the client dropped since the mark for
    following the one before within a second."""
    return [l for l in run.ui_lines("place WhisperDropped") if l.split()[2:] == [str(amy), "6", "1"]]


def case_preview_flood(f):
    """Amy answers each of two Preview clicks with one burst of 1,000
    preview data messages among 1,000 other file messages (data of copies
    never asked for, offers, requests of nothing offered). The client
    takes one file message a second from anyone: the rest of the burst is
    dropped and counted, one preview shows, a line typed meanwhile reaches
    the server, and the second burst leaves memory where the first did."""
    run = f.run
    total = PREVIEW_FLOOD * 2

    def one_flood(flood):
        number = 60 + flood
        run.mark()
        f.send(file_message(0, descriptor(number, f.amy, "flood%d.gif" % flood, len(PIXEL_GIF))))
        dialog = f.wait_dialog("Receive File")
        if dialog is None:
            return
        f.command(dialog, PREVIEW)
        f.expect_from_client(lambda m: m[:3] == bytes([6, 1, 1]) and m[3:11] == struct.pack(">II", number, f.amy),
                             "flood %d: no request for the preview" % flood)
        preview = file_message(2, descriptor(number, f.amy, "~Preview", len(PIXEL_GIF))
                               + struct.pack(">I", len(PIXEL_GIF)) + PIXEL_GIF)
        stray = file_message(2, descriptor(number + 100, f.amy, "stray.gif", 1) + struct.pack(">I", 1) + b"x")
        offer = file_message(0, descriptor(number + 200, f.amy, "more.gif", len(PIXEL_GIF)))
        request = file_message(1, descriptor(number + 300, f.amy, "none.gif", 0))
        started = time.time()
        f.burst(total, [preview, stray, preview, offer, preview, request, preview, stray])
        say(run, "after previews %d" % flood)
        run.expect_server(r"data from tester .* text=after previews %d" % flood, seconds=60)
        # Settled once the count of drops holds still; at one message a
        # second, a burst the client took s seconds over lets 1 + s through.
        counts = [-1]
        while time.time() - started < 120:
            counts.append(len(file_drops(run, f.amy)))
            if counts[-1] > 0 and counts[-1] == counts[-5:][0] and len(counts) > 5:
                break
            time.sleep(0.5)
        took = time.time() - started
        run.check(total - 1 - took <= counts[-1] < total,
                  "flood %d: %d of %d file messages dropped in %.1f s" % (flood, counts[-1], total, took))
        ok = run.wait(lambda: [w.text for w in windows(run) if w.visible].count("Preview Logo") == 1, 30)
        run.check(ok, "flood %d: no single preview shown" % flood)
        dropped = len(file_drops(run, f.amy))
        previews = sum(dropped_counts(run, "app PreviewsDropped"))
        print("  preview flood %d: %d of %d file messages dropped at the rate, %d previews dropped, %.1f s" % (
            flood, dropped, total, previews, time.time() - started), flush=True)
        run.check(previews == 0, "flood %d: previews waited and were dropped: %d" % (flood, previews))
        f.command(dialog, REJECT)
        f.wait_dialog("Receive File", present=False)
    memory_flat_across(run, "file messages", one_flood)


def say(run, line):
    run.require(run.standin("type", "ZuFrame", line) == 0, "the room pane's input took no text")
    run.standin("key", "ZuFrame", "13")


def offer_to_amy(f, name, size):
    """Offers amy a file of that name and size through Send File: the offer's
    number and owner (the client's id), or None when none was whispered."""
    path = os.path.join(f.run.folder, name)
    with open(path, "wb") as out:
        out.write(bytes(size))
    amy = member_at(f.run, 3000, 6000)
    if not f.run.check(amy is not None, "no member window for amy"):
        return None
    f.answered = len(f.from_client())
    f.command(amy, SEND_FILE_COMMAND)
    dialog = f.wait_dialog("Send File to amy")
    if not dialog:
        return None
    typed = "Z:" + path.replace("/", "\\")
    f.run.check(f.run.standin("chars", "%x" % dialog.handle, str(FILE_PATH), typed) == 0,
                "the file name could not be typed into Send File")
    # The stand-in's listing turns a "\\t" of the path into a tab: the
    # file's own name tells that the typing landed.
    f.run.check(f.run.wait(lambda: any(field.endswith("\\" + name)
                                       for field in dialog_fields(f.run, "Send File to amy")), 20),
                "Send File's fields hold %r, not %s" % (dialog_fields(f.run, "Send File to amy"), typed))
    f.command(dialog, SEND)
    f.wait_dialog("Send File to amy", present=False)
    f.expect_from_client(lambda m: m[:3] == bytes([6, 1, 0]) and name.encode() in m, "no offer of %s" % name)
    offers = [m for m in f.from_client()[f.answered:] if m[:3] == bytes([6, 1, 0]) and name.encode() in m]
    return struct.unpack(">II", offers[-1][3:11]) if offers else None


def case_lost_connection(f):
    """A lost connection closes what belonged to it: the open Send File and
    Receive File dialogs and the shown Quick Directory are gone once the
    server drops the connection, and the client signs on again. An offer
    made before is gone with it: after the new sign-on the member id may
    be someone else's, and a request for the offer gets error 5."""
    run, s = f.run, f.s
    before = offer_to_amy(f, "before.bin", 40)
    entered = s.count(r"Tester entered %s" % LOBBY)
    f.send(file_message(0, descriptor(30, f.amy, "gone.txt", 10)))
    f.wait_dialog("Receive File")
    amy = member_at(run, 3000, 6000)
    if run.check(amy is not None, "no member window for amy"):
        f.command(amy, SEND_FILE_COMMAND)
        f.wait_dialog("Send File to amy")
    run.standin("post", "ZuFrame", str(WM_COMMAND), str(QUICK_DIRECTORY_COMMAND))
    run.check(run.wait(lambda: quick_directory_shown(run)), "the Quick Directory did not show")
    s("drop")
    f.wait_dialog("Receive File", present=False)
    f.wait_dialog("Send File to amy", present=False)
    run.check(run.wait(lambda: not quick_directory_shown(run)), "the Quick Directory outlived the connection")
    run.require(run.expect_server(r"Tester entered %s" % LOBBY, seconds=60, count=entered + 1),
                "no sign-on after the drop")
    # The links that waited for lookups on the lost connection are gone: a
    # new one waits alone.
    run.mark()
    run.standin("send", "ZuFrame", "1553", ITEM_LINK)
    run.wait(lambda: waiting_counts(run))
    run.check(waiting_counts(run) == [1], "links waiting after the new sign-on: %r" % waiting_counts(run))
    # The client's id on the new connection, from an offer made on it.
    after = offer_to_amy(f, "after.bin", 8)
    if before is not None and after is not None:
        number = before[0]
        f.send(file_message(1, descriptor(number, after[1], "before.bin", 40)))
        f.expect_from_client(lambda m: m[:4] == bytes([6, 1, 3, 5]) and m[4:8] == struct.pack(">I", number),
                             "an offer made before the drop was not withdrawn")
        served = [m for m in f.from_client()[f.answered:] if m[:3] == bytes([6, 1, 2])]
        run.check(not served, "the file offered before the drop was sent after it")


def case_chooser_outlives_the_connection(f):
    """Receive File waits at its Save As chooser when the connection drops:
    the dialog stays under the chooser, and when the user answers it the
    dialog goes without asking the gone sender for the file; zuchat goes
    on and signs on again."""
    run, s = f.run, f.s
    entered = s.count(r"Tester entered %s" % LOBBY)
    f.send(file_message(0, descriptor(41, f.amy, "waited.txt", 10)))
    dialog = f.wait_dialog("Receive File")
    if dialog is None:
        return
    f.command(dialog, SAVE_AS)
    chooser = []
    run.wait(lambda: chooser.__setitem__(slice(None), [w for w in windows(run) if w.cls == "#32770" and w.visible
                                                       and w.text.startswith("Save")]) or chooser)
    if not run.check(chooser, "Save As opened no chooser"):
        return
    run.mark()
    asked = len(f.from_client())
    s("drop")
    run.expect_ui("place Disconnected")
    run.check(f.dialog("Receive File") is not None, "Receive File was closed under its chooser")
    target = os.path.join(run.folder, "waited.txt")
    answered = run.standin("savedialog", "ZuFrame", "Z:" + target.replace("/", "\\")) == 0
    run.check(answered, "the chooser was gone before the user answered it")
    f.wait_dialog("Receive File", present=False)
    run.require(run.expect_server(r"Tester entered %s" % LOBBY, seconds=60, count=entered + 1),
                "no sign-on after the drop")
    requests = [m for m in f.from_client()[asked:] if m[:3] == bytes([6, 1, 1])]
    run.check(not requests, "the gone sender was asked for the file: %r" % requests)
    run.check(not os.path.exists(target), "a file was written for the gone sender")


CASES = [
    ("send_a_file", case_send_a_file),
    ("offer_preview_and_refusals", case_offer_preview_and_refusals),
    ("crafted_messages", case_crafted_messages),
    ("identity_editor", case_identity_editor),
    ("send_avatar_browse", case_send_avatar_browse),
    ("send_gesture_browse", case_send_gesture_browse),
    ("drop_a_file", case_drop_a_file),
    ("save_unreadable_preview", case_save_unreadable_preview),
    ("preview_not_written", case_preview_not_written),
    ("save_as_named_like_a_preview", case_save_as_named_like_a_preview),
    ("card_from_locate", case_card_from_locate),
    ("two_clients", case_two_clients),
    ("interaction_flood", case_interaction_flood),
    ("program_request_flood", case_program_request_flood),
    ("preview_flood", case_preview_flood),
    ("lost_connection", case_lost_connection),
    ("chooser_outlives_the_connection", case_chooser_outlives_the_connection),
    ("refusing_on_a_stage", case_refusing_on_a_stage),
    # Last: it ends the sign-on.
    ("identity_editor_signed_off", case_identity_editor_signed_off),
]


def case_files(h):
    run = Run(h, "files", SETTINGS, users="tester=,bea=")
    try:
        s = run.server
        s("place %s page" % LOBBY)
        amy = int(s("bot amy").split()[0])
        s("join amy %s 3000 6000" % LOBBY)
        s("staff tester %d" % STAFF_TYPE)
        os.makedirs(os.path.join(run.folder, "Exts", "StockAvatars"), exist_ok=True)
        gestures = os.path.join(run.folder, "Exts", "Gestures")
        os.makedirs(gestures, exist_ok=True)
        with open(os.path.join(gestures, GESTURE_FILE + ".zua"), "wb") as out:
            out.write(gesture_file(GESTURE_INNER_NAME))
        run.start_in(LOBBY)
        f = Files(run, amy)
        f.client_id = 0
        run.run_cases(CASES, f)
        run.finish()
    finally:
        run.stop()


if __name__ == "__main__":
    sys.exit(harness.main(__doc__, [("files", case_files)]))
