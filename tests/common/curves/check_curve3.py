"""Samples of random 3D arcs through three points, and of their reversals, lie on the circle
through those points (centre and radius found here with numpy-free vector algebra), to 1e-9."""
import subprocess
import sys


def sub(a, b): return [a[i] - b[i] for i in range(3)]
def dot(a, b): return sum(a[i] * b[i] for i in range(3))
def cross(a, b): return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def circle(p0, pm, p1):
    a, b = sub(pm, p0), sub(p1, p0)
    n = cross(a, b)
    nn = dot(n, n)
    # The circumcentre: p0 + (|a|^2 (b x n) + |b|^2 (n x a)) / (2 |n|^2).
    t1, t2 = cross(b, n), cross(n, a)
    c = [p0[i] + (dot(a, a) * t1[i] + dot(b, b) * t2[i]) / (2 * nn) for i in range(3)]
    return c, dot(sub(p0, c), sub(p0, c)) ** 0.5, n, nn ** 0.5


def main(probe):
    out = subprocess.run([probe], check=True, capture_output=True, text=True).stdout.splitlines()
    worst = 0.0
    for line in out:
        left, right = line.split("|")
        v = [float(x) for x in left.split()]
        s = [float(x) for x in right.split()]
        c, r, n, nl = circle(v[0:3], v[3:6], v[6:9])
        scale = max(1.0, r)
        worst = max(worst, abs(dot(sub(s, c), sub(s, c)) ** 0.5 - r) / scale, abs(dot(sub(s, c), n) / nl) / scale)
    print(f"{len(out)} samples, worst relative distance from the circle {worst:.3g}")
    return 0 if out and worst <= 1e-9 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
