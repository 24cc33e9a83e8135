#!/usr/bin/env python3
"""Reads a CSV nest report with Python's csv module and checks its part totals against the
values given as NAME=TOTAL,MINIMUM,FILLER arguments (the fields' padding stripped)."""
import csv
import sys


def main():
    path = sys.argv[1]
    expected = {}
    for arg in sys.argv[2:]:
        name, values = arg.rsplit("=", 1)
        expected[name] = [int(v) for v in values.split(",")]
    with open(path, newline="", encoding="cp1252") as f:
        rows = list(csv.reader(f))
    try:
        start = rows.index(["Name", "Total Number", "Total Quantity", "Filler Quantity"])
    except ValueError:
        print("no Part Totals heading")
        return 1
    found = {}
    for row in rows[start + 1:]:
        if not row:
            break
        if row[0].startswith(","):
            break
        name = row[0].strip()
        if name in expected and len(row) >= 4:
            found[name] = [int(v) for v in row[1:4]]
    if found != expected:
        print("read", found, "expected", expected)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
