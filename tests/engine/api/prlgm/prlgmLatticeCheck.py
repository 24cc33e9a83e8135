#!/usr/bin/python3
"""Checks the parallelogram grids of the call test with shapely, independently of the engine.

Each line names a part, the separation, the resolution and the eleven values the engine gave.
The part is rebuilt as the test draws it; the first copy turned by the first angle about the
origin and moved by the first move, the second likewise; this pair is laid at i*h + j*v for
i, j in 0..2. Checked: no two parts overlap or come nearer than the separation; the pairs next
to each other along each pitch vector are exactly the separation apart; the utilisation equals
2 * area / |h x v|; a rectangle at separation 0 covers 100 %; the disc with its turned copy
comes no farther from the hexagonal density at any halving of the resolution, ending within 1.5 points of it,
never above it; the triangle ends within 1.5 points of 100 %.
"""

import math
import os
import sys

from shapely import affinity
from shapely.geometry import Point, Polygon
from shapely.ops import unary_union

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'support'))
import checked  # noqa: E402

TOLERANCE = 1e-4
HEXAGONAL = 100.0 * math.pi / (2.0 * math.sqrt(3.0))

PARTS = {
    'rectangle': Polygon([(0, 0), (40, 0), (40, 25), (0, 25)]),
    'triangle': Polygon([(0, 0), (40, 0), (0, 30)]),
    'ell': Polygon([(0, 0), (40, 0), (40, 15), (15, 15), (15, 40), (0, 40)]),
    # Chords within 2.4e-5 of the circle, well inside the tolerance of the distances.
    'disc': Point(20, 20).buffer(20, 512),
}


def placed(shape, angle, x, y):
    return affinity.translate(affinity.rotate(shape, angle, origin=(0, 0)), x, y)


def check(name, separation, resolution, v):
    problems = []
    shape = PARTS[name]
    pair = [placed(shape, v[0], v[1], v[2]), placed(shape, v[3], v[4], v[5])]
    h, w = (v[6], v[7]), (v[8], v[9])
    copies = {}
    for i in range(3):
        for j in range(3):
            dx, dy = i * h[0] + j * w[0], i * h[1] + j * w[1]
            for k, p in enumerate(pair):
                copies[(i, j, k)] = affinity.translate(p, dx, dy)
    keys = list(copies)
    # Arcs on chords: the disc's chords lie inside the true circle by at most r(1 - cos(pi/n)).
    slack = TOLERANCE + (20 * (1 - math.cos(math.pi / 2048)) * 2 if name == 'disc' else 0.0)
    for a in range(len(keys)):
        for b in range(a + 1, len(keys)):
            pa, pb = copies[keys[a]], copies[keys[b]]
            if pa.intersection(pb).area > 1e-9:
                problems.append(f'{keys[a]} and {keys[b]} overlap')
            elif pa.distance(pb) < separation - slack:
                problems.append(f'{keys[a]} and {keys[b]} are {pa.distance(pb):.6f} apart')
    first = unary_union([copies[(0, 0, 0)], copies[(0, 0, 1)]])
    for vector, along in ((h, (1, 0)), (w, (0, 1))):
        neighbour = unary_union([copies[(along[0], along[1], 0)], copies[(along[0], along[1], 1)]])
        d = first.distance(neighbour)
        if abs(d - separation) > slack:
            problems.append(f'pairs along {vector} are {d:.6f} apart, not {separation}')
    cross = abs(h[0] * w[1] - h[1] * w[0])
    expected = 2.0 * shape.area * 100.0 / cross if cross > 0 else 0.0
    if abs(expected - v[10]) > 1e-4 * max(1.0, expected) + (0.01 if name == 'disc' else 0.0):
        problems.append(f'utilisation {v[10]:.6f}, the vectors give {expected:.6f}')
    if name == 'rectangle' and separation == 0 and abs(v[10] - 100.0) > 1e-4:
        problems.append(f'rectangle covers {v[10]:.6f} %')
    if name == 'triangle' and separation == 0 and v[10] < 100.0 - 1.5:
        problems.append(f'triangle covers {v[10]:.6f} %')
    return problems


def main(path):
    failures = 0
    discs = []
    with open(path, encoding='utf-8') as f:
        for line in f:
            fields = line.split()
            if not fields:
                continue
            name, separation, resolution = fields[0], float(fields[1]), float(fields[2])
            values = [float(x) for x in fields[3:14]]
            for p in check(name, separation, resolution, values):
                print(f'{name} at {separation} (resolution {resolution}): {p}')
                failures += 1
            if name == 'disc' and separation == 0:
                discs.append((resolution, values[10]))
            print(f'{name} separation {separation} resolution {resolution}: {values[10]:.4f} %')
    discs.sort(reverse=True)
    for r, u in discs:
        if u > HEXAGONAL + 1e-6:
            print(f'disc at resolution {r} covers {u:.4f} %, above the hexagonal density')
            failures += 1
    if len(discs) < 4:
        print('fewer than four disc resolutions')
        failures += 1
    else:
        gaps = [HEXAGONAL - u for _, u in discs]
        # Each halving comes closer or stays; none moves away.
        closing = all(finer <= coarser + 1e-9 for coarser, finer in zip(gaps, gaps[1:]))
        if not closing or not gaps[-1] <= gaps[0] or gaps[-1] > 1.5:
            print(f'disc densities {[round(u, 4) for _, u in discs]} do not close on {HEXAGONAL:.4f}')
            failures += 1
    if failures:
        print(f'{failures} problems')
        return 1
    print('all grids hold')
    return 0


if __name__ == '__main__':
    sys.exit(checked.judged_file(sys.argv[1], lambda: main(sys.argv[1])))
