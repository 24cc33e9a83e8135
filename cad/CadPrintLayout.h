#pragma once

#include "platform/CString.h"

namespace tarnex::cad {

// A drawing on paper, in logical units with y up and the page's top-left corner at (0, 0): the
// path centred along the top, the date and time at the bottom left, the size right of the
// middle, and the drawing scaled into what the texts leave of the page.
struct CCadPrintLayout {
    double Scale = 1;
    double OffsetX = 0, OffsetY = 0;
    int PathY = 0;   // the top of the path line
    int FooterY = 0; // the top of the footer line
    int SizeX = 0;   // where the size starts
    CString SizeText;

    // `pageWidth` and `pageHeight` are the printable page, `textHeight` the height of a line;
    // the drawing's lower-left corner and size in its own units, its size in inches for the
    // read-out; `inchDisplay` picks "in." or "mm.".
    static CCadPrintLayout Make(int pageWidth, int pageHeight, int textHeight, double minX, double minY, double width,
                                double height, double widthInches, double heightInches, bool inchDisplay);
};

} // namespace tarnex::cad
