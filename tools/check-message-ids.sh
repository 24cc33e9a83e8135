#!/usr/bin/env bash
# Fails when the engine raises a catalogue message by a bare number, or the application looks up a
# string-table text by one. Every message id the engine raises has its name in
# engine/base/nestMessageIds.h; the application names its ids beside the code that shows them. A
# number in its place cannot be found by name and says nothing of the message. The calls below are
# the ones that take a message id, with the place of the id among their arguments.
set -u
root=${1:-$(dirname "$0")/..}
exec python3 - "$root" <<'PY'
import os, re, sys

root = sys.argv[1]
engine = os.path.join(root, 'engine')
if not os.path.isdir(engine):
    print(f'message-ids: no engine folder under {root}'); sys.exit(2)

# Name of the call (a pattern) and the place of its message id, counted from 0.
calls = [
    (r'nestReportMessage', 0),
    (r'nestDispatchError', 0),
    (r'nestError[A-Za-z]*Build(?:\s*<[^<>()]*>)?', 0),
    (r'nestWarn', 0),
    (r'nestReportFatalNow', 0),
    (r'nestPartListError', 0),
    (r'warn', 0),
    (r'fail', 0),
    (r'entityCall', 1),
    (r'storeDistance', 2),
    (r'appendLimited', 3),
]
start = re.compile(r'(?<![A-Za-z0-9_])(' + '|'.join(c for c, _ in calls) + r')\s*\(')
places = [(re.compile(c + r'$'), at) for c, at in calls]
literal = re.compile(r'^[+-]?(0[xX][0-9a-fA-F]+|\d+)[uUlL]*$')

def without_comments(text):
    # Comments and the contents of string and character literals become spaces; lines stay where they are.
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(' ' * (j - i)); i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j])); i = j
        elif c in '"\'':
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == '\\' else 1
            out.append(c + ' ' * (min(j, n) - i - 1) + (c if j < n else '')); i = j + 1
        else:
            out.append(c); i += 1
    return ''.join(out)

def arguments(text, open_at):
    # The top-level arguments of the call whose '(' is at open_at.
    depth, args, begin = 0, [], open_at + 1
    for j in range(open_at, len(text)):
        c = text[j]
        if c in '([{':
            depth += 1
        elif c in ')]}':
            depth -= 1
            if depth == 0:
                args.append(text[begin:j])
                return args
        elif c == ',' and depth == 1:
            args.append(text[begin:j]); begin = j + 1
    return args

bad = []
for folder, _, files in os.walk(engine):
    for name in sorted(files):
        if not name.endswith(('.h', '.cpp')):
            continue
        path = os.path.join(folder, name)
        text = without_comments(open(path, encoding='utf-8', errors='replace').read())
        for m in start.finditer(text):
            at = next(a for p, a in places if p.match(m.group(1)))
            args = arguments(text, m.end() - 1)
            if len(args) > at and literal.match(args[at].strip()):
                line = text.count('\n', 0, m.start()) + 1
                bad.append(f'{os.path.relpath(path, root)}:{line}: {m.group(1)} raises message {args[at].strip()} by number')
# Every name stands for one number, and each number the catalogue does not hold carries its text
# with it where it is raised.
ids_path = os.path.join(engine, 'base', 'nestMessageIds.h')
catalogue_path = os.path.join(engine, 'base', 'nestMessageCatalogue.cpp')
own_text = {2001, 5002, 5003, 5004}
if os.path.isfile(ids_path) and os.path.isfile(catalogue_path):
    named = re.findall(r'inline constexpr int (nestMsg\w+) = (\d+);', open(ids_path, encoding='utf-8').read())
    catalogue = {int(n) for n in re.findall(r'^\s*\{(\d+), "', open(catalogue_path, encoding='utf-8').read(), re.M)}
    seen = {}
    for name, number in named:
        number = int(number)
        if number in seen:
            bad.append(f'{os.path.relpath(ids_path, root)}: {name} and {seen[number]} both name message {number}')
        seen[number] = name
        if number not in catalogue and number not in own_text:
            bad.append(f'{os.path.relpath(ids_path, root)}: {name} names message {number}, which the catalogue does not hold')

# The application's string-table lookups, qualified by their namespace or not
# (tarnex::StringTableText(375) is one). A member call (e.Text(8) of a drawing entity) is not one.
app_calls = ['Notify', 'Text', 'StringTableText', 'TableText']
app_start = re.compile(r'(?<![A-Za-z0-9_.>:])(?:(?:::)?(?:[A-Za-z_][A-Za-z0-9_]*::)+)?(' + '|'.join(app_calls) +
                       r')\s*\(')
app_skip = {'engine', 'tests', 'fuzz', 'bench', 'build', 'data', 'cmake'}
for top in sorted(os.listdir(root)):
    if top in app_skip or top.startswith('.') or not os.path.isdir(os.path.join(root, top)):
        continue
    for folder, dirs, files in os.walk(os.path.join(root, top)):
        rel = os.path.relpath(folder, root)
        for name in sorted(files):
            if not name.endswith(('.h', '.cpp')):
                continue
            path = os.path.join(folder, name)
            text = without_comments(open(path, encoding='utf-8', errors='replace').read())
            for m in app_start.finditer(text):
                args = arguments(text, m.end() - 1)
                if args and literal.match(args[0].strip()):
                    line = text.count('\n', 0, m.start()) + 1
                    bad.append(f'{os.path.relpath(path, root)}:{line}: {m.group(1)} looks up text {args[0].strip()} by number')
for b in bad:
    print(b)
if bad:
    print(f'message-ids: {len(bad)} problem(s); every raised message is named once in engine/base/nestMessageIds.h,'
          ' every text the application looks up by a named id')
    sys.exit(1)
PY
