#!/usr/bin/env python3
"""Writes the golden result files from scenario.json with the C conversions the result files use.

Python's %-formatting takes the C format strings as they stand (the "l" length is ignored) and
prints doubles as the C library does, so the files here are made from the formats alone, apart
from the writers under test. Run it from anywhere; it writes beside itself."""

import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def hundredths(value):
    v = value * 100.0
    f = v - math.trunc(v)
    if f > 0.5:
        return math.ceil(v) / 100.0
    if f < 0.5:
        return math.floor(v) / 100.0
    return value


def header(s):
    p = s["params"]
    return ("(PARAMETERS\n" + "   (NEST_TYPE\t\tNORMAL)\n" + "\t(RESOLUTION\t\t%lf)\n" % p["resolution"]
            + "\t(CLEARANCE\t\t%lf)\n" % p["clearance"]
            + "\t(DEFAULT_CUTTER_DIAMETER\t\t%lf)\n" % p["cutterDiameter"]
            + "\t(CONNECTING_DISTANCE\t\t\t%lf)\n" % s["connectingDistance"]
            + "\t(PART_OFFSET\t%lf)\n" % p["partOffset"] + ")\n" + "\n(LAYOUTLIST\n")


def layout(s, lay, number, sequencing):
    p, sh = s["params"], lay["sheet"]
    out = "\n\t(LAYOUT\n"
    out += "\t\t(NUMBER\t\t\t\t\t%d)\n" % number
    out += "\t\t(COPIES\t\t\t\t\t%d)\n" % lay["copies"]
    out += "\t\t(PART_TYPES_NESTED\t\t%d)\n" % sh["partTypes"]
    out += "\t\t(TOTAL_PART_AREA\t\t%lf)\n" % sh["partArea"]
    out += "\t\t(SHEET_AREA\t\t\t\t%lf)\n" % sh["area"]
    out += "\t\t(CUT_AREA\t\t\t\t%lf)\n" % sh["cutArea"]
    out += "\t\t(SHEET_OFFSET\t\t\t%lf)\n" % p["sheetOffset"]
    out += "\t\t(SHEET\n" + "\t\t\t(NAME\t\t%s)\n" % sh["name"]
    out += "\t\t\t(SHAPE\t\tR)\n" if sh["rectangular"] else "\t\t\t(SHAPE\t\tX)\n"
    out += "\t\t\t(LENGTH\t\t%lf)\n" % sh["length"] + "\t\t\t(WIDTH\t\t%lf)\n" % sh["width"]
    out += "\t\t\t(UTILIZATION\t\t%5.2lf %%)\n" % hundredths(sh["partArea"] / sh["area"] * 100.0)
    out += "\t\t\t(NESTED_RECTANGLE\t%.2lf %.2lf)\n" % (sh["nestedLength"], sh["nestedWidth"]) + "\t\t)\n"
    for t in lay["torches"]:
        out += "\t\t(TORCH\n" + "\t\t\t(NUMBER_OF_TORCHES\t%d)\n" % t["torches"]
        out += "\t\t\t(PART_TYPES_NESTED\t%d)\n" % len(t["parts"]) + "\t\t\t(PITCH\t\t\t\t%lf)\n" % t["pitch"]
        out += "\t\t\t(REGION_XSTART\t\t%lf)\n" % t["regionStart"] + "\t\t\t(REGION_XEND\t\t%lf)\n" % t["regionEnd"]
        for part in t["parts"]:
            out += "\t\t\t(PART\n" + "\t\t\t\t(NAME\t\t%s)\n" % part["name"]
            for j, i in enumerate(part["instances"]):
                if j == 0:
                    if part["shape"]:
                        out += "\t\t\t\t(LENGTH\t\t%lf)\n" % part["shape"][1] + "\t\t\t\t(WIDTH\t\t%lf)\n" % part["shape"][2]
                    out += "\t\t\t\t(INSTANCES\t\t%d)\n" % len(part["instances"])
                out += "\t\t\t\t(INSTANCE\n" + "\t\t\t\t\t(XMATRIX\t\t%lf)\n" % i["xMatrix"]
                out += "\t\t\t\t\t(YMATRIX\t\t%lf)\n" % i["yMatrix"] + "\t\t\t\t\t(XLL\t\t\t%lf)\n" % i["xll"]
                out += "\t\t\t\t\t(YLL\t\t\t%lf)\n" % i["yll"] + "\t\t\t\t\t(ANGLE\t\t\t%lf)\n" % i["angle"]
                if i["mirror"]:
                    out += "\t\t\t\t\t(MIRROR\t\t\tYES)\n" + "\t\t\t\t\t(MIRROR_TYPE\t\t%d)\n" % i["mirror"]
                out += "\t\t\t\t\t(IDENTIFIER\t\t%d)\n" % i["identifier"] + "\t\t\t\t)\n"
            out += "\t\t\t)\n"
        out += "\t\t)\n"
    edges = lay["edges"]
    if edges is not None:
        out += "\t\t(COMMON_FLAME\n" + "\t\t\t(TOTAL\t\t%d)\n" % len(edges)
        for e in edges:
            if e is None:
                continue
            out += "\t\t\t(EDGE\n" + "\t\t\t\t(IDPART\t\t\t\t%d)\n" % e["partId"]
            out += "\t\t\t\t(IDCOMMONPART\t\t%d)\n" % e["commonPartId"]
            out += "\t\t\t\t(PARTEDGE\t\t\t%lf %lf %lf %lf)\n" % (e["x1"], e["y1"], e["x2"], e["y2"])
            out += "\t\t\t\t(COMMONPARTEDGE\t\t%lf %lf %lf %lf)\n" % (e["cx1"], e["cy1"], e["cx2"], e["cy2"])
            out += "\t\t\t)\n"
        out += "\t\t)\n"
    if sequencing:
        out += "\t\t(SEQUENCE RESULT\n"
        for n, pid in enumerate(lay["sequence"], 1):
            out += "\t\t\t(SEQUENCE NUMBER %d\t PART ID %d)\n" % (n, pid)
        out += "\t\t)\n"
    return out + "\t)\n"


