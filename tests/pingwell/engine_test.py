#!/usr/bin/python3
"""Runs the tracker's engine (pwprobe) under Wine against the scripted
community, the ticket server and real proxies, one case per table row.

  engine_test.py --probe PWPROBE --runner WINE_EXEC --server ZUSERVER --tickets TICKETSERVER
"""
import argparse
import os
import shutil
import socket
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from listeners import danted_argv, free_port, start_listening  # noqa: E402
from process_lines import ProcessLines  # noqa: E402

TICKET = "u0123456789abcdef0123456789.t1"
PASSWORD = "p&w=1+2%3 x"
SERVICES = ["7289:289", "7327:327", "7329:329", "7330:330", "7334:334", "7335:335"]


def win_path(path):
    return "Z:" + path.replace("/", "\\")


class Peer:
    """A helper process whose first stdout line is its port."""

    def __init__(self, argv):
        self.log = tempfile.NamedTemporaryFile(prefix="pwpeer", suffix=".log", delete=False).name
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=open(self.log, "w"))
        self.port = int(self.proc.stdout.readline())

    def control(self, line):
        self.proc.stdin.write((line + "\n").encode("latin-1"))
        self.proc.stdin.flush()
        return self.proc.stdout.readline().decode("latin-1").strip()

    def text(self):
        with open(self.log, encoding="latin-1") as f:
            return f.read()

    def stop(self):
        self.proc.kill()
        self.proc.wait()


class Run:
    """One probe with its community, ticket server and settings."""

    def __init__(self, args, settings, ticket_mode="plain", retry=30, window=600, services=SERVICES, port=0):
        self.args = args
        self.failures = []
        self.server = Peer(["/usr/bin/python3", args.server, "--port", str(port), "--control", "--script",
                            "greet+hello+community", "--users",
                            "alice@buddy=%s,bob@mail.example=builder" % TICKET] +
                           sum((["--service", s] for s in services), []))
        self.tickets = Peer(["/usr/bin/python3", args.tickets, "--port", "0", "--mode", ticket_mode,
                             "--ticket", TICKET])
        self.dir = tempfile.mkdtemp(prefix="pwengine")
        self.ini = os.path.join(self.dir, "pingwell.ini")
        debug = os.path.join(self.dir, "TMYDEBUG.INI")
        with open(debug, "w") as f:
            f.write("[Debug]\r\nZUS_PORT_NUM=%d\r\nPW_RETRY_SECONDS=%d\r\nPW_RECONNECT_WINDOW_SECONDS=%d\r\n"
                    "PW_TICKET_SECONDS=5\r\n" % (self.server.port, retry, window))
        lines = ["[SignOn]", "Community=127.0.0.1", "TicketServer=127.0.0.1:%d" % self.tickets.port]
        for section, values in settings.items():
            lines.append("[%s]" % section)
            lines += ["%s=%s" % (k, v.replace("{server}", str(self.server.port))) for k, v in values.items()]
        with open(self.ini, "w") as f:
            f.write("\r\n".join(lines) + "\r\n")
        self.probe = ProcessLines([args.runner, args.probe, "--settings", win_path(self.ini),
                                   "--debug-ini", win_path(debug)])
        self.check(self.probe.wait_for("READY", 120), "the probe started")

    def check(self, ok, what):
        if not ok:
            self.failures.append(what)
        return ok

    def send(self, *lines):
        self.probe.proc.stdin.write(("\n".join(lines) + "\n").encode("latin-1"))
        self.probe.proc.stdin.flush()

    def expect(self, text, timeout=60):
        if os.environ.get("PW_ENGINE_TRACE"):
            print("  waiting for %r" % text, flush=True)
        return self.check(self.probe.wait_for(text, timeout), "probe printed %r" % text)

    def expect_after(self, mark, text, timeout=60):
        """A line holding text printed after the first mark lines."""
        import time
        end = time.time() + timeout
        while time.time() < end:
            if any(text in line for line in self.probe.lines[mark:]):
                return True
            if self.probe.proc.poll() is not None:
                break
            time.sleep(0.05)
        return self.check(False, "probe printed %r after line %d" % (text, mark))

    def expect_server(self, text, peer=None, timeout=30):
        import time
        peer = peer or self.server
        end = time.time() + timeout
        while time.time() < end:
            if text in peer.text():
                return True
            if self.probe.proc.poll() is not None:
                break
            time.sleep(0.1)
        return self.check(False, "log holds %r" % text)

    def finish(self, name):
        self.send("quit")
        try:
            self.probe.proc.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.probe.proc.kill()
        for peer in (self.server, self.tickets):
            peer.stop()
        settings = open(self.ini, encoding="latin-1").read()
        self.check(PASSWORD not in "\n".join(self.probe.lines), "no password is printed")
        self.check(TICKET not in "\n".join(self.probe.lines), "no ticket is printed")
        if self.failures:
            print("FAIL %s" % name)
            for f in self.failures:
                print("  " + f)
            print("  --- probe ---\n    " + "\n    ".join(self.probe.lines))
            print("  --- server ---\n" + self.server.text()[-6000:])
            print("  --- tickets ---\n" + self.tickets.text())
            print("  --- settings ---\n" + settings)
            return False
        print("PASS %s" % name)
        return True


