#!/usr/bin/env python3
"""An independent writer of the archive forms of nest and group files, written from the format's
field tables with Python's struct module: it makes a nest at every version from 3 to 14 and group
files of versions 1, 4 and 5, loads each with `tarnex-tool dump` and compares the values the
program read with the values written.

usage: nest_struct.py TARNEX_TOOL [OUT_FOLDER]
With OUT_FOLDER the files are kept there (a seed corpus for the fuzz targets)."""

import os
import struct
import subprocess
import sys
import tempfile


class Archive:
    """The class library's archive: little-endian values, counted 8-bit strings, objects tagged
    with a new-class record on a class's first use and a class index afterwards."""

    def __init__(self):
        self.out = bytearray()
        self.classes = {}
        self.next_index = 1

    def i(self, *values):
        for v in values:
            self.out += struct.pack('<i', v)
        return self

    def h(self, v):
        self.out += struct.pack('<h', v)
        return self

    def f(self, *values):
        for v in values:
            self.out += struct.pack('<f', v)
        return self

    def d(self, *values):
        for v in values:
            self.out += struct.pack('<d', v)
        return self

    def s(self, text):
        data = text.encode('cp1252')
        assert len(data) < 255
        self.out += bytes([len(data)]) + data
        return self

    def tag(self, name, schema):
        if name in self.classes:
            self.out += struct.pack('<H', 0x8000 | self.classes[name])
        else:
            self.out += struct.pack('<HHH', 0xFFFF, schema, len(name)) + name.encode('ascii')
            self.classes[name] = self.next_index
            self.next_index += 1
        self.next_index += 1   # the object itself
        return self

    def null(self):
        self.out += struct.pack('<H', 0)
        return self


def clamp(v, lo, hi):
    return max(lo, min(hi, v))


def num(v):
    """The dump's number text: five decimals, trailing zeros and point cut."""
    t = '%.5f' % v
    t = t.rstrip('0').rstrip('.')
    return '0' if t in ('-0', '') else t


def ramp(a, values, aux):
    a.tag('CRampSEData', 2)
    a.h(3).f(0.25, 1.0).i(0, *values, aux)


