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


# The notices the client posts to advise loops, item by item: the fields of
# each in order (D number, S text, B block), separated by ','.
NOTICES = {
    "Zu_Place": {"ConnectCommunity": "SSD", "Navigate": "S", "DisconnectCommunity": "S"},
    "Zu_Movemant": {"EnterRoom": "DDS", "LeaveRoom": "DDS", "Move": "DD", "MoveError": "S"},
    "Zu_Message": {"Say": "DSSBDD", "Send": "DSSBDD", "Alert": "DS"},
    "Zu_Group": {"Start1on1": "DDS", "Break1on1": "DDS", "StartGroup": "DDSDDS", "BreakGroup": "DDS",
                 "JoinGroup": "DDSDS", "LeaveGroup": "DDSDS", "GroupError": "S"},
    "Zu_PresenceInfo": {"SetPresenceIdentity": "DSSSS", "SetPresenceFace": "DB"},
}
LAYOUTS = dict((item, layout) for items in NOTICES.values() for item, layout in items.items())


def notice(item, *values):
    """The bytes of a notice: values in the item's field order (numbers,
    texts as str or bytes)."""
    layout = LAYOUTS[item]
    if len(values) != len(layout):
        raise ValueError("%s takes %d fields" % (item, len(layout)))
    return fields(*[D(v) if kind == "D" else S(v) for kind, v in zip(layout, values)])


def decode(item, data):
    """The fields of a notice's bytes (numbers as int, texts and blocks as
    bytes), or None when the bytes do not hold the item's layout exactly."""
    out, at = [], 0
    layout = LAYOUTS[item]
    for i, kind in enumerate(layout):
        if kind == "D":
            if at + 4 > len(data):
                return None
            out.append(struct.unpack_from("<i", data, at)[0])
            at += 4
        else:
            if at + 2 > len(data):
                return None
            n = struct.unpack_from("<H", data, at)[0]
            if at + 2 + n > len(data):
                return None
            out.append(bytes(data[at + 2:at + 2 + n]))
            at += 2 + n
        if i + 1 < len(layout):
            if data[at:at + 1] != b",":
                return None
            at += 1
    return out if at == len(data) else None


# The kind the client gives another person in its notices.
PERSON = 0x200
