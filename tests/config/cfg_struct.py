#!/usr/bin/python3
"""An independent reader and writer of machine configuration files, written from the file's row
table with the struct module.

  cfg_struct.py check TOOL FILE     read FILE here and through `TOOL dump FILE`; every field must agree
  cfg_struct.py make VERSION OUT [FIELD=VALUE ...]
                                    write a file of an older VERSION with the given fields, the rest 0
"""
import os
import struct
import sys
import subprocess

SIGNATURE = 0xBEA8CA75
CURRENT = 94

# (from version, field, kind, count[, first index]); kinds: i int32, f float32, h int16, s string,
# x spare int32, clamp, dprnt, custom, entries, gen1 (first column), gen (columns).
ROWS = [
    (1, 'Name', 's', 1), (1, 'MachineType', 'i', 1), (1, 'TableSize', 'i', 1),
    (1, 'TravelMinX', 'f', 1), (1, 'TravelMinY', 'f', 1), (1, 'TravelMaxX', 'f', 1), (1, 'TravelMaxY', 'f', 1),
    (1, 'ArcFeedrateConstant', 'i', 1), (1, 'MinArcFeedrate', 'i', 1), (1, 'MinHoleArea', 'f', 1),
    (1, None, 'x', 1), (1, 'ClampZones', 'clamp', 5, 1),
]
ROWS += [(1, n, 'i', 1) for n in 'BetweenPartsCoords PartSubprogramCoords M50AtProgramStart M50AtProgramEnd '
         'M50AtSheetStart InteriorZMode ExteriorZMode M47ForLongMoves'.split()]
ROWS += [(1, 'M47MoveDistance', 'f', 1)]
ROWS += [(1, n, 'i', 1) for n in 'PostInch SheetSubprograms PartSubprograms GridMacro SheetOrderDecreasing '
         'SheetOrderCriterion CommentProgramName CommentSheetMaterial CommentClampZones CommentDateTime '
         'CommentPartNames CommentFeatureSequence CommentSheetNumbers'.split()]
ROWS += [(1, 'CommentUserLineOn', 'i', 4, 1), (1, 'CommentUserLine', 's', 4, 1),
         (1, 'LineNumbers', 'i', 1), (1, 'LowerPalletM43', 'i', 1), (1, 'YTravelLimitReference', 'f', 1),
         (1, 'Dprnt', 'dprnt', 6, 1), (1, 'ProcessEntries', 'entries', 1), (1, 'LibraryPath', 's', 1),
         (1, 'FeedrateMode', 'i', 1), (1, 'KerfCompensationOff', 'i', 1), (1, 'G89LineMode', 'i', 1),
         (1, 'ProcessNames', 's', 8, 1), (1, 'ReportReserved', 'i', 3, 1)]
ROWS += [(1, n, 'i', 1) for n in 'ReportSheetList ReportClampZones ReportPartQuantities ReportQuantitiesPerSheet '
         'ReportPartExtents ReportRunTimes'.split()]
ROWS += [(1, 'ReportUserLineOn', 'i', 4, 1), (1, 'ReportUserLine', 's', 4, 1), (1, 'RapidSpeed', 'i', 1),
         (1, 'RapidAccel', 'f', 1), (1, 'ShutterOpenTime', 'i', 1), (1, 'AssistGasTime', 'i', 1),
         (1, 'HeadType', 'i', 1), (1, 'NonContactZ', 'i', 4, 1), (1, 'ContactZ', 'i', 4, 1)]
ROWS += [(1, n, 'i', 1) for n in 'SpeedGasTiming BlockDeleteTiming RapidAccelTime M25Time CuttingAccelTime G89Time '
         'G84Time BeforeInterpolationTime AfterInterpolationTime MacroExecutor AutoRestart LookAheadControl UseM25 '
         'G84Usage G84Interval ProbeAlignMacro ProbeCalibration'.split()]
ROWS += [(1, 'RefHole1', 'f', 3, 1), (1, 'RefHole2', 'f', 3, 1), (1, 'CalibHole', 'f', 3, 1),
         (1, 'M47UserValue', 'i', 1), (1, 'PartialZUpDistance', 'f', 1)]
