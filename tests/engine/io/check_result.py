#!/usr/bin/env python3
"""Checks a UNIFIED result file against the geometry files of its parts (python3-shapely, ezdxf).

Each instance is rebuilt from its part's file (".prf" read here, ".dxf" through ezdxf) turned by
ANGLE about the drawing's origin and moved to XMATRIX, YMATRIX (MIRROR flips it in x first). Then:
XLL and YLL are the lower left corner of the rebuilt instance's box; no two instances overlap or
come closer than the CLEARANCE less 1e-4; every instance lies inside its sheet (the rectangle
LENGTH x WIDTH, or the drawn sheet's outline); TOTAL_PART_AREA is the instances' net area to
1e-3 relative; UTILIZATION is TOTAL_PART_AREA / SHEET_AREA to the hundredth; a layout's SEQUENCE
RESULT, when there is one, cuts every instance of the layout once.

usage: check_result.py RESULT.nop DATA-FOLDER
       check_result.py --nest RUNNER DATA-FOLDER   runs the nest into a temporary folder, checks
                                                   it, and checks that a shifted instance fails"""

import math
import os
import re
import subprocess
import sys
import tempfile

from shapely import affinity
from shapely.geometry import Polygon, box
from shapely.ops import unary_union

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_dxf_loops import chain, ezdxf_items, same  # noqa: E402

SAGITTA = 1e-5  # arcs are drawn as chords at most this far inside them


def parse_groups(text):
    """The parenthesised groups as nested [key, value or list of children]."""
    root, stack = [], []
    cur = root
    i = 0
    while i < len(text):
        c = text[i]
        if c == "(":
            m = re.match(r"\(\s*([^\s()]+)", text[i:])
            node = [m.group(1), ""]
            cur.append(node)
            stack.append((cur, node))
            cur = []
            node.append(cur)
            i += m.end()
            continue
        if c == ")":
            parent, node = stack.pop()
            node[1] = node[1].strip()
            cur = parent
        elif stack:
            stack[-1][1][1] += c
        i += 1
    return root


def children(node, key):
    return [n for n in node[2] if n[0] == key]


def value(node, key):
    found = children(node, key)
    return found[0][1] if found else None


def arc_points(cx, cy, r, a0, sweep):
    step = 2 * math.acos(max(-1.0, 1 - SAGITTA / r)) if r > SAGITTA else math.pi
    n = max(2, int(math.ceil(abs(sweep) / step)))
    return [(cx + r * math.cos(a0 + sweep * k / n), cy + r * math.sin(a0 + sweep * k / n)) for k in range(1, n + 1)]


def circle_ring(cx, cy, r):
    return arc_points(cx, cy, r, 0.0, 2 * math.pi)


def prf_rings(path):
    """Outer and inner rings of a part geometry text file: boundaries, holes."""
    outers, holes, kind, ring, cur = [], [], None, None, None
    with open(path) as f:
        for raw in f:
            words = raw.replace(",", " ").split()
            if not words:
                continue
            w = words[0]
            if raw.startswith("BOUNDARIES"):
                kind = outers
            elif raw.startswith("HOLES"):
                kind = holes
            elif raw.startswith(("PUNCH", "QUALITY", "LEADENT")):
                kind = None
            elif w == "STARTPT":
                cur = (float(words[1]), float(words[2]))
                ring = [cur]
            elif w == "VLINE" and ring is not None:
                cur = (float(words[1]), float(words[2]))
                ring.append(cur)
            elif w == "VARC" and ring is not None:
                cx, cy, s = map(float, words[1:4])
                pts = arc_points(cx, cy, math.hypot(cur[0] - cx, cur[1] - cy), math.atan2(cur[1] - cy, cur[0] - cx), s)
                ring.extend(pts)
                cur = pts[-1]
            elif w == "VCIRCLE" and kind is not None:
                kind.append(circle_ring(*map(float, words[1:4])))
            elif w == "END" and len(words) > 1 and words[1].startswith("PROFILE"):
                if ring and kind is not None:
                    kind.append(ring)
                ring = None
    return outers, holes


