"""A small encoder of the automation interface's records, written apart from
the program's own, so the tests know the bytes a peer must see: D is a
little-endian 32-bit number, W 16-bit, S and B a W count and the bytes, and
fields are joined by ','."""
import struct


def D(value):
    return struct.pack("<i", value)


def W(value):
    return struct.pack("<H", value)


def S(text):
    data = text.encode("latin-1") if isinstance(text, str) else bytes(text)
    return W(len(data)) + data


B = S


def fields(*parts):
    return b",".join(parts)


def say_command(text, kind, target=None, data=b""):
    """What a program pokes on Zu_Message/Say (the target id is optional)."""
    parts = [S(text), B(data), D(kind)] + ([D(target)] if target is not None else [])
    return fields(*parts)


def say_notice(sender_id, sender, text, kind, data=b""):
    """What the client posts to Say advise loops (target id 0)."""
    return fields(D(sender_id), S(sender), S(text), B(data), D(kind), D(0))


def navigate(url):
    return S(url)


def version():
    return D(0x10000)


def place_entries(entries):
    """QueryPlaces: (name, title, audience, people) entries with no separators,
    closed by the empty entry."""
    data = b"".join(S(name) + S(title) + D(audience) + D(people) for name, title, audience, people in entries)
    return data + S("") + S("") + D(0) + D(0)
