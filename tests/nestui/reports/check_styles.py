#!/usr/bin/env python3
"""Reads the text, CSV, XML and PDF reports of one nest, each with a reader of its own kind (plain
text, Python's csv, ElementTree, pdftotext), and checks that they carry the same numbers: total
sheets, total run time and weight, the process libraries named, each loaded part's counts and
weight, and each sheet's numbers, copies, layout, utilization and parts, each part's total run time
and each sheet's distances and run time. With the listing of `tarnex-tool plot` of the program, each sheet's distances and run time are
the plot's too. Prints what differs; exit 1 when anything does.
usage: check_styles.py REPORT.rpt REPORT.csv REPORT.report.xml REPORT.report.pdf [PLOT.txt]"""
import csv
import re
import subprocess
import sys
import xml.etree.ElementTree as ET


def hms(text):
    return tuple(int(v) for v in text.split(":"))


def seconds(text):
    """Whole seconds of "H:MM:SS" or "M min. S sec."."""
    m = re.match(r"\s*(\d+) min\.\s+(\d+) sec\.", text)
    if m:
        return int(m.group(1)) * 60 + int(m.group(2))
    h, mi, se = hms(text.strip())
    return h * 3600 + mi * 60 + se


def library_names(text):
    """The names of a "Process Library Files" list, which may go on on an indented line."""
    return [n.strip() for n in re.split(r",|\r*\n", text or "") if n.strip()]


def from_text(path):
    with open(path, encoding="cp1252", newline="") as f:
        lines = re.split(r"\r*\n", f.read())
    out = {"parts": [], "sheets": []}
    whole = "\n".join(lines)
    out["total_sheets"] = int(re.search(r"^Total Sheets: (\d+)$", whole, re.M).group(1))
    t = re.search(r"^Total Estimated Run Time: (\d+) hr\. (\d+) min\. (\d+) sec\.$", whole, re.M)
    out["time"] = tuple(int(v) for v in t.groups())
    out["weight"] = float(re.search(r"^Total Part Weight: ([\d.]+) lb\.$", whole, re.M).group(1))
    m = re.search(r"^Process Library Files: (.*(?:\n    \S.*)*)$", whole, re.M)
    out["libraries"] = library_names(m.group(1) if m else "")
    i = lines.index("=============================  Part Totals  ===============================") + 4
    while lines[i]:
        row = re.match(r"^.{50} (\d+)\s+(\d+)\s+(\d+)", lines[i])
        if row:
            out["parts"].append({"counts": tuple(int(v) for v in row.groups()), "weight": None})
        t = re.match(r"^  Total Run Time: (.*?sec\.)", lines[i])
        if t:
            out["parts"][-1]["run"] = seconds(t.group(1))
        w = re.match(r"^  Part Weight: ([\d.]+) lb\.", lines[i])
        if w:
            out["parts"][-1]["weight"] = float(w.group(1))
        i += 1
    sheet = None
    listing = False
    for line in lines:
        m = re.match(r"^=+  Sheets? (\d+)(?: - \d+)?\s+=+$", line)
        if m:
            sheet = {"first": int(m.group(1)), "quantities": []}
            out["sheets"].append(sheet)
            listing = False
            continue
        if sheet is None:
            continue
        m = re.match(r"^Name: .* Utilization: ([\d.]+)%$", line)
        if m:
            sheet["utilization"] = float(m.group(1))
        m = re.match(r"^Copies: (\d+)\s+Layout Number: (\d+)$", line)
        if m:
            sheet["copies"], sheet["layout"] = int(m.group(1)), int(m.group(2))
        m = re.match(r"^Rapid Distance:\s+([\d.]+) in\.\s+Contouring Distance:\s+([\d.]+) in\.$", line)
        if m:
            sheet["rapid"], sheet["cut"] = float(m.group(1)), float(m.group(2))
        m = re.match(r"^Estimated Run Time: (.*sec\.)$", line)
        if m:
            sheet["run"] = seconds(m.group(1))
        if line.startswith("-----"):
            listing = True
            continue
        if listing:
            m = re.match(r"^.{70} (\d+)$", line)
            if m:
                sheet["quantities"].append(int(m.group(1)))
            elif not line:
                listing = False
    return out


