#!/usr/bin/python3
"""Checks nested layouts with shapely, independently of the engine's maps and exact outlines.

Reads the JSON lines that tests/engine/layouts write (one run per line: the distances its
parameters imply, the sheet's outline and defects, the parts as drawn with their angles and
quantities, and each layout with its placed copies and the engine's reported totals). Each copy is
rebuilt from its part's outline, turned by its angle about the origin and moved to its matrix
point. Checked for every layout:
- every angle is one the part allows, or within the part's angle slack of one (a grid fit turns its
  pairs by up to ten degrees, a degree at a time, to fill the sheet better);
- no copy comes into another deeper than 1e-6 of the sheet's size (overlap area over the longest
  side of the overlap's box), nor nearer it than the gap (two copies of a part with an own gap,
  a grid part cut on its common edges, than the smaller of the two);
- every copy lies inside the sheet within that depth and keeps the edge distance from the sheet's
  outline, the defect distance from each defect and, with a local area, lies inside the area;
- the reported copy count and part area are those of the copies placed;
- the members of a group nested in whole groups alone stand in whole groups;
and for the run: no part is placed more often than its quantity (a part with a mirrored twin
counts the twin's mirrored copies with its own; of a part given half to its twin, each half at most
half the quantity); where the engine tells its totals, each part's total is the copies placed, and
where it was given sheets it did not use, every copy of each part is placed unless the engine found
no room for the part on the last sheet it nested or named it in a warning, or groups or clusters
nest the part alone. A mirrored copy is flipped in x before it is
turned.
The distances are held less 1e-4, as the engine counts a travel under 1e-4 as a touch.
"""

import collections
import json
import math
import sys

from shapely import affinity
from shapely.geometry import Polygon, box

SLACK = 1e-4
SHRINK = 1e-9


class LayoutFault(Exception):
    pass


def overlap_depth(a, b):
    overlap = a.intersection(b)
    if overlap.is_empty or overlap.area == 0.0:
        return 0.0
    x0, y0, x1, y1 = overlap.bounds
    return overlap.area / max(x1 - x0, y1 - y0)


def depth(a, b):
    # GEOS can answer the whole of one outline as the overlap of two outlines that share an edge
    # whose ends differ in the last bits: an overlap found is measured again with one outline
    # shrunk by SHRINK, which changes a true depth by no more than that.
    found = overlap_depth(a, b)
    if found == 0.0:
        return 0.0
    return min(found, overlap_depth(a.buffer(-SHRINK), b) + SHRINK)


def allowed(angle, angles, slack=0.0):
    return any(abs((angle - a + 180.0) % 360.0 - 180.0) < slack + 1e-6 for a in angles)


def base_part(name, parts):
    """The part a copy belongs to: a twin's copies are reported under its part's name or its own."""
    if name not in parts and name[:6].lower() == 'mirror' and name[6:] in parts:
        return name[6:]
    return name


