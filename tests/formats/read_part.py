#!/usr/bin/env python3
"""Reads a part cut from sheet back as a picture of its material, independently
of the program: an SVG's cut paths (the Outlines layer) filled even-odd and
drawn by rsvg-convert, a DXF's OUTLINE entities read by ezdxf and filled
even-odd with Pillow, or a PNG or BMP image as it stands (dark is material).
The wheel's centre is the picture's, or in an image its middle pixel's
centre.

  read_part.py FILE PIXELS_PER_MM [ray DEGREES | circle MM] ...

prints, one line each:
  pieces N                 the material's 4-connected pieces (at most 20 counted)
  ray DEGREES A B C D ...  along the ray from the centre, the material from A
                           to B mm, from C to D, ...
  circle MM A B ...        round the circle, counter-clockwise from 3 o'clock,
                           the clear gaps from A to B degrees, ...
"""
import math
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

from PIL import Image, ImageChops, ImageDraw

SVG = "{http://www.w3.org/2000/svg}"


def svg_material(path, per_mm):
    root = ET.parse(path).getroot()
    side = float(root.get("width").rstrip("m"))
    outlines = [g for g in root.iter(SVG + "g") if g.get("id") == "outlines"][0]
    d = []
    for e in outlines:
        if e.tag == SVG + "circle":
            cx, cy, r = (float(e.get(k)) for k in ("cx", "cy", "r"))
            d.append(f"M{cx + r} {cy}A{r} {r} 0 1 0 {cx - r} {cy}A{r} {r} 0 1 0 {cx + r} {cy}Z")
        elif e.tag == SVG + "path":
            d.append(e.get("d"))
    filled = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{side}mm" height="{side}mm" '
              f'viewBox="0 0 {side} {side}"><path fill="#000" fill-rule="evenodd" '
              f'd="{" ".join(d)}"/></svg>')
    n = round(side * per_mm)
    with tempfile.TemporaryDirectory() as folder:
        with open(folder + "/part.svg", "w") as f:
            f.write(filled)
        subprocess.run(["rsvg-convert", "-w", str(n), "-h", str(n), "-b", "white", "-o",
                        folder + "/part.png", folder + "/part.svg"], check=True)
        return Image.open(folder + "/part.png").convert("L")


def dxf_material(path, per_mm):
    import ezdxf
    from ezdxf import path as dxfpath
    doc = ezdxf.readfile(path)
    shapes = [e for e in doc.modelspace() if e.dxf.layer == "OUTLINE"]
    side = 2 * max(e.dxf.radius for e in shapes if e.dxftype() == "CIRCLE") + 2
    n = round(side * per_mm)
    # Drawn four times finer and averaged down, so that Pillow's filling of a
    # polygon's boundary pixels moves no edge by more than an eighth of a pixel.
    fine = 4
    scale, centre = per_mm * fine, n * fine / 2
    material = Image.new("1", (n * fine, n * fine), 0)
    for e in shapes:
        # Pillow's pixel (x, y) is centred on the point (x, y).
        points = [(centre + p.x * scale - 0.5, centre - p.y * scale - 0.5)
                  for p in dxfpath.make_path(e).flattening(0.05 / per_mm)]
        # Even-odd: each outline turns over what lies inside it.
        x0 = max(int(min(x for x, _ in points)) - 1, 0)
        y0 = max(int(min(y for _, y in points)) - 1, 0)
        x1 = min(int(max(x for x, _ in points)) + 2, n * fine)
        y1 = min(int(max(y for _, y in points)) + 2, n * fine)
        one = Image.new("1", (x1 - x0, y1 - y0), 0)
        ImageDraw.Draw(one).polygon([(x - x0, y - y0) for x, y in points], fill=1)
        box = (x0, y0, x1, y1)
        material.paste(ImageChops.logical_xor(material.crop(box), one), box)
    coarse = material.convert("L").resize((n, n), Image.BOX)
    return coarse.point(lambda v: 0 if v >= 128 else 255)


def read(path, per_mm):
    lower = path.lower()
    if lower.endswith(".svg"):
        return svg_material(path, per_mm)
    if lower.endswith(".dxf"):
        return dxf_material(path, per_mm)
    return Image.open(path).convert("L")


def main(path, per_mm, requests):
    image = read(path, per_mm).point(lambda v: 0 if v < 128 else 255)
    w, h = image.size
    cx, cy = w / 2, h / 2
    if not path.lower().endswith((".svg", ".dxf")):
        # An image's wheel is centred on its middle pixel's centre.
        cx, cy = w // 2 + 0.5, h // 2 + 0.5
    pixels = image.load()

    def material(x_mm, y_mm):
        x, y = int(math.floor(cx + x_mm * per_mm)), int(math.floor(cy - y_mm * per_mm))
        return 0 <= x < w and 0 <= y < h and pixels[x, y] == 0

    words = []
    i = 0
    while i < len(requests):
        kind, value = requests[i], float(requests[i + 1])
        i += 2
        line = [kind, requests[i - 1]]
        if kind == "ray":
            a = math.radians(value)
            step = 0.1 / per_mm
            last, r = False, 0.0
            while r < w / per_mm:
                now = material(r * math.cos(a), r * math.sin(a))
                if now != last:
                    line.append(f"{r:.4f}")
                last = now
                r += step
            if last:
                line.append(f"{r:.4f}")
        else:
            step = math.degrees(0.1 / per_mm / value)
            gaps, a = [], 0.0
            first = material(value, 0)
            last = first
            while a < 360:
                now = material(value * math.cos(math.radians(a)), value * math.sin(math.radians(a)))
                if now != last:
                    gaps.append(a)
                last = now
                a += step
            # Starting in a gap: it ends at the first change and begins at the last.
            if not first and gaps:
                gaps = gaps[1:] + [gaps[0] + 360]
            line += [f"{g:.5f}" for g in gaps]
        words.append(" ".join(line))

    fill = image.copy()
    pieces = 0
    data = fill.tobytes()
    while pieces < 20:
        at = data.find(b"\x00")
        if at < 0:
            break
        ImageDraw.floodfill(fill, (at % w, at // w), 100)
        pieces += 1
        data = fill.tobytes()
    print("pieces", pieces)
    for line in words:
        print(line)


if __name__ == "__main__":
    main(sys.argv[1], float(sys.argv[2]), sys.argv[3:])
