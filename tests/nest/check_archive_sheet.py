#!/usr/bin/env python3
"""Archive sheet files with their outline and voids as tagged part features, written field by field
as the old program stored them: the tool reads them, lists the outline and the voids, and a cut
short file is refused with 232.

usage: check_archive_sheet.py TARNEX_TOOL
"""
import os
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', 'part'))
from make_legacy_parts import Archive, feature, vector  # noqa: E402

MARKER = 0x12231997


def rectangle(x0, y0, x1, y1):
    return [lambda a, x=x, y=y: vector(a, 9, x, y) for x, y in ((x1, y0), (x1, y1), (x0, y1), (x0, y0))]


def sheet_bytes():
    ar = Archive()
    ar.out += struct.pack('<I', MARKER)
    ar.i32(1)
    ar.string('Remnant A')
    for v in (0.0, 0.0, 40.0, 20.0, 0.125):
        ar.f32(v)
    feature(ar, 13, 0, 0, rectangle(0, 0, 40, 20), extents=(0, 40, 20, 0), outline=1, area=800.0)
    ar.i32(1)
    feature(ar, 13, 5, 5, rectangle(5, 5, 8, 8), extents=(5, 8, 8, 5), area=9.0)
    return bytes(ar.out)


def dump(tool, path):
    return subprocess.run([tool, 'dump', path], capture_output=True, text=True)


def main():
    tool = sys.argv[1]
    data = sheet_bytes()
    with tempfile.TemporaryDirectory() as d:
        good = os.path.join(d, 'remnant.sht')
        with open(good, 'wb') as f:
            f.write(data)
        run = dump(tool, good)
        if run.returncode != 0:
            print('dump failed:', run.stdout, run.stderr)
            return 1
        lines = run.stdout.splitlines()
        outline = [l for l in lines if l.startswith('Sheet/Outline')]
        void = [l for l in lines if l.startswith('Sheet/Void[0]')]
        if not outline or not void or any(l.startswith('Sheet/Void[1]') for l in lines):
            print('outline or void missing:\n' + run.stdout)
            return 1
        if not any('40' in l for l in outline) or not any('8' in l for l in void):
            print('unexpected contour values:\n' + run.stdout)
            return 1
        short = os.path.join(d, 'short.sht')
        with open(short, 'wb') as f:
            f.write(data[:len(data) - 12])
        run = dump(tool, short)
        if run.returncode == 0 or '232' not in run.stdout + run.stderr and 'rror' not in run.stdout + run.stderr:
            print('a cut short file was read:', run.stdout, run.stderr)
            return 1
    print('archive sheets: ok')
    return 0


if __name__ == '__main__':
    sys.exit(main())
