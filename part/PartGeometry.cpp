// Queries on the whole part: size, areas, hit tests and setup lines.

#include "part/Part.h"

#include "part/PartServices.h"
#include "part/SetupNotes.h"

#include <algorithm>
#include <cmath>
#include <functional>

using namespace tarnex::part;

namespace {

// Offset modes of the find operations: 0 the feature and its offset features, 1 the feature only,
// 2 its offset features in place of it (the feature itself when it has none).
constexpr int kWithOffsets = 0;
constexpr int kFeaturesOnly = 1;

// Visits the feature and its offset features as the mode says; stops when `f` returns true.
bool VisitByMode(CPartFeature& feature, int mode, const std::function<bool(CPartFeature&)>& f)
{
    const bool offsets = feature.HasOffsetFeatures();
    // A feature without offsets is visited itself in every mode, which is how mode 2 falls back to
    // it. From here on offsets exist: mode 0 tries the feature and then its offsets, mode 2 goes
    // straight to the offsets.
    if (mode == kFeaturesOnly || !offsets)
        return f(feature);
    if (mode == kWithOffsets && f(feature))
        return true;
    for (CPartFeature* o : feature.OffsetFeatures)
        if (f(*o))
            return true;
    return false;
}

const CString kSetupDefaults[CPart::kSetupLineCount] = {CString(u"Part Number -"), CString(u"Change Letter -"),
                                                        CString(u"Parts per Blank -")};

} // namespace

// Takes the size and the position from two separate extents runs with different flags. Both leave
// their result in `Outline->Extents`, so the size must be copied out before the second run. A run
// that returns false leaves the part's previous values standing.
void CPart::UpdateSizeFromOutline()
{
    if (!Outline)
        return;
    if (Outline->UpdateExtents(Services(), true, false)) {
        SizeX = Outline->Extents.MaxX - Outline->Extents.MinX;
        SizeY = Outline->Extents.MaxY - Outline->Extents.MinY;
    }
    if (Outline->UpdateExtents(Services(), false, true)) {
        MinX = Outline->Extents.MinX;
        MinY = Outline->Extents.MinY;
        MaxX = Outline->Extents.MaxX;
        MaxY = Outline->Extents.MaxY;
    }
}

// The stored sizes are inches and are converted only for display: 10 by 5 gives "254.00 mm. x
// 127.00 mm.".
CString CPart::FormatSize(bool inches) const
{
    const bool fromExtents = !Services().MachineInfo().IgnoreLeadInPartSize();
    const double x = GetSizeX(fromExtents), y = GetSizeY(fromExtents);
    if (inches)
        return CString::Formatted(u"%3.3f in. x %3.3f in.", x, y);
    return CString::Formatted(u"%4.2f mm. x %4.2f mm.", x * 25.4, y * 25.4);
}

// Keeps a running total, so a feature must be taken off with the same area it was added with, or
// the difference stays in `Area`.
void CPart::AdjustArea(const CPartFeature& feature, bool add) { Area += add ? feature.Area : -feature.Area; }

double CPart::NetArea() const
{
    // A positive running total wins. The geometry is measured only when that total is zero or less
    // and there is an active outline to measure.
    if (Area > 0 || !ActiveOutline())
        return Area;
    double area = Outline->EnclosedArea();
    for (const CPartFeature* f : Features)
        if (!f->IsExcluded())
            area -= f->EnclosedArea();
    // Cutouts can add up to more than the outline: 100 less 60 and 50 would be -10, and 0 is
    // returned.
    return std::max(area, 0.0);
}

double CPart::Weight(const CString& entryName) const
{
    return Services().MachineInfo().ProcessWeightFactor(entryName) * NetArea();
}

