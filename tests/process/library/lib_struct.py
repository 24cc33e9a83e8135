#!/usr/bin/env python3
"""An independent reader and writer of process library files, written from the file layout alone.

  lib_struct.py check TOOL WORKDIR
builds main-form files of several versions and RV-10 files of several versions, has the program
read each (tarnex-tool dump) and checks the values it holds and the upgrades of what it lacks;
then has the program convert each and parses the written file field by field.
"""
import struct
import subprocess
import sys

# Types: f float32, H u16, h u16 read sign-extended, I u32, s string, P gas port stored minus one,
# L lens flag, S 21 steps, F 32 fabric layers.
MAIN_HEAD = [
    ('f', 'pierceInitialDwellTime'), ('H', 'pierceSuperpulse'), ('H', 'piercePower'), ('H', 'pierceInitialFrequency'),
    ('H', 'pierceInitialDuty'), ('H', 'legacyRampedPierce'), ('f', 'PierceStandOffFrom'), ('f', 'rampCoolTime'),
    ('H', 'piercePartCoolant'), ('P', 'pierceGasPort'), ('H', 'pierceGasPressurePsi'), ('f', 'precutDwellTime'),
    ('H', 'cutSuperpulse'), ('H', 'cutPower'), ('H', 'cutFrequency'), ('H', 'cutDutyCycle'), ('H', 'dynamicPowerControl'),
    ('H', 'dpcFeedrate'), ('H', 'dpcMinimumPower'), ('f', 'powerBurstTime'), ('f', 'CutNozzleStandOff'), ('f', 'KerfWidth'),
    ('H', 'cutPartCoolant'), ('P', 'cutGasPort'), ('H', 'cutGasPressurePsi'), ('H', 'optionalPressurePsi'),
    ('H', 'dynamicAssistGas'), ('H', 'nearFieldPressure'), ('H', 'farFieldPressure'), ('H', 'rampStepCount'),
    ('S', 'rampSteps'), ('s', 'processNotes'),
]
MAIN_GROUPS = [
    (2, [('I', 'rapidPiercePower'), ('I', 'rapidPierceFrequency'), ('I', 'rapidPierceDuty'), ('f', 'rapidPierceStandOff'),
         ('f', 'rapidPierceTime'), ('f', 'rapidPierceCoolTime'), ('f', 'airBlastOffTime'), ('f', 'airBlastOnTime'),
         ('I', 'rapidPierceGasPressurePsi'), ('H', 'rapidPierceAutoMist')]),
    (3, [('H', 'layeredFabric'), ('F', 'fabricLayers')]),
    (4, [('f', 'OptionalCutStandOff')]),
    (5, [('f', 'cutFocus'), ('f', 'cutFocusFar'), ('f', 'pierceFocusRampFrom'), ('f', 'pierceFocusFar'), ('L', 'lens')]),
    (6, [('H', 'dpcPwmAnalogPower'), ('H', 'dpcMinFrequency'), ('H', 'dpcPwmThreshold'), ('H', 'auxFeedrate')]),
    (7, [('f', 'ZHoldDistance')]),
    (8, [('f', 'pierceFocusRamp')]),
    (9, [('f', 'PierceStandOffTo')]),
    (10, [('I', 'nearFieldOptionalPressure'), ('I', 'farFieldOptionalPressure')]),
    (11, [('I', 'powerBurstLength'), ('I', 'focusPressureMode'), ('I', 'rampStartFrequency'), ('I', 'rampEndFrequency'),
          ('I', 'rampStartDuty'), ('I', 'rampEndDuty'), ('f', 'rampTime'), ('f', 'rampHoldTime'), ('f', 'rampCoolTime')]),
    (12, [('H', 'legacyMicroWeld')]),
    (13, [('I', 'pierceBeamProfile'), ('I', 'cutBeamProfile'), ('h', 'focusLens')]),
    (14, [('s', 'nozzleName')]),
    (15, [('h', 'pierceAssistGas'), ('h', 'cutAssistGas')]),
    (16, [('h', 'pierceType'), ('f', 'pierceThruDetectCheckTime')]),
    (17, [('H', 'pierceThruDetection')]),
    (18, [('H', 'pierceThruLevel'), ('f', 'pierceThruValue')]),
    (19, [('H', 'savedPierceFrequency'), ('H', 'savedPierceDuty')]),
    (20, [('H', 'lossOfCutDetection'), ('H', 'lossOfCutLevel'), ('H', 'lossOfCutResponse')]),
    (22, [('I', 'nozzleCleanEachSheet'), ('I', 'nozzleCleanEveryNPierces'), ('I', 'nozzleCleanPierceCount'),
          ('I', 'nozzleCleanSpeed'), ('I', 'nozzleCleanRepeats')]),
    (23, [('H', 'pierceThruThreshold'), ('H', 'adaptivePierceThreshold'), ('H', 'lossOfCutThreshold')]),
    (24, [('H', 'processMonitorGain')]),
    (25, [('H', 'UseHSS'), ('f', 'Thickness')]),
    (26, [('f', 'pierceAssistGasPressure'), ('f', 'rapidPierceGasPressure'), ('f', 'cutAssistGasPressure'),
          ('f', 'cutOptionalPressure')]),
    (27, [('H', 'pierceAirBlast')]),
    (29, [('I', 'UseCustomEdgeDetect'), ('f', 'ScanStandoffX'), ('f', 'ScanStandoffY'), ('f', 'ScanThresholdX'),
          ('f', 'ScanThresholdY')]),
    (30, [('f', 'pierceFinalDwellTime')]),
    (31, [('f', 'pierceBeamOffTime')]),
    (32, [('I', 'DPCFeedPercent'), ('I', 'pierceFinalFrequency'), ('I', 'pierceFinalDuty')]),
    (33, [('H', 'dpcMaximumPower'), ('H', 'dpcMaxFrequency')]),
]
RV10_HEAD = [
    ('I', 'piercePower'), ('I', 'pierceInitialFrequency'), ('I', 'pierceInitialDuty'), ('f', 'PierceStandOffFrom'),
    ('f', 'pierceInitialDwellTime'), ('I', 'pierceGasPort'), ('I', 'pierceGasPressurePsi'), ('H', 'piercePartCoolant'),
    ('H', 'legacyRampedPierce'), ('I', 'rapidPiercePower'), ('f', 'rapidPierceStandOff'), ('f', 'rapidPierceTime'),
    ('f', 'rapidPierceCoolTime'), ('f', 'airBlastOffTime'), ('f', 'airBlastOnTime'), ('I', 'rapidPierceGasPressurePsi'),
    ('I', 'rampStartFrequency'), ('I', 'rampEndFrequency'), ('I', 'rampStartDuty'), ('I', 'rampEndDuty'),
    ('f', 'rampTime'), ('f', 'rampHoldTime'), ('f', 'rampCoolTime'), ('I', 'cutPower'), ('I', 'cutFrequency'),
    ('I', 'cutDutyCycle'), ('f', 'precutDwellTime'), ('I', 'cutFeedrate'), ('f', 'KerfWidth'), ('f', 'CutNozzleStandOff'),
    ('f', 'OptionalCutStandOff'), ('H', 'cutPartCoolant'), ('H', 'dynamicPowerControl'), ('H', 'dynamicAssistGas'),
    ('I', 'cutGasPort'), ('I', 'cutGasPressurePsi'), ('I', 'optionalPressurePsi'), ('I', 'powerBurstLength'),
    ('I', 'dpcMinimumPower'), ('I', 'dpcFeedrate'), ('I', 'nearFieldPressure'), ('I', 'farFieldPressure'),
    ('I', 'focusPressureMode'), ('s', 'processNotes'),
]
# (from version, inside the group of version, fields)
RV10_GROUPS = [
    (2, 0, [('H', 'layeredFabric'), ('F', 'fabricLayers')]),
    (3, 0, [('f', 'cutFocus'), ('f', 'cutFocusFar'), ('f', 'pierceFocusRampFrom'), ('f', 'pierceFocusFar'), ('L', 'lens')]),
    (4, 0, [('I', 'auxPower'), ('I', 'auxFrequency'), ('I', 'auxDutyCycle'), ('I', 'auxFeedrate')]),
    (5, 4, [('f', 'ZHoldDistance')]),
    (6, 4, [('f', 'pierceFocusRamp')]),
    (7, 0, [('f', 'PierceStandOffTo')]),
    (8, 0, [('I', 'nearFieldOptionalPressure'), ('I', 'farFieldOptionalPressure')]),
    (9, 8, [('f', 'powerBurstTime'), ('H', 'rampStepCount'), ('S', 'rampSteps')]),
    (10, 0, [('H', 'legacyMicroWeld')]),
    (11, 0, [('I', 'pierceBeamProfile'), ('I', 'cutBeamProfile'), ('h', 'focusLens'), ('s', 'nozzleName'),
             ('h', 'pierceAssistGas'), ('h', 'cutAssistGas'), ('h', 'pierceType'), ('f', 'pierceThruDetectCheckTime')]),
    (12, 0, [('H', 'pierceThruDetection'), ('H', 'pierceThruLevel'), ('f', 'pierceThruValue')]),
    (13, 0, [('H', 'savedPierceFrequency'), ('H', 'savedPierceDuty'), ('H', 'lossOfCutDetection'), ('H', 'lossOfCutLevel'),
             ('H', 'lossOfCutResponse')]),
    (14, 0, [('I', 'nozzleCleanEachSheet'), ('I', 'nozzleCleanEveryNPierces'), ('I', 'nozzleCleanPierceCount'),
             ('I', 'nozzleCleanSpeed'), ('I', 'nozzleCleanRepeats')]),
    (15, 0, [('H', 'pierceThruThreshold'), ('H', 'adaptivePierceThreshold'), ('H', 'lossOfCutThreshold')]),
    (16, 0, [('H', 'processMonitorGain')]),
    (17, 0, [('H', 'UseHSS'), ('f', 'Thickness')]),
    (18, 0, [('f', 'pierceAssistGasPressure'), ('f', 'rapidPierceGasPressure'), ('f', 'cutAssistGasPressure'),
             ('f', 'cutOptionalPressure')]),
    (19, 0, [('H', 'pierceAirBlast')]),
    (20, 0, [('I', 'UseCustomEdgeDetect'), ('f', 'ScanStandoffX'), ('f', 'ScanStandoffY'), ('f', 'ScanThresholdX'),
             ('f', 'ScanThresholdY')]),
    (21, 0, [('f', 'pierceFinalDwellTime')]),
    (22, 0, [('f', 'pierceBeamOffTime')]),
    (23, 0, [('I', 'DPCFeedPercent'), ('I', 'pierceFinalFrequency'), ('I', 'pierceFinalDuty')]),
]


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def wstring(text):
    data = text.encode('utf-16-le')
    n = len(data) // 2
    head = b'\xff\xfe\xff' + (bytes([n]) if n < 255 else b'\xff' + struct.pack('<H', n))
    return head + data


