// The older binary form of the part file: the seven part classes read themselves from a loading
// archive, each by the version or schema stored with it, and the readings of older files are
// upgraded to the current model. The ramp, lead and micro-weld records also store themselves.
#include "part/LeadInOutData.h"
#include "part/MicroWeldData.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/PartServices.h"
#include "part/TextEtchData.h"
#include "part/Vector.h"
#include "platform/Archive.h"
#include "platform/RoundedPi.h"

#include <cmath>

namespace {

using tarnex::kPiSixFigures;
using tarnex::kTwoPiSixFigures;

// Larger than any real schema, so it has to be replaced before a schema is compared with the
// class's current one.
constexpr uint32_t kNoSchema = 0xFFFFFFFFu;
// The newest part version this reader knows.
constexpr int32_t kNewestPartVersion = 16;
// First byte of a part that stores a version number. In a part without one, the same byte is
// already the header byte, so Serialize keeps it.
constexpr uint8_t kVersionMark = 0x99;
// Old files marked features whose lead-in parameters were never stored with this angle.
constexpr int32_t kDeriveLeadInMark = 1000;
// Radius beyond which an old arc stands for a line.
constexpr double kMaxArcRadius = 3000;

// The stored schema of the object being read, the current one when the reader is called directly;
// a schema newer than the class's current one is refused.
uint32_t ReadSchema(CArchive& ar, const CRuntimeClass* cls)
{
    uint32_t schema = ar.GetObjectSchema();
    if (schema == kNoSchema)
        schema = cls->StoredSchema();
    // The readers go on without a return after Fail, so they rely on it not coming back.
    if (schema > cls->StoredSchema())
        ar.Fail(CArchiveException::badSchema);
    return schema;
}

// Reads a count and that many objects of T into `list`; an empty slot or another class is refused,
// as the model has no place for either.
template <class T> void ReadList(CArchive& ar, CTypedPtrList<T>& list)
{
    const int32_t n = ar.ReadCount(2);
    for (int32_t i = 0; i < n; ++i) {
        std::unique_ptr<T> item = ar.ReadObjectAs<T>();
        if (!item)
            ar.Fail(CArchiveException::badClass);
        list.AddTail(std::move(item));
    }
}

// Writes what ReadList reads, the count and then the objects in list order, so the two have to
// change together.
template <class T> void WriteList(CArchive& ar, const CTypedPtrList<T>& list)
{
    ar << static_cast<int32_t>(list.GetCount());
    for (const T* item : list)
        ar.WriteObject(item);
}

// Unlike ReadList, accepts an empty slot: the result is then an empty pointer, which users of the
// record have to test.
template <class T> clonePtr<T> ReadOptional(CArchive& ar)
{
    std::unique_ptr<T> item = ar.ReadObjectAs<T>();
    return clonePtr<T>(std::move(item));
}

// The default of 1 makes a missing setting count as inch; only a stored 0 is metric.
bool ShowsMetric(const tarnex::part::CPartServices& services)
{
    return services.SettingsAccess().GetInt(u"View Inch", 1) == 0;
}

// Visits the contour, the feature's own leads and the leads held by a single element of these
// lists. It goes one level down: an element inside LeadData is visited, but LeadData of its own is
// not followed.
template <class F> void ForEachElementIn(CPartFeature& f, F&& visit)
{
    auto list = [&](CTypedPtrList<CVector>& l) {
        for (CVector* v : l) {
            visit(*v);
            if (v->LeadData) {
                for (CVector* w : v->LeadData->LeadIn)
                    visit(*w);
                for (CVector* w : v->LeadData->LeadOut)
                    visit(*w);
            }
        }
    };
    list(f.VectorList);
    list(f.Lead.LeadIn);
    list(f.Lead.LeadOut);
}

} // namespace

void CTextEtchData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << Text << Height << Angle << CenterX << CenterY;
        return;
    }
    // The record has one layout for every schema, so the call serves only to refuse a newer one.
    ReadSchema(ar, RUNTIME_CLASS(CTextEtchData));
    ar >> Text >> Height >> Angle >> CenterX >> CenterY;
}

