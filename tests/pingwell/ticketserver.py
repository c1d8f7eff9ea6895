#!/usr/bin/python3
"""A registration server for the tracker's login ticket.

    ticketserver.py --port 0 [--mode MODE] [--ticket TICKET]

Answers POST /mps/loginreq: the request must carry Host and Content-Length
(else 400); the form is decoded and logged on stderr ("form acctname=...
passwd=..."); the reply sets cookie TKT. The first line of stdout is the
port. Modes: plain, case (header name in capitals), noend (the cookie ends
its line without ";"), split (the reply in two segments), padded (2 KB of
other headers first), nohost (always 400), silent (never answers).
"""
import argparse
import socket
import sys
import threading
import time
import urllib.parse


def read_request(conn):
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = conn.recv(4096)
        if not chunk:
            return None, None
        data += chunk
    head, _, body = data.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    headers = {}
    for line in lines[1:]:
        name, _, value = line.partition(":")
        headers[name.strip().lower()] = value.strip()
    length = int(headers.get("content-length", "-1"))
    while length >= 0 and len(body) < length:
        chunk = conn.recv(4096)
        if not chunk:
            break
        body += chunk
    return (lines[0], headers), body


def serve(conn, args):
    try:
        request, body = read_request(conn)
        if request is None:
            return
        line, headers = request
        log("request %s host=%s type=%s length=%s connection=%s" % (
            line, headers.get("host"), headers.get("content-type"), headers.get("content-length"),
            headers.get("connection")))
        if args.mode == "silent":
            time.sleep(60)
            return
        if "host" not in headers or "content-length" not in headers or args.mode == "nohost":
            conn.sendall(b"HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n")
            return
        form = urllib.parse.parse_qs(body.decode("latin-1"), keep_blank_values=True, encoding="latin-1")
        log("form acctname=%r passwd=%r gofer=%r" % (form.get("acctname", [""])[0], form.get("passwd", [""])[0],
                                                   form.get("gofer", [""])[0]))
        cookie = "TKT=%s" % args.ticket + ("" if args.mode == "noend" else "; path=/")
        name = "SET-COOKIE" if args.mode == "case" else "Set-Cookie"
        head = "HTTP/1.1 200 OK\r\n"
        if args.mode == "padded":
            head += "".join("X-Padding-%d: %s\r\n" % (i, "p" * 60) for i in range(32))
        head += "%s: %s\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok" % (name, cookie)
        data = head.encode("latin-1")
        if args.mode == "split":
            conn.sendall(data[:20])
            time.sleep(0.3)
            conn.sendall(data[20:])
        else:
            conn.sendall(data)
    finally:
        conn.close()


def log(text):
    sys.stderr.write("ticketserver: %s\n" % text)
    sys.stderr.flush()


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--mode", default="plain")
    p.add_argument("--ticket", default="u" + "0123456789abcdef0123456789" + ".t1")
    args = p.parse_args()
    sock = socket.socket()
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.bind(("127.0.0.1", args.port))
    sock.listen(8)
    print(sock.getsockname()[1], flush=True)
    threading.Thread(target=lambda: (sys.stdin.read(), sys.exit(0)), daemon=True).start()
    while True:
        conn, _ = sock.accept()
        threading.Thread(target=serve, args=(conn, args), daemon=True).start()


if __name__ == "__main__":
    main()
