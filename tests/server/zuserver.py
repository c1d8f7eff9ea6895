#!/usr/bin/python3
"""Scripted community server for the client's tests.

    zuserver.py [--port N] [--script STEPS]... [--no-seq] [--http11]
                [--control] [--users NAME=PASSWORD,...] [--attribute KIND:ID:VALUE]...
                [--attribute-hex KIND:ID:HEX]...
                [--service ID:TYPE]... [--entry-notices]

--port 0 picks a free port; the port is printed on the first line of stdout.
Each --script applies to the next accepted connection, the last one to all
further connections (see script.py for the steps). A connection whose first
bytes are "POST " is an HTTP POST tunnel (see tunnel.py); one that starts
with "CONNECT " is answered as an HTTP proxy would, with the reply and the
first frame in one segment. The server runs
until it is killed or stdin closes. With --control each line of stdin is a
command to the community (control.py), answered on stdout; --users lists
the community's members, --attribute adds a community setting (kind 0 text,
2 u32) to the hello reply, --attribute-hex a text given by its bytes.
"""
import argparse
import itertools
import sys
import threading

import hello
import listener
import tunnel
from peer import Closed, SocketStream, TunnelStream
from script import Runner


class Window:
    """What both sides counted under one resume token: the client's counted
    messages the server received, and the server's counted messages the
    client has not acknowledged yet, with the connection that carries them
    now. Every counted message goes out under the window's lock, so one
    sent while the connection is down is kept and replayed on resume, in
    its order."""

    def __init__(self, runner):
        self.lock = threading.RLock()
        self.runner = runner
        self.received = 0
        self.acknowledged = 0  # of the server's counted messages
        self.pending = []  # the server's counted messages since then

    def keep(self, payload):
        self.pending.append(payload)

    def acknowledge(self, count):
        """The client's acknowledgement (message 33): its received count.
        False when it names more than the server sent."""
        drop = count - self.acknowledged
        if drop < 0 or drop > len(self.pending):
            return False
        del self.pending[:drop]
        self.acknowledged = count
        return True

    def unreceived(self, count):
        """What the client has not received of what it has not acknowledged
        yet (count: its received count); None when count is out of reach."""
        start = count - self.acknowledged
        if start < 0 or start > len(self.pending):
            return None
        return self.pending[start:]