// The two lists stand between the plain fields in the stream, so the fields are stored and read in
// separate runs. A field moved on one side only would shift everything after it.
void CLeadInOutData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << LeadInStartX << LeadInStartY;
        WriteList(ar, LeadIn);
        ar << CustomLeadIn << LeadInName << LeadInLength << LeadInAngle << LeadInExact << LeadFeed << LeadOutLength
           << LeadOutAngle << CustomLeadOut << LeadOutName;
        WriteList(ar, LeadOut);
        ar << LeadOutStartX << LeadOutStartY;
        return;
    }
    ReadSchema(ar, RUNTIME_CLASS(CLeadInOutData));
    ar >> LeadInStartX >> LeadInStartY;
    ReadList(ar, LeadIn);
    ar >> CustomLeadIn >> LeadInName >> LeadInLength >> LeadInAngle >> LeadInExact >> LeadFeed >> LeadOutLength >>
        LeadOutAngle >> CustomLeadOut >> LeadOutName;
    ReadList(ar, LeadOut);
    ar >> LeadOutStartX >> LeadOutStartY;
}

void CMicroWeldData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The two zeros fill the slots that loading reads into `unused`. They have to stay floats,
        // so that the restart point keeps its place in the record.
        ar << WeldOffset << WeldDistance << WeldProcess << WeldStartX << WeldStartY << 0.0f << 0.0f << WeldRestartX
           << WeldRestartY;
        return;
    }
    ReadSchema(ar, RUNTIME_CLASS(CMicroWeldData));
    float unused = 0;
    ar >> WeldOffset >> WeldDistance >> WeldProcess >> WeldStartX >> WeldStartY >> unused >> unused >> WeldRestartX >>
        WeldRestartY;
}

// Loading first reads the fields that the schema has, in stream order, and only then upgrades the
// values, since the later steps depend on the complete Opts and on OrgX.
void CVector::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The current layout, for the lead records that hold elements.
        ar << G << static_cast<uint8_t>(Opts & 0xFF) << F << X << Y << CX << CY << ArcTol << TA << TS << OrgX << OrgY;
        if (Opts & VectorFlag::CornerRamp) {
            ar.WriteObject(RampIn.get());
            ar.WriteObject(RampOut.get());
        }
        // Opts is stored as two separate bytes: 0x0142 goes out as 0x42 near the start and as 0x01
        // here, and loading joins them again as 0x42 | 0x01 << 8. The later records are tested
        // against the joined value.
        ar << static_cast<uint8_t>(Opts >> 8) << Process;
        if ((Opts & VectorFlag::Interruption) && (Opts & VectorFlag::OwnLeads))
            ar.WriteObject(LeadData.get());
        if (Opts & VectorFlag::MicroWeld)
            ar.WriteObject(MicroWeld.get());
        ar << Dwell;
        return;
    }
    const uint32_t s = ReadSchema(ar, RUNTIME_CLASS(CVector));
    uint8_t low = 0;
    ar >> G >> low >> F >> X >> Y >> CX >> CY >> ArcTol >> TA >> TS;
    Opts = low;
    if (s >= 2)
        ar >> OrgX >> OrgY;
    // Schema 3 stored both ramp slots for every element, later ones only for a flagged element.
    // The unflagged slots of schema 3 still have to be read to keep the stream in step, and
    // RemoveRamps drops them below.
    if (s == 3 || (s >= 4 && (low & VectorFlag::CornerRamp))) {
        RampIn = ReadOptional<CRampSEData>(ar);
        RampOut = ReadOptional<CRampSEData>(ar);
    }
    if (s >= 5) {
        uint8_t high = 0;
        ar >> high >> Process;
        Opts = static_cast<uint16_t>(low | (high << 8));
    }
    if (s >= 7 && (Opts & VectorFlag::Interruption) && (Opts & VectorFlag::OwnLeads))
        LeadData.reset(ar.ReadObjectAs<CLeadInOutData>());
    if (s >= 8 && (Opts & VectorFlag::MicroWeld))
        MicroWeld = ReadOptional<CMicroWeldData>(ar);
    if (s >= 9)
        ar >> Dwell;

    // A stored feed of 9999 is turned into the model's own marker, whatever the schema.
    if (F == 9999)
        F = kProcessFeed;
    if (s == 3 && !(Opts & VectorFlag::CornerRamp))
        RemoveRamps();
    if (Process > 7)
        Process = static_cast<uint8_t>(Process + 4);
    // Tolerances before schema 6 are doubled here, so that the floor in
    // CPart::UpgradeArchiveReading is applied to the value in its present scale.
    if (s < 6)
        ArcTol *= 2;
    // The radius is the distance from the end point to the centre, taken in double. One of exactly
    // 3000 stays an arc; one of 3001 becomes a line to the same end point.
    if (G != kMoveElement && G != kLineElement && std::hypot(double(X) - CX, double(Y) - CY) > kMaxArcRadius)
        G = kLineElement;
    // Without a stored dwell, the value comes from OrgX, except on an element flagged
    // CornerRadius, which gets none.
    if (s < 9)
        Dwell = (Opts & VectorFlag::CornerRadius) ? 0.0f : OrgX;
}

