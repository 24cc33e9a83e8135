// Tabs and micro-welds: placing them by hand and automatically, and removing them.

#include "part/LeadInOutData.h"
#include "part/MicroWeldData.h"
#include "part/Part.h"
#include "part/PartConstants.h"
#include "part/PartFeature.h"
#include "part/ops/PartOpsServices.h"
#include "part/ops/TabSettings.h"
#include "platform/Interaction.h"
#include "platform/Numbers.h"
#include "platform/RoundedPi.h"

#include <cmath>

using namespace tarnex::part;

namespace {

// Nearer than this to an element's start, a click is moved onto the element.
constexpr float kTabClearance = 0.02f;

bool Near(float ax, float ay, float bx, float by) { return std::hypot(ax - bx, ay - by) < kTabClearance; }

// The point `distance` along `v` from its start (sx, sy).
void PointAlong(const CVector& v, float sx, float sy, float distance, float& x, float& y)
{
    CVector piece;
    piece.MakeTangentSegment(distance, v, sx, sy);
    x = piece.X;
    y = piece.Y;
}

void FillLeadData(CLeadInOutData& d, const CLeadSettings& l)
{
    d.CustomLeadIn = l.LICustom;
    d.LeadInName = l.LIName;
    d.LeadInLength = l.LILength;
    d.LeadInAngle = l.LIAngle;
    d.LeadInExact = l.LIExactStop;
    // The sign carries the feed mode: a feed of 20 in mode 1 is stored as -20, and
    // CopyLeadSettings takes it apart again. A feed of 0 therefore reads back as mode 0.
    d.LeadFeed = l.LIFeedMode == 1 ? int16_t(-l.LIFeed) : l.LIFeed;
    d.LeadOutLength = l.LOLength;
    d.LeadOutAngle = l.LOAngle;
    d.CustomLeadOut = l.LOCustom;
    d.LeadOutName = l.LOName;
}

} // namespace

void CLeadInOutData::SetFromDefaultLead(const CLeadSettings& lead) { FillLeadData(*this, lead); }

void CLeadInOutData::CopyLeadSettings(CLeadSettings& l) const
{
    l.LICustom = CustomLeadIn;
    l.LIName = LeadInName;
    l.LILength = LeadInLength;
    l.LIAngle = LeadInAngle;
    l.LIExactStop = LeadInExact;
    l.LIFeedMode = LeadFeed < 0 ? 1 : 0;
    l.LIFeed = int16_t(LeadFeed < 0 ? -LeadFeed : LeadFeed);
    l.LOLength = LeadOutLength;
    l.LOAngle = LeadOutAngle;
    l.LOCustom = CustomLeadOut;
    l.LOName = LeadOutName;
}

// Leaves sx and sy alone and returns false when v is not in this path, which the callers use as
// their membership test.
bool CPartFeature::StartOfElement(const CVector* v, float& sx, float& sy) const
{
    POSITION pos = VectorList.Find(v);
    if (!pos)
        return false;
    VectorList.GetPrev(pos);
    const CVector* before = VectorList.GetAt(pos);
    sx = before ? before->X : X;
    sy = before ? before->Y : Y;
    return true;
}

