// Corner flags: which corners qualify by angle, and the flag operations on elements and paths.

#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/PartServices.h"

namespace {

// A corner qualifies when no angle limit applies or its angle lies within the limit.
bool CornerQualifies(const CVector& v, const CPartFeature* feature, int maxAngle)
{
    // A limit of 180 or more switches the angle test off; callers pass 181 to reach every element.
    if (maxAngle >= 180 || !feature)
        return true;
    const float a = feature->CornerAngleAt(&v);
    // A negative angle fails while zero passes. With a limit of 90, an angle of 60 qualifies and
    // 120 does not.
    return a >= 0 && a <= float(maxAngle);
}

} // namespace

// With a limit below 180 and a path to measure on, the angle alone decides. Otherwise the flag is
// set at every end except the joints that IsArcJointAt reports.
void CVector::SetCornerFlag(uint16_t bits, const CPartFeature* feature, int maxAngle)
{
    if (maxAngle < 180 && feature) {
        const float a = feature->CornerAngleAt(this);
        if (a >= 0 && a <= float(maxAngle))
            Opts |= bits;
        return;
    }
    if (feature && feature->IsArcJointAt(this))
        return;
    Opts |= bits;
}

// Unlike setting, clearing without a limit makes no exception for arc joints, so no flag is left
// behind there.
void CVector::ClearCornerFlag(uint16_t bits, const CPartFeature* feature, int maxAngle)
{
    if (CornerQualifies(*this, feature, maxAngle))
        Opts &= uint16_t(~bits);
}

// The return value tells that the corner qualified and was changed, not whether the flag is now
// set.
bool CVector::ToggleCornerFlag(uint16_t bits, const CPartFeature* feature, int maxAngle)
{
    if (!CornerQualifies(*this, feature, maxAngle))
        return false;
    // If bits holds several flags, one that is set is enough to clear them all: bits 3 on Opts 1
    // gives 0, not 2.
    if (Opts & bits)
        Opts &= uint16_t(~bits);
    else
        Opts |= bits;
    return true;
}

// Text and centre-pierce paths take no corner flags.
void CPartFeature::SetCornerFlags(uint16_t bits, int maxAngle)
{
    if (Opt & (FeatureFlag::Text | FeatureFlag::CentrePierce))
        return;
    for (CVector* v : VectorList)
        v->SetCornerFlag(bits, this, maxAngle);
}

void CPartFeature::ClearCornerFlags(uint16_t bits, int maxAngle)
{
    if (Opt & (FeatureFlag::Text | FeatureFlag::CentrePierce))
        return;
    // A custom lead-in keeps its flags, and exact stops in a lead-in are left alone. The null path
    // switches the angle test off, so maxAngle has no effect on lead-in elements.
    if (!Lead.CustomLeadIn && bits != VectorFlag::ExactStop)
        for (CVector* v : Lead.LeadIn)
            v->ClearCornerFlag(bits, nullptr, maxAngle);
    for (CVector* v : VectorList)
        v->ClearCornerFlag(bits, this, maxAngle);
    // Offset features are cleared with the same limit, down through their own offset features.
    for (CPartFeature* o : OffsetFeatures)
        o->ClearCornerFlags(bits, maxAngle);
}

// Each corner is toggled by itself, so a path with flags on some corners ends up with them on the
// others.
bool CPartFeature::ToggleCornerFlagsOnPath(uint16_t bits, int maxAngle)
{
    bool any = false;
    for (CVector* v : VectorList)
        any = v->ToggleCornerFlag(bits, this, maxAngle) || any;
    return any;
}

// Sets whatever bits the caller passes, not just exact stops.
void CPart::AddExactStopsToAll(uint16_t bits, int maxAngle)
{
    ForEachPath([&](CPartFeature& f) { f.SetCornerFlags(bits, maxAngle); });
}

void CPart::ClearCornerFlagsAll(uint16_t bits, int maxAngle)
{
    ForEachPath([&](CPartFeature& f) { f.ClearCornerFlags(bits, maxAngle); });
}

