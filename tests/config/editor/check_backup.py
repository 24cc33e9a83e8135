"""tarnex-tool config backup and restore seen from outside: the archive is a zip that unzip and
Python's zipfile read, a restore into an emptied folder gives back the same bytes, and archives
that point outside the folder or carry a bad CRC leave the folder exactly as it was."""
import hashlib
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile
import zlib


def checksums(root):
    sums = {}
    for base, _, files in os.walk(root):
        for name in files:
            path = os.path.join(base, name)
            with open(path, "rb") as f:
                sums[os.path.relpath(path, root)] = hashlib.sha256(f.read()).hexdigest()
    return sums


def tool(exe, *args):
    return subprocess.run([exe, "config", *args], capture_output=True, text=True)


def main(exe, sample):
    failures = []

    def check(ok, what):
        if not ok:
            failures.append(what)

    with tempfile.TemporaryDirectory() as tmp:
        cfg = os.path.join(tmp, "cfg")
        shutil.copytree(sample, cfg)
        # The copy must name the library folder beside it, as a configuration of a full-feature
        # control does.
        sample_cfg = os.path.join(cfg, "Sample.CFG")
        with open(sample_cfg, "rb") as f:
            raw = f.read()
        def wide(text):  # the archive's UTF-16 string form
            return b"\xff\xfe\xff" + bytes([len(text)]) + text.encode("utf-16-le")
        check(raw.count(wide(".\\lib")) == 1 or raw.count(wide(".\\lib/fiber.lib")) == 1,
              "the sample's library path is not where expected")
        with open(sample_cfg, "wb") as f:
            f.write(raw.replace(wide(".\\lib/fiber.lib"), wide(".\\lib")))
        os.makedirs(os.path.join(cfg, "lib"), exist_ok=True)
        for name, text in (("fiber.lib", "fiber values\n"), ("steel.lib", "steel\n"), ("steel.txt", "table\n")):
            with open(os.path.join(cfg, "lib", name), "w") as f:
                f.write(text)
        # A second configuration over the same library folder.
        shutil.copyfile(sample_cfg, os.path.join(cfg, "Other.CFG"))
        archive = os.path.join(tmp, "b.zip")
        r = tool(exe, "--folder", cfg, "backup", archive)
        check(r.returncode == 0, f"backup failed: {r.stderr}")
        check(subprocess.run(["unzip", "-t", archive], capture_output=True).returncode == 0, "unzip -t refuses it")
        check(subprocess.run([sys.executable, "-m", "zipfile", "-t", archive], capture_output=True).returncode == 0,
              "python -m zipfile -t refuses it")
        with zipfile.ZipFile(archive) as z:
            infos = z.infolist()
            names = [i.filename for i in infos]
        check(all(i.compress_type == zipfile.ZIP_DEFLATED for i in infos), "entries are not deflated")
        check(not any("\\" in n for n in names), f"entry names with backslashes: {names}")
        check({"Sample.CFG", "Sample.PART_PROPS.XML"} <= set(names), f"configuration entries missing: {names}")
        check(any(n.startswith("lib/") for n in names), f"no library entries: {names}")
        check(len(names) == len(set(names)), f"entries held twice: {names}")
        check({"lib/fiber.lib", "lib/fiber.libx", "Other.CFG"} <= set(names), f"library forms missing: {names}")
        check(f"Successfully backed up {len(names)} files." in r.stderr, f"count not reported: {r.stderr}")

        emptied = os.path.join(tmp, "emptied")
        os.makedirs(emptied)
        r = tool(exe, "--folder", emptied, "restore", archive)
        check(r.returncode == 0, f"restore failed: {r.stderr}")
        for n in names:
            with open(os.path.join(cfg, n), "rb") as a, open(os.path.join(emptied, n), "rb") as b:
                check(a.read() == b.read(), f"{n} restored with other bytes")
        check(sorted(checksums(emptied)) == sorted(names), "the restore wrote files the archive does not hold")

        before = checksums(cfg)
        hostile = os.path.join(tmp, "hostile.zip")
        with zipfile.ZipFile(hostile, "w", zipfile.ZIP_DEFLATED) as z:
            z.writestr("Sample.CFG", b"replaced")
            z.writestr(zipfile.ZipInfo("../x"), b"outside")
            z.writestr(zipfile.ZipInfo("/etc/x"), b"outside")
        r = tool(exe, "--folder", cfg, "restore", hostile)
        check(r.returncode != 0, "a hostile archive was restored")
        check("../x" in r.stderr, f"the refusal does not name the entry: {r.stderr}")
        check(checksums(cfg) == before, "the hostile archive changed the folder")
        check(not os.path.exists(os.path.join(tmp, "x")), "an entry was written outside the folder")

        # The set operations through the command line.
        sets = os.path.join(tmp, "sets")
        shutil.copytree(sample, sets)
        r = tool(exe, "--folder", sets, "list")
        check(r.returncode == 0 and r.stdout.split() == ["SAMPLE"], f"list: {r.stdout} {r.stderr}")
        r = tool(exe, "--folder", sets, "--current", "Sample", "new", "Shop")
        check(r.returncode == 0 and os.path.exists(os.path.join(sets, "Shop.CFG")), f"new: {r.stderr}")
        r = tool(exe, "--folder", sets, "--current", "Shop", "rename", "Main")
        check(r.returncode == 0 and not os.path.exists(os.path.join(sets, "Shop.CFG")), f"rename: {r.stderr}")
        check(not os.path.exists(os.path.join(sets, "Shop.PART_PROPS.XML")), "rename left the old part properties")
        check(os.path.exists(os.path.join(sets, "Main.PART_PROPS.XML")), "rename lost the part properties")
        r = tool(exe, "--folder", sets, "--current", "Main", "rename", "../Out")
        check(r.returncode != 0 and not os.path.exists(os.path.join(tmp, "Out.CFG")), "a name leaving the folder")
        r = tool(exe, "--folder", sets, "--current", "Main", "delete")
        check(r.returncode == 0 and "current = SAMPLE" in r.stdout, f"delete: {r.stdout} {r.stderr}")
        check(not os.path.exists(os.path.join(sets, "Main.PART_PROPS.XML")), "delete left the part properties")
        r = tool(exe, "--folder", sets, "--current", "Sample", "delete")
        check(r.returncode != 0 and "only 1 file exists" in r.stderr, f"delete of the only one: {r.stderr}")

        bad = os.path.join(tmp, "crc.zip")
        data = b"replacement configuration bytes"
        with zipfile.ZipFile(bad, "w", zipfile.ZIP_DEFLATED) as z:
            z.writestr("Sample.CFG", data)
        with open(bad, "rb") as f:
            raw = f.read()
        crc = struct.pack("<I", zlib.crc32(data))
        check(raw.count(crc) == 2, "the CRC is not where a zip keeps it")
        with open(bad, "wb") as f:
            f.write(raw.replace(crc, struct.pack("<I", zlib.crc32(data) ^ 1)))
        r = tool(exe, "--folder", cfg, "restore", bad)
        check(r.returncode != 0, "an archive with a bad CRC was restored")
        check(checksums(cfg) == before, "the abandoned restore changed the folder")
        check(not any(".restore-" in n for n in os.listdir(tmp)), "a working copy was left behind")
    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
