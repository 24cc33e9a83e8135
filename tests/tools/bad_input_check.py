#!/usr/bin/env python3
"""Every reader of the program fed the same eleven bad inputs.

bad_input_check.py TARNEX-TOOL ROOT [--observe]

Each reader reads through the command that writes what it read (convert, import, plot), so that a
refusal can be seen to leave no output file. Per reader and input the table holds the exit status and
the message's first line that names the input, as a pattern of the text after "FILE: " (questions the
command answered with their defaults come before it); every run also checks that
the input is unchanged, that a refusal left no output, and that no name ran a command. --observe
prints what each run gave instead of judging it.
"""
import hashlib
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile

TOOL, ROOT = sys.argv[1], sys.argv[2]
OBSERVE = '--observe' in sys.argv[3:]

INPUTS = ['empty', 'half', 'random', '1e308', '-1', 'nan', 'huge count', '10 MB line', 'folder', 'unreadable',
          'odd name']


def sub(pattern, replacement):
    """A change of a text sample: the first match of `pattern` becomes `replacement`."""
    def change(data):
        text = data.decode('latin-1')
        changed, n = re.subn(pattern, replacement, text, count=1)
        assert n == 1, pattern
        return changed.encode('latin-1')
    return change


def line(n, pattern, replacement):
    """A change of line `n` (from 1) of a text sample."""
    def change(data):
        lines = data.split(b'\n')
        lines[n - 1], count = re.subn(pattern.encode(), replacement.encode(), lines[n - 1], count=1)
        assert count == 1, pattern
        return b'\n'.join(lines)
    return change


def put(offset, fmt, value):
    """A change of a binary sample: the value packed little-endian at `offset`."""
    def change(data):
        b = bytearray(data)
        struct.pack_into('<' + fmt, b, offset, value)
        return bytes(b)
    return change


def at_float(value, fmt, new):
    """A change of a binary sample: the first float (or double) holding `value` becomes `new`."""
    def change(data):
        i = data.find(struct.pack('<' + fmt, value))
        assert i >= 0, value
        return put(i, fmt, new)(data)
    return change


INF = float('inf')
NAN = float('nan')


def cstring(text):
    return b'\xff\xfe\xff' + bytes([len(text)]) + text.encode('utf-16-le')


def group_sample():
    """A group of one member, as the program writes it (no sample of its own is kept)."""
    entry = cstring('bracket.prt') + struct.pack('<ifffi', 2, 1.5, 2.5, 90.0, 0)
    return (struct.pack('<i', 5) + cstring('kit') + struct.pack('<iii', 0, 90, 1) +
            struct.pack('<HHH', 0xFFFF, 2, len('CGroupEntry')) + b'CGroupEntry' + entry + struct.pack('<iii', 2, 0, 1))


def sample(path):
    return lambda: open(os.path.join(ROOT, path), 'rb').read()


# The messages every reader shares: the command looks at its inputs before it reads them.
EMPTY = (2, r'the file is empty\.')
FOLDER = (2, r'a folder, not a file\.')
UNREADABLE = (2, r'no permission to read it\.')
ODD = (0, None)


class Reader:
    def __init__(self, name, file, make, command, numbers, want):
        self.name, self.file, self.make, self.command, self.numbers = name, file, make, command, numbers
        self.want = dict(empty=EMPTY, folder=FOLDER, unreadable=UNREADABLE)
        self.want['odd name'] = ODD
        self.want.update(want)


# Per reader: its file's extension, its good sample, the command that reads it (IN and OUT), the
# changes that put 1e308, -1, NaN and a huge count into the sample (in a float of a binary file 1e308
# is +inf: the nearest the field can hold), and the exit status and message of each input.
SHEET = (b'<?xml version="1.0" ?>\n<Document AppVersion="0.1">\n<Sheet Version="2" MinX="0" MinY="0" MaxX="48" '
         b'MaxY="36" Clearance="0.25">\n<Voids/>\n<Outline>\n<Feature Ver="1" Type="0" X="0" Y="0" Open="0">\n'
         b'<VectorList>\n<Vector Ver="1" G="1" X="48" Y="0"/>\n<Vector Ver="1" G="1" X="48" Y="36"/>\n'
         b'<Vector Ver="1" G="1" X="0" Y="36"/>\n<Vector Ver="1" G="1" X="0" Y="0"/>\n</VectorList>\n</Feature>\n'
         b'</Outline>\n</Sheet>\n</Document>\n')