def from_csv(path):
    with open(path, encoding="cp1252", newline="") as f:
        rows = list(csv.reader(f))
    out = {"parts": [], "sheets": []}
    fields = {r[0]: r[1:] for r in rows if r}
    out["total_sheets"] = int(fields["Total Sheets"][0])
    t = re.match(r"(\d+) hr\. (\d+) min\. (\d+) sec\.", fields["Total Estimated Run Time"][0])
    out["time"] = tuple(int(v) for v in t.groups())
    out["weight"] = float(fields["Total Part Weight"][0].split()[0])
    out["libraries"] = library_names(fields.get("Process Library Files", [""])[0])
    i = rows.index(["Name", "Total Number", "Total Quantity", "Filler Quantity"]) + 1
    while i < len(rows) and rows[i] and not rows[i][0].startswith(","):
        r = rows[i]
        if len(r) >= 4 and all(v.strip().isdigit() for v in r[1:4]):
            out["parts"].append({"counts": tuple(int(v) for v in r[1:4]), "weight": None})
        elif r[0] == "  Total Run Time":
            out["parts"][-1]["run"] = seconds(r[1])
        elif r[0] == "  Part Weight":
            out["parts"][-1]["weight"] = float(r[1].split()[0])
        i += 1
    sheet = None
    listing = False
    for r in rows:
        if not r:
            continue
        if len(r) >= 2 and r[0] == "" and re.match(r"^Sheet (\d+)", r[1]):
            sheet = {"first": int(re.match(r"^Sheet (\d+)", r[1]).group(1)), "quantities": []}
            out["sheets"].append(sheet)
            listing = False
            # A sheet of copies carries its name row on the same line.
            r = r[2:]
            if not r:
                continue
        if sheet is None:
            continue
        if r[0] == "Name" and "Utilization" in r:
            sheet["utilization"] = float(r[r.index("Utilization") + 1].rstrip("%"))
        if r[0] == "Copies":
            sheet["copies"], sheet["layout"] = int(r[1]), int(r[3])
        if r[0] == "Rapid Distance" and len(r) >= 4:
            sheet["rapid"], sheet["cut"] = float(r[1].split()[0]), float(r[3].split()[0])
        if r[0] == "Estimated Run Time":
            sheet["run"] = seconds(r[1])
        if r == ["Parts on Sheet", "Quantity"]:
            listing = True
            continue
        if listing:
            if len(r) == 2 and r[1].isdigit():
                sheet["quantities"].append(int(r[1]))
            else:
                listing = False
    return out


def from_xml(path):
    root = ET.parse(path).getroot()
    out = {"parts": [], "sheets": []}
    out["total_sheets"] = int(root.get("TotalSheets"))
    out["time"] = hms(root.get("TotalTime"))
    out["weight"] = float(root.get("TotalPartWeight"))
    out["libraries"] = library_names(root.get("MaterialLibrary"))
    for s in root.find("PartSummary"):
        weight = s.get("Weight")
        out["parts"].append({"counts": (int(s.get("Total")), int(s.get("Minimum")), int(s.get("Filler"))),
                             "weight": None if weight is None else float(weight)})
        if s.get("RunTimeTotal"):
            out["parts"][-1]["run"] = seconds(s.get("RunTimeTotal"))
    for s in root.find("CutSheets"):
        out["sheets"].append({"first": int(s.get("number").split(" ")[0]), "copies": int(s.get("Copies")),
                              "layout": int(s.get("Layout")), "utilization": float(s.get("Utilization")),
                              "quantities": [int(p.get("Quantity")) for p in s.find("Parts")],
                              "rapid": float(s.get("RapidDistance")), "cut": float(s.get("CutDistance")),
                              "run": seconds(s.get("RunTime"))})
    return out


def from_pdf(path):
    text = subprocess.run(["pdftotext", "-layout", path, "-"], check=True, capture_output=True,
                          text=True).stdout
    out = {"parts": [], "sheets": []}
    out["total_sheets"] = int(re.search(r"Total Sheets:\s+(\d+)", text).group(1))
    out["time"] = hms(re.search(r"Total Run Time:\s+(\d+:\d+:\d+)", text).group(1))
    out["weight"] = float(re.search(r"Total Part Weight:\s+([\d.]+) lb\.", text).group(1))
    m = re.search(r"Process Library Files:[ \t]*(\S.*)", text)
    out["libraries"] = library_names(m.group(1).split("   ")[0] if m else "")
    counts = re.findall(r"Total Qty:\s+(\d+)\s+\((\d+) required, (\d+) filler\)", text)
    weights = re.findall(r"(?<!Total )(?<!Part )Weight:\s+([\d.]+) lb\.", text)
    runs = re.findall(r"Total Run Time: (\d+ min\. \d+ sec\.)", text)
    for c, w in zip(counts, weights):
        out["parts"].append({"counts": tuple(int(v) for v in c), "weight": float(w)})
    if len(runs) == len(out["parts"]):
        for p, r in zip(out["parts"], runs):
            p["run"] = seconds(r)
    if len(counts) != len(weights):
        out["parts"].append({"counts": "unpaired", "weight": None})
    pages = re.split(r"\f", text)
    for page in pages:
        m = re.search(r"^\s*Sheet (\d+)(?: - \d+)?\s*$", page, re.M)
        if not m:
            continue
        out["sheets"].append({
            "first": int(m.group(1)),
            "copies": int(re.search(r"Copies:\s+(\d+)", page).group(1)),
            "layout": int(re.search(r"Layout Number:\s+(\d+)", page).group(1)),
            "utilization": float(re.search(r"Utilization:\s+([\d.]+) %", page).group(1)),
            "total": int(re.search(r"Total Parts:\s+(\d+)", page).group(1)),
            "rapid": float(re.search(r"Rapid Distance:\s+([\d.]+) in\.", page).group(1)),
            "cut": float(re.search(r"Cut Distance:\s+([\d.]+) in\.", page).group(1)),
            "run": seconds(re.search(r"Run Time:\s+(\d+:\d+:\d+)", page).group(1)),
        })
    return out


