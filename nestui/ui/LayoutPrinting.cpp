/*
 * Prints the layouts of a nest on a QPrinter, page by page as a CLayoutPrintPlan divides them.
 * PrintLayouts first measures the paper and the font in units of 0.01 inch, hands the plan the
 * usable height, the line height and the number of part rows per layout, then walks the planned
 * pages. On a page one running y moves down from the title through the heading lines and the part
 * table, and the room left below it sets the scale of the sheet picture. The plan decides which
 * rows and which picture a page gets; the drawing follows it.
 */
#include "nestui/ui/LayoutPrinting.h"

#include "config/ConfigData.h"
#include "nest/Nest.h"
#include "nest/Sheet.h"
#include "nestui/LayoutPrintPlan.h"
#include "nestui/NestDocument.h"
#include "part/Part.h"
#include "part/PartImage.h"
#include "platform/Interaction.h"
#include "platform/ui/QtText.h"

#include <QDateTime>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPrinter>

#include <cmath>

namespace tarnex::nestui::ui {
namespace {

CString FileName(const CString& path)
{
    // The later separator wins, so a path with both kinds works: in a/b\c.prt the backslash at
    // index 3 leaves c.prt. A name with no separator finds -1 twice and comes back whole.
    const int at = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
    return path.Mid(at + 1);
}

// The part's picture beside its row: rendered once, then fitted into a square of `side` logical
// units whose top-left corner is `at`, proportions kept and centred along the shorter side.
constexpr int kPictureSize = 200;
constexpr int kPictureMargin = 3;
constexpr uint32_t kSimplePictureColour = 0xC0C0C0;

void DrawPartPicture(QPainter& painter, const draw::CDrawSurface& dc, const CPart& part, uint32_t colour, QPoint at,
                     int side)
{
    const std::unique_ptr<CPartImage> image = part.RenderToImage(kPictureSize, kPictureMargin, colour);
    // A part that renders to nothing leaves its square blank; the text of its row is already
    // printed.
    if (!image || image->IsEmpty())
        return;
    // The format expects 0xFF in the top byte, so the OR below sets it whatever the source pixel
    // holds there.
    QImage picture(image->Width(), image->Height(), QImage::Format_RGB32);
    for (int y = 0; y < image->Height(); ++y)
        for (int x = 0; x < image->Width(); ++x)
            picture.setPixel(x, y, 0xFF000000u | image->Pixel(x, y));
    // Logical y grows upward, so the lower edge of the square is at.y() - side.
    const QPointF topLeft = dc.ToDevice(at), bottomRight = dc.ToDevice(QPoint(at.x() + side, at.y() - side));
    const QRectF square(topLeft, bottomRight);
    // In a square of 360 pixels a 200 x 100 picture becomes 360 x 180, and the centring leaves 90
    // pixels above and below it.
    QSizeF size = QSizeF(picture.size()).scaled(square.size(), Qt::KeepAspectRatio);
    const QRectF target(square.left() + (square.width() - size.width()) / 2,
                        square.top() + (square.height() - size.height()) / 2, size.width(), size.height());
    // The target is in device pixels already: drawn without the page's mapping.
    painter.save();
    // A transform left on the painter would act on top of the device coordinates; the restore
    // brings it back for the rows still to come.
    painter.resetTransform();
    painter.drawImage(target, picture);
    painter.restore();
}

} // namespace

int PrintLayouts(QPrinter& printer, const CNestDocument& doc, const CNestPens& pens, CNestDrawOptions options,
                 const QString& title, bool rowNumbers, bool metric)
{
    const CNest& nest = doc.Nest();
    QPainter painter;
    if (!painter.begin(&printer)) {
        // Without an interaction service the failure is told by the -1 alone.
        if (IInteraction* ui = doc.Services().Interaction)
            ui->ShowMessage(u"The printer could not be started.", MessageKind::error);
        return -1;
    }
    // Device pixels per logical unit: 600 dpi gives 6, and a pixel length divided by it is in 0.01
    // inch.
    const double ppu = printer.resolution() / 100.0;
    // Logical units of 0.01 inch from the page's top left, y up: text lines go to negative y.
    const QRectF paper = printer.pageLayout().paintRectPixels(printer.resolution());
    const int pageWidth = int(paper.width() / ppu), pageHeight = int(paper.height() / ppu);
    QFont font(QStringLiteral("Lucida Console"));
    font.setStyleHint(QFont::TypeWriter);
    // Keeps the text 0.12 inch high at any resolution, 72 pixels at 600 dpi. The lower bound of 1
    // here and for h stops a coarse device from rounding either to 0.
    font.setPixelSize(std::max(1, int(std::lround(12 * ppu))));
    const int h = std::max(1, int(std::lround(QFontMetricsF(font).height() / ppu)));
    std::vector<int> rows;
    for (const CNestLayout* l : nest.LayoutList)
        rows.push_back(l->InstanceLists.GetCount());
    // One unit of 0.01 inch is 0.254 mm, so a paintable height of 279.4 mm reaches the plan as
    // 1100, on the same scale as h.
    const CLayoutPrintPlan plan(int(printer.pageLayout().paintRect(QPageLayout::Millimeter).height() / 0.254), h, rows);
    const CConfigData* config = nest.Services().Config;
    // With no configuration there is no order column and utilization is taken in mode 0.
    const bool orders = config && config->ShowOrderNumberColumn;
    const int kind = config ? config->UtilizationAreaMode : 0;
    const int count = nest.LayoutList.GetCount();
    const int step = h + 3;
    int pageNumber = 0;
    for (const CPrintPage& page : plan.Pages()) {
        // Starting the painter has already opened the first page, so a new one is asked for from
        // the second on. The counter is also the number in the footer and the result.
        if (pageNumber++ > 0)
            printer.newPage();
        const CNestLayout* layout = nest.LayoutList.GetAt(nest.LayoutList.FindIndex(page.Layout));
        draw::CDrawSurface dc(painter);
        dc.SetMapping(ppu, 0, 0, true);
        dc.SetPrintPenScale(ppu);
        dc.SetFont(font);
        dc.SetTextColour(0);
        const auto text = [&](int x, int y, const CString& s) { dc.TextOut(QPoint(x, y), Q(s)); };
        // The title centred at the top.
        const int titleWidth = int(QFontMetricsF(font).horizontalAdvance(title) / ppu);
        dc.TextOut(QPoint((pageWidth - titleWidth) / 2, -(h + 15)), title);
        int y = -(h + 15) - 2 * step;
        const int second = pageWidth / 2 + 57;
        text(15, y, CLayoutPrintPlan::SheetLine(layout->Sheet));
        text(second, y, CString::Formatted(u"Material: %s", nest.Material));
        y -= step;
        // A page continues its layout when the page before it has the same layout index. The first
        // page is compared with -1, which no layout has; the others read the preceding element
        // directly, so the pages must lie in one contiguous block.
        const bool continued = page.Layout == (&page == &plan.Pages().front() ? -1 : (&page)[-1].Layout);
        text(15, y, CLayoutPrintPlan::LayoutLine(page.Layout + 1, count, layout->Copies, continued));
        text(second, y, CString::Formatted(u"Utilization: %.1f %%", layout->GetUtilization(-1, kind)));
        // The footer.
        const int bottom = -pageHeight + h + 15;
        dc.TextOut(QPoint(15, bottom), QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
        text(pageWidth - 60 - 5 * h, bottom, CString::Formatted(u"%s: %d", CString(u"Page"), pageNumber));
        y -= 2 * step;
        // A negative FirstRow marks a page without table rows; it can still carry the picture.
        if (page.FirstRow >= 0) {
            text(115, y, u"Part");
            if (orders)
                text(515, y, u"Order #");
            text(673, y, u"Qty");
            dc.SelectPen({draw::PenStyle::Solid, 1, 0});
            dc.MoveTo(QPoint(15, y - h - 1));
            dc.LineTo(QPoint(pageWidth - 15, y - h - 1));
            y -= h + 3;
            int row = 0;
            for (const CInstanceList* list : layout->InstanceLists) {
                // FirstRow counts from 0 while row, once incremented, counts from 1 and is the
                // number printed. With FirstRow 10 and 5 rows per page, rows 11 to 15 are printed
                // and row 16 ends the loop.
                if (row++ < page.FirstRow)
                    continue;
                if (row - page.FirstRow > plan.RowsPerPage())
                    break;
                const CPart* part = nest.FindPartEx(list->Part, true);
                if (part) {
                    // Must match the 56 and 78 in the format strings below, whose own precision
                    // would otherwise cut the end of the name.
                    const int width = orders ? 56 : 78;
                    const CString name = ShortenTextLeft(FileName(list->Part), width);
                    CString line = rowNumbers
                                       ? CString::Formatted(orders ? u" %-3d %-56.56s" : u" %-3d %-78.78s", row, name)
                                       : CString::Formatted(orders ? u"    %-56.56s" : u"    %-78.78s", name);
                    text(15, y, line);
                    if (orders)
                        text(470, y, CString::Formatted(u"%-22.22s", list->Order));
                    text(670, y, CString::Formatted(u"%-5d", list->Instances.GetCount()));
                    const double w = std::fabs(double(part->MaxX) - part->MinX),
                                 ht = std::fabs(double(part->MaxY) - part->MinY);
                    CString extents = metric ? CString::Formatted(u" Extents: %.2f mm. x %.2f mm.", w * 25.4, ht * 25.4)
                                             : CString::Formatted(u" Extents: %.3f in. x %.3f in.", w, ht);
                    // The part's first setup notes follow its size, as the part's own printout has them.
                    for (int n = 1; n <= std::min(3, part->CountSetupLines()); ++n) {
                        CString label, value;
                        part->GetSetupLine(n, label, value);
                        extents += CString::Formatted(u"  %s%s", label, value);
                    }
                    text(15, y - step, extents);
                    // The frame of the row: two sides and a bottom line. The next row starts at y
                    // - 3h - 2, so its sides begin exactly on this bottom line.
                    dc.MoveTo(QPoint(15, y + 1));
                    dc.LineTo(QPoint(15, y - 3 * h - 1));
                    dc.MoveTo(QPoint(pageWidth - 15, y + 1));
                    dc.LineTo(QPoint(pageWidth - 15, y - 3 * h - 1));
                    dc.MoveTo(QPoint(15, y - 3 * h - 1));
                    dc.LineTo(QPoint(pageWidth - 15, y - 3 * h - 1));
                    DrawPartPicture(painter, dc, *part,
                                    options.Style != 0 ? DisplayColorForId(list->ID) : kSimplePictureColour,
                                    QPoint(710, y), 3 * h);
                }
                // Stands outside the part check so that a row whose part is not found still takes
                // its space.
                y -= 3 * h + 2;
            }
        }
        if (!page.Last)
            continue;
        // The picture: the sheet's top-left corner at the left margin under the text.
        const CSheetEntry* sheet = nest.FindSheetEntry(layout->Sheet);
        if (!sheet || !sheet->Sheet)
            continue;
        float minX = 0, minY = 0, maxX = 0, maxY = 0, w = 0, ht = 0;
        sheet->Sheet->GetExtents(minX, minY, maxX, maxY, w, ht);
        const double used = -y;
        const double availH = pageHeight - used - 35, availW = pageWidth - 30;
        if (w <= 0 || ht <= 0 || availH <= 0)
            continue;
        // The tighter direction sets the scale. With 800 x 600 units free, a 100 x 50 sheet gives
        // 0.75 > 0.5, so the width decides: scale 8, and the height of 400 fits.
        const double scale = availH / availW > double(ht) / w ? availW / w : availH / ht;
        // The origin is where the sheet's own point (0, 0) falls on the page; taking off the
        // scaled minimum puts the left edge at 15 and the top edge at the current y, even when the
        // extents do not start at 0.
        const int originX = 15 - int(minX * scale);
        const int originY = -int(ht * scale) - int(minY * scale) - int(used);
        CNestDrawing drawing(nest, pens, options);
        drawing.SetPlacement(scale, -originX / scale, -originY / scale);
        drawing.OnDraw(dc, layout);
    }
    painter.end();
    return pageNumber;
}

} // namespace tarnex::nestui::ui