POLYLINE = r'(AcDbPolyline\r?\n 90\r?\n)2(\r?\n)'
INSERT = r'(AcDbBlockReference\r?\n(?:.*\n)*? %d\r?\n)10.0'
SKIP = None
PART = r'210 Error occured reading part file \(stopped at '
NEST = r'230 Error occured reading nest file '
GROUP = r'229 Error occured reading group file '
SHEET_ERROR = r'232 Error occured reading sheet file '
SHEET_OTHER = r'267 Sheet file is not compatible with this software version \(version 0\)'
CORRUPT_CFG = r'2014 Configuration file is corrupt\. Default values will be used\. '
NOT_CFG = (r'2001 File is not a valid configuration file\. Default values will be used\. \(stopped at byte 0; no '
           r'configuration signature\)')
# Messages that name the file themselves: {path} is the input's.
LIBRARY = r'Error loading process parameters from file {path}\.  '
NOZZLES = r'Error loading nozzle list from file {path}\.  File is corrupt\. The default nozzle list will be loaded\.'
JOB = r'^201: File : {path}\. Error reading NIP file\.'
LEAD = r'334 Error occured reading lead in file \(stopped at byte '
PARM = r'289 Parameter library file is corrupt\.'
NO_KIND = r'the file is of no kind this program reads\.'
DXF = r'130 File is not a valid DXF file\. '
DWG = DXF + r'\(DWG: not a DWG drawing LibreDWG can read \(error \d+\)\)'
IGES_START = r'166 Invalid IGES Start Section \(Invalid IGES Start Section\)'
NO_OUTLINE = r'423 Cannot locate part outline, make sure all unnecessary entities are turned off\.'
SYNTAX = r'Incorrect syntax for laser applications\.'
NOT_XML = r'The file is not a well-formed XML document\.'

