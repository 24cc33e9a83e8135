#!/usr/bin/python3
"""Checks the sliding travel against GEOS (shapely) on seeded random slides.

Reads the dump of the travel-dump program (run with --run PROGRAM COUNT SEED). Outlines are
sampled into polygons (entity pairs into lines), arcs at chord error 1e-4 and, near the contacts,
at 1e-7. The first contact of a slide is found by casting every vertex of either side along the
slide onto the other side's edges. Cases whose start lies within 1e-3 of a contact, or whose
contact lies within 1e-3 of the slide's length, are dropped. Checked, for each slide:
- a travel reported within the slide's length: moved by it the part touches an obstacle (within
  1e-6), and no obstacle lies in its way before the travel less 1e-4;
- no travel reported: the part slides the whole length without meeting an obstacle.
For an entity pair the kernels answer when they give a result; a pair that gives none is not
checked for misses (the neighbouring entities of a closed outline find those contacts).
"""

import math
import os
import sys

import numpy as np
from shapely import affinity
from shapely.geometry import LineString, Polygon

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'support'))
import checked  # noqa: E402

COARSE = 1e-4
FINE = 1e-7
NEAR = 0.5
BAND = 1e-3
TOUCH = 1e-6
STEP_BACK = 1e-4
UNLIMITED = 1e5


def arc_points(cx, cy, r, start, sweep, chord):
    step = 2 * math.acos(max(-1.0, 1 - chord / r)) if r > chord else math.pi / 8
    n = max(2, int(math.ceil(abs(math.radians(sweep)) / step)))
    return [(cx + r * math.cos(math.radians(start + sweep * k / n)),
             cy + r * math.sin(math.radians(start + sweep * k / n))) for k in range(n + 1)]


def entity_points(e, focus):
    kind, g = e
    if kind == 'L':
        return [(g[0], g[1]), (g[2], g[3])]
    near = any(abs(math.hypot(px - g[0], py - g[1]) - g[2]) < NEAR for px, py in focus)
    start, sweep = (g[3], g[4]) if kind == 'A' else (0.0, 360.0)
    return arc_points(g[0], g[1], g[2], start, sweep, FINE if near else COARSE)


def chains(profiles, focus):
    """Each profile as one chain of points (closed for outlines)."""
    out = []
    for _, entities in profiles:
        pts = []
        for e in entities:
            p = entity_points(e, focus)
            pts.extend(p if not pts else p[1:] if math.dist(pts[-1], p[0]) < 1e-9 else p)
        out.append(np.array(pts))
    return out


def edges(chain_list):
    return np.concatenate([np.hstack([c[:-1], c[1:]]) for c in chain_list if len(c) > 1])


def casts(points, segs, axis, sign):
    """Smallest travel t >= 0 along sign * axis that brings a point onto a segment, and the point."""
    a, b = (0, 1) if axis == 1 else (1, 0)  # along, across
    u, w = points[:, a], points[:, b]
    u1, w1, u2, w2 = segs[:, a], segs[:, b], segs[:, 2 + a], segs[:, 2 + b]
    keep = np.abs(w2 - w1) > 0
    u1, w1, u2, w2 = u1[keep], w1[keep], u2[keep], w2[keep]
    lo, hi = np.minimum(w1, w2), np.maximum(w1, w2)
    best, where = math.inf, None
    for s in range(0, len(u), 400):
        wu, uu = w[s:s + 400, None], u[s:s + 400, None]
        inside = (wu >= lo) & (wu <= hi)
        hit = u1 + (wu - w1) / (w2 - w1) * (u2 - u1)
        t = np.where(inside, sign * (hit - uu), np.inf)
        t = np.where(t >= -1e-12, t, np.inf)
        k = np.unravel_index(np.argmin(t), t.shape)
        if t[k] < best:
            best, where = float(t[k]), tuple(points[s + k[0]])
    return best, where


def first_contact(moving, obstacles, axis, sign, focus):
    m = chains(moving, focus)
    mp, me = np.concatenate(m), edges(m)
    best, points = math.inf, []
    for ob in obstacles:
        o = chains(ob, focus)
        op, oe = np.concatenate(o), edges(o)
        t1, p1 = casts(mp, oe, axis, sign)
        t2, p2 = casts(op, me, axis, -sign)
        for t, p in ((t1, p1), (t2, p2)):
            if t < best:
                best = t
            if p is not None and t < math.inf:
                points.append(p)
    return best, points


