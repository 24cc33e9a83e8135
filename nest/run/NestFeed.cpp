// The geometry the engine asks for during a run: parts and sheets sent by name as loose
// primitives, closed profiles and lead-in paths.
#include "platform/Transform2D.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nest/Nest.h"
#include "nest/NestStatus.h"
#include "nest/Sheet.h"
#include "engine/api/zorafit.h"
#include "nest/run/NestRun.h"
#include "part/LeadInOutData.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/Vector.h"
#include "platform/Interaction.h"
#include "platform/StringTable.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace tarnex::nest {

namespace {

constexpr double kRoundScale = 100000.0;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kDefaultMinHoleArea = 1.0;

// A null transform means the geometry is sent as drawn.
void Place(const CTransform2D* t, double x, double y, double& ox, double& oy)
{
    if (t)
        t->Apply(x, y, ox, oy);
    else
        ox = x, oy = y;
}

// Sends a chain of vectors in which each one stores just its end point. The start is carried along
// in px and py, already rounded, so one element begins on exactly the coordinates where the last
// one ended.
bool FeedPath(const CTypedPtrList<CVector>& vectors, double startX, double startY, const CTransform2D* t)
{
    double sx, sy;
    Place(t, startX, startY, sx, sy);
    double px = RoundToPlaces(sx), py = RoundToPlaces(sy);
    for (const CVector* v : vectors) {
        double ux, uy;
        Place(t, v->X, v->Y, ux, uy);
        const double ex = RoundToPlaces(ux), ey = RoundToPlaces(uy);
        int kind = v->G;
        // Mirroring reverses the sense of an arc, so a clockwise arc has to be sent as a
        // counterclockwise one.
        if (v->IsArc() && t && t->Mirror())
            kind = kind == kClockwiseArc ? kCounterClockwiseArc : kClockwiseArc;
        if (v->IsArc()) {
            double cx, cy;
            Place(t, v->CX, v->CY, cx, cy);
            const double sweep = ArcSweep(px, py, ux, uy, cx, cy, kind);
            const double r = std::hypot(ux - cx, uy - cy);
            if (ex == px && ey == py && r >= 0.0001) {
                // A full circle has sweep 0: the chord rule would send it as a point.
                NDwgAddCircle(RoundToPlaces(cx), RoundToPlaces(cy), RoundToPlaces(std::hypot(px - cx, py - cy)));
            } else if (r * sweep < 0.005 || r > 1000) {
                NDwgAddLine(px, py, ex, ey);
            } else if (std::fabs(sweep) < 0.0001 && r < 100) {
                NDwgAddCircle(RoundToPlaces(cx), RoundToPlaces(cy), RoundToPlaces(std::hypot(px - cx, py - cy)));
            } else {
                // ArcSweep returns a size without a sign, so the direction is put in here: a
                // clockwise quarter turn goes out as about -1.5708.
                NDwgAddArc(RoundToPlaces(cx), RoundToPlaces(cy), px, py, kind == kClockwiseArc ? -sweep : sweep);
            }
        } else if (v->G == kLineElement) {
            NDwgAddLine(px, py, ex, ey);
        }
        // Moved on even for an element kind that was not sent, so that the next one starts in the
        // right place.
        px = ex, py = ey;
    }
    return true;
}

bool FeedFeature(const CPartFeature& f, bool isOutline, const CTransform2D* t,
                 const tarnex::part::CPartServices& services)
{
    // A skipped etch feature counts as success; returning false would make FeedPart give up on the
    // whole part.
    if (!isOutline && f.IsEtchProcess(services))
        return true;
    // Offset features take the place of the feature's own path, so the two are not both sent.
    if (f.HasOffsetFeatures()) {
        for (const CPartFeature* o : f.OffsetFeatures)
            FeedPath(o->VectorList, o->X, o->Y, t);
        return true;
    }
    return FeedPath(f.VectorList, f.X, f.Y, t);
}

bool FeedFeatureLeadIns(const CPartFeature& f, const CTransform2D* t)
{
    if (f.Lead.LeadIn.IsEmpty())
        return true;
    NDwgLeadinsStart(3, 0);
    FeedPath(f.Lead.LeadIn, f.Lead.LeadInStartX, f.Lead.LeadInStartY, t);
    NDwgLeadinsEnd();
    // An interruption inside the path has its own leads. They go out as two separate lead-in
    // blocks, one for leaving the cut and one for entering it again.
    for (const CVector* v : f.VectorList) {
        if (!(v->Opts & VectorFlag::Interruption) || !v->LeadData)
            continue;
        NDwgLeadinsStart(3, 0);
        FeedPath(v->LeadData->LeadOut, v->LeadData->LeadOutStartX, v->LeadData->LeadOutStartY, t);
        NDwgLeadinsEnd();
        NDwgLeadinsStart(3, 0);
        FeedPath(v->LeadData->LeadIn, v->LeadData->LeadInStartX, v->LeadData->LeadInStartY, t);
        NDwgLeadinsEnd();
    }
    return true;
}

bool FeedCutEndLead(const CPartFeature& f, const CTransform2D* t, const tarnex::part::CPartServices& services)
{
    float x = 0, y = 0;
    const int kind = f.GetCutEndPoint(services, x, y, false);
    // These results mean there is no end lead to send, which is not a failure.
    if (kind == 0 || kind == -1 || kind == -2)
        return true;
    if (NDwgLeadinsStart(3, 0) != 1)
        return false;
    // Kind 2 sends the stored lead-out path. For the other kinds a straight line runs from the end
    // of the last vector to the cut end point, both placed by the same transform.
    if (kind == 2) {
        FeedPath(f.Lead.LeadOut, f.Lead.LeadOutStartX, f.Lead.LeadOutStartY, t);
    } else if (const CVector* last = f.VectorList.GetTail()) {
        double x1, y1, x2, y2;
        Place(t, last->X, last->Y, x1, y1);
        Place(t, x, y, x2, y2);
        NDwgAddLine(x1, y1, x2, y2);
    }
    return NDwgLeadinsEnd() == 1;
}

// The search works with squared distances, hence the root at the end. If it leaves the starting
// value of 1e30 as it is, the result is 1e15, far beyond a normal spacing.
double NearestDistance(const CPartFeature& f, float x, float y)
{
    double best = 1e30;
    float nx = 0, ny = 0;
    f.FindNearestPoint(x, y, best, false, true, nx, ny);
    return std::sqrt(best);
}

double MinHoleArea(const CNest& nest)
{
    return nest.Services().Settings ? nest.Services().Settings->MinimumNestingHoleAreaSqIn : kDefaultMinHoleArea;
}

// The part as cut: outline and holes as loose primitives, then their leads.
int FeedPart(const CNest& nest, const CPart& part, const CTransform2D* t)
{
    const tarnex::part::CPartServices& services = PartServicesOf(nest.Services());
    // The calls come in start and end pairs, so the geometry is closed on the failing exits as
    // well. The result is 0 for failure and 1 for success.
    if (NDwgGeomStart() != 1) {
        NDwgGeomEnd();
        return 0;
    }
    NDwgPrimsStart();
    const bool intersecting = (part.Outline && part.Outline->HasInterruptions()) || part.SelfIntersect;
    NDwgSetIfIntersecting(intersecting ? 1 : 0);
    const CPartFeature* outline = part.Outline && !part.Outline->IsExcluded() ? part.Outline.get() : nullptr;
    if (outline && !FeedFeature(*outline, true, t, services)) {
        NDwgGeomEnd();
        return 0;
    }
    const double minHole = MinHoleArea(nest);
    // The area test is strict: with a minimum of 1.0, a hole of exactly 1.0 is left out.
    for (const CPartFeature* f : part.Features)
        if (f->Area > minHole && !f->IsEtchProcess(services) && !FeedFeature(*f, f->Outline != 0, t, services)) {
            NDwgGeomEnd();
            return 0;
        }
    NDwgPrimsEnd();
    if (outline) {
        const CNestParms* p = nest.NestParms.get();
        const CConfigData* config = nest.Services().Config;
        // A shared cut needs both the part's flag and the nest's. Such a part keeps its outline
        // leads even when the configuration would ignore them.
        const bool commonLine = part.CommonLine && p && p->CommonLine;
        bool skip = false;
        if (config && config->IgnoreOutlineLeadInNesting && !commonLine && p) {
            float ex = 0, ey = 0;
            outline->GetCutEndPoint(services, ex, ey, false);
            // Leads are dropped when both of their far ends lie within the part spacing of the
            // outline. With a spacing of 0.5, ends at 0.3 and 0.2 are dropped, while ends at 0.3
            // and 0.6 are sent. This concerns the outline; leads of holes follow in the loop
            // below.
            skip = NearestDistance(*outline, outline->Lead.LeadInStartX, outline->Lead.LeadInStartY) < p->Spacing &&
                   NearestDistance(*outline, ex, ey) < p->Spacing;
        }
        if (!skip && (!FeedFeatureLeadIns(*outline, t) || !FeedCutEndLead(*outline, t, services))) {
            NDwgGeomEnd();
            return 0;
        }
    }
    for (const CPartFeature* f : part.Features)
        if (f->Area > minHole && (!FeedFeatureLeadIns(*f, t) || !FeedCutEndLead(*f, t, services))) {
            NDwgGeomEnd();
            return 0;
        }
    NDwgGeomEnd();
    return 1;
}

// The callers pass kind 1 for the sheet's outline and 0 for a void. No transform is applied, so
// sheets go out in their own coordinates.
bool FeedClosedProfile(const CPartFeature& f, int kind)
{
    NDwgClosedProfStart(kind);
    FeedPath(f.VectorList, f.X, f.Y, nullptr);
    return NDwgClosedProfEnd() == 1;
}

// The four sides run head to tail and return to the first corner, which closes the profile.
void FeedRectVoid(double x1, double y1, double x2, double y2)
{
    NDwgClosedProfStart(0);
    NDwgAddLine(x1, y1, x2, y1);
    NDwgAddLine(x2, y1, x2, y2);
    NDwgAddLine(x2, y2, x1, y2);
    NDwgAddLine(x1, y2, x1, y1);
    NDwgClosedProfEnd();
}

// Strips that divide the skeleton, sent as voids so that no part bridges them.
void FeedSkeletonStrips(const CNest& nest, const CSheetEntry& entry)
{
    const CNestParms* p = nest.NestParms.get();
    if (!p || !p->DivideSkeleton || !p->DivideFirst)
        return;
    const CConfigData* config = nest.Services().Config;
    const double tXMin = config ? config->TravelMinX : 0, tYMin = config ? config->TravelMinY : 0;
    const double tXMax = config ? config->TravelMaxX : 0, tYMax = config ? config->TravelMaxY : 0;
    double x1, y1, x2, y2;
    // A remnant takes the whole travel as its range. Another sheet is cut down by its margins, so
    // a length of 120 with an XMax of 2 ends at 118; a zero lower margin falls back to the travel
    // minimum.
    if (entry.Remnant) {
        x1 = tXMin, y1 = tYMin, x2 = tXMax, y2 = tYMax;
    } else {
        x1 = entry.XMin != 0 ? entry.XMin : tXMin;
        x2 = entry.Length - entry.XMax;
        y1 = entry.YMin != 0 ? entry.YMin : tYMin;
        y2 = entry.Width - entry.YMax;
    }
    const bool atMax = config && config->LocateSheetAtMax;
    const double sheetMinX = entry.Sheet ? entry.Sheet->MinX : 0, sheetMinY = entry.Sheet ? entry.Sheet->MinY : 0;
    if (atMax && !entry.Remnant) {
        // The sheet is located by its maximum corner, so its origin lies one length and one width
        // before it. With LocateSheetX 144 and a length of 120, the range moves by 24.
        const double dx = config->LocateSheetX - entry.Length, dy = config->LocateSheetY - entry.Width;
        x1 += dx, x2 += dx, y1 += dy, y2 += dy;
    }
    // The pitch must be above zero, since it is the loop step and a zero step would not end. From
    // a sheet minimum of 0, a pitch of 24 and a y2 of 60 give strips at 24 and 48. A sheet located
    // at its maximum is divided from that edge downwards instead.
    if (p->ParXAxis && p->MaxY > 0) {
        if (atMax)
            for (double y = config->LocateSheetY - p->MaxY; y > y1 + 0.005; y -= p->MaxY)
                FeedRectVoid(x1, y, x2, y + 0.005);
        else
            for (double y = sheetMinY + p->MaxY; y < y2 - 0.005; y += p->MaxY)
                FeedRectVoid(x1, y, x2, y + 0.005);
    }
    if (p->ParYAxis && p->MaxX > 0) {
        // A strip that falls inside an enabled clamp zone moves to 0.25 before it: with a zone
        // from 40 to 46, a strip at 42 goes to 39.75. The first matching zone decides. The
        // position is passed by value, so the move does not disturb the pitch of the strips after
        // it.
        auto strip = [&](double x) {
            if (entry.ClampsEnabled)
                for (const CClampZone& z : entry.ClampZones)
                    if (z.Enabled && x > z.XMin && x < z.XMax) {
                        x = z.XMin - 0.25;
                        break;
                    }
            FeedRectVoid(x, y1, x + 0.05, y2);
        };
        if (atMax)
            for (double x = config->LocateSheetX - p->MaxX; x >= x1 + 0.005; x -= p->MaxX)
                strip(x);
        else
            for (double x = sheetMinX + p->MaxX; x < x2 - 0.005; x += p->MaxX)
                strip(x);
    }
}

} // namespace

