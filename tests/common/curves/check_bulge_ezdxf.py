"""Compares the kernel's bulge arithmetic with ezdxf.math on a grid of chords and bulges.

Usage: check_bulge_ezdxf.py <path of the bulge grid program>
"""
import math
import subprocess
import sys

from ezdxf.math import bulge_3_points, bulge_center, bulge_radius, bulge_to_arc


def close(a, b, scale):
    return abs(a - b) <= 1e-9 * max(1.0, scale)


def angle_close(a, b):
    d = (a - b) % (2 * math.pi)
    return min(d, 2 * math.pi - d) <= 1e-9


def main():
    out = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    failures = 0
    arcs = 0
    for line in out.splitlines():
        kind, *fields = line.split()
        v = [float(f) for f in fields]
        if kind == "arc":
            x0, y0, x1, y1, b, cx, cy, r, sweep, start = v
            p0, p1 = (x0, y0), (x1, y1)
            centre, a0, a1, radius = bulge_to_arc(p0, p1, b)
            theirs_sweep = (a1 - a0) % (2 * math.pi)
            # ezdxf always runs its arcs counter-clockwise, so a clockwise bulge starts at p1.
            theirs_start = a0 if b > 0 else a1
            other = bulge_center(p0, p1, b)
            scale = r
            checks = [
                close(cx, centre.x, scale) and close(cy, centre.y, scale),
                close(cx, other.x, scale) and close(cy, other.y, scale),
                close(r, radius, scale) and close(r, bulge_radius(p0, p1, b), scale),
                angle_close(sweep, theirs_sweep),
                angle_close(start, theirs_start),
            ]
            arcs += 1
        elif kind == "3p":
            x0, y0, x1, y1, mx, my, b = v
            theirs = bulge_3_points((x0, y0), (x1, y1), (mx, my))
            checks = [close(b, theirs, abs(b))]
        else:
            checks = [False]
        if not all(checks):
            failures += 1
            print("mismatch:", line, checks)
    print(f"{arcs} arcs compared, {failures} mismatches")
    return 1 if failures or arcs == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