def write_nest(version):
    """The nest bytes and the dump values they must give."""
    a = Archive()
    exp = {}
    a.i(version)
    exp['Nest/Version'] = str(version)
    if version < 4:
        return bytes(a.out), exp

    parms_schema = clamp(version, 1, 14)
    sheet_schema = 1 if version < 8 else 2
    layout_schema = clamp(version - 3, 1, 6)
    list_schema = clamp(version - 5, 1, 3)
    inst_schema = clamp(version - 4, 1, 6)
    grid_schema = 1 if version < 12 else 2
    cut_schema = clamp(version - 6, 1, 4)

    # Part list.
    a.i(1).tag('CPartEntry', 1).s('C:\\Parts\\a.prt').i(3, 1, 4, 0)
    exp.update({'PartList[0]/Name': 'C:\\Parts\\a.prt', 'PartList[0]/Quantity': '3', 'PartList[0]/Filler': '1',
                'PartList[0]/Priority': '4', 'PartList[0]/IsGroup': '0', 'PartList[0]/ID': '1'})
    # Sheet list.
    a.i(1).tag('CSheetEntry', sheet_schema).s('Sheet A').i(2, 7, 0).f(120, 60).i(7).f(0.5, 0.25, 0.75, 1).i(1, 9).f(3)
    def zone(on, *corners):
        a.i(on).f(*corners)

    for z in range(5):
        zone(*((1, 2, 3, 4, 5) if z == 1 else (0, 0, 0, 0, 0)))
    a.i(1)
    if sheet_schema == 2:
        for z in range(5, 25):
            zone(*((1, 10, 11, 12, 13) if z == 20 else (0, 0, 0, 0, 0)))
    exp.update({'SheetList[0]/Name': 'Sheet A', 'SheetList[0]/Quantity': '2', 'SheetList[0]/Size': '120 60',
                'SheetList[0]/Margins': '0.5 0.25 0.75 1', 'SheetList[0]/Grain': '1',
                'SheetList[0]/ClampsEnabled': '1', 'SheetList[0]/ClampZone[1]': '1 2 3 4 5'})
    if sheet_schema == 2:
        exp['SheetList[0]/ClampZone[20]'] = '1 10 11 12 13'
    else:
        exp['SheetList[0]/ClampZone[20]'] = None

    # Parameters.
    s = parms_schema
    p = 'NestParms/'
    a.tag('CNestParms', s)
    a.f(0.05, 0.01, 0.2).i(1).f(60).i(1, 1, 0, 1).f(0.002, 40, 2).f(9).i(1, 1).f(70).i(1, 0, 2, 3, 1).f(5).i(1, 1, 2, 3)
    exp.update({p + 'Resolution': '0.05', p + 'Spacing': '0.2', p + 'FlatEndFraction': '60', p + 'MasterUtil': '70',
                p + 'NestCorner': '3', p + 'CutStyle': '3', p + 'PartInSlug': '0', p + 'CL_Length': '2'})
    exp[p + 'SlugFirst'] = '1' if s > 1 else '0'
    if s > 1:
        a.i(1, 8)
    if s > 2:
        a.i(1, 1, 0, 1).f(20, 25, 0.1).i(2)
    exp[p + 'MaxY'] = '25' if s > 2 else '30'
    exp[p + 'ParYAxis'] = '0' if s > 2 else '1'
    if s > 3:
        a.i(4)
    exp[p + 'SkeletonProc'] = '4' if s > 3 else '0'
    if s > 4:
        a.i(1, 1).f(0.5).i(2)
    exp[p + 'EtchHoleDia'] = '0.5' if s > 4 else '0.25'
    if s > 5:
        a.i(1)
    exp[p + 'PierceFirst'] = '1' if s > 5 else '0'
    if s > 6:
        a.i(1, 1, 1)
        ramp(a, (90, 80, 70, 60, 50), 1)
        ramp(a, (11, 22, 33, 44, 55), 0)
        exp.update({p + 'CutoffRampStart/Value5': '50', p + 'CutoffRampStart/AuxCut': '1',
                    p + 'CutoffRampEnd/Value3': '33', p + 'CutoffRampStart/Length': '0.25'})
    exp[p + 'CutoffRampStatus'] = '1' if s > 6 else '0'
    if s > 7:
        a.i(0)
    exp[p + 'CommonLineProx'] = '0' if s > 7 else '1'
    if s > 8:
        a.i(1, 1).f(2, 7).i(1).f(3, 8, 0.2, 0.01).i(5).i(0).i(1)
        ramp(a, (5, 6, 7, 8, 9), 0)
        a.i(1, 1)
        exp.update({p + 'SlugCutParms/MaxY': '7', p + 'SlugCutParms/Process': '5',
                    p + 'SlugCutParms/RampEnd/Value5': '9', p + 'SlugCutParms/OptStandoff': '1'})
    exp[p + 'SlugCutParms/RampEndStatus'] = '1' if s > 8 else '0'
    if s > 9:
        a.i(1, 1)
    exp[p + 'IgnoreTabs'] = '1' if s > 9 else '0'
    if s > 10:
        a.i(1)
    exp[p + 'CutoffOptionalStandoff'] = '1' if s > 10 else '0'
    if s > 11:
        a.i(1)
    exp[p + 'PierceFirstPart'] = '1' if s > 11 else '0'
    if s > 12:
        a.i(1)
    exp[p + 'PierceFirstRapid'] = '1' if s > 12 else '0'
    if s > 13:
        a.i(1).f(0.4)
    exp[p + 'CutoffM67DwellValue'] = '0.4' if s > 13 else '0.3'
    a.i(0)   # dropped

    # One layout.
    L = 'Layout[0]/'
    a.i(1).tag('CNestLayout', layout_schema)
    a.i(1, 2, 0).d(10.5, 9.5, 7200).s('Sheet A').i(1).d(120, 60, 50, 40, 0.15)
    a.i(1).tag('CInstanceList', list_schema).s('C:\\Parts\\a.prt').i(2)
    if list_schema == 1:
        a.i(0)
    for n in (1, 2):
        a.tag('CPartInstance', inst_schema).i(n)
        if inst_schema > 1:
            a.i(10 + n)
        a.d(1.5 * n, 2.5, 3.5, 4.5, 90, 6.5, 7.5)
        if inst_schema > 2:
            a.i(1)
        if inst_schema > 3:
            a.i(1)
        if inst_schema > 4:
            a.i(1)
        if inst_schema > 5:
            a.i(20 + n)
    if list_schema == 3:
        a.i(0).i(1).tag('CGridInstance', grid_schema).d(*range(1, 14)).i(2, 3, 4)
        if grid_schema == 2:
            a.i(1)
        exp[L + 'InstanceList[0]/GridInstance[0]'] = (
            '1 2 3 4 first 5 6 rot 7 loc 8 9 size 10 11 step 12 13 grid 2 3 seq 4 mirror %d' % (grid_schema == 2))
    a.i(1).tag('CCommonEdge', 1).i(1, 2).d(1, 2, 3, 4, 5, 6, 7, 8)
    sequences = {1: 0, 2: 0}
    if layout_schema == 1:
        a.i(2)
        for ident in (2, 1):
            a.tag('CSeqInstance', 1).i(ident)
        sequences = {2: 1, 1: 2}
    elif inst_schema > 1:
        sequences = {1: 11, 2: 12}
    if layout_schema > 2:
        a.i(0)
    if layout_schema > 3:
        a.i(1).tag('CCutoff', cut_schema).f(30, -0.5, 30, 60.5)
        if cut_schema > 1:
            a.i(-2, 1, 3, 1)
        if cut_schema > 2:
            a.i(1)
        if cut_schema > 3:
            a.i(-1)
        exp[L + 'Cutoff[0]'] = '30 -0.5 30 60.5 ids %s process %s start %s seq %s -1' % (
            '-2 1' if cut_schema > 1 else '0 0', '3' if cut_schema > 1 else '-1', '1' if cut_schema > 1 else '0',
            '1' if cut_schema > 2 else '0')
    if layout_schema > 4:
        a.i(1, 1, 1, 1).f(40)
    if layout_schema == 6:
        a.i(1, 0)
    exp[L + 'FirstPosCutoffs'] = '1' if layout_schema > 3 else '0'
    exp[L + 'Reposition'] = '1' if layout_schema > 4 else '0'
    exp[L + 'IndexDistance'] = '40' if layout_schema > 4 else '0'
    exp.update({L + 'Copies': '2', L + 'SheetArea': '7200', L + 'Sheet': 'Sheet A', L + 'NestedWidth': '40',
                L + 'Utilization': '0.15', L + 'CommonEdge[0]': '1 2 1 2 3 4 5 6 7 8'})
    for n in (1, 2):
        flag = '1' if inst_schema > 2 else '0'
        exp[L + 'InstanceList[0]/PartInstance[%d]' % (n - 1)] = (
            '%d seq %d %d at %s 2.5 loc 3.5 4.5 angle 90 size 6.5 7.5 manual %s run %s mirror %s' % (
                n, sequences[n], 20 + n if inst_schema > 5 else -1, num(1.5 * n), flag,
                '1' if inst_schema > 3 else '0', '1' if inst_schema > 4 else '0'))

    # Summary.
    a.tag('CNestSummary', 1).f(1, 2, 3, 4, 5).i(0, 0, 0, 6)
    a.i(1).tag('CSheetSummary', 1).s('Sheet A').i(2)
    a.i(1).tag('CPartSummary', 1).s('a.prt').i(3)

    a.i(1).s('Steel')
    exp['Nest/Material'] = 'Steel'
    exp['Nest/NestValid'] = '1'
    if version > 4:
        a.i(5)
    exp['Nest/NextSheetNum'] = '5' if version > 4 else '1'
    if version < 6:
        exp.update({'Nest/SequenceValid': '1', 'Nest/CNCValid': '0'})
    elif version == 6:
        a.i(0)
        exp.update({'Nest/SequenceValid': '0', 'Nest/CNCValid': '0'})
    else:
        a.i(0, 1).s('r.rpt')
        exp.update({'Nest/SequenceValid': '0', 'Nest/CNCValid': '1', 'Nest/Report': 'r.rpt'})
    if version > 8:
        a.i(0).f(100, 50)
    exp['Nest/SheetXMax'] = '100' if version > 8 else '0'
    if version >= 10:
        a.i(1).i(1).tag('CGridPartEntry', 1).s('g.prt').f(1, 2).i(90, 2, 3).f(4, 5).f(60, 30)
        exp['GridPartList[0]'] = 'g.prt at 1 2 angle 90 grid 2 3 step 4 5'
        exp['Nest/SheetYDim'] = '30'
    exp['Nest/GridNest'] = '1' if version >= 10 else '0'
    if version > 10:
        a.i(1)
    exp['Nest/BestSize'] = '1' if version > 10 else '0'
    if version >= 12:
        a.s('n.nc')
    exp['Nest/NCName'] = 'n.nc' if version >= 12 else ''
    return bytes(a.out), exp


