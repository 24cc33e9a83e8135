#!/usr/bin/python3
"""Checks the layouts of orders nested with common-edge cutting, by exact geometry in shapely.

Each line of the input is one layout: the parts' outlines as lines, arcs and circles, the cutting
gap (twice the half gap of the parts' sets), the collar and the minimum common-edge length, the placed copies (part, angle, matrix
point, instance id) and the common edges the inquiries answered (moving id and line, fixed id and
line). Arcs are sampled at a chord error of CHORD. A copy is its part turned by its angle about the
origin and moved to its matrix point.

A copy the fine fit moved keeps the cutting gap from every copy placed before it (the smaller of
their own where a part keeps its own, as a grid part does); a copy the fit refused is placed on
the plain map, which keeps the plain distance (twice the part offset) from the copies there, so a
pair whose later copy names no common edge is held to the smaller of the two. A layout flagged
fallBack must have such a pair closer than the gap: a copy the plain map placed. Every copy lies
inside the sheet less its collar; on a drawn sheet (its outline and defects given) no copy comes
nearer a defect than half the gap. Each common edge is a pair of parallel lines, each on the outline of the copy it
names, exactly one cutting gap apart and facing each other over at least the minimum length; no
edge is reported twice. With a second argument, an SVG picture of each layout with its common edges goes to that folder.
"""

import json
import math
import os
import sys

from shapely import affinity
from shapely.geometry import Point, Polygon, box
from shapely.ops import clip_by_rect

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'support'))
import drawn_outlines  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'support'))
import checked  # noqa: E402

CHORD = 1e-7
TOLERANCE = 1e-6 + 4 * CHORD
EXACT = 1e-6


def ring(primitives):
    return drawn_outlines.ring(primitives, CHORD)


def shape(profiles):
    return drawn_outlines.shape(profiles, CHORD)


def edge_errors(edge, copies, gap, minimum):
    """What is wrong with one recorded edge pair; empty when it is a true common edge."""
    moving_id, m, fixed_id, f = edge
    errors = []
    for name, id_, line in (('moving', moving_id, m), ('fixed', fixed_id, f)):
        if id_ not in copies:
            errors.append(f'{name} id {id_} names no copy')
            continue
        boundary = copies[id_].boundary
        for x, y in ((line[0], line[1]), (line[2], line[3])):
            if boundary.distance(Point(x, y)) > TOLERANCE:
                errors.append(f'{name} line end ({x:.6f}, {y:.6f}) is off the outline of copy {id_}')
    ux, uy = m[2] - m[0], m[3] - m[1]
    length = math.hypot(ux, uy)
    vx, vy = f[2] - f[0], f[3] - f[1]
    if length < EXACT or math.hypot(vx, vy) < EXACT:
        return errors + ['a line has no length']
    ux, uy = ux / length, uy / length
    if abs(ux * vy - uy * vx) / math.hypot(vx, vy) > EXACT:
        errors.append('the lines are not parallel')
    # The fixed line's ends measured across and along the moving line.
    across = [(px - m[0]) * -uy + (py - m[1]) * ux for px, py in ((f[0], f[1]), (f[2], f[3]))]
    along = sorted((px - m[0]) * ux + (py - m[1]) * uy for px, py in ((f[0], f[1]), (f[2], f[3])))
    for a in across:
        if abs(abs(a) - gap) > EXACT:
            errors.append(f'the lines are {abs(a):.9f} apart, not {gap}')
    facing = min(length, along[1]) - max(0.0, along[0])
    if facing < minimum - EXACT:
        errors.append(f'the lines face each other over {facing:.6f} only')
    return errors


def boxes_apart(a, b):
    """How far apart two bounding boxes (min x, min y, max x, max y) lie; 0 when they meet."""
    dx = max(a[0] - b[2], b[0] - a[2], 0.0)
    dy = max(a[1] - b[3], b[1] - a[3], 0.0)
    return math.hypot(dx, dy)


def near_distance(a, b, box_a, box_b, reach):
    """The distance of two shapes where it is below reach, else a value of at least reach.

    Points closer than reach to the other shape lie within its box grown by reach, so each shape
    is cut to the other's grown box first: the distance of the pieces is the same, and much quicker
    to find on finely sampled arcs."""
    def grown(bounds):
        return bounds[0] - reach, bounds[1] - reach, bounds[2] + reach, bounds[3] + reach
    near_a = clip_by_rect(a, *grown(box_b))
    near_b = clip_by_rect(b, *grown(box_a))
    if near_a.is_empty or near_b.is_empty:
        return reach
    return near_a.distance(near_b)


