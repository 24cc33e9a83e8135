"""Remembers the cross-checks that passed, so that a second build's run of the same check on the
same output skips the Python judgement it has made before.

The key of a judgement is a SHA-256 of the checking scripts' own bytes (the script run and every
module it loaded from this tree), the versions of Python and of the checking libraries, the
arguments the caller names (those that are not program paths) and every byte the judgement reads.
A passed judgement is recorded as an empty file named by its key in the folder named by
TARNEX_CHECK_CACHE; without that variable, or without that folder, every judgement is made.
The program under test still runs every time: only the judgement of its output is skipped.
"""

import hashlib
import os
import sys

ROOT = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
LIBRARIES = ("numpy", "shapely", "ezdxf", "lxml")


def _part(h, data):
    """One part of a key, its length first, so that no two splits of the same bytes agree."""
    if isinstance(data, str):
        data = data.encode()
    elif not isinstance(data, (bytes, bytearray)):
        data = repr(data).encode()
    h.update(b"%d:" % len(data))
    h.update(data)


def _scripts():
    """The files of the running script and of every module it loaded from this tree."""
    files = set()
    main = getattr(sys.modules.get("__main__"), "__file__", None) or sys.argv[0]
    if main and os.path.isfile(main):
        files.add(os.path.realpath(main))
    for module in list(sys.modules.values()):
        path = getattr(module, "__file__", None)
        if path and os.path.realpath(path).startswith(ROOT + os.sep):
            files.add(os.path.realpath(path))
    return sorted(files)


def key(args, *data):
    """The key of judging data (bytes or text, in order) with the given arguments."""
    h = hashlib.sha256()
    for path in _scripts():
        _part(h, os.path.relpath(path, ROOT))
        with open(path, "rb") as f:
            _part(h, f.read())
    _part(h, sys.version)
    for name in LIBRARIES:
        module = sys.modules.get(name)
        _part(h, getattr(module, "__version__", "") if module else "")
    # shapely's answers are GEOS's, whose version is its own (in shapely.geos before shapely 2).
    for name in ("shapely", "shapely.geos"):
        _part(h, getattr(sys.modules.get(name), "geos_version_string", ""))
    _part(h, [str(a) for a in args])
    for d in data:
        _part(h, d)
    return h.hexdigest()


def _folder():
    folder = os.environ.get("TARNEX_CHECK_CACHE", "")
    return folder if folder and os.path.isdir(folder) else None


def before(k):
    """Whether the judgement of key k passed before; says so in one line when it did."""
    folder = _folder()
    if folder and os.path.exists(os.path.join(folder, k)):
        print("checked before: %s" % k, flush=True)
        return True
    return False


def passed(k):
    """Records that the judgement of key k passed (nothing without the folder)."""
    folder = _folder()
    if folder:
        # Written under a private name first, so that a reader never sees half a record.
        temporary = os.path.join(folder, ".%s.%d" % (k, os.getpid()))
        open(temporary, "w").close()
        os.replace(temporary, os.path.join(folder, k))


def judged(args, data, judge):
    """Runs judge() (which returns an exit status, None for 0, or raises) unless the judgement of
    data with args passed before; records it when it passes. Returns the status, 0 for one passed
    before."""
    k = key(args, *data)
    if before(k):
        return 0
    status = judge() or 0
    if status == 0:
        passed(k)
    return status


def judged_file(path, judge):
    """judged() of every byte of the file at path, which judge() reads."""
    with open(path, "rb") as f:
        return judged([], [f.read()], judge)


def dump_text(argv):
    """What a dump check judges, from its arguments: with --run PROGRAM ARGS... the program's
    output, run here (it fails the check when the program fails), and the arguments that are not
    the program's path; otherwise the text of the named file."""
    import subprocess

    if len(argv) >= 2 and argv[0] == "--run":
        return subprocess.run(argv[1:], check=True, capture_output=True, text=True).stdout, argv[2:]
    with open(argv[0]) as f:
        return f.read(), []