// Finds the vector end point nearest to (x, y) within `tol`. The test never returns true, so every
// feature the mode selects is searched, the outline last. `outFeature` may receive an offset
// feature, and it is left untouched when nothing is found.
CVector* CPart::FindVectorAt(float x, float y, float tol, int maxAngle, CPartFeature** outFeature, int mode) const
{
    // Distances are compared squared, which saves the root. With `tol` 0.5 the limit starts at
    // 0.25; a point 0.3 away gives 0.09, and later points must then match or beat that.
    double best = double(tol) * tol;
    CVector* found = nullptr;
    auto test = [&](CPartFeature& f) {
        if (f.IsExcluded())
            return false;
        for (CVector* v : f.VectorList) {
            const double d = (double(v->X) - x) * (double(v->X) - x) + (double(v->Y) - y) * (double(v->Y) - y);
            // A point exactly at the limit counts, and on a tie the later vector replaces the
            // earlier one.
            if (d > best)
                continue;
            // A `maxAngle` of 180 or more switches the corner filter off. Below that, a negative
            // corner angle disqualifies the vector just as too wide a corner does.
            if (maxAngle < 180) {
                const float angle = f.CornerAngleAt(v);
                if (angle < 0 || angle > maxAngle)
                    continue;
            }
            best = d;
            found = v;
            if (outFeature)
                *outFeature = &f;
        }
        return false;
    };
    for (CPartFeature* f : Features)
        VisitByMode(*f, mode, test);
    if (CPartFeature* o = ActiveOutline())
        VisitByMode(*o, mode, test);
    return found;
}

// The out values are written only on a hit, and each later hit replaces the earlier one, so they
// always belong to the feature returned.
CPartFeature* CPart::FindFeatureAt(float x, float y, float tol, CVector** outElement, float* outX, float* outY,
                                   int mode, bool includeIgnored) const
{
    double best = double(tol) * tol;
    CPartFeature* found = nullptr;
    auto test = [&](CPartFeature& f) {
        if (f.IsExcluded())
            return false;
        float nx = 0, ny = 0;
        if (CVector* v = f.FindNearestPoint(x, y, best, f.Lead.CustomLeadIn == 0, true, nx, ny)) {
            found = &f;
            if (outElement)
                *outElement = v;
            if (outX)
                *outX = nx;
            if (outY)
                *outY = ny;
        }
        return false;
    };
    for (CPartFeature* f : Features)
        VisitByMode(*f, mode, test);
    if (includeIgnored)
        for (CPartFeature* f : Ignore)
            VisitByMode(*f, mode, test);
    // The outline is searched together with its offsets whatever `mode` says; the mode governs
    // only the other features.
    if (CPartFeature* o = ActiveOutline())
        VisitByMode(*o, kWithOffsets, test);
    return found;
}

// Vector end points take precedence: lead-in starts are tried only when no end point is in range,
// even if one lies nearer. Among lead-in starts the first in range wins, not the nearest. On false
// the outputs are unchanged.
bool CPart::SnapPoint(float x, float y, float tol, float& outX, float& outY, int mode) const
{
    // 181 lies above the 180 limit of the corner filter, so end points at any corner angle
    // qualify.
    if (const CVector* v = FindVectorAt(x, y, tol, 181, nullptr, mode)) {
        outX = v->X;
        outY = v->Y;
        return true;
    }
    const double limit = double(tol) * tol;
    bool found = false;
    auto test = [&](CPartFeature& f) {
        if (f.IsExcluded())
            return false;
        const double d = (double(f.Lead.LeadInStartX) - x) * (double(f.Lead.LeadInStartX) - x) +
                         (double(f.Lead.LeadInStartY) - y) * (double(f.Lead.LeadInStartY) - y);
        if (d > limit)
            return false;
        outX = f.Lead.LeadInStartX;
        outY = f.Lead.LeadInStartY;
        found = true;
        // Returning true ends the visit, so a later feature cannot overwrite the snapped point.
        return true;
    };
    for (CPartFeature* f : Features)
        if (VisitByMode(*f, mode, test))
            return true;
    if (CPartFeature* o = ActiveOutline())
        VisitByMode(*o, mode, test);
    return found;
}

bool CPart::OutlineHasCornerLoops() const
{
    const CPartFeature* o = ActiveOutline();
    return o && o->HasCornerLoops();
}

