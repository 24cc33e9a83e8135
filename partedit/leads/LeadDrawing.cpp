/*
 * Draws a lead as a sketch around the contour point at the model origin: hatched material below a
 * dotted contour, the marks of a lead-in or lead-out, then the elements of the lead. It draws the
 * path as it stands, so BuildPath must have run after the last change of a segment. The caller's
 * transform, pen and brush are put back at the end.
 */
#include "config/LaserReg.h"
#include "part/Vector.h"
#include "partedit/leads/LeadIn.h"
#include "platform/draw/ArcDraw.h"
#include "platform/draw/DrawSurface.h"
#include "platform/Transform2D.h"

#include <limits>
#include <vector>

using tarnex::draw::BrushStyle;
using tarnex::draw::CArcDraw;
using tarnex::draw::CBrush;
using tarnex::draw::CDrawSurface;
using tarnex::draw::CPen;
using tarnex::draw::PenStyle;

namespace {

constexpr char16_t kLeadItem[] = u"Custom Lead-ins";
constexpr uint32_t kMaterialGrey = tarnex::draw::Rgb(128, 128, 128);
// The sketch's frame: the material and the contour reach this far either side of the origin.
constexpr double kSketchReach = 5;
// Logical units, not model units, so the marks keep their size when the scale of the sketch
// changes.
constexpr int kArrowLength = 50;
constexpr int kArrowHead = 8;
constexpr int kPierceRadius = 5;

// A circle of logical units, as the arc routine draws one: the points of the surface directly.
std::vector<QPoint> Circle(double cx, double cy, double radius)
{
    std::vector<QPoint> points;
    // Start and end are the same point, which gives the full circle, and the identity transform
    // leaves the coordinates as they are.
    CArcDraw::AppendArc(points, std::numeric_limits<size_t>::max(), cx + radius, cy, cx, cy, cx + radius, cy,
                        CTransform2D(), 1, 0);
    return points;
}

} // namespace

void CLeadIn::Draw(CDrawSurface& dc, int currentSegment, const CTransform2D& t, const CLaserReg& settings) const
{
    const CTransform2D callersTransform = dc.Transform();
    dc.SetTransform(t);
    const CPen elementPen{PenStyle::Solid, 1, settings.GetColor(kLeadItem, u"", 1)};
    const CPen currentPen{PenStyle::Solid, 1, settings.GetColor(kLeadItem, u"Custom Lead-in Current", 0)};
    const uint32_t partColour = settings.GetColor(kLeadItem, u"Custom Lead-in Part", 0);
    const CPen thickPen{PenStyle::Solid, 3, partColour};
    const CPen contourPen{PenStyle::Dot, 1, partColour};
    const uint32_t pierceColour = settings.GetColor(kLeadItem, u"Custom Lead-in Pierce", 0);

    const CPen callersPen = dc.SelectPen({PenStyle::Null, 1, 0});
    const CBrush callersBrush = dc.SelectBrush({BrushStyle::RisingDiagonal, kMaterialGrey});
    dc.Rectangle(dc.ToLogical(-kSketchReach, 0), dc.ToLogical(kSketchReach, -kSketchReach));
    // Without a brush the shapes that follow are outlines; only the pierce mark selects a solid
    // one.
    dc.SelectBrush({BrushStyle::Null, 0});

    dc.SelectPen(contourPen);
    dc.MoveToModel(-kSketchReach, 0);
    dc.LineToModel(kSketchReach, 0);

    dc.SelectPen(thickPen);
    const QPoint origin = dc.ToLogical(0, 0);
    if (leadInFlag) {
        // The arrow runs from the origin along the contour, in the direction in which the cut goes
        // on after the lead-in.
        const QPoint tip = origin + QPoint(kArrowLength, 0);
        dc.MoveTo(origin);
        dc.LineTo(tip);
        dc.LineTo(tip + QPoint(-kArrowHead, kArrowHead));
        dc.MoveTo(tip);
        dc.LineTo(tip + QPoint(-kArrowHead, -kArrowHead));

        dc.SelectPen({PenStyle::Solid, 1, pierceColour});
        dc.SelectBrush({BrushStyle::Solid, pierceColour});
        const QPoint pierce = dc.ToLogical(path.Lead.LeadInStartX, path.Lead.LeadInStartY);
        const std::vector<QPoint> mark = Circle(pierce.x(), pierce.y(), kPierceRadius);
        dc.Polygon(mark.data(), mark.size());
        dc.SelectBrush({BrushStyle::Null, 0});
    } else {
        // The box from (x - 2, y + 2) to (x + 4, y - 4).
        const std::vector<QPoint> mark = Circle(origin.x() + 1, origin.y() - 1, 3);
        dc.Polygon(mark.data(), mark.size());
        // The thick contour is left open between the lead-out start and the origin: with a start
        // distance of 0.2 it covers 0 to 5 and -5 to -0.2.
        dc.MoveTo(origin);
        dc.LineToModel(kSketchReach, 0);
        dc.MoveToModel(-kSketchReach, 0);
        dc.LineToModel(-leadOutStartDistance, 0);
    }

    // An element holds its end point but not its start, so drawing begins from the start of the
    // path.
    dc.MoveToModel(path.Lead.LeadInStartX, path.Lead.LeadInStartY);
    for (const CVector* v : path.VectorList) {
        // TA holds the index of the segment the element was built from, so an index outside the
        // segments highlights none.
        dc.SelectPen(v->TA == currentSegment ? currentPen : elementPen);
        v->Draw(dc, t, false);
    }

    dc.SelectPen(callersPen);
    dc.SelectBrush(callersBrush);
    dc.SetTransform(callersTransform);
}
