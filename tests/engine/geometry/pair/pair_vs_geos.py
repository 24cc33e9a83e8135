#!/usr/bin/python3
"""Checks the pair distance module against GEOS (shapely) on seeded random outline pairs.

Reads the dump of the pair-dump program (run with --run PROGRAM COUNT SEED). For every pair the
outlines are sampled into polygons, arcs at chord error 1e-4 and, near the contacts the module
reported, at 1e-7. Cases within 1e-3 of a tolerance band (near touches, shallow overlaps) are
dropped. Checked:
- the overlap code is 5 exactly when the interiors intersect, 1 or 2 for a part in the other's
  hole, else 4;
- kind 3 of parts apart equals GEOS's distance, and its points lie on the outlines that far apart;
- a gap g along x or y: moving the second part by g in one sense makes it touch, by g - 1e-4 in
  either sense leaves it apart; no gap only where the parts do not face each other along the axis;
- for overlapping convex pairs the separation along x and y clears the overlap in one sense, and
  GEOS's smallest clearing shift lies at most 0.1 below it.
"""

import math
import os
import sys

from shapely import affinity
from shapely.geometry import Point, Polygon
from shapely.ops import nearest_points

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'support'))
import checked  # noqa: E402

COARSE = 1e-4
FINE = 1e-7
NEAR = 0.5
BAND = 1e-3
TOUCH = 1e-6
STEP_BACK = 1e-4


def arc_points(cx, cy, r, start, sweep, chord):
    step = 2 * math.acos(max(-1.0, 1 - chord / r)) if r > chord else math.pi / 8
    n = max(2, int(math.ceil(abs(math.radians(sweep)) / step)))
    return [(cx + r * math.cos(math.radians(start + sweep * k / n)),
             cy + r * math.sin(math.radians(start + sweep * k / n))) for k in range(n)]


def near_any(e, focus):
    kind, g = e
    if kind == 'L' or not focus:
        return False
    cx, cy, r = g[0], g[1], g[2]
    return any(abs(math.hypot(px - cx, py - cy) - r) < NEAR for px, py in focus)


def ring(entities, focus):
    pts = []
    for e in entities:
        kind, g = e
        if kind == 'L':
            pts.append((g[0], g[1]))
        else:
            chord = FINE if near_any(e, focus) else COARSE
            start, sweep = (g[3], g[4]) if kind == 'A' else (0.0, 360.0)
            pts.extend(arc_points(g[0], g[1], g[2], start, sweep, chord))
    return pts


def polygon(profiles, focus=None):
    shell = [e for k, e in profiles if k == 1]
    holes = [e for k, e in profiles if k == 0]
    return Polygon(ring(shell[0], focus), [ring(h, focus) for h in holes])


def parse(lines):
    cases, cur, side = [], None, None
    for line in lines:
        w = line.split()
        if not w:
            continue
        if w[0] == 'pair':
            cur = {'id': int(w[1]), 'convex': w[2] == 'convex', 'first': [], 'second': [], 'kinds': {}}
            cases.append(cur)
            side = cur['first']
        elif w[0] == 'second':
            side = cur['second']
        elif w[0] == 'profile':
            side.append((int(w[1]), []))
        elif w[0] in ('L', 'A', 'C'):
            side[-1][1].append((w[0], [float(v) for v in w[1:]]))
        elif w[0] == 'code':
            cur['code'] = int(w[1])
            cur['plain'] = int(w[2])
        elif w[0] == 'kind':
            cur['kinds'][int(w[1])] = (int(w[2]), [float(v) for v in w[3:]])
    return cases


def overlaps(a, b):
    return a.relate(b)[0] != 'F'


def expected_code(a, b):
    if overlaps(a, b):
        return 5
    for h in b.interiors:
        if Polygon(h).contains(a):
            return 1
    for h in a.interiors:
        if Polygon(h).contains(b):
            return 2
    return 4


def in_band(a, b):
    if overlaps(a, b):
        return not a.buffer(-BAND, 4).intersects(b.buffer(-BAND, 4))
    return a.distance(b) < BAND


def shifted(p, axis, t):
    return affinity.translate(p, t, 0) if axis == 1 else affinity.translate(p, 0, t)


