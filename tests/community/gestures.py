"""A small gesture file (".zua", version 0101) for the client's gestures
folder: one-pixel GIF pictures for the thumbnail and the one-frame
animation, no sound."""
import os
import struct

# A 1x1 GIF89a picture: two-colour table, one white pixel.
PIXEL_GIF = bytes.fromhex(
    "474946383961010001008000" "00ffffff000000"
    "2c000000000100010000" "0202440100" "3b")


def gesture_file(name):
    b = name.encode("latin-1")
    out = b"ZUAG" + b"0101" + bytes([len(b)]) + b
    # Three reserved bytes, flags (looped), frame width, transparent colour,
    # loop start, sound frame, a reserved byte, 28 reserved bytes.
    out += b"\0\0\0" + bytes([1]) + struct.pack(">H", 1) + b"\0\0\0" + b"\0\0\0" + b"\0" * 28
    for block in (PIXEL_GIF, PIXEL_GIF):
        out += struct.pack(">I", len(block)) + block
    return out


def write_gesture(program_folder, name):
    """Writes NAME into the default gestures folder as lower-case name.zua."""
    folder = os.path.join(program_folder, "Exts", "Gestures")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name.lower() + ".zua"), "wb") as f:
        f.write(gesture_file(name))
