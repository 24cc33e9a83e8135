// The part editor's clicks in the marker modes: corners, stops, codes, ramps, pierces, offsets,
// feeds and dwells.

#include "partedit/editor/PartEditController.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/PartServices.h"
#include "part/Vector.h"
#include "partedit/dialogs/RampEditModel.h"
#include "partedit/editor/EditModes.h"
#include "partedit/editor/EditorTexts.h"
#include "partedit/editor/MarkerPanes.h"
#include "platform/Interaction.h"
#include "platform/StatusCodes.h"

#include <cmath>

namespace tarnex::partedit {

namespace {

// Squared distance under which an element ends where its path starts.
constexpr double kSamePoint = 1e-4;

// Compares squared lengths, so the limit of 1e-4 is a distance of 0.01: an offset of 0.006 on both
// axes gives 0.000072 and matches, 0.008 on both gives 0.000128 and does not.
bool EndsAt(const CVector& e, float x, float y)
{
    const double dx = double(e.X) - x, dy = double(e.Y) - y;
    return dx * dx + dy * dy < kSamePoint;
}

// The loop toggle's status that ends a click silently; other failures are shown to the user.
constexpr int kNoLoopChange = 762;

} // namespace

// With the limit off the result is 181, above the 180 degrees a corner can reach, so a test
// against it passes for each corner that has an angle.
double CPartEditController::ExactStopAngle() const { return part_.ESUseAngle ? part_.ESAngle : 181; }

int CPartEditController::CornerRampAngle() const { return part_.CornerRampUseAngle ? part_.CornerRampAngle : 181; }

// ---- Mode 4: corner radius ----

void CPartEditController::ClickCornerRadius(double x, double y)
{
    // The pane is pulled before the part is touched, so a refused value ends the click with
    // nothing changed.
    CSetupPane* pane = PulledPane(kModeCornerRadius);
    if (!pane)
        return;
    // Method 0 toggles the one corner under the click, which the part finds itself, handing back
    // the box to repaint. Any other method toggles the whole path that was hit.
    if (pane->SelectionMethod() == 0) {
        CFloatBox box;
        if (part_.ToggleCornerRadiusAt(float(x), float(y), float(HitTolerance()), part_.CRAngle, part_.CRRadius,
                                       part_.CRLength, &box) == 1) {
            view_.Invalidate(box);
            view_.MarkModified();
        }
        return;
    }
    const Hit hit = HitAt(x, y, kOffsetPaths);
    if (!hit.Feature || !IsValidPath(*hit.Feature))
        return;
    // Copied before the edit because UpdateExtents below renews the box, and the area the path
    // covered until now must be repainted as well.
    const CFloatBox before = hit.Feature->Extents;
    if (hit.Feature->ToggleCornerRadiiOnPath(part_.Services(), part_.CRAngle, part_.CRRadius, part_.CRLength)) {
        hit.Feature->UpdateExtents(part_.Services(), false, true);
        view_.Invalidate(before);
        Done(*hit.Feature);
    }
}

// ---- Mode 5: exact stops ----

void CPartEditController::ClickExactStop(double x, double y)
{
    CSetupPane* pane = PulledPane(kModeExactStop);
    if (!pane)
        return;
    const double maxAngle = ExactStopAngle();
    if (pane->SelectionMethod() == 0) {
        CPartFeature* f = nullptr;
        CVector* e = part_.FindVectorAt(float(x), float(y), float(HitTolerance()), int(maxAngle), &f, kOffsetPaths);
        // The corner that closes the path takes no exact stop.
        if (!e || !f || !IsValidPath(*f) || e == f->VectorList.GetTail())
            return;
        // Flipping the bit makes a second click on the same corner take the stop away again.
        e->Opts ^= VectorFlag::ExactStop;
        view_.InvalidateMarker(e->X, e->Y);
        view_.MarkModified();
        return;
    }
    const Hit hit = HitAt(x, y, kOffsetPaths);
    if (!hit.Feature || !IsValidPath(*hit.Feature))
        return;
    CPartFeature& f = *hit.Feature;
    bool any = false;
    for (CVector* v : f.VectorList) {
        // A negative angle is passed over even when the limit is off, since 181 only lifts the
        // upper bound.
        const float angle = f.CornerAngleAt(v);
        if (angle >= 0 && angle <= maxAngle) {
            // Corners flip one by one and are not brought to a common state: stops of on, off, on
            // become off, on, off.
            v->Opts ^= VectorFlag::ExactStop;
            any = true;
        }
    }
    // No corner qualified, so the part is neither repainted nor marked modified.
    if (!any)
        return;
    // The loop may have flipped the last element too. Its stop is removed here to keep the rule of
    // the single-corner branch, that the corner closing the path has none.
    if (CVector* last = f.VectorList.GetTail())
        last->Opts &= uint16_t(~VectorFlag::ExactStop);
    Done(f);
}

// ---- Mode 6: corner loops ----

void CPartEditController::ClickCornerLoop(double x, double y)
{
    CSetupPane* pane = PulledPane(kModeCornerLoop);
    if (!pane)
        return;
    if (pane->SelectionMethod() == 0) {
        CFloatBox box;
        const int status =
            part_.ToggleCornerLoopAt(float(x), float(y), float(HitTolerance()), part_.CLAngle, part_.CLRadius, &box);
        // A loop can move the outline's limits, so the part's size is renewed first; UpdateExtents
        // then derives the document's extents from it.
        if (status == kStatusSuccess) {
            part_.UpdateSizeFromOutline();
            view_.UpdateExtents();
            view_.Invalidate(box);
            view_.MarkModified();
        } else if (status != kNoLoopChange) {
            Message(Text(status));
        }
        return;
    }
    const Hit hit = HitAt(x, y, kOffsetPaths);
    if (!hit.Feature || !IsValidPath(*hit.Feature))
        return;
    if (!hit.Feature->Outline) {
        constexpr int kCornerLoopsOnOutlineOnly = 758; // "Corner loops can only be added to exterior features."
        Message(Text(kCornerLoopsOnOutlineOnly));
        return;
    }
    // Only outlines get this far, so the edit can change the part's size and needs more than Done.
    if (hit.Feature->ToggleCornerLoopsOnPath(part_.Services(), part_.CLAngle, part_.CLRadius))
        DoneWithNewSize();
}

// ---- Mode 7: arc tolerance ----

void CPartEditController::ClickArcTolerance(double x, double y)
{
    CSetupPane* pane = PulledPane(kModeArcTolerance);
    if (!pane)
        return;
    const Hit hit = HitAt(x, y, kOffsetPaths);
    if (!hit.Feature || !hit.Element || (hit.Feature->Opt & FeatureFlag::CentrePierce))
        return;
    CPartFeature& f = *hit.Feature;
    const bool path = pane->SelectionMethod() == 1;
    // The arc whose tolerance the dialog starts from: the path's first arc, or the clicked element
    // if it is one. It stays null for a path of lines only or a clicked line, and then no dialog
    // opens.
    CVector* first = nullptr;
    if (path) {
        for (CVector* v : f.VectorList)
            if (v->IsArc()) {
                first = v;
                break;
            }
    } else if (hit.Element->IsArc()) {
        first = hit.Element;
    }
    if (!first)
        return;
    // An arc tolerance of 0 means the arc has none of its own, so the part's is offered: with 0 on
    // the arc and 0.005 on the part, the dialog opens at 0.005.
    double tolerance = first->ArcTol != 0 ? first->ArcTol : part_.ArcTol;
    const DialogEnd end = dialogs_.ArcTolerance(tolerance);
    if (end == DialogEnd::Cancel)
        return;
    // The special button stores 0, which puts the arc back on the part's tolerance.
    const float value = end == DialogEnd::Special ? 0.0f : float(tolerance);
    if (path) {
        for (CVector* v : f.VectorList)
            if (v->IsArc())
                v->ArcTol = value;
    } else {
        first->ArcTol = value;
    }
    Done(f);
}

// ---- Modes 8, 19 and 20: codes at intersections or after the lead-in ----

void CPartEditController::ToggleIntersectionCode(CPartFeature& f, CVector& element, uint16_t elementBit,
                                                 uint32_t pathBit)
{
    // The code has one place per path. At the path's start it is held as the path bit, so the
    // flags on elements are cleared and the bit flips; elsewhere the bit is cleared and the
    // element's flag toggles. The 181 passed for the angle stands for no limit, so corners are
    // cleared whatever their angle.
    if (EndsAt(element, f.X, f.Y)) {
        f.ClearCornerFlags(elementBit, 181);
        f.Opt ^= pathBit;
    } else {
        f.ToggleCornerFlagAt(elementBit, &element);
        f.Opt &= ~pathBit;
    }
    Done(f);
}

// Etch paths are left alone, and a path whose custom lead already brings M67 gets a message
// instead of a second one. Method 1 toggles the code at the clicked intersection, any other method
// the one after the lead-in.
void CPartEditController::ClickOptionalGas(double x, double y)
{
    CSetupPane* pane = PulledPane(kModeOptionalGas);
    if (!pane)
        return;
    const Hit hit = HitAt(x, y, kOffsetPaths);
    if (!hit.Feature || !IsValidPath(*hit.Feature) || IsEtch(*hit.Feature))
        return;
    CPartFeature& f = *hit.Feature;
    if (f.HasCustomLeadM67()) {
        Message(EditorString(EditorText::CustomLeadM67));
        return;
    }
    if (pane->SelectionMethod() == 1) {
        if (!hit.Element)
            return;
        ToggleIntersectionCode(f, *hit.Element, VectorFlag::M67, FeatureFlag::M67AfterLeadIn);
        return;
    }
    // Flags on elements go first, or the path would hold the code at a corner and after the
    // lead-in at once.
    f.ClearCornerFlags(VectorFlag::M67, 181);
    f.Opt ^= FeatureFlag::M67AfterLeadIn;
    Done(f);
}

// No pane is pulled here, as the clicked element alone decides where the code goes. A miss ends
// silently, while a custom lead with its own M45 is answered with a message.
void CPartEditController::ClickStandoff(double x, double y)
{
    const Hit hit = HitAt(x, y, kOffsetPaths);
    if (!hit.Feature || !hit.Element || !IsValidPath(*hit.Feature) || IsEtch(*hit.Feature))
        return;
    if (hit.Feature->HasCustomLeadM45()) {
        Message(EditorString(EditorText::CustomLeadM45));
        return;
    }
    ToggleIntersectionCode(*hit.Feature, *hit.Element, VectorFlag::M45, FeatureFlag::M45AfterLeadIn);
}

// Works like the other intersection codes, except that open cut paths need their two ends handled
// before the common toggle.
void CPartEditController::ClickDynamicGas(double x, double y)
{
    Hit hit = HitAt(x, y, kOffsetPaths);
    if (!hit.Feature)
        return;
    CPartFeature& f = *hit.Feature;
    if (f.Open && !IsEtch(f) && !(f.Opt & FeatureFlag::Text)) {
        // An open path need not have an element ending at its start, so ToggleIntersectionCode
        // could not recognise that point. The click's own distance from the start is measured
        // instead, and within the tolerance the path bit flips.
        if (std::hypot(x - f.X, y - f.Y) <= HitTolerance()) {
            f.ClearCornerFlags(VectorFlag::M68, 181);
            f.Opt ^= FeatureFlag::M68AfterLeadIn;
            Done(f);
            return;
        }
        // The end of an open path is no intersection, since no element follows it. Dropping the
        // hit makes the click do nothing there.
        if (hit.Element == f.VectorList.GetTail())
            hit.Element = nullptr;
    }
    if (!hit.Element || (f.Opt & FeatureFlag::CentrePierce))
        return;
    ToggleIntersectionCode(f, *hit.Element, VectorFlag::M68, FeatureFlag::M68AfterLeadIn);
}

// ---- Mode 9: servo hold ----

void CPartEditController::ClickServoHold(double x, double y)
{
    auto* pane = PulledPane<CServoPane>(kModeServoHold);
    if (!pane)
        return;
    const Hit hit = HitAt(x, y, kOffsetPaths);
    if (!hit.Feature || !IsValidPath(*hit.Feature))
        return;
    CPartFeature& f = *hit.Feature;
    const bool m38 = pane->Code() == 1;
    // Placement 2 is the clicked intersection, 1 is after the pierce, and any other value is after
    // the lead-in.
    const int placement = pane->SelectionMethod();
    const uint16_t both = VectorFlag::M36 | VectorFlag::M38;
    CVector* leadEnd = f.Lead.LeadIn.GetTail();
    // The last element of the lead-in can carry a code as well, so it is cleared along with the
    // path's corners. leadEnd is null when there is no lead-in.
    auto clearAll = [&] {
        f.ClearCornerFlags(both, 181);
        if (leadEnd)
            leadEnd->Opts &= uint16_t(~both);
    };
    // The P value is stored only when the bit goes on; switching the hold off leaves the old value
    // on the path.
    auto toggleM38 = [&](uint32_t bit) {
        f.Opt ^= bit;
        if (f.Opt & bit)
            f.M38P = pane->PValue();
    };
    // Everything but the chosen bit is cleared, and that bit flips. Take a path with
    // M36AfterLeadIn and a click for M38 after the pierce: the M36 bits and M38AfterLeadIn go,
    // M38AfterPierce comes on and P is stored. The same click again flips M38AfterPierce off and
    // leaves no hold.
    if (placement != 2) {
        clearAll();
        if (m38) {
            f.Opt &= ~(FeatureFlag::M36AfterLeadIn | FeatureFlag::M36AfterPierce);
            if (placement == 1) {
                f.Opt &= ~FeatureFlag::M38AfterLeadIn;
                toggleM38(FeatureFlag::M38AfterPierce);
            } else {
                f.Opt &= ~FeatureFlag::M38AfterPierce;
                toggleM38(FeatureFlag::M38AfterLeadIn);
            }
        } else {
            f.Opt &= ~(FeatureFlag::M38AfterLeadIn | FeatureFlag::M38AfterPierce);
            if (placement == 1) {
                f.Opt &= ~FeatureFlag::M36AfterLeadIn;
                f.Opt ^= FeatureFlag::M36AfterPierce;
            } else {
                f.Opt &= ~FeatureFlag::M36AfterPierce;
                f.Opt ^= FeatureFlag::M36AfterLeadIn;
            }
        }
        Done(f);
        return;
    }
    CVector* e = hit.Element;
    if (!e)
        return;
    const uint16_t own = m38 ? VectorFlag::M38 : VectorFlag::M36;
    if (leadEnd && EndsAt(*leadEnd, e->X, e->Y)) {
        // The lead-in's junction with the path: the code sits on the lead-in's last element, which
        // only a custom lead-in keeps once the path's codes are cleared.
        leadEnd->Opts &= uint16_t(~(both & ~own));
        leadEnd->Opts ^= own;
        if (m38)
            f.M38P = pane->PValue();
        f.ClearCornerFlags(both, 181);
        f.Opt &= ~(FeatureFlag::M36AfterLeadIn | FeatureFlag::M38AfterLeadIn);
    } else if (EndsAt(*e, f.X, f.Y)) {
        // This element closes the path at its start, so the hold is kept as an after-lead-in bit
        // of the path and not as a flag on the element.
        clearAll();
        if (m38) {
            f.Opt &= ~FeatureFlag::M36AfterLeadIn;
            toggleM38(FeatureFlag::M38AfterLeadIn);
        } else {
            f.Opt &= ~FeatureFlag::M38AfterLeadIn;
            f.Opt ^= FeatureFlag::M36AfterLeadIn;
        }
    } else {
        // Only the other code is cleared from the corners beforehand. Clearing this one too would
        // wipe the clicked element's flag, and the toggle could then switch it on but not off.
        f.ClearCornerFlags(uint16_t(both & ~own), 181);
        f.ToggleCornerFlagAt(own, e);
        if (m38)
            f.M38P = pane->PValue();
        if (leadEnd)
            leadEnd->Opts &= uint16_t(~both);
        f.Opt &= ~(FeatureFlag::M36AfterLeadIn | FeatureFlag::M38AfterLeadIn);
    }
    Done(f);
}

// ---- Mode 10: ramped start and end ----

void CPartEditController::ClickRamps(double x, double y)
{
    auto* pane = PulledPane<CRampPane>(kModeRampedStart);
    if (!pane)
        return;
    const Hit hit = HitAt(x, y, kOffsetPaths);
    if (!hit.Feature || !IsValidPath(*hit.Feature))
        return;
    CPartFeature& f = *hit.Feature;
    // 0 edits the start ramp, 1 the end ramp, and 2 both in turn.
    const int choice = pane->SelectionMethod();
    bool changed = false;
    if (choice == 0 || choice == 2) {
        // The dialog opens with the path's own ramp if it has one, otherwise with the ramp the
        // pane still holds.
        if (f.RampStart)
            pane->StartRamp = *f.RampStart;
        const DialogEnd end = dialogs_.EditRamp(pane->StartRamp, CRampEditModel::kRampedStart, true);
        // Cancelling here ends the whole click, so with choice 2 the end dialog does not appear.
        if (end == DialogEnd::Cancel)
            return;
        if (end == DialogEnd::Special) {
            f.RemoveRampStart();
        } else {
            // A confirmed ramp is also kept in the settings; removing one leaves the settings as
            // they were.
            settings_.RampedStart = pane->StartRamp;
            f.SetRampStart(pane->StartRamp);
        }
        changed = true;
    }
    if (choice == 1 || choice == 2) {
        if (f.RampEnd)
            pane->EndRamp = *f.RampEnd;
        const DialogEnd end = dialogs_.EditRamp(pane->EndRamp, CRampEditModel::kRampedEnd, true);
        // A cancelled end does not return as a cancelled start does, because a start changed just
        // before must still reach Done.
        if (end == DialogEnd::Ok) {
            settings_.RampedEnd = pane->EndRamp;
            f.SetRampEnd(pane->EndRamp);
            changed = true;
        } else if (end == DialogEnd::Special) {
            f.RemoveRampEnd();
            changed = true;
        }
    }
    // A start confirmed before the end was cancelled stays, and is kept.
    if (changed)
        Done(f);
}

// ---- Mode 11: corner ramping ----

bool CPartEditController::EditCornerRamps(const std::vector<CVector*>& elements)
{
    auto* pane = dynamic_cast<CCornerRampPane*>(view_.Pane(kModeCornerRamp));
    if (!pane || elements.empty())
        return false;
    // Both dialogs are answered before an element is touched, so cancelling the second leaves the
    // path as it was. The ramp into the corner has by then been kept in the settings.
    if (dialogs_.EditRamp(pane->InRamp, CRampEditModel::kIntoCorner, false) == DialogEnd::Cancel)
        return false;
    settings_.CornerRampIn = pane->InRamp;
    const DialogEnd end = dialogs_.EditRamp(pane->OutRamp, CRampEditModel::kOutOfCorner, true);
    if (end == DialogEnd::Cancel)
        return false;
    for (CVector* e : elements) {
        // The remove button is on the second dialog only, but it takes away both ramps and the
        // flag of each element.
        if (end == DialogEnd::Special) {
            e->RemoveRamps();
            e->Opts &= uint16_t(~VectorFlag::CornerRamp);
        } else {
            e->SetRamps(pane->InRamp, pane->OutRamp);
        }
    }
    if (end != DialogEnd::Special)
        settings_.CornerRampOut = pane->OutRamp;
    return true;
}

void CPartEditController::ClickCornerRamps(double x, double y)
{
    auto* pane = PulledPane<CCornerRampPane>(kModeCornerRamp);
    if (!pane)
        return;
    const Hit hit = HitAt(x, y, kOffsetPaths);
    if (!hit.Feature || !IsValidPath(*hit.Feature))
        return;
    CPartFeature& f = *hit.Feature;
    const int maxAngle = CornerRampAngle();
    // Decides which elements may take a corner ramp. The last one is ruled out, and with the limit
    // off the angle is not measured, so an element with a negative angle qualifies too, unlike for
    // exact stops.
    auto qualifies = [&](const CVector* v) {
        if (v == f.VectorList.GetTail())
            return false;
        if (!part_.CornerRampUseAngle)
            return true;
        const float a = f.CornerAngleAt(v);
        return a >= 0 && a <= maxAngle;
    };
    std::vector<CVector*> elements;
    if (pane->SelectionMethod() == 0) {
        // The hit element must belong to this path's own list, because the tail and angle tests
        // are made against that list.
        if (!hit.Element || !f.ContainsElement(hit.Element) || !qualifies(hit.Element))
            return;
        // An element that already has both ramps lends them to the dialogs as starting values. For
        // a whole path the dialogs start from what the pane holds.
        if ((hit.Element->Opts & VectorFlag::CornerRamp) && hit.Element->RampIn && hit.Element->RampOut) {
            pane->InRamp = *hit.Element->RampIn;
            pane->OutRamp = *hit.Element->RampOut;
        }
        elements.push_back(hit.Element);
    } else {
        for (CVector* v : f.VectorList)
            if (qualifies(v))
                elements.push_back(v);
    }
    if (EditCornerRamps(elements))
        Done(f);
}

// ---- Mode 12: start of cut ----

void CPartEditController::ClickStartOfCut(double x, double y)
{
    const Hit hit = HitAt(x, y, kOffsetPaths);
    if (!hit.Feature)
        return;
    CPartFeature& f = *hit.Feature;
    const auto& services = part_.Services();
    // Both answers are read before a setter runs, so the choice below rests on the pierce the path
    // had at the click.
    const bool t3 = f.UsesPierceT3(services);
    const bool t2 = f.UsesPierceT2(services);
    // With rapid pierce, clicks cycle through three types: T2 goes to T3, T3 to T1, and anything
    // else to T2. Without it the click only swaps T3 and T1, and a path on T2 goes to T3.
    if (config_.RapidPierce) {
        if (t3)
            f.SetPierceT1();
        else if (t2)
            f.SetPierceT3();
        else
            f.SetPierceT2();
    } else if (config_.IsFullFeatureControl() || config_.MacroExecutor) {
        if (t3)
            f.SetPierceT1();
        else
            f.SetPierceT3();
    } else {
        // Neither option is configured, so the pierce stays and Done is skipped.
        return;
    }
    Done(f);
}

// ---- Modes 21, 24 and 26: path codes ----

void CPartEditController::ClickPathFlag(double x, double y, int offsets, uint32_t flag)
{
    const Hit hit = HitAt(x, y, offsets);
    if (!hit.Feature)
        return;
    CPartFeature& f = *hit.Feature;
    // The optional stop is a plain bit, while M37 and M130 go through their own set and clear
    // calls. The last branch takes whatever flag is left and treats it as M130, so another flag
    // needs a case of its own before it.
    if (flag == FeatureFlag::OptionalStop) {
        if (!IsValidPath(f))
            return;
        f.Opt ^= flag;
    } else if (flag == FeatureFlag::M37) {
        if (!IsValidPath(f))
            return;
        if (f.Opt & flag)
            f.ClearM37();
        else
            f.SetM37();
    } else {
        if (f.Opt & flag)
            f.ClearM130();
        else
            f.SetM130();
    }
    Done(f);
}

// ---- Mode 22: centre pierce ----

void CPartEditController::ClickCentrePierce(double x, double y)
{
    const Hit hit = HitAt(x, y, kOwnPaths);
    if (!hit.Feature || (hit.Feature->Opt & FeatureFlag::Text) || hit.Feature->HasOffsetFeatures())
        return;
    CPartFeature& f = *hit.Feature;
    const CFloatBox before = f.Extents;
    // Either call returns 0 when it changed nothing, and the click then ends without a repaint.
    const bool changed =
        (f.Opt & FeatureFlag::CentrePierce) ? f.ClearCenterPierce() != 0 : f.SetCenterPierce(part_.Services()) != 0;
    if (!changed)
        return;
    f.UpdateExtents(part_.Services(), false, true);
    view_.Invalidate(before);
    Done(f);
}

// ---- Mode 23: offsets ----

void CPartEditController::ClickOffset(double x, double y)
{
    const Hit hit = HitAt(x, y, kOwnPaths);
    if (!hit.Feature || !IsValidPath(*hit.Feature) || hit.Feature->Open)
        return;
    CPartFeature& f = *hit.Feature;
    // An existing offset is offered as it is. Otherwise the last one entered is offered with its
    // sign set by the side: 0.1 is proposed as 0.1 on an outline and as -0.1 on any other closed
    // path.
    double value = f.HasOffsetFeatures() ? f.Offset : (f.Outline ? std::fabs(lastOffset_) : -std::fabs(lastOffset_));
    const DialogEnd end = dialogs_.FeatureOffset(value);
    if (end == DialogEnd::Cancel)
        return;
    if (end == DialogEnd::Special) {
        f.DropOffsetFeatures(part_.Services());
    } else {
        lastOffset_ = value;
        f.SetOffset(part_.Services(), float(value));
    }
    // Offsetting the outline can change the part's size, and so can dropping its offset.
    DoneWithNewSize();
}

// ---- Mode 25: feedrates ----

void CPartEditController::ClickFeedrate(double x, double y)
{
    CSetupPane* pane = PulledPane(kModeFeedrate);
    if (!pane)
        return;
    const Hit hit = HitAt(x, y, kOwnPaths);
    if (!hit.Feature || (hit.Feature->Opt & FeatureFlag::CentrePierce))
        return;
    CPartFeature& f = *hit.Feature;
    // Method 1 sets the feed of the clicked element, any other method that of the whole path.
    if (pane->SelectionMethod() == 1) {
        if (!hit.Element)
            return;
        int feed = hit.Element->F;
        const DialogEnd end = dialogs_.Feedrate(feed);
        if (end == DialogEnd::Cancel)
            return;
        // Having no feed of its own is written differently at the two levels: kProcessFeed on an
        // element, 0 on a path.
        hit.Element->F = int16_t(end == DialogEnd::Ok ? feed : kProcessFeed);
    } else {
        int feed = f.Feedrate;
        const DialogEnd end = dialogs_.Feedrate(feed);
        if (end == DialogEnd::Cancel)
            return;
        f.Feedrate = end == DialogEnd::Ok ? feed : 0;
    }
    Done(f);
}

// ---- Mode 27: dwells ----

void CPartEditController::ClickDwell(double x, double y)
{
    const Hit hit = HitAt(x, y, kOffsetPaths);
    if (!hit.Feature || !hit.Element || !IsValidPath(*hit.Feature))
        return;
    double seconds = hit.Element->Dwell;
    const DialogEnd end = dialogs_.Dwell(seconds);
    if (end == DialogEnd::Cancel)
        return;
    // The special button stores 0, which means no dwell.
    hit.Element->Dwell = end == DialogEnd::Ok ? float(seconds) : 0.0f;
    Done(*hit.Feature);
}

} // namespace tarnex::partedit