READERS = [
    Reader('part', 'in.prt', sample('tests/data/tools/bracket.prt'), 'convert IN OUT.prt',
           {'1e308': sub('X="1.75"', 'X="1e308"'), '-1': sub('G="3"', 'G="-1"'), 'nan': sub('CY="1"', 'CY="nan"'),
            'huge count': sub('Type="0"', 'Type="99999999999"')},
           {'half': (2, PART + r'byte \d+, line 12, column \d+; Windows-1252; .+\)'),
            'random': (2, PART + r'byte \d+; version 0; archive: .+\)'),
            '1e308': (2, PART + r'line 5; Windows-1252, version 18; X="1e308" is not a number the field holds\)'),
            # A byte field keeps the low bits of what the file says, as it always did.
            '-1': (0, None),
            'nan': (2, PART + r'line 7; Windows-1252, version 18; CY="nan" is not a number the field holds\)'),
            'huge count': (2, PART + r'line 5; .+; Type="99999999999" is not a number the field holds\)'),
            '10 MB line': (2, PART + r'byte \d+; version 0; archive: .+\)')}),
    Reader('nest', 'in.nst', sample('data/nests/sample.nst'), 'convert IN OUT.nst',
           {'1e308': sub('Length="48"', 'Length="1e308"'), '-1': sub('Quantity="12"', 'Quantity="-1"'),
            'nan': sub('Spacing="0.125"', 'Spacing="nan"'), 'huge count': sub('Quantity="12"', 'Quantity="99999999999"')},
           {'half': (2, NEST + r'\(stopped at byte \d+; .+\)'), 'random': (2, NEST + r'\(version \d+\)'),
            '1e308': (2, NEST + r'\(stopped at line 10; version 14; Length="1e308" is not a number the field holds\)'),
            '-1': (0, None),
            'nan': (2, NEST + r'\(stopped at line 12; version 14; Spacing="nan" is not a number the field holds\)'),
            'huge count': (2, NEST + r'\(stopped at line 5; version 14; Quantity="99999999999" .+\)'),
            '10 MB line': (2, NEST + r'\(version \d+\)')}),
    Reader('group', 'in.grp', group_sample, 'convert IN OUT.grp',
           {'1e308': put(73, 'f', INF), '-1': put(22, 'i', -1), 'nan': put(81, 'f', NAN),
            'huge count': put(22, 'i', 0x7fffffff)},
           {'half': (2, GROUP + r'\(stopped at byte 47; archive: length beyond the data\)'),
            'random': (2, r'233 File is not a valid group file\. \(stopped at byte 4\)'),
            '1e308': (2, GROUP + r'\(stopped at byte 73; archive: a number that is not finite\)'),
            '-1': (2, GROUP + r'\(stopped at byte 26; archive: length beyond the data\)'),
            'nan': (2, GROUP + r'\(stopped at byte 81; archive: a number that is not finite\)'),
            'huge count': (2, GROUP + r'\(stopped at byte 26; archive: length beyond the data\)'),
            '10 MB line': (2, r'233 File is not a valid group file\. \(stopped at byte 4\)')}),
    Reader('sheet', 'in.sht', lambda: SHEET, 'convert IN OUT.sht',
           {'1e308': sub('MaxX="48"', 'MaxX="1e308"'), '-1': sub('Version="2"', 'Version="-1"'),
            'nan': sub('Clearance="0.25"', 'Clearance="nan"'), 'huge count': sub('Version="2"', 'Version="99999999999"')},
           {'half': (2, SHEET_ERROR + r'\(stopped at byte \d+, line 7, column \d+; .+\)'),
            # Bytes without the archive form's marker are a sheet of another version.
            'random': (2, SHEET_OTHER),
            '1e308': (2, SHEET_ERROR + r'\(stopped at line 3; .+; MaxX="1e308" is not a number the field holds\)'),
            '-1': (0, None),
            'nan': (2, SHEET_ERROR + r'\(stopped at line 3; .+; Clearance="nan" is not a number the field holds\)'),
            'huge count': (2, SHEET_ERROR + r'\(stopped at line 3; .+; Version="99999999999" .+\)'),
            '10 MB line': (2, SHEET_OTHER)}),
    Reader('configuration', 'in.CFG', sample('tests/data/tools/machine.CFG'), 'convert IN OUT.CFG',
           {'1e308': put(0x28, 'f', INF), '-1': put(0x18, 'i', -1), 'nan': put(0x28, 'f', NAN),
            'huge count': put(0x18, 'i', 0x7fffffff)},
           {'half': (2, CORRUPT_CFG + r'\(stopped at byte \d+; version 94; archive: unexpected end of data in \w+\)'),
            'random': (2, NOT_CFG), '10 MB line': (2, NOT_CFG),
            '1e308': (2, CORRUPT_CFG + r'\(stopped at byte 40; version 94; archive: a number that is not finite in '
                      r'TravelMaxX\)'),
            'nan': (2, CORRUPT_CFG + r'\(stopped at byte 40; version 94; archive: a number that is not finite in '
                    r'TravelMaxX\)'),
            # The machine type outside its choices 0 to 17.
            '-1': (2, CORRUPT_CFG + r'\(version 94; MachineType = -1 is outside 0 to 17\)'),
            'huge count': (2, CORRUPT_CFG + r'\(version 94; MachineType = 2147483647 is outside 0 to 17\)')}),
    Reader('process library', 'in.lib', sample('data/config/lib/fiber.lib'), 'convert IN OUT.lib',
           {'1e308': at_float(0.5, 'f', INF), '-1': put(0x36, 'h', -1), 'nan': at_float(0.1, 'f', NAN),
            'huge count': put(0x72, 'h', 0x7fff)},
           {'half': (2, LIBRARY + r'File is corrupt\. \(stopped at byte \d+\)'),
            'random': (2, LIBRARY + r'File is not a valid process library file\. \(stopped at byte \d+\)'),
            '1e308': (2, LIBRARY + r'File is corrupt\. \(stopped at byte 50\)'),
            'nan': (2, LIBRARY + r'File is corrupt\. \(stopped at byte 64\)'),
            # Whole numbers of signed fields: a power of -1 and a setting of 32767 are numbers the fields hold.
            '-1': (0, None), 'huge count': (0, None),
            '10 MB line': (2, LIBRARY + r'File is not a valid process library file\. \(stopped at byte \d+\)')}),
    Reader('XML library', 'in.libx', sample('data/config/lib/fiber.libx'), 'convert IN OUT.libx',
           {'1e308': sub('<KerfWidth>0.008<', '<KerfWidth>1e308<'), '-1': sub('<cutPower>2000<', '<cutPower>-1<'),
            'nan': sub('<CutNozzleStandOff>0.035<', '<CutNozzleStandOff>nan<'),
            'huge count': sub('<cutFrequency>2000<', '<cutFrequency>99999999999<')},
           {'half': (2, LIBRARY + r'File is corrupt\..*'), 'random': (2, LIBRARY + r'File is corrupt\..*'),
            '1e308': (2, LIBRARY + r'File is corrupt\. \(KerfWidth="1e308" on line 9 is not a number the field '
                      r'holds\)'),
            # A power of -1 W is 4294967295 W in its field, outside what any laser takes.
            '-1': (2, LIBRARY + r'File is corrupt\. \(cutPower = 4294967295 is outside 0 to 20000\)'),
            'nan': (2, LIBRARY + r'File is corrupt\. \(CutNozzleStandOff="nan" on line 10 is not a number the field '
                    r'holds\)'),
            'huge count': (2, LIBRARY + r'File is corrupt\. \(cutFrequency="99999999999" on line 5 .+\)'),
            '10 MB line': (2, LIBRARY + r'File is corrupt\..*')}),
    Reader('parameter table', 'parmtable.dat', sample('data/config/parmtable.dat'), 'convert IN OUT.dat',
           {'1e308': line(16, 'A0B', 'A1e308B'), '-1': line(16, 'A0B', 'A-1B'), 'nan': line(16, 'A0B', 'AnanB'),
            'huge count': line(16, 'A0B', 'A99999999999B')},
           {'half': (2, PARM), 'random': (2, NO_KIND), '1e308': (2, PARM), '-1': (0, None), 'nan': (2, PARM),
            'huge count': (2, PARM), '10 MB line': (2, NO_KIND)}),
    Reader('nozzle list', 'NozzleList.dat', sample('data/config/NozzleList.dat'), 'convert IN OUT-list/NozzleList.dat',
           {'-1': put(0, 'h', -1), 'huge count': put(2, 'H', 0xffff)},
           {'1e308': SKIP, 'nan': SKIP, 'half': (2, NOZZLES), 'random': (2, NOZZLES), '-1': (2, NOZZLES),
            'huge count': (2, NOZZLES), '10 MB line': (2, NOZZLES)}),
    Reader('custom lead', 'in.ldn', sample('data/leads/hook.ldn'), 'convert IN OUT.ldn',
           {'1e308': at_float(0.1, 'f', INF), '-1': put(0x82, 'i', -1), 'nan': at_float(0.05, 'f', NAN),
            'huge count': put(0x82, 'i', 0x7fffffff)},
           {'half': (2, LEAD + r'8; archive: length beyond the data\)'),
            'random': (2, LEAD + r'4; archive: unsupported schema\)'),
            '1e308': (2, LEAD + r'186; archive: a number that is not finite\)'),
            '-1': (2, LEAD + r'134; archive: bad object reference\)'),
            'nan': (2, LEAD + r'232; archive: a number that is not finite\)'),
            'huge count': (2, LEAD + r'246; archive: unknown or unexpected class\)'),
            '10 MB line': (2, LEAD + r'4; archive: unsupported schema\)')}),
    Reader('DXF drawing', 'in.dxf', sample('data/drawings/bracket-blocks-in.dxf'), 'import IN OUT.prt',
           {'1e308': sub(INSERT % 10, r'\g<1>1e308'), '-1': sub(POLYLINE, r'\g<1>-1\g<2>'),
            'nan': sub(INSERT % 20, r'\g<1>nan'), 'huge count': sub(POLYLINE, r'\g<1>2147483647\g<2>')},
           {'half': (2, DXF + r'\(stopped at line \d+; Exception \[unexpected end of file at line \d+\] reading file\.\)'),
            'random': (2, DXF + r'\(stopped at line 1; Exception \[invalid group code at line 1\] reading file\.\)'),
            '10 MB line': (2, DXF + r'\(stopped at line 1; Exception \[invalid group code at line 1\] reading file\.\)'),
            # A coordinate that is no number leaves the insert out, which the reader says; one far away
            # leaves no closed outline.
            '1e308': (2, r'138 No closed surfaces found\.'),
            'nan': (2, r'warning: 1 entity was left out: INSERT at line 5500 \(group 20 holds no number\)\.'),
            # A polyline's vertex count is not trusted: its vertices are read as they come.
            '-1': (0, None), 'huge count': (0, None)}),
    Reader('IGES drawing', 'in.igs', sample('data/drawings/plate-mm.igs'), 'import IN OUT.prt',
           {'1e308': sub('110,10,0,0,90,0,0;   ', '110,1E308,0,0,90,0,0;'),
            '-1': sub('100,0,90,10,90,0,100,10;', '100,0,90,10,-1,0,100,10;'),
            'nan': sub('110,10,0,0,90,0,0; ', '110,NaN,0,0,90,0,0;'),
            'huge count': sub('     110       1', '     11099999999')},
           {'half': (2, r'169 Invalid IGES Parameter Section \(Invalid IGES Parameter Section\)'),
            'random': (2, IGES_START), '10 MB line': (2, IGES_START),
            # A damaged line entity is left out, which a value that is no number makes the reader say: no
            # outline is left to make a part of.
            'nan': (2, r'warning: 1 entity was left out: entity 110 at parameter line 1 \(its value 1 is no number\)\.'),
            '1e308': (2, NO_OUTLINE), '-1': (2, NO_OUTLINE), 'huge count': (2, NO_OUTLINE)}),
    Reader('DWG drawing', 'in.dwg', lambda: b'', 'import IN OUT.prt', {},
           {'half': SKIP, '1e308': SKIP, '-1': SKIP, 'nan': SKIP, 'huge count': SKIP, 'odd name': SKIP,
            'random': (2, DWG), '10 MB line': (2, DWG)}),
    # NC words have no exponent: 1e308 is written out in its 309 digits.
    Reader('NC program', 'in.cnc', sample('tests/data/nc/plot/shapes.cnc'), 'plot IN --svg OUT.svg',
           {'1e308': sub('G01 X3 Y1', 'G01 X1' + '0' * 308 + ' Y1'), '-1': sub('F100', 'F-1'),
            'nan': sub('G01 X3 Y1', 'G01 Xnan Y1'), 'huge count': sub('G84', 'N99999999999 G84')},
           {'half': (2, SYNTAX), 'random': (2, SYNTAX), '10 MB line': (2, SYNTAX), 'nan': (2, SYNTAX),
            '1e308': (2, r'X axis travel exceeds machine limits\.'), '-1': (2, r'Program feedrate exceeds machine limits'),
            'huge count': (2, r'Line numbering syntax error\.')}),
    Reader('job file', 'in.nip', sample('data/jobs/sample.nip'), 'convert IN OUT.nip',
           {'1e308': sub(r'\(RESOLUTION 0.5\)', '(RESOLUTION 1e308)'), '-1': sub(r'\(MINIMUM 5\)', '(MINIMUM -1)'),
            'nan': sub(r'\(CLEARANCE 1.0\)', '(CLEARANCE nan)'),
            'huge count': sub(r'\(MAXIMUM 5\)', '(MAXIMUM 99999999999)')},
           {'half': (2, JOB), 'random': (2, JOB), '10 MB line': (2, JOB),
            # The engine reads a job's numbers by their leading digits and text as 0, but refuses a number
            # no field holds (the message's next line names it); 1e308 is a double's and -1 an integer's.
            'nan': (2, JOB), 'huge count': (2, JOB), '1e308': (0, None), '-1': (0, None)}),
    Reader('XML document', 'in.xml', sample('tests/data/tools/windows1252.xml'), 'convert IN OUT.xml',
           {'1e308': sub('<X>1.5<', '<X>1e308<'), '-1': sub('Type="1"', 'Type="-1"'), 'nan': sub('<X>1.5<', '<X>nan<'),
            'huge count': sub('Version="3"', 'Version="99999999999"')},
           {'half': (2, NOT_XML), 'random': (2, NOT_XML), '10 MB line': (2, NOT_XML),
            # A document of no kind of its own: its values are text.
            '1e308': (0, None), '-1': (0, None), 'nan': (0, None), 'huge count': (0, None)}),
]


