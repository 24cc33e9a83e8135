// The part editor's selection windows: the mode's edit on every path or element wholly inside.

#include "partedit/editor/PartEditController.h"

#include "config/LaserReg.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/PartServices.h"
#include "part/Vector.h"
#include "partedit/dialogs/RampEditModel.h"
#include "partedit/editor/EditModes.h"
#include "partedit/editor/GeneralPanes.h"
#include "partedit/editor/MarkerPanes.h"

#include <cmath>

namespace tarnex::partedit {

namespace {

// A path is in the window when its whole extents are; excluded paths never are.
bool InWindow(const CPartFeature& f, const CFloatBox& box) { return !f.IsExcluded() && f.IsInBox(box); }

} // namespace

// Runs the window edit of the current mode and does nothing while running_ is set. A false
// PullPane() drops the window in the modes that ask for it; lead-in, centre pierce and offset do
// not ask. For corner radius and exact stop the part does the whole edit itself, and the view is
// redrawn and marked modified only when the part reports a change. A mode without a case here
// ignores the window.
void CPartEditController::Window(const CFloatBox& box)
{
    if (running_)
        return;
    switch (view_.Mode()) {
    case kModeProcess:
        if (view_.PullPane())
            WindowProcess(box);
        return;
    case kModeLeadIn:
        // The cast gives null for a missing pane or one of another type, so the window works only
        // with a lead-in pane that is out of its tab mode.
        if (auto* pane = dynamic_cast<CLeadInPane*>(view_.Pane(kModeLeadIn)); pane && !pane->TabMode())
            WindowLeads(box);
        return;
    case kModeCornerRadius:
        if (view_.PullPane() && part_.ToggleCornerRadiiInBox(box, part_.CRAngle, part_.CRRadius, part_.CRLength)) {
            view_.Invalidate(box);
            view_.MarkModified();
        }
        return;
    case kModeExactStop:
        if (view_.PullPane() && part_.ToggleCornerFlagsInBox(VectorFlag::ExactStop, box, int(ExactStopAngle()))) {
            view_.Invalidate(box);
            view_.MarkModified();
        }
        return;
    case kModeArcTolerance:
        if (view_.PullPane())
            WindowArcTolerance(box);
        return;
    case kModeServoHold:
        if (view_.PullPane())
            WindowServoHold(box);
        return;
    case kModeRampedStart:
        if (view_.PullPane())
            WindowRamps(box);
        return;
    case kModeCornerRamp:
        if (view_.PullPane())
            WindowCornerRamps(box);
        return;
    case kModeCenterPierce:
        WindowCentrePierce(box);
        return;
    case kModeOffset:
        WindowOffsets(box);
        return;
    case kModeFeedrate:
        if (view_.PullPane())
            WindowFeedrates(box);
        return;
    default:
        return;
    }
}

// With the ignore choice set, paths in the window move from Features to Ignore. Otherwise they
// take the pane's process, and an ignored path that takes it moves back to Features. Centre-pierce
// paths are left alone either way.
void CPartEditController::WindowProcess(const CFloatBox& box)
{
    auto* pane = dynamic_cast<CPathPane*>(view_.Pane(kModeProcess));
    if (!pane)
        return;
    const auto& services = part_.Services();
    bool changed = false;
    if (pane->IsIgnoreSelected()) {
        // The paths are gathered first because RemoveAt changes Features, which must not happen
        // while the loop walks it.
        std::vector<CPartFeature*> moving;
        for (CPartFeature* f : part_.Features)
            if (InWindow(*f, box) && !(f->Opt & FeatureFlag::CentrePierce))
                moving.push_back(f);
        for (CPartFeature* f : moving) {
            // The old extents are invalidated and the offset features and area settled while the
            // path is still in Features; only then does the same pointer pass to the Ignore list.
            view_.Invalidate(f->Extents);
            f->ClearOffsetFeatures();
            part_.AdjustArea(*f, false);
            part_.Ignore.AddTail(part_.Features.RemoveAt(part_.Features.Find(f)));
            changed = true;
        }
        if (changed)
            view_.MarkModified();
        return;
    }
    const int process = pane->CurrentProcess();
    const bool segments = pane->SelectionMethod() == 1;
    // Returns true when the path or one of its elements took the process; the callers redraw, move
    // or count the path on that answer alone.
    auto setItem = [&](CPartFeature& f) {
        if (f.Opt & FeatureFlag::CentrePierce)
            return false;
        // A path wholly inside takes the process as a whole, even with the segment choice. Its
        // elements lose their ProcessChange mark first, so that no earlier segment choice stays
        // flagged against the path's new process.
        if (InWindow(f, box)) {
            for (CVector* v : f.VectorList)
                v->Opts &= uint16_t(~VectorFlag::ProcessChange);
            f.SetProcess(services, process);
            return true;
        }
        if (!segments)
            return false;
        bool any = false;
        // An element counts as inside when both its start and end points are; the points between
        // are not tested, so an arc that bulges out of the box is still marked.
        auto mark = [&](CVector& v, float sx, float sy) {
            if (box.Contains(sx, sy) && box.Contains(v.X, v.Y)) {
                v.Process = uint8_t(process);
                v.Opts |= VectorFlag::ProcessChange;
                any = true;
            }
        };
        // Lead-in elements hold only their end points, so the start is carried along: first the
        // lead's start point, then the end of the element before. Custom lead-ins are passed over
        // here.
        if (!f.Lead.CustomLeadIn) {
            float sx = f.Lead.LeadInStartX, sy = f.Lead.LeadInStartY;
            for (CVector* v : f.Lead.LeadIn) {
                mark(*v, sx, sy);
                sx = v->X;
                sy = v->Y;
            }
        }
        f.ForEachElement(mark);
        return any;
    };
    for (CPartFeature* f : part_.Features)
        if (setItem(*f)) {
            view_.Invalidate(f->Extents);
            changed = true;
        }
    // Ignored paths come after the loop over Features, so a path moved back is not handled twice.
    // They too are gathered before the move, as RemoveAt changes the list being walked. With the
    // segment choice one marked element is enough to bring the whole path back.
    std::vector<CPartFeature*> back;
    for (CPartFeature* f : part_.Ignore)
        if (setItem(*f))
            back.push_back(f);
    for (CPartFeature* f : back) {
        part_.Features.AddTail(part_.Ignore.RemoveAt(part_.Ignore.Find(f)));
        part_.AdjustArea(*f, true);
        view_.Invalidate(f->Extents);
        changed = true;
    }
    if (CPartFeature* o = part_.ActiveOutline(); o && setItem(*o)) {
        view_.Invalidate(o->Extents);
        changed = true;
    }
    if (changed)
        view_.MarkModified();
}

// Gathers closed, non-etch paths and the active outline, asks once for the lead values and applies
// them to all of them. The outline is added last, so its leads fill the dialog only when no other
// path qualifies.
void CPartEditController::WindowLeads(const CFloatBox& box)
{
    std::vector<CPartFeature*> paths;
    const auto& services = part_.Services();
    for (CPartFeature* f : part_.Features)
        if (!f->Open && !f->IsEtchProcess(services) && InWindow(*f, box))
            paths.push_back(f);
    CPartFeature* o = part_.ActiveOutline();
    if (o && InWindow(*o, box))
        paths.push_back(o);
    if (paths.empty())
        return;
    const CPartFeature& first = *paths.front();
    CLeadEditValues values;
    values.InLength = first.Lead.LeadInLength;
    values.InAngle = first.Lead.LeadInAngle;
    values.InFeed = first.Lead.LeadFeed;
    values.InExact = first.Lead.LeadInExact;
    values.CustomIn = first.Lead.CustomLeadIn;
    values.InName = first.Lead.LeadInName;
    values.OutLength = first.Lead.LeadOutLength;
    values.OutAngle = first.Lead.LeadOutAngle;
    values.CustomOut = first.Lead.CustomLeadOut;
    values.OutName = first.Lead.LeadOutName;
    if (!dialogs_.EditLeadsSimple(values))
        return;
    // Invalidated before the leads change, while Extents still describes what is on screen; new,
    // shorter leads could otherwise leave the old ones drawn.
    for (CPartFeature* f : paths)
        view_.Invalidate(f->Extents);
    ApplyLeads(paths, values);
    part_.UpdateRapidClearances();
    DoneAll();
}

void CPartEditController::WindowArcTolerance(const CFloatBox& box)
{
    CVector* first = part_.FindArcInBox(box);
    if (!first)
        return;
    // An arc with tolerance 0 has none of its own and shows the part's: with 0 on the arc and
    // 0.002 on the part the dialog opens at 0.002. The special answer writes 0 to the arcs, which
    // puts them back on the part's value.
    double tolerance = first->ArcTol != 0 ? first->ArcTol : part_.ArcTol;
    const DialogEnd end = dialogs_.ArcTolerance(tolerance);
    if (end == DialogEnd::Cancel)
        return;
    part_.SetArcTolInBox(box, end == DialogEnd::Special ? 0.0f : float(tolerance));
    view_.Invalidate(box);
    view_.MarkModified();
}

void CPartEditController::WindowServoHold(const CFloatBox& box)
{
    auto* pane = dynamic_cast<CServoPane*>(view_.Pane(kModeServoHold));
    // Method 2 picks single intersections, which a window does not edit; methods 0 and 1 go on
    // with whole paths.
    if (!pane || pane->SelectionMethod() == 2)
        return;
    const bool m38 = pane->Code() == 1;
    const bool afterPierce = pane->SelectionMethod() == 1;
    const uint16_t both = VectorFlag::M36 | VectorFlag::M38;
    const uint32_t four = FeatureFlag::M36AfterPierce | FeatureFlag::M38AfterPierce | FeatureFlag::M36AfterLeadIn |
                          FeatureFlag::M38AfterLeadIn;
    bool changed = false;
    for (CPartFeature* f : part_.Features) {
        if (!IsValidPath(*f) || !InWindow(*f, box))
            continue;
        // Both codes are taken off the corners and off the last lead-in element first, so the
        // path-level flags set below are what remains. An empty lead-in has no tail, hence the
        // null test.
        f->ClearCornerFlags(both, 181);
        if (CVector* leadEnd = f->Lead.LeadIn.GetTail())
            leadEnd->Opts &= uint16_t(~both);
        if (m38) {
            // Each branch clears the other code's flags before touching its own, so a path does
            // not end up with M36 and M38 together.
            f->Opt &= ~(FeatureFlag::M36AfterLeadIn | FeatureFlag::M36AfterPierce);
            const uint32_t bit = afterPierce ? FeatureFlag::M38AfterPierce : FeatureFlag::M38AfterLeadIn;
            // Works as a toggle: a first window sets the flag and stores the pane's P value, and a
            // second one with the same choice finds the flag and clears all four.
            if (!(f->Opt & bit)) {
                f->Opt |= bit;
                f->M38P = pane->PValue();
            } else {
                f->Opt &= ~four;
            }
        } else {
            f->Opt &= ~(FeatureFlag::M38AfterLeadIn | FeatureFlag::M38AfterPierce);
            f->Opt ^= afterPierce ? FeatureFlag::M36AfterPierce : FeatureFlag::M36AfterLeadIn;
        }
        changed = true;
    }
    if (changed)
        DoneAll();
}

// Asks for the start ramp, the end ramp or both, and touches the paths only after every dialog
// needed has been answered. Cancelling either one leaves all paths as they were.
void CPartEditController::WindowRamps(const CFloatBox& box)
{
    auto* pane = dynamic_cast<CRampPane*>(view_.Pane(kModeRampedStart));
    if (!pane)
        return;
    std::vector<CPartFeature*> paths;
    // The outline goes in first, so when it lies in the window its ramps are the ones the dialogs
    // open with.
    if (CPartFeature* o = part_.ActiveOutline(); o && InWindow(*o, box))
        paths.push_back(o);
    for (CPartFeature* f : part_.Features)
        if (InWindow(*f, box))
            paths.push_back(f);
    if (paths.empty())
        return;
    const CPartFeature& first = *paths.front();
    // A ramp the first path already has is copied to the pane for editing; without one the pane
    // keeps the ramp it last held.
    if (first.RampStart)
        pane->StartRamp = *first.RampStart;
    if (first.RampEnd)
        pane->EndRamp = *first.RampEnd;
    const int choice = pane->SelectionMethod();
    // Method 0 edits the start, 1 the end and 2 both, so with 2 the dialogs come one after the
    // other.
    const bool start = choice == 0 || choice == 2, end = choice == 1 || choice == 2;
    DialogEnd startEnd = DialogEnd::Cancel, endEnd = DialogEnd::Cancel;
    if (start) {
        startEnd = dialogs_.EditRamp(pane->StartRamp, CRampEditModel::kRampedStart, true);
        if (startEnd == DialogEnd::Cancel)
            return;
        settings_.RampedStart = pane->StartRamp;
    }
    if (end) {
        endEnd = dialogs_.EditRamp(pane->EndRamp, CRampEditModel::kRampedEnd, true);
        if (endEnd == DialogEnd::Cancel)
            return;
        settings_.RampedEnd = pane->EndRamp;
    }
    for (CPartFeature* f : paths) {
        if (start) {
            if (startEnd == DialogEnd::Special)
                f->RemoveRampStart();
            else
                f->SetRampStart(pane->StartRamp);
        }
        if (end) {
            if (endEnd == DialogEnd::Special)
                f->RemoveRampEnd();
            else
                f->SetRampEnd(pane->EndRamp);
        }
    }
    DoneAll();
}

void CPartEditController::WindowCornerRamps(const CFloatBox& box)
{
    // Corners are picked one by one by their own position, so a path that is only partly in the
    // window still gives the corners that lie inside.
    const int maxAngle = CornerRampAngle();
    std::vector<CVector*> elements;
    auto collect = [&](CPartFeature& f) {
        if (!IsValidPath(f))
            return;
        for (CVector* v : f.VectorList) {
            // A corner sits at an element's end point. The last element is skipped, as no element
            // follows it in the list to form a corner with.
            if (v == f.VectorList.GetTail() || !box.Contains(v->X, v->Y))
                continue;
            if (part_.CornerRampUseAngle) {
                // With the angle limit on, a negative result or one above the limit is passed
                // over: at a limit of 90 a corner of 45 is taken and one of 120 is not.
                const float a = f.CornerAngleAt(v);
                if (a < 0 || a > maxAngle)
                    continue;
            }
            elements.push_back(v);
        }
    };
    for (CPartFeature* f : part_.Features)
        collect(*f);
    if (CPartFeature* o = part_.ActiveOutline())
        collect(*o);
    if (EditCornerRamps(elements))
        DoneAll();
}

void CPartEditController::WindowCentrePierce(const CFloatBox& box)
{
    bool changed = false;
    for (CPartFeature* f : part_.Features) {
        if ((f->Opt & FeatureFlag::Text) || !InWindow(*f, box))
            continue;
        // Each path is toggled by its own state, so a window over a mixed set turns some on and
        // others off. A zero result means nothing changed, and the extents are then left alone.
        const bool toggled = (f->Opt & FeatureFlag::CentrePierce) ? f->ClearCenterPierce() != 0
                                                                  : f->SetCenterPierce(part_.Services()) != 0;
        if (toggled)
            f->UpdateExtents(part_.Services(), false, true);
        changed = toggled || changed;
    }
    if (changed)
        DoneAll();
}

void CPartEditController::WindowOffsets(const CFloatBox& box)
{
    std::vector<CPartFeature*> paths;
    for (CPartFeature* f : part_.Features)
        if (IsValidPath(*f) && !f->Open && InWindow(*f, box))
            paths.push_back(f);
    if (paths.empty())
        return;
    // Opens with the first path's offset if it has offset features, else with the size of the last
    // one entered: a lastOffset_ of -0.5 is offered as 0.5. Only an Ok answer is remembered for
    // next time.
    double value = paths.front()->HasOffsetFeatures() ? paths.front()->Offset : std::fabs(lastOffset_);
    const DialogEnd end = dialogs_.FeatureOffset(value);
    if (end == DialogEnd::Cancel)
        return;
    if (end == DialogEnd::Ok)
        lastOffset_ = value;
    for (CPartFeature* f : paths) {
        if (end == DialogEnd::Special)
            f->DropOffsetFeatures(part_.Services());
        else
            f->SetOffset(part_.Services(), float(value));
    }
    DoneAll();
}

void CPartEditController::WindowFeedrates(const CFloatBox& box)
{
    CSetupPane* pane = view_.Pane(kModeFeedrate);
    if (!pane)
        return;
    CPartFeature* o = part_.ActiveOutline();
    // Method 1 sets the feed on single elements whose two end points are inside; the other choice,
    // further down, sets it on whole paths.
    if (pane->SelectionMethod() == 1) {
        int feed = kProcessFeed;
        const DialogEnd end = dialogs_.Feedrate(feed);
        if (end == DialogEnd::Cancel)
            return;
        const int16_t value = int16_t(end == DialogEnd::Ok ? feed : kProcessFeed);
        bool changed = false;
        auto set = [&](CPartFeature& f) {
            bool any = false;
            f.ForEachElement([&](CVector& v, float sx, float sy) {
                if (box.Contains(sx, sy) && box.Contains(v.X, v.Y) && !(f.Opt & FeatureFlag::CentrePierce)) {
                    // The old feed is compared before it is overwritten; the other way round no
                    // change would ever be seen, and the path would be neither redrawn nor marked.
                    any = any || v.F != value;
                    v.F = value;
                }
            });
            if (any) {
                view_.Invalidate(f.Extents);
                changed = true;
            }
        };
        for (CPartFeature* f : part_.Features)
            set(*f);
        if (o)
            set(*o);
        if (changed)
            view_.MarkModified();
        return;
    }
    std::vector<CPartFeature*> paths;
    for (CPartFeature* f : part_.Features)
        if (InWindow(*f, box))
            paths.push_back(f);
    const bool outlineIn = o && InWindow(*o, box);
    // Past this test either the outline is inside or paths has an entry, which is what makes both
    // sides of the choice below valid.
    if (!outlineIn && paths.empty())
        return;
    // The outline gives the first value whenever it is inside.
    int feed = outlineIn ? o->Feedrate : paths.front()->Feedrate;
    const DialogEnd end = dialogs_.Feedrate(feed);
    if (end == DialogEnd::Cancel)
        return;
    // The special answer stores 0 on whole paths, where the element branch above stores
    // kProcessFeed.
    const int value = end == DialogEnd::Ok ? feed : 0;
    for (CPartFeature* f : paths)
        f->Feedrate = value;
    if (outlineIn)
        o->Feedrate = value;
    DoneAll();
}

} // namespace tarnex::partedit