def check_run(run):
    name = run['run']
    gap, edge, defect = float(run['gap']), float(run['edge']), float(run['defect'])
    area = box(*run['local_area']) if run['local_area'] else None
    parts = {n: Polygon(p['boundary'], p['holes']) for n, p in run['parts'].items()}
    counts = collections.Counter()
    mirrored_counts = collections.Counter()
    for k, layout in enumerate(run['layouts']):
        where = f'{name}, layout {k} ({layout["sheet"]})'
        length, width = float(layout['length']), float(layout['width'])
        outline = Polygon(run['sheet_outline']) if run['sheet_outline'] else box(0, 0, length, width)
        tolerance = 1e-6 * max(length, width, outline.bounds[2] - outline.bounds[0],
                               outline.bounds[3] - outline.bounds[1])
        defects = [Polygon(d) for d in run['defects']]
        placed = []
        placed_area = 0.0
        for c in layout['placed']:
            part = base_part(c['part'], run['parts'])
            spec = run['parts'][part]
            if c['mirror'] != 0 and spec.get('mirror', 0) not in (1, 2):
                raise LayoutFault(f'{where}: {part} mirrored, which the run does not ask for')
            if not allowed(c['angle'], spec['angles'], float(spec.get('angle_slack', 0.0))):
                raise LayoutFault(f'{where}: {part} at {c["angle"]} degrees, which it does not allow ({spec["angles"]})')
            drawn = affinity.scale(parts[part], -1, 1, origin=(0, 0)) if c['mirror'] != 0 else parts[part]
            shape = affinity.translate(affinity.rotate(drawn, c['angle'], origin=(0, 0)), c['x'], c['y'])
            at = f'{part} at ({c["x"]}, {c["y"]}, {c["angle"]})'
            outside = shape.difference(outline)
            if not outside.is_empty and outside.area > 0.0:
                x0, y0, x1, y1 = outside.bounds
                if outside.area / max(x1 - x0, y1 - y0) > tolerance:
                    raise LayoutFault(f'{where}: {at} leaves the sheet')
            margin = outline.exterior.distance(shape)
            for hole in outline.interiors:
                margin = min(margin, hole.distance(shape))
            if margin < edge - SLACK:
                raise LayoutFault(f'{where}: {at} is {margin} from the sheet edge, under {edge}')
            for d in defects:
                if depth(shape, d) > tolerance or d.distance(shape) < defect - SLACK:
                    raise LayoutFault(f'{where}: {at} is {d.distance(shape)} from a defect, under {defect}')
            if area is not None:
                outside = shape.difference(area)
                if not outside.is_empty and outside.area > 0.0:
                    x0, y0, x1, y1 = outside.bounds
                    if outside.area / max(x1 - x0, y1 - y0) > tolerance:
                        raise LayoutFault(f'{where}: {at} leaves the local area')
            own_gap = float(spec.get('own_gap', -1.0))
            for other_part, other in placed:
                apart = min(gap, own_gap) if other_part == part and own_gap >= 0.0 else gap
                ox0, oy0, ox1, oy1 = other.bounds
                sx0, sy0, sx1, sy1 = shape.bounds
                if ox0 > sx1 + gap or sx0 > ox1 + gap or oy0 > sy1 + gap or sy0 > oy1 + gap:
                    continue
                deep = depth(shape, other)
                if deep > tolerance:
                    raise LayoutFault(f'{where}: {at} overlaps a {other_part} {deep} deep')
                d = shape.distance(other)
                if d < apart - SLACK:
                    raise LayoutFault(f'{where}: {at} is {d} from a {other_part}, under {apart}')
            placed.append((part, shape))
            placed_area += parts[part].area
            counts[part] += int(layout['copies'])
            if c['mirror'] != 0:
                mirrored_counts[part] += int(layout['copies'])
        on_sheet = collections.Counter(base_part(c['part'], run['parts']) for c in layout['placed'])
        for group in run.get('whole_groups', []):
            whole = {on_sheet[m] / n for m, n in group.items()}
            if len(whole) > 1 or any(w != int(w) for w in whole):
                raise LayoutFault(f'{where}: the members of a group are not in whole groups: '
                                  f'{ {m: on_sheet[m] for m in group} }')
        if layout['reported_count'] != len(layout['placed']):
            raise LayoutFault(f'{where}: {layout["reported_count"]} copies reported, {len(layout["placed"])} placed')
        if abs(layout['part_area'] - placed_area) > 1e-4 * max(1.0, placed_area):
            raise LayoutFault(f'{where}: part area {layout["part_area"]} reported, {placed_area} placed')
    for part, n in counts.items():
        if n > run['parts'][part]['quantity']:
            raise LayoutFault(f'{name}: {part} placed {n} times, its quantity is {run["parts"][part]["quantity"]}')
    for part, spec in run['parts'].items():
        q = spec['quantity']
        if spec.get('mirror', 0) == 2 and q % 2 == 0:
            plain, flipped = counts[part] - mirrored_counts[part], mirrored_counts[part]
            if plain > q // 2 or flipped > q // 2:
                raise LayoutFault(f'{name}: {part} placed {plain} times and mirrored {flipped} times, '
                                  f'half of its quantity is {q // 2}')
    totals = run.get('reported_totals', {})
    for part, total in totals.items():
        if total != counts[part]:
            raise LayoutFault(f'{name}: {part} reported nested {total} times, placed {counts[part]} times')
    sheets_used = sum(int(l['copies']) for l in run['layouts'])
    if run.get('sheets', 0) > sheets_used:
        # Sheets were left: a part short of its quantity must have found no room on the last sheet.
        last = set(run['layouts'][-1].get('not_fitted', [])) if run['layouts'] else set()
        last |= set(run.get('not_fitted', []))
        last = {base_part(n, run['parts']) for n in last}
        bounded = set(run.get('bounded', []))
        for part, spec in run['parts'].items():
            if counts[part] < spec['quantity'] and part not in last and part not in bounded:
                raise LayoutFault(f'{name}: {part} placed {counts[part]} of {spec["quantity"]} times with '
                                  f'{run["sheets"] - sheets_used} sheets left, and not reported as not fitting')
    return len(run['layouts']), sum(len(l['placed']) for l in run['layouts'])


def main(path):
    runs = layouts = copies = 0
    faults = []
    with open(path) as f:
        for line in f:
            if line.strip():
                runs += 1
                try:
                    n, c = check_run(json.loads(line))
                    layouts += n
                    copies += c
                except LayoutFault as fault:
                    faults.append(str(fault))
    for fault in faults:
        print(fault)
    # One line for the scripts that add up several checks.
    print(f'checked: {runs} runs, {layouts} layouts, {copies} copies, {len(faults)} failures')
    if runs == 0:
        sys.exit('no run to check')
    if faults:
        sys.exit(f'{len(faults)} of {runs} runs fail the check')
    print(f'{runs} runs with {copies} copies: inside their sheets, apart as their parameters imply')


if __name__ == '__main__':
    main(sys.argv[1])
