#include "process/editor/ui/ProcPrmPrint.h"

#include "process/editor/ProcPrmPrintout.h"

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

int PaintPrintout(QPrinter& printer, const CPrintFonts& fonts,
                  const std::function<std::vector<CPrintPage>(const CPrintMetrics&)>& layout)
{
    const QFont normal(fonts.Normal, &printer);
    const QFont sub(fonts.SubHeading, &printer);
    const QFont title(fonts.Title, &printer);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    CPrintMetrics metrics;
    metrics.Left = 0;
    metrics.Top = 0;
    metrics.Right = page.width();
    metrics.Bottom = page.height();
    metrics.LineHeight = QFontMetrics(normal, &printer).lineSpacing();
    metrics.TitleHeight = QFontMetrics(title, &printer).lineSpacing();
    const std::vector<CPrintPage> pages = layout(metrics);

    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    painter.setPen(Qt::black);
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            printer.newPage();
        for (const CPrintText& t : pages[i].Texts) {
            const QFont& font = t.Font == PrintFont::Title ? title : t.Font == PrintFont::SubHeading ? sub : normal;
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
    return int(pages.size());
}

int PrintProcPrm(QPrinter& printer, const CProcPrmData& record, bool metric, const CString& fileName)
{
    CPrintFonts fonts{FixedFont(8, false, false, printer), FixedFont(8, false, true, printer),
                      FixedFont(10, true, true, printer)};
    fonts.SubHeading.setWeight(QFont::DemiBold);
    const QString printedAt = QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    return PaintPrintout(printer, fonts, [&](const CPrintMetrics& metrics) {
        return BuildProcPrmPrintout(record, metric, fileName, CString(printedAt.toStdU16String()), metrics);
    });
}

} // namespace tarnex::process::ui
