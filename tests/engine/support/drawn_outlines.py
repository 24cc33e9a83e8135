"""Outlines of whole-run tests as written by drawnOutlines.h, made into shapely polygons.

A profile is a list of [kind, five values]: 'L' x0 y0 x1 y1, 'A' centre, start and sweep
(counter-clockwise positive), 'C' centre and radius. Arcs are sampled at the given chord error.
"""

import math

from shapely.geometry import Polygon


def arc_points(cx, cy, sx, sy, sweep, chord):
    r = math.hypot(sx - cx, sy - cy)
    step = 2 * math.acos(max(-1.0, 1 - chord / r))
    n = max(2, int(math.ceil(abs(sweep) / step)))
    a0 = math.atan2(sy - cy, sx - cx)
    return [(cx + r * math.cos(a0 + sweep * k / n), cy + r * math.sin(a0 + sweep * k / n)) for k in range(n)]


def ring(primitives, chord):
    points = []
    for kind, a, b, c, d, e in primitives:
        if kind == 'L':
            points.append((a, b))
        elif kind == 'A':
            points += arc_points(a, b, c, d, e, chord)
        else:
            points += arc_points(a, b, a + c, b, 2 * math.pi, chord)
    return points


def shape(profiles, chord):
    """The boundary, the first profile, less its holes."""
    outer = Polygon(ring(profiles[0], chord))
    for hole in profiles[1:]:
        outer = outer.difference(Polygon(ring(hole, chord)))
    return outer
