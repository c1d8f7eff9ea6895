"""Real peers a test starts on loopback ports (proxies, a host that never
answers): a free port to give them, and a start that returns only once the
peer accepts connections."""
import os
import socket
import subprocess
import threading
import time


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def start_listening(argv, port, seconds=60):
    """Starts argv and waits until it listens on port. Raises RuntimeError
    when it does not within seconds or ends first, so no test goes on to
    talk to a peer that is not there."""
    p = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    end = time.time() + seconds
    while True:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return p
        except OSError:
            pass
        if p.poll() is not None or time.time() >= end:
            p.kill()
            p.wait()
            raise RuntimeError("%s did not listen on port %d (exit code %s)" % (argv[0], port, p.returncode))
        time.sleep(0.05)


def danted_argv(port, folder):
    """danted as a SOCKS4/SOCKS5 proxy without authentication on port,
    open to loopback clients; its configuration is written into folder."""
    conf = os.path.join(folder, "danted.conf")
    with open(conf, "w") as f:
        f.write("logoutput: stderr\ninternal: 127.0.0.1 port = %d\nexternal: 127.0.0.1\n"
                "socksmethod: none\nclientmethod: none\nuser.privileged: root\nuser.unprivileged: nobody\n"
                "client pass { from: 127.0.0.0/8 to: 0.0.0.0/0 }\n"
                "socks pass { from: 127.0.0.0/8 to: 0.0.0.0/0 protocol: tcp }\n" % port)
    return ["/usr/sbin/danted", "-f", conf, "-p", os.path.join(folder, "danted.pid")]


class SilentHost:
    """Takes every connection on a loopback port, reads nothing and answers
    nothing, holding each until stopped: a web host or a community server
    that never answers."""

    def __init__(self):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(8)
        self.port = self.sock.getsockname()[1]
        self.held = []
        threading.Thread(target=self.serve, daemon=True).start()

    def serve(self):
        while True:
            try:
                conn, _ = self.sock.accept()
            except OSError:
                return
            self.held.append(conn)

    def stop(self):
        self.sock.close()
        for conn in self.held:
            conn.close()
