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

QString Q(const CString& text) { return QString::fromStdU16String(text.Str()); }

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

} // namespace

namespace {

struct CPrintFonts {
    QFont Normal, Sub, Title;
};

CPrintFonts Fonts(QPrinter& printer)
{
    CPrintFonts f{FixedFont(8, false, false, printer), FixedFont(8, false, true, printer),
                  FixedFont(10, true, true, printer)};
    f.Sub.setWeight(QFont::DemiBold);
    return f;
}

std::vector<CPrintPage> Layout(QPrinter& printer, const CPrintFonts& fonts, const CProcPrmData& record, bool metric,
                               const CString& fileName)
{
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    CPrintMetrics metrics;
    metrics.Left = 0;
    metrics.Top = 0;
    metrics.Right = page.width();
    metrics.Bottom = page.height();
    metrics.LineHeight = QFontMetrics(fonts.Normal, &printer).lineSpacing();
    metrics.TitleHeight = QFontMetrics(fonts.Title, &printer).lineSpacing();
    const QString printedAt = QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    return BuildProcPrmPrintout(record, metric, fileName, CString(printedAt.toStdU16String()), metrics);
}

} // namespace

int ProcPrmPageCount(QPrinter& printer, const CProcPrmData& record, bool metric, const CString& fileName)
{
    return int(Layout(printer, Fonts(printer), record, metric, fileName).size());
}

int PrintProcPrm(QPrinter& printer, const CProcPrmData& record, bool metric, const CString& fileName)
{
    const CPrintFonts fonts = Fonts(printer);
    const std::vector<CPrintPage> pages = Layout(printer, fonts, record, metric, fileName);
    // A range chosen in the print dialog prints those pages only.
    size_t first = 0, last = pages.size();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::min(pages.size(), size_t(printer.fromPage() - 1));
        last = std::min(pages.size(), size_t(std::max(printer.toPage(), printer.fromPage())));
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    painter.setPen(Qt::black);
    for (size_t i = first; i < last; ++i) {
        if (i > first)
            printer.newPage();
        for (const CPrintText& t : pages[i].Texts) {
            const QFont& font = t.Font == PrintFont::Title        ? fonts.Title
                                : t.Font == PrintFont::SubHeading ? fonts.Sub
                                                                  : fonts.Normal;
            painter.setFont(font);
            const QFontMetrics fm(font, &printer);
            const QString text = Q(t.Text);
            int x = t.X;
            if (t.Align == PrintAlign::Centre)
                x -= fm.horizontalAdvance(text) / 2;
            else if (t.Align == PrintAlign::Right)
                x -= fm.horizontalAdvance(text);
            painter.drawText(x, t.Y + fm.ascent(), text);
        }
    }
    painter.end();
    return int(last - first);
}

} // namespace tarnex::process::ui