def ticket_sign_on(args):
    """alice@buddy signs on with a fetched ticket, finds the services and
    exchanges service messages, member data and searches."""
    r = Run(args, {"Settings": {"ShowSignOn": "0"}})
    r.send("token community:alice@buddy;" + PASSWORD)
    r.expect("FRAME Ticket fetched")
    r.expect("FRAME SignOnResult 0")
    r.expect("FRAME BuddyListChannel 7327")
    r.expect_server("alice@buddy signed on")
    r.expect_server("alice@buddy entered zubuddy://joviant (outside)")
    r.expect_server("form acctname='alice' passwd=%r gofer='ozzle SignIn'" % PASSWORD, r.tickets)
    r.expect_server("host=127.0.0.1:%d type=application/x-www-form-urlencoded" % r.tickets.port, r.tickets)
    r.expect("EVENT ServiceData channel=7327 type=327 kind=104")
    r.send("find 335", "service 7327 5 hello there")
    r.expect("FOUND type=335 channel=7335")
    r.expect_server("to service 7327 from alice@buddy number=7 kind=5 text=hello there")
    r.server.control("service-msg 7334 3 from the rooms")
    r.expect("EVENT ServiceData channel=7334 type=334 kind=3 text=from the rooms")
    r.server.control("service-add 7400 330")
    r.expect("EVENT ServiceAdded channel=7400 type=330")
    r.server.control("service-remove 7400")
    r.expect("EVENT ServiceRemoved channel=7400")
    r.server.control("bot amy")
    r.server.control("join amy zubuddy://joviant")
    for hexdata, text, seen in [("0000", "t0", "EVENT MemberData from=amy request=5 text=t0 data=0000"),
                                ("0107", "t1", "EVENT MemberData from=amy request=5 text=t1 data=0107"),
                                ("0500", "t2", "EVENT ConferenceUnsupported from=amy"),
                                ("fe1e0004726f6f6d", "t3", "EVENT ConferenceInvite from=amy room=room text=t3"),
                                ("fe1f00017209", "t4", "EVENT ConferenceAnswer from=amy room=r rest=1"),
                                ("07", "t5", "EVENT MemberData from=amy request=5 text=t5 data=07")]:
        r.server.control("whisperhex amy %s %s" % (hexdata, text))
        r.expect(seen)
    for ignored in ("0200", "fd1e"):
        r.server.control("whisperhex amy %s ignored" % ignored)
    r.server.control("whisperhex amy 0000 last")
    r.expect("text=last")
    r.check(not r.probe.saw("text=ignored"), "data of types 2 and 253 is dropped")
    r.send("data 999999 5 - hello nobody")
    r.expect("EVENT DeliveryFailed target=999999 code=301")
    r.send("data 999999 5 - repeat:32768")
    r.expect("RESULT data 1")
    r.server.control("servertext " + "n" * 2000)
    r.expect("BOX Pingwell: " + "n" * 1023)
    r.check(not r.probe.saw("n" * 1024), "the notice is cut to 1023 characters")
    r.send("locate a")
    r.expect("EVENT Search count=2")
    r.expect("name=amy type=256 place=zubuddy://joviant community=1")
    r.send("attribute 1 5")
    r.expect("ATTRIBUTE http")
    # Service 289's new password replaces the held one; the file keeps it
    # protected.
    r.server.control("service-msg 7289 9 newsecret")
    r.expect("EVENT ServerPassword taken")
    r.server.control("service-msg 7289 9 ")
    r.expect("EVENT ServerPassword refused")
    ok = r.finish("ticket sign-on, services, member data and searches")
    return read_back(r) and ok


