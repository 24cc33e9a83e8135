/*
 * Checks two probe holes against the preprocessed features of the parts placed on a layout.
 * Matches places each circle on the sheet and compares it with both holes, and OkQuestion turns
 * the result into the question to ask. FindPreprocessedCircleAt works the other way, from a point
 * to the circle under it. Nest and layout are held by reference and read afresh on each call, so
 * they must outlive the model.
 */
#include "nestui/AlignHolesModel.h"

#include "nest/Nest.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/Vector.h"
#include "platform/Transform2D.h"

#include <cmath>
#include <numbers>

namespace tarnex::nestui {

// Diameters 0.1, 1.5 and 3 give 0.25, 1.5 and 2.5. The pieces meet at 0.25 and at 2, so the length
// does not jump there.
double CrosshairHalfLength(double diameter)
{
    if (diameter < 0.25)
        return 0.25;
    if (diameter < 2)
        return diameter;
    return diameter * 0.5 + 1;
}

int MatchProbeHole(double centreX, double centreY, double radius, double ownMinX, double ownMaxX,
                   const CProbeHole (&holes)[2], double nozzleLow, double nozzleHigh)
{
    // These extents are the feature's own, before placement, while the centre is on the sheet. A
    // circle that just touches a nozzle limit does not match.
    if (!(ownMinX > nozzleLow && ownMaxX < nozzleHigh))
        return 0;
    // Hole 1 is tried first, so a circle that fits both counts for hole 1.
    for (int i = 0; i < 2; ++i) {
        const CProbeHole& h = holes[i];
        // A hole of diameter 0.5 takes circles of more than 0.25 and less than 0.75. A hole of
        // diameter 0 matches nothing, as no difference is below 0.
        if (std::abs(centreX - h.X) < 0.001 && std::abs(centreY - h.Y) < 0.001 &&
            std::abs(2 * radius - h.D) < h.D * 0.5)
            return i + 1;
    }
    return 0;
}

int PickHole(CProbeHole (&holes)[2], double x, double y, double radius)
{
    // Squared distances order the holes as the true ones would, without a root.
    const auto d2 = [&](const CProbeHole& h) { return (h.X - x) * (h.X - x) + (h.Y - y) * (h.Y - y); };
    const int which = d2(holes[0]) < d2(holes[1]) ? 0 : 1;
    holes[which] = {x, y, 2 * radius};
    return which;
}

int AlignOkQuestion(bool match1, bool match2, bool layoutUsesPreprocessed)
{
    // Without preprocessed parts there is nothing a hole could lie over, so a missing match raises
    // no question.
    if ((match1 && match2) || !layoutUsesPreprocessed)
        return 0;
    // Both matching was dealt with above, so here hole 2 is the one without a match.
    if (match1)
        return kAskHole2NotOverHole;
    if (match2)
        return kAskHole1NotOverHole;
    return kAskNeitherOverHole;
}

CAlignHolesModel::CAlignHolesModel(const CNest& nest, const CNestLayout& layout, double nozzleLow, double nozzleHigh)
    : nest_(nest), layout_(layout), low_(nozzleLow), high_(nozzleHigh)
{}

CTransform2D CAlignHolesModel::Placement(const CPartInstance& instance)
{
    CTransform2D t;
    t.Set(1.0, instance.XMatrix, instance.YMatrix, instance.Angle, instance.Mirror);
    return t;
}

bool CAlignHolesModel::PlacedCircle(const CPart& part, const CPartFeature& feature, const CTransform2D& t, double& cx,
                                    double& cy, double& radius)
{
    // The first vector alone gives the centre and radius. On false the outputs are left as they
    // were.
    const CVector* first = feature.VectorList.GetHead();
    if (!first || !feature.IsCircle(part.Services()))
        return false;
    // Transform changes the vector in place, so a copy keeps the part's own geometry as it is.
    CVector placed(*first);
    placed.Transform(t);
    cx = placed.CX, cy = placed.CY;
    radius = placed.Radius();
    return true;
}

bool CAlignHolesModel::LayoutUsesPreprocessedParts() const
{
    // A part counts only if it has at least one instance on the layout.
    for (const CInstanceList* list : layout_.InstanceLists)
        if (const CPart* part = nest_.FindPart(list->Part);
            part && part->HasAuxFeatures() && !list->Instances.IsEmpty())
            return true;
    return false;
}

void CAlignHolesModel::Matches(const CProbeHole (&holes)[2], bool& match1, bool& match2) const
{
    // Cleared first, so nothing the caller left in them counts as a match.
    match1 = match2 = false;
    for (const CInstanceList* list : layout_.InstanceLists) {
        const CPart* part = nest_.FindPart(list->Part);
        if (!part)
            continue;
        for (const CPartInstance* instance : list->Instances) {
            const CTransform2D t = Placement(*instance);
            for (const CPartFeature* f : part->PreProcessed) {
                double cx = 0, cy = 0, r = 0;
                if (!PlacedCircle(*part, *f, t, cx, cy, r))
                    continue;
                const int m = MatchProbeHole(cx, cy, r, f->Extents.MinX, f->Extents.MaxX, holes, low_, high_);
                // A match, once found, stays, and each hole may be matched by a different circle
                // or instance.
                match1 = match1 || m == 1;
                match2 = match2 || m == 2;
            }
        }
    }
}

int CAlignHolesModel::OkQuestion(const CProbeHole (&holes)[2]) const
{
    bool m1 = false, m2 = false;
    Matches(holes, m1, m2);
    return AlignOkQuestion(m1, m2, LayoutUsesPreprocessedParts());
}

bool CAlignHolesModel::FindPreprocessedCircleAt(double x, double y, double& cx, double& cy, double& radius) const
{
    // No area is negative, so -1 means that nothing has been found yet.
    double best = -1;
    bool circle = false;
    for (const CInstanceList* list : layout_.InstanceLists) {
        const CPart* part = nest_.FindPart(list->Part);
        if (!part || !part->HasAuxFeatures())
            continue;
        for (const CPartInstance* instance : list->Instances) {
            // Skips instances whose box on the sheet does not hold the point; a point on the edge
            // counts as inside.
            if (x < instance->XLoc || x > instance->XLoc + instance->Length || y < instance->YLoc ||
                y > instance->YLoc + instance->Height)
                continue;
            const CTransform2D t = Placement(*instance);
            for (const CPartFeature* f : part->PreProcessed) {
                double fx = 0, fy = 0, r = 0;
                double area = 0;
                const bool isCircle = PlacedCircle(*part, *f, t, fx, fy, r);
                if (isCircle) {
                    if (std::hypot(x - fx, y - fy) > r)
                        continue;
                    area = std::numbers::pi * r * r;
                } else {
                    // Other features by their placed box.
                    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
                    t.Apply(f->Extents.MinX, f->Extents.MinY, x0, y0);
                    t.Apply(f->Extents.MaxX, f->Extents.MaxY, x1, y1);
                    // Placement can swap the corners: (1, 2) and (3, 5) turned by 90 degrees
                    // become (-2, 1) and (-5, 3), so X runs backwards and needs min and max.
                    if (x < std::min(x0, x1) || x > std::max(x0, x1) || y < std::min(y0, y1) || y > std::max(y0, y1))
                        continue;
                    area = std::abs(x1 - x0) * std::abs(y1 - y0);
                }
                // The smallest area wins, and of equal ones the first found.
                if (best < 0 || area < best) {
                    best = area;
                    circle = isCircle;
                    cx = fx, cy = fy, radius = r;
                }
            }
        }
    }
    // A smaller feature hides a circle around it: a slot of area 0.5 inside a circle of radius 1,
    // area 3.14, gives false. The outputs are then zeros from the slot, so callers may use them
    // only on true.
    return best >= 0 && circle;
}

} // namespace tarnex::nestui
