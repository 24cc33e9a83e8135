#pragma once

// The parts the layout outline check knows, drawn through the drawing calls of the part-geometry
// callback: "plate" (10 x 4), "wedge" (legs 6 and 5), "ring" (8 x 8 with a hole of radius 2) and,
// for any other name, an 8 x 8 square.

#include "engine/api/zorafit.h"

#include <string>

namespace engineTest {

inline void drawCheckBox(double l, double w)
{
    NDwgAddLine(0, 0, l, 0);
    NDwgAddLine(l, 0, l, w);
    NDwgAddLine(l, w, 0, w);
    NDwgAddLine(0, w, 0, 0);
}

inline int drawLayoutCheckPart(const std::string& part)
{
    NDwgGeomStart();
    NDwgProfsStart(0);
    NDwgClosedProfStart(1);
    if (part == "plate") {
        drawCheckBox(10, 4);
    } else if (part == "wedge") {
        NDwgAddLine(0, 0, 6, 0);
        NDwgAddLine(6, 0, 0, 5);
        NDwgAddLine(0, 5, 0, 0);
    } else {
        drawCheckBox(8, 8);
    }
    NDwgClosedProfEnd();
    if (part == "ring") {
        NDwgClosedProfStart(0);
        NDwgAddCircle(4, 4, 2);
        NDwgClosedProfEnd();
    }
    NDwgProfsEnd();
    NDwgGeomEnd();
    return 1;
}

} // namespace engineTest
