#pragma once

#include "platform/CString.h"

#include <vector>

namespace tarnex::partedit {

// A line of the printed page: its text where its baseline starts (or is centred, for the title),
// in hundredths of an inch from the page's top-left corner, y downwards.
struct CPrintLine {
    CString Text;
    int X = 0;
    int Y = 0;
};

// The printed part: the title centred at the top, the setup notes under it, the date and the
// part's size at the bottom, and the part fitted into the room left between them.
struct CPartPrintLayout {
    CPrintLine Title;
    std::vector<CPrintLine> Notes;
    CPrintLine Date;
    CPrintLine Dimensions;
    // Logical units (hundredths of an inch, y up from the page's top edge) per model inch and the
    // offsets: logical = offset + scale x model.
    double Scale = 1;
    double OffsetX = 0;
    double OffsetY = 0;
};

// What goes on the page. The notes are the lines already chosen ("label value"); the size is
// the drawing's box in inches.
struct CPartPrintInput {
    int PageWidth = 850;
    int PageHeight = 1100;
    int TextHeight = 16;
    CString Title;
    std::vector<CString> Notes;
    CString Date;
    double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    bool Inch = true;
};

// The layout of one printed page. The part fills the room by its longer side; a part with no
// width or no height (a point, a straight line) is fitted by the side it has, and one of neither
// keeps the scale 1, so no print divides by zero.
CPartPrintLayout LayOutPartPrint(const CPartPrintInput& in);

// The setup notes a print shows: "label value" for each of the ten lines that has a value, or a
// label when blank notes are printed.
std::vector<CString> PrintedSetupNotes(const CString* labels, const CString* values, int count, bool printBlank);

} // namespace tarnex::partedit