// Puts an uncut stretch of the given length into element v at (px, py). Depending on the place it
// becomes a gap element after v or a negative lead-out length. The refusals come before any change
// to the path.
bool CPartFeature::AddTab(const CPartServices& services, CVector* v, float px, float py, float length, bool inherit,
                          const CLeadSettings& lead)
{
    float sx = 0, sy = 0;
    if (!StartOfElement(v, sx, sy))
        return false;
    // At the start of a closed path there is no element to split. A negative lead-out length makes
    // the cut stop short of the closing point instead.
    if (v == VectorList.GetHead() && !Open && Near(px, py, X, Y)) {
        ApplyLeadOut(services, -length, Lead.LeadOutAngle);
        return true;
    }
    if (Near(px, py, sx, sy))
        PointAlong(*v, sx, sy, kTabClearance, px, py);
    const float total = v->Length(sx, sy, false);
    // The element must hold the tab and 0.02 of cut besides: a tab of 0.1 on an element of 0.11 is
    // refused.
    if (total < length + kTabClearance) {
        WarnPartOps(services, kSegmentTooShortForTab);
        return false;
    }
    POSITION vpos = VectorList.Find(v);
    auto tab = std::make_unique<CVector>();
    // Less than 0.02 would be left behind the tab, so it is moved to the very end of the element;
    // on the last element that is again the lead-out's job.
    if (length + kTabClearance > v->Length(px, py, false)) {
        POSITION after = vpos;
        VectorList.GetNext(after);
        if (!after) {
            ApplyLeadOut(services, -length, Lead.LeadOutAngle);
            return true;
        }
        // Two gaps would otherwise follow one another with no cut between them.
        if (VectorList.GetAt(after)->Opts & VectorFlag::Interruption) {
            WarnPartOps(services, kTabTooClose);
            return false;
        }
        // The segment is first made as the part that is still cut, then the ends are exchanged.
        // With a total of 1 and a tab of 0.2 it ends at 0.8; after the swap v ends at 0.8 and the
        // tab at 1.
        tab->MakeTangentSegment(total - length, *v, sx, sy);
        std::swap(tab->X, v->X);
        std::swap(tab->Y, v->Y);
        tab->F = v->F;
        VectorList.InsertAfter(vpos, std::move(tab));
    } else {
        // The copy must be made before v is shortened, as it keeps the old end and the tab is
        // measured along it. A tab of 0.2 at 4 on an element of 10 gives v up to 4, the tab to 4.2
        // and the rest to 10.
        std::unique_ptr<CVector> rest = v->Clone();
        v->RemoveRamps();
        v->X = px;
        v->Y = py;
        tab->MakeTangentSegment(length, *rest, px, py);
        tab->F = v->F;
        POSITION tpos = VectorList.InsertAfter(vpos, std::move(tab));
        VectorList.InsertAfter(tpos, std::move(rest));
    }
    // Both branches put the tab directly behind v, so one step from v reaches it.
    VectorList.GetNext(vpos);
    CVector* t = VectorList.GetAt(vpos);
    t->Opts = VectorFlag::Interruption | (inherit ? 0 : VectorFlag::OwnLeads);
    // On a gap element ArcTol holds the tab length; EditTabAt reads it back from there.
    t->ArcTol = length;
    t->LeadData = std::make_unique<CLeadInOutData>();
    FillLeadData(*t->LeadData, lead);
    t->LeadData->Rebuild(services, v->X, v->Y, *t, *this);
    return true;
}

// Splits v at the end of the weld: v keeps the weld's record and the part up to there, and a copy
// behind it runs on to the old end. Returns false before touching the path if v is not in it or is
// too short.
bool CPartFeature::AddMicroWeld(const CPart& part, CVector* v, float px, float py, float offset, float weld,
                                const CString& process)
{
    float sx = 0, sy = 0;
    if (!StartOfElement(v, sx, sy))
        return false;
    if (Near(px, py, sx, sy))
        PointAlong(*v, sx, sy, kTabClearance, px, py);
    const float l1 = v->Length(sx, sy, false);
    float l2 = v->Length(px, py, false);
    // The weld does not fit behind the point with 0.02 to spare, so it is shortened if need be and
    // moved back. On an element of length 1, a weld of 0.3 asked for at 0.9 starts at 0.68 and
    // ends at 0.98.
    if (weld > l2 - kTabClearance) {
        if (weld > l1 - kTabClearance)
            weld = l1 - kTabClearance;
        if (weld < 0.015f) {
            WarnPartOps(part.Services(), kSegmentTooShortForTab);
            return false;
        }
        PointAlong(*v, sx, sy, l1 - kTabClearance - weld, px, py);
        l2 = v->Length(px, py, false);
    }
    // Copied before the record is attached and the ramps are removed, so that the rest carries no
    // weld of its own and keeps the ramps at the old end.
    std::unique_ptr<CVector> rest = v->Clone();
    v->MicroWeld = std::make_unique<CMicroWeldData>();
    CMicroWeldData& w = *v->MicroWeld;
    w.WeldDistance = weld;
    w.WeldOffset = offset;
    w.WeldProcess = process;
    v->RemoveRamps();
    float dir = 0, endDir = 0;
    v->TangentAngle(px, py, dir, endDir);
    // The offset is laid at right angles to the path. With Outline and CCW both set it goes to the
    // right of the direction of travel: direction 0 and offset 0.1 give a point 0.1 below. Either
    // flag clear turns it to the other side, and both clear cancel out.
    float side = offset;
    if (Outline == 0)
        side = -side;
    if (CCW == 0)
        side = -side;
    w.WeldStartX = float(px + side * std::cos(dir - tarnex::kHalfPiSixFigures));
    w.WeldStartY = float(py + side * std::sin(dir - tarnex::kHalfPiSixFigures));
    const ITabServices* tabs = part.Services().Tabs;
    double kerf = tabs ? tabs->MicroWeldKerf(v->Process % kProcessSlotCount, part.Material) : 0;
    // Also the value used when there is no tab service.
    if (kerf < 0.001)
        kerf = 0.01;
    CVector piece;
    // l1 - l2 is the distance from the element's start to the weld's start. In the example above,
    // with a kerf of 0.01, the restart lies at 0.97 and the weld's end at 0.98.
    piece.MakeTangentSegment(float(l1 - l2 + weld - kerf), *rest, sx, sy);
    w.WeldRestartX = piece.X;
    w.WeldRestartY = piece.Y;
    piece.MakeTangentSegment(l1 - l2 + weld, *rest, sx, sy);
    v->X = piece.X;
    v->Y = piece.Y;
    v->Opts |= VectorFlag::MicroWeld;
    VectorList.InsertAfter(VectorList.Find(v), std::move(rest));
    return true;
}