class Server:
    def __init__(self, args):
        self.scripts = args.script or ["greet+hello+echo"]
        self.numbered = not args.no_seq
        self.http_status = "HTTP/1.1 200 OK" if args.http11 else "HTTP/1.0 200 OK"
        self.services = hello.DEFAULT_SERVICES
        self.attributes = hello.DEFAULT_ATTRIBUTES
        self.lock = threading.Lock()
        self.windows = {}
        self.tunnels = {}
        self.tunnel_ids = itertools.count(0x5100)
        self.connections = itertools.count(1)
        self.quiet = args.quiet
        self.users = getattr(args, "users", "") or ""
        self.entry_notices = getattr(args, "entry_notices", False)
        for spec in getattr(args, "service", None) or []:
            service_id, _, service_type = spec.partition(":")
            self.services = self.services + [(int(service_id), int(service_type), 1, bytes([127, 0, 0, 1]))]
        for spec in getattr(args, "attribute", None) or []:
            kind, attr_id, value = spec.split(":", 2)
            value = value if int(kind) == hello.KIND_STRING else int(value, 0)
            self.attributes = self.attributes + [(int(kind), int(attr_id), value)]
        # A text's bytes in hex: a zero or any other byte a command line
        # cannot carry.
        for spec in getattr(args, "attribute_hex", None) or []:
            kind, attr_id, value = spec.split(":", 2)
            self.attributes = self.attributes + [(int(kind), int(attr_id), bytes.fromhex(value))]

    def log(self, text):
        if not self.quiet:
            sys.stderr.write("zuserver: %s\n" % text)
            sys.stderr.flush()

    def take_bad_greeting(self):
        """Whether this connection's greeting is to be one byte too long
        (the control line "badgreeting" asks for it)."""
        with self.lock:
            if getattr(self, "bad_greetings", 0):
                self.bad_greetings -= 1
                return True
            return False

    # The acknowledgement window of each resume token, kept across
    # connections so that a resumed connection can report and replay.
    def open_window(self, token, runner):
        """A new connection's window under token (None for token 0)."""
        if not token:
            return None
        with self.lock:
            window = self.windows[token] = Window(runner)
            return window

    def window(self, token):
        with self.lock:
            return self.windows.get(token)

    def script_for(self, number):
        return self.scripts[min(number, len(self.scripts)) - 1]

    def serve(self, sock, addr):
        stream = SocketStream(sock)
        try:
            first = stream.recv(timeout=0.3)
        except Closed as e:
            if str(e) != "timeout":
                sock.close()
                return
            first = b""
        if first.startswith(b"POST "):
            self.serve_tunnel(stream, first, addr)
            return
        if first.startswith(b"CONNECT "):
            # Acting as an HTTP proxy in front of ourselves: the reply goes
            # out glued to the first frame.
            try:
                line, _, _, rest = tunnel.read_request(stream, first)
            except (Closed, ValueError):
                stream.close()
                return
            self.log("proxy: %s" % line)
            stream.glue = ("%s\r\nProxy-Agent: zuserver\r\n\r\n" % self.http_status).encode("latin-1")
            first = rest
        stream.pending += first
        self.run_script(stream, addr)

    def run_script(self, stream, addr):
        number = next(self.connections)
        log = lambda text: self.log("conn %d: %s" % (number, text))
        log("from %s:%d" % addr)
        Runner(self, stream, addr[0], number, log).run(self.script_for(number))

    def serve_tunnel(self, stream, first, addr):
        try:
            line, headers, body, _ = tunnel.read_request(stream, first)
        except (Closed, ValueError) as e:
            self.log("tunnel: bad request (%s)" % e)
            stream.close()
            return
        if len(body) < 5:
            stream.send(b"HTTP/1.0 400 Bad Request\r\n\r\n")
            stream.close()
            return
        role, tunnel_id = body[0], int.from_bytes(body[1:5], "big")
        self.log("tunnel: %s role %d id %#x, %d bytes" % (line, role, tunnel_id, len(body) - 5))
        if role == 1:
            tunnel_id = next(self.tunnel_ids)
            down = TunnelStream(stream.sock, tunnel_id)
            with self.lock:
                self.tunnels[tunnel_id] = down
            down.send(tunnel.reply(self.http_status, 0x7FFFFFFF, tunnel_id))
            try:
                self.run_script(down, addr)
            finally:
                with self.lock:
                    self.tunnels.pop(tunnel_id, None)
            return
        with self.lock:
            down = self.tunnels.get(tunnel_id)
        if down is None:
            stream.send(b"HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n")
        else:
            down.push(body[5:])
            stream.send(tunnel.reply(self.http_status, 4, tunnel_id))
        stream.close()


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--port", type=int, default=1533)
    p.add_argument("--host", default="127.0.0.1", help="the loopback address to listen on")
    p.add_argument("--script", action="append")
    p.add_argument("--no-seq", action="store_true", help="send frames without sequence bytes")
    p.add_argument("--http11", action="store_true", help="answer tunnel requests with HTTP/1.1")
    p.add_argument("--quiet", action="store_true")
    p.add_argument("--control", action="store_true", help="read community commands from stdin")
    p.add_argument("--users", default="", help="NAME=PASSWORD,... of the community")
    p.add_argument("--attribute", action="append", help="KIND:ID:VALUE of the hello reply")
    p.add_argument("--attribute-hex", action="append", help="KIND:ID:HEX of the hello reply, a text's bytes")
    p.add_argument("--service", action="append", help="ID:TYPE, a service record of the hello reply")
    p.add_argument("--entry-notices", action="store_true",
                   help='a notice "entered URL" to each member entering a place')
    args = p.parse_args()
    server = Server(args)
    control = None
    if args.control:
        import control as control_lines
        control = control_lines.control_of(server)
    listener.serve(args.port, lambda sock, addr, number: server.serve(sock, addr), control=control,
                   host=args.host)


if __name__ == "__main__":
    main()
