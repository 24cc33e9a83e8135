#!/usr/bin/env python3
"""Makes the DXF drawings of the engine's file tests with ezdxf (python3-ezdxf).

flange-r2000.dxf: every layer category (outline, holes, punch, lead entities, Q0 to Q5), a layer
name with a blank, an LWPOLYLINE outline with bulges, blocks inserted scaled, turned and nested,
and group codes 60, 67 and 370 valued 0.
bracket-r12.dxf: the same categories in R12: a POLYLINE outline with bulges and a block inserted
mirrored and nested.
plate-r2000.dxf: a nestable part, an outline with arcs and two holes, no quality layers.
sheet-outline.dxf: a drawn sheet with a rounded notch.
Run it from anywhere; it writes beside itself."""

import math
import os

import ezdxf

HERE = os.path.dirname(os.path.abspath(__file__))
T = math.tan(math.pi / 8)  # the bulge of a quarter circle


def rounded_rectangle(x, y, w, h, r):
    return [(x + r, y, 0), (x + w - r, y, T), (x + w, y + r, 0), (x + w, y + h - r, T), (x + w - r, y + h, 0),
            (x + r, y + h, T), (x, y + h - r, 0), (x, y + r, T)]


def slot(msp, layer, cx, cy, length, r):
    a, b = cx - length / 2, cx + length / 2
    msp.add_line((a, cy - r), (b, cy - r), dxfattribs={"layer": layer})
    msp.add_arc((b, cy), r, 270, 90, dxfattribs={"layer": layer})
    msp.add_line((b, cy + r), (a, cy + r), dxfattribs={"layer": layer})
    msp.add_arc((a, cy), r, 90, 270, dxfattribs={"layer": layer})


def quality_shapes(msp, polyline):
    msp.add_circle((20, 60), 2, dxfattribs={"layer": "Q0"})
    polyline([(30, 58, 0), (34, 58, 0), (34, 62, 0), (30, 62, 0)], "Q1")
    msp.add_arc((45, 60), 3, 0, 180, dxfattribs={"layer": "Q2"})
    msp.add_line((42, 60), (48, 60), dxfattribs={"layer": "Q2"})
    msp.add_circle((55, 60), 1.5, dxfattribs={"layer": "Q3"})
    msp.add_line((60, 58), (66, 58), dxfattribs={"layer": "Q4"})
    msp.add_line((66, 58), (63, 63), dxfattribs={"layer": "Q4"})
    msp.add_line((60, 58), (63, 63), dxfattribs={"layer": "Q4"})  # drawn against the others
    polyline([(70, 58, 1), (74, 58, 1)], "Q5")  # a circle of two half bulges


def flange():
    doc = ezdxf.new("R2000")
    for name in ["HOLE", "HOLE small", "PUNCH", "LEADENT", "Q0", "Q1", "Q2", "Q3", "Q4", "Q5"]:
        doc.layers.add(name)
    bolt = doc.blocks.new("BOLT", base_point=(1, 1))
    bolt.add_circle((1, 1), 2, dxfattribs={"layer": "HOLE"})
    bolt.add_arc((1, 1), 3.5, 0, 90, dxfattribs={"layer": "LEADENT"})
    pattern = doc.blocks.new("PATTERN")
    pattern.add_blockref("BOLT", (0, 0))
    pattern.add_blockref("BOLT", (10, 0), dxfattribs={"xscale": 1.5, "yscale": 1.5, "rotation": 45})
    msp = doc.modelspace()

    def polyline(points, layer):
        msp.add_lwpolyline(points, format="xyb", close=True, dxfattribs={"layer": layer})

    outline = msp.add_lwpolyline(rounded_rectangle(0, 0, 120, 80, 10), format="xyb", close=True,
                                 dxfattribs={"layer": "0", "lineweight": 0, "invisible": 0})
    outline.dxf.paperspace = 0
    msp.add_circle((20, 20), 5, dxfattribs={"layer": "HOLE small", "lineweight": 0, "invisible": 0})
    slot(msp, "HOLE", 50, 40, 20, 5)
    msp.add_blockref("PATTERN", (80, 20), dxfattribs={"rotation": 30})
    msp.add_blockref("BOLT", (100, 60), dxfattribs={"xscale": 2, "yscale": 2})
    polyline([(90, 45, 0), (95, 45, 0), (95, 50, 0), (90, 50, 0)], "PUNCH")
    msp.add_line((0, 40), (-5, 40), dxfattribs={"layer": "LEADENT"})
    quality_shapes(msp, polyline)
    path = os.path.join(HERE, "flange-r2000.dxf")
    doc.saveas(path)
    # ezdxf leaves out groups at their default; the outline gets 60 and 67 valued 0 as well.
    with open(path) as f:
        text = f.read()
    mark = "LWPOLYLINE\n  5\n"
    at = text.index("AcDbEntity\n  8\n0\n370\n0\n", text.index(mark))
    text = text[:at] + "AcDbEntity\n  8\n0\n 60\n0\n 67\n0\n370\n0\n" + text[at + len("AcDbEntity\n  8\n0\n370\n0\n"):]
    with open(path, "w") as f:
        f.write(text)


