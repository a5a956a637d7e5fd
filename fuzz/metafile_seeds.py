#!/usr/bin/env python3
"""Writes the seed files of fuzz_metafile: small Windows and enhanced metafiles that use every
record the player plays, each after the fuzz target's format byte (bit 0: enhanced, bit 1:
reduced for the screen)."""
import os
import struct
import sys

out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus", "fuzz_metafile")


def wmf_record(function, *params):
    return struct.pack("<IH", 3 + len(params), function) + struct.pack(f"<{len(params)}H", *params)


def wmf(records, objects=4, placeable=True):
    head = b""
    if placeable:
        head = struct.pack("<IH4hHIH", 0x9AC6CDD7, 0, 0, 0, 400, 300, 96, 0, 0)
    head += struct.pack("<HHHIHIH", 1, 9, 0x300, 0, objects, 0, 0)
    return head + b"".join(records) + wmf_record(0)


def dib(width, height):
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, 0, 0, 0, 0, 0)
    stride = (width * 3 + 3) // 4 * 4
    return header + bytes(range(256))[: stride * height].ljust(stride * height, b"\x80")


def words(data):
    return struct.unpack(f"<{len(data) // 2}H", data)


text = b"Hi!\0"
font = struct.pack("<5h8B", -24, 0, 0, 0, 700, 1, 1, 0, 0, 0, 0, 0, 0) + b"Sans\0\0"
wmf_all = wmf([
    wmf_record(0x020B, 0, 0), wmf_record(0x020C, 300, 400),
    wmf_record(0x020D, 0, 0), wmf_record(0x020E, 300, 400),
    wmf_record(0x0201, 0x00FF, 0), wmf_record(0x0102, 2), wmf_record(0x0106, 2),
    wmf_record(0x0209, 0xFF00, 0), wmf_record(0x001E),
    wmf_record(0x02FA, 1, 3, 0, 0x00FF, 0), wmf_record(0x02FC, 2, 0xFF00, 0, 3),
    wmf_record(0x02FB, *words(font)), wmf_record(0x012D, 0), wmf_record(0x012D, 1),
    wmf_record(0x012D, 2), wmf_record(0x0214, 10, 10), wmf_record(0x0213, 200, 300),
    wmf_record(0x041B, 100, 100, 10, 10), wmf_record(0x0418, 200, 300, 50, 50),
    wmf_record(0x061C, 20, 20, 250, 350, 150, 150), wmf_record(0x0324, 3, 0, 0, 100, 0, 0, 100),
    wmf_record(0x0325, 2, 5, 5, 395, 295), wmf_record(0x0538, 2, 3, 3, 0, 0, 9, 0, 0, 9, 20, 20, 30, 20, 20, 30),
    wmf_record(0x0521, 3, *words(b"Hi!\0"), 40, 40),
    wmf_record(0x0A32, 60, 60, 3, 0, *words(b"Hi!\0")),
    wmf_record(0x01F0, 0), wmf_record(0x00F7, 0), wmf_record(0x0127, 0xFFFF),
    wmf_record(0x0F43, 0x20, 0xCC, 0, 2, 2, 0, 0, 40, 40, 100, 100, *words(dib(2, 2))),
    wmf_record(0x0940, 0x20, 0xCC, 0, 0, 30, 30, 200, 200, *words(dib(2, 2))),
])
wmf_plain = wmf([wmf_record(0x020C, 50, 80), wmf_record(0x02FC, 0, 0x00FF, 0, 0),
                 wmf_record(0x012D, 0), wmf_record(0x041B, 40, 40, 0, 0)], placeable=False)


def emr(record_type, params=b""):
    return struct.pack("<II", record_type, 8 + len(params)) + params


def ints(*values):
    return struct.pack(f"<{len(values)}i", *values)


def emf(records, handles=4):
    body = b"".join(records) + emr(14, ints(0, 16, 20))
    header = emr(1, ints(0, 0, 399, 299, 0, 0, 10583, 7937) + struct.pack("<IIIIHH", 0x464D4520, 0x10000, 88 + len(body), len(records) + 2, handles, 0)
                 + ints(0, 0, 0, 1000, 1000, 264, 264))
    return header + body


