#!/usr/bin/env python3
"""Checks the sheet cutoffs of seeded random layouts with shapely: no cut segment meets a placed
outline; a cut end that meets a part stops the part-edge distance plus half the kerf short of it
along its line; every remnant rectangle is free of parts.

usage: check_cutoffs.py CUTOFF_PROBE [LAYOUTS]"""

import json
import math
import subprocess
import sys

from shapely.geometry import LineString, Point, Polygon

TOLERANCE = 2e-3   # the cuts are stored as 32-bit floats


def main():
    probe = sys.argv[1]
    count = sys.argv[2] if len(sys.argv) > 2 else '60'
    out = subprocess.run([probe, count], capture_output=True, text=True, check=True).stdout
    failures = []
    layouts = 0
    ends_checked = 0
    for line in out.splitlines():
        layout = json.loads(line)
        layouts += 1
        seed = layout['seed']
        parts = {p['id']: Polygon(p['outline']) for p in layout['parts']}
        keep = layout['partEdge'] + layout['kerf'] / 2
        for c in layout['cutoffs']:
            cut = LineString([c['start'], c['end']])
            for ident, poly in parts.items():
                if cut.intersects(poly):
                    failures.append('seed %d: cut %s meets part %d' % (seed, c, ident))
            length = cut.length
            if length < 1e-9:
                continue
            dx = (c['end'][0] - c['start'][0]) / length
            dy = (c['end'][1] - c['start'][1]) / length
            for key, point, sign in (('id1', c['start'], -1), ('id2', c['end'], 1)):
                ident = c[key]
                if ident not in parts:
                    continue
                ends_checked += 1
                reach = Point(point[0] + sign * dx * keep, point[1] + sign * dy * keep)
                gap = parts[ident].exterior.distance(reach)
                if gap > TOLERANCE:
                    failures.append('seed %d: the %s end of %s stops %.4f off the part %d plus its distance' %
                                    (seed, key, c, gap, ident))
        for r in layout['remnants']:
            rect = Polygon(r)
            for ident, poly in parts.items():
                if rect.intersection(poly).area > 1e-6:
                    failures.append('seed %d: remnant %s overlaps part %d' % (seed, r, ident))
    for f in failures[:40]:
        print(f)
    print('%d layouts, %d cut ends at parts checked, %d failures' % (layouts, ends_checked, len(failures)))
    return 1 if failures or ends_checked == 0 else 0


if __name__ == '__main__':
    sys.exit(main())
