"""The older binary part files: the generator still makes the committed samples, and each converts
to a part file that xmllint accepts and that reads back as the same part."""
import filecmp
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
# Keys that tell the file, not the part.
FILE_KEYS = ("Version",)


def dump(tool, path):
    out = subprocess.run([tool, "dump", path], check=True, capture_output=True, text=True).stdout
    return [line for line in out.splitlines() if line.split(" = ")[0] not in FILE_KEYS]


def main(tool, samples):
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        made = os.path.join(tmp, "made")
        subprocess.run([sys.executable, os.path.join(HERE, "make_legacy_parts.py"), made], check=True)
        for name in sorted(os.listdir(made)):
            sample = os.path.join(samples, name)
            if not filecmp.cmp(os.path.join(made, name), sample, shallow=False):
                failures.append(f"{name}: the generator no longer makes the committed sample")
            converted = os.path.join(tmp, name + ".xml.prt")
            subprocess.run([tool, "convert", sample, converted], check=True)
            subprocess.run(["xmllint", "--noout", converted], check=True)
            with open(converted, "rb") as f:
                if not f.read(10).startswith(b"<?xml"):
                    failures.append(f"{name}: converted file is not XML")
            before, after = dump(tool, sample), dump(tool, converted)
            if before != after:
                diff = [f"  - {a}\n  + {b}" for a, b in zip(before, after) if a != b][:5]
                failures.append(f"{name}: the converted part differs\n" + "\n".join(diff))
    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
