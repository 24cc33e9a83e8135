#!/usr/bin/env python3
"""Writes older binary part files, laid out field by field as the old program stored them.

usage: make_legacy_parts.py OUTDIR

Each file exercises the upgrades of its version and of the feature and element schemas it holds;
tests/part/PartArchiveTest.cpp checks what the reader makes of them.
"""
import os
import struct
import sys


class Archive:
    """The object format: class tags with schemas, objects counted with the classes from 1."""

    def __init__(self):
        self.out = bytearray()
        self.classes = {}
        self.count = 1

    def u8(self, v): self.out += struct.pack('<B', v)
    def i16(self, v): self.out += struct.pack('<h', v)
    def u16(self, v): self.out += struct.pack('<H', v)
    def i32(self, v): self.out += struct.pack('<i', v)
    def f32(self, v): self.out += struct.pack('<f', v)
    def f64(self, v): self.out += struct.pack('<d', v)

    def string(self, s):
        data = s.encode('cp1252')
        assert len(data) < 255
        self.u8(len(data))
        self.out += data

    def time(self, seconds): self.i32(seconds)

    def null(self): self.u16(0)

    def begin(self, name, schema):
        if name in self.classes:
            self.u16(0x8000 | self.classes[name])
        else:
            self.u16(0xFFFF)
            self.u16(schema)
            self.u16(len(name))
            self.out += name.encode('ascii')
            self.classes[name] = self.count
            self.count += 1
        self.count += 1


def vector(ar, schema, x, y, g=1, opts=0, f=-100, cx=0.0, cy=0.0, tol=0.001, org=(0.0, 0.0), process=0,
           ramps=None, lead=None, weld=None, dwell=0.0):
    ar.begin('CVector', schema)
    ar.u8(g)
    ar.u8(opts & 0xFF)
    ar.i16(f)
    for v in (x, y, cx, cy, tol):
        ar.f32(v)
    ar.u16(0)
    ar.u16(0)
    if schema >= 2:
        ar.f32(org[0])
        ar.f32(org[1])
    if schema == 3 or (schema >= 4 and opts & 0x40):
        for r in ramps or (None, None):
            ramp(ar, *r) if r else ar.null()
    if schema >= 5:
        ar.u8((opts >> 8) & 0xFF)
        ar.u8(process)
    if schema >= 7 and opts & 0x800 and opts & 0x1000:
        lead(ar)
    if schema >= 8 and opts & 0x2000:
        weld(ar)
    if schema >= 9:
        ar.f32(dwell)


def ramp(ar, schema, segments=3, length=0.02, aux=1):
    ar.begin('CRampSEData', schema)
    ar.i16(segments)
    ar.f32(length)
    ar.f32(1.0)
    ar.i32(0)
    for v in (80, 50, 20, 0, 0):
        ar.i32(v)
    if schema >= 2:
        ar.i32(aux)


def square(ar, schema, x0, y0, size, **kw):
    for x, y in ((x0 + size, y0), (x0 + size, y0 + size), (x0, y0 + size), (x0, y0)):
        vector(ar, schema, x, y, **kw)


def feature(ar, schema, x, y, elements, typ=1, opt=0, ccw=0, extents=(0, 0, 0, 0), lead_point=None, lead_ins=(),
            lead_out=(0.0, 0), ramps=(None, None), li=None, outline=0, etch=None, lo=None, lead_outs=(), area=0.0):
    ar.begin('CPartFeature', schema)
    ar.u8(typ)
    ar.i16(opt & 0xFFFF)
    ar.i32(0)
    ar.i32(ccw)
    ar.f32(x)
    ar.f32(y)
    ar.i32(len(elements))
    for e in elements:
        e(ar)
    if schema >= 2:
        for v in extents:
            ar.f32(v)
        ar.i32(0)
        lx, ly = lead_point or (x, y)
        ar.f32(lx)
        ar.f32(ly)
        ar.i32(len(lead_ins))
        for e in lead_ins:
            e(ar)
    if schema >= 3:
        ar.f32(lead_out[0])
        ar.i32(lead_out[1])
    if schema in (4, 5):
        for r in ramps:
            ramp(ar, *r) if r else ar.null()
    elif schema >= 6:
        if opt & 0x10:
            ramp(ar, *ramps[0])
        if opt & 0x20:
            ramp(ar, *ramps[1])
    if schema >= 5:
        custom, name, length, angle, exact, feed = li or (0, '', 0.0, 90, 0, -100)
        ar.i32(custom)
        ar.string(name)
        ar.f32(length)
        ar.i32(angle)
        ar.i32(exact)
        ar.i16(feed)
    if schema >= 8:
        ar.i32(outline)
    if opt & 0x4000:
        etch(ar)
    if schema >= 10:
        custom, name, dist, angle, sx, sy = lo or (0, '', 0.0, 0.0, 0.0, 0.0)
        ar.i32(custom)
        ar.string(name)
        for v in (dist, angle, sx, sy):
            ar.f32(v)
        ar.i32(len(lead_outs))
        for e in lead_outs:
            e(ar)
    if schema >= 11:
        ar.f64(area)