// Keeps the flag on at most one element of the path: it is cleared on all others and then toggled
// on this one, so a second call on the same element leaves the path without it.
bool CPartFeature::ToggleCornerFlagAt(uint16_t bits, CVector* element)
{
    if (!ContainsElement(element))
        return false;
    for (CVector* v : VectorList)
        if (v != element)
            v->Opts &= uint16_t(~bits);
    // The null path and the limit of 181 both bypass the angle test, so the toggle cannot be
    // refused.
    element->ToggleCornerFlag(bits, nullptr, 181);
    return true;
}

bool CPartFeature::ToggleCornerFlagsInBox(uint16_t bits, const CFloatBox& box, int maxAngle)
{
    if (Opt & FeatureFlag::Text)
        return false;
    bool any = false;
    for (CVector* v : VectorList) {
        // The element's end point must lie strictly inside the box.
        if (!(box.MinX < v->X && v->X < box.MaxX && box.MinY < v->Y && v->Y < box.MaxY))
            continue;
        // With no angle limit to sort them out, arc joints have to be skipped here, since
        // ToggleCornerFlag does not test for them.
        if (maxAngle >= 180 && IsArcJointAt(v))
            continue;
        any = v->ToggleCornerFlag(bits, this, maxAngle) || any;
    }
    // The last element loses its exact stop even when it lies outside the box, and this does not
    // count towards the return value.
    if (bits == VectorFlag::ExactStop)
        if (CVector* last = VectorList.GetTail())
            last->Opts &= uint16_t(~VectorFlag::ExactStop);
    return any;
}

bool CPart::ToggleCornerFlagsInBox(uint16_t bits, const CFloatBox& box, int maxAngle)
{
    bool any = false;
    ForEachPath([&](CPartFeature& f) { any = f.ToggleCornerFlagsInBox(bits, box, maxAngle) || any; });
    return any;
}

namespace {

// One matching bit in one lead-in element is enough.
bool LeadInHas(const CPartFeature& f, uint16_t bits)
{
    for (const CVector* v : f.Lead.LeadIn)
        if (v->Opts & bits)
            return true;
    return false;
}

bool IsTextOrEtch(const tarnex::part::CPartServices& services, const CPartFeature& f)
{
    return (f.Opt & FeatureFlag::Text) || f.IsEtchProcess(services);
}

// Optional stand-off from the end of the lead-in instead of at single corners.
void M45AfterLeadIn(const tarnex::part::CPartServices& services, CPartFeature& f)
{
    // A lead-in element with bit 0x8000 carries its own stand-off switch.
    if (IsTextOrEtch(services, f) || LeadInHas(f, 0x8000))
        return;
    // Flags at single corners go first, in the offset features too, so that they do not compete
    // with the path-wide option.
    f.ClearCornerFlags(VectorFlag::M45, 181);
    // When there are offset features, they carry the option and the path itself does not.
    if (f.HasOffsetFeatures()) {
        for (CPartFeature* o : f.OffsetFeatures)
            M45AfterLeadIn(services, *o);
        return;
    }
    f.Opt |= FeatureFlag::M45AfterLeadIn;
}

// Optional gas from the end of the lead-in; a lead-in that switches gas itself keeps its own.
void M67AfterLeadIn(const tarnex::part::CPartServices& services, CPartFeature& f)
{
    if (IsTextOrEtch(services, f))
        return;
    f.ClearCornerFlags(VectorFlag::M67, 181);
    // This test comes after the clearing, so single-corner flags are gone even when the option is
    // not set. The offset features are then skipped as well.
    if (LeadInHas(f, VectorFlag::M68))
        return;
    f.Opt |= FeatureFlag::M67AfterLeadIn;
    // Here the path and its offset features both carry the option, unlike with M45.
    for (CPartFeature* o : f.OffsetFeatures)
        M67AfterLeadIn(services, *o);
}

} // namespace

// Flags in a lead-in that is not custom do not count.
bool CPartFeature::HasCustomLeadM67() const { return Lead.CustomLeadIn && LeadInHas(*this, VectorFlag::M67); }

bool CPartFeature::HasCustomLeadM45() const { return Lead.CustomLeadIn && LeadInHas(*this, VectorFlag::M45); }

void CPart::SetM45AfterAllLeadIns()
{
    ForEachPath([&](CPartFeature& f) { M45AfterLeadIn(Services(), f); });
}

void CPart::SetM67AfterAllLeadIns()
{
    ForEachPath([&](CPartFeature& f) { M67AfterLeadIn(Services(), f); });
}

