#!/usr/bin/env python3
"""Reads job files by the syntax's own rules and checks that `tarnex-tool dump` prints the same tree.

usage: nip_tree.py TARNEX-TOOL JOB.nip...
"""
import subprocess
import sys

RULES = [
    ("", ["SETTING", "PARAMETER", "PARTLIST", "SHEETLIS", "PART", "SHEET"]),
    ("SETTING", ["DIRECTORIES", "FILE"]),
    ("PARAMETER", ["FLATEND", "OPTIMIZER", "MASTER_PLATE", "SHEAR_PARAMS", "CUTTING_SEQUENCE", "CUTTER_PATH",
                   "STRIP_PARAMS", "PARALLELOGRAM_PARAMS", "GUILLOTIN_CUT", "IF_GUILLOTIN_CUT", "IFM", "REMNANT"]),
    ("PARTLIST", ["PART"]),
    ("SHEETLIS", ["SHEET", "LOCAL"]),
    ("FILE", ["OUTPUT"]),
    ("PART", ["CLUSTER"]),
    ("SHEET", ["MULTI_TORCH", "LOCAL", "SHEET_SHEAR_PARAMS", "NONUNIFORM_COLLAR"]),
]


def accepts(enclosing, name):
    for prefix, names in RULES:
        if (enclosing == "") if prefix == "" else enclosing.startswith(prefix):
            return any(name.startswith(n) for n in names)
    return False


def chunks(text):
    """Pairs of (chunk, terminator); the terminator is '' at the end of the text."""
    start = 0
    for i, c in enumerate(text):
        if c in "()":
            yield text[start:i], c
            start = i + 1
    if start < len(text):
        yield text[start:], ""


def split(chunk):
    rest = chunk.lstrip(" \t\n")
    key = ""
    while rest and rest[0] not in " \t\n":
        key, rest = key + rest[0], rest[1:]
    value = rest.replace("\t", "").replace("\n", "").strip(" ")
    return key, value


def read(text):
    text = text.replace("\r\n", "\n")
    root = ("", [])
    stack = [root]
    for chunk, end in chunks(text):
        if chunk.strip(" \t") == "" or "#" in chunk:
            continue
        key, value = split(chunk)
        if end == ")":
            if key == "":
                stack.pop()
                if not stack:
                    break
            else:
                stack[-1][1].append((key, value))
        elif end == "(" and key and accepts(stack[-1][0], key.upper()):
            group = (key.upper(), [])
            stack[-1][1].append(group)
            stack.append(group)
    return root


def escaped(text):
    return text.replace("\\", "\\\\").replace("\r", "\\r").replace("\n", "\\n")


def dump(node, depth, out):
    name, content = node
    if isinstance(content, list):
        out.append("  " * depth + "group " + escaped(name))
        for child in content:
            dump(child, depth + 1, out)
    else:
        out.append("  " * depth + "entry " + escaped(name) + " = " + escaped(content))


def main():
    tool, files = sys.argv[1], sys.argv[2:]
    failed = False
    for path in files:
        with open(path, "rb") as f:
            text = f.read().decode("latin-1")
        expected = []
        for child in read(text)[1]:
            dump(child, 0, expected)
        run = subprocess.run([tool, "dump", path], capture_output=True)
        lines = run.stdout.decode("latin-1").split("\n")
        printed = [l for l in lines if l.lstrip(" ").startswith(("group ", "entry "))]
        if printed != expected:
            failed = True
            print(f"{path}: the tree differs", file=sys.stderr)
            for a, b in zip(expected + [""] * len(printed), printed + [""] * len(expected)):
                if a != b:
                    print(f"  expected {a!r}\n  printed  {b!r}", file=sys.stderr)
                    break
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
