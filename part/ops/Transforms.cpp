// Placing, copying, mirroring and rotating parts and paths; offset contours and centroids.

#include "part/LeadInOutData.h"
#include "part/MicroWeldData.h"
#include "part/Part.h"
#include "part/PartConstants.h"
#include "part/PartFeature.h"
#include "part/ops/LeadSettings.h"
#include "part/ops/PartOpsServices.h"
#include "platform/Path.h"
#include "platform/Transform2D.h"

#include <cmath>

using namespace tarnex::part;

namespace {

// Both results go to locals first, so x and y change only once the whole point has been computed
// in double precision.
void ApplyTo(const CTransform2D& t, float& x, float& y)
{
    double ox = 0, oy = 0;
    t.Apply(x, y, ox, oy);
    x = float(ox);
    y = float(oy);
}

void TransformList(CTypedPtrList<CVector>& list, const CTransform2D& t)
{
    for (CVector* v : list)
        v->Transform(t);
}

void MirrorList(CTypedPtrList<CVector>& list)
{
    for (CVector* v : list)
        v->MirrorX();
}

// A shift by (dx, dy).
CTransform2D Shift(double dx, double dy)
{
    CTransform2D t;
    t.Set(1, dx, dy, 0, 0);
    return t;
}

// CPartFeature::Transform leaves the text centre alone, because BuildTextStrokes uses it to place
// fresh strokes around that very centre. Code that moves finished text has to call this as well,
// or the next rebuild draws the text at its old place.
void TransformText(CPartFeature& f, const CTransform2D& t)
{
    if (f.EtchText)
        ApplyTo(t, f.EtchText->CenterX, f.EtchText->CenterY);
}

} // namespace

void CVector::Transform(const CTransform2D& t)
{
    ApplyTo(t, X, Y);
    if ((Opts & VectorFlag::MicroWeld) && MicroWeld) {
        ApplyTo(t, MicroWeld->WeldStartX, MicroWeld->WeldStartY);
        ApplyTo(t, MicroWeld->WeldRestartX, MicroWeld->WeldRestartY);
    }
    if ((Opts & VectorFlag::Interruption) && LeadData) {
        TransformList(LeadData->LeadIn, t);
        TransformList(LeadData->LeadOut, t);
        ApplyTo(t, LeadData->LeadInStartX, LeadData->LeadInStartY);
        ApplyTo(t, LeadData->LeadOutStartX, LeadData->LeadOutStartY);
    } else if (IsArc()) {
        // Mirroring turns a clockwise arc into a counterclockwise one. Without the swap the arc
        // would run round the other side of its centre.
        if (t.Mirror())
            G = G == kClockwiseArc ? kCounterClockwiseArc : kClockwiseArc;
        ApplyTo(t, CX, CY);
    }
    if (Opts & (VectorFlag::CornerRadius | VectorFlag::CornerLoop))
        ApplyTo(t, OrgX, OrgY);
}

// Mirrors about the Y axis by changing the sign of each stored X, including weld points and the
// leads of an interruption. Y values need no change, and arcs swap direction for the same reason
// as in Transform.
void CVector::MirrorX()
{
    X = -X;
    if (MicroWeld) {
        MicroWeld->WeldStartX = -MicroWeld->WeldStartX;
        MicroWeld->WeldRestartX = -MicroWeld->WeldRestartX;
    }
    if ((Opts & VectorFlag::Interruption) && LeadData) {
        MirrorList(LeadData->LeadIn);
        MirrorList(LeadData->LeadOut);
        LeadData->LeadInStartX = -LeadData->LeadInStartX;
        LeadData->LeadOutStartX = -LeadData->LeadOutStartX;
    }
    if (IsArc()) {
        G = G == kClockwiseArc ? kCounterClockwiseArc : kClockwiseArc;
        CX = -CX;
    }
    OrgX = -OrgX;
}

