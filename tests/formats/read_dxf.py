#!/usr/bin/env python3
"""Reads a DXF file with ezdxf and prints what the tests compare, one line each:
  audit ERRORS FIXES
  insunits N
  header NAME VALUE      ($MEASUREMENT, $LUNITS, $AUNITS; -1 when missing)
  circle LAYER RADIUS
  polyline LAYER CLOSED WIDTH X Y BULGE X Y BULGE ...
  line LAYER X1 Y1 X2 Y2
  text LAYER X Y HEIGHT GENERATION HALIGN TEXT    (the text as shown, % codes read;
                                                   X Y the alignment point when aligned)
"""
import sys

import ezdxf


def main(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    print("audit", len(auditor.errors), len(auditor.fixes))
    print("insunits", doc.header.get("$INSUNITS", 0))
    for name in ("$MEASUREMENT", "$LUNITS", "$AUNITS"):
        print("header", name, doc.header.get(name, -1))
    for e in doc.modelspace():
        kind = e.dxftype()
        layer = e.dxf.layer
        if kind == "CIRCLE":
            print("circle", layer, repr(e.dxf.radius))
        elif kind == "LINE":
            s, t = e.dxf.start, e.dxf.end
            print("line", layer, repr(s.x), repr(s.y), repr(t.x), repr(t.y))
        elif kind in ("POLYLINE", "LWPOLYLINE"):
            points = e.get_points("xyb") if kind == "LWPOLYLINE" else \
                [(v.dxf.location.x, v.dxf.location.y, v.dxf.bulge) for v in e.vertices]
            width = e.dxf.default_start_width if kind == "POLYLINE" else e.dxf.const_width
            words = ["polyline", layer, "1" if e.is_closed else "0", repr(float(width or 0))]
            for x, y, b in points:
                words += [repr(x), repr(y), repr(b)]
            print(" ".join(words))
        elif kind == "TEXT":
            at = e.dxf.align_point if e.dxf.halign else e.dxf.insert
            print("text", layer, repr(at.x), repr(at.y), repr(e.dxf.height),
                  e.dxf.text_generation_flag, e.dxf.halign, e.plain_text())
        else:
            print("other", kind)


if __name__ == "__main__":
    main(sys.argv[1])