def shape(profiles, closed):
    c = chains(profiles, [])
    if closed:
        return Polygon(c[0], [h for h in c[1:]])
    return LineString(c[0])


def parse(lines):
    cases, cur, side = [], None, None
    for line in lines:
        w = line.split()
        if not w:
            continue
        if w[0] in ('case', 'pair'):
            cur = {'kind': w[0], 'id': int(w[1]), 'placed': [], 'moving': [], 'travel': {}, 'result': {}}
            cur['distance'] = float(w[w.index('distance') + 1]) if 'distance' in w else 30.0
            cases.append(cur)
        elif w[0] == 'placed':
            cur['placed'].append([])
            side = cur['placed'][-1]
        elif w[0] == 'moving':
            side = cur['moving']
        elif w[0] == 'profile':
            side.append((int(w[1]), []))
        elif w[0] in ('L', 'A', 'C'):
            side[-1][1].append((w[0], [float(v) for v in w[1:]]))
        elif w[0] == 'result':
            pending = int(w[1])
        elif w[0] == 'travel':
            d = int(w[1])
            cur['travel'][d] = [float(v) for v in w[2:]]
            if cur['kind'] == 'pair':
                cur['result'][d] = pending
    return cases


def check_slide(c, axis, sign, t, name, failures):
    """t: the reported travel magnitude along sign * axis (inf when none)."""
    closed = c['kind'] == 'case'
    moving = c['moving']
    obstacles = c['placed']
    length = c['distance']
    start = shape(moving, closed)
    near = [ob for ob in obstacles if start.distance(shape(ob, closed)) < BAND]
    if near:
        return 'band'
    coarse, points = first_contact(moving, obstacles, axis, sign, [])
    focus = list(points)
    if t < math.inf:
        dx, dy = (sign * t, 0) if axis == 1 else (0, sign * t)
        focus += [(x + dx, y + dy) for x, y in points] + [(x - dx, y - dy) for x, y in points]
    fine, _ = first_contact(moving, obstacles, axis, sign, focus + [(x, y) for x, y in points])
    if abs(fine - length) < BAND:
        return 'band'
    where = 'xy'[axis - 1] + ('+' if sign > 0 else '-')
    if t < length:
        if t > fine + TOUCH + 2 * FINE:
            failures.append('%s %s: travel %.9f passes the first contact at %.9f' % (name, where, t, fine))
        elif t < fine - TOUCH - 2 * FINE:
            failures.append('%s %s: travel %.9f stops short of the first contact at %.9f' % (name, where, t, fine))
    elif fine < length:
        failures.append('%s %s: no travel reported, yet a contact at %.9f' % (name, where, fine))
    return 'checked'


def check_case(c, failures):
    name = '%s %d' % (c['kind'], c['id'])
    if c['kind'] == 'case':
        # Random outlines may cross themselves; the casts work on edges, so they serve as they are.
        outcomes = []
        for d, (axis, slot) in ((1, (1, 0)), (4, (2, 2))):
            t = -c['travel'][d][slot]
            outcomes.append(check_slide(c, axis, -1, t if t < UNLIMITED else math.inf, name, failures))
        return outcomes
    outcomes = []
    for d, axis in ((1, 1), (4, 2)):
        if c['result'][d] != 1:
            outcomes.append('no result')
            continue
        neg, pos = c['travel'][d][0:2] if axis == 1 else c['travel'][d][2:4]
        for sign, t in ((-1, -neg), (1, pos)):
            if abs(t) >= UNLIMITED:
                outcomes.append('open side')
                continue
            outcomes.append(check_slide(c, axis, sign, t, name, failures))
    return outcomes


def main():
    text, args = checked.dump_text(sys.argv[1:])
    return checked.judged(args, [text], lambda: judge(text))


def judge(text):
    cases = parse(text.splitlines())
    failures, tally = [], {}
    for c in cases:
        for outcome in check_case(c, failures):
            tally[outcome] = tally.get(outcome, 0) + 1
    print('cases %d: %s' % (len(cases), ', '.join('%s %d' % kv for kv in sorted(tally.items()))))
    for f in failures:
        print(f)
    if tally.get('checked', 0) < len(cases) // 2:
        print('too few slides were checked')
        return 1
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