bool CPart::HasEtchFeature() const
{
    for (const CPartFeature* f : Features)
        if (f->IsEtchProcess(Services()))
            return true;
    const CPartFeature* o = ActiveOutline();
    return o && o->IsEtchProcess(Services());
}

void CPart::SetArcTolInBox(const CFloatBox& box, float tol)
{
    for (CPartFeature* f : Features)
        f->SetArcTolInBox(box, tol);
    if (CPartFeature* o = ActiveOutline())
        o->SetArcTolInBox(box, tol);
}

// Only the arc's two ends must lie in the box; its bulge may reach outside.
CVector* CPart::FindArcInBox(const CFloatBox& box) const
{
    auto search = [&](const CPartFeature& f) -> CVector* {
        CVector* hit = nullptr;
        f.ForEachElement([&](CVector& v, float sx, float sy) {
            // The callback cannot stop the walk, so `!hit` keeps the first match from being
            // replaced.
            if (!hit && v.IsArc() && box.Contains(sx, sy) && box.Contains(v.X, v.Y))
                hit = &v;
        });
        return hit;
    };
    for (const CPartFeature* f : Features)
        if (CVector* v = search(*f))
            return v;
    const CPartFeature* o = ActiveOutline();
    return o ? search(*o) : nullptr;
}

// With no features the outline is returned, which may itself be null, so callers must check.
CPartFeature* CPart::GetFirstFeature() const
{
    return Features.IsEmpty() ? const_cast<CPartFeature*>(Outline.get()) : Features.GetHead();
}

// The outline adds to `elements` but not to `features`: three features of 4 elements and an
// outline of 6 give 3 and 18.
void CPart::CountFeaturesAndElements(int& features, int& elements) const
{
    features = Features.GetCount();
    elements = 0;
    for (const CPartFeature* f : Features)
        elements += f->VectorList.GetCount();
    if (const CPartFeature* o = ActiveOutline())
        elements += o->VectorList.GetCount();
}

bool CPart::HasNestedPartInside() const
{
    for (const CPartFeature* f : Features)
        if (f->ContainsNestedPart)
            return true;
    return false;
}

namespace {

// `i` is zero-based and must be below `kSetupLineCount`, since it indexes the defaults; the
// setting's name counts from 1.
CString DefaultSetupLine(const ISettingsAccess& settings, int i)
{
    return settings.GetString(CString::Formatted(u"Setup Line %i", i + 1), kSetupDefaults[i]);
}

} // namespace

CString tarnex::part::SetupLineCaption(const ISettingsAccess& settings, int i) { return DefaultSetupLine(settings, i); }

int CPart::CountSetupLines() const
{
    const ISettingsAccess& settings = Services().SettingsAccess();
    const bool blanks = settings.GetInt(u"Print Blank Notes", 0) != 0;
    int n = 0;
    // A line counts when the part has text for it, or when blank notes are printed and its caption
    // is not empty. `GetSetupLine` skips by the exact opposite test; the two must change together,
    // or numbers up to this count would miss lines.
    for (int i = 0; i < kSetupLineCount; ++i)
        if (!SetupLines[size_t(i)].IsEmpty() || (blanks && !DefaultSetupLine(settings, i).IsEmpty()))
            ++n;
    return n;
}

void CPart::GetSetupLine(int n, CString& defaultLine, CString& partLine) const
{
    const ISettingsAccess& settings = Services().SettingsAccess();
    const bool blanks = settings.GetInt(u"Print Blank Notes", 0) != 0;
    int counted = 0;
    for (int i = 0; i < kSetupLineCount; ++i) {
        const CString def = DefaultSetupLine(settings, i);
        if (SetupLines[size_t(i)].IsEmpty() && !(blanks && !def.IsEmpty()))
            continue;
        // `n` counts from 1 over the counted lines only. With texts "A", "" and "C" and blank
        // notes off, 2 gives the third line. An `n` out of range leaves both strings as they were.
        if (++counted == n) {
            defaultLine = def;
            partLine = SetupLines[size_t(i)];
            return;
        }
    }
}
