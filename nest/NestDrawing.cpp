// Sheets and groups on the drawing surface, for previews and the layout picture.
#include "config/LaserReg.h"
#include "nest/Group.h"
#include "nest/Nest.h"
#include "nest/NestModel.h"
#include "nest/Sheet.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/PartImage.h"
#include "platform/draw/DrawSurface.h"
#include "platform/Transform2D.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

using tarnex::draw::BrushStyle;
using tarnex::draw::CBrush;
using tarnex::draw::CDrawSurface;
using tarnex::draw::CPen;
using tarnex::draw::PenStyle;

namespace {

constexpr uint32_t kSheetColour = 0xDCDCDC; // RGB(220, 220, 220)
constexpr uint32_t kVoidColour = 0xA6A6A6;  // RGB(166, 166, 166)

} // namespace

// Paints the outline first and the voids after it, each with the brush selected at that moment, so
// the voids come out in their own colour on top of the sheet. A sheet with no outline still gets
// its voids painted. The transform, pen and brush found on entry are put back before returning, so
// a caller that wants the sheet's transform afterwards has to set it again.
void CSheet::Fill(tarnex::draw::CDrawSurface& dc, const CTransform2D& transform) const
{
    const CTransform2D oldTransform = dc.Transform();
    dc.SetTransform(transform);
    const CPen oldPen = dc.SelectPen(CPen{PenStyle::Solid, 1, 0});
    const CBrush oldBrush = dc.SelectBrush({BrushStyle::Solid, kSheetColour});
    if (Outline)
        Outline->AddToPath(dc, transform);
    dc.SelectBrush({BrushStyle::Solid, kVoidColour});
    for (const CPartFeature* v : Voids)
        v->AddToPath(dc, transform);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
    dc.SetTransform(oldTransform);
}

// A group that is not structured draws nothing, and an entry whose part is not found is skipped
// while the others are still drawn. Entry offsets are added to the group's position before the
// scale is applied here: with x 10 and an entry at 5 the part is drawn at 15.
void CGroup::Draw(tarnex::draw::CDrawSurface& dc, double scale, double x, double y, uint32_t colour1,
                  uint32_t colour2) const
{
    if (!Structured)
        return;
    for (const CGroupEntry* m : Entries)
        if (const CPart* part = FindPart(m->Name))
            part->Draw(dc, scale, x + m->X, y + m->Y, m->Angle, colour1, colour2, m->Mirror, false, false);
}

