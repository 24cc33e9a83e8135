// The levels of placed parts: which part lies in which part's hole, and their cut numbers.

#include "partedit/sequencing/NestLevel.h"

#include "nest/NestModel.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "platform/Transform2D.h"

namespace tarnex::sequencing {

namespace {
// Provisional numbers of a level start above any real cut number.
} // namespace

CTransform2D PlacementOf(const CPartInstance& instance)
{
    CTransform2D t;
    t.Set(1, instance.XMatrix, instance.YMatrix, instance.Angle, instance.Mirror);
    return t;
}

CNestedPart::~CNestedPart() = default;

std::unique_ptr<CPartFeature> CNestedPart::PlacedOutline() const
{
    // Null here is an ordinary result: BuildLevelPart then falls back to a rectangle from the
    // instance's box. Instance itself is not tested, so it must be set once the part has an
    // outline.
    if (!Part || !Part->Outline)
        return nullptr;
    std::unique_ptr<CPartFeature> placed = Part->Outline->Clone();
    placed->Transform(Part->Services(), PlacementOf(*Instance));
    return placed;
}

bool CNestedPart::IsInsideOf(const CNestedPart& inner, const CPartFeature** holeOut) const
{
    if (holeOut)
        *holeOut = nullptr;
    if (&inner == this || !Part || !inner.Part || !Part->Outline || !inner.Part->Outline || !Instance ||
        !inner.Instance)
        return false;
    const CPartInstance& c = *Instance;
    const CPartInstance& i = *inner.Instance;
    // Touching edges still count as inside. With a container at XLoc 10 and Length 20, an inner
    // part at 25 with Length 5 ends at 30 and passes; with Length 6 it fails.
    if (i.XLoc < c.XLoc || c.XLoc + c.Length < i.XLoc + i.Length || i.YLoc < c.YLoc ||
        c.YLoc + c.Height < i.YLoc + i.Height)
        return false;
    double px = 0, py = 0;
    PlacementOf(i).Apply(inner.Part->Outline->Lead.LeadInStartX, inner.Part->Outline->Lead.LeadInStartY, px, py);
    const CTransform2D placement = PlacementOf(c);
    if (!Part->Outline->ContainsPoint(float(px), float(py), placement))
        return false;
    // The hole search never changes the answer: a point inside the outline but in no feature still
    // returns true, with holeOut left null.
    if (holeOut)
        for (const CPartFeature* f : Part->Features)
            if (f->ContainsPoint(float(px), float(py), placement)) {
                *holeOut = f;
                break;
            }
    return true;
}

CNestLevel::CNestLevel() = default;
CNestLevel::~CNestLevel() = default;

CNestLevel& ChildLevelOf(CNestedPart& part)
{
    if (!part.ChildLevel) {
        part.ChildLevel = std::make_unique<CNestLevel>();
        part.ChildLevel->Boundary = part.PlacedOutline();
    }
    return *part.ChildLevel;
}

void CNestLevel::Insert(std::unique_ptr<CNestedPart> part)
{
    // After an erase the next part slides into slot k, so k advances only when nothing was moved.
    // A moved part keeps its own child level.
    for (size_t k = 0; k < Parts.size();) {
        if (part->IsInsideOf(*Parts[k])) {
            ChildLevelOf(*part).Parts.push_back(std::move(Parts[k]));
            Parts.erase(Parts.begin() + std::ptrdiff_t(k));
        } else {
            ++k;
        }
    }
    Parts.push_back(std::move(part));
}

int CNestLevel::AssignSequence(int first, int pass)
{
    const int count = int(Parts.size());
    for (int i = kProvisionalBase + 1; i <= kProvisionalBase + count; ++i)
        for (auto& p : Parts) {
            // This must be a reference: the final number overwrites the provisional one, and since
            // it stays below the base it cannot match a later i.
            int& number = pass == 2 ? p->Instance->Sequence2 : p->Instance->Sequence;
            if (number != i)
                continue;
            // Inner parts take their numbers before their container. From first = 1, a part
            // holding two others gets 3 after they get 1 and 2, its next neighbour gets 4, and 5
            // is returned.
            if (p->ChildLevel)
                first = p->ChildLevel->AssignSequence(first, pass);
            number = first++;
            break;
        }
    return first;
}

} // namespace tarnex::sequencing
