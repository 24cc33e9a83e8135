/*
 * Prints a process parameter record through Qt. Fonts are made for the printer, the page and the
 * line heights are measured with them, the layout places the texts, and only then does painting
 * begin. Counting pages runs the same measuring and layout without painting, so both must keep
 * using the same fonts to agree on the page numbers.
 */
#include "process/editor/ui/ProcPrmPrint.h"

#include "process/editor/ProcPrmPrintout.h"

#include <algorithm>

#include <QDateTime>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPrinter>

namespace tarnex::process::ui {

namespace {

// The fixed-pitch font of the desktop at the point size, for the printer's resolution.
QFont FixedFont(double points, bool bold, bool underline, QPaintDevice& device)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setUnderline(underline);
    return QFont(font, &device);
}

// The order is normal, subheading, title. FixedFont knows only bold or not, so the subheading's
// weight is set afterwards.
CPrintFonts Fonts(QPrinter& printer)
{
    CPrintFonts f{FixedFont(8, false, false, printer), FixedFont(8, false, true, printer),
                  FixedFont(10, true, true, printer)};
    f.SubHeading.setWeight(QFont::DemiBold);
    return f;
}

// The printer's page in device units with the line heights of the fonts.
CPrintMetrics Metrics(QPrinter& printer, const QFont& normal, const QFont& title)
{
    // Pixels at the printer's own resolution match the painter's units. The painter's origin is
    // this rectangle's corner, so left and top are 0.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    CPrintMetrics metrics;
    metrics.Left = 0;
    metrics.Top = 0;
    metrics.Right = page.width();
    metrics.Bottom = page.height();
    metrics.LineHeight = QFontMetrics(normal, &printer).lineSpacing();
    metrics.TitleHeight = QFontMetrics(title, &printer).lineSpacing();
    return metrics;
}

std::vector<CPrintPage> Layout(const CPrintMetrics& metrics, const CProcPrmData& record, bool metric,
                               const CString& fileName)
{
    const QString printedAt = QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    return BuildProcPrmPrintout(record, metric, fileName, CString(printedAt.toStdU16String()), metrics);
}

} // namespace

int PaintPrintout(QPrinter& printer, const CPrintFonts& fonts,
                  const std::function<std::vector<CPrintPage>(const CPrintMetrics&)>& layout)
{
    // Bound to this printer again, so that fonts made for another device are measured and painted
    // at its resolution.
    const CPrintFonts onPrinter{QFont(fonts.Normal, &printer), QFont(fonts.SubHeading, &printer),
                                QFont(fonts.Title, &printer)};
    const std::vector<CPrintPage> pages = layout(Metrics(printer, onPrinter.Normal, onPrinter.Title));
    // A range chosen in the print dialog prints those pages only.
    size_t first = 0, last = pages.size();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        // Printer pages count from 1, the index from 0: pages 2 to 3 of 5 give first 1 and last 3,
        // one past the end. An end before the start is raised to the start, and both are held to
        // the page count.
        first = std::min(pages.size(), size_t(printer.fromPage() - 1));
        last = std::min(pages.size(), size_t(std::max(printer.toPage(), printer.fromPage())));
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    painter.setPen(Qt::black);
    for (size_t i = first; i < last; ++i) {
        // begin() has already opened the first page; a newPage() there would put a blank one in
        // front.
        if (i > first)
            printer.newPage();
        for (const CPrintText& t : pages[i].Texts)
            PaintPrintText(painter, printer, t, onPrinter);
    }
    painter.end();
    return int(last - first);
}

int ProcPrmPageCount(QPrinter& printer, const CProcPrmData& record, bool metric, const CString& fileName)
{
    const CPrintFonts fonts = Fonts(printer);
    return int(Layout(Metrics(printer, fonts.Normal, fonts.Title), record, metric, fileName).size());
}

int PrintProcPrm(QPrinter& printer, const CProcPrmData& record, bool metric, const CString& fileName)
{
    return PaintPrintout(printer, Fonts(printer),
                         [&](const CPrintMetrics& metrics) { return Layout(metrics, record, metric, fileName); });
}

} // namespace tarnex::process::ui
