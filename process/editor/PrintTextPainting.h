#pragma once

#include "process/editor/ProcPrmPrintout.h"

#include <QFont>

class QPainter;
class QPaintDevice;

namespace tarnex::process {

// The fonts of a printout's normal texts, sub-headings and titles.
struct CPrintFonts {
    QFont Normal, SubHeading, Title;
};

// Paints one text of a printout page in its font, aligned at its place (page units of `device`).
void PaintPrintText(QPainter& painter, QPaintDevice& device, const CPrintText& text, const CPrintFonts& fonts);

} // namespace tarnex::process