// Either places a pair on opposite sides at the centre of the extents, or walks the path and
// places at a nominal distance. Returns whether something was placed; a path the settings do not
// select is left alone.
bool CPartFeature::ApplyAutoTabs(const CPart& part, const CTabSettings& props)
{
    if (props.AutoTabPath < 0 || props.AutoTabPath > 2 || (props.AutoTabPath == 0 && !Outline) ||
        (props.AutoTabPath == 1 && Outline))
        return false;
    CLeadSettings lead = props.TabLead;
    if (props.TabInheritLead)
        CopyLeadSettings(lead);
    const CPartServices& services = part.Services();
    // Without full feature control, weld settings fall back to ordinary tabs of TabLength.
    const bool welds = props.TabType == 1 && CutMachineConfig(services).IsFullFeatureControl();
    auto place = [&](CVector* v, float x, float y) {
        return welds ? AddMicroWeld(part, v, x, y, props.WeldOffset, props.WeldDistance, props.WeldProcess)
                     : AddTab(services, v, x, y, props.TabLength, props.TabInheritLead != 0, lead);
    };
    bool any = false, anyTab = false;
    if (props.AutoTabType == 1) {
        auto pair = [&](int axis, float value) {
            AxisCrossingResult r;
            AxisCrossings(axis, value, r, 1e-4f, true, -1e20f);
            // Axis 1 crosses x = value and gives y values; axis 0 gives x values.
            if (r.LowestElement &&
                (axis == 1 ? place(r.LowestElement, value, r.Lowest) : place(r.LowestElement, r.Lowest, value)))
                any = anyTab = true;
            // Searched afresh, because the first placement may have split the element that the
            // earlier result pointed to.
            AxisCrossingResult h;
            AxisCrossings(axis, value, h, 1e-4f, true, -1e20f);
            if (h.HighestElement &&
                (axis == 1 ? place(h.HighestElement, value, h.Highest) : place(h.HighestElement, h.Highest, value)))
                any = anyTab = true;
        };
        if (props.AutoTabDirection == 0 || props.AutoTabDirection == 2)
            pair(1, (Extents.MinX + Extents.MaxX) / 2);
        if (props.AutoTabDirection == 1 || props.AutoTabDirection == 2)
            pair(0, (Extents.MinY + Extents.MaxY) / 2);
        return any;
    }
    const float n = props.AutoTabNomDist, m = props.AutoTabMinDist;
    const float l = welds ? props.WeldDistance : props.TabLength;
    // The length cut since the last tab, weld or gap, summed over elements too short or too early
    // for a tab.
    float q = 0;
    float sx = X, sy = Y;
    POSITION pos = VectorList.GetHeadPosition();
    while (pos) {
        CVector* v = VectorList.GetNext(pos);
        const float c = v->Length(sx, sy, false);
        if (v->Opts & (VectorFlag::Interruption | VectorFlag::MicroWeld)) {
            // Long enough since the last tab, and with room for the minimum distance on both sides
            // of the new one.
            q = 0;
        } else if (c + q > n && c > 2 * m + l) {
            // With a nominal distance of 10, 7 already cut and a minimum of 0.5, the tab goes 3
            // into the element. If it would then come closer than the minimum to the element's
            // end, it is pulled back to that limit.
            float e = std::fmax(m, n - q);
            if (l + e > c - m)
                e = c - m - l;
            float x = 0, y = 0;
            PointAlong(*v, sx, sy, e, x, y);
            if (place(v, x, y)) {
                any = true;
                anyTab = anyTab || !welds;
            }
            q = 0;
            // The walk goes on after the element as it is now, so the new tab is met next.
            pos = VectorList.Find(v);
            VectorList.GetNext(pos);
        } else {
            q += c;
        }
        sx = v->X;
        sy = v->Y;
    }
    // The closing point gets a tab of the same length through the lead-out, once at least one tab
    // was placed.
    if (anyTab)
        ApplyLeadOut(services, -l, Lead.LeadOutAngle);
    return any;
}