// Rounds to five decimals, halves away from zero. The cast cuts towards zero, so the half is added
// or subtracted by sign: 1.234567 becomes 123457.2, is cut to 123457 and gives 1.23457. The scaled
// value must fit in 64 bits.
double RoundToPlaces(double x)
{
    const double scaled = x >= 0 ? x * kRoundScale + 0.5 : x * kRoundScale - 0.5;
    return double(int64_t(scaled)) / kRoundScale;
}

// Returns the turn from start to end in radians, as a size without a sign. From 0 to 90 degrees it
// is about 1.5708 counterclockwise; clockwise the difference is negative, so a full turn is added
// and it becomes about 4.7124. Equal start and end angles give 0, which FeedPath has to tell apart
// from a full circle.
double ArcSweep(double startX, double startY, double endX, double endY, double centreX, double centreY, int kind)
{
    double a1 = std::atan2(startY - centreY, startX - centreX);
    double a2 = std::atan2(endY - centreY, endX - centreX);
    if (a1 < 0)
        a1 += kTwoPi;
    if (a2 < 0)
        a2 += kTwoPi;
    double sweep = kind == kClockwiseArc ? a1 - a2 : a2 - a1;
    if (sweep < 0)
        sweep += kTwoPi;
    return sweep;
}

int NestOnNewPartGeometry(const char* name, nestErrorCB errorCallback)
{
    CNest* nest = RunContext().Nest;
    if (!nest || !name)
        return 0;
    // Parts are looked up first, so a name shared by a part and a sheet gets the part. A name that
    // fits no part is tried as a sheet.
    const CPart* part = nest->FindPartByEngineName(CString::FromUtf8(name));
    if (!part) {
        NestFeedSheetGeometry(name, errorCallback);
        return 1;
    }
    return FeedPart(*nest, *part, nullptr);
}

