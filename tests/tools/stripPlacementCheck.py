#!/usr/bin/python3
"""Checks a strip layout of tarnex-tool nest-strip against its instance with shapely.

Each placed item is rebuilt from the instance's polygon, turned by the reported angle about the
origin and moved by (x, y). No two may overlap deeper than 1e-6 of the strip width (overlap area
over the longest side of the overlap's box), every one must lie inside the strip (0 <= y <= width,
x >= 0) within that tolerance, each angle must be one its item allows, and each item must be
placed as often as its demand.
"""

import collections
import json
import os
import sys

from shapely import affinity
from shapely.geometry import Polygon

# The engine's layout check measures overlaps and angles the same way, GEOS's shared-edge answers
# included.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'engine', 'layouts'))
from layoutCheck import allowed, depth  # noqa: E402


def check(instance_path, placements_path):
    with open(instance_path) as f:
        instance = json.load(f)
    with open(placements_path) as f:
        layout = json.load(f)
    width = float(instance['strip_height'])
    tolerance = 1e-6 * width
    items = {item['id']: item for item in instance['items']}
    placed = []
    counts = collections.Counter()
    for p in layout['items']:
        item = items[p['item']]
        angles = item.get('allowed_orientations') or [0.0]
        if not allowed(p['angle'], angles):
            sys.exit(f"item {p['item']} at {p['angle']} degrees, which it does not allow ({angles})")
        shape = Polygon(item['shape']['data'])
        shape = affinity.translate(affinity.rotate(shape, p['angle'], origin=(0, 0)), p['x'], p['y'])
        x0, y0, x1, y1 = shape.bounds
        if y0 < -tolerance or y1 > width + tolerance or x0 < -tolerance:
            sys.exit(f"item {p['item']} at ({p['x']}, {p['y']}) leaves the strip: {shape.bounds}")
        placed.append((p['item'], shape))
        counts[p['item']] += 1
    for item_id, item in items.items():
        if counts[item_id] != item['demand']:
            sys.exit(f'item {item_id} placed {counts[item_id]} times, its demand is {item["demand"]}')
    for i, (a_id, a) in enumerate(placed):
        for b_id, b in placed[i + 1:]:
            if not a.intersects(b):
                continue
            deep = depth(a, b)
            if deep > tolerance:
                sys.exit(f'items {a_id} and {b_id} overlap {deep} deep')
    print(f'{len(placed)} items inside the strip, none overlapping')


if __name__ == '__main__':
    check(sys.argv[1], sys.argv[2])
