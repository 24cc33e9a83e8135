#!/usr/bin/python3
"""Makes the sample drawings of this folder: a metric flange, a gasket drawn with splines, a sheet
remnant with rounded corners, a bracket placed through blocks, and a plate as an IGES file.

Run from anywhere: /usr/bin/python3 data/drawings/make-drawings.py
"""
import math
import os
import sys

import ezdxf

HERE = os.path.dirname(os.path.abspath(__file__))


def flange(path):
    # A DN80 flange in millimetres: outline, bore, eight bolt holes on the pitch circle, a label.
    doc = ezdxf.new("R2000", setup=True)
    doc.units = ezdxf.units.MM
    doc.layers.add("CUT", color=7)
    doc.layers.add("HOLES", color=3)
    doc.layers.add("NOTES", color=2)
    msp = doc.modelspace()
    msp.add_circle((100, 100), 100, dxfattribs={"layer": "CUT"})
    msp.add_circle((100, 100), 45, dxfattribs={"layer": "HOLES"})
    for i in range(8):
        a = math.pi / 2 + i * 2 * math.pi / 8
        msp.add_circle((100 + 80 * math.cos(a), 100 + 80 * math.sin(a)), 9, dxfattribs={"layer": "HOLES"})
    msp.add_text("DN80 PN16", dxfattribs={"layer": "NOTES", "height": 6}).set_placement((70, 150))
    doc.saveas(path)


def gasket(path):
    # A gasket in millimetres whose outline is two clamped splines, with two bolt holes and an
    # elliptic window.
    doc = ezdxf.new("R2007", setup=True)
    doc.units = ezdxf.units.MM
    msp = doc.modelspace()
    top = [(0, 30), (0, 60), (40, 75), (80, 75), (120, 60), (120, 30)]
    bottom = [(120, 30), (120, 0), (80, -15), (40, -15), (0, 0), (0, 30)]
    msp.add_open_spline(top, degree=3)
    msp.add_open_spline(bottom, degree=3)
    msp.add_circle((15, 30), 6)
    msp.add_circle((105, 30), 6)
    msp.add_ellipse((60, 30), major_axis=(25, 0), ratio=0.5)
    doc.saveas(path)


def remnant(path):
    # A sheet remnant in inches: an L-shaped offcut with one rounded corner (a bulge).
    doc = ezdxf.new("R12")
    msp = doc.modelspace()
    pts = [(0, 0, 0), (48, 0, 0), (48, 20, 0.4142135623730951), (40, 28, 0), (20, 28, 0), (20, 40, 0), (0, 40, 0)]
    msp.add_polyline2d([(x, y) for x, y, _ in pts], format="xy", close=True, dxfattribs={"layer": "REMNANT"})
    # R12 polylines take the bulge per vertex.
    poly = msp.query("POLYLINE").first
    for v, (_, _, b) in zip(poly.vertices, pts):
        v.dxf.bulge = b
    doc.saveas(path)


def bracket_blocks(path):
    # A bracket in inches whose hole pattern is a block placed twice, once mirrored, inside a
    # block of the outline.
    doc = ezdxf.new("R2018", setup=True)
    doc.units = ezdxf.units.IN
    doc.header["$MEASUREMENT"] = 0
    holes = doc.blocks.new("HOLES", base_point=(0, 0))
    holes.add_circle((0, 0), 0.25)
    holes.add_circle((1, 0), 0.25)
    holes.add_lwpolyline([(0, 0.6), (1, 0.6), (1, 1.0), (0, 1.0)], close=True)
    part = doc.blocks.new("BRACKET", base_point=(0, 0))
    part.add_lwpolyline([(0, 0, 0, 0, 0), (6, 0, 0, 0, 0), (6, 2, 0, 0, 1), (4, 4, 0, 0, 0), (0, 4, 0, 0, 0)],
                        format="xyseb", close=True)
    part.add_blockref("HOLES", (1, 1))
    part.add_blockref("HOLES", (5, 1), dxfattribs={"xscale": -1})
    msp = doc.modelspace()
    msp.add_blockref("BRACKET", (10, 10), dxfattribs={"layer": "CUT"})
    doc.saveas(path)


def iges_plate(path):
    # A 100 x 60 mm plate with a centre hole and two corner arcs, as lines (110) and arcs (100).
    entities = []
    def line(x1, y1, x2, y2):
        entities.append((110, [x1, y1, 0.0, x2, y2, 0.0]))
    def arc(cx, cy, sx, sy, ex, ey):
        entities.append((100, [0.0, cx, cy, sx, sy, ex, ey]))
    r = 10.0
    line(r, 0, 100 - r, 0)
    arc(100 - r, r, 100 - r, 0, 100, r)
    line(100, r, 100, 60)
    line(100, 60, 0, 60)
    line(0, 60, 0, r)
    arc(r, r, 0, r, r, 0)
    arc(50, 30, 62, 30, 62, 30)
    write_iges(path, entities, units=2)


def write_iges(path, entities, units):
    def fmt(v):
        return ("%.6f" % v).rstrip("0").rstrip(".") if "." in ("%.6f" % v) else "%d" % v
    start = ["Sample plate for the CAD import demo."]
    name = "plate.igs"
    sender = "%dH%s" % (len("Tarnex"), "Tarnex")
    g = ["1H,", "1H;", sender, "%dH%s" % (len(name), name), sender, sender, "32", "38", "6", "308",
         "15", sender, "1.0", str(units), "2HMM", "1", "0.01", "15H20261217.120000", "1E-06", "1000.0",
         "6HTarnex", "6HTarnex", "11", "0"]
    gtext = ",".join(g) + ";"
    glines = [gtext[i:i + 72] for i in range(0, len(gtext), 72)]
    d_lines, p_lines = [], []
    for i, (etype, params) in enumerate(entities):
        de = 2 * i + 1
        text = ",".join([str(etype)] + [fmt(v) for v in params]) + ";"
        chunks = [text[k:k + 64] for k in range(0, len(text), 64)]
        pstart = len(p_lines) + 1
        for c in chunks:
            p_lines.append("%-64s %7dP%7d" % (c, de, len(p_lines) + 1))
        d_lines.append("%8d%8d%8d%8d%8d%8d%8d%8d%8sD%7d" % (etype, pstart, 0, 0, 1, 0, 0, 0, "00000000", de))
        d_lines.append("%8d%8d%8d%8d%8d%8s%8s%8s%8dD%7d" % (etype, 0, 0, len(chunks), 0, "", "", "", 0, de + 1))
    out = []
    for i, s in enumerate(start):
        out.append("%-72sS%7d" % (s, i + 1))
    for i, s in enumerate(glines):
        out.append("%-72sG%7d" % (s, i + 1))
    out += d_lines + p_lines
    out.append("%-72sT%7d" % ("S%7dG%7dD%7dP%7d" % (len(start), len(glines), len(d_lines), len(p_lines)), 1))
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(out) + "\n")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else HERE
    flange(os.path.join(folder, "flange-mm.dxf"))
    gasket(os.path.join(folder, "gasket-splines-mm.dxf"))
    remnant(os.path.join(folder, "remnant-in.dxf"))
    bracket_blocks(os.path.join(folder, "bracket-blocks-in.dxf"))
    iges_plate(os.path.join(folder, "plate-mm.igs"))


if __name__ == "__main__":
    main()