def loop_ring(loop):
    if len(loop) == 1 and loop[0].kind == "circle":
        return None
    pts = []
    for k, it in enumerate(loop):
        segs = it.segments
        if not pts:
            nxt = loop[k + 1] if k + 1 < len(loop) else None
            rev = nxt is not None and not (same(it.end(), nxt.start()) or same(it.end(), nxt.end()))
        else:
            rev = not same(it.start(), pts[-1]) and same(it.end(), pts[-1])
        if rev:
            segs = [(q, p, -s, r) for p, q, s, r in reversed(segs)]
        for p, q, s, r in segs:
            if not pts:
                pts.append(p)
            if s:
                mx, my = (p[0] + q[0]) / 2, (p[1] + q[1]) / 2
                d = math.sqrt(max(0.0, r * r - ((q[0] - p[0]) ** 2 + (q[1] - p[1]) ** 2) / 4))
                nx, ny = -(q[1] - p[1]), q[0] - p[0]
                ln = math.hypot(nx, ny)
                sign = 1 if (s > 0) == (abs(s) < math.pi) else -1
                cx, cy = mx + sign * nx / ln * d, my + sign * ny / ln * d
                pts.extend(arc_points(cx, cy, r, math.atan2(p[1] - cy, p[0] - cx), s))
            else:
                pts.append(q)
    return pts


def dxf_rings(path):
    """Outer and inner rings of a drawing: its outline and hole layers; the largest is the outline."""
    outers, holes = [], []
    for c, items in ezdxf_items(path).items():
        if c not in (0, 1):
            continue
        closed, _ = chain(items)
        for loop in closed:
            circle = len(loop) == 1 and loop[0].kind == "circle"
            ring = circle_ring(*loop[0].centre, loop[0].radius) if circle else loop_ring(loop)
            (outers if c == 0 else holes).append(ring)
    outers.sort(key=lambda r: -Polygon(r).area)
    return outers[:1], holes + outers[1:]


def find_without_case(path):
    """The existing file a name stands for, looked up folder by folder without letter case, as
    the engine finds a job's lower-cased names."""
    if os.path.exists(path):
        return path
    head, tail = os.path.split(path)
    if not tail or head == path:
        return path
    folder = find_without_case(head)
    if os.path.isdir(folder):
        for entry in os.listdir(folder):
            if entry.lower() == tail.lower():
                return os.path.join(folder, entry)
    return path


def part_polygon(data, name):
    path = find_without_case(os.path.join(data, name))
    outers, holes = prf_rings(path) if name.lower().endswith(".prf") else dxf_rings(path)
    return Polygon(outers[0], [h for h in holes])