def near(a, b):
    return abs(a - b) < 0.006


def compare(name, got, want):
    problems = []
    for key in ("total_sheets", "time", "libraries"):
        if got[key] != want[key]:
            problems.append(f"{name} {key} {got[key]} != {want[key]}")
    if not near(got["weight"], want["weight"]):
        problems.append(f"{name} weight {got['weight']} != {want['weight']}")
    loaded = [p for p in want["parts"] if p["weight"] is not None]
    mine = want["parts"] if name != "pdf" else loaded
    if len(got["parts"]) != len(mine):
        problems.append(f"{name} has {len(got['parts'])} parts, not {len(mine)}")
    for k, (g, w) in enumerate(zip(got["parts"], mine)):
        if g["counts"] != w["counts"]:
            problems.append(f"{name} part {k + 1} counts {g['counts']} != {w['counts']}")
        if g.get("run") != w.get("run"):
            problems.append(f"{name} part {k + 1} total run time {g.get('run')} s != {w.get('run')} s")
        if (g["weight"] is None) != (w["weight"] is None) or (
                g["weight"] is not None and not near(g["weight"], w["weight"])):
            problems.append(f"{name} part {k + 1} weight {g['weight']} != {w['weight']}")
    if len(got["sheets"]) != len(want["sheets"]):
        problems.append(f"{name} has {len(got['sheets'])} sheets, not {len(want['sheets'])}")
    for g, w in zip(got["sheets"], want["sheets"]):
        for key in ("first", "copies", "layout"):
            if g.get(key) != w.get(key):
                problems.append(f"{name} sheet {w['first']} {key} {g.get(key)} != {w.get(key)}")
        for key in ("rapid", "cut"):
            if g.get(key) is None or abs(g[key] - w[key]) > 0.06:
                problems.append(f"{name} sheet {w['first']} {key} distance {g.get(key)} != {w[key]}")
        if g.get("run") != w["run"]:
            problems.append(f"{name} sheet {w['first']} run time {g.get('run')} s != {w['run']} s")
        if g.get("utilization") is None or not near(g["utilization"], w["utilization"]):
            problems.append(f"{name} sheet {w['first']} utilization {g.get('utilization')} != {w['utilization']}")
        if "total" in g:
            if g["total"] != sum(w["quantities"]):
                problems.append(f"{name} sheet {w['first']} holds {g['total']} parts, not {sum(w['quantities'])}")
        elif g["quantities"] != w["quantities"]:
            problems.append(f"{name} sheet {w['first']} quantities {g['quantities']} != {w['quantities']}")
    return problems


def against_plot(path, want):
    """Each report sheet against the plot's sheet of its first copy, rounded as the report shows it."""
    plot, sheet = [], None
    for line in open(path, encoding="utf-8"):
        if re.match(r"^sheet \d+$", line):
            sheet = {}
            plot.append(sheet)
        m = re.match(r"^  (rapid distance|contour distance|run time) = ([\d.]+)", line)
        if m and sheet is not None:
            sheet[m.group(1)] = float(m.group(2))
    problems = []
    for w in want["sheets"]:
        if w["first"] > len(plot):
            problems.append(f"the plot has no sheet {w['first']}")
            continue
        p = plot[w["first"] - 1]
        for key, mine in (("rapid distance", "rapid"), ("contour distance", "cut")):
            if abs(round(p[key], 1) - w[mine]) > 0.06:
                problems.append(f"sheet {w['first']} {key}: the report says {w[mine]}, the plot {p[key]:.4f}")
        if round(p["run time"]) != w["run"]:
            problems.append(f"sheet {w['first']} run time: the report says {w['run']} s, the plot {p['run time']} s")
    return problems


def main():
    text, table, xml, pdf = sys.argv[1:5]
    want = from_xml(xml)
    problems = []
    for name, got in (("text", from_text(text)), ("csv", from_csv(table)), ("pdf", from_pdf(pdf))):
        problems += compare(name, got, want)
    if len(sys.argv) > 5:
        problems += against_plot(sys.argv[5], want)
    if not want["parts"] or not want["sheets"]:
        problems.append("the XML report holds no parts or no sheets")
    if not want["libraries"]:
        problems.append("the XML report names no process library")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
