#!/usr/bin/env bash
# Fails when a file reaches across a layer. The layers are the folder list TARNEX_SOURCE_DIRS of the
# top CMakeLists.txt, lowest first: a file includes headers of its own folder and of folders listed
# before it only. Besides, the engine includes only itself and the standard library, no header of
# any application folder, platform/ among them (what both use lives at the engine's lowest layer,
# which the application reaches too); no headless folder includes a header of a ui/ folder or of
# Qt Widgets, and every source file of a listed folder is named in that folder's CMakeLists.txt, so that it is built by the target of its folder.
# The files of nc/writer include one another one way, in no ring.
# The engine's folders are listed layer by layer: base, geometry, profiles, placement, modules,
# api, io, then the engine's whole library.
set -u
root=${1:-$(dirname "$0")/..}
exec python3 - "$root" <<'PY'
import os, re, sys

root = sys.argv[1]
os.chdir(root)
text = open('CMakeLists.txt', encoding='utf-8').read()
block = re.search(r'set\(TARNEX_SOURCE_DIRS\n(.*?)\n\)', text, re.S)
if not block:
    print('layering: no TARNEX_SOURCE_DIRS list in CMakeLists.txt'); sys.exit(2)
order = [l.split()[0] for l in block.group(1).splitlines() if l.strip() and not l.strip().startswith('#')]
rank = {d: i for i, d in enumerate(order)}

# The engine's folders stand in its layers, lowest first, each layer's folders together: a folder of
# one layer never comes after a folder of a higher one.
engine_layers = ['engine/base', 'engine/geometry', 'engine/profiles', 'engine/placement', 'engine/modules',
                 'engine/api', 'engine/io', 'engine']

def engine_layer(d):
    for i, layer in enumerate(engine_layers):
        if d == layer or d.startswith(layer + '/'):
            return i
    return None

problems = []
highest = None
for d in order:
    layer = engine_layer(d)
    if layer is None:
        continue
    if d.startswith('engine/') and engine_layer(d) == len(engine_layers) - 1:
        problems.append(f'CMakeLists.txt: {d} belongs to no engine layer ({", ".join(engine_layers[:-1])})')
    elif highest is not None and layer < highest[0]:
        problems.append(f'CMakeLists.txt: {d} is listed after {highest[1]}, a folder of a higher engine layer')
    if highest is None or layer > highest[0]:
        highest = (layer, d)

def folder_of(path):
    # The deepest listed folder that holds the path.
    best = None
    for d in order:
        if path.startswith(d + '/') and (best is None or len(d) > len(best)):
            best = d
    return best

include = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
app = re.compile(r'^(Q[A-Za-z]*|qt[a-z]*|(platform|common|config|part|process|nest|nc|partedit|cad|nestui|app|tools)/)')
window = re.compile(r'/ui/|QtWidgets|^Q(Widget|Dialog|MainWindow|Application)$')

for d in order:
    listed = None
    if os.path.exists(os.path.join(d, 'CMakeLists.txt')):
        listed = open(os.path.join(d, 'CMakeLists.txt'), encoding='utf-8').read()
    for dirpath, dirs, files in os.walk(d):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(('.h', '.cpp')):
                continue
            path = os.path.join(dirpath, name)
            own = folder_of(path)
            if own != d:
                continue
            if dirpath == d and listed is not None and not re.search(r'(^|[\s/])' + re.escape(name) + r'(\s|\))', listed):
                problems.append(f'{path}: not named in {d}/CMakeLists.txt')
            ui = '/ui/' in path or own in ('app', 'tools')
            for n, line in enumerate(open(path, encoding='utf-8', errors='replace'), 1):
                m = include.match(line)
                if not m:
                    continue
                target = m.group(1)
                theirs = folder_of(target)
                if own.startswith('engine') and (app.match(target) or (theirs and not theirs.startswith('engine'))):
                    problems.append(f'{path}:{n}: engine file includes a Qt or application header: {target}')
                if not ui and window.search(target):
                    problems.append(f'{path}:{n}: headless file includes a window header: {target}')
                if theirs is not None and rank[theirs] > rank[own]:
                    problems.append(f'{path}:{n}: includes {target} of {theirs}, a layer above {own}')
# In the folders below, no two files include each other, directly or through others: their includes
# show a one-way order. A source file counts with its own header, or, without one, with the header it
# includes first (the class whose methods it defines).
ringless = ['nc/writer']
for d in ringless:
    if not os.path.isdir(d):
        continue
    names = sorted(n for n in os.listdir(d) if n.endswith(('.h', '.cpp')))
    def module(name):
        stem = name.rsplit('.', 1)[0]
        if name.endswith('.cpp') and stem + '.h' not in names:
            for line in open(os.path.join(d, name), encoding='utf-8', errors='replace'):
                m = include.match(line)
                if m:
                    if m.group(1).startswith(d + '/'):
                        return m.group(1)[len(d) + 1:].rsplit('.', 1)[0]
                    break
        return stem
    edges = {}
    for name in names:
        own = module(name)
        for line in open(os.path.join(d, name), encoding='utf-8', errors='replace'):
            m = include.match(line)
            if m and m.group(1).startswith(d + '/'):
                other = m.group(1)[len(d) + 1:].rsplit('.', 1)[0]
                if other != own:
                    edges.setdefault(own, set()).add(other)
    state, path = {}, []
    def visit(m):
        state[m] = 1
        path.append(m)
        for n in sorted(edges.get(m, ())):
            if state.get(n) == 1:
                ring = path[path.index(n):] + [n]
                problems.append(f'{d}: its files include each other in a ring: {" -> ".join(ring)}')
            elif n not in state:
                visit(n)
        path.pop()
        state[m] = 2
    for m in sorted(edges):
        if m not in state:
            visit(m)

for p in problems:
    print(p)
if problems:
    sys.exit(1)
print('layering: ok')
PY
