#!/usr/bin/env python3
"""xwd_frame.py DUMP.xwd [--png OUT.png]: finds the program's 1280 x 800
frame in a screen dump (xwd -root) and prints its left and top edge; with
--png, writes the frame as a PNG picture. The frame is found as the rows of
dark pixels exactly as wide as the frame (the device list darkens the whole
frame), so the window's own border and a white root are not taken for it."""
import argparse
import struct
import sys
import zlib

FRAME_W, FRAME_H = 1280, 800


def read_xwd(path):
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, version = fields[0], fields[1]
    if version != 7:
        sys.exit("xwd_frame: not an XWD dump")
    width, height = fields[4], fields[5]
    byte_order, bpp, line = fields[7], fields[11], fields[12]
    ncolors = fields[19]
    if bpp not in (24, 32):
        sys.exit("xwd_frame: %d bits per pixel not handled" % bpp)
    off = header_size + ncolors * 12
    px = data[off:off + line * height]
    order = "little" if byte_order == 0 else "big"
    n = bpp // 8

    def rgb(x, y):
        at = y * line + x * n
        v = int.from_bytes(px[at:at + n], order)
        return (v >> 16) & 255, (v >> 8) & 255, v & 255

    return width, height, rgb


def find_frame(width, height, rgb):
    for y in range(height):
        run = start = 0
        best = (0, 0)
        for x in range(width):
            if max(rgb(x, y)) < 90:
                if run == 0:
                    start = x
                run += 1
                if run > best[0]:
                    best = (run, start)
            else:
                run = 0
        if best[0] == FRAME_W:  # a window that scales the frame fails here
            return best[1], y
    return None


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    open(path, "wb").write(png)


def whole_png(dump, out):
    width, height, rgb = read_xwd(dump)
    write_png(out, width, height, [[c for x in range(width) for c in rgb(x, y)] for y in range(height)])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("dump")
    ap.add_argument("--png")
    ap.add_argument("--whole", help="write the whole dump as a PNG picture (diagnosis)")
    ap.add_argument("--pixel", nargs=2, type=int, metavar=("X", "Y"), help="print a frame pixel's colour")
    a = ap.parse_args()
    if a.whole:
        whole_png(a.dump, a.whole)
    width, height, rgb = read_xwd(a.dump)
    found = find_frame(width, height, rgb)
    if not found:
        sys.exit("xwd_frame: no frame in the dump")
    x0, y0 = found
    if a.pixel:
        print("%d %d %d" % rgb(x0 + a.pixel[0], y0 + a.pixel[1]))
        return
    if a.png:
        rows = []
        for y in range(min(FRAME_H, height - y0)):
            row = []
            for x in range(min(FRAME_W, width - x0)):
                row.extend(rgb(x0 + x, y0 + y))
            rows.append(row)
        write_png(a.png, len(rows[0]) // 3, len(rows), rows)
    print(x0, y0)


main()