def summary(s):
    out = ")\n\n" + "(SUMMARY\n" + "\t(SHEETLIST\n"
    for name, n in s["sheetTotals"]:
        out += "\t\t(SHEET\n" + "\t\t\t(NAME\t\t%s)\n" % name + "\t\t\t(INSTANCES\t\t%d)\n" % n + "\t\t)\n"
    out += "\t)\n" + "\t(PARTLIST\n"
    for name, n in s["partTotals"]:
        out += "\t\t(PART\n" + "\t\t\t(NAME\t\t%s)\n" % name + "\t\t\t(INSTANCES\t\t%d)\n" % n + "\t\t)\n"
    return out + "\t)\n" + ")\n"


def lay_file(s, lay):
    p, sh = s["params"], lay["sheet"]
    out = "%lf %lf %lf %lf\n" % (p["resolution"], p["sheetOffset"], p["partOffset"], p["clearance"])
    out += ("R %lf %lf\n" if sh["rectangular"] == 1 else "X %lf %lf\n") % (sh["length"], sh["width"])
    out += "%s %d\n" % (sh["name"], lay["copies"]) + "0.0 0.0 0.0 0.0 0.0 0\n"
    out += "%d\n" % sh["partTypes"] + "1 %d 0.0 0.0 0.0\n" % sh["partTypes"]
    for t in lay["torches"]:
        for part in t["parts"]:
            out += "%s %d\n" % (part["name"], len(part["instances"]))
            for i in part["instances"]:
                out += "%lf %lf %lf %lf %lf %d\n" % (i["xMatrix"], i["yMatrix"], i["xll"], i["yll"], i["angle"],
                                                     i["identifier"])
    if lay["edges"] is not None:
        out += "CommonEdges %d\n" % len(lay["edges"])
        for e in lay["edges"]:
            if e is not None:
                out += "%d  %lf %lf %lf %lf %d %lf %lf %lf %lf\n" % (
                    e["partId"], e["x1"], e["y1"], e["x2"], e["y2"], e["commonPartId"], e["cx1"], e["cy1"],
                    e["cx2"], e["cy2"])
    return out


def ar_file(lay):
    sh = lay["sheet"]
    out = "%lf %lf %lf\n" % (sh["partArea"], sh["cutArea"], sh["area"])
    out += "\nGLOBAL UTILIZATION : %lf percent.\n" % (100.0 * sh["partArea"] / sh["area"])
    out += "LOCAL UTILIZATION  : %lf percent.\n" % (100.0 * sh["partArea"] / (sh["nestedLength"] * sh["nestedWidth"]))
    out += "NESTED RECTANGLE   : %lf X %lf.\n" % (sh["nestedLength"], sh["nestedWidth"])
    return out + "SHEET RECTANGLE    : %lf X %lf.\n" % (sh["length"], sh["width"])


def out_file(s):
    out = "START SHEET\n" + "# Name         Nested\n"
    out += "".join("%-15s%d\n" % (n, c) for n, c in s["sheetTotals"])
    out += "END SHEET\n" + "START PART\n" + "# Name         Nested\n"
    out += "".join("%-15s%d\n" % (n, c) for n, c in s["partTotals"])
    return out + "END PART\n"