def read_back(r):
    """The files the session and the exit wrote, read back."""
    folder = os.path.dirname(r.ini)
    main = open(r.ini, encoding="latin-1").read()
    member_path = os.path.join(folder, "alice@bu.txt")
    member = open(member_path, encoding="latin-1").read() if os.path.exists(member_path) else ""
    password = [l.split("=", 1)[1] for l in main.splitlines() if l.startswith("Password=")]
    rows = [
        ("LastName=alice@buddy" in main, "the member name is the main file's"),
        ("Num=1" in main, "Persons/Num counts the member"),
        ("alice@buddy=%s" % win_path(member_path) in main, "Persons names the member file"),
        ("ShowSignOn=0" in main, "a ticket sign-on keeps no sign-in dialog"),
        (bool(password) and password[0] and set(password[0]) <= set("abcdefghijklmnop"),
         "the password is stored as letters a to p"),
        ("newsecret" not in main and PASSWORD not in main, "no password in the clear"),
        ("InviteNickName=alice" in member, "the invite nickname is the name before its @"),
        ("AwayEmail=alice@buddy" in member, "the away address is the member name"),
        ("alice@buddy=alice@bu.dat" in member, "Users names the list file"),
        ("LastFile=alice@bu.dat" in member, "LastFile is the member's list file"),
    ]
    failed = [what for ok, what in rows if not ok]
    if failed:
        print("FAIL settings read back")
        for what in failed:
            print("  " + what)
        print("  --- main ---\n" + main + "\n  --- member ---\n" + member)
        return False
    print("PASS settings read back")
    return True


def error_codes(args):
    """Each outcome of the code table, through refused sign-ons and the
    server's ways of ending a connection."""
    r = Run(args, {"Settings": {"ShowSignOn": "0"}}, retry=2, window=6)
    prefix = "BOX Pingwell: Unable to connect to 127.0.0.1. "
    rows = [
        ("224", prefix + "Your password is incorrect. Please try again.", "FRAME SignInDialog"),
        ("229", "BOX Pingwell: For your protection you have been disconnected. Come back soon.", None),
        ("250", prefix + "Server connection problem. Please try again later.", None),
        ("204", prefix + "Server Connection Error 204. Please contact Support.", None),
        ("226", "FRAME ServerInaccessible 0", None),
    ]
    for code, seen, also in rows:
        before = len(r.probe.lines)
        r.server.control("refuse-signon " + code)
        r.send("token community:bob@mail.example;builder")
        r.expect(seen)
        if also:
            r.expect(also)
        if code == "226":
            r.check(not any(l.startswith("BOX") for l in r.probe.lines[before:]), "226 shows no message box")
    # A reconnect code retries within the window, then reports.
    r.server.control("refuse-signon 243")
    r.send("token community:bob@mail.example;builder")
    r.expect("FRAME SetTimer 3 6000")
    r.expect("FRAME SetTimer 2 2000")
    r.expect("FRAME Timer 2")
    r.expect("FRAME SignOnResult 0")
    r.expect("FRAME CommandsAllowed 1")
    # Signed on: the server ends the binding.
    r.server.control("end 232")
    r.expect(prefix + "You have been disconnected because you signed on again from another computer.")
    # A second sign-on while one waits is refused with 8, without a message.
    r.server.control("holdsignon")
    r.send("token community:bob@mail.example;builder", "token community:bob@mail.example;builder")
    r.expect("FRAME SignOnResult 8")
    # The release keeps only a sign-on the community has already seen.
    r.expect_server("held the sign-on of ")
    r.server.control("release")
    r.expect("FRAME BuddyListChannel 7327")
    return r.finish("error codes, reconnect and a busy sign-on")


def ticket_replies(args):
    """Each way the registration server may answer: the ticket is read from
    a Set-Cookie header in any case, up to its line end, from a reply in two
    segments or behind 2 KB of headers; a refusal or silence gives none, the
    silence within the time limit."""
    ok = True
    for mode, ticket in [("case", TICKET), ("noend", TICKET), ("split", TICKET), ("padded", TICKET),
                         ("nohost", ""), ("silent", "")]:
        r = Run(args, {}, ticket_mode=mode)
        r.send("ticket alice " + PASSWORD)
        r.expect("RESULT ticket 0", 90)
        shown = "TICKET length=%d shape=%d" % (len(ticket), 1 if ticket else 0)
        r.check(shown in r.probe.lines, "the ticket read is %r" % ticket)
        if mode not in ("nohost", "silent"):
            r.expect_server("form acctname='alice' passwd=%r" % PASSWORD, r.tickets)
        ok = r.finish("ticket reply: " + mode) and ok
    return ok


