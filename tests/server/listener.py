"""The listening end shared by the scripted servers.

Binds a loopback port (0 picks a free one), prints the port on the first line
of standard output so the starting test can read it, serves each connection
in a thread of its own, and ends when the test closes our standard input or
kills us.

With a control handler, each line of standard input is one command: the
handler's answer ("ok ..." or "error ...") is printed on a line of its own,
so the test can wait for it. The listener itself can be told to refuse
connections for a while (it stops listening, so connecting fails as it does
when no server runs) and to accept them again on the same port.
"""

import os
import socket
import sys
import threading
import time


class Listener:
    def __init__(self, port, handle, backlog=16, host="127.0.0.1"):
        self.host = host
        self.handle = handle
        self.backlog = backlog
        self.lock = threading.Lock()
        self.number = 0
        self.sock = self._bind(port)
        self.port = self.sock.getsockname()[1]
        self.refusing_until = 0.0

    def _bind(self, port):
        sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        sock.bind((self.host, port))
        sock.listen(self.backlog)
        return sock

    def start(self):
        threading.Thread(target=self._accept_loop, daemon=True).start()

    def _accept_loop(self):
        while True:
            with self.lock:
                sock = self.sock
            try:
                conn, addr = sock.accept()
            except OSError:
                # Closed to refuse connections: wait for the new socket.
                time.sleep(0.05)
                continue
            conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            self.number += 1
            threading.Thread(target=self.handle, args=(conn, addr, self.number), daemon=True).start()

    def refuse(self, seconds):
        """Stops listening for the given seconds: connecting is refused."""
        with self.lock:
            old = self.sock
            self.refusing_until = time.time() + seconds
        try:
            old.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        old.close()
        threading.Thread(target=self._listen_again, args=(seconds,), daemon=True).start()

    def _listen_again(self, seconds):
        time.sleep(seconds)
        for _ in range(100):
            try:
                sock = self._bind(self.port)
                break
            except OSError:
                time.sleep(0.05)
        else:
            sys.stderr.write("listener: cannot listen on %d again\n" % self.port)
            return
        with self.lock:
            self.sock = sock


def serve(port, handle, backlog=16, control=None, host="127.0.0.1"):
    """Calls handle(sock, addr, number) for each connection; never returns.

    control, when given, is called with the listener once and returns the
    handler of the command lines read from standard input."""
    listener = Listener(port, handle, backlog, host)
    print(listener.port, flush=True)
    listener.start()
    on_line = control(listener) if control else None
    try:
        if on_line is None:
            while sys.stdin.buffer.read(4096):
                pass
        else:
            for raw in sys.stdin.buffer:
                line = raw.decode("latin-1").rstrip("\r\n")
                if not line.strip():
                    continue
                try:
                    answer = on_line(line)
                except Exception as e:  # a bad command must not end the server
                    answer = "error %s: %s" % (type(e).__name__, e)
                sys.stdout.write(answer + "\n")
                sys.stdout.flush()
    except KeyboardInterrupt:
        pass
    os._exit(0)