def parallelogram(s):
    p = s["parallelogram"]
    g = p["grid"]
    out = "(PARALLELOGRAM_PARAMETERS\n" + "\t(SEPARATION_DISTANCE\t\t\t%6.5lf )\n" % p["separation"]
    out += "\t(RESOLUTION\t\t\t%6.5lf )\n" % s["resolution"] + ")\n" + "\n(PARALLELOGRAM_OUTPUT\n"
    out += "\t(PARTNAME\t\t\t%s)\n" % p["part"]
    names = [("FIRST_XMATRIX", 1), ("FIRST_YMATRIX", 2), ("FIRST_ANGLE", 0), ("SECOND_XMATRIX", 4),
             ("SECOND_YMATRIX", 5), ("SECOND_ANGLE", 3), ("HORIZONTAL_PITCH_X", 6), ("HORIZONTAL_PITCH_Y", 7),
             ("VERTICAL_PITCH_X", 8), ("VERTICAL_PITCH_Y", 9)]
    for name, k in names:
        out += ("\t(%s\t\t\t" % name) + "%6.5lf )\n" % g[k]
    return out + "\t(UTILIZATION\t\t\t%5.2lf %%)\n" % g[10] + ")\n"


def strip(s):
    st, o = s["strip"]["settings"], s["strip"]["outputs"]
    method = {2: "METHOD2", 3: "METHOD3", 4: "METHOD4"}.get(st["method"], "METHOD1")
    out = "(STRIP_PARAMETERS\n" + "\t(STRIP_METHOD\t\t\t%s )\n" % method
    out += "\t(SEPARATION_DISTANCE\t\t\t%6.5lf )\n" % st["separationDistance"]
    out += "\t(PRIMARY_AXIS\t\t\t%s )\n" % ("PRIMARY_Y_AXIS" if st["primaryAxis"] == 1 else "PRIMARY_X_AXIS")
    out += "\t(NUM_ROWS\t\t\t%d )\n" % st["rows"] + "\t(ROTATION_ANGLE\t\t\t%6.5lf )\n" % st["rotationAngle"]
    out += "\t(IF_MIRROR\t\t\t\tYES )\n" if st["mirror"] == 1 else "\t(IF_MIRROR\t\t\t\tNO )\n"
    out += "\t(ORIENTN_ANGLE_INCR\t\t\t%6.5lf )\n" % st["orientationIncrement"]
    out += "\t(ROTATION_ANGLE_INCR\t\t\t%6.5lf )\n" % st["rotationIncrement"] + ")\n"
    out += "\n(STRIP_OUTPUT\n" + "\t(STRIP_PARTNAME\t\t\t%s)\n" % st["partName"]
    for name, k in [("FIRST_XMATRIX", 0), ("FIRST_YMATRIX", 1), ("FIRST_ANGLE", 2), ("SECOND_XMATRIX", 3),
                    ("SECOND_YMATRIX", 4), ("SECOND_ANGLE", 5), ("BEST_ORIENTATION_ANGLE", 6),
                    ("BEST_ROTATION_ANGLE", 12)]:
        out += ("\t(%s\t\t\t" % name) + "%6.5lf )\n" % o[k]
    out += "\t(BEST_UTILIZATION\t\t\t%5.2lf %%)\n" % (o[7] * 100.0)
    for name, k in [("STRIP_WIDTH", 8), ("PITCH", 9), ("XPITCH", 10), ("YPITCH", 11)]:
        out += ("\t(%s\t\t\t" % name) + "%6.5lf )\n" % o[k]
    return out + ")\n"


def main():
    with open(os.path.join(HERE, "scenario.json")) as f:
        s = json.load(f)
    lays = s["layouts"]
    files = {
        # Two runs of one process: the numbers run on.
        "unified-run1.nop": header(s) + layout(s, lays[0], 1, True) + layout(s, lays[1], 2, True) + summary(s),
        "unified-run2.nop": header(s) + layout(s, lays[1], 3, False) + summary(s),
        "summary-only.nop": header(s) + summary(s),
        "S1_3.lay": lay_file(s, lays[0]),
        "S1_3.ar": ar_file(lays[0]),
        "drawn outline.dxf_1.lay": lay_file(s, lays[1]),
        "job.out": out_file(s),
        "parallelogram.nop": parallelogram(s),
        "strip-after-parallelogram.nop": parallelogram(s) + strip(s),
    }
    for name, text in files.items():
        with open(os.path.join(HERE, "golden", name), "w", newline="") as f:
            f.write(text)


if __name__ == "__main__":
    main()
