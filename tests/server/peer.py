"""One client's byte stream: a TCP socket, or a tunnel fed by POST requests."""
import queue
import socket
import time


class Closed(Exception):
    pass


class SocketStream:
    def __init__(self, sock, initial=b""):
        self.sock = sock
        self.pending = bytearray(initial)
        self.byte_by_byte = False
        # Sent in front of the next bytes, in the same segment.
        self.glue = b""

    def recv(self, timeout=30.0):
        if self.pending:
            data = bytes(self.pending)
            self.pending.clear()
            return data
        self.sock.settimeout(timeout)
        try:
            data = self.sock.recv(65536)
        except socket.timeout:
            raise Closed("timeout")
        except OSError as e:
            raise Closed(str(e))
        if not data:
            raise Closed("peer closed")
        return data

    def send(self, data):
        data, self.glue = self.glue + data, b""
        try:
            if self.byte_by_byte:
                for i in range(len(data)):
                    self.sock.sendall(data[i:i + 1])
                    time.sleep(0.002)
            else:
                self.sock.sendall(data)
        except OSError as e:
            raise Closed(str(e))

    def shut(self, abort=False):
        """Ends the connection from another thread than its reader's: the
        reader wakes up and closes the socket (abort: with a reset)."""
        try:
            if abort:
                self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\1\0\0\0\0\0\0\0")
                self.sock.shutdown(socket.SHUT_RD)
            else:
                self.sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    def close(self, abort=False):
        try:
            if abort:
                self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\1\0\0\0\0\0\0\0")
            self.sock.close()
        except OSError:
            pass


class TunnelStream(SocketStream):
    """Downstream on the long POST response; upstream from sending requests."""

    def __init__(self, sock, tunnel_id):
        super().__init__(sock)
        self.tunnel_id = tunnel_id
        self.inbound = queue.Queue()

    def push(self, data):
        self.inbound.put(data)

    def recv(self, timeout=30.0):
        try:
            data = self.inbound.get(timeout=timeout)
        except queue.Empty:
            raise Closed("timeout")
        if data is None:
            raise Closed("tunnel closed")
        return data

    def close(self, abort=False):
        self.inbound.put(None)
        super().close(abort)

    def shut(self, abort=False):
        self.close(abort)
