/*
 * Renders a print job in a preview widget, grabs its picture and counts the dark pixels within the
 * bounding box of the light ones.
 */
#include "tests/support/ui/PrintPreviewInk.h"

#include <QApplication>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include <algorithm>

namespace tarnex::uitest {

CPreviewInk PreviewInk(QPrinter& printer, const std::function<void(QPrinter&)>& print, double zoom)
{
    QPrintPreviewWidget preview(&printer);
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, [&](QPrinter* p) { print(*p); });
    preview.resize(900, 1000);
    preview.show();
    preview.setZoomFactor(zoom);
    preview.updatePreview();
    QApplication::processEvents();
    CPreviewInk ink;
    ink.Shot = preview.grab().toImage();
    // The union grows the box pixel by pixel. With none above 240 it stays empty and the count is
    // 0.
    for (int y = 0; y < ink.Shot.height(); ++y)
        for (int x = 0; x < ink.Shot.width(); ++x)
            if (qGray(ink.Shot.pixel(x, y)) > 240)
                ink.Page |= QRect(x, y, 1, 1);
    for (int y = ink.Page.top(); y <= ink.Page.bottom(); ++y)
        for (int x = ink.Page.left(); x <= ink.Page.right(); ++x) {
            const QRgb c = ink.Shot.pixel(x, y);
            // The strongest channel decides: 79, 79, 79 counts, pure red does not.
            ink.Black += std::max({qRed(c), qGreen(c), qBlue(c)}) < 80 ? 1 : 0;
        }
    return ink;
}

} // namespace tarnex::uitest