ROWS += [(1, n, 'i', 1) for n in 'SpeedGas SpeedGasOverride SpeedGasOverrideDistance SmartRapids EndOfCutDelay'.split()]
ROWS += [(2, 'StandoffChangeTime', 'i', 1), (3, 'EdgeDetectMacro', 'i', 1), (3, 'EdgeDetectCalibration', 'i', 1),
         (3, 'EdgeCalibArgs', 'f', 7, 1), (4, 'PalletExchangeTime', 'i', 1), (5, 'PierceOnTheFly', 'i', 1),
         (5, 'PierceOnTheFlyFeed', 'i', 1), (6, 'Flag6', 'i', 1), (7, 'DwellVariableAfterM67', 'i', 1),
         (7, 'DwellVariableNumber', 'i', 1), (8, 'CustomSheetOrder', 'i', 1), (9, 'PostG102', 'i', 1),
         (10, 'M50AtSheetEnd', 'i', 1), (10, 'ReturnHeadAfterSheet', 'i', 1), (10, 'ReturnHeadX', 'f', 1),
         (10, 'ReturnHeadY', 'f', 1), (11, 'ArcRadiusClamping', 'i', 1), (11, 'ArcClampMaxFeed', 'i', 1),
         (11, 'ArcClampMinFeed', 'i', 1), (11, 'ArcClampRadius', 'f', 1), (12, 'RapidPierce', 'i', 1),
         (12, 'FastPackMachine', 'i', 1), (12, 'MaxCuttingJerk', 'i', 1), (13, 'MistTime', 'i', 1),
         (14, 'EnhancedMoveDiagnostics', 'i', 1), (15, 'PostAccuracy', 'i', 1), (16, 'RapidJerk', 'i', 1),
         (17, 'PartSubsAtMin', 'i', 1), (18, 'CommentSetupNotes', 'i', 1), (19, 'OpticalProbe', 'i', 1),
         (19, 'AlignRaiseProbe', 'i', 1), (19, 'CalibRaiseProbe', 'i', 1), (19, 'CalibFeedrate', 'i', 1),
         (20, 'CalibHoleC', 'f', 1), (21, 'OneFolderForAll', 'i', 1), (22, 'LocateSheetAtMax', 'i', 1),
         (22, 'LocateSheetX', 'f', 1), (22, 'LocateSheetY', 'f', 1), (22, 'RotateSheet', 'i', 1),
         (23, 'M100PartCounter', 'i', 1), (24, 'SpeedGasBetweenParts', 'i', 1), (25, 'InitAuxCutVariables', 'i', 1),
         (26, 'ClampZones', 'clamp', 20, 6), (27, 'NozzleToProbe', 'f', 1), (28, 'MinArcTolerance', 'f', 1),
         (28, 'ContourAccel', 'f', 1), (31, 'IgnoreHeadRaisePenalty', 'i', 1),
         (32, 'CutoffPartialZUpDistance', 'f', 1), (33, 'AvoidanceSections', 'i', 1),
         (33, 'AvoidanceBufferZone', 'f', 1), (34, 'UtilizationAreaMode', 'i', 1),
         (35, 'IgnoreOutlineLeadInNesting', 'i', 1), (36, 'CustomCodes', 'custom', 6, 1),
         (37, 'LeadInFeedVariable', 'i', 1), (37, 'LeadInFeedVariableNumber', 'i', 1),
         (38, 'PreferredLeadInLocation', 'i', 1), (38, 'LeadInLineOffset', 'f', 1), (38, 'LeadInArcOffset', 'f', 1),
         (40, 'OptionalStandoffM45', 'i', 1), (41, 'SmartRapidJerk', 'i', 1), (42, 'FastShortRapids', 'i', 1),
         (43, 'ConvertSplines', 'i', 1), (43, 'ConversionAccuracy', 'f', 1), (44, None, 'x', 1),
         (44, 'OneFilePerSheet', 'i', 1), (45, 'TovelInterface', 'i', 1), (45, 'SorterSavedOptions', 'i', 1, 1),
         (45, 'SorterSavedOptions', 'i', 4, 3), (45, 'SorterSavedOptions', 'i', 1, 2),
         (46, 'CommentCadFileInfo', 'i', 1), (46, 'CommentPartQuantities', 'i', 1),
         (47, 'EdgeArgsABCDE', 'f', 5, 1), (47, 'EdgeArgI', 'i', 1), (47, 'EdgeArgJ', 'i', 1),
         (47, 'AlternateMachineCoordsG153', 'i', 1), (48, 'ThreeAssistGases', 'i', 1), (49, 'ReportStyle', 'i', 1),
         (49, 'ReportFixedFolder', 'i', 1), (49, 'ReportFolder', 's', 1), (49, 'ReportStyleSheet', 's', 1),
         (49, 'StyleSheetPath', 's', 1), (50, 'RepositionMode', 'i', 1), (50, 'RepoIndexX', 'f', 1),
         (50, 'RepoIndexY', 'f', 1), (50, 'RepoMaxSheetLength', 'f', 1)]
