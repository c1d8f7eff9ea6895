#!/usr/bin/python3
"""A SOCKS5 proxy (RFC 1928, user/password of RFC 1929) for the socket tests,
answering the connect request with a bound address of the type asked for:
an IPv4 address, a domain name or an IPv6 address. Real proxies on this
machine answer with IPv4 only. It connects to the requested target,
relays both ways, and writes to stderr, one line each, what the client
offered and sent, so that a test can read its log.

    scripted_socks5.py PORT [--bound ipv4|name|ipv6] [--require-auth]
                       [--split]

--require-auth: choose user/password when offered, else answer "no
acceptable method" (0xFF). --split: send the connect reply a byte at a time,
so that the client sees it arrive in pieces.
"""
import argparse
import socket
import struct
import sys
import threading
import time

BOUND = {
    'ipv4': b'\x01' + bytes([127, 0, 0, 1]),
    'name': b'\x03' + bytes([len(b'proxy.example.test')]) + b'proxy.example.test',
    'ipv6': b'\x04' + bytes(15) + b'\x01',
}


def log(text):
    sys.stderr.write(text + '\n')
    sys.stderr.flush()


def read_exactly(conn, n):
    data = b''
    while len(data) < n:
        chunk = conn.recv(n - len(data))
        if not chunk:
            raise EOFError('client closed after %d of %d bytes' % (len(data), n))
        data += chunk
    return data


def relay(source, sink):
    try:
        while True:
            data = source.recv(65536)
            if not data:
                break
            sink.sendall(data)
    except OSError:
        pass
    for s in (sink, source):
        try:
            s.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


def serve(conn, options):
    try:
        version, count = read_exactly(conn, 2)
        methods = read_exactly(conn, count)
        log('methods ' + ' '.join('%02x' % m for m in methods))
        if version != 5:
            log('bad version %d' % version)
            return
        if options.require_auth:
            chosen = 2 if 2 in methods else 0xFF
        else:
            chosen = 0 if 0 in methods else 0xFF
        conn.sendall(bytes([5, chosen]))
        if chosen == 0xFF:
            log('no acceptable method')
            return
        if chosen == 2:
            sub_version, user_length = read_exactly(conn, 2)
            user = read_exactly(conn, user_length)
            password_length = read_exactly(conn, 1)[0]
            password = read_exactly(conn, password_length)
            log('auth version %d user %r (%d) password length %d' %
                (sub_version, user.decode('latin-1'), user_length, password_length))
            ok = sub_version == 1 and user_length > 0 and password_length > 0
            conn.sendall(bytes([1, 0 if ok else 1]))
            if not ok:
                log('auth refused')
                return
        head = read_exactly(conn, 4)
        if head[3] == 1:
            host = socket.inet_ntoa(read_exactly(conn, 4))
        elif head[3] == 3:
            host = read_exactly(conn, read_exactly(conn, 1)[0]).decode('latin-1')
        else:
            log('address type %d not served' % head[3])
            return
        port = struct.unpack('>H', read_exactly(conn, 2))[0]
        log('connect %s:%d' % (host, port))
        target = socket.create_connection((host, port), timeout=10)
        target.settimeout(None)
        reply = bytes([5, 0, 0]) + BOUND[options.bound] + struct.pack('>H', 4321)
        if options.split:
            for i in range(len(reply)):
                conn.sendall(reply[i:i + 1])
                time.sleep(0.01)
        else:
            conn.sendall(reply)
        log('granted with a bound %s address' % options.bound)
        threading.Thread(target=relay, args=(target, conn), daemon=True).start()
        relay(conn, target)
    except (OSError, EOFError) as e:
        log('ended: %s' % e)
    finally:
        conn.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('port', type=int)
    parser.add_argument('--bound', choices=sorted(BOUND), default='ipv4')
    parser.add_argument('--require-auth', action='store_true')
    parser.add_argument('--split', action='store_true')
    options = parser.parse_args()
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(('127.0.0.1', options.port))
    listener.listen(8)
    log('listening on %d' % options.port)
    while True:
        conn, _ = listener.accept()
        threading.Thread(target=serve, args=(conn, options), daemon=True).start()


if __name__ == '__main__':
    main()