class Reader:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def take(self, fmt):
        v = struct.unpack_from('<' + fmt, self.data, self.pos)
        self.pos += struct.calcsize('<' + fmt)
        return v[0]

    def string(self):
        wide = False
        n = self.take('B')
        if n == 0xFF:
            w = self.take('H')
            if w == 0xFFFE:
                wide = True
                n = self.take('B')
                if n == 0xFF:
                    n = self.take('H')
            else:
                n = w
        size = n * 2 if wide else n
        raw = self.data[self.pos:self.pos + size]
        self.pos += size
        return raw.decode('utf-16-le' if wide else 'cp1252')


# The fields a library holds to a range whatever its laser (a value outside is a damaged file),
# with their bounds.
RANGES = {'piercePower': (0, 20000), 'rapidPiercePower': (0, 20000), 'cutPower': (0, 20000), 'auxPower': (0, 20000),
          'pierceAssistGasPressure': (0, 500), 'rapidPierceGasPressure': (0, 500), 'cutAssistGasPressure': (0, 500),
          'cutOptionalPressure': (0, 500), 'pierceThruLevel': (0, 2), 'pierceThruThreshold': (0, 4095),
          'adaptivePierceThreshold': (0, 4095), 'precutDwellTime': (0, 100), 'KerfWidth': (0, 0.5),
          'DPCFeedPercent': (0, 100), 'powerBurstLength': (0, 100), 'powerBurstTime': (0, 100),
          'Thickness': (0.005, 2), 'lossOfCutLevel': (0, 2), 'lossOfCutThreshold': (0, 4095),
          'focusPressureMode': (0, 1), 'cutFocus': (-0.75, 0.75), 'cutFocusFar': (-0.75, 0.75),
          'pierceFocusRampFrom': (-0.75, 0.75), 'pierceFocusFar': (-0.75, 0.75)}


