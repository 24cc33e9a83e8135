#!/usr/bin/python3
"""Checks the layouts of orders nested with exact outlines, by exact geometry in shapely.

Each line of the input is one layout: the parts' outlines and the sheet's as lines, arcs and
circles, the run's resolution, clearance, cutter and collar, and the placed copies (part, angle,
matrix point, instance id in the order placed). Arcs are sampled at a chord error of CHORD. A copy
is its part turned by its angle about the origin and moved to its matrix point.

With exact distance (and accurate nesting), two copies keep the gap of their grown outlines (twice
the part offset: the cutter and half the clearance) and a copy keeps the collar, half the
clearance and the part offset from the sheet's outer edge. Part-distance type 1 grows each part
by half the clearance more: copies keep twice that offset apart, and at least the collar from the
sheet's edge. No copy reaches into a defect of an outline sheet. Where each copy was settled as
it was placed (exact distance and part-distance type 1), no copy could slide down (the run's down
on the sheet as the layout gives it: -y, or -x in the turned frame) by more than SLIDE: its outline grown by the offset as the engine grows it (sharp corners,
mitred) would come into another's, into a defect grown alike, or out of the sheet less its collar
and half the clearance. Parts placed later only stand more in its way. Nor could it slide left
(the layout's left: -x, +x on a mirrored sheet, -y turned) by more than SLIDE unless its last slide down moved it: then, at some
height on its way down (among the parts placed before it), its left side met another outline,
within REACH (the heights are tried in steps of RISE). A slide along a curved contact, where the
outlines part or meet by less than the sampling's error, is left undecided. Copies of the parts
named in_holes stand inside a hole of another copy.
"""

import json
import math
import os
import sys

from shapely import affinity
from shapely.geometry import Polygon, box

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'support'))
import drawn_outlines  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'support'))
import checked  # noqa: E402

CHORD = 1e-6
# Two sampled outlines may each come CHORD nearer or further; what is left is the settle's own.
TOLERANCE = 1e-6 + 4 * CHORD
SLIDE = 1e-4
# An overlap of two grown outlines that a slide of 2 SLIDE makes, however small.
AREA = 1e-13
# The heights tried on the way down, and how near a side counts as met there.
RISE = 0.005
REACH = 0.01


def ring(primitives):
    return drawn_outlines.ring(primitives, CHORD)


def shape(profiles):
    return drawn_outlines.shape(profiles, CHORD)


def check(layout):
    offset = layout['cutter'] + layout['clearance'] / 2
    if layout['mode'] == 'type1':
        offset += layout['clearance'] / 2
    gap = 2 * offset
    # Part-distance type 1 keeps at least the collar from the edge of a drawn sheet.
    edge = layout['collar'] + (0 if layout['mode'] == 'type1' else layout['clearance'] / 2 + offset)
    sheet = shape(layout['sheet'])
    outer = Polygon(ring(layout['sheet'][0]))
    far = box(*(v + s * 1000 for v, s in zip(sheet.bounds, (-1, -1, 1, 1))))
    outside = far.difference(outer)
    defects = [Polygon(ring(p)) for p in layout['sheet'][1:]]
    parts = {name: shape(p) for name, p in layout['parts'].items()}
    copies = [affinity.translate(affinity.rotate(parts[name], angle, origin=(0, 0)), x, y)
              for name, angle, x, y, _ in layout['placed']]
    where = f"{layout['label']} {layout['mode']}"

    def near(a, b, reach):
        ax0, ay0, ax1, ay1 = a.bounds
        bx0, by0, bx1, by1 = b.bounds
        return ax0 - reach <= bx1 and bx0 - reach <= ax1 and ay0 - reach <= by1 and by0 - reach <= ay1

    # The outlines the settle slides, grown with sharp corners as the engine grows them.
    grown = [c.buffer(offset, join_style=2, mitre_limit=20) for c in copies]
    usable = outer.buffer(-(layout['collar'] + layout['clearance'] / 2), join_style=2)
    beyond = far.difference(usable)
    grown_defects = [d.buffer(offset, 256) for d in defects]

    def met(moved, i, earlier=False):
        """What the moved outline comes into: the sheet's edge, a defect, another copy, or None."""
        if moved.difference(usable).area > AREA:
            return beyond
        for d in grown_defects:
            if moved.intersection(d).area > AREA:
                return d
        for j, other in enumerate(grown):
            if j != i and (not earlier or order[j] < order[i]) and near(moved, other, 0) \
                    and moved.intersection(other).area > AREA:
                return other
        return None

    def meets(moved, i, earlier=False):
        return met(moved, i, earlier) is not None

    # The run's frame on the sheet: down and left as unit moves.
    down, left = layout['down'], layout['left']

    def moved(i, along_left, along_down):
        return affinity.translate(grown[i], along_left * left[0] + along_down * down[0],
                                  along_left * left[1] + along_down * down[1])

    def blocked(i):
        return meets(moved(i, 0, 2 * SLIDE), i)

    order = [placed[4] for placed in layout['placed']]

    def rests_left(i):
        aside = moved(i, 2 * SLIDE, 0)
        if meets(aside, i):
            return True
        # Along a curved contact (a disc in a hollow) the sampled outlines cannot tell.
        ahead = met(moved(i, REACH, 0), i)
        if ahead is not None and aside.distance(ahead) < TOLERANCE:
            return True
        # The last slide down is at most the settle's window (module 4's is the part's smaller side)
        # and its widening.
        x0, y0, x1, y1 = copies[i].bounds
        most = max(12 * layout['resolution'], min(x1 - x0, y1 - y0) + 2 * layout['resolution'])
        rise = RISE
        while rise <= most:
            if meets(moved(i, 0, -rise), i, True):
                return False
            if meets(moved(i, REACH, -rise), i, True):
                return True
            rise += RISE
        return False

    errors = []
    for i, c in enumerate(copies):
        name = layout['placed'][i][0]
        if c.distance(outside) < edge - TOLERANCE:
            errors.append(f'{where}: copy {i} ({name}) is {c.distance(outside):.7f} from the sheet edge')
        if any(c.intersects(d) and c.intersection(d).area > 1e-9 for d in defects):
            errors.append(f'{where}: copy {i} ({name}) reaches into a defect')
        for j in range(i + 1, len(copies)):
            if near(c, copies[j], gap) and c.distance(copies[j]) < gap - TOLERANCE:
                errors.append(f'{where}: copies {i} and {j} are {c.distance(copies[j]):.7f} apart')
        if name in layout.get('in_holes', []) and not any(
                j != i and any(Polygon(h).contains(c) for h in other.interiors) for j, other in enumerate(copies)):
            errors.append(f'{where}: copy {i} ({name}) is not inside a hole')
        if layout['settled'] and not blocked(i):
            errors.append(f'{where}: copy {i} ({name}) can slide further down')
        if layout['settled'] and not rests_left(i):
            errors.append(f'{where}: copy {i} ({name}) can slide further left')
    return len(copies), errors


def main(path):
    layouts = copies = 0
    errors = []
    with open(path) as f:
        for line in f:
            if not line.strip():
                continue
            n, found = check(json.loads(line))
            layouts += 1
            copies += n
            errors += found
    for e in errors:
        print(e)
    if errors:
        sys.exit(1)
    if layouts == 0:
        sys.exit('no layouts to check')
    print(f'{layouts} layouts, {copies} copies: apart, inside and, where settled, resting')


if __name__ == '__main__':
    sys.exit(checked.judged_file(sys.argv[1], lambda: main(sys.argv[1])))
