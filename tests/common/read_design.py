#!/usr/bin/env python3
"""Reads design files with Python's own JSON reader, independently of the
program, and prints each entry as FIELD=VALUE, texts as the hex of their UTF-8
bytes, so that the test can compare every byte. One file after another:

    read_design.py FILE...
"""
import json
import sys

TEXTS = ("tracks", "outer_diameter", "inner_diameter", "pixels_per_inch")
CHOICES = ("wheel_type", "direction")


def dump(path):
    with open(path, "rb") as f:
        raw = f.read()
    design = json.loads(raw.decode("utf-8"))  # strict: the file must be UTF-8 JSON
    assert isinstance(design, dict)
    out = [f"format={design['format']}", f"version={design['version']}"]
    out += [f"{name}={design[name]}" for name in CHOICES]
    out += [f"{name}={design[name].encode('utf-8').hex()}" for name in TEXTS]
    out.append(f"negative={str(design['negative']).lower()}")
    for k, row in enumerate(design["rows"], start=1):
        out.append(f"row{k}={row['entry'].encode('utf-8').hex()},{str(row['no_code']).lower()}")
    if "sensors" in design:  # version 2
        sensors = design["sensors"]
        assert isinstance(sensors, int) and not isinstance(sensors, bool)
        out.append(f"sensors={sensors}")
        assert design["style"] in ("artwork", "exact")
        out.append(f"style={design['style']}")
        for name in ("edge_offset_microns", "kerf_microns"):
            value = design[name]
            assert isinstance(value, (int, float)) and not isinstance(value, bool)
            out.append(f"{name}=%.17g" % value)
        # Written only where they differ from their defaults.
        if "slotted" in design:
            assert isinstance(design["slotted"], bool)
            out.append(f"slotted={str(design['slotted']).lower()}")
        for name in ("rim_mm", "hub_ring_mm", "bridge_mm", "min_feature_mm"):
            if name in design:
                value = design[name]
                assert isinstance(value, (int, float)) and not isinstance(value, bool)
                out.append(f"{name}=%.17g" % value)
    return "\n".join(out) + "\n"


if __name__ == "__main__":
    sys.stdout.write("".join(dump(path) for path in sys.argv[1:]))