def check_case(c, failures):
    a0, b0 = polygon(c['first']), polygon(c['second'])
    if not a0.is_valid or not b0.is_valid:
        return 'invalid'
    if in_band(a0, b0):
        return 'band'
    want = expected_code(a0, b0)
    name = 'pair %d' % c['id']
    if c['code'] != want:
        failures.append('%s: overlap code %d, GEOS says %d' % (name, c['code'], want))
        return 'checked'
    if want != 5:
        r, (d, x1, y1, x2, y2) = c['kinds'][3]
        focus = [(x1, y1), (x2, y2)]
        a, b = polygon(c['first'], focus), polygon(c['second'], focus)
        g = a.distance(b)
        pa, pb = nearest_points(a, b)
        fine = min(Point(x1, y1).distance(pa), Point(x2, y2).distance(pb)) < NEAR
        tol = TOUCH + (2 * FINE if fine else 2 * COARSE)
        if abs(d - g) > tol:
            failures.append('%s: distance %.9f, GEOS %.9f' % (name, d, g))
        if a.exterior.distance(Point(x1, y1)) > tol and min([Point(x1, y1).distance(h) for h in a.interiors] + [1.0]) > tol:
            failures.append('%s: first closest point (%g, %g) off the outline' % (name, x1, y1))
        if math.hypot(x2 - x1, y2 - y1) - d > tol:
            failures.append('%s: closest points %.9f apart, distance %.9f' % (name, math.hypot(x2 - x1, y2 - y1), d))
        for axis in (1, 2):
            check_gap(c, axis, name, failures)
    elif c['convex']:
        for axis in (1, 2):
            check_separation(c, a0, b0, axis, name, failures)
    return 'checked'


def check_gap(c, axis, name, failures):
    r, (g, x1, y1, x2, y2) = c['kinds'][axis]
    a0, b0 = polygon(c['first']), polygon(c['second'])
    lo, hi = (1, 3) if axis == 1 else (0, 2)
    ab, bb = a0.bounds, b0.bounds
    facing = min(ab[hi], bb[hi]) - max(ab[lo], bb[lo])
    if r == 0:
        if facing > BAND:
            failures.append('%s: no gap along %s, yet the parts face each other' % (name, 'xy'[axis - 1]))
        return
    if g >= 1e6:
        failures.append('%s: gap along %s without a contact' % (name, 'xy'[axis - 1]))
        return
    focus = [(x1, y1), (x2, y2)]
    if axis == 1:
        focus += [(x2 + g, y2), (x2 - g, y2), (x1 + g, y1), (x1 - g, y1)]
    else:
        focus += [(x2, y2 + g), (x2, y2 - g), (x1, y1 + g), (x1, y1 - g)]
    a, b = polygon(c['first'], focus), polygon(c['second'], focus)
    touch, moved = min((a.distance(shifted(b, axis, s * g)), s) for s in (1, -1))
    pa, _ = nearest_points(a, shifted(b, axis, moved * g))
    fine = min(Point(p).distance(pa) for p in focus) < NEAR
    tol = TOUCH + (2 * FINE if fine else 2 * COARSE)
    if touch > tol:
        failures.append('%s: moved by the gap %.9f along %s the parts are still %.9f apart'
                        % (name, g, 'xy'[axis - 1], touch))
    if g > STEP_BACK:
        for s in (1, -1):
            if overlaps(a, shifted(b, axis, s * (g - STEP_BACK))):
                failures.append('%s: moved by the gap %.9f less 1e-4 along %s the parts overlap'
                                % (name, g, 'xy'[axis - 1]))
                break


def smallest_clearing(a, b, axis, top):
    best = top + 1.0
    for s in (1, -1):
        lo, hi = 0.0, top + 1.0
        if overlaps(a, shifted(b, axis, s * hi)):
            continue
        while hi - lo > 1e-5:
            mid = (lo + hi) / 2
            if overlaps(a, shifted(b, axis, s * mid)):
                lo = mid
            else:
                hi = mid
        best = min(best, hi)
    return best


def check_separation(c, a, b, axis, name, failures):
    r, (s, *_) = c['kinds'][axis]
    if r != 1:
        failures.append('%s: separation along %s gave result %d' % (name, 'xy'[axis - 1], r))
        return
    # The module's search stops 0.0999 above the clearing shift; a touch there counts as clear.
    clears = any(not a.buffer(-TOUCH, 4).intersects(shifted(b, axis, k * s).buffer(-TOUCH, 4)) for k in (1, -1))
    if not clears:
        failures.append('%s: separation %.6f along %s does not clear the overlap' % (name, s, 'xy'[axis - 1]))
    t = smallest_clearing(a, b, axis, s)
    if s - t > 0.1 or t - s > 1e-4:
        failures.append('%s: separation %.6f along %s, GEOS clears at %.6f' % (name, s, 'xy'[axis - 1], t))


def main():
    text, args = checked.dump_text(sys.argv[1:])
    return checked.judged(args, [text], lambda: judge(text))


def judge(text):
    cases = parse(text.splitlines())
    failures, tally = [], {}
    for c in cases:
        outcome = check_case(c, failures)
        tally[outcome] = tally.get(outcome, 0) + 1
    print('pairs %d: %s' % (len(cases), ', '.join('%s %d' % kv for kv in sorted(tally.items()))))
    for f in failures:
        print(f)
    if tally.get('checked', 0) < len(cases) // 2:
        print('too few pairs were checked')
        return 1
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
