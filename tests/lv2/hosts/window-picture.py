#!/usr/bin/env python3
"""Reads a window picture that xwd wrote (24 or 32 bits a pixel, the X server's usual
format), prints "<width> <height> <distinct colours>", and writes it as a PNG when asked,
to look at. Usage: window-picture.py picture.xwd [picture.png]"""
import struct
import sys
import zlib


def read_xwd(path):
    with open(path, "rb") as f:
        data = f.read()
    # The header is 25 big-endian words, whatever the machine; the window name follows it.
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line, ncolors = fields[7], fields[11], fields[12], fields[19]
    red_mask, green_mask, blue_mask = fields[14], fields[15], fields[16]
    if bits_per_pixel != 32:
        sys.exit("unsupported picture: %d bits a pixel" % bits_per_pixel)
    start = header_size + 12 * ncolors
    order = "<" if byte_order == 0 else ">"

    def channel(pixel, mask):
        shift = (mask & -mask).bit_length() - 1
        return (pixel & mask) >> shift

    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line: start + y * bytes_per_line + 4 * width]
        pixels = struct.unpack(order + "%dI" % width, line)
        rows.append([(channel(p, red_mask), channel(p, green_mask), channel(p, blue_mask)) for p in pixels])
    return width, height, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + bytes(v for pixel in row for v in pixel) for row in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw)))
        f.write(chunk(b"IEND", b""))


def main():
    width, height, rows = read_xwd(sys.argv[1])
    colours = len({pixel for row in rows for pixel in row})
    print(width, height, colours)
    if len(sys.argv) > 2:
        write_png(sys.argv[2], width, height, rows)


if __name__ == "__main__":
    main()