// Returns null when the sheet is absent, the width is below 1, a listed part is not found or the
// sheet has no extent. `labelMode` 1 labels parts with their summary number, 2 with their position
// in the cutting sequence, any other value with their list number.
std::unique_ptr<CPartImage> CNestLayout::DrawPicture(const CNest& nest, int width, int labelMode) const
{
    const CSheetEntry* entry = nest.FindSheetEntry(Sheet);
    if (!entry || !entry->Sheet || width < 1)
        return nullptr;
    // Every part is looked up before painting starts, so one absent part yields no picture instead
    // of an incomplete one.
    std::vector<std::pair<const CInstanceList*, const CPart*>> lists;
    for (const CInstanceList* list : InstanceLists) {
        const CPart* part = nest.FindPart(list->Part);
        if (!part)
            return nullptr;
        lists.emplace_back(list, part);
    }
    float minX = 0, minY = 0, maxX = 0, maxY = 0, length = 0, height = 0;
    entry->Sheet->GetExtents(minX, minY, maxX, maxY, length, height);
    // Written as negated comparisons so that extents that are not numbers are refused too; a zero
    // width would make the scale below infinite.
    if (!(maxX > minX) || !(maxY > minY))
        return nullptr;
    // A sheet 128 wide and 64 high at width 640 gets scale 5 and 320 rows; a very flat sheet still
    // gets one row.
    const double scale = width / (double(maxX) - minX);
    const int pixelsHigh = std::max(1, int(std::ceil((double(maxY) - minY) * scale)));
    QImage canvas(width, pixelsHigh, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        // The painter lives only inside this block, so it has finished with the canvas before the
        // pixels are read below.
        QPainter painter(&canvas);
        CDrawSurface dc(painter);
        // The offsets are rounded to whole pixels: with scale 5, a left edge at 2 and a top edge
        // at 64 they are -10 and 320.
        dc.SetMapping(1.0, -std::floor(scale * minX + 0.5), std::floor(scale * maxY + 0.5), true);
        CTransform2D sheetPlace;
        sheetPlace.Set(scale, 0, 0, 0, 0);
        entry->Sheet->Fill(dc, sheetPlace);
        // `Fill` restored the earlier transform, so the sheet's is set again for the cutoffs.
        dc.SetTransform(sheetPlace);
        const CPen oldPen = dc.SelectPen(CPen{PenStyle::Solid, 1, 0});
        for (const CCutoff* c : Cutoffs) {
            dc.MoveToModel(c->StartX, c->StartY);
            dc.LineToModel(c->EndX, c->EndY);
        }
        dc.SelectPen(oldPen);
        // Larger parts first, so that small ones placed inside them stay visible.
        std::stable_sort(lists.begin(), lists.end(), [](const auto& a, const auto& b) {
            // The absolute value is compared, so the sign of an area does not affect the order.
            return std::fabs(a.second->RawArea) > std::fabs(b.second->RawArea);
        });
        // Text needs the application's font database; a program without one gets no labels.
        const bool labels = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
        QFont font;
        if (labels) {
            font = QFont(QStringLiteral("Lucida Console"));
            font.setPixelSize(11);
            dc.SetFont(font);
        }
        const CLaserReg* settings = nest.Services().Settings;
        dc.SetTextColour(settings ? settings->GetColor(u"Nests", u"Nest Text", 0) : 0);
        for (const auto& [list, part] : lists) {
            // The number is asked of the layout, so sorting `lists` by area does not change it.
            const int listNumber = GetInstanceListIndex(*list);
            // Counts summaries from 1; a part without a summary keeps 0.
            int summaryNumber = 0, n = 0;
            if (nest.Summary)
                for (const CPartSummary* s : nest.Summary->PartSummaries) {
                    ++n;
                    if (s->Name.CompareNoCase(list->Part) == 0)
                        summaryNumber = n;
                }
            const uint32_t colour = DisplayColorForId(list->ID);
            for (const CPartInstance* i : list->Instances) {
                CTransform2D place;
                place.Set(scale, i->XMatrix, i->YMatrix, i->Angle, i->Mirror);
                dc.SetTransform(place);
                part->DrawShaded(dc, colour, kSheetColour, place, false, false);
                if (!labels)
                    continue;
                const QFontMetrics metrics(font);
                int sub = 0;
                const int label = labelMode == 1   ? summaryNumber
                                  : labelMode == 2 ? MapSequenceToPosition(*i, sub)
                                                   : listNumber;
                const QString text = QString::number(label);
                // The label is placed in sheet coordinates, so the instance's own transform must
                // be replaced before `ToLogical`.
                dc.SetTransform(sheetPlace);
                const QPoint centre = dc.ToLogical(i->XLoc + i->Length / 2, i->YLoc + i->Height / 2);
                const QRect box = metrics.boundingRect(text);
                // Centres the box: a centre of (100, 80), text 20 wide and height 12 give the
                // corners (90, 86) and (110, 74).
                const QPoint corner(centre.x() - box.width() / 2, centre.y() + metrics.height() / 2);
                const CBrush oldBrush = dc.SelectBrush({BrushStyle::Solid, 0x00FFFF}); // RGB(255, 255, 0)
                // `noPen` receives the pen that was selected before, which is put back after the
                // rectangle.
                const CPen noPen = dc.SelectPen(CPen{PenStyle::Null, 0, 0});
                dc.Rectangle(corner, QPoint(corner.x() + box.width(), corner.y() - metrics.height()));
                dc.SelectPen(noPen);
                dc.SelectBrush(oldBrush);
                dc.TextOut(corner, text);
            }
        }
    }
    auto image = std::make_unique<CPartImage>(width, pixelsHigh, 0xFFFFFF);
    for (int y = 0; y < pixelsHigh; ++y)
        for (int x = 0; x < width; ++x)
            image->SetPixel(x, y, canvas.pixel(x, y) & 0xFFFFFF);
    return image;
}
