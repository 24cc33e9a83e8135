#!/usr/bin/python3
"""Checks the layouts of the end-to-end nest run with shapely, independently of the engine's maps.

Each layout names its sheet and the distances the run's parameters imply: the gap two placed
parts keep and the distance a part keeps from the sheet's edge and defects. Each placed copy is
rebuilt from its part's outline as the test draws it, turned by the reported angle about the
origin and moved to the reported matrix point. No copy may come nearer another than the gap or
nearer the edge than the edge distance, nor nearer a defect than its distance (the edge's unless
the layout gives one; all less a small tolerance for arcs drawn as chords),
and every angle must be a quarter turn.
"""

import math
import sys

from shapely import affinity
from shapely.geometry import Point, Polygon, box

TOLERANCE = 1e-4


def tab():
    points = [(0, 0), (6, 0)]
    points += [(6 + 1.5 * math.sin(t * math.pi / 128), 1.5 - 1.5 * math.cos(t * math.pi / 128)) for t in range(1, 128)]
    points += [(6, 3), (0, 3)]
    return Polygon(points)


PARTS = {
    'plate': box(0, 0, 10, 4),
    'ring': box(0, 0, 8, 8).difference(Point(4, 4).buffer(2, 64)),
    'wedge': Polygon([(0, 0), (6, 0), (0, 5)]),
    'tab': tab(),
    'slant': Polygon([(0, 0), (7, 7), (6, 8), (-1, 1)]),
}
# The step angle each part turns by, where it is not a quarter turn.
STEPS = {'slant': 45.0}


def sheet_of(kind, length, width):
    if kind == 'rectangle':
        return box(0, 0, length, width)
    outline = Polygon([(0, 0), (40, 0), (40, 20), (28, 20), (28, 30), (0, 30)])
    return outline.difference(Point(15, 15).buffer(3, 256))


def check(path):
    with open(path) as f:
        lines = [line.split() for line in f if line.strip()]
    i = layouts = copies = 0
    while i < len(lines):
        head = lines[i]
        assert head[0] == 'layout', head
        _, name, kind, length, width, gap, edge = head[:7]
        gap, edge = float(gap), float(edge)
        # A defect may keep a distance of its own, else the edge's.
        defect = float(head[7]) if len(head) > 7 else edge
        sheet = sheet_of(kind, float(length), float(width))
        i += 1
        placed = []
        while lines[i][0] != 'end':
            part, angle, x, y = lines[i][0], float(lines[i][1]), float(lines[i][2]), float(lines[i][3])
            step = STEPS.get(part, 90.0)
            if abs(angle / step - round(angle / step)) > 1e-9:
                sys.exit(f'layout {layouts} ({name}): {part} at {angle} degrees, which the part does not offer')
            shape = affinity.translate(affinity.rotate(PARTS[part], angle, origin=(0, 0)), x, y)
            if not shape.within(sheet):
                sys.exit(f'layout {layouts} ({name}): {part} at ({x}, {y}, {angle}) leaves the sheet')
            margin = sheet.exterior.distance(shape)
            if margin < edge - TOLERANCE:
                sys.exit(f'layout {layouts} ({name}): {part} at ({x}, {y}) is {margin} from the edge, under {edge}')
            for hole in sheet.interiors:
                margin = hole.distance(shape)
                if margin < defect - TOLERANCE:
                    sys.exit(f'layout {layouts} ({name}): {part} at ({x}, {y}) is {margin} from a defect, '
                             f'under {defect}')
            for other, (o, ox, oy) in enumerate(placed):
                d = shape.distance(o)
                if d < gap - TOLERANCE:
                    sys.exit(f'layout {layouts} ({name}): {part} at ({x}, {y}) is {d} from copy {other} '
                             f'at ({ox}, {oy}), under {gap}')
            placed.append((shape, x, y))
            i += 1
        copies += len(placed)
        layouts += 1
        i += 1
    if layouts == 0:
        sys.exit('no layout to check')
    print(f'{layouts} layouts with {copies} copies: inside their sheets and apart as the parameters imply')


if __name__ == '__main__':
    check(sys.argv[1])