int NestFeedSheetGeometry(const char* name, nestErrorCB)
{
    CNest* nest = RunContext().Nest;
    if (!nest || !name)
        return 0;
    const CSheetEntry* entry = nest->FindSheetEntry(CString::FromUtf8(name));
    // A plain rectangular entry may have no sheet geometry; the answer is then 0 and nothing has
    // been opened.
    if (!entry || !entry->Sheet || !entry->Sheet->Outline)
        return 0;
    // The second call is made only if the first succeeded, and the message covers a failure of
    // either.
    if (NDwgGeomStart() != 1 || NDwgProfsStart(0) != 1) {
        if (IInteraction* ui = nest->Services().Interaction)
            ui->ShowMessage(CString::FromUtf8(StringTableText(kRunSheetFeedFailed)), MessageKind::error);
        NDwgGeomEnd();
        return 0;
    }
    if (!FeedClosedProfile(*entry->Sheet->Outline, 1)) {
        NDwgGeomEnd();
        return 0;
    }
    for (const CPartFeature* v : entry->Sheet->Voids)
        if (!FeedClosedProfile(*v, 0)) {
            NDwgGeomEnd();
            return 0;
        }
    // Sent while the profiles are still open, because the strips are closed profiles like the
    // voids.
    FeedSkeletonStrips(*nest, *entry);
    NDwgProfsEnd();
    NDwgGeomEnd();
    return 1;
}

// Serves the overlap check, which must have filled the run context beforehand. The name picks the
// part and its matching transform; an unknown name or an unset part answers 0.
int NestFeedOverlapPartGeometry(const char* name, nestErrorCB)
{
    const CRunContext& c = RunContext();
    if (!c.Nest || !name)
        return 0;
    const CString n = CString::FromUtf8(name);
    if (n == CString(u"overlap1") && c.OverlapPart1)
        return FeedPart(*c.Nest, *c.OverlapPart1, c.OverlapTransform1);
    if (n == CString(u"overlap2") && c.OverlapPart2)
        return FeedPart(*c.Nest, *c.OverlapPart2, c.OverlapTransform2);
    return 0;
}

} // namespace tarnex::nest
