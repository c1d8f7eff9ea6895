"""The HTTP POST tunnel end: a long POST whose response carries the server's
stream (role 1) and short POSTs that carry the client's bytes (role 0)."""
import struct

from peer import Closed

HEADER_LIMIT = 8192


def read_request(stream, first):
    """Reads one HTTP request; returns (request line, headers dict, body)."""
    buf = bytearray(first)
    while b"\r\n\r\n" not in buf:
        if len(buf) > HEADER_LIMIT:
            raise Closed("request header too long")
        buf += stream.recv()
    head, _, rest = bytes(buf).partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    headers = {}
    for line in lines[1:]:
        key, _, value = line.partition(":")
        headers[key.strip().lower()] = value.strip()
    length = int(headers.get("content-length", "0"))
    body = bytearray(rest)
    while len(body) < length:
        body += stream.recv()
    return lines[0], headers, bytes(body[:length]), bytes(body[length:])


def reply(status_line, content_length, tunnel_id):
    return ("%s\r\nContent-Type: application/octet-stream\r\nContent-Length: %d\r\n\r\n"
            % (status_line, content_length)).encode("latin-1") + struct.pack(">I", tunnel_id)
