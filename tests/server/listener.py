"""The listening end shared by the scripted servers.

Binds a loopback port (0 picks a free one), prints the port on the first line
of standard output so the starting test can read it, serves each connection
in a thread of its own, and ends when the test closes our standard input or
kills us.
"""

import os
import socket
import sys
import threading


def serve(port, handle, backlog=16):
    """Calls handle(sock, addr, number) for each connection; never returns."""
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", port))
    listener.listen(backlog)
    print(listener.getsockname()[1], flush=True)

    def accept_loop():
        number = 0
        while True:
            sock, addr = listener.accept()
            sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            number += 1
            threading.Thread(target=handle, args=(sock, addr, number), daemon=True).start()

    threading.Thread(target=accept_loop, daemon=True).start()
    try:
        while sys.stdin.buffer.read(4096):
            pass
    except KeyboardInterrupt:
        pass
    os._exit(0)
