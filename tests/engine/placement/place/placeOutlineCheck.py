#!/usr/bin/python3
"""Checks the placement property run's layouts with shapely, independently of the engine's maps.

Each layout gives the sheet's usable cells, the parts' outlines (as pictures of cells at angle 0)
and the placed copies (name, angle, column, row). Every copy's outline must lie inside the sheet
and outside its defects, no two copies may overlap by more than 1e-6 in area, and every angle must
be one the part offers.
"""

import os
import sys

from shapely.geometry import box
from shapely.ops import unary_union

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'support'))
import checked  # noqa: E402

OFFERED = {0, 90, 180, 270}


def turned(rows, quarters):
    for _ in range(quarters):
        height, width = len(rows), len(rows[0])
        rows = [[rows[height - 1 - r][c] for r in range(height)] for c in range(width)]
    return rows


def cells_polygon(rows, column, row):
    boxes = [box(column - 1 + c, row - 1 + r, column + c, row + r)
             for r, line in enumerate(rows) for c, cell in enumerate(line) if cell]
    return unary_union(boxes)


def check(path):
    with open(path) as f:
        lines = [line.rstrip('\n') for line in f]
    i = 0
    layouts = copies = 0
    while i < len(lines):
        head = lines[i].split()
        assert head[0] == 'sheet', lines[i]
        rows, columns = int(head[1]), int(head[2])
        usable = [[ch == '#' for ch in lines[i + 1 + r]] for r in range(rows)]
        i += 1 + rows
        sheet = cells_polygon(usable, 1, 1)
        parts = {}
        while lines[i].startswith('part '):
            _, name, height, width, *cut = lines[i].split()
            picture = [[ch == '#' for ch in lines[i + 1 + r]] for r in range(int(height))]
            parts[name] = (picture, bool(cut))
            i += 1 + int(height)
        placed = []
        while lines[i] != 'end':
            name, angle, column, row = lines[i].split()
            angle, column, row = int(angle), int(column), int(row)
            if angle not in OFFERED:
                sys.exit(f'layout {layouts}: {name} placed at {angle}, which the part does not offer')
            picture, cut = parts[name]
            shape = turned(picture, angle // 90)
            if cut:
                shape = shape[:-1]
            outline = cells_polygon(shape, column, row)
            outside = outline.difference(sheet).area
            if outside > 1e-6:
                sys.exit(f'layout {layouts}: {name} at ({column}, {row}) leaves the sheet by {outside}')
            for other_name, other in placed:
                shared = outline.intersection(other).area
                if shared > 1e-6:
                    sys.exit(f'layout {layouts}: {name} at ({column}, {row}) overlaps {other_name} by {shared}')
            placed.append((name, outline))
            i += 1
        i += 1
        layouts += 1
        copies += len(placed)
    if layouts == 0 or copies == 0:
        sys.exit('no layout was written')
    print(f'{layouts} layouts, {copies} copies: inside their sheets, none overlapping')


if __name__ == '__main__':
    sys.exit(checked.judged_file(sys.argv[1], lambda: check(sys.argv[1])))
