#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets whose shapes are easiest to
keep as a recipe: a few valid files, replies and messages each, so a long
run starts from what real peers send. The other targets' seeds are real
files kept as they are. Run from anywhere; it rewrites only the folders
named here."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def ndr_string(text):
    data = text.encode("latin-1")
    return struct.pack(">H", len(data)) + data


SEEDS = {
    # The favourites file as the program writes it and as people edit it.
    "fuzz_favorites_file": {
        "written": b"Lobby\thttp://www.example/lobby\n\thttp://www.example/plain\n"
                   b"Games room\thttp://games.example/room?x=1&y=2\n",
        "crlf_and_blanks": b"  Cafe  \t  http://cafe.example/  \r\nno tab here\r\nEmpty url\t   \r\n",
        "last_line_open": b"First\thttp://a.example/\nLast\thttp://b.example/",
        "near_the_limit": b"\t" + b"http://long.example/" + b"x" * 980 + b"\nName\t" + b"u" * 1017 + b"\n",
    },
    # The registration server's reply to the login-ticket request.
    "fuzz_ticket_reply": {
        "ticket": b"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                  b"Set-Cookie: TKT=u0123456789abcdefghijklmn.xyz; path=/\r\n\r\n<html></html>",
        "two_cookies": b"HTTP/1.0 200 OK\r\nset-cookie: SID=1\r\nSET-COOKIE: TKT=uabc.def\r\n\r\n",
        "refused": b"HTTP/1.1 403 Forbidden\r\nConnection: close\r\n\r\nno",
    },
    # A member's data to the tracker: type, subtype, a text, more bytes.
    "fuzz_member_data": {
        "message": b"\x00\x00" + ndr_string("hello there"),
        "no_conference": b"\x05\x00" + ndr_string(""),
        "invite": b"\xfe\x1e" + ndr_string("Room 7") + b"\x00\x00\x00\x07",
        "answer": b"\xfe\x1f" + ndr_string("yes"),
        "short_text": b"\x01\x00\x00\x20ab",
    },
    # The start token the chat client passes the tracker.
    "fuzz_sign_on_token": {
        "plain": b"chat.example:ann;secret",
        "port_and_host": b"10.0.0.2:1533:bob@host;pw;with;semis",
        "empty_password": b"chat.example:ann;",
    },
    # Room view rules: mirroring text, area, place units, slots, key,
    # tour cell, gesture frames, then chat text.
    "fuzz_room_rules": {
        "typical": b"YN" + b"\x00" + b"\x01"
                   + struct.pack(">hhhh", 0, 0, 400, 300) + struct.pack(">HH", 0x4000, 0x8000)
                   + b"\x04" + struct.pack(">h", 2) + b"\x03"
                   + struct.pack(">HH", 120, 40) + b"\x01\x02\x05"
                   + b"Hello everyone, this is a fairly long line of chat to wrap into a balloon",
        "odd_area": b"NY48" + struct.pack(">hhhh", -5, 7, -1, 0) + b"\xff\xff\xff\xff"
                    + b"\xff" + struct.pack(">h", -3) + b"\x80" + b"\x00\x00\x00\x00\xff\xff\x1f" + b"x",
    },
    # Broadcast views: a picture, news lines, a click number, a text.
    "fuzz_broadcast_view": {
        "picture": b"\x00\x07\x05" + bytes([0, 0, 1, 1, 0, 0, 0, 0, 1, 2, 2, 1, 0, 0] * 3),
        "news": b"\x01" + b"\x0bFirst story\x08EXBULLET\x01"
                + b"\x0cSecond story\x0ehttp://n.test/\x00",
        "click": b"\x02\x00\x00\x01\x2c",
        "text": b"\x03  Welcome\tto the\r\n  show \x7f tonight  ",
    },
    # Command lines, chat URLs, sign-on URLs and typed payloads.
    "fuzz_zuchat_start_input": {
        "chat_url": b"Zu://?Community=listed.example&Name=ann&Layout=b&Place=http://p/",
        "page_url": b"http://www.example/page?ZuURL=1&Community=unlisted.example",
        "command_line": b"Community=other.example Place=http://www.example/a?q=1&z=2 rep=17",
        "encoded": b"Zu://?Layout=x&Replicated=300&Place=%41%2f%zz",
    },
}


def main():
    for target, files in SEEDS.items():
        folder = os.path.join(HERE, target)
        os.makedirs(folder, exist_ok=True)
        for name, data in files.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
