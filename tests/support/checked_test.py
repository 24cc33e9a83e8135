#!/usr/bin/python3
"""The memory of passed cross-checks: what misses it, and that a hit still runs the program.

A small check script (written here, importing the tree's checked module) runs a small program and
judges its output; the program notes each run in a file, the judgement prints "judged" and fails
on an output line "bad".
"""

import os
import subprocess
import sys
import tempfile
import unittest

SUPPORT = os.path.dirname(os.path.abspath(__file__))

PROGRAM = """import sys
with open(sys.argv[1], "a") as f:
    f.write("ran\\n")
print(open(sys.argv[2]).read(), end="")
print("argument", sys.argv[3])
sys.exit(int(open(sys.argv[4]).read() or 0))
"""

CHECK = """import sys
sys.path.insert(0, %r)
import checked


def judge(text):
    print("judged")
    return 1 if "bad" in text.split() else 0


text, args = checked.dump_text(sys.argv[1:])
sys.exit(checked.judged(args, [text], lambda: judge(text)))
""" % SUPPORT


class Memory(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        w = self.work.name
        self.cache = os.path.join(w, "cache")
        os.mkdir(self.cache)
        self.program, self.check = os.path.join(w, "program.py"), os.path.join(w, "check.py")
        self.runs, self.output, self.status = (os.path.join(w, n) for n in ("runs", "output", "status"))
        for path, text in ((self.program, PROGRAM), (self.check, CHECK), (self.output, "one two\n"),
                           (self.status, "0")):
            with open(path, "w") as f:
                f.write(text)

    def tearDown(self):
        self.work.cleanup()

    def run_check(self, argument="7", cache=True):
        """(exit status, judged, program runs so far) of one run of the check."""
        env = dict(os.environ)
        env.pop("TARNEX_CHECK_CACHE", None)
        if cache:
            env["TARNEX_CHECK_CACHE"] = self.cache if cache is True else cache
        r = subprocess.run([sys.executable, self.check, "--run", sys.executable, self.program, self.runs,
                            self.output, argument, self.status], capture_output=True, text=True, env=env)
        judged = "judged" in r.stdout.split()
        if not judged and r.returncode == 0:
            self.assertRegex(r.stdout, r"^checked before: [0-9a-f]{64}\n")
        with open(self.runs) as f:
            return r.returncode, judged, len(f.read().split())

    def write(self, path, text):
        with open(path, "w") as f:
            f.write(text)

    def test_a_hit_skips_the_judgement_and_still_runs_the_program(self):
        self.assertEqual(self.run_check(), (0, True, 1))
        self.assertEqual(self.run_check(), (0, False, 2))
        self.assertEqual(len(os.listdir(self.cache)), 1)

    def test_what_misses_the_memory(self):
        changes = [
            ("an output byte", lambda: self.write(self.output, "one twO\n"), {}),
            ("an argument", lambda: None, {"argument": "8"}),
            ("the script", lambda: self.write(self.check, CHECK + "# changed\n"), {}),
        ]
        for what, change, call in changes:
            with self.subTest(what):
                self.tearDown()
                self.setUp()
                self.assertEqual(self.run_check(), (0, True, 1))
                change()
                self.assertEqual(self.run_check(**call), (0, True, 2))
                self.assertEqual(self.run_check(**call), (0, False, 3))

    def test_a_program_that_fails_fails_the_check_on_a_hit(self):
        self.assertEqual(self.run_check(), (0, True, 1))
        self.write(self.status, "3")
        status, judged, runs = self.run_check()
        self.assertNotEqual(status, 0)
        self.assertEqual((judged, runs), (False, 2))

    def test_a_failed_judgement_records_nothing(self):
        self.write(self.output, "one bad\n")
        self.assertEqual(self.run_check(), (1, True, 1))
        self.assertEqual(os.listdir(self.cache), [])
        self.assertEqual(self.run_check(), (1, True, 2))

    def test_without_the_variable_or_the_folder_every_run_is_judged(self):
        for cache in (False, os.path.join(self.work.name, "missing")):
            with self.subTest(cache=cache):
                self.assertEqual(self.run_check(cache=cache)[:2], (0, True))
                self.assertEqual(self.run_check(cache=cache)[:2], (0, True))
        self.assertEqual(os.listdir(self.cache), [])
        self.assertFalse(os.path.exists(os.path.join(self.work.name, "missing")))


if __name__ == "__main__":
    unittest.main()