void CVector::SetRamps(const CRampSEData& in, const CRampSEData& out)
{
    // The ramp objects are created on first use and overwritten after that, so in and out are
    // copied into data the element owns.
    if (!RampIn)
        RampIn = std::make_unique<CRampSEData>();
    if (!RampOut)
        RampOut = std::make_unique<CRampSEData>();
    RampIn->Copy(in);
    RampOut->Copy(out);
    Opts |= VectorFlag::CornerRamp;
}

void CPartFeature::Transform(const CPartServices& services, const CTransform2D& t)
{
    ApplyTo(t, X, Y);
    ApplyTo(t, Lead.LeadInStartX, Lead.LeadInStartY);
    TransformList(Lead.LeadIn, t);
    TransformList(VectorList, t);
    if (Lead.CustomLeadOut) {
        ApplyTo(t, Lead.LeadOutStartX, Lead.LeadOutStartY);
        TransformList(Lead.LeadOut, t);
    }
    // A mirrored path runs the other way round; the flag follows so that offsets and leads of
    // mirrored copies stay on the right side.
    if (t.Mirror())
        CCW = CCW ? 0 : 1;
    // Offset contours are stored as finished paths in the same coordinates, so they are moved
    // along with their source rather than generated again.
    for (CPartFeature* o : OffsetFeatures)
        o->Transform(services, t);
    UpdateExtents(services, false, true);
}

// Adds clones of the source paths to this part and leaves the source untouched. Features already
// here stay, while an existing outline is replaced if the source has one. PreProcessed and Ignore
// paths are not copied.
void CPart::CopyTransformed(const CPart& src, const CTransform2D& t)
{
    if (src.Outline) {
        Outline = src.Outline->Clone();
        Outline->Transform(Services(), t);
        Outline->UpdateExtents(Services(), true, true);
    }
    for (const CPartFeature* f : src.Features) {
        std::unique_ptr<CPartFeature> c = f->Clone();
        c->Transform(Services(), t);
        c->UpdateExtents(Services(), true, true);
        Features.AddTail(std::move(c));
    }
}

// Works on transformed copies, so neither part changes. The outlines are compared first: 2 gives
// 1, and 0 gives 0. Otherwise the first feature of a that yields 1 or 2 against the outline of b
// decides, giving 3 or 1, and 2 is returned if none does. Only the features of a are tested, so
// swapping the parts can change the answer.
int CPart::ComparePlacements(const CPart& a, const CTransform2D& ta, const CPart& b, const CTransform2D& tb)
{
    CPart pa, pb;
    pa.CopyTransformed(a, ta);
    pb.CopyTransformed(b, tb);
    if (!pa.Outline || !pb.Outline || pa.Outline->IsExcluded() || pb.Outline->IsExcluded())
        return 0;
    const int r = pa.Outline->InterferenceWith(*pb.Outline);
    if (r == 2)
        return 1;
    if (r == 0)
        return 0;
    for (const CPartFeature* f : pa.Features) {
        const int h = f->InterferenceWith(*pb.Outline);
        if (h == 1)
            return 3;
        if (h == 2)
            return 1;
    }
    return 2;
}

void CPartFeature::CopyAttributes(const CPartFeature& s)
{
    Open = s.Open;
    Type = s.Type;
    Opt = s.Opt;
    M38P = s.M38P;
    Feedrate = s.Feedrate;
    CCW = s.CCW;
    Outline = s.Outline;
    RampStart = s.RampStart;
    RampEnd = s.RampEnd;
    // Codes found on the source's lead-in elements are turned into flags on the feature, since the
    // lead-in itself is not copied here. This has to follow the copy of Opt, which would overwrite
    // them.
    for (const CVector* v : s.Lead.LeadIn) {
        if (v->Opts & VectorFlag::M45)
            Opt |= FeatureFlag::M45AfterLeadIn;
        if (v->Opts & VectorFlag::M67)
            Opt |= FeatureFlag::M67AfterLeadIn;
    }
}

