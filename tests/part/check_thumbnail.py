#!/usr/bin/env python3
"""The picture a part file carries, read by outside tools: tarnex-tool convert writes a 10 by 5
part whose "Bitmap" Python's base64 decodes and ImageMagick reads as a 200 by 103 GIF, orange
body and white corners. Exit 77 (skipped) when ImageMagick is missing."""
import base64, os, shutil, subprocess, sys, tempfile
import xml.etree.ElementTree as ET

PART = """<?xml version="1.0" ?>
<Document AppVersion="0.1">
<Part Version="18" Grain="N">
<Outline>
<Feature Ver="1" Type="0" CutterComp="0" Opt="0x0" M38P="0" Feedrate="0" CCW="1" X="0" Y="0" Open="0" LeadX="0" LeadY="0" LeadOutAngle="0" LeadOutLen="0" LILen="0" LIAngle="90" LIExact="0" LIFeed="-100" Outline="1" MinX="0" MaxX="10" MinY="0" MaxY="5" Area="50">
<VectorList>
<Vector Ver="1" G="1" X="10" Y="0"/>
<Vector Ver="1" G="1" X="10" Y="5"/>
<Vector Ver="1" G="1" X="0" Y="5"/>
<Vector Ver="1" G="1" X="0" Y="0"/>
</VectorList>
</Feature>
</Outline>
</Part>
</Document>
"""

def main():
    tool = sys.argv[1]
    if not shutil.which("identify") or not shutil.which("convert"):
        print("ImageMagick is not installed")
        return 77
    with tempfile.TemporaryDirectory() as work:
        src, out, gif = (os.path.join(work, n) for n in ("plate.prt", "converted.prt", "bitmap.gif"))
        with open(src, "w") as f:
            f.write(PART)
        subprocess.run([tool, "convert", src, out], check=True)
        bitmap = ET.parse(out).getroot().find("Part").find("Bitmap")
        data = base64.b64decode((bitmap.text or "").strip())
        with open(gif, "wb") as f:
            f.write(data)
        failures = []
        info = subprocess.run(["identify", "-format", "%m %w %h", gif], capture_output=True, text=True).stdout
        if info != "GIF 200 103":
            failures.append(f"identify says {info!r}")
        def pixel(x, y):
            return subprocess.run(["convert", gif, "-format", f"%[pixel:p{{{x},{y}}}]", "info:"],
                                  capture_output=True, text=True).stdout
        if pixel(100, 51) != "srgb(0,128,255)":
            failures.append(f"body pixel {pixel(100, 51)}")
        for x, y in ((0, 0), (199, 0), (0, 102), (199, 102)):
            if pixel(x, y) not in ("white", "srgb(255,255,255)"):
                failures.append(f"corner {x},{y} is {pixel(x, y)}")
        for f in failures:
            print("FAIL", f)
        return 1 if failures else 0

sys.exit(main())