// Loads one feature by its schema and then upgrades it as far as the feature alone allows. What
// needs the part's services, or needs to know which feature is the outline, is left to CPart.
void CPartFeature::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar.Fail(CArchiveException::generic); // parts are written as XML only
    const uint32_t s = ReadSchema(ar, RUNTIME_CLASS(CPartFeature));
    // Kept after loading because CPart::Serialize and UpgradeArchiveReading choose their upgrades
    // by it.
    ArchiveSchema = static_cast<int32_t>(s);
    // The file holds 16 bits while Opt is wider; reading straight into Opt would take too many
    // bytes and shift all that follows.
    uint16_t opt = 0;
    ar >> Type >> opt >> M38P >> CCW >> X >> Y;
    Opt = opt;
    // Only a first value: UpgradeArchiveReading later calls UpdateExtents for this schema, with
    // services that are not at hand here.
    if (s == 1)
        Extents.SetPoint(X, Y);
    ReadList(ar, VectorList);
    if (s >= 2) {
        // The stored order is MaxY before MinY, unlike X.
        ar >> Extents.MinX >> Extents.MaxX >> Extents.MaxY >> Extents.MinY >> Open >> Lead.LeadInStartX >>
            Lead.LeadInStartY;
        ReadList(ar, Lead.LeadIn);
    } else {
        Open = 0;
        Lead.LeadInStartX = X;
        Lead.LeadInStartY = Y;
    }
    if (s >= 3)
        ar >> Lead.LeadOutLength >> Lead.LeadOutAngle;
    else {
        Lead.LeadOutLength = 0;
        Lead.LeadOutAngle = 0;
    }
    // Schemas 4 and 5 stored both ramp slots whatever the flags said, so both are read and the
    // unflagged ones dropped. From schema 6 on, a slot is in the stream only when its flag is set.
    if (s == 4 || s == 5) {
        RampStart = ReadOptional<CRampSEData>(ar);
        RampEnd = ReadOptional<CRampSEData>(ar);
        if (!(Opt & FeatureFlag::RampedStart))
            RampStart.reset();
        if (!(Opt & FeatureFlag::RampedEnd))
            RampEnd.reset();
    } else if (s >= 6) {
        if (Opt & FeatureFlag::RampedStart)
            RampStart = ReadOptional<CRampSEData>(ar);
        if (Opt & FeatureFlag::RampedEnd)
            RampEnd = ReadOptional<CRampSEData>(ar);
    }
    if (s >= 5)
        ar >> Lead.CustomLeadIn >> Lead.LeadInName >> Lead.LeadInLength >> Lead.LeadInAngle >> Lead.LeadInExact >>
            Lead.LeadFeed;
    if (s >= 8)
        ar >> Outline;
    // Depends on the flag alone, at every schema.
    if (Opt & FeatureFlag::Text)
        EtchText = ReadOptional<CTextEtchData>(ar);
    if (s >= 10) {
        ar >> Lead.CustomLeadOut >> Lead.LeadOutName >> StartDistance >> StartAngle >> Lead.LeadOutStartX >>
            Lead.LeadOutStartY;
        ReadList(ar, Lead.LeadOut);
    }
    if (s >= 11)
        ar >> Area;

    // The stored numbering has 8 processes to a bank, the model 12: type 9, second in its bank,
    // becomes 13, which is again 1 modulo 12.
    if (Type > 7)
        Type = static_cast<uint8_t>(Type + 4);
    // Before schema 13 the flag sat on the last lead-in element. It is moved to the feature rather
    // than copied, so that it is held in one place.
    if (s < 13 && !Lead.LeadIn.IsEmpty() && (Lead.LeadIn.GetTail()->Opts & VectorFlag::M67)) {
        Lead.LeadIn.GetTail()->Opts &= static_cast<uint16_t>(~VectorFlag::M67);
        Opt |= FeatureFlag::M67AfterLeadIn;
    }
    // The lead-in parameters cannot be derived yet: the sign of the angle depends on Outline,
    // which CPart sets for these schemas after the feature is read. The mark tells it to call
    // DeriveLeadInParameters then.
    if (s < 5) {
        Lead.CustomLeadIn = 0;
        Lead.LeadInAngle = kDeriveLeadInMark;
        CCW = 1;
    } else if (s <= 6) {
        CCW = 1;
    }
    // Area is stored from schema 11 on, so older features compute it from the elements just read.
    if (s <= 10)
        ComputeArea();
}