ROWS += [(50, n, 'i', 1) for n in 'RepoAllowDividedPaths RepoWorkX0AtIndex RepoProbeFirstPosition '
         'RepoProbeSecondPosition RepoCutProbeHoles RepoProbeHoleProcess RepoProbeHoleCustomLeadIn'.split()]
ROWS += [(50, 'RepoProbeHoleLeadInName', 's', 1), (50, 'RepoProbeHoleLeadInLength', 'f', 1),
         (50, 'RepoProbeHoleLeadInAngle', 'i', 1), (50, 'RepoProbeHoleLeadPosition', 'i', 1),
         (50, 'RepoProbeHoleExactStop', 'i', 1), (50, 'RepoProbeHoleLeadInFeed', 'h', 1),
         (50, 'RepoProbeHoleLeadOutLength', 'f', 1), (50, 'RepoProbeHoleLeadOutAngle', 'i', 1),
         (50, 'RepoProbeHoleCustomLeadOut', 'i', 1), (50, 'RepoProbeHoleLeadOutName', 's', 1),
         (50, 'RepoEtchReferenceLines', 'i', 1), (50, 'RepoCornerX', 'f', 1), (50, 'RepoCornerY', 'f', 1),
         (50, 'RepoReferenceLineLength', 'f', 1), (50, 'RepoReferenceLineProcess', 'i', 1),
         (51, 'EdgeArgsUVW', 'f', 2, 1), (51, 'EdgeArgNegX', 'i', 1), (51, 'EdgeArgNegY', 'i', 1),
         (52, 'SlatSaver', 'i', 1), (52, 'SlatSaverMaxOffset', 'f', 1), (53, 'PlotIgnoresCutterComp', 'i', 1),
         (54, 'MicroWeld', 'i', 1), (55, 'EtchWithG85', 'i', 1), (56, 'UseGasNames', 'i', 1),
         (56, 'ProcessMonitor', 'i', 1), (57, 'PierceOnlyCodes', 'i', 1), (58, 'EtchFeaturesFirst', 'i', 1),
         (59, 'SortPartEditFunctions', 'i', 1), (60, 'FocusChangeTime', 'i', 1), (60, 'BeamSizeChangeTime', 'i', 1),
         (61, 'IgnoreCadText', 'i', 1), (62, 'NoEtchSlowdown', 'i', 1), (63, 'AltNestPrinting', 'i', 1),
         (64, 'GenericCodes', 'gen', 8, 1), (64, 'GenericEndOfLine', 's', 1), (64, 'GenericIncremental', 'i', 1),
         (65, 'ShowOrderNumberColumn', 'i', 1), (66, 'GenericKerfInGeometry', 'i', 1), (67, 'ReportWeights', 'i', 1)]
ROWS += [(68, n, 'i', 1) for n in 'ArcFeedPercent ArcFeedVariables ArcFeedVariable1 ArcFeedVariable2 ArcFeedVariable3'.split()]
ROWS += [(69, n, 'f', 1) for n in 'ArcFeedRadius1 ArcFeedRadius2 ArcFeedRadius3'.split()]
ROWS += [(70, 'CheckOverlapBeforeNc', 'i', 1), (71, 'HighStandoffTime', 'i', 1), (71, 'GasPurgeTime', 'i', 1),
         (72, 'AppendDateTimeToNames', 'i', 1), (73, 'IgnoreLeadInPartSize', 'i', 1),
         (74, 'RememberPrintOrientation', 'i', 1), (75, 'UnitsFromDrawingExtents', 'i', 1),
         (76, 'ProcessNames', 's', 4, 9), (76, 'GenericCodes', 'gen', 4, 9), (77, 'UtilizationIncludesBorders', 'i', 1),
         (78, 'ReportLibraryNames', 'i', 1), (79, 'ReportAllUtilization', 'i', 1), (80, 'PlaySounds', 'i', 1),
         (80, 'NestDoneSoundOn', 'i', 1), (80, 'ConvertDoneSoundOn', 'i', 1), (80, 'NcDoneSoundOn', 'i', 1),
         (80, 'NestDoneSoundFile', 's', 1), (80, 'ConvertDoneSoundFile', 's', 1), (80, 'NcDoneSoundFile', 's', 1),
         (81, 'EdgeArgsUVW', 'f', 1, 3), (82, 'VisionSystem', 'i', 1), (83, 'PostKerfVariable', 'i', 1),
         (84, 'ReportShowCutSequence', 'i', 1), (85, 'ArcToleranceOffset', 'f', 1), (86, 'ReportSheetLineOn', 'i', 3, 1),
         (86, 'ReportSheetLine', 's', 3, 1), (87, 'SorterInterface', 'i', 1), (87, 'SorterFolders', 's', 1, 3),
         (87, 'SorterFolders', 's', 2, 1), (88, 'SorterMaterialNames', 's', 5, 1), (88, 'SorterMaterialCodes', 's', 5, 1),
         (89, 'VeviduvoHead', 'i', 1), (90, 'NestWithoutOutlines', 'i', 1), (91, 'Raruze', 'i', 1),
         (92, 'ContourRampTime', 'i', 1), (92, 'RapidRampTime', 'i', 1), (93, 'AllowWindowMaximize', 'i', 1)]


