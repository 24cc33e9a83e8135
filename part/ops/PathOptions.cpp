// Per-path machine options, the process of a path, ramps and location holes.

#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/PartServices.h"

#include <cmath>

// Recurses through offsets of offsets, so the OffsetFeatures links must never form a loop.
void CPartFeature::ClearFlags(uint32_t mask)
{
    Opt &= ~mask;
    for (CPartFeature* o : OffsetFeatures)
        o->ClearFlags(mask);
}

void CPartFeature::ChangeFlags(uint32_t set, uint32_t clear)
{
    // Clearing comes before setting, so a bit in both masks ends up set. With Opt 0110, set 0001
    // and clear 0010 the result is 0101.
    Opt = (Opt & ~clear) | set;
    for (CPartFeature* o : OffsetFeatures)
        o->ChangeFlags(set, clear);
}

// T1 has no bit of its own here: it is the state with both T2 and T3 clear. The other two setters
// each clear their rival, so the bits stay exclusive.
void CPartFeature::SetPierceT1() { ChangeFlags(0, FeatureFlag::PierceT3 | FeatureFlag::PierceT2); }
void CPartFeature::SetPierceT2() { ChangeFlags(FeatureFlag::PierceT2, FeatureFlag::PierceT3); }
void CPartFeature::SetPierceT3() { ChangeFlags(FeatureFlag::PierceT3, FeatureFlag::PierceT2); }
void CPartFeature::SetM130() { ChangeFlags(FeatureFlag::M130, 0); }
void CPartFeature::ClearM130() { ChangeFlags(0, FeatureFlag::M130); }
void CPartFeature::SetM37() { ChangeFlags(FeatureFlag::M37, 0); }
void CPartFeature::ClearM37() { ChangeFlags(0, FeatureFlag::M37); }

void CPartFeature::SetProcess(const tarnex::part::CPartServices& services, int p)
{
    Type = uint8_t(p);
    // Each offset runs the whole method, including its own etch check and clean-up, before this
    // path does.
    for (CPartFeature* o : OffsetFeatures)
        o->SetProcess(services, p);
    // An etch process strips the leads and the M67 and M45 marks from the path. Changing back to
    // another process does not bring them back.
    if (!IsEtchProcess(services))
        return;
    ClearLeadIn();
    RemoveLeadOut();
    ClearCornerFlags(VectorFlag::M67, 181);
    ClearFlags(FeatureFlag::M67AfterLeadIn);
    ClearCornerFlags(VectorFlag::M45, 181);
    ClearFlags(FeatureFlag::M45AfterLeadIn);
}

namespace {

void SetRamp(CPartFeature& f, clonePtr<CRampSEData>& ramp, const CRampSEData& t, uint32_t flag)
{
    // Centre-pierced and text paths are skipped silently, keeping whatever ramp data and flags
    // they had.
    if (f.Opt & (FeatureFlag::CentrePierce | FeatureFlag::Text))
        return;
    // The record is created on first use and then overwritten, so each path holds its own values
    // and later calls reuse the same object. Data and flag are set together.
    if (!ramp)
        ramp = std::make_unique<CRampSEData>();
    ramp->Copy(t);
    f.Opt |= flag;
}

} // namespace

void CPartFeature::SetRampStart(const CRampSEData& t) { SetRamp(*this, RampStart, t, FeatureFlag::RampedStart); }
void CPartFeature::SetRampEnd(const CRampSEData& t) { SetRamp(*this, RampEnd, t, FeatureFlag::RampedEnd); }

void CPartFeature::RemoveRampStartAll()
{
    // Removal descends into the offsets, whereas setting a ramp touches only the feature it is
    // called on.
    RemoveRampStart();
    for (CPartFeature* o : OffsetFeatures)
        o->RemoveRampStartAll();
}

void CPartFeature::RemoveRampEndAll()
{
    RemoveRampEnd();
    for (CPartFeature* o : OffsetFeatures)
        o->RemoveRampEndAll();
}