def picture(layout, shapes, path):
    scale = 20.0
    h = layout['width']

    def pt(x, y):
        return f'{x * scale:.3f},{(h - y) * scale:.3f}'

    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{layout["length"] * scale:.0f}" '
           f'height="{h * scale:.0f}">',
           f'<rect x="0" y="0" width="{layout["length"] * scale:.0f}" height="{h * scale:.0f}" '
           'fill="#eee" stroke="black"/>']
    for s in shapes:
        for r in [s.exterior] + list(s.interiors):
            out.append('<polygon points="' + ' '.join(pt(x, y) for x, y in r.coords) +
                       '" fill="#9bd" stroke="#246" stroke-width="0.5"/>')
    for _, m, _, f in layout['edges']:
        for line, colour in ((m, 'red'), (f, 'orange')):
            out.append(f'<line x1="{line[0] * scale:.3f}" y1="{(h - line[1]) * scale:.3f}" '
                       f'x2="{line[2] * scale:.3f}" y2="{(h - line[3]) * scale:.3f}" '
                       f'stroke="{colour}" stroke-width="1.5"/>')
    out.append('</svg>')
    with open(path, 'w') as f:
        f.write('\n'.join(out) + '\n')


def check(layout, pictures):
    where = layout['label']
    gap = layout['gap']
    # A part may keep a smaller gap of its own (a grid part's copies lie one cutter apart); two
    # copies keep at least the smaller of theirs.
    own = layout.get('partGaps', {})
    gaps = [own.get(name, gap) for name, _, _, _, _ in layout['placed']]
    gap_of = {c[4]: g for c, g in zip(layout['placed'], gaps)}
    parts = {name: shape(p) for name, p in layout['parts'].items()}
    shapes = [affinity.translate(affinity.rotate(parts[name], angle, origin=(0, 0)), x, y)
              for name, angle, x, y, _ in layout['placed']]
    copies = {c[4]: s for c, s in zip(layout['placed'], shapes)}
    c = layout['collar']
    defects = []
    if layout.get('sheet'):
        usable = Polygon(ring(layout['sheet'][0])).buffer(-c, join_style=2)
        defects = [Polygon(ring(p)) for p in layout['sheet'][1:]]
    else:
        usable = box(c, c, layout['length'] - c, layout['width'] - c)
    errors = []
    if len(copies) != len(shapes):
        errors.append(f'{where}: two copies share an id')
    ids = [c[4] for c in layout['placed']]
    fitted = {e[0] for e in layout['edges']}
    plain_gap = layout.get('plainGap', gap)
    below_gap = 0
    bounds = [s.bounds for s in shapes]
    for i, s in enumerate(shapes):
        if s.difference(usable).area > 1e-9 or s.distance(usable.exterior) < 0 or not usable.buffer(TOLERANCE).contains(s):
            errors.append(f'{where}: copy {i} leaves the sheet less its collar')
        for d in defects:
            if s.distance(d) < gaps[i] / 2 - TOLERANCE:
                errors.append(f'{where}: copy {i} is {s.distance(d):.7f} from a defect')
        for j in range(i + 1, len(shapes)):
            pair_gap = min(gaps[i], gaps[j])
            if boxes_apart(bounds[i], bounds[j]) > pair_gap:
                continue
            d = near_distance(s, shapes[j], bounds[i], bounds[j], pair_gap + 1.0)
            later = ids[i] if ids[i] > ids[j] else ids[j]
            wanted = pair_gap if later in fitted else min(pair_gap, plain_gap)
            if d < wanted - TOLERANCE:
                errors.append(f'{where}: copies {i} and {j} are {d:.7f} apart')
            elif d < pair_gap - TOLERANCE:
                below_gap += 1
    if layout.get('fallBack') and below_gap == 0:
        errors.append(f'{where}: no copy placed by the plain map')
    for k, e in enumerate(layout['edges']):
        # The copy fitted later moves to its own gap from the one it meets.
        errors += [f'{where}: edge {k}: {text}'
                   for text in edge_errors(e, copies, gap_of.get(e[0], gap), layout['minimumLength'])]
        for j in range(k):
            if layout['edges'][j][0::2] == e[0::2] and all(
                    abs(a - b) <= EXACT for a, b in zip(layout['edges'][j][1] + layout['edges'][j][3], e[1] + e[3])):
                errors.append(f'{where}: edge {k} repeats edge {j}')
    if layout['commonEdge'] != 1 and layout['edges']:
        errors.append(f'{where}: edges recorded with common edges off')
    if pictures:
        picture(layout, shapes, os.path.join(pictures, where + '.svg'))
    return len(shapes), len(layout['edges']), errors


def main(path, pictures=None):
    if pictures:
        os.makedirs(pictures, exist_ok=True)
    layouts = copies = edges = 0
    errors = []
    with open(path) as f:
        for line in f:
            if not line.strip():
                continue
            n, e, found = check(json.loads(line), pictures)
            layouts += 1
            copies += n
            edges += e
            errors += found
    for e in errors:
        print(e)
    if errors:
        sys.exit(1)
    if layouts == 0:
        sys.exit('no layouts to check')
    print(f'{layouts} layouts, {copies} copies apart and inside, {edges} common edges one gap apart')


if __name__ == '__main__':
    # The pictures' folder is where they go, not what is judged: it is left out of the key.
    sys.exit(checked.judged_file(sys.argv[1], lambda: main(*sys.argv[1:3])))