void CPartFeature::CopyPath(const CPartFeature& s)
{
    // Copying onto itself would clear the lists before they could be read.
    if (&s == this)
        return;
    ClearLeadIn();
    VectorList.RemoveAll();
    // Only the lead-in's start point is taken over; its elements are cleared above and not copied.
    Lead.LeadInStartX = s.Lead.LeadInStartX;
    Lead.LeadInStartY = s.Lead.LeadInStartY;
    X = s.X;
    Y = s.Y;
    Extents = s.Extents;
    Open = s.Open;
    AppendCopies(VectorList, s.VectorList);
}

// Offsets.

namespace {

// The offset service opened on the temporary folder for the length of one operation.
class OffsetSession {
public:
    explicit OffsetSession(const CPartServices& services) : service_(services.Offset)
    {
        // A failed Open is treated like a missing service: the session tests false and the
        // destructor does not call Close.
        if (service_ && !service_->Open(tarnex::TempFolder()))
            service_ = nullptr;
    }
    ~OffsetSession()
    {
        if (service_)
            service_->Close();
    }
    // A copy would close the same service a second time.
    OffsetSession(const OffsetSession&) = delete;
    OffsetSession& operator=(const OffsetSession&) = delete;
    IOffsetService* operator->() const { return service_; }
    explicit operator bool() const { return service_ != nullptr; }

private:
    IOffsetService* service_;
};

} // namespace

// Feeds the path to the service as one profile. The caller must already have opened the service
// and called OffsetStart. The distance is passed without its sign, which picks 3 or 4 as the side
// instead; zero, used for measuring, takes 4.
void CPartFeature::AddOffsetProfile(const CPartServices& services, float v) const
{
    IOffsetService* service = services.Offset;
    if (!service)
        return;
    service->ProfileStart(1, std::fabs(v), v < 0 ? 3 : 4, 1, 1);
    ForEachElement([&](const CVector& e, float sx, float sy) {
        if (e.G == kMoveElement)
            return;
        // Arcs shorter than 0.005 go in as straight lines. Radius 0.01 with sweep 0.3 has length
        // 0.003, so it becomes a line from its start to its end.
        if (e.IsArc() && e.Radius() * e.Sweep(sx, sy) >= 0.005f) {
            const double sweep = e.Sweep(sx, sy);
            service->AddArc(e.CX, e.CY, sx, sy, e.G == kClockwiseArc ? -sweep : sweep);
            return;
        }
        service->AddLine(sx, sy, e.X, e.Y);
    });
    service->ProfileEnd();
}