def sample_values(fields, seed):
    """A distinct value per field: frequencies and everything else stay below 1000 Hz so that no
    clamp changes them, step times stay above the 0.1 s floor; a field with a range gets a value
    inside it (a float's still distinct)."""
    values = {}
    for i, (kind, name) in enumerate(fields):
        k = seed + i
        low, high = RANGES.get(name, (None, None))
        if low is not None and kind == 'f':
            values[name] = f32(low + (k * 0.0013) % (high - low))
        elif low is not None and kind in 'HIh':
            values[name] = low + k % (high - low + 1)
        elif kind == 'f':
            values[name] = f32(0.25 + k * 0.125)
        elif kind in 'HIh':
            values[name] = 10 + k
        elif kind == 'P':
            values[name] = 1  # port 2 on reading
        elif kind == 's':
            values[name] = 'notes \u00e9 %d' % k if name == 'processNotes' else '080 str (straight)'
        elif kind == 'S':
            values[name] = [(f32(0.5 + j * 0.25), 20 + j) for j in range(21)]
        elif kind == 'F':
            values[name] = [(100 + j, 200 + j, 3 + j) for j in range(32)]
        elif kind == 'L':
            values[name] = 1
    return values


def put(kind, value):
    if kind == 'f':
        return struct.pack('<f', value)
    if kind in 'HhPL':
        return struct.pack('<H', value & 0xFFFF)
    if kind == 'I':
        return struct.pack('<I', value)
    if kind == 's':
        return wstring(value)
    if kind == 'S':
        return b''.join(struct.pack('<fH', t, p) for t, p in value)
    if kind == 'F':
        return b''.join(struct.pack('<III', *layer) for layer in value)
    raise ValueError(kind)


