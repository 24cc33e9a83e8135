#!/usr/bin/env python3
"""Checks that each command of tarnex-tool, tarnex-nest and tarnex takes exactly the options its
--help lists: every listed option is accepted by the command, and every other option (any other
command's, any option named in the programs' sources, and one no program has) is refused as a wrong
command line. An option parsed somewhere in the sources and listed nowhere fails too.

    option_list_check.py SOURCE_ROOT TARNEX_TOOL TARNEX_NEST TARNEX
"""
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

root, tool, nest_runner, tarnex = sys.argv[1:5]
work = tempfile.mkdtemp(prefix="option-list.")
failures = []


def fail(text):
    failures.append(text)


def run(program, args, cwd=root):
    result = subprocess.run([program] + args, cwd=cwd, capture_output=True, text=True, env=environment,
                            timeout=120)
    return result.returncode, result.stdout, result.stderr


def sections(text):
    """The page's sections by title, each a list of its lines."""
    found, title = {}, None
    for line in text.splitlines():
        if line and not line[0].isspace():
            title = line.strip()
            found[title] = []
        elif title:
            found[title].append(line)
    return found


def listed_options(text):
    """(option, argument) of each item of the OPTIONS section: a term at the page's indent."""
    out = []
    for line in sections(text).get("OPTIONS", []):
        if re.match(r"^ {7}-", line):
            words = line.split(None, 1)
            out.append((words[0], words[1].strip() if len(words) > 1 else ""))
    return out


def literals(paths):
    """The option names the sources of a program compare arguments with."""
    names = set()
    for path in paths:
        with open(os.path.join(root, path), encoding="utf-8") as f:
            names |= set(re.findall(r'"(--[a-z][a-z0-9-]*)', f.read()))
    return names


# A home of the check's own: the sample configuration as the settings' configuration folder.
home = os.path.join(work, "home")
config = os.path.join(work, "config")
shutil.copytree(os.path.join(root, "data", "config"), config)
os.makedirs(os.path.join(home, ".config", "tarnex"))
with open(os.path.join(home, ".config", "tarnex", "settings.ini"), "w") as f:
    f.write("[Software\\Korvane Zarerazadudo\\Quillmark]\nConfig Path=%s\nLast Config=Sample\n" % config)
environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"), DISPLAY="", WAYLAND_DISPLAY="",
                   QT_QPA_PLATFORM="offscreen", DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(work, "no-bus"))
environment.pop("TARNEX_HELP_FORMAT", None)

# A nest with its NC program, for the commands that read them; the files named are the repository's.
nest = os.path.join(work, "sample.nst")
shutil.copy(os.path.join(root, "data", "nests", "sample.nst"), nest)
program = os.path.join(work, "sample.cnc")
status, _, err = run(tool, ["nc", nest, program, "--config", os.path.join(config, "Sample.CFG")])
if status != 0:
    sys.exit("the sample nest's program could not be written: " + err)


def out(name):
    return os.path.join(work, "out", name)


os.makedirs(os.path.join(work, "out"))
part, plate = "data/parts/bracket.prt", "data/parts/plate.prt"
# Each command's arguments without options; "{opts}" marks where options go, else at the end.
templates = {
    "dump": ["dump", part],
    "convert": ["convert", part, out("c.prt")],
    "settings": ["settings"],
    "config": ["config", "{opts}", "list"],
    "leads": ["leads", part, out("l.prt"), "0.25", "90"],
    "move-start": ["move-start", part, out("m.prt"), "outline", "0.5"],
    "reverse": ["reverse", part, out("r.prt"), "outline"],
    "tabs": ["tabs", part, out("t.prt"), "0.03", "4", "1"],
    "etch": ["etch", part, out("e.prt"), "AB", "1", "1", "0.25"],
    "transform": ["transform", part, out("x.prt"), "1", "1", "90"],
    "offset": ["offset", part, out("o.prt"), "outline", "0.1"],
    "custom-leads": ["custom-leads", part, out("cl.prt"), "data/leads/hook.ldn", "data/leads/tail.ldt"],
    "process-blocks": ["process-blocks", "data/config/lib/fiber.lib"],
    "part-pair": ["part-pair", part, "0", "0", "0", plate, "10", "0", "0"],
    "contours": ["contours", "union", part, plate],
    "sequence": ["sequence", part, out("s.prt")],
    "import": ["import", "data/drawings/bracket-blocks-in.dxf", out("i.prt")],
    "export": ["export", part, out("x.dxf")],
    "shape": ["shape", "1", out("sh.prt")],
    "nest": ["nest", nest, out("n.nst")],
    "nest-strip": ["nest-strip", "data/strip/tiles.json", "--seconds", "0.05", "--svg", out("strip.svg")],
    "nc": ["nc", nest, out("p.cnc")],
    "plot": ["plot", program],
    "report": ["report", nest, program],
}
# A value for each kind of argument an option takes, by the placeholder its help gives.
values = {
    "FILE.CFG": os.path.join(config, "Sample.CFG"),
    "DIR": config,
    "NAME=PROCESS": "CUT=0",
    "OUT.json": out("o.json"),
    "OUT.svg": out("o.svg"),
    "OUT.dxf": out("o.dxf"),
    "FILE": out("o.svg"),
    "INCHES": "0.01",
    "DISTANCE": "0.5",
    "S": "0.05",
    "TEXT": "MS 0.250",
    "NAME[,NAME...]": "plain",
}
by_option = {"--current": "Sample", "--font": "Simple", "--block-limit": "100000", "--machine-type": "5"}


