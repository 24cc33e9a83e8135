#!/usr/bin/python3
"""Checks the pairs that prepPreparePartTest writes with shapely, apart from the engine's maps:
each copy is its member's outline and lead lines turned by its angle about the origin and moved
to its position; no copy's outline or lead comes nearer the other copy's outline or lead than the
gap (less 1e-4, as the engine counts a travel under 1e-4 as a touch)."""

import json
import sys

from shapely import affinity
from shapely.geometry import LineString, Polygon

SLACK = 1e-4


def placed(shape, copy):
    return affinity.translate(affinity.rotate(shape, copy['angle'], origin=(0, 0)), copy['x'], copy['y'])


def main(path):
    faults = 0
    with open(path, encoding='utf-8') as f:
        pairs = json.load(f)
    for pair in pairs:
        gap = pair['gap']
        copies = [(placed(Polygon(c['outline']), c), [placed(LineString(l), c) for l in c['leads']])
                  for c in pair['copies']]
        for i, (outline, leads) in enumerate(copies):
            twin, twin_leads = copies[1 - i]
            for j, lead in enumerate(leads):
                for what, other in [('outline', twin)] + [('lead', l) for l in twin_leads]:
                    d = lead.distance(other)
                    if d < gap - SLACK:
                        print(f"{pair['pair']}: copy {i}'s lead {j} is {d:.6f} from its twin's {what}, {gap} due")
                        faults += 1
        if copies[0][0].distance(copies[1][0]) < gap - SLACK:
            print(f"{pair['pair']}: the copies' outlines are {copies[0][0].distance(copies[1][0]):.6f} apart")
            faults += 1
    print(f'{len(pairs)} pairs, {faults} faults')
    return 1 if faults or not pairs else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
