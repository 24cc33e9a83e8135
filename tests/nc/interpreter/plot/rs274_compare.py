#!/usr/bin/env python3
"""Seeded plain programs (lines and arcs by I/J and by R, G90 and G91, G20 or G21, four decimals)
plotted by `tarnex-tool plot --moves` and interpreted by LinuxCNC's stand-alone rs274: the two
move lists must agree move for move, end points and centres within rs274's printed precision.
Some begin with the safety block of a generic post ("G21 G17 G40 G49 G80 G90") and are plotted
with a generic (machine type 11) configuration, whose lenient reading passes over G49 and G80.
usage: rs274_compare.py TARNEX_TOOL [RS274_DIR]   (exit 77 when rs274 is not installed)"""
import math
import os
import random
import re
import subprocess
import sys
import tempfile

METRIC = 25.399999618530273


GENERIC_CONFIG = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "data", "config",
                              "v64_generic.CFG")


def program(rng, metric, safety_block=False):
    unit = METRIC if metric else 1.0
    units = "G21" if metric else "G20"
    start = [f"{units} G17 G40 G49 G80 G90"] if safety_block else [units, "G90"]
    lines = start + [f"G00 X{20 * unit:.4f} Y{20 * unit:.4f}", "F100"]
    x, y = 20.0, 20.0
    absolute = True
    for _ in range(60):
        if rng.random() < 0.1:
            absolute = not absolute
            lines.append("G90" if absolute else "G91")
        nx = round(min(30.0, max(10.0, x + rng.uniform(-3, 3))), 4)
        ny = round(min(30.0, max(10.0, y + rng.uniform(-3, 3))), 4)
        if math.hypot(nx - x, ny - y) < 0.01:
            continue

        def word(v, v0):
            return f"{(v if absolute else v - v0) * unit:.4f}"

        kind = rng.random()
        if kind < 0.15:
            lines.append(f"G00 X{word(nx, x)} Y{word(ny, y)}")
        elif kind < 0.5:
            lines.append(f"G01 X{word(nx, x)} Y{word(ny, y)}")
        elif kind < 0.8:
            # A centre off the chord's bisector would not be an arc: put it on the bisector.
            mx, my = (x + nx) / 2, (y + ny) / 2
            d = rng.uniform(-1.5, 1.5)
            cx, cy = mx - d * (ny - y), my + d * (nx - x)
            i, j = round((cx - x) * unit, 4), round((cy - y) * unit, 4)
            # Keep the end on the circle within the precision of the words.
            r = math.hypot(i, j) / unit
            a = math.atan2(ny - (y + j / unit), nx - (x + i / unit))
            nx, ny = round(x + i / unit + r * math.cos(a), 4), round(y + j / unit + r * math.sin(a), 4)
            if not (10 <= nx <= 30 and 10 <= ny <= 30) or math.hypot(nx - x, ny - y) < 0.01:
                continue
            g = rng.choice(["G02", "G03"])
            lines.append(f"{g} X{word(nx, x)} Y{word(ny, y)} I{i:.4f} J{j:.4f}")
        else:
            chord = math.hypot(nx - x, ny - y)
            r = round(chord / 2 * rng.uniform(1.05, 3), 4)
            g = rng.choice(["G02", "G03"])
            lines.append(f"{g} X{word(nx, x)} Y{word(ny, y)} R{r * unit:.4f}")
        x, y = nx, ny
    lines.append("M30")
    return "\n".join(lines) + "\n"


def ours(tool, path, unit, config=None):
    out = subprocess.run([tool, "plot", path, "--moves"] + (["--config", config] if config else []),
                         capture_output=True, text=True)
    if out.returncode != 0:
        raise SystemExit(f"tarnex-tool plot {path}: {out.stderr}")
    moves = []
    for line in out.stdout.splitlines():
        f = line.split()
        if f and f[0] in ("STRAIGHT_TRAVERSE", "STRAIGHT_FEED"):
            moves.append((f[0], float(f[1]) * unit, float(f[2]) * unit))
        elif f and f[0] == "ARC_FEED":
            moves.append((f[0], float(f[1]) * unit, float(f[2]) * unit, float(f[3]) * unit, float(f[4]) * unit,
                          -1 if f[5] == "cw" else 1))
    return moves


def theirs(rs274, path, work):
    table = os.path.join(work, "tool.tbl")
    with open(table, "w") as f:
        f.write("T1 P1 D0.1 ;\n")
    result = os.path.join(work, "out.txt")
    # rs274 maps its tool table through $HOME/.tool.mmap: runs sharing a HOME truncate each other's map
    # (SIGBUS), so each run keeps it in its own work folder.
    env = dict(os.environ, LD_LIBRARY_PATH=os.path.join(os.path.dirname(os.path.dirname(rs274)), "lib"), HOME=work)
    subprocess.run([rs274, "-t", table, "-g", path, result], stdin=subprocess.DEVNULL, capture_output=True, env=env,
                   check=True)
    moves = []
    for line in open(result):
        m = re.search(r"(STRAIGHT_TRAVERSE|STRAIGHT_FEED|ARC_FEED)\(([^)]*)\)", line)
        if not m:
            continue
        v = [float(t) for t in m.group(2).split(",")]
        if m.group(1) == "ARC_FEED":
            moves.append((m.group(1), v[0], v[1], v[2], v[3], 1 if v[4] > 0 else -1))
        else:
            moves.append((m.group(1), v[0], v[1]))
    return moves


def main():
    tool = sys.argv[1]
    folder = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
        os.environ.get("XDG_CACHE_HOME", os.path.expanduser("~/.cache")), "tarnex", "rs274")
    rs274 = os.path.join(folder, "usr", "bin", "rs274")
    if not os.access(rs274, os.X_OK):
        print(f"rs274 is not installed in {folder} (tools: get-rs274.sh): skipped")
        return 77
    rng = random.Random(20261217)
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        for n in range(16):
            metric = n % 2 == 1
            generic = n >= 12
            text = program(rng, metric, generic)
            path = os.path.join(work, f"p{n}.ngc")
            with open(path, "w") as f:
                f.write(text)
            a = ours(tool, path, METRIC if metric else 1.0, GENERIC_CONFIG if generic else None)
            b = theirs(rs274, path, work)
            # rs274 prints four decimals; our values are rounded the same way before comparing.
            tolerance = 0.00005 + 1e-6
            if len(a) != len(b):
                print(f"program {n}: {len(a)} moves against {len(b)}")
                failures += 1
                continue
            for k, (p, q) in enumerate(zip(a, b)):
                same = p[0] == q[0] and all(abs(u - v) <= tolerance for u, v in zip(p[1:5], q[1:5]))
                if same and p[0] == "ARC_FEED":
                    same = p[5] == q[5]
                if not same:
                    print(f"program {n}, move {k + 1}: ours {p} rs274 {q}")
                    failures += 1
                    break
    print("ok" if failures == 0 else f"{failures} programs differ")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