def write_group(version):
    a = Archive()
    a.i(version)
    if version < 2:
        a.s('ignored').i(1)
        return bytes(a.out), {'Group/Count': '0', 'Group/Structured': '0', 'Group/SpanSheets': '0'}
    entry_schema = 2 if version >= 5 else 1
    a.s('C:\\Groups\\g.grp').i(1, 45).i(2)
    for n in (1, 2):
        a.tag('CGroupEntry', entry_schema).s('p%d.prt' % n).i(n).f(1.5 * n, 2.5, 90)
        if entry_schema == 2:
            a.i(1)
    if version > 2:
        a.i(1)
    if version > 3:
        a.i(0, 0)
    exp = {'Group/Structured': '1', 'Group/RotationAngle': '45', 'Group/Count': '2',
           'Group/Grain': '1' if version > 2 else '2',
           # A structured group of a file before version 5 may always break up.
           'Group/SpanSheets': '1' if version < 5 else '0',
           'Group/PartsOutside': '0' if version > 3 else '1',
           'Entry[1]': 'p2.prt x2 at 3 2.5 angle 90 mirror %d' % (entry_schema == 2)}
    return bytes(a.out), exp


def dump(tool, path):
    run = subprocess.run([tool, 'dump', path], capture_output=True, text=True)
    values = {}
    for line in run.stdout.splitlines():
        key, _, value = line.partition(' = ')
        values[key] = value
    return run.returncode, values, run.stderr


