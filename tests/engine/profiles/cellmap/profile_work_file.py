#!/usr/bin/python3
"""Profile work files read and written with struct, from the format alone.

  profile_work_file.py write FILE SEED   a seeded random file: records of lines, circles and arcs
  profile_work_file.py dump FILE         one line per record, profile and entity
  profile_work_file.py --check DUMPER SEED
      writes a random file, has DUMPER (the engine's reader) print it, and compares the two dumps
      value by value.
"""

import random
import struct
import subprocess
import sys
import tempfile

KINDS = {4: 4, 5: 3, 6: 5}


def read(data):
    at = 0

    def take(fmt):
        nonlocal at
        size = struct.calcsize(fmt)
        if at + size > len(data):
            raise ValueError('short file at byte %d' % at)
        values = struct.unpack_from(fmt, data, at)
        at += size
        return values

    (count,) = take('<i')
    records = []
    for _ in range(count):
        profiles, tag = take('<ii')
        box_angle_gap = take('<6d')
        record = {'tag': tag, 'values': box_angle_gap, 'profiles': []}
        for _ in range(profiles):
            entities, kind, sub, aux = take('<4i')
            profile = {'type': kind, 'subType': sub, 'aux': aux, 'entities': []}
            for _ in range(entities):
                k, flag = take('<ii')
                k &= 0xff
                profile['entities'].append((k, flag & 0xff, take('<%dd' % KINDS.get(k, 0))))
            record['profiles'].append(profile)
        records.append(record)
    return records


def write(records):
    out = [struct.pack('<i', len(records))]
    for r in records:
        out.append(struct.pack('<ii6d', len(r['profiles']), r['tag'], *r['values']))
        for p in r['profiles']:
            out.append(struct.pack('<4i', len(p['entities']), p['type'], p['subType'], p['aux']))
            for k, flag, g in p['entities']:
                out.append(struct.pack('<ii%dd' % len(g), k, flag, *g))
    return b''.join(out)


def random_records(seed):
    rnd = random.Random(seed)
    records = []
    for _ in range(rnd.randint(1, 6)):
        profiles = []
        for _ in range(rnd.randint(0, 4)):
            entities = []
            for _ in range(rnd.randint(0, 7)):
                k = rnd.choice((4, 5, 6))
                g = tuple(rnd.uniform(-500, 500) for _ in range(KINDS[k]))
                if k != 4:
                    g = g[:2] + (abs(g[2]) + 0.01,) + g[3:]
                entities.append((k, rnd.randint(0, 1), g))
            profiles.append({'type': rnd.randint(0, 4), 'subType': rnd.randint(-70000, 70000),
                             'aux': rnd.randint(-2**31, 2**31 - 1), 'entities': entities})
        values = tuple(rnd.uniform(-1000, 1000) for _ in range(6))
        records.append({'tag': rnd.randint(0, 1), 'values': values, 'profiles': profiles})
    return records


def dump(records):
    lines = []
    for r in records:
        lines.append('record %d %d %s' % (len(r['profiles']), r['tag'], ' '.join('%.17g' % v for v in r['values'])))
        for p in r['profiles']:
            lines.append('profile %d %d %d %d' % (len(p['entities']), p['type'], p['subType'], p['aux']))
            for k, flag, g in p['entities']:
                lines.append('entity %d %d %s' % (k, flag, ' '.join('%.17g' % v for v in g)))
    return lines


def main():
    if sys.argv[1] == 'write':
        open(sys.argv[2], 'wb').write(write(random_records(int(sys.argv[3]))))
        return 0
    if sys.argv[1] == 'dump':
        print('\n'.join(dump(read(open(sys.argv[2], 'rb').read()))))
        return 0
    dumper, seed = sys.argv[2], int(sys.argv[3])
    failures = 0
    for k in range(20):
        records = random_records(seed * 100 + k)
        with tempfile.NamedTemporaryFile(suffix='.off') as f:
            f.write(write(records))
            f.flush()
            ours = subprocess.run([dumper, f.name], check=True, capture_output=True, text=True).stdout.splitlines()
            theirs = dump(read(open(f.name, 'rb').read()))
        if ours != theirs:
            failures += 1
            diff = next(i for i, (a, b) in enumerate(zip(ours + [''], theirs + [''])) if a != b)
            print('file %d differs at line %d:\n  engine %s\n  struct %s'
                  % (k, diff, (ours + [''])[diff], (theirs + [''])[diff]))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