def bracket():
    doc = ezdxf.new("R12")
    for name in ["HOLE", "PUNCH", "LEADENT", "Q0", "Q1", "Q2", "Q3", "Q4", "Q5"]:
        doc.layers.add(name)
    d = doc.blocks.new("DSHAPE")
    d.add_arc((0, 0), 4, 270, 90, dxfattribs={"layer": "HOLE"})
    d.add_line((0, 4), (0, -4), dxfattribs={"layer": "HOLE"})
    pair = doc.blocks.new("PAIR")
    pair.add_blockref("DSHAPE", (0, 0))
    pair.add_blockref("DSHAPE", (-12, 0), dxfattribs={"xscale": -1})  # mirrored
    msp = doc.modelspace()

    def polyline(points, layer):
        msp.add_polyline2d([p[:2] for p in points], close=True, dxfattribs={"layer": layer})
        pl = msp.query("POLYLINE")[-1]
        for v, p in zip(pl.vertices, points):
            v.dxf.bulge = p[2]

    points = [(0, 0, 0), (100, 0, 0), (100, 40, 1), (80, 40, 0), (80, 80, 0), (0, 80, -T * 0)]
    polyline(points, "0")
    msp.add_blockref("PAIR", (40, 30), dxfattribs={"xscale": 1.25, "yscale": 1.25, "rotation": 90})
    msp.add_circle((20, 40), 6, dxfattribs={"layer": "HOLE"})
    polyline([(88, 10, 0), (94, 10, 0), (94, 16, 0), (88, 16, 0)], "PUNCH")
    msp.add_line((0, 30), (-4, 30), dxfattribs={"layer": "LEADENT"})
    quality_shapes(msp, polyline)
    doc.saveas(os.path.join(HERE, "bracket-r12.dxf"))


def plate():
    doc = ezdxf.new("R2000")
    doc.layers.add("HOLE")
    msp = doc.modelspace()
    msp.add_lwpolyline(rounded_rectangle(0, 0, 60, 40, 8), format="xyb", close=True, dxfattribs={"layer": "0"})
    msp.add_circle((15, 20), 6, dxfattribs={"layer": "HOLE"})
    slot(msp, "HOLE", 40, 20, 12, 4)
    doc.saveas(os.path.join(HERE, "plate-r2000.dxf"))


def sheet_outline():
    """A drawn sheet: a plate with a rounded notch cut out of one side."""
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    points = [(0, 0, 0), (220, 0, 0), (220, 140, 0), (140, 140, -1), (100, 140, 0), (0, 140, 0)]
    msp.add_lwpolyline(points, format="xyb", close=True, dxfattribs={"layer": "0"})
    doc.saveas(os.path.join(HERE, "sheet-outline.dxf"))


if __name__ == "__main__":
    flange()
    bracket()
    plate()
    sheet_outline()