def get(r, kind):
    if kind == 'f':
        return r.take('f')
    if kind in 'HPL':
        return r.take('H')
    if kind == 'h':
        return r.take('h')
    if kind == 'I':
        return r.take('I')
    if kind == 's':
        return r.string()
    if kind == 'S':
        return [(r.take('f'), r.take('H')) for _ in range(21)]
    if kind == 'F':
        return [(r.take('I'), r.take('I'), r.take('I')) for _ in range(32)]
    raise ValueError(kind)


def main_fields(version):
    fields = list(MAIN_HEAD)
    groups = []
    for v, g in MAIN_GROUPS:
        if version >= v:
            groups += g
    return fields, groups


def rv10_groups(version):
    out = []
    for v, inside, g in RV10_GROUPS:
        if version >= v and (inside == 0 or version >= inside):
            out += g
    return out


def build_main(version):
    head, groups = main_fields(version)
    values = sample_values(head + groups, version)
    data = wstring('Korvane RV-20SM Laser')
    for kind, name in head:
        data += put(kind, values[name])
    if version > 0:
        data += struct.pack('<HHH', 7738, version, 250)
    else:
        data += struct.pack('<H', 1)  # no marker: the oldest form
    for kind, name in groups:
        data += put(kind, values[name])
    return data, values


def build_rv10(version):
    groups = rv10_groups(version)
    values = sample_values(RV10_HEAD + groups, 100 + version)
    data = wstring('Korvane RV-10 Laser') + struct.pack('<I', version)
    for kind, name in RV10_HEAD + groups:
        data += put(kind, values[name])
    return data, values


