/*
 * Fits a drawing's box between the text lines of a printed page: one scale for both axes comes
 * first, then the offsets that place the scaled box, then the text positions.
 */
#include "cad/CadPrintLayout.h"

namespace tarnex::cad {

CCadPrintLayout CCadPrintLayout::Make(int pageWidth, int pageHeight, int textHeight, double minX, double minY,
                                      double width, double height, double widthInches, double heightInches,
                                      bool inchDisplay)
{
    CCadPrintLayout l;
    const double usableHeight = pageHeight - 5.0 * textHeight - 30;
    const double usableWidth = pageWidth - 30.0;
    // The tighter side decides: with a usable 1000 by 800 and a drawing 200 by 100, 0.8 > 0.5
    // picks the width and a scale of 5. With both sizes zero the scale stays 1.
    if (width > 0 && height > 0)
        l.Scale = usableHeight / usableWidth > height / width ? usableWidth / width : usableHeight / height;
    else if (width > 0)
        l.Scale = usableWidth / width;
    else if (height > 0)
        l.Scale = usableHeight / height;
    l.OffsetX = 15 - l.Scale * minX;
    // Puts the drawing's top edge, minY + height, three text heights and 15 units below the page's
    // top.
    l.OffsetY = -3.0 * textHeight - l.Scale * minY - l.Scale * height - 15;
    l.PathY = -textHeight - 15;
    l.FooterY = -pageHeight + textHeight + 15;
    l.SizeX = pageWidth / 2 + 15;
    l.SizeText = inchDisplay
                     ? CString::Formatted(u"X Dim:%3.3f in.  Y Dim:%3.3f in.", widthInches, heightInches)
                     : CString::Formatted(u"X Dim:%4.2f mm.  Y Dim:%4.2f mm.", widthInches * 25.4, heightInches * 25.4);
    return l;
}

} // namespace tarnex::cad