void CPart::SetM68AfterAllLeadIns()
{
    ForEachPath([](CPartFeature& f) {
        if (f.Opt & FeatureFlag::Text)
            return;
        f.ClearCornerFlags(VectorFlag::M68, 181);
        f.Opt |= FeatureFlag::M68AfterLeadIn;
    });
}

void CPart::SetServoHoldAll(bool m38, bool afterLeadIn, int p)
{
    ForEachPath([&](CPartFeature& f) {
        // M36 and M38 exclude each other, so the corner flags and all four options of both are
        // cleared before exactly one option is set.
        f.ClearCornerFlags(VectorFlag::M36, 181);
        f.ClearCornerFlags(VectorFlag::M38, 181);
        f.Opt &= ~(FeatureFlag::M36AfterPierce | FeatureFlag::M38AfterPierce | FeatureFlag::M36AfterLeadIn |
                   FeatureFlag::M38AfterLeadIn);
        if (m38) {
            f.Opt |= afterLeadIn ? FeatureFlag::M38AfterLeadIn : FeatureFlag::M38AfterPierce;
            // M38P is written for M38 only; choosing M36 leaves the old value in place.
            f.M38P = p;
        } else {
            f.Opt |= afterLeadIn ? FeatureFlag::M36AfterLeadIn : FeatureFlag::M36AfterPierce;
        }
    });
}

// Looks at the path option, the lead-in and the path's own elements; offset features are not
// searched.
bool CPartFeature::UsesM67() const
{
    if (Opt & FeatureFlag::M67AfterLeadIn)
        return true;
    if (LeadInHas(*this, VectorFlag::M67))
        return true;
    for (const CVector* v : VectorList)
        if (v->Opts & VectorFlag::M67)
            return true;
    return false;
}

// Returns the dwell as soon as one feature or the active outline uses M67, and 0 when the dwell is
// switched off or nothing uses it.
float CPart::GetM67Dwell() const
{
    if (!DoM67Dwell)
        return 0;
    for (const CPartFeature* f : Features)
        if (f->UsesM67())
            return M67Dwell;
    const CPartFeature* o = ActiveOutline();
    return o && o->UsesM67() ? M67Dwell : 0;
}

namespace {

// Runs fn on the path first and then on its offset features at every depth. fn must not add or
// remove offset features, since the list is being walked.
template <class F> void WithOffsets(CPartFeature& f, F&& fn)
{
    fn(f);
    for (CPartFeature* o : f.OffsetFeatures)
        WithOffsets(*o, fn);
}

} // namespace

// Covers path elements, including those of offset features; lead elements keep their dwell.
void CPart::RemoveAllDwells()
{
    ForEachPath([](CPartFeature& f) {
        WithOffsets(f, [](CPartFeature& g) {
            for (CVector* v : g.VectorList)
                v->Dwell = 0;
        });
    });
}

void CPart::RemoveAllFeedrates()
{
    ForEachPath([](CPartFeature& f) {
        WithOffsets(f, [](CPartFeature& g) {
            // The path's own feed and the feed of each of its elements are reset together; lead
            // elements are not touched.
            g.Feedrate = 0;
            for (CVector* v : g.VectorList)
                v->F = kProcessFeed;
        });
    });
}

bool CPart::RemoveAllOptionalStops()
{
    bool any = false;
    ForEachPath([&](CPartFeature& f) {
        WithOffsets(f, [&](CPartFeature& g) {
            // The option has to be read before the next line clears it.
            any = any || (g.Opt & FeatureFlag::OptionalStop);
            g.Opt &= ~FeatureFlag::OptionalStop;
        });
    });
    return any;
}

void CPart::DeleteAllText()
{
    POSITION pos = Features.GetHeadPosition();
    while (pos) {
        // The position is kept before GetNext moves on, so removing the feature leaves pos valid
        // for the next round.
        POSITION at = pos;
        const CPartFeature* f = Features.GetNext(pos);
        if (f->Opt & FeatureFlag::Text)
            Features.RemoveAt(at);
    }
}

// Searches the feature list alone, so passing the outline gives false.
bool CPart::DeleteFeature(const CPartFeature* feature)
{
    POSITION pos = Features.Find(feature);
    if (!pos)
        return false;
    Features.RemoveAt(pos);
    return true;
}