def md5(path):
    with open(path, 'rb') as f:
        return hashlib.md5(f.read()).hexdigest()


def run(reader, kind, work, rng):
    # A name with quotes and a command in it: the folder's, so that readers known by their file name
    # are named as they must be.
    folder = os.path.join(work, reader.name.replace(' ', '-'), kind.replace(' ', '-'))
    if kind == 'odd name':
        folder = os.path.join(folder, 'it\'s "in" $(touch pwned)')
    os.makedirs(folder)
    os.chmod(folder, 0o777)
    path = os.path.join(folder, reader.file)
    good = reader.make()
    if kind == 'folder':
        os.mkdir(path)
    else:
        data = {
            'empty': lambda: b'',
            'half': lambda: good[:len(good) // 2],
            'random': lambda: bytes(rng.getrandbits(8) for _ in range(4096)),
            '10 MB line': lambda: b'A' * (10 << 20) + b'\n',
        }.get(kind, lambda: reader.numbers[kind](good) if kind in reader.numbers else good)()
        with open(path, 'wb') as f:
            f.write(data)
    before = None if kind == 'folder' else md5(path)
    args = [a.replace('IN', path).replace('OUT', os.path.join(folder, 'out')) for a in reader.command.split()]
    os.makedirs(os.path.join(folder, 'out-list'))
    out = next(a for a in args if a.startswith(os.path.join(folder, 'out')))
    prefix = []
    if kind == 'unreadable':
        os.chmod(path, 0)
        if os.geteuid() == 0:
            # Root reads every file: the command runs as nobody.
            prefix = ['setpriv', '--reuid=65534', '--regid=65534', '--clear-groups']
    env = dict(os.environ, HOME=os.path.join(work, 'home'), XDG_CONFIG_HOME=os.path.join(work, 'home', '.config'))
    p = subprocess.run(prefix + [TOOL] + args, cwd=folder, env=env, capture_output=True, timeout=120)
    if kind == 'unreadable':
        os.chmod(path, 0o644)
    # The message's first line that names the input: questions the command answered come before it.
    err = p.stderr.decode('utf-8', 'replace').splitlines()
    first = next((e for e in err if e.startswith(path + ': ')), err[0] if err else '')
    faults = []
    if before is not None and md5(path) != before:
        faults.append('the input changed')
    if any('pwned' in files for _, _, files in os.walk(work)):
        faults.append('a name ran a command')
    if p.returncode != 0 and os.path.exists(out):
        faults.append('a refusal left an output file')
    if p.returncode == 0 and not os.path.exists(out):
        faults.append('exit 0 without an output file')
    leftovers = [f for f in os.listdir(folder) if '.tarnex-' in f]
    if leftovers:
        faults.append('left ' + ', '.join(leftovers))
    return p.returncode, first, path, faults


def main():
    work = tempfile.mkdtemp(prefix='tarnex-bad-input-')
    os.chmod(work, 0o755)
    os.makedirs(os.path.join(work, 'home'), mode=0o777)
    os.chmod(os.path.join(work, 'home'), 0o777)
    rng = random.Random(89)
    failures = 0
    try:
        for reader in READERS:
            for kind in INPUTS:
                if kind in reader.want and reader.want[kind] is SKIP:
                    continue
                status, first, path, faults = run(reader, kind, work, rng)
                message = first[len(path) + 2:] if first.startswith(path + ': ') else first
                if OBSERVE:
                    print('%-16s %-11s %d  %s%s' % (reader.name, kind, status, message,
                                                     ('  [' + '; '.join(faults) + ']') if faults else ''))
                    continue
                want_status, want_message = reader.want[kind]
                if status != want_status:
                    faults.append('exit %d, wanted %d' % (status, want_status))
                if want_message is None:
                    if first:
                        faults.append('a message: ' + first)
                elif want_message.startswith('^'):
                    # A message of the engine's own form, which names the file inside.
                    if not re.fullmatch(want_message[1:].replace('{path}', re.escape(path)), first):
                        faults.append('message [%s], wanted [%s]' % (first, want_message))
                elif not first.startswith(path + ': ') or not re.fullmatch(
                        want_message.replace('{path}', re.escape(path)), message):
                    faults.append('message [%s], wanted [%s: %s]' % (first, path, want_message))
                if faults:
                    failures += 1
                    print('FAIL %s, %s: %s' % (reader.name, kind, '; '.join(faults)))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if OBSERVE:
        return 0
    print('bad input: %d readers, %d inputs, %d failed' % (len(READERS), len(INPUTS), failures))
    return 1 if failures else 0


sys.exit(main())