def emf_dibits():
    bitmap = dib(2, 2)
    return emr(81, ints(0, 0, 10, 10, 20, 20, 0, 0, 2, 2, 80, 40, 120, len(bitmap) - 40, 0, 0xCC0020, 100, 80) + bitmap)


def emf_text():
    chars = "Hello".encode("utf-16-le")
    return emr(84, ints(0, 0, 100, 20, 1, 0, 0, 30, 40, 5, 76, 0, 0, 0, 0, 0, 0) + chars + b"\0\0")


face = "Sans".encode("utf-16-le").ljust(64, b"\0")
emf_all = emf([
    emr(17, ints(8)), emr(9, ints(400, 300)), emr(10, ints(0, 0)), emr(11, ints(400, 300)), emr(12, ints(0, 0)),
    emr(18, ints(2)), emr(19, ints(2)), emr(24, ints(0x0000FF)), emr(25, ints(0xFFFF00)), emr(33),
    emr(38, ints(1, 2, 3, 0, 0x00FF00)), emr(95, ints(2, 0, 0, 0, 0, 1, 4, 0, 0xFF0000, 0, 0)),
    emr(39, ints(3, 2, 0x0000FF, 4)),
    emr(82, ints(1, -20, 0, 0, 0, 400) + bytes([1, 0, 0, 0, 0, 0, 0, 0]) + face),
    emr(37, ints(1)), emr(37, ints(2)), emr(37, ints(3)), emr(37, struct.pack("<I", 0x80000005)),
    emr(27, ints(5, 5)), emr(54, ints(300, 200)), emr(43, ints(10, 10, 100, 100)), emr(42, ints(50, 50, 250, 200)),
    emr(44, ints(100, 100, 300, 250, 20, 20)),
    emr(3, ints(0, 0, 0, 0, 3, 0, 0, 100, 0, 0, 100)), emr(86, ints(0, 0, 0, 0, 3) + struct.pack("<6h", 0, 0, 50, 0, 0, 50)),
    emr(4, ints(0, 0, 0, 0, 2, 0, 0, 390, 290)), emr(87, ints(0, 0, 0, 0, 2) + struct.pack("<4h", 0, 290, 390, 0)),
    emr(6, ints(0, 0, 0, 0, 1, 200, 10)), emr(89, ints(0, 0, 0, 0, 1) + struct.pack("<2h", 10, 200)),
    emr(2, ints(0, 0, 0, 0, 4, 0, 0, 100, 200, 200, 0, 300, 300)),
    emr(85, ints(0, 0, 0, 0, 4) + struct.pack("<8h", 0, 0, 100, 200, 200, 0, 300, 300)),
    emr(5, ints(0, 0, 0, 0, 3, 50, 50, 60, 70, 80, 90)), emr(88, ints(0, 0, 0, 0, 3) + struct.pack("<6h", 1, 2, 3, 4, 5, 6)),
    emr(8, ints(0, 0, 0, 0, 2, 6, 3, 3, 0, 0, 9, 0, 0, 9, 20, 20, 30, 20, 20, 30)),
    emr(91, ints(0, 0, 0, 0, 1, 3, 3) + struct.pack("<6h", 0, 0, 9, 0, 0, 9)),
    emr(7, ints(0, 0, 0, 0, 1, 2, 2, 0, 0, 50, 50)), emr(90, ints(0, 0, 0, 0, 1, 2, 2) + struct.pack("<4h", 0, 0, 50, 50)),
    emr(59), emr(27, ints(10, 10)), emr(54, ints(100, 10)), emr(54, ints(100, 100)), emr(61), emr(60), emr(63),
    emr(59), emr(43, ints(0, 0, 40, 40)), emr(60), emr(62), emr(59), emr(42, ints(0, 0, 40, 40)), emr(60), emr(64),
    emf_dibits(), emf_text(), emr(40, ints(1)), emr(34, ints(-1)),
])

os.makedirs(out, exist_ok=True)
seeds = {
    "wmf-all-records": b"\x00" + wmf_all,
    "wmf-all-records-reduced": b"\x02" + wmf_all,
    "wmf-no-placeable-header": b"\x00" + wmf_plain,
    "emf-all-records": b"\x01" + emf_all,
    "emf-all-records-reduced": b"\x03" + emf_all,
}
for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