// Builds new closed paths at distance d from this one and returns how many were kept. One contour
// can give several results or none. The first goes to outlineSlot if the caller passes one, the
// rest to the list. Open paths and etch processes give 0.
int CPartFeature::GenerateOffsetFeatures(const CPartServices& services, float d, CTypedPtrList<CPartFeature>& list,
                                         clonePtr<CPartFeature>* outlineSlot)
{
    if (Open || IsEtchProcess(services))
        return 0;
    OffsetSession service(services);
    if (!service)
        return 0;
    // The sign follows the running direction, so that d means the same side for both. With d = 2,
    // a counterclockwise path passes 2 and a clockwise one -2.
    const float v = CCW ? d : -d;
    service->OffsetStart();
    AddOffsetProfile(services, v);
    service->SingleProfile();
    const int n = service->ProfileCount();
    CLeadSettings lead;
    CopyLeadSettings(lead);
    if (outlineSlot)
        outlineSlot->reset();
    int made = 0;
    // The service numbers its profiles and entities from 1.
    for (int k = 1; k <= n; ++k) {
        auto f = std::make_unique<CPartFeature>();
        f->Outline = Outline;
        f->CCW = CCW;
        f->SetProcess(services, Type % kProcessSlotCount);
        const int count = service->EntityCount(k);
        for (int i = 1; i <= count; ++i) {
            const int type = service->EntityType(k, i);
            if (type == kEntityLine) {
                double sx = 0, sy = 0, ex = 0, ey = 0;
                service->EntityLine(k, i, sx, sy, ex, ey);
                // The start point is taken before the length test, so it is kept even when the
                // first entity is too short to become an element.
                if (i == 1) {
                    f->X = f->Lead.LeadInStartX = float(sx);
                    f->Y = f->Lead.LeadInStartY = float(sy);
                }
                // The squared length is compared, so lines of 0.001 or less are dropped.
                if ((ex - sx) * (ex - sx) + (ey - sy) * (ey - sy) > 1e-6) {
                    auto e = std::make_unique<CVector>(float(ex), float(ey));
                    e->G = kLineElement;
                    f->VectorList.AddTail(std::move(e));
                }
            } else if (type == kEntityArc) {
                double cx = 0, cy = 0, sx = 0, sy = 0, sweep = 0;
                service->EntityArc(k, i, cx, cy, sx, sy, sweep);
                if (i == 1) {
                    f->X = f->Lead.LeadInStartX = float(sx);
                    f->Y = f->Lead.LeadInStartY = float(sy);
                }
                const double r = std::hypot(sx - cx, sy - cy);
                if (std::fabs(r * sweep) > 0.01) {
                    // The service gives start and sweep, but an element stores its end point, so
                    // the start angle is advanced by the sweep. Centre (0, 0), start (5, 0) and a
                    // sweep of a quarter turn end at (0, 5), counterclockwise.
                    const double s = std::atan2(sy - cy, sx - cx);
                    auto e = std::make_unique<CVector>(float(cx + r * std::cos(s + sweep)),
                                                       float(cy + r * std::sin(s + sweep)));
                    e->G = sweep < 0 ? kClockwiseArc : kCounterClockwiseArc;
                    e->CX = float(cx);
                    e->CY = float(cy);
                    f->VectorList.AddTail(std::move(e));
                }
            }
        }
        if (f->VectorList.IsEmpty())
            continue;
        // Kept because f is empty once ownership has moved to the slot or the list.
        CPartFeature* placed = f.get();
        if (outlineSlot && !*outlineSlot)
            *outlineSlot = std::move(f);
        else
            list.AddTail(std::move(f));
        placed->ApplyDefaultLead(services, lead);
        // Comes after the default lead, so the source's process, flags and feed rate have the last
        // word.
        placed->CopyAttributes(*this);
        placed->ComputeArea();
        ++made;
    }
    service->OffsetEnd();
    return made;
}

void CPartFeature::SetOffset(const CPartServices& services, float d)
{
    DropOffsetFeatures(services);
    // Set after the drop, which resets Offset to zero.
    Offset = d;
    GenerateOffsetFeatures(services, d, OffsetFeatures, nullptr);
    UpdateExtents(services, true, true);
}

void CPartFeature::DropOffsetFeatures(const CPartServices& services)
{
    Offset = 0;
    // The first offset path hands its attributes back to the source, so settings changed on it
    // outlive its removal. This must happen before the list is cleared.
    if (const CPartFeature* first = OffsetFeatures.GetHead())
        CopyAttributes(*first);
    OffsetFeatures.RemoveAll();
    UpdateExtents(services, false, true);
}

void CPart::ClearAllOffsets()
{
    ForEachPath([&](CPartFeature& f) { f.DropOffsetFeatures(Services()); });
}

void CPart::BuildOffsetCopy(double d)
{
    OffsetPart.reset();
    // A distance within 0.001 of zero just removes the old copy.
    if (std::fabs(d) <= 0.001)
        return;
    OffsetPart = std::make_unique<CPart>(Services());
    if (Outline)
        Outline->GenerateOffsetFeatures(Services(), float(d), OffsetPart->Features, &OffsetPart->Outline);
    OffsetDistance = d;
    // Features are offset with the opposite sign to the outline: 0.5 for the outline means -0.5
    // for them. Further contours from the outline land in the same list as these.
    for (CPartFeature* f : Features)
        f->GenerateOffsetFeatures(Services(), float(-d), OffsetPart->Features, nullptr);
}

