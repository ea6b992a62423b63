#!/usr/bin/env python3
"""Reads PNG files written by the program independently of it: the header and
the pHYs chunk from the bytes as the PNG standard lays them out, the pixels
with Pillow, compared with those of a BMP of the same wheel that Pillow reads
too. For each pair of files it prints one line:

    WIDTHxHEIGHT depth=D colour=C interlace=I phys=X,Y,UNIT pixels=same|differ at X,Y

    read_png.py PNG BMP [PNG BMP]...
"""
import struct
import sys
import zlib

from PIL import Image


def chunks(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "no PNG signature"
    at = 8
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind = data[at + 4:at + 8]
        body = data[at + 8:at + 8 + length]
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        assert zlib.crc32(kind + body) == crc, f"bad CRC in {kind!r}"
        yield kind, body
        at += 12 + length


def describe(png_path, bmp_path):
    with open(png_path, "rb") as f:
        data = f.read()
    found = list(chunks(data))
    kinds = [kind for kind, _ in found]
    assert kinds[0] == b"IHDR" and kinds[-1] == b"IEND", kinds
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", found[0][1])
    phys = "none"
    for kind, body in found:
        if kind == b"pHYs":
            phys = "%d,%d,%d" % struct.unpack(">IIB", body)
    png = Image.open(png_path)
    png.load()
    bmp = Image.open(bmp_path).convert("1")
    pixels = "same"
    if png.size != bmp.size:
        pixels = "differ in size"
    elif png.convert("1").tobytes() != bmp.tobytes():
        a, b = png.convert("1").load(), bmp.load()
        pixels = next(f"differ at {x},{y}" for y in range(png.height) for x in range(png.width)
                      if a[x, y] != b[x, y])
    return (f"{width}x{height} depth={depth} colour={colour} interlace={interlace} "
            f"phys={phys} pixels={pixels}")


if __name__ == "__main__":
    files = sys.argv[1:]
    for i in range(0, len(files), 2):
        print(describe(files[i], files[i + 1]))
