#!/usr/bin/python3
"""Writes the test drawings of tests/data/cad with ezdxf: one drawing of every entity kind the
reader takes (lines, circles, arcs, polylines with bulges, ellipses, splines of every kind, TEXT
with "%%" codes, MTEXT with format codes, nested and mirrored inserts, an extrusion of (0, 0, -1)),
as R12 where the kinds exist, R2000, R2007 and R2018, each in ASCII and binary form.

/usr/bin/python3 tests/cad/make_test_drawings.py [FOLDER]
"""
import os
import sys

import ezdxf

HERE = os.path.dirname(os.path.abspath(__file__))


def build(version):
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    for name in ("LINES", "ARCS", "POLY", "CURVES", "TEXT", "BLOCKS", "INNER"):
        doc.layers.add(name)
    inner = doc.blocks.new("INNER", base_point=(1, 1))
    inner.add_line((1, 1), (3, 1), dxfattribs={"layer": "0"})
    inner.add_arc((2, 2), 1, 0, 180, dxfattribs={"layer": "0"})
    outer = doc.blocks.new("OUTER")
    outer.add_blockref("INNER", (0, 0), dxfattribs={"layer": "INNER"})
    outer.add_blockref("INNER", (10, 0), dxfattribs={"layer": "INNER", "xscale": -1, "rotation": 30})
    outer.add_circle((5, 5), 0.5, dxfattribs={"layer": "0"})
    msp.add_blockref("OUTER", (20, 20), dxfattribs={"layer": "BLOCKS", "xscale": 2, "yscale": 2})
    msp.add_blockref("OUTER", (40, 20), dxfattribs={"layer": "BLOCKS", "extrusion": (0, 0, -1)})

    msp.add_line((0, 0), (10, 0), dxfattribs={"layer": "LINES"})
    msp.add_line((10, 0), (10, 5), dxfattribs={"layer": "LINES"})
    msp.add_circle((5, 10), 2, dxfattribs={"layer": "ARCS"})
    msp.add_arc((5, 10), 3, 30, 300, dxfattribs={"layer": "ARCS"})
    msp.add_circle((-5, 10), 1.5, dxfattribs={"layer": "ARCS", "extrusion": (0, 0, -1)})
    msp.add_arc((-5, 10), 2.5, 10, 120, dxfattribs={"layer": "ARCS", "extrusion": (0, 0, -1)})
    pts = [(0, -10), (8, -10), (8, -4), (0, -4)]
    if version == "R12":
        p = msp.add_polyline2d(pts, close=True, dxfattribs={"layer": "POLY"})
        for v, b in zip(p.vertices, (0.5, 0, -0.3, 0)):
            v.dxf.bulge = b
    else:
        msp.add_lwpolyline([(x, y, 0, 0, b) for (x, y), b in zip(pts, (0.5, 0, -0.3, 0))], format="xyseb",
                           close=True, dxfattribs={"layer": "POLY"})
    msp.add_polyline3d([(20, -10, 0), (25, -10, 3), (25, -5, 0)], dxfattribs={"layer": "POLY"})
    msp.add_text("%%c20 H7 50%", dxfattribs={"layer": "TEXT", "height": 0.5, "rotation": 15}).set_placement((0, 20))
    msp.add_text("Plain", dxfattribs={"layer": "TEXT", "height": 1.0}).set_placement((0, 25))
    if version != "R12":
        msp.add_ellipse((30, 10), major_axis=(4, 1), ratio=0.4, dxfattribs={"layer": "CURVES"})
        msp.add_ellipse((40, 10), major_axis=(0, 3), ratio=0.5, start_param=0.3, end_param=4.0,
                        dxfattribs={"layer": "CURVES"})
        msp.add_open_spline([(30, -10), (32, -6), (36, -12), (40, -8)], degree=3, dxfattribs={"layer": "CURVES"})
        msp.add_rational_spline([(30, -20), (33, -15), (36, -20)], [1, 2, 1], degree=2,
                                dxfattribs={"layer": "CURVES"})
        msp.add_spline([(50, -10), (52, -8), (55, -9), (58, -6)], dxfattribs={"layer": "CURVES"})
        msp.add_mtext("{\\fArial|b1;Bold}\\PSecond line \\S1^2;", dxfattribs={"layer": "TEXT", "char_height": 0.5,
                                                                           "insert": (10, 30)})
    return doc


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "data", "cad")
    os.makedirs(folder, exist_ok=True)
    for version in ("R12", "R2000", "R2007", "R2018"):
        doc = build(version)
        doc.saveas(os.path.join(folder, "kinds-%s.dxf" % version))
        doc.saveas(os.path.join(folder, "kinds-%s-bin.dxf" % version), fmt="bin")


if __name__ == "__main__":
    main()
