/*
 * Draws one text of a printout page in the font and alignment that the text asks for.
 */
#include "process/editor/PrintTextPainting.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>

namespace tarnex::process {

void PaintPrintText(QPainter& painter, QPaintDevice& device, const CPrintText& t, const CPrintFonts& fonts)
{
    const QFont& font = t.Font == PrintFont::Title        ? fonts.Title
                        : t.Font == PrintFont::SubHeading ? fonts.SubHeading
                                                          : fonts.Normal;
    painter.setFont(font);
    // Measured for the target device, since widths differ between screen and printer.
    const QFontMetrics fm(font, &device);
    const QString text = QString::fromStdU16String(t.Text.Str());
    int x = t.X;
    if (t.Align == PrintAlign::Centre)
        x -= fm.horizontalAdvance(text) / 2;
    else if (t.Align == PrintAlign::Right)
        x -= fm.horizontalAdvance(text);
    // Qt draws from the baseline; adding the ascent makes t.Y the top of the text.
    painter.drawText(x, t.Y + fm.ascent(), text);
}

} // namespace tarnex::process
