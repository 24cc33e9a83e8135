#!/usr/bin/env python3
"""An independent model of the run-time estimate's closed forms, written from their formulas,
compared with what the program computes over a grid of inputs (runtime_model_grid)."""
import math
import subprocess
import sys


def jerk_limited(D, V, T, A):
    J = A / T
    e = math.sqrt(V / J)
    jerk_only = 4 * (D / (2 * J)) ** 0.333333
    if T > e:
        return jerk_only if V > D / (2 * e) else D / V + 2 * e
    f = (T * A + math.sqrt((T * A) ** 2 + 4 * A * D)) / (2 * A)
    if 2 * T > f:
        return jerk_only
    if (f - T) * A > V:
        return (V - T * A) / A + D / V + 2 * T
    return 2 * f


def ramp(D, V, T):
    if D == 0 or V == 0 or T == 0:
        return 0.0
    J = V / (T - 0.036)
    if D > V * T:
        return D / V + T
    if D > 2 * J * 0.036 ** 2:
        return math.sqrt(4 * D / J + 0.001296) + 0.036
    return 2 * (4 * D * 0.036 / J) ** 0.33333


def pmac(D, V, A, Ts, heavy, fast, min_blend=20.0, jerk=8000.0):
    limit = jerk * 2 * (Ts / 1000) ** 3
    if heavy and D > 8:
        A *= 0.7
    if D < limit:
        t = Ts
        if fast:
            t = max(min_blend / 2, min(Ts, 1000 * (D / (2 * jerk)) ** 0.333333))
        ts = int(t + 0.5)
        return 4 * t / 1000, 2 * ts, ts
    ts = int(Ts + 0.5)
    o = V / A - Ts
    if D < (3 * Ts * o + o * o + 2 * Ts * Ts) * A:
        o2 = (math.sqrt(4 * D / A + Ts * Ts) - 3 * Ts) / 2
        return (2 * o2 + 4 * Ts) / 1000, int(o2 + 0.5) + 2 * ts, ts
    return (D / V + Ts + V / A) / 1000, int(o + 0.5) + 2 * ts, ts


def look_ahead(v, k, L):
    if v == 0 or k == 0 or L == 0:
        return 0.0
    if L < v * v / k:
        return 2 * math.sqrt(L / k)
    return (1 - 0.5 / v) * ((v - 0.5) / k) + L / v


def close(a, b):
    return abs(a - b) <= 1e-12 * max(1.0, abs(b))


def main():
    out = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    failures = 0
    cases = 0
    for line in out.splitlines():
        kind, *f = line.split()
        cases += 1
        if kind == 'jerk':
            D, V, T, A, got = map(float, f)
            ok = close(got, jerk_limited(D, V, T, A))
        elif kind == 'ramp':
            D, V, T, got = map(float, f)
            ok = close(got, ramp(D, V, T))
        elif kind == 'pmac':
            D, V, g, Ts = map(float, f[:4])
            heavy, fast = int(f[4]), int(f[5])
            got, ta, ts = float(f[6]), int(f[7]), int(f[8])
            want = pmac(D, V, g / 2590.08, Ts, heavy, fast)
            ok = close(got, want[0]) and (ta, ts) == want[1:]
        else:
            v, k, L, got = map(float, f)
            ok = close(got, look_ahead(v, k, L))
        if not ok:
            failures += 1
            if failures <= 10:
                print('differs:', line)
    print(f'{cases} cases, {failures} differ')
    return 1 if failures or cases == 0 else 0


if __name__ == '__main__':
    sys.exit(main())