def part(version, features, outline, header=0x11, arc_tol=0.01, rotation=90, lead_template=(), area=0.0,
         raw_area=0.0, pre=(), setup=None):
    ar = Archive()
    if version > 0:
        ar.u8(0x99)
        ar.i32(version)
    ar.u8(header)
    ar.string('C:\\Parts\\old.prt')
    ar.string('C:\\Cad\\old.dxf')
    ar.time(946684800)
    ar.string('MS 0.125')
    for v in (1, 0, 0, 0, rotation):
        ar.i32(v)
    ar.f32(arc_tol)
    for v in (0, 0, 0):
        ar.i32(v)
    for v in (0.0, 0.0, 4.0, 4.0):
        ar.f32(v)
    if version >= 1:
        ar.i32(1)
        ar.i32(120)
        ar.f32(0.05)
        ar.i32(100)
        ar.f32(0.25)
        ar.i32(90)
    ar.i32(len(features))
    for f in features:
        f(ar)
    outline(ar)
    if version >= 2:
        ar.i32(len(lead_template))
        for e in lead_template:
            e(ar)
    if version >= 3:
        ar.f64(area)
    if version >= 6:
        ar.i32(1)
        ar.f32(0.4)
    lines = setup or ['line %d' % (i + 1) for i in range(10)]
    if version >= 7:
        for s in lines[:3]:
            ar.string(s)
    if version >= 8:
        ar.i32(0)
        ar.f32(0.1)
        ar.f32(0.3)
    if version >= 9:
        ar.f32(0.0)
        ar.f32(0.0)
    if version >= 10:
        ar.i32(len(pre))
        for f in pre:
            f(ar)
    if version >= 12:
        ar.f64(raw_area)
    if version >= 13:
        for s in lines[3:]:
            ar.string(s)
    if version >= 15:
        ar.f32(0.2)
        ar.i32(45)
    if version >= 16:
        ar.i32(1)
    return bytes(ar.out)


def v0():
    # Version 0, features of schema 1 with elements of schema 3: two ramp slots always stored.
    el = lambda ar, x, y: vector(ar, 3, x, y, ramps=((1,), None))
    hole = lambda ar: feature(ar, 1, 1, 1, [lambda a, p=p: el(a, *p) for p in ((2, 1), (2, 2), (1, 2), (1, 1))])
    outline = lambda ar: feature(ar, 1, 0, 0, [lambda a, p=p: el(a, *p) for p in ((4, 0), (4, 4), (0, 4), (0, 0))])
    return part(0, [hole], outline, header=0x05)


def v6():
    # Features of schema 4 with both ramp slots, elements of schema 5 with the old feed and process.
    el = lambda ar, x, y, opts=0: vector(ar, 5, x, y, f=9999, process=9, opts=opts)
    lead = lambda ar: vector(ar, 5, 1, 1, f=40, opts=0x1 | 0x2)
    hole = lambda ar: feature(ar, 4, 1, 1, [lambda a, p=p: el(a, *p) for p in ((2, 1), (2, 2), (1, 2), (1, 1))],
                              typ=9, opt=0x10, extents=(1, 2, 2, 1), lead_point=(1.5, 1.5), lead_ins=[lead],
                              ramps=((2,), None))
    outline = lambda ar: feature(ar, 4, 0, 0, [lambda a, p=p: el(a, *p) for p in ((4, 0), (4, 4), (0, 4), (0, 0))],
                                 extents=(0, 4, 4, 0), ramps=((2,), (2,)))
    return part(6, [hole], outline, area=3.0)


