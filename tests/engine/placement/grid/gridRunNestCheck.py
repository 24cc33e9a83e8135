#!/usr/bin/python3
"""Checks the layouts of grid-fit orders with shapely, independently of the engine's maps.

Each line of the input is one layout: the parts' outlines and the sheet's as lines, arcs and
circles, the gap two copies keep (twice the part offset), the distance a copy keeps from the
sheet's edge, and the placed copies (part, angle, matrix point). A copy is its part turned by its
angle about the origin and moved to its matrix point. Every copy lies on the sheet that far in
from its edge, and no two copies come nearer each other than the gap (less a small tolerance for
arcs drawn as chords).
"""

import json
import os
import sys

from shapely import affinity

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'support'))
import drawn_outlines  # noqa: E402

CHORD = 1e-4
TOLERANCE = 1e-6 + 4 * CHORD


def check(layout):
    sheet = drawn_outlines.shape(layout['sheet'], CHORD)
    parts = {name: drawn_outlines.shape(p, CHORD) for name, p in layout['parts'].items()}
    copies = []
    for name, angle, x, y in layout['placed']:
        copy = affinity.translate(affinity.rotate(parts[name], angle, origin=(0, 0)), x, y)
        where = f"{layout['label']}: {name} at ({x}, {y}, {angle})"
        if not copy.within(sheet):
            sys.exit(f'{where} leaves the sheet')
        margin = sheet.exterior.distance(copy)
        if margin < layout['edge'] - TOLERANCE:
            sys.exit(f"{where} is {margin} from the edge, under {layout['edge']}")
        for other, o in enumerate(copies):
            d = copy.distance(o)
            if d < layout['gap'] - TOLERANCE:
                sys.exit(f"{where} is {d} from copy {other}, under {layout['gap']}")
        copies.append(copy)
    return len(copies)


def main(path):
    layouts = copies = 0
    with open(path) as f:
        for line in f:
            if line.strip():
                copies += check(json.loads(line))
                layouts += 1
    if layouts == 0:
        sys.exit('no layout to check')
    print(f'{layouts} layouts with {copies} copies: on their sheets and apart by the gap')


if __name__ == '__main__':
    main(sys.argv[1])