class Reader:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def take(self, fmt):
        n = struct.calcsize(fmt)
        if self.pos + n > len(self.data):
            raise EOFError('cut off at %d' % self.pos)
        v = struct.unpack_from(fmt, self.data, self.pos)
        self.pos += n
        return v[0] if len(v) == 1 else v

    def string(self):
        n = self.take('<B')
        wide = False
        if n == 0xFF:
            w = self.take('<H')
            if w == 0xFFFE:
                wide = True
                n = self.take('<B')
                if n == 0xFF:
                    w = self.take('<H')
                    n = w if w != 0xFFFF else self.take('<I')
            else:
                n = w if w != 0xFFFF else self.take('<I')
        size = n * 2 if wide else n
        raw = self.data[self.pos:self.pos + size]
        if len(raw) < size:
            raise EOFError('string cut off')
        self.pos += size
        return raw.decode('utf-16-le') if wide else raw.decode('cp1252')


def key(name, first, i):
    return name if first is None else '%s[%d]' % (name, first + i)


def read(data):
    r = Reader(data)
    out = {}
    if r.take('<I') != SIGNATURE:
        raise ValueError('not a configuration file')
    version = r.take('<i')
    for row in ROWS:
        v, name, kind, count = row[:4]
        first = row[4] if len(row) > 4 else None
        if v > version:
            continue
        for i in range(count):
            k = key(name, first, i) if name else None
            if kind == 'i':
                out[k] = r.take('<i')
            elif kind == 'h':
                out[k] = r.take('<h')
            elif kind == 'f':
                out[k] = r.take('<f')
            elif kind == 's':
                out[k] = r.string()
            elif kind == 'x':
                r.take('<i')
            elif kind == 'clamp':
                for f, fmt in zip(('Enabled', 'XMin', 'YMin', 'XMax', 'YMax'), '<i <f <f <f <f'.split()):
                    out[k + '.' + f] = r.take(fmt)
            elif kind == 'dprnt':
                out[k + '.Enabled'] = r.take('<i')
                out[k + '.Auto'] = r.take('<i')
                out[k + '.Text'] = r.string()
            elif kind == 'custom':
                out[k + '.Enabled'] = r.take('<i')
                out[k + '.Code'] = r.string()
            elif kind == 'gen':
                col = first + i
                for row_ in range(1, 9):
                    out['GenericCodes[%d][%d]' % (row_, col)] = r.string()
            elif kind == 'entries':
                n = r.take('<i')
                out['ProcessEntries.Count'] = n
                for e in range(1, n + 1):
                    tag = r.take('<H')
                    if tag == 0xFFFF:
                        schema, length = r.take('<H'), r.take('<H')
                        assert r.data[r.pos:r.pos + length] == b'CProcParmEntry' and schema == 4
                        r.pos += length
                    else:
                        assert tag == 0x8001, hex(tag)
                    p = 'ProcessEntries[%d].' % e
                    out[p + 'Material'] = r.string()
                    out[p + 'LibraryFile'] = r.string()
                    out[p + 'Process'], out[p + 'XCode'], out[p + 'FeedrateCode'] = (r.take('<i') for _ in range(3))
                    out[p + 'Kerf'] = r.take('<f')
                    out[p + 'WeightFactor'] = r.take('<f')
                    out[p + 'PostMaterial'] = r.string()
                    out[p + 'PostThickness'] = r.take('<f')
    if r.pos != len(data):
        raise ValueError('%d bytes left over' % (len(data) - r.pos))
    out.pop('Flag6', None)
    return version, out


def f32(x):
    return struct.unpack('<f', struct.pack('<f', float(x)))[0]