bool CPart::ApplyAutoTabs(const CTabSettings& props)
{
    bool any = false;
    // The call stands before `|| any` so that a success on one path does not skip the paths after
    // it.
    ForEachPath([&](CPartFeature& f) { any = f.ApplyAutoTabs(*this, props) || any; });
    return any;
}

// The element before the tab is stretched over it. If it then runs on into the next element, it is
// removed and the next one, which now starts where it did, covers both: 4, 0.2 and 5.8 become one
// element of 10. A tab with nothing before it stays.
void CPartFeature::RemoveTab(CVector* tab)
{
    POSITION pos = VectorList.Find(tab);
    if (!pos)
        return;
    POSITION prevPos = pos;
    VectorList.GetPrev(prevPos);
    CVector* prev = VectorList.GetAt(prevPos);
    if (!prev)
        return;
    float psx = 0, psy = 0;
    StartOfElement(prev, psx, psy);
    prev->X = tab->X;
    prev->Y = tab->Y;
    POSITION next = pos;
    VectorList.GetNext(next);
    VectorList.RemoveAt(pos);
    if (CVector* n = VectorList.GetAt(next); n && prev->ContinuesInto(*n, psx, psy))
        VectorList.RemoveAt(prevPos);
}

// The position is moved on before anything is removed, and RemoveTab deletes only the tab and the
// element before it, so the walk stays valid.
void CPart::RemoveAllTabs()
{
    ForEachPath([](CPartFeature& f) {
        POSITION pos = f.VectorList.GetHeadPosition();
        while (pos) {
            POSITION cur = pos;
            CVector* v = f.VectorList.GetNext(pos);
            if ((v->Opts & VectorFlag::Interruption) && cur != f.VectorList.GetHeadPosition())
                f.RemoveTab(v);
            else if ((v->Opts & VectorFlag::MicroWeld) && pos)
                f.VectorList.RemoveAt(cur);
            else if (v->Opts & VectorFlag::MicroWeld) {
                v->Opts &= ~VectorFlag::MicroWeld;
                v->MicroWeld.reset();
            }
        }
        // A negative length is the tab at the closing point, which has no element of its own.
        if (f.Lead.LeadOutLength < 0)
            f.Lead.LeadOutLength = 0;
    });
}

namespace {

// The answers of the tab question: the index of the option chosen; anything else cancels.
constexpr int kTabOk = 0;
constexpr int kTabDelete = 1;

// The element of the path nearest the point, and the point on it.
CVector* NearestOnPath(const CPartFeature& f, float& x, float& y)
{
    double best = 1e30;
    float nx = x, ny = y;
    CVector* v = f.FindNearestPoint(x, y, best, false, true, nx, ny);
    x = nx;
    y = ny;
    return v;
}

} // namespace

