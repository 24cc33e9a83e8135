// Dividing a path into the pieces on either side of a vertical split line.

#include "part/LeadInOutData.h"
#include "part/PartFeature.h"
#include "part/VectorGeometry.h"
#include "part/ops/LeadSettings.h"

#include <cmath>
#include <vector>

// Gives 0 for low, 3 for high, 1 for a span inside the band and 2 for one that goes right across
// it. With a band from 10 to 12, 5 to 11 is 0, 11 to 15 is 3, 11 to 11.5 is 1 and 5 to 15 is 2. A
// value equal to lo counts as inside the band, one equal to hi as high.
int ClassifySpan(double sx, double ex, double lo, double hi)
{
    auto side = [&](double x) { return x < lo ? 0 : x < hi ? 1 : 2; };
    static constexpr int kTable[3][3] = {{0, 0, 2}, {0, 1, 3}, {2, 3, 3}};
    return kTable[side(sx)][side(ex)];
}

namespace {

struct Piece {
    CPartFeature* owner;
    // A reference: the low piece is gathered in a temporary list because the path's own list is
    // still being read.
    CTypedPtrList<CVector>& list;
};

double EndDirection(const CTypedPtrList<CVector>& list, const CPartFeature& owner)
{
    const CVector* last = list.GetTail();
    if (!last)
        return 0;
    float sx = owner.X, sy = owner.Y;
    POSITION pos = list.GetTailPosition();
    list.GetPrev(pos);
    if (const CVector* before = list.GetAt(pos)) {
        sx = before->X;
        sy = before->Y;
    }
    float s = 0, e = 0;
    last->TangentAngle(sx, sy, s, e);
    return e;
}

} // namespace