bool CPartFeature::ComputeCentroid(const CPartServices& services, double& x, double& y) const
{
    if (Open)
        return false;
    OffsetSession service(services);
    if (!service)
        return false;
    service->OffsetStart();
    // Distance zero leaves the contour as it is, so the service measures the path itself.
    AddOffsetProfile(services, 0);
    double area = 0, length = 0;
    // A contour the service could not measure has no centroid, not one at the origin.
    const bool measured = service->ProfileProperties(area, length, x, y);
    service->OffsetEnd();
    return measured;
}

// Combines centroids weighted by area, taking off the features and PreProcessed paths. An outline
// of area 100 at (5, 5) with a hole of area 20 at (8, 5) gives (500 - 160) / 80 = 4.25 and (500 -
// 100) / 80 = 5. It depends on each Area being up to date, and leaves (0, 0) when it returns
// false.
bool CPart::ComputeCentroid()
{
    CentroidX = CentroidY = 0;
    double cx = 0, cy = 0;
    if (!Outline || Outline->IsExcluded() || !Outline->ComputeCentroid(Services(), cx, cy))
        return false;
    double sx = Outline->Area * cx, sy = Outline->Area * cy, a = Outline->Area;
    auto subtract = [&](const CTypedPtrList<CPartFeature>& list) {
        for (const CPartFeature* f : list) {
            double fx = 0, fy = 0;
            // Open paths and those that cannot be measured are left out of both the sums and the
            // area.
            if (!f->ComputeCentroid(Services(), fx, fy))
                continue;
            sx -= f->Area * fx;
            sy -= f->Area * fy;
            a -= f->Area;
        }
    };
    subtract(Features);
    subtract(PreProcessed);
    // Guards the division below when the paths taken off use up nearly the whole outline.
    if (std::fabs(a) <= 0.001)
        return false;
    CentroidX = float(sx / a);
    CentroidY = float(sy / a);
    return true;
}

// Mirroring and rotating.

void CPartFeature::MirrorX(const CPartServices& services)
{
    // Unlike Transform with a mirroring matrix, this does not touch CCW; MirrorImage calls Reverse
    // on each path straight afterwards.
    X = -X;
    Lead.LeadInStartX = -Lead.LeadInStartX;
    MirrorList(Lead.LeadIn);
    MirrorList(VectorList);
    if (Lead.CustomLeadOut) {
        Lead.LeadOutStartX = -Lead.LeadOutStartX;
        MirrorList(Lead.LeadOut);
    }
    for (CPartFeature* o : OffsetFeatures)
        o->MirrorX(services);
    UpdateExtents(services, false, true);
}

namespace {

// Moves every path of the part so that the outline's lower left corner lies at the origin.
void MoveOutlineToOrigin(CPart& part)
{
    const CPartServices& services = part.Services();
    part.Outline->UpdateExtents(services, false, false);
    // Worked out once, before anything moves, so every path gets the same shift. A lower left
    // corner at (-30, 12) gives (30, -12). The part must have an outline here.
    const CTransform2D t = Shift(-part.Outline->Extents.MinX, -part.Outline->Extents.MinY);
    for (CTypedPtrList<CPartFeature>* list : {&part.PreProcessed, &part.Ignore, &part.Features})
        for (CPartFeature* f : *list) {
            f->Transform(services, t);
            TransformText(*f, t);
        }
    part.Outline->Transform(services, t);
    part.UpdateSizeFromOutline();
}

} // namespace

// Mirrors and reverses every path, then rebuilds leads for the features and the outline only. With
// no outline there is no corner to bring back to the origin, so the paths stay where the mirror
// put them.
void CPart::MirrorImage()
{
    for (CTypedPtrList<CPartFeature>* list : {&PreProcessed, &Ignore})
        for (CPartFeature* f : *list) {
            f->MirrorX(Services());
            f->Reverse(Services());
        }
    auto mirror = [&](CPartFeature& f) {
        f.MirrorX(Services());
        f.Reverse(Services());
        f.RebuildLeads(Services());
    };
    for (CPartFeature* f : Features)
        mirror(*f);
    if (!Outline)
        return;
    mirror(*Outline);
    OffsetX = OffsetY = 0;
    MoveOutlineToOrigin(*this);
}