def v11():
    # Features of schema 7 (no outline flag stored), elements of schema 8 with the dwell in OrgX.
    def hole(ar):
        elements = [lambda a: vector(a, 8, 2, 1, org=(0.5, 0.0)),
                    lambda a: vector(a, 8, 2, 2, opts=0x4, org=(0.7, 0.0)),
                    lambda a: vector(a, 8, 1, 2),
                    lambda a: vector(a, 8, 1, 1)]
        feature(ar, 7, 1, 1, elements, ccw=0, extents=(1, 2, 2, 1), li=(0, '', 0.2, 90, 0, -100))
    outline = lambda ar: feature(ar, 7, 0, 0, [lambda a, p=p: vector(a, 8, *p) for p in
                                               ((4, 0), (4, 4), (0, 4), (0, 0))], ccw=1, extents=(0, 4, 4, 0))
    return part(11, [hole], outline, area=99.0)


def v13():
    # Features of schema 10 with lead-outs, elements of schema 9; an arc of radius 3500 and areas
    # that stand only while inches are shown.
    def hole(ar):
        elements = [lambda a: vector(a, 9, 2, 1, g=3, cx=1.5, cy=3501.0, dwell=0.25),
                    lambda a: vector(a, 9, 2, 2),
                    lambda a: vector(a, 9, 1, 2),
                    lambda a: vector(a, 9, 1, 1)]
        feature(ar, 10, 1, 1, elements, extents=(1, 2, 2, 1), li=(0, '', 0.2, 45, 1, 50), lead_out=(0.1, 30),
                lo=(1, 'HOOK', 0.05, 0.5, 1.0, 1.1), lead_outs=[lambda a: vector(a, 9, 1.1, 1.1)], outline=0)
    outline = lambda ar: feature(ar, 10, 0, 0, [lambda a, p=p: vector(a, 9, *p) for p in
                                                ((4, 0), (4, 4), (0, 4), (0, 0))], extents=(0, 4, 4, 0), outline=1)
    return part(13, [hole], outline, area=12.5, raw_area=14.5)


def v16():
    # The newest layout: features of the current schema with etched text, elements with their own
    # interruption leads and a micro-weld.
    def lead(ar):
        ar.begin('CLeadInOutData', 1)
        ar.f32(2.5)
        ar.f32(0.5)
        ar.i32(1)
        vector(ar, 9, 2.5, 0)
        ar.i32(0)
        ar.string('')
        ar.f32(0.5)
        ar.i32(90)
        ar.i32(0)
        ar.i16(-100)
        ar.f32(0.0)
        ar.i32(0)
        ar.i32(1)
        ar.string('LOOP')
        ar.i32(0)
        ar.f32(3.0)
        ar.f32(0.0)

    def weld(ar):
        ar.begin('CMicroWeldData', 1)
        for v in (0.1, 0.05):
            ar.f32(v)
        ar.string('WELD')
        for v in (3.0, 4.0, 7.0, 8.0, 3.1, 4.0):
            ar.f32(v)

    def text(ar):
        ar.begin('CTextEtchData', 1)
        ar.string('ABC')
        ar.f32(0.5)
        ar.i32(30)
        ar.f32(2.0)
        ar.f32(2.0)

    etch = lambda ar: feature(ar, 13, 2, 2, [lambda a: vector(a, 9, 2.5, 2)], typ=3, opt=0x4000, etch=text,
                              extents=(2, 2.5, 2, 2), area=0.0)
    elements = [lambda a: vector(a, 9, 4, 0, opts=0x800 | 0x1000, lead=lead),
                lambda a: vector(a, 9, 4, 4, opts=0x2000, weld=weld),
                lambda a: vector(a, 9, 0, 4),
                lambda a: vector(a, 9, 0, 0)]
    outline = lambda ar: feature(ar, 13, 0, 0, elements, extents=(0, 4, 4, 0), outline=1, area=20.0)
    return part(16, [etch], outline, area=12.5, raw_area=14.5, rotation=45)


FILES = {'legacy-v0.prt': v0, 'legacy-v6.prt': v6, 'legacy-v11.prt': v11, 'legacy-v13.prt': v13,
         'legacy-v16.prt': v16}


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 1
    os.makedirs(sys.argv[1], exist_ok=True)
    for name, make in FILES.items():
        with open(os.path.join(sys.argv[1], name), 'wb') as f:
            f.write(make())
    return 0


if __name__ == '__main__':
    sys.exit(main())