def dump(tool, path):
    out = subprocess.run([tool, 'dump', path], capture_output=True, text=True, check=True).stdout
    result = {}
    for line in out.splitlines():
        key, _, value = line.partition(' = ')
        result[key] = value
    return result


def expected_text(kind, name, value):
    """The dump keys and values a file field gives."""
    if kind == 'S':
        return {('rampSteps.%d.time' % j): t for j, (t, _) in enumerate(value)} | \
               {('rampSteps.%d.power' % j): p for j, (_, p) in enumerate(value)}
    if kind == 'F':
        out = {}
        for j, (p, fr, pr) in enumerate(value):
            out['fabricLayers.%d.power' % j] = p
            out['fabricLayers.%d.feedrate' % j] = fr
            out['fabricLayers.%d.pressure' % j] = pr
        return out
    if kind == 'P':
        return {name: value + 1}
    if kind == 'L':
        return {'legacyFiveInchLens': value}
    return {name: value}


def same(a, b):
    if isinstance(b, float):
        return abs(float(a) - b) <= 1e-6 * max(1.0, abs(b))
    if isinstance(b, int):
        return int(a) == b
    return a == b


failures = []


def expect(what, got, want):
    if not same(got, want):
        failures.append('%s: got %r, want %r' % (what, got, want))


def check_values(label, listing, fields, values, skip=()):
    for kind, name in fields:
        for key, want in expected_text(kind, name, values[name]).items():
            if key in skip:
                continue
            expect('%s %s' % (label, key), listing.get(key), want)


def parse_written(path, rv10):
    """Reads a file the program wrote, in its current version, field by field."""
    r = Reader(open(path, 'rb').read())
    header = r.string()
    out = {'header': header}
    if rv10:
        out['version'] = r.take('I')
        fields = RV10_HEAD + rv10_groups(23)
    else:
        fields = []
    if not rv10:
        for kind, name in MAIN_HEAD:
            out[name] = get(r, kind)
        out['marker'], out['version'], out['cutFeedrate'] = r.take('H'), r.take('H'), r.take('H')
        fields = main_fields(33)[1]
    for kind, name in fields:
        out[name] = get(r, kind)
    out['rest'] = len(r.data) - r.pos
    return out, (MAIN_HEAD + fields if not rv10 else fields)


def check_written(label, path, listing, rv10):
    parsed, fields = parse_written(path, rv10)
    expect(label + ' header', parsed['header'], 'Korvane RV-10 Laser' if rv10 else 'Korvane RV-20SM Laser')
    expect(label + ' version', parsed['version'], 23 if rv10 else 33)
    expect(label + ' trailing bytes', parsed['rest'], 0)
    if not rv10:
        expect(label + ' marker', parsed['marker'], 7738)
        expect(label + ' cutFeedrate', parsed['cutFeedrate'], int(listing['cutFeedrate']))
    for kind, name in fields:
        value = parsed[name]
        if kind == 'L':
            expect(label + ' lens flag', value, 1 if listing['focusLens'] == '0' else 0)
        elif kind == 'P':
            expect(label + ' ' + name, value + 1, int(listing[name]))
        elif kind == 'S':
            for j, (t, p) in enumerate(value):
                expect('%s step %d' % (label, j), listing['rampSteps.%d.time' % j], t)
                expect('%s step %d' % (label, j), int(listing['rampSteps.%d.power' % j]), p)
        elif kind == 'F':
            for j, layer in enumerate(value):
                got = tuple(int(listing['fabricLayers.%d.%s' % (j, k)]) for k in ('power', 'feedrate', 'pressure'))
                expect('%s layer %d' % (label, j), got, layer)
        elif kind == 's':
            expect(label + ' ' + name, value, listing[name])
        elif kind == 'f':
            expect(label + ' ' + name, float(listing[name]), value)
        elif kind == 'h':
            expect(label + ' ' + name, value, int(listing[name]))
        else:
            expect(label + ' ' + name, value, int(listing[name]) & (0xFFFF if kind == 'H' else 0xFFFFFFFF))


def expect_same_dump(what, got, want):
    # The lens flag of old files is derived from the lens on writing; nothing else may change.
    for key in sorted(set(got) | set(want)):
        if key != 'legacyFiveInchLens' and got.get(key) != want.get(key):
            failures.append('%s: %s is %r, was %r' % (what, key, got.get(key), want.get(key)))