// Works out the lead-in parameters from the geometry. The angle is the turn from the direction in
// which the last lead-in element arrives to the one in which the first contour element leaves.
// Outline has to be set before the call.
void CPartFeature::DeriveLeadInParameters()
{
    if (Lead.LeadIn.IsEmpty()) {
        Lead.LeadInLength = 0;
        Lead.LeadInAngle = 90;
        Lead.LeadFeed = kProcessFeed;
        Lead.LeadInExact = 0;
        return;
    }
    const CVector& last = *Lead.LeadIn.GetTail();
    float unused = 0, arrive = 0, leave = 0;
    last.TangentAngle(Lead.LeadInStartX, Lead.LeadInStartY, unused, arrive);
    leave = arrive; // a path without elements continues straight on
    if (!VectorList.IsEmpty())
        VectorList.GetHead()->TangentAngle(X, Y, leave, unused);
    // Brings the turn into the half circle on either side of zero. Arriving at 10 degrees and
    // leaving at 350 gives 340, then -20; on the outline the sign is turned, giving 20.
    double d = double(leave) - arrive;
    if (d < 0)
        d += kTwoPiSixFigures;
    if (d > kPiSixFigures)
        d -= kTwoPiSixFigures;
    if (Outline == 1)
        d = -d;
    // A damaged file's lead can have no direction: its angle is then 0, not an undefined cast.
    Lead.LeadInAngle = std::isfinite(d) ? static_cast<int32_t>(d * 180 / kPiSixFigures + 0.5) : 0;
    Lead.LeadInLength = LeadDistance();
    Lead.LeadFeed = last.F;
    Lead.LeadInExact = last.Opts & VectorFlag::ExactStop;
}