void CPartFeature::AddCornerRamps(const CRampSEData& in, const CRampSEData& out, int useAngle, int maxAngle)
{
    if (Opt & (FeatureFlag::CentrePierce | FeatureFlag::Text))
        return;
    POSITION pos = VectorList.GetHeadPosition();
    while (pos) {
        // GetNext moves pos on before v is used, so pos is already null when v is the last vector.
        // Of four vectors the first three can get ramps; a path with one vector gets none.
        CVector* v = VectorList.GetNext(pos);
        if (!pos)
            break; // the corner at the start point never gets ramps
        if (!useAngle) {
            v->SetRamps(in, out);
            continue;
        }
        // The limit is inclusive and negative angles are passed over: with maxAngle 90, corners of
        // 45 and 90 get ramps, while 120 and -1 do not.
        const float a = CornerAngleAt(v);
        if (a >= 0 && a <= float(maxAngle))
            v->SetRamps(in, out);
    }
}

void CPart::SetAllPathsG84T1()
{
    ForEachPath([](CPartFeature& f) { f.SetPierceT1(); });
}
void CPart::SetAllPathsG84T2()
{
    ForEachPath([](CPartFeature& f) { f.SetPierceT2(); });
}
void CPart::SetAllPathsG84T3()
{
    ForEachPath([](CPartFeature& f) { f.SetPierceT3(); });
}
void CPart::SetAllPathsM130()
{
    ForEachPath([](CPartFeature& f) { f.SetM130(); });
}
// M131 is stored as the absence of the M130 flag, just as M35 below is the absence of M37.
void CPart::SetAllPathsM131()
{
    ForEachPath([](CPartFeature& f) { f.ClearM130(); });
}
void CPart::SetAllPathsM37()
{
    ForEachPath([](CPartFeature& f) { f.SetM37(); });
}
void CPart::SetAllPathsM35()
{
    ForEachPath([](CPartFeature& f) { f.ClearM37(); });
}

bool CPart::OutlineUsesM37() const { return Outline && !Outline->IsExcluded() && (Outline->Opt & FeatureFlag::M37); }

void CPart::SetRampAll(const CRampSEData& t, int start)
{
    ForEachPath([&](CPartFeature& f) {
        if (start)
            f.SetRampStart(t);
        else
            f.SetRampEnd(t);
    });
}

void CPart::AddCornerRampsToAll(const CRampSEData& in, const CRampSEData& out, int useAngle, int maxAngle)
{
    ForEachPath([&](CPartFeature& f) { f.AddCornerRamps(in, out, useAngle, maxAngle); });
}

// The stored size depends on the shape: a circle of radius 5 stores its diameter 10 with the hole
// marker 1, any other path its area with marker 0. Readers must check the marker before using the
// size.
void CPart::SetLocationHole(int which, CPartFeature& f)
{
    if (which != 1 && which != 2)
        return;
    double cx = 0, cy = 0, size = 0;
    int circle = 0;
    if (f.IsCircle(Services())) {
        const CVector* first = f.VectorList.GetHead();
        cx = first->CX;
        cy = first->CY;
        size = 2.0 * first->Radius();
        circle = 1;
    } else {
        f.ComputeCentroid(Services(), cx, cy);
        size = f.Area;
    }
    uint32_t bit = FeatureFlag::LocationHole1, other = FeatureFlag::LocationHole2;
    if (which == 1) {
        LocHole1 = circle;
        LocCenter1X = float(cx);
        LocCenter1Y = float(cy);
        LocDiaArea1 = float(size);
    } else {
        LocHole2 = circle;
        LocCenter2X = float(cx);
        LocCenter2Y = float(cy);
        LocDiaArea2 = float(size);
        std::swap(bit, other);
    }
    // The old holder among the preprocessed paths loses the mark before f gets it, because f may
    // itself be in that list. Taking one role also drops the other, so f never carries both bits.
    for (CPartFeature* p : PreProcessed)
        p->Opt &= ~bit;
    f.Opt = (f.Opt | bit) & ~other;
}

bool CPart::PreprocessedHasFlag(int which) const
{
    // Any number other than 1 or 2 maps to an empty mask and answers false.
    const uint32_t bit = which == 1 ? FeatureFlag::LocationHole1 : which == 2 ? FeatureFlag::LocationHole2 : 0;
    if (!bit)
        return false;
    for (const CPartFeature* p : PreProcessed)
        if (p->Opt & bit)
            return true;
    return false;
}