// Turns the part about the origin by a degrees, then shifts it so that the outline's lower left
// corner is at the origin again.
void CPart::Rotate(double a)
{
    CTransform2D t;
    t.Set(1, 0, 0, a, 0);
    for (CTypedPtrList<CPartFeature>* list : {&PreProcessed, &Ignore, &Features})
        for (CPartFeature* f : *list) {
            f->Transform(Services(), t);
            if (f->EtchText && (f->Opt & FeatureFlag::Text)) {
                TransformText(*f, t);
                // The strokes have already been turned; the centre and angle are updated for later
                // rebuilds. One correction is enough while the old angle is within 0 to 359 and a
                // is at most a full turn either way: 300 + 90 gives 30.
                int angle = f->EtchText->Angle + int(a);
                if (angle < 0)
                    angle += 360;
                else if (angle >= 360)
                    angle -= 360;
                f->EtchText->Angle = angle;
            }
        }
    if (Outline) {
        Outline->Transform(Services(), t);
        Outline->MergeCollinearArcs(Services());
        OffsetX = OffsetY = 0;
        MoveOutlineToOrigin(*this);
    }
    MergeCollinearArcsAll();
}

void CPart::AlignToEdge(const CVector* e)
{
    if (!Outline || !e || e->IsArc() || !Outline->ContainsElement(e))
        return;
    double a = 0;
    // An element stores only its end point, so its direction is known only while walking the path,
    // which supplies the start.
    Outline->ForEachElement([&](const CVector& v, float sx, float sy) {
        if (&v != e)
            return;
        float s = 0, t = 0;
        v.TangentAngle(sx, sy, s, t);
        a = s;
    });
    // An edge at 30 degrees turns the part by -30, so the edge ends up along positive X. Rotate
    // may merge elements, so e may no longer be in the outline afterwards.
    Rotate(-a * kDegreesPerRadian);
}

void CPartFeature::MergeCollinearArcs(const CPartServices& services)
{
    POSITION pos = VectorList.GetHeadPosition();
    while (pos) {
        POSITION cur = pos;
        CVector* e = VectorList.GetNext(pos);
        CVector* n = VectorList.GetAt(pos);
        // Removing the earlier element is enough, since the next one then starts where the removed
        // one did: lines to (5, 0) and (9, 0) from (0, 0) leave one line to (9, 0). Longer runs
        // shrink step by step. The last element has no successor and is not compared with the
        // first.
        if (n && e->IsContinuationOf(*n))
            VectorList.RemoveAt(cur);
    }
    UpdateExtents(services, true, true);
}

void CPart::MergeCollinearArcsAll()
{
    ForEachPath([&](CPartFeature& f) { f.MergeCollinearArcs(Services()); });
}

// Accepts two opposite corners in either order and draws four lines counterclockwise from the
// lower left. Corners (10, 2) and (4, 8) start at (4, 2) and run through (10, 2), (10, 8) and (4,
// 8) back to the start, which closes the path.
void CPartFeature::MakeRectangle(float x1, float y1, float x2, float y2)
{
    const float minX = std::fmin(x1, x2), maxX = std::fmax(x1, x2);
    const float minY = std::fmin(y1, y2), maxY = std::fmax(y1, y2);
    Extents.SetPoint(minX, minY);
    Extents.Expand(maxX, maxY);
    X = Lead.LeadInStartX = minX;
    Y = Lead.LeadInStartY = minY;
    ClearLeadIn();
    VectorList.RemoveAll();
    const float corners[4][2] = {{maxX, minY}, {maxX, maxY}, {minX, maxY}, {minX, minY}};
    for (const auto& c : corners) {
        auto v = std::make_unique<CVector>(c[0], c[1]);
        v->G = kLineElement;
        VectorList.AddTail(std::move(v));
    }
}