def check(result, data):
    with open(result) as f:
        tree = parse_groups(f.read())
    params = next(n for n in tree if n[0] == "PARAMETERS")
    clearance = float(value(params, "CLEARANCE"))
    layouts = next(n for n in tree if n[0] == "LAYOUTLIST")
    problems, shapes = [], {}
    for lay in children(layouts, "LAYOUT"):
        number = value(lay, "NUMBER")
        sheet = children(lay, "SHEET")[0]
        sname = value(sheet, "NAME")
        if value(sheet, "SHAPE") == "R":
            region = box(0, 0, float(value(sheet, "LENGTH")), float(value(sheet, "WIDTH")))
        else:
            region = part_polygon(data, sname)
        placed, net = [], 0.0
        for torch in children(lay, "TORCH"):
            for part in children(torch, "PART"):
                name = value(part, "NAME")
                if name not in shapes:
                    shapes[name] = part_polygon(data, name)
                for inst in children(part, "INSTANCE"):
                    g = shapes[name]
                    if value(inst, "MIRROR") == "YES":
                        g = affinity.scale(g, -1, 1, origin=(0, 0))
                    g = affinity.rotate(g, float(value(inst, "ANGLE")), origin=(0, 0))
                    g = affinity.translate(g, float(value(inst, "XMATRIX")), float(value(inst, "YMATRIX")))
                    ident = value(inst, "IDENTIFIER")
                    x0, y0 = g.bounds[0], g.bounds[1]
                    if abs(x0 - float(value(inst, "XLL"))) > 1e-3 or abs(y0 - float(value(inst, "YLL"))) > 1e-3:
                        problems.append(f"layout {number} instance {ident}: box corner ({x0:.4f}, {y0:.4f}), "
                                        f"XLL/YLL ({value(inst, 'XLL')}, {value(inst, 'YLL')})")
                    if not region.buffer(1e-6).contains(g):
                        problems.append(f"layout {number} instance {ident} of {name} lies outside sheet {sname}")
                    placed.append((ident, g))
                    net += g.area
        for i in range(len(placed)):
            for j in range(i + 1, len(placed)):
                a, b = placed[i][1], placed[j][1]
                d = a.distance(b)
                if a.intersection(b).area > 1e-9 or d < clearance - 1e-4:
                    problems.append(f"layout {number}: instances {placed[i][0]} and {placed[j][0]} are {d:.5f} apart "
                                    f"(clearance {clearance})")
        for seq in children(lay, "SEQUENCE"):
            order = [int(re.search(r"PART ID (-?\d+)", c[1]).group(1)) for c in children(seq, "SEQUENCE")]
            if sorted(order) != sorted(int(i) for i, _ in placed):
                problems.append(f"layout {number}: the sequence {order} does not cut each instance once")
        total = float(value(lay, "TOTAL_PART_AREA"))
        if abs(total - net) > 1e-3 * max(net, 1e-9):
            problems.append(f"layout {number}: TOTAL_PART_AREA {total}, the instances' net area {net:.6f}")
        sheet_area = float(value(lay, "SHEET_AREA"))
        util = float(value(sheet, "UTILIZATION").split()[0])
        if abs(util - total / sheet_area * 100.0) > 0.01 + 1e-9:
            problems.append(f"layout {number}: UTILIZATION {util}, TOTAL_PART_AREA / SHEET_AREA "
                            f"{total / sheet_area * 100.0:.4f}")
    return problems, sum(len(children(t, "INSTANCE")) for lay in children(layouts, "LAYOUT")
                         for torch in children(lay, "TORCH") for t in children(torch, "PART"))


def shifted(text):
    """The result with its first instance moved onto its second."""
    xs = [m for m in re.finditer(r"\(XMATRIX\t\t([-0-9.]+)\)", text)]
    ys = [m for m in re.finditer(r"\(YMATRIX\t\t([-0-9.]+)\)", text)]
    if len(xs) < 2:
        return None
    text = text[:xs[0].start(1)] + xs[1].group(1) + text[xs[0].end(1):]
    ys = [m for m in re.finditer(r"\(YMATRIX\t\t([-0-9.]+)\)", text)]
    return text[:ys[0].start(1)] + ys[1].group(1) + text[ys[0].end(1):]


def main():
    if sys.argv[1] == "--nest":
        runner, data = sys.argv[2], sys.argv[3]
        with tempfile.TemporaryDirectory() as out:
            subprocess.run([runner, data, out], check=True)
            result = os.path.join(out, "nest.nop")
            problems, count = check(result, data)
            for p in problems:
                print(p)
            if problems:
                return 1
            print(f"{result}: {count} instances check out")
            with open(result) as f:
                bad = shifted(f.read())
            with open(result, "w") as f:
                f.write(bad)
            problems, _ = check(result, data)
            if not problems:
                print("a shifted instance went unnoticed")
                return 1
            print("a shifted instance is found:", problems[0])
            return 0
    problems, count = check(sys.argv[1], sys.argv[2])
    for p in problems:
        print(p)
    print(f"{sys.argv[1]}: {count} instances, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
