"""A part file written by the program is well-formed XML (xmllint) and carries the attributes and
elements that the part file holds, in the writer's order, read back with xml.etree."""
import base64
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

PART_ATTRIBUTES = (
    "Version CadFile CadDate Material Grain Mirror CommonLine AutoPair Rotation ArcTol BlendMode G123S G123A "
    "ESUseAngle ESAngle CRAngle CRRadius CRLength M38 CLRadius CLAngle SelfIntersect Location1 LocHole1 "
    "LocCenter1X LocCenter1Y LocDiaArea1 Location2 LocHole2 LocCenter2X LocCenter2Y LocDiaArea2 LocTolerance "
    "Area DoM67Dwell M67Dwell PrecutEdge PrecutExtend PrecutOffset OffsetX OffsetY RawArea").split()
FEATURE_ALWAYS = ("Ver Type CutterComp Opt M38P Feedrate CCW X Y Open LeadX LeadY LeadOutAngle LeadOutLen LILen "
                  "LIAngle LIExact LIFeed Outline MinX MaxX MinY MaxY Area").split()
CUSTOM_LO = "CustomLO StartDistance StartAngle LeadOutStartX LeadOutStartY".split()
RAMP_CHILDREN = ["NumSegments", "Length", "FeedrateUnits", "AuxCut"] + [f"Value{i}" for i in range(1, 6)]
ETCH = ("Font Text Height Angle CenterX CenterY Complex PartNumber OrderNumber Start Repeat Increment End "
        "CurValue CurRepeat NumDigits").split()


def check_number(failures, where, name, text):
    """Five decimals at most, no trailing zeros, no exponent."""
    if text.startswith("0x"):
        return
    try:
        float(text)
    except ValueError:
        return
    if "e" in text.lower() or ("." in text and (text.endswith("0") or text.endswith(".") or len(text.split(".")[1]) > 5)):
        failures.append(f"{where}@{name}: number {text!r} not in the file form")


def main(tool, sample):
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        written = os.path.join(tmp, "written.prt")
        subprocess.run([tool, "convert", sample, written], check=True)
        subprocess.run(["xmllint", "--noout", written], check=True)
        with open(written, "rb") as f:
            head = f.read(24)
        if not head.startswith(b'<?xml version="1.0" ?>'):
            failures.append(f"declaration {head!r}")
        root = ET.parse(written).getroot()

    if root.tag != "Document" or "AppVersion" not in root.attrib:
        failures.append("root is not a Document with AppVersion")
    part = root.find("Part")
    names = [n for n in part.attrib if not n.startswith("SetupLine")]
    if names != PART_ATTRIBUTES:
        failures.append(f"Part attributes {names}")
    if part.get("Version") != "18":
        failures.append("Version is not 18")
    if part.get("Grain") not in ("X", "Y", "N"):
        failures.append("Grain text")
    children = [c.tag for c in part]
    order = ["Features", "Outline", "PreProcessed", "Ignore", "Bitmap"]
    if [c for c in order if c in children] != children or "Outline" not in children or children[-1] != "Bitmap":
        failures.append(f"Part children {children}")
    gif = base64.b64decode(part.find("Bitmap").text or "")
    if not gif.startswith(b"GIF8"):
        failures.append("Bitmap is not a GIF")

    for el in part.iter():
        for name, value in el.attrib.items():
            check_number(failures, el.tag, name, value)
    features = list(part.iter("Feature"))
    vectors = list(part.iter("Vector"))
    if not features or not vectors:
        failures.append("no features or elements")
    for f in features:
        names = list(f.attrib)
        always = [n for n in names if n in FEATURE_ALWAYS]
        if always != FEATURE_ALWAYS or f.get("Ver") != "1":
            failures.append(f"Feature attributes {names}")
        if ("CustomLO" in names) != all(n in names for n in CUSTOM_LO):
            failures.append("custom lead-out placement written in part")
        if "CustomLI" in names and f.get("CustomLI") == "0":
            failures.append("CustomLI 0 written")
        tags = [c.tag for c in f]
        if tags[0] != "VectorList":
            failures.append(f"Feature children {tags}")
        opt = int(f.get("Opt"), 16)
        if ("RampStart" in tags) and not opt & 0x10 or ("EtchText" in tags) != bool(opt & 0x4000):
            failures.append(f"Feature flags {opt:#x} and children {tags}")
        if ("Offset" in names) != ("OffsetFeatures" in tags):
            failures.append("Offset without offset features")
        for ramp in (c for c in f if c.tag in ("RampStart", "RampEnd")):
            if [c.tag for c in ramp] != RAMP_CHILDREN or ramp.attrib:
                failures.append(f"ramp {[c.tag for c in ramp]}")
        for e in f.findall("EtchText"):
            if list(e.attrib) != ETCH or len(e):
                failures.append(f"EtchText {list(e.attrib)}")
    for v in vectors:
        g = v.get("G")
        if v.get("Ver") != "1" or "X" not in v.attrib or "Y" not in v.attrib:
            failures.append(f"Vector {v.attrib}")
        if ("CX" in v.attrib) != (g in ("2", "3")):
            failures.append(f"centre on kind {g}")
        if v.get("Opts") == "0x0" or v.get("F") == "-100" or v.get("Process") == "0" or v.get("ArcTol") == "0":
            failures.append(f"default written {v.attrib}")
        opts = int(v.get("Opts", "0"), 16)
        tags = [c.tag for c in v]
        if ("LeadInOut" in tags) != (opts & 0x1800 == 0x1800) or ("MicroWeldData" in tags) != bool(opts & 0x2000):
            failures.append(f"Vector {opts:#x} children {tags}")
        if ("RampIn" in tags) != bool(opts & 0x40) and "RampIn" in tags:
            failures.append("ramp without corner ramp flag")
    for m in part.iter("MicroWeldData"):
        if list(m.attrib) != "WeldOffset WeldDistance WeldProcess WeldStartX WeldStartY WeldRestartX WeldRestartY".split():
            failures.append(f"MicroWeldData {list(m.attrib)}")
    if not list(part.iter("LeadInOut")) or not list(part.iter("MicroWeldData")) or not list(part.iter("RampIn")):
        failures.append("the sample lacks leads, micro-welds or corner ramps")

    for f in failures:
        print("FAIL", f)
    print(f"check_part_xml: {len(features)} features, {len(vectors)} elements, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