# Every row of the code table: the text shown after the prefix (None: no
# box) and what follows.
CODE_TABLE = [
    (203, "Your computer lacks the necessary resources. Try to exit some applications and try again.", "report"),
    (204, "Server Connection Error 204. Please contact Support.", "report"),
    (225, "Server Connection Error 225. Please contact Support.", "report"),
    (205, "Unable to connect to the server. Try to exit some applications and try again.", "report"),
    (206, None, "reconnect"), (210, None, "reconnect"), (218, None, "reconnect"), (207, None, "reconnect"),
    (208, None, "reconnect"), (209, None, "reconnect"), (211, None, "reconnect"), (212, None, "reconnect"),
    (214, None, "reconnect"), (217, None, "reconnect"),
    (220, "You were disconnected from the Quorin server due to inappropriate actions. Please refrain from such "
          "actions in the future.", "report"),
    (222, "Server Disconnect Error 222. Please try again later.", "report"),
    (223, "You can not yet rejoin the community after being removed for inappropriate behavior.", "report"),
    (224, "Your password is incorrect. Please try again.", "ask"),
    (235, "Your password is incorrect. Please try again.", "ask"),
    (226, None, "register"),
    (227, None, "reconnect"),
    (228, "Server Connection Error 228. Please contact Support.", "ask"),
    (229, "For your protection you have been disconnected. Come back soon.", "alone"),
    (230, "A user with that membername is already signed on. Please try another email.", "ask"),
    (231, "A user with that membername is already signed on. Please try another email.", "ask"),
    (232, "You have been disconnected because you signed on again from another computer.", "report"),
    (233, "The membername you entered is either banned or in use in this community. Please enter a different one.",
     "ask"),
    (234, "You are not allowed to enter this community.", "ask"),
    (236, "Please use your registered email address to sign in", "ask"),
    (237, None, "reconnect"), (238, None, "reconnect"),
    (239, "The network may be down. Please check and try again.", "report"),
    (240, None, "reconnect"), (241, None, "reconnect"), (242, None, "reconnect"), (245, None, "reconnect"),
    (243, None, "reconnect"), (244, None, "reconnect"),
    (250, "Server connection problem. Please try again later.", "unknown"),
]


def code_table(args):
    """Each row of the code table through a refused sign-on: the message box
    (the prefix and the code's text; 229 alone) and what follows."""
    r = Run(args, {"Settings": {"ShowSignOn": "0"}}, retry=600, window=600)
    prefix = "BOX Pingwell: Unable to connect to 127.0.0.1. "
    for code, text, outcome in CODE_TABLE:
        mark = len(r.probe.lines)
        r.server.control("refuse-signon %d" % code)
        r.send("token community:bob@mail.example;builder")
        r.expect_after(mark, "RESULT token")
        shown = [l for l in r.probe.lines[mark:] if l.startswith("BOX")]
        if outcome == "alone":
            want = ["BOX Pingwell: " + text]
        elif text:
            want = [prefix + text]
        else:
            want = []
        r.check(shown == want, "code %d shows %r, not %r" % (code, want, shown))
        later = r.probe.lines[mark:]
        if outcome == "reconnect":
            r.check("FRAME Status Connecting to server..." in later, "code %d reconnects" % code)
        if outcome == "ask":
            r.check(any(l.startswith("FRAME SignInDialog") for l in later), "code %d asks" % code)
        if outcome == "register":
            r.check("FRAME ServerInaccessible 0" in later, "code %d opens the register dialog" % code)
        if outcome in ("report", "ask", "alone"):
            r.check("FRAME CommandsAllowed 1" in later, "code %d stops reconnecting" % code)
        if outcome in ("report", "alone", "reconnect"):
            r.check("FRAME SaveList" in later, "code %d records the sign-on" % code)
        if outcome in ("ask", "unknown", "register"):
            r.check("FRAME SaveList" not in later, "code %d records nothing" % code)
    return r.finish("every row of the code table")


def lost_connections(args):
    """A place entry the community refuses after the logon leaves the
    member signed on, and the sign-on succeeds; a dropped or reset
    connection is retried within the window; once the window has passed,
    the next failure is reported with the Server Inaccessible request."""
    r = Run(args, {"Settings": {"ShowSignOn": "0"}}, retry=2, window=8)
    r.server.control("refuse-enter 301")
    r.send("token community:bob@mail.example;builder")
    r.expect_server("entry of bob@mail.example refused with 301")
    r.expect("FRAME SignOnResult ")
    r.check("FRAME SignOnResult 0" in r.probe.lines,
            "the refused entry does not fail the sign-on: %r" % [l for l in r.probe.lines if "SignOnResult" in l])
    r.expect("FRAME BuddyListChannel 7327")
    r.check(not any(l.startswith("BOX") for l in r.probe.lines), "no failure is shown")
    r.check("community connection ended" not in r.server.text(), "the member stays signed on")
    r.server.control("drop")
    r.expect("EVENT LogonRefused host=127.0.0.1 code=240")
    r.expect("FRAME SignOn bob@mail.example mode=1")
    r.expect("FRAME CommandsAllowed 1")
    r.server.control("refuse 60")
    r.server.control("reset")
    r.expect("FRAME Timer 3")
    r.expect("FRAME ServerInaccessible 1")
    r.check(any(l.startswith("BOX Pingwell: Unable to connect to 127.0.0.1.") for l in r.probe.lines),
            "the failure after the window is shown")
    return r.finish("lost connections and the end of the reconnect window")


