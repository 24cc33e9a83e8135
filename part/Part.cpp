/*
 * Creates, resets, swaps and measures a part. Construction stores the services pointer first and
 * then runs SetDefaults, which reads the settings through it; Reset empties the part and ends in
 * the same SetDefaults. The part only borrows its services, so that record must outlive it.
 * Copying and moving take the pointer along, while Swap puts it back. ComputeAreas works from the
 * Area value and the features present when it is called.
 */
#include "part/Part.h"

#include "part/PartServices.h"

#include <utility>

IMPLEMENT_SERIAL(CPart, CObject, 1)

CPart::CPart() : CPart(tarnex::part::NeutralPartServices()) {}

CPart::CPart(const tarnex::part::CPartServices& services) : services_(&services) { SetDefaults(); }

CPart::~CPart() = default;

CPart::CPart(const CPart&) = default;
CPart& CPart::operator=(const CPart&) = default;
CPart::CPart(CPart&&) = default;
CPart& CPart::operator=(CPart&&) = default;

void CPart::ClearProcessCache()
{
    // Frees the records but keeps the slots.
    for (auto& record : ProcessCache)
        record.reset();
}

int CPart::RotationIndexOf(int32_t rotation)
{
    for (size_t i = 0; i < kRotations.size(); ++i)
        if (kRotations[i] == rotation)
            return static_cast<int>(i);
    return -1;
}

void CPart::Reset()
{
    // SetDefaults does not empty the lists, so they are cleared here.
    Features.RemoveAll();
    PreProcessed.RemoveAll();
    Ignore.RemoveAll();
    Outline.reset();
    LeadInTemplate.RemoveAll();
    OffsetPart.reset();
    ClearProcessCache();
    SetDefaults();
}

// Besides the attributes this drops the outline and the offset part but leaves the feature lists
// filled; Reset is the call that empties a part.
void CPart::SetDefaults()
{
    const tarnex::part::ISettingsAccess& s = Services().SettingsAccess();
    Version = 0;
    HeaderByte = 0;
    Material = s.GetString(u"CAD Material", CString());
    CadFile = CString();
    Grain = s.GetInt(u"CAD Grain Direction", 2);
    Mirror = s.GetInt(u"CAD Allow Mirror Image", 0);
    CommonLine = s.GetInt(u"CAD Common Line", 0);
    AutoPair = s.GetInt(u"CAD Auto Pair", 0);
    ArcTol = tarnex::part::ApplyArcToleranceFloor(Services(),
                                                  static_cast<float>(s.GetDouble(u"CAD Arc Tolerance New", 0.003)));
    RotationIndex = s.GetInt(u"CAD Rotation Angle", 4);
    if (RotationIndex < 0 || RotationIndex >= static_cast<int>(kRotations.size()))
        RotationIndex = 0; // a damaged setting must not index past the table
    // Keeps step and index in agreement: the default index 4 gives 45, while an index of 9 has
    // fallen back to 0 and gives 360.
    Rotation = kRotations[RotationIndex];
    Outline.reset();
    BlendMode = s.GetInt(u"PART Blend Mode", 2);
    G123S = s.GetInt(u"PART G123 S-Value", 50);
    G123A = s.GetInt(u"PART G123 A-Value", 100);
    ESUseAngle = s.GetInt(u"PART Use Exact Stop Max Ang.", 1);
    ESAngle = s.GetInt(u"PART Exact Stop Max Ang.", 95);
    CornerRampUseAngle = s.GetInt(u"PART Use Corner Ramp Max Ang.", 1);
    CornerRampAngle = s.GetInt(u"PART Corner Ramp Max Ang.", 95);
    CRRadius = static_cast<float>(s.GetDouble(u"PART Corner Radius", 0.03));
    CRAngle = s.GetInt(u"PART Corner Radius Angle", 95);
    CRLength = static_cast<float>(s.GetDouble(u"PART Corner Radius Length", 0.03));
    M38 = 100;
    DoM67Dwell = s.GetInt(u"PART Use Dwell after M67", 0);
    M67Dwell = static_cast<float>(s.GetDouble(u"PART M67 Dwell value", 0.05));
    MinX = MinY = MaxX = MaxY = 0;
    SizeX = SizeY = 0;
    // A zero Area makes ComputeAreas derive it from the outline.
    Area = RawArea = 0;
    for (CString& line : SetupLines)
        line = CString();
    PrecutOffset = 0.25f;
    PrecutEdge = 0;
    PrecutExtend = 0;
    OffsetX = OffsetY = 0;
    IsXmlFile = 0;
    CLRadius = 0.1f;
    // Copies the angle read above, so this must stay after the ESAngle line.
    CLAngle = ESAngle;
    LocCenter1X = LocCenter1Y = LocDiaArea1 = 0;
    LocCenter2X = LocCenter2Y = LocDiaArea2 = 0;
    Location1 = Location2 = 0;
    LocHole1 = LocHole2 = 1;
    LocTolerance = 0.05f;
    SelfIntersect = 0;
    OffsetPart.reset();
    OffsetDistance = 0;
    RunTime = 0;
    HasOrderNumberText = 0;
    OrderText = CString(u"$#@~");
}

void CPart::Swap(CPart& o)
{
    // The swap exchanges services_ along with everything else, so both pointers are saved first
    // and put back afterwards.
    const tarnex::part::CPartServices* mine = services_;
    const tarnex::part::CPartServices* theirs = o.services_;
    std::swap(*this, o);
    services_ = mine;
    o.services_ = theirs;
}

// Extents from -1 to 4 give 5; without the flag the stored size is returned as it stands.
float CPart::GetSizeX(bool fromExtents) const { return fromExtents ? std::abs(MaxX - MinX) : SizeX; }

float CPart::GetSizeY(bool fromExtents) const { return fromExtents ? std::abs(MaxY - MinY) : SizeY; }

// The outline is handed out as the features are, a changeable borrowed pointer, also from a const part.
CPartFeature* CPart::ActiveOutline() const
{
    return Outline && !Outline->IsExcluded() ? const_cast<CPartFeature*>(Outline.get()) : nullptr;
}

// With an outline of 100 and features of 10 and 5, an Area of 0 becomes 85 and RawArea 100. A
// second call starts from 85, adds 15 and arrives at 100 again.
void CPart::ComputeAreas()
{
    const double a = Area;
    RawArea = a;
    if (a <= 0 && ActiveOutline()) {
        Area = RawArea = Outline->Area;
        for (const CPartFeature* f : Features)
            Area -= f->Area;
        for (const CPartFeature* f : PreProcessed)
            Area -= f->Area;
        // Features may add up to more than the outline; Area then stops at 0 while RawArea keeps
        // the outline's area.
        if (Area < 0)
            Area = 0;
        return;
    }
    // Reached with a positive Area or without an active outline; Area itself stays unchanged here.
    for (const CPartFeature* f : Features)
        RawArea += f->Area;
    for (const CPartFeature* f : PreProcessed)
        RawArea += f->Area;
}