def check(tool, path):
    version, fields = read(open(path, 'rb').read())
    if version != CURRENT:
        print('FAIL version %d' % version)
        return 1
    listing = subprocess.run([tool, 'dump', path], capture_output=True, text=True, check=True).stdout
    ours = {}
    for line in listing.splitlines():
        k, _, v = line.partition(' = ')
        ours[k] = v.replace('\\n', '\n').replace('\\r', '\r').replace('\\\\', '\\')
    ours.pop('kind', None)
    folder = os.path.dirname(os.path.abspath(path))
    # The program names a configuration it loads by its file, whatever name the file stores.
    if path.upper().endswith('.CFG'):
        fields['Name'] = os.path.basename(path)[:-4]
    for k in ('LibraryPath', 'StyleSheetPath'):
        if fields.get(k, '').startswith('.\\'):
            fields[k] = folder + '/' + fields[k][2:].replace('\\', '/')
    bad = 0
    for k, v in fields.items():
        if k not in ours:
            print('FAIL %s missing from the listing' % k)
            bad += 1
            continue
        mine = ours.pop(k)
        same = f32(mine) == v if isinstance(v, float) else (str(v) == mine)
        if not same:
            print('FAIL %s: file %r, listing %r' % (k, v, mine))
            bad += 1
    for k in ours:
        print('FAIL %s listed but not in the file' % k)
        bad += 1
    print('cfg_struct: %d passed, %d failed' % (len(fields) - bad, bad))
    return 1 if bad else 0


def write_string(s):
    data = s.encode('utf-16-le')
    n = len(s)
    head = b'\xff\xfe\xff' + (struct.pack('<B', n) if n < 255 else b'\xff' + struct.pack('<H', n))
    return head + data


def make(version, out, assignments):
    values = {}
    for a in assignments:
        k, _, v = a.partition('=')
        values[k] = v
    b = struct.pack('<Ii', SIGNATURE, version)
    for row in ROWS:
        v, name, kind, count = row[:4]
        first = row[4] if len(row) > 4 else None
        if v > version:
            continue
        if kind == 'gen' and version < 66:
            if first != 1:
                continue
            count = 1
        for i in range(count):
            k = key(name, first, i) if name else ''
            if kind == 'i':
                b += struct.pack('<i', int(values.get(k, 0)))
            elif kind == 'h':
                b += struct.pack('<h', int(values.get(k, 0)))
            elif kind == 'f':
                b += struct.pack('<f', float(values.get(k, 0)))
            elif kind == 's':
                b += write_string(values.get(k, ''))
            elif kind == 'x':
                b += struct.pack('<i', 0)
            elif kind == 'clamp':
                b += struct.pack('<iffff', 0, 0, 0, 0, 0)
            elif kind == 'dprnt':
                b += struct.pack('<ii', 0, 1) + write_string('')
            elif kind == 'custom':
                b += struct.pack('<i', 0) + write_string('')
            elif kind == 'gen':
                col = first + i
                for row_ in range(1, 9):
                    b += write_string(values.get('GenericCodes[%d][%d]' % (row_, col), ''))
            elif kind == 'entries':
                n = int(values.get('ProcessEntries.Count', 0))
                b += struct.pack('<i', n)
                for e in range(1, n + 1):
                    p = 'ProcessEntries[%d].' % e
                    schema = int(values.get(p + 'Schema', 4))
                    b += struct.pack('<HHH', 0xFFFF, schema, 14) + b'CProcParmEntry' if e == 1 else struct.pack('<H', 0x8001)
                    b += write_string(values.get(p + 'Material', '')) + write_string(values.get(p + 'LibraryFile', ''))
                    b += struct.pack('<iii', int(values.get(p + 'Process', 0)), 0, 0)
                    if schema >= 2:
                        b += struct.pack('<f', float(values.get(p + 'Kerf', 0)))
                    if schema >= 3:
                        b += struct.pack('<f', float(values.get(p + 'WeightFactor', 0)))
                    if schema >= 4:
                        b += write_string('') + struct.pack('<f', 8.0)
    open(out, 'wb').write(b)


if __name__ == '__main__':
    if len(sys.argv) == 4 and sys.argv[1] == 'check':
        sys.exit(check(sys.argv[2], sys.argv[3]))
    if len(sys.argv) >= 4 and sys.argv[1] == 'make':
        make(int(sys.argv[2]), sys.argv[3], sys.argv[4:])
        sys.exit(0)
    print(__doc__)
    sys.exit(1)
