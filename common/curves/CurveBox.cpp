/*
 * Computes the box of the part of a curve that its range covers, and gathers boxes over lists of
 * curves. CurveUpdateBox picks the box routine by kind and passes it the data and the two range
 * parameters, so data and range must be set before it is called. The list functions read the boxes
 * stored in the records and compute none, so a stale box is carried on into the union.
 */
#include "common/curves/CurveBox.h"

#include "common/curves/ArcData.h"
#include "common/curves/Composite.h"
#include "common/curves/Curve.h"
#include "common/curves/CurveTolerance.h"
#include "common/curves/PtrList.h"

namespace tarnex::curves {

void CurveUpdateBox(Curve* curve)
{
    if (!curve || !curve->data)
        return;
    const double u = curve->start.t;
    const double v = curve->end.t;
    switch (curve->kind) {
    case CURVE_LINE:
        LineSegBox(*CurveLineData(curve), u, v, &curve->box);
        break;
    case CURVE_ARC:
        BulgeArcBox(*CurveArcData(curve), u, v, &curve->box);
        break;
    case CURVE_COMPOSITE:
        CompositeBox(*CurveCompositeData(curve), u, v, &curve->box);
        break;
    default:
        break;
    }
}

void LineSegBox(const LineSeg& line, double u, double v, Box2* box)
{
    BoxFromPoint(box, Point2Lerp(line.p0, line.p1, u));
    BoxAddPoint(box, Point2Lerp(line.p0, line.p1, v));
}

void BulgeArcBox(const BulgeArc& arc, double u, double v, Box2* box)
{
    Point2 centre;
    // A degenerate arc keeps made-up geometry but evaluates to its centre, so its box shrinks to
    // that point.
    if (arc.degenerate && BulgeArcCenter(arc, &centre)) {
        BoxFromPoint(box, centre);
        return;
    }
    if (v > 1.0 + ParamTolerance()) {
        const double r = BulgeArcRadius(arc);
        // Without a centre there is no circle to box, so the points at u and v span the box
        // instead.
        if (r < 0.0 || !BulgeArcCenter(arc, &centre)) {
            Point2 p;
            BulgeArcPointTangent(arc, u, &p, nullptr);
            BoxFromPoint(box, p);
            BulgeArcPointTangent(arc, v, &p, nullptr);
            BoxAddPoint(box, p);
            return;
        }
        *box = {centre.x - r, centre.y - r, centre.x + r, centre.y + r};
        return;
    }
    BulgeArcDataBox(arc, u, v, box);
}

int CurveListBox(const PtrList* curves, Box2* box)
{
    const PtrListNode* first = PtrListFirst(curves);
    if (!first)
        return 0;
    *box = static_cast<const Curve*>(first->data)->box;
    for (const PtrListNode* n = first->next; n; n = n->next)
        BoxUnion(box, static_cast<const Curve*>(n->data)->box);
    return 1;
}

int CurveListAddBoxes(const PtrList* curves, Box2* box)
{
    if (!PtrListFirst(curves))
        return 0;
    // The given box is grown, not started afresh as in CurveListBox, so it must hold a valid box
    // on entry.
    for (const PtrListNode* n = curves->first; n; n = n->next)
        BoxUnion(box, static_cast<const Curve*>(n->data)->box);
    return 1;
}

int CompositeAddLastSegmentBox(const Polyline& composite, Box2* box)
{
    BulgeArc segment;
    if (!CompositeLastSegmentData(composite, &segment))
        return 0;
    BulgeArcDataBoxAdd(segment, 0.0, 1.0, box);
    return 1;
}

} // namespace tarnex::curves
