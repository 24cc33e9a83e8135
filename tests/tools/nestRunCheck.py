#!/usr/bin/python3
"""Checks the outlines tarnex-tool nest wrote with shapely, independently of the engine.

No two placed outlines overlap; two placed parts keep the job's spacing (the polygons lie inside
the true outlines, so their distance is never less); every part, grown by the chord gap of its
arcs, lies inside its sheet less the edge distance; the counts the
tool printed are those of the outlines, and no part is placed more often than the job wants.
Usage: nestRunCheck.py OUTLINES.json PRINTED.txt
"""

import json
import re
import sys

from shapely.geometry import Polygon, box

TOLERANCE = 1e-4
CHORD = 0.01  # the outline polygons lie at most this far inside an arc


def main(outlines, printed):
    with open(outlines) as f:
        job = json.load(f)
    spacing, margin = job['spacing'], job['margin']
    placed = {}
    layouts = job['layouts']
    if not layouts:
        sys.exit('no layout')
    for n, layout in enumerate(layouts, 1):
        sheet = box(0, 0, layout['length'], layout['width']).buffer(-margin + TOLERANCE, join_style=2)
        shapes = []
        for p in layout['parts']:
            shape = Polygon(p['outline'])
            if not shape.is_valid or shape.area <= 0:
                sys.exit(f'layout {n}: {p["part"]} has no valid outline')
            # Grown by the chord gap the polygon covers the true outline.
            if not shape.buffer(CHORD).within(sheet):
                sys.exit(f'layout {n}: {p["part"]} {p["id"]} lies outside the sheet less its margin')
            for q, other in shapes:
                if shape.intersection(other).area > TOLERANCE:
                    sys.exit(f'layout {n}: {p["part"]} {p["id"]} overlaps {q["part"]} {q["id"]}')
                if shape.distance(other) < spacing - TOLERANCE:
                    sys.exit(f'layout {n}: {p["part"]} {p["id"]} is {shape.distance(other):.5f} from {q["part"]} '
                             f'{q["id"]}, nearer than the spacing {spacing}')
            shapes.append((p, shape))
            placed[p['part']] = placed.get(p['part'], 0) + layout['copies']
    for part, count in placed.items():
        if count > job['wanted'].get(part, 0):
            sys.exit(f'{part}: {count} placed, {job["wanted"].get(part, 0)} wanted')
    with open(printed) as f:
        text = f.read()
    heads = re.findall(r'^layout \d+: .*copies (\d+), parts (\d+),', text, re.M)
    if len(heads) != len(layouts):
        sys.exit(f'{len(heads)} layouts printed, {len(layouts)} written')
    for (copies, parts), layout in zip(heads, layouts):
        if int(parts) != len(layout['parts']) or int(copies) != layout['copies']:
            sys.exit(f'printed {parts} parts on {copies} copies, written {len(layout["parts"])} on {layout["copies"]}')
    print(f'{len(layouts)} layouts, {sum(placed.values())} parts checked')


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