def no_buddy_list(args):
    """A logon the server accepts without the buddy-list service is signed
    off again and reported with 580."""
    r = Run(args, {}, services=[s for s in SERVICES if not s.endswith(":327")])
    r.send("token community:bob@mail.example;builder")
    r.expect("FRAME SignOnResult 580")
    r.expect("BOX Pingwell: Unable to connect to 127.0.0.1. Server connection problem. Please try again later.")
    r.expect_server("community connection ended")
    return r.finish("no buddy-list service")


def start_proxy(kind):
    """A real proxy on a free loopback port: (process, port), or None when
    it is not installed."""
    port = free_port()
    if kind.startswith("microsocks"):
        binary = shutil.which("microsocks")
        if not binary:
            return None
        argv = [binary, "-i", "127.0.0.1", "-p", str(port)]
        if kind == "microsocks-auth":
            argv += ["-u", "proxyuser", "-P", "proxy pw"]
    else:
        if not os.path.exists("/usr/sbin/danted"):
            return None
        argv = danted_argv(port, tempfile.mkdtemp(prefix="pwproxy"))
    return start_listening(argv, port), port


def through_proxies(args):
    """SOCKS4 (danted), SOCKS5 with and without name and password
    (microsocks), route 2 to port 21 and the HTTPS route through the
    scripted server's CONNECT end."""
    ok = True
    rows = [
        ("SOCKS4 through danted", "danted", {"UseSocksProxy": "1", "Protocol": "0", "4UserId": "probe"}),
        ("SOCKS5 through microsocks", "microsocks", {"UseSocksProxy": "1", "Protocol": "1"}),
        ("SOCKS5 with name and password", "microsocks-auth",
         {"UseSocksProxy": "1", "Protocol": "1", "5NamePassword": "1", "5Name": "proxyuser"}),
    ]
    for name, kind, connectivity in rows:
        started = start_proxy(kind)
        if not started:
            print("SKIP %s: the proxy is not installed" % name)
            continue
        proc, port = started
        try:
            values = dict(connectivity, Server="127.0.0.1", Port=str(port))
            r = Run(args, {"Connectivity": values})
            if kind == "microsocks-auth":
                # The proxy password is kept protected: the probe's own
                # save writes it, so it is set through the settings there.
                r.send("proxypassword proxy pw")
            r.send("token community:bob@mail.example;builder")
            r.expect("FRAME SignOnResult 0")
            ok = r.finish(name) and ok
        finally:
            proc.kill()
    r = Run(args, {"Connectivity": {"UseSocksProxy": "3", "HttpsServer": "127.0.0.1", "HttpsPort": "{server}"}})
    r.send("token community:bob@mail.example;builder")
    r.expect("FRAME SignOnResult 0")
    r.expect_server("proxy: CONNECT 127.0.0.1:443")
    ok = r.finish("HTTPS route through CONNECT") and ok
    try:
        probe = socket.socket()
        probe.bind(("127.0.0.1", 21))
        probe.close()
    except OSError:
        print("SKIP route 2: port 21 cannot be bound here")
        return ok
    r = Run(args, {"Connectivity": {"UseSocksProxy": "2"}}, port=21)
    r.send("token community:bob@mail.example;builder")
    r.expect("FRAME SignOnResult 0")
    return r.finish("route 2 to port 21") and ok


CASES = {"ticket": ticket_sign_on, "replies": ticket_replies, "errors": error_codes, "codes": code_table, "lost": lost_connections, "nobuddy": no_buddy_list,
         "proxies": through_proxies}


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--probe", required=True)
    p.add_argument("--runner", required=True)
    p.add_argument("--server", required=True)
    p.add_argument("--tickets", required=True)
    p.add_argument("--cases", default=",".join(CASES))
    args = p.parse_args()
    results = [CASES[name](args) for name in args.cases.split(",")]
    sys.exit(0 if all(results) else 1)


if __name__ == "__main__":
    main()
