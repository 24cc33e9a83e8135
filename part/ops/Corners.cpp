// Corner flags: which corners qualify by angle, and the flag operations on elements and paths.

#include "part/Part.h"
#include "part/PartFeature.h"

namespace {

// A corner qualifies when no angle limit applies or its angle lies within the limit.
bool CornerQualifies(const CVector& v, const CPartFeature* feature, int maxAngle)
{
    if (maxAngle >= 180 || !feature)
        return true;
    const float a = feature->CornerAngleAt(&v);
    return a >= 0 && a <= float(maxAngle);
}

} // namespace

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

void CVector::ClearCornerFlag(uint16_t bits, const CPartFeature* feature, int maxAngle)
{
    if (CornerQualifies(*this, feature, maxAngle))
        Opts &= uint16_t(~bits);
}

bool CVector::ToggleCornerFlag(uint16_t bits, const CPartFeature* feature, int maxAngle)
{
    if (!CornerQualifies(*this, feature, maxAngle))
        return false;
    if (Opts & bits)
        Opts &= uint16_t(~bits);
    else
        Opts |= bits;
    return true;
}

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
    if (!CustomLI && bits != VectorFlag::ExactStop)
        for (CVector* v : LeadInList)
            v->ClearCornerFlag(bits, nullptr, maxAngle);
    for (CVector* v : VectorList)
        v->ClearCornerFlag(bits, this, maxAngle);
    for (CPartFeature* o : OffsetFeatures)
        o->ClearCornerFlags(bits, maxAngle);
}

bool CPartFeature::ToggleCornerFlagsOnPath(uint16_t bits, int maxAngle)
{
    bool any = false;
    for (CVector* v : VectorList)
        any = v->ToggleCornerFlag(bits, this, maxAngle) || any;
    return any;
}

void CPart::AddExactStopsToAll(uint16_t bits, int maxAngle)
{
    ForEachPath([&](CPartFeature& f) { f.SetCornerFlags(bits, maxAngle); });
}

void CPart::ClearCornerFlagsAll(uint16_t bits, int maxAngle)
{
    ForEachPath([&](CPartFeature& f) { f.ClearCornerFlags(bits, maxAngle); });
}