// This path keeps the low piece and the high piece is returned. Copies of the elements are dealt
// out by side in path order, and the path's own list is replaced only at the end, so a null result
// leaves it unchanged.
std::unique_ptr<CPartFeature> CPartFeature::SplitAtLine(const tarnex::part::CPartServices& services, float a, float b)
{
    const float lo = std::fmin(a, b), hi = std::fmax(a, b);
    // The cut lies one unit below the higher bound: bounds 10 and 12 give 11.
    const float line = hi - 1;
    auto high = std::make_unique<CPartFeature>();
    high->CopyAttributes(*this);
    CLeadSettings lead;
    CopyLeadSettings(lead);
    CTypedPtrList<CVector> lowList;
    Piece pieces[2] = {{this, lowList}, {high.get(), high->VectorList}};
    float lowStartX = X, lowStartY = Y;

    // Indexed copies of the pointers and start points let the loop below go round a closed path
    // more than once. The pointers hold until VectorList is replaced.
    std::vector<const CVector*> elements;
    std::vector<ElementPoint> starts;
    ForEachElement([&](const CVector& v, float sx, float sy) {
        elements.push_back(&v);
        starts.push_back({sx, sy});
    });
    const int n = int(elements.size());

    // Opens a piece at a point, or jumps its gap to the point with a non-cutting element.
    auto arrive = [&](int side, float rx, float ry, const CVector& next) {
        Piece& p = pieces[side];
        if (p.list.IsEmpty()) {
            if (side == 0) {
                lowStartX = rx;
                lowStartY = ry;
            } else {
                high->X = high->Lead.LeadInStartX = rx;
                high->Y = high->Lead.LeadInStartY = ry;
            }
            return;
        }
        const CVector* last = p.list.GetTail();
        const float gx = last->X, gy = last->Y;
        auto gap = std::make_unique<CVector>(rx, ry);
        gap->G = kLineElement;
        gap->Opts = VectorFlag::Interruption | VectorFlag::OwnLeads;
        gap->LeadData = std::make_unique<CLeadInOutData>();
        gap->LeadData->SetFromDefaultLead(lead);
        // The gap's lead is built between the direction in which the piece ended and the direction
        // in which the next element sets off.
        float s = 0, e = 0;
        next.TangentAngle(rx, ry, s, e);
        const CPartFeature& owner = side == 0 ? static_cast<const CPartFeature&>(*this) : *high;
        gap->LeadData->Build(services, EndDirection(p.list, owner), s, gx, gy, *gap, owner);
        p.list.AddTail(std::move(gap));
    };
    // A copy of the element from (sx, sy) up to the split line; the element itself is cut to start there.
    auto splitCopy = [&](CVector& e, float sx, float sy, float& ly) {
        float y = sy;
        e.CrossAxis(sx, sy, 1, line, y, 1e-4f);
        ly = y;
        std::unique_ptr<CVector> first = e.Clone();
        first->X = line;
        first->Y = y;
        return first;
    };

    int side = -1;
    bool collecting = false;
    int marker = -1, markerStep = -1;
    std::unique_ptr<CVector> pendingCopy;
    int pendingSide = 0;
    // A closed path may start in the middle of a piece. Up to one turn finds a side, up to one
    // more finds the element that leaves it, and a full turn from there collects, which fits in
    // three.
    const int steps = Open ? n : 3 * n;
    for (int step = 0; step < steps; ++step) {
        const int k = step % n;
        // Back at the element where collecting began, so the turn is complete.
        if (collecting && k == marker && step > markerStep)
            break;
        std::unique_ptr<CVector> e = elements[k]->Clone();
        float rx = starts[k].X, ry = starts[k].Y;
        int cls = ClassifySpan(rx, e->X, lo, hi);
        if (!collecting) {
            const bool opens =
                Open || side < 0 ? (Open || cls == 2) : (side == 0 ? cls == 3 || cls == 2 : cls == 0 || cls == 2);
            // Until a side is known, a low or high element only sets it and a band element tells
            // nothing. With classes 0, 1, 3, 0 the side becomes 0 at the first element, collecting
            // opens at the third, and the elements are taken in the order 3, 4, 1, 2.
            if (!Open && side < 0 && cls != 2) {
                if (cls != 1)
                    side = cls == 0 ? 0 : 1;
                continue;
            }
            if (!opens && !Open)
                continue;
            collecting = true;
            marker = k;
            markerStep = step;
            if (cls == 2) {
                // The element goes to the piece of its end from the line; its first part waits for
                // the other piece (an open path's first element gives it at once).
                float ly = 0;
                std::unique_ptr<CVector> first = splitCopy(*e, rx, ry, ly);
                const int endSide = e->X < line ? 0 : 1;
                if (Open) {
                    arrive(1 - endSide, rx, ry, *first);
                    pieces[1 - endSide].list.AddTail(std::move(first));
                } else {
                    pendingCopy = std::move(first);
                    pendingSide = 1 - endSide;
                }
                arrive(endSide, line, ly, *e);
                pieces[endSide].list.AddTail(std::move(e));
                side = endSide;
                continue;
            }
            if (Open)
                side = cls == 3 ? 1 : 0;
        }
        // The first part stays on the current side. The rest is then handled as an ordinary
        // element of the other side that starts on the line.
        if (cls == 2) {
            float ly = 0;
            std::unique_ptr<CVector> first = splitCopy(*e, rx, ry, ly);
            pieces[side].list.AddTail(std::move(first));
            rx = line;
            ry = ly;
            cls = side == 0 ? 3 : 0;
        }
        // A band element stays with the piece being followed, so small moves inside the band do
        // not cut the path.
        const int target = cls == 3 ? 1 : cls == 0 ? 0 : side;
        if (target != side || pieces[target].list.IsEmpty())
            arrive(target, rx, ry, *e);
        pieces[target].list.AddTail(std::move(e));
        side = target;
    }
    // Reached with nothing collected when a closed path does not change sides, or when there are
    // no elements.
    if (!collecting || (!Open && marker < 0))
        return nullptr;
    // The turn ended where the opening element began, so its first part is the last element of its
    // piece.
    if (pendingCopy)
        pieces[pendingSide].list.AddTail(std::move(pendingCopy));
    VectorList = std::move(lowList);
    X = Lead.LeadInStartX = lowStartX;
    Y = Lead.LeadInStartY = lowStartY;
    Lead.LeadIn.RemoveAll();
    high->ApplyDefaultLead(services, lead);
    ApplyDefaultLead(services, lead);
    return high;
}