def check(tool, work):
    # The main form.
    for version in (0, 2, 12, 15, 22, 31, 33):
        data, values = build_main(version)
        path = '%s/main%d.lib' % (work, version)
        open(path, 'wb').write(data)
        listing = dump(tool, path)
        head, groups = main_fields(version)
        label = 'main v%d' % version
        expect(label + ' laserCode', listing['laserCode'], 1)
        expect(label + ' fileVersion', listing['fileVersion'], version)
        # The second copy of the cool time (version 11) wins over the first.
        check_values(label, listing, head + groups, values, skip={'rampCoolTime'} if version >= 11 else ())
        if version == 0:
            expect(label + ' cutFeedrate', listing['cutFeedrate'], 0)
            expect(label + ' DPCFeedPercent', listing['DPCFeedPercent'], 100)
        else:
            expect(label + ' cutFeedrate', listing['cutFeedrate'], 250)
        if version < 4:
            expect(label + ' OptionalCutStandOff', listing['OptionalCutStandOff'], values['CutNozzleStandOff'])
        if version < 6:
            expect(label + ' dpcPwmAnalogPower', listing['dpcPwmAnalogPower'], 20000)
            expect(label + ' dpcMinFrequency', listing['dpcMinFrequency'], 50)
        if version < 9:
            expect(label + ' PierceStandOffTo', listing['PierceStandOffTo'], values['PierceStandOffFrom'])
        if version < 15:
            expect(label + ' pierceAssistGas', listing['pierceAssistGas'], -1)  # port 2
        if version < 16:
            expect(label + ' pierceType', listing['pierceType'], 2)  # the ramped flag is set
        if version < 26:
            expect(label + ' cutAssistGasPressure', listing['cutAssistGasPressure'], values['cutGasPressurePsi'])
        if 2 <= version < 32:
            expect(label + ' pierceFinalFrequency', listing['pierceFinalFrequency'], values['pierceInitialFrequency'])
            want = min(100, values['dpcFeedrate'] * 100 // 250)
            expect(label + ' DPCFeedPercent', listing['DPCFeedPercent'], want)
        if version < 33:
            expect(label + ' dpcMaxFrequency', listing['dpcMaxFrequency'], values['cutFrequency'])
        out = '%s/main%d.out.lib' % (work, version)
        subprocess.run([tool, 'convert', path, out], check=True)
        check_written(label + ' written', out, listing, rv10=False)
        expect_same_dump(label + ' dump after convert', dump(tool, out), listing | {'fileVersion': '33'})
    # The RV-10 form.
    for version in (1, 10, 23):
        data, values = build_rv10(version)
        path = '%s/rv%d.lib' % (work, version)
        open(path, 'wb').write(data)
        listing = dump(tool, path)
        groups = rv10_groups(version)
        label = 'rv10 v%d' % version
        expect(label + ' laserCode', listing['laserCode'], 3)
        check_values(label, listing, RV10_HEAD + groups, values)
        expect(label + ' rapidPierceFrequency', listing['rapidPierceFrequency'], 2000)
        expect(label + ' rapidPierceDuty', listing['rapidPierceDuty'], 100)
        if version < 4:
            expect(label + ' auxPower', listing['auxPower'], values['cutPower'])
        if version < 11:
            expect(label + ' nozzleName', listing['nozzleName'], '')
        out = '%s/rv%d.out.lib' % (work, version)
        subprocess.run([tool, 'convert', path, out], check=True)
        check_written(label + ' written', out, listing, rv10=True)
        expect_same_dump(label + ' dump after convert', dump(tool, out), listing | {'fileVersion': '23'})
    for f in failures:
        print('FAIL:', f)
    print('library struct reader: %d failed' % len(failures))
    return 1 if failures else 0


if __name__ == '__main__':
    if len(sys.argv) == 4 and sys.argv[1] == 'check':
        sys.exit(check(sys.argv[2], sys.argv[3]))
    print(__doc__)
    sys.exit(2)