// Reads the header, the features, the outline and then the blocks added by later versions, in the
// order they were added. Versions 4, 5, 11 and 14 added no fields, so they have no block. The
// upgrade comes last because it walks all the lists and the outline.
void CPart::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar.Fail(CArchiveException::generic); // parts are written as XML only
    uint8_t mark = 0;
    ar >> mark;
    if (mark == kVersionMark) {
        ar >> Version >> HeaderByte;
        if (Version < 0 || Version > kNewestPartVersion)
            ar.Fail(CArchiveException::badSchema);
    } else {
        // Without the mark there is no version number, and the byte just read is the header byte
        // itself.
        Version = 0;
        HeaderByte = mark;
    }
    const int32_t v = Version;
    int64_t cadDate = 0;
    ar >> FileName >> CadFile;
    cadDate = ar.ReadTime();
    CadDate = CTime(cadDate);
    ar >> Material >> Grain >> Mirror >> CommonLine >> AutoPair >> Rotation >> ArcTol >> BlendMode >> G123S >> G123A >>
        MinX >> MinY >> MaxX >> MaxY;
    if (v >= 1)
        ar >> ESUseAngle >> ESAngle >> CRRadius >> CRAngle >> CRLength >> M38;

    // Features of schema 7 and older do not store whether they are the outline.
    auto upgradeRead = [](CPartFeature& f, int32_t outline) {
        // Outline has to be set first, since DeriveLeadInParameters turns the angle's sign by it.
        if (f.ArchiveSchema <= 7)
            f.Outline = outline;
        if (f.Lead.LeadInAngle == kDeriveLeadInMark)
            f.DeriveLeadInParameters();
    };
    const int32_t n = ar.ReadCount(2);
    for (int32_t i = 0; i < n; ++i) {
        std::unique_ptr<CPartFeature> f = ar.ReadObjectAs<CPartFeature>();
        if (!f)
            ar.Fail(CArchiveException::badClass);
        upgradeRead(*f, 0);
        Features.AddTail(std::move(f));
    }
    Outline = ar.ReadObjectAs<CPartFeature>();
    // The outline is required: the upgrade below uses it without a test.
    if (!Outline)
        ar.Fail(CArchiveException::badClass);
    upgradeRead(*Outline, 1);
    if (v >= 2)
        ReadList(ar, LeadInTemplate);
    if (v >= 3)
        ar >> Area;
    if (v >= 6)
        ar >> DoM67Dwell >> M67Dwell;
    else
        DoM67Dwell = 0;
    if (v >= 7)
        for (size_t i = 0; i < 3; ++i)
            ar >> SetupLines[i];
    if (v >= 8)
        ar >> PrecutEdge >> PrecutExtend >> PrecutOffset;
    if (v >= 9)
        ar >> OffsetX >> OffsetY;
    if (v >= 10)
        ReadList(ar, PreProcessed);
    if (v >= 12)
        ar >> RawArea;
    // The first three setup lines came with version 7 and the rest with 13, with other blocks
    // between them, so the array is read in two runs.
    if (v >= 13)
        for (size_t i = 3; i < size_t(kSetupLineCount); ++i)
            ar >> SetupLines[i];
    if (v >= 15)
        ar >> CLRadius >> CLAngle;
    if (v >= 16)
        ar >> SelfIntersect;

    UpgradeArchiveReading();
}

// Brings the loaded part up to date where the whole part, the settings or the other services are
// needed.
void CPart::UpgradeArchiveReading()
{
    const tarnex::part::CPartServices& services = Services();
    const bool metric = ShowsMetric(services);
    // A negative index means that the rotation was not found; the first entry is used instead.
    RotationIndex = RotationIndexOf(Rotation);
    if (RotationIndex < 0)
        RotationIndex = 0;
    auto upgradeFeature = [&](CPartFeature& f) {
        // The first schema stored no extents, lead point or open flag.
        if (f.ArchiveSchema == 1)
            f.UpdateExtents(services, true, true);
        // Schema 11 did store an area, but under the metric setting it is computed again. Older
        // schemas had theirs computed while loading.
        if (f.ArchiveSchema == 11 && metric)
            f.ComputeArea();
        ForEachElementIn(f, [&](CVector& e) {
            // Zero and negative tolerances are left as they are, not raised to the floor.
            if (e.ArcTol > 0)
                e.ArcTol = tarnex::part::ApplyArcToleranceFloor(services, e.ArcTol);
        });
    };
    for (CPartFeature* f : Features)
        upgradeFeature(*f);
    upgradeFeature(*Outline);
    for (CPartFeature* f : PreProcessed)
        upgradeFeature(*f);
    for (CVector* e : LeadInTemplate)
        if (e->ArcTol > 0)
            e->ArcTol = tarnex::part::ApplyArcToleranceFloor(services, e->ArcTol);

    // RawArea is stored only from version 12 on, so parts up to 11 compute their areas under
    // either setting, 12 and 13 only under metric. From 14 on the stored areas stand.
    if (Version < 11) {
        ArcTol *= 2;
        ComputeAreas();
    } else if (Version == 11 || ((Version == 12 || Version == 13) && metric)) {
        ComputeAreas();
    }
    // Has to follow the doubling above, or an old tolerance would be raised to the floor first and
    // doubled afterwards.
    ArcTol = tarnex::part::ApplyArcToleranceFloor(services, ArcTol);
}