def value_of(option, argument):
    if not argument:
        return []
    if option in by_option:
        return [by_option[option]]
    if argument in values:
        return [values[argument]]
    if "|" in argument:
        return [argument.split("|")[0]]
    return ["1"]


def with_options(template, options):
    if "{opts}" in template:
        at = template.index("{opts}")
        return template[:at] + options + template[at + 1:]
    return template + options


# --- tarnex-tool
status, text, _ = run(tool, ["--help"])
if status != 0:
    sys.exit("tarnex-tool --help failed")
commands = [m.group(1) for m in (re.match(r"^ {7}([a-z][a-z-]*)( |$)", line) for line in
                                 sections(text).get("COMMANDS", [])) if m]
documented = {}
for command in commands:
    status, page, _ = run(tool, [command, "--help"])
    if status != 0:
        fail("tarnex-tool %s --help exits %d" % (command, status))
    documented[command] = dict(listed_options(page))
    if command not in templates:
        fail("tarnex-tool %s: the check has no command line for it" % command)
for command in templates:
    if command not in commands:
        fail("tarnex-tool %s is not in the list of commands of tarnex-tool --help" % command)

tool_sources = ["tools/tarnex-tool/" + name for name in sorted(os.listdir(os.path.join(root, "tools/tarnex-tool")))
                if name.endswith(".cpp") and name != "CommandHelp.cpp"]
parsed = literals(tool_sources) - {"--help"}
listed_anywhere = {option: argument for options in documented.values() for option, argument in options.items()}
for option in sorted(parsed - set(listed_anywhere)):
    fail("tarnex-tool's sources parse %s, which no command's help lists" % option)
for option in sorted(set(listed_anywhere) - parsed):
    fail("tarnex-tool's help lists %s, which its sources never parse" % option)
candidates = dict(listed_anywhere)
candidates.update({option: "" for option in parsed if option not in candidates})
candidates["--no-such-option"] = ""

jobs = []
for command in commands:
    template = templates.get(command)
    if template is None:
        continue
    for option, argument in documented[command].items():
        jobs.append(("listed", command, option, with_options(template, [option] + value_of(option, argument))))
    for option, argument in candidates.items():
        if option in documented[command]:
            continue
        forms = [[option]] + ([[option] + value_of(option, argument)] if argument else [[option, "1"]])
        for form in forms:
            jobs.append(("unlisted", command, option, with_options(template, form)))


def judge(job):
    kind, command, option, args = job
    status, _, err = run(tool, args)
    if kind == "listed" and status == 1:
        return "tarnex-tool %s refuses %s, which its help lists: %s" % (command, option, err.strip()[:200])
    if kind == "unlisted" and status != 1:
        return "tarnex-tool %s takes %s (exit %d), which its help does not list: %s" % (
            command, option, status, " ".join(args))
    return None


with concurrent.futures.ThreadPoolExecutor(max_workers=max(2, os.cpu_count() or 2)) as pool:
    for problem in pool.map(judge, jobs):
        if problem:
            fail(problem)

# --- tarnex-nest: a job file and --help, nothing else.
status, text, _ = run(nest_runner, ["--help"])
nest_listed = dict(listed_options(text)) if status == 0 else {}
if status != 0:
    fail("tarnex-nest --help exits %d" % status)
for option in sorted(literals(["tools/tarnex-nest/Main.cpp"]) - {"--help"} - set(nest_listed)):
    fail("tarnex-nest's sources parse %s, which its help does not list" % option)
job = os.path.join(root, "data", "jobs", "sample.nip")
for option in sorted(set(candidates) - set(nest_listed)):
    status, _, err = run(nest_runner, [job, option])
    if "usage" not in err:
        fail("tarnex-nest takes %s (exit %d), which its help does not list" % (option, status))

# --- tarnex: the automation commands take their arguments only; --embedding starts the service.
status, text, _ = run(tarnex, ["--help"])
if status != 0:
    fail("tarnex --help exits %d" % status)
tarnex_listed = dict(listed_options(text))
tarnex_parsed = literals(["app/Main.cpp", "app/CommandLine.cpp"]) - {"--help"}
for option in sorted(tarnex_parsed - set(tarnex_listed)):
    fail("tarnex parses %s, which its help does not list" % option)
for option in sorted(set(tarnex_listed) - tarnex_parsed - {"--help"}):
    fail("tarnex's help lists %s, which its sources never parse" % option)
tarnex_commands = [line.split()[1] for line in sections(text).get("COMMANDS", []) if re.match(r"^ {7}tarnex \S", line)]
if not tarnex_commands:
    fail("tarnex --help lists no commands")
for command in tarnex_commands:
    status, _, _ = run(tarnex, [command, "--help"])
    if status != 0:
        fail("tarnex %s --help exits %d" % (command, status))
for option in sorted(set(candidates) - set(tarnex_listed)):
    status, _, _ = run(tarnex, ["current-config", option])
    if status != 64:
        fail("tarnex current-config takes %s (exit %d), which its help does not list" % (option, status))

shutil.rmtree(work, ignore_errors=True)
for problem in failures:
    print("FAIL: " + problem)
if failures:
    sys.exit(1)
print("every command takes the options its help lists, and no other: %d command lines" % len(jobs))