def check(tool, path, expected, failures):
    code, values, err = dump(tool, path)
    if code != 0:
        failures.append('%s: dump failed: %s' % (path, err.strip()))
        return
    for key, want in expected.items():
        got = values.get(key)
        if got is not None:
            got = got.replace('\\\\', '\\')   # the dump doubles a backslash
        if got != want:
            failures.append('%s: %s is %r, written %r' % (os.path.basename(path), key, got, want))


# What only the archive form keeps, or what the XML form writes only for one kind of nest.
ARCHIVE_ONLY = {'Nest/Version', 'Nest/IsXmlFile', 'NestParms/Resolution', 'NestParms/CutterDiameter',
                'NestParms/FlatEnd', 'NestParms/FlatEndFraction', 'NestParms/ExactDistance',
                'NestParms/ConnectingDistance', 'NestParms/ClusterCutoffUtil', 'NestParms/CircleGridType', 'kind',
                'Group/Name'}  # a saved group takes its file's path


def compare_converted(tool, path, folder, failures):
    """Converts an archive file to the current form; both dumps agree but for archive-only values."""
    out = path + '.xml' + os.path.splitext(path)[1]
    run = subprocess.run([tool, 'convert', path, out], capture_output=True, text=True)
    if run.returncode != 0:
        failures.append('%s: convert failed: %s' % (path, run.stderr.strip()))
        return
    _, before, _ = dump(tool, path)
    _, after, _ = dump(tool, out)
    grid = before.get('Nest/GridNest') == '1'

    def aside(key):
        if key in ARCHIVE_ONLY:
            return True
        if grid and key.startswith('PartList['):
            return True
        return not grid and key in ('Nest/SheetXDim', 'Nest/SheetYDim', 'Nest/NumCopies')

    for key in sorted(set(before) | set(after)):
        if not aside(key) and before.get(key) != after.get(key):
            failures.append('%s converted: %s was %r, is %r' % (os.path.basename(path), key, before.get(key),
                                                                 after.get(key)))


def main():
    tool = sys.argv[1]
    keep = sys.argv[2] if len(sys.argv) > 2 else None
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        folder = keep or tmp
        os.makedirs(folder, exist_ok=True)
        for version in range(3, 15):
            data, expected = write_nest(version)
            path = os.path.join(folder, 'v%02d.nst' % version)
            with open(path, 'wb') as f:
                f.write(data)
            if version < 4:
                code, _, err = dump(tool, path)
                if code == 0 or '266' not in err:
                    failures.append('version %d: expected status 266, got %r' % (version, err))
                continue
            check(tool, path, expected, failures)
            compare_converted(tool, path, folder, failures)
        for version in (1, 4, 5):
            data, expected = write_group(version)
            path = os.path.join(folder, 'v%d.grp' % version)
            with open(path, 'wb') as f:
                f.write(data)
            check(tool, path, expected, failures)
            compare_converted(tool, path, folder, failures)
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