// Tries in turn the tab at the closing point, a gap, a recorded weld and lastly a new tab. An
// existing one is removed and placed again with the new values. Returns false when there is no way
// to ask, v is not in the path, the user cancels or the placement fails.
bool CPartFeature::EditTabAt(const CPart& part, CVector* v, float px, float py, const CTabSettings* typed)
{
    const CPartServices& services = part.Services();
    tarnex::IInteraction* interaction = services.Interaction;
    ITabEditDialog* dialog = services.TabEdit;
    float sx = 0, sy = 0;
    if ((!interaction && !dialog) || !StartOfElement(v, sx, sy))
        return false;
    // Asks with the values shown; OK takes the typed ones, the tab type only where welds are offered.
    auto ask = [&](CTabSettings& shown, bool offerWeld, bool newTab = false) {
        if (dialog) {
            const int32_t type = shown.TabType;
            const int r = dialog->EditTab(shown, newTab, offerWeld);
            // Puts the type back in case the dialog changed it where welds are not on offer.
            if (!offerWeld)
                shown.TabType = type;
            return r == kTabOk || r == kTabDelete ? r : -1;
        }
        const CString prompt =
            CString::Formatted(u"Add/Modify Part Tab: length %s", CString(tarnex::FormatTrimmed(shown.TabLength, 4)));
        const int choice = interaction->Choose(prompt, {CString(u"OK"), CString(u"Delete")}, kTabOk);
        // `typed` serves only this question, which cannot take values itself; without it, OK keeps
        // the values shown.
        if (choice == kTabOk && typed) {
            const int32_t type = shown.TabType;
            shown = *typed;
            if (!offerWeld)
                shown.TabType = type;
        }
        return choice == kTabOk || choice == kTabDelete ? choice : -1;
    };
    const int slot = Type % kProcessSlotCount;
    CTabSettings props;
    ITabPropsStore* store = services.TabProps;
    if (store)
        store->FetchProps(part.Material, slot, props);
    auto storeBack = [&](const CTabSettings& values) {
        if (store)
            store->StoreProps(part.Material, slot, values);
    };
    const bool full = CutMachineConfig(services).IsFullFeatureControl();
    CTabSettings values = props;
    values.TabType = 0;

    // True for a click inside the tab at the closing point or within 0.01 of it. With a lead-out
    // of -0.2, a click 0.15 before the end gives -0.05 and counts; one 0.5 before it gives 0.3 and
    // does not.
    if (v == VectorList.GetTail() && Lead.LeadOutLength < 0 && v->Length(px, py, false) + Lead.LeadOutLength < 0.01f) {
        values.TabLength = -Lead.LeadOutLength;
        const int r = ask(values, false);
        if (r < 0)
            return false;
        ApplyLeadOut(services, r == kTabDelete ? 0.0f : -values.TabLength, Lead.LeadOutAngle);
        return true;
    }
    if (v->Opts & VectorFlag::Interruption) {
        values.TabLength = v->ArcTol;
        if ((v->Opts & VectorFlag::OwnLeads) && v->LeadData) {
            values.TabInheritLead = 0;
            v->LeadData->CopyLeadSettings(values.TabLead);
        }
        const int r = ask(values, false);
        if (r < 0)
            return false;
        // This destroys v and may merge its neighbours, so the values were copied out beforehand
        // and the element is looked up again from the tab's saved start.
        RemoveTab(v);
        if (r == kTabDelete)
            return true;
        storeBack(values);
        CLeadSettings lead = values.TabLead;
        if (values.TabInheritLead)
            CopyLeadSettings(lead);
        float x = sx, y = sy;
        CVector* at = NearestOnPath(*this, x, y);
        return at && AddTab(services, at, x, y, values.TabLength, values.TabInheritLead != 0, lead);
    }
    if ((v->Opts & VectorFlag::MicroWeld) && v->MicroWeld) {
        const CMicroWeldData& w = *v->MicroWeld;
        const float mx = (w.WeldStartX + w.WeldRestartX) / 2, my = (w.WeldStartY + w.WeldRestartY) / 2;
        // A click farther than the weld's length from the middle of the weld falls through and is
        // treated as a request for a new tab.
        if (std::hypot(px - mx, py - my) <= w.WeldDistance) {
            values.TabType = 1;
            values.WeldOffset = w.WeldOffset;
            values.WeldDistance = w.WeldDistance;
            values.WeldProcess = w.WeldProcess;
            // Copied now, since the record goes away together with v below.
            float x = w.WeldStartX, y = w.WeldStartY;
            const int r = ask(values, full);
            if (r < 0)
                return false;
            POSITION pos = VectorList.Find(v);
            POSITION next = pos;
            VectorList.GetNext(next);
            if (next) {
                VectorList.RemoveAt(pos);
            } else {
                v->Opts &= ~VectorFlag::MicroWeld;
                v->MicroWeld.reset();
            }
            if (r == kTabDelete)
                return true;
            storeBack(values);
            // The new weld starts where the recorded one left the path.
            CVector* at = NearestOnPath(*this, x, y);
            return at && AddMicroWeld(part, at, x, y, values.WeldOffset, values.WeldDistance, values.WeldProcess);
        }
    }
    // Corner radius elements get no new tabs; those already there were dealt with above.
    if (v->Opts & VectorFlag::CornerRadius)
        return false;
    values.TabType = full ? props.TabType : 0;
    // There is nothing to delete yet, so that answer ends the edit just as Cancel does.
    if (ask(values, full, true) != kTabOk)
        return false;
    // Stored before placing, so the values are kept for next time even when the tab does not fit.
    storeBack(values);
    if (values.TabType == 1 && full)
        return AddMicroWeld(part, v, px, py, values.WeldOffset, values.WeldDistance, values.WeldProcess);
    CLeadSettings lead = values.TabLead;
    if (values.TabInheritLead)
        CopyLeadSettings(lead);
    return AddTab(services, v, px, py, values.TabLength, values.TabInheritLead != 0, lead);
}
