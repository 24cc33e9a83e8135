// The part editor's clicks in the general modes and what every click, window and command shares.

#include "partedit/editor/PartEditController.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/PartServices.h"
#include "part/Vector.h"
#include "partedit/editor/EditModes.h"
#include "partedit/editor/EditorTexts.h"
#include "partedit/editor/GeneralPanes.h"
#include "partedit/editor/MarkerPanes.h"
#include "platform/Interaction.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"
#include "platform/Transform2D.h"

#include <cmath>
#include <numbers>

namespace tarnex::partedit {

namespace {

// The position of a feature in a list, 1-based; 0 when it is not there.
int PositionOf(const CTypedPtrList<CPartFeature>& list, const CPartFeature* f)
{
    // Compares addresses, so an equal copy of a path is not found.
    int n = 1;
    for (const CPartFeature* p : list) {
        if (p == f)
            return n;
        ++n;
    }
    return 0;
}

// Moves a feature of the list so that it becomes number `number` (1-based).
void MoveToNumber(CTypedPtrList<CPartFeature>& list, CPartFeature* f, int number)
{
    POSITION pos = list.Find(f);
    // A path outside the list, such as the outline, is left alone.
    if (!pos)
        return;
    std::unique_ptr<CPartFeature> owned = list.RemoveAt(pos);
    if (number <= 1) {
        list.AddHead(std::move(owned));
        return;
    }
    // The index is taken after the removal. Moving D to number 3 in A B C D leaves A B C, index 1
    // is B, and inserting after it gives A B D C. A number past the end finds no position and the
    // path goes last.
    POSITION after = list.FindIndex(number - 2);
    if (!after)
        list.AddTail(std::move(owned));
    else
        list.InsertAfter(after, std::move(owned));
}

// The live changes of the lead dialog on its path, each repainting the old and the new area.
class CFeatureLeadPreview final : public ILeadPreview {
public:
    CFeatureLeadPreview(CPart& part, CPartFeature& f, IEditorView& view) : part_(part), f_(f), view_(view) {}
    void ApplyLeadIn(double length, int angle, int exact, int16_t feed) override
    {
        Change([&] { f_.ApplyLeadIn(part_.Services(), length, angle, feed, exact); });
    }
    void ApplyCustomLeadIn(const CString& name) override
    {
        // The status is dropped while previewing; ApplyLeads applies the file again once the
        // dialog is accepted and reports a failure then.
        Change([&] { f_.ApplyCustomLeadIn(part_.Services(), name, 1); });
    }
    void ApplyLeadOut(double length, int angle) override
    {
        Change([&] { f_.ApplyLeadOut(part_.Services(), float(length), angle); });
    }
    void ApplyCustomLeadOut(const CString& name) override
    {
        Change([&] { f_.ApplyCustomLeadOut(part_.Services(), name, 1); });
    }
    void MoveLead(bool counterClockwise, double distance) override
    {
        // Direction is relative to the path: on a clockwise path (CCW 0) a counter-clockwise move
        // is backward and a clockwise one forward.
        Change([&] {
            // Counter-clockwise is forward along a counter-clockwise path.
            if (counterClockwise == (f_.CCW != 0))
                f_.MoveStartForward(distance);
            else
                f_.MoveStartBackward(distance);
            part_.UpdateRapidClearances();
        });
    }
    bool PathBox(double& minX, double& minY, double& maxX, double& maxY) const override
    {
        minX = f_.Extents.MinX, minY = f_.Extents.MinY, maxX = f_.Extents.MaxX, maxY = f_.Extents.MaxY;
        return true;
    }

private:
    // Runs one live change. The box is invalidated before and after because the lead can move out
    // of the old one, and the extents must be recomputed in between or the second call would
    // repaint the old area again.
    template <class F> void Change(F&& change)
    {
        view_.Invalidate(f_.Extents);
        change();
        f_.UpdateExtents(part_.Services(), false, true);
        view_.Invalidate(f_.Extents);
    }
    CPart& part_;
    CPartFeature& f_;
    IEditorView& view_;
};

} // namespace

CPartEditController::CPartEditController(CPart& part, const CConfigData& config, CLaserReg& settings, IEditorView& view,
                                         IPartEditDialogs& dialogs, IInteraction& interaction)
    : part_(part), config_(config), settings_(settings), view_(view), dialogs_(dialogs), interaction_(interaction)
{}

double CPartEditController::HitTolerance() const
{
    // Dividing by the scale keeps the reach of a click the same on screen at any zoom: scale 100
    // gives 0.1 and scale 200 gives 0.05. A scale of zero or less takes 0.1 instead of dividing.
    const double scale = view_.Scale();
    return scale > 0 ? 10.0 / scale : 0.1;
}

CPartEditController::Hit CPartEditController::HitAt(double x, double y, int offsets, bool includeIgnored) const
{
    // Feature is null when nothing is in reach, so callers test it before they use the element or
    // the point.
    Hit hit;
    hit.Feature = part_.FindFeatureAt(float(x), float(y), float(HitTolerance()), &hit.Element, &hit.X, &hit.Y, offsets,
                                      includeIgnored);
    return hit;
}

bool CPartEditController::IsValidPath(const CPartFeature& f) const
{
    return (f.Opt & (FeatureFlag::Text | FeatureFlag::CentrePierce)) == 0;
}

bool CPartEditController::IsEtch(const CPartFeature& f) const { return f.IsEtchProcess(part_.Services()); }

// Being ignored is membership of the Ignore list, not a flag on the path.
bool CPartEditController::IsIgnored(const CPartFeature* f) const { return part_.Ignore.Find(f) != nullptr; }

void CPartEditController::Done(const CPartFeature& f)
{
    // Repaints only the path's present box. A caller that has shrunk or moved the path must also
    // invalidate the box it had before.
    view_.Invalidate(f.Extents);
    view_.MarkModified();
}

void CPartEditController::DoneAll()
{
    // For edits that reach beyond one path, such as a new order or changed rapids.
    view_.InvalidateAll();
    view_.MarkModified();
}

void CPartEditController::DoneWithNewSize()
{
    // The order matters: the part's size comes from its outline first, then the view takes over
    // the new bounds, and only then is everything repainted.
    part_.UpdateSizeFromOutline();
    view_.UpdateExtents();
    DoneAll();
}

CString CPartEditController::Text(int id) const { return CString(StringTableText(id)); }

void CPartEditController::Message(const CString& text) { interaction_.ShowMessage(text, MessageKind::information); }

CSequencePane* CPartEditController::SequencePane() const
{
    // Null when the view has no such pane; EditSequenceNumber then goes straight to its dialog.
    return dynamic_cast<CSequencePane*>(view_.Pane(kModeSequence));
}

void CPartEditController::Click(double x, double y, Qt::KeyboardModifiers modifiers)
{
    // Clicks are dropped while running_ is set, before the stored modifiers are touched.
    if (running_)
        return;
    modifiers_ = modifiers;
    const bool shift = (modifiers & Qt::ShiftModifier) != 0;
    const int mode = view_.Mode();
    // Modes that only switch one flag on a path share ClickPathFlag and differ in the flag they
    // pass. A mode without a case ignores the click.
    switch (mode) {
    case kModeProcess:
        return ClickProcess(x, y);
    case kModeLeadIn:
        return ClickLeads(x, y, shift);
    case kModeSequence:
        return ClickSequence(x, y, shift);
    case kModeCornerRadius:
        return ClickCornerRadius(x, y);
    case kModeExactStop:
        return ClickExactStop(x, y);
    case kModeCornerLoop:
        return ClickCornerLoop(x, y);
    case kModeArcTolerance:
        return ClickArcTolerance(x, y);
    case kModeOptionalGas:
        return ClickOptionalGas(x, y);
    case kModeServoHold:
        return ClickServoHold(x, y);
    case kModeRampedStart:
        return ClickRamps(x, y);
    case kModeCornerRamp:
        return ClickCornerRamps(x, y);
    case kModeStartOfCut:
        return ClickStartOfCut(x, y);
    case kModePrecutEdge:
        return ClickPrecutEdge(x, y);
    case kModeLocation:
        return ClickLocation(x, y);
    case kModeOptionalStandoff:
        return ClickStandoff(x, y);
    case kModeDynamicGas:
        return ClickDynamicGas(x, y);
    case kModeAntidive:
        return ClickPathFlag(x, y, kOffsetPaths, FeatureFlag::M130);
    case kModeCenterPierce:
        return ClickCentrePierce(x, y);
    case kModeOffset:
        return ClickOffset(x, y);
    case kModeOptionalStop:
        return ClickPathFlag(x, y, kOffsetPaths, FeatureFlag::OptionalStop);
    case kModeFeedrate:
        return ClickFeedrate(x, y);
    case kModeEndOfCut:
        return ClickPathFlag(x, y, kOffsetPaths, FeatureFlag::M37);
    case kModeDwell:
        return ClickDwell(x, y);
    case kModeVision:
        return ClickVision(x, y, shift);
    default:
        return;
    }
}

// ---- Mode 1: processes ----

void CPartEditController::ClickProcess(double x, double y)
{
    auto* pane = PulledPane<CPathPane>(kModeProcess);
    if (!pane)
        return;
    if (pane->IsIgnoreSelected()) {
        // Ignored paths are left out of this search, so a path cannot be ignored twice.
        const Hit hit = HitAt(x, y, kOwnPaths, false);
        if (!hit.Feature)
            return;
        CPartFeature* f = hit.Feature;
        bool changed = false;
        if (f->HasOffsetFeatures()) {
            f->ClearOffsetFeatures();
            changed = true;
        }
        if (POSITION pos = part_.Features.Find(f)) {
            // The area is adjusted with false here and with true when the path comes back, so the
            // two calls must stay paired with the list moves. The path object itself only changes
            // lists, which keeps f valid.
            part_.AdjustArea(*f, false);
            part_.Ignore.AddTail(part_.Features.RemoveAt(pos));
            changed = true;
        }
        // The outline is never ignored; losing its offsets is still an edit to repaint and keep.
        if (changed)
            DoneAll();
        return;
    }
    // Ignored paths are included here, because giving one a process is what brings it back into
    // the part.
    const Hit hit = HitAt(x, y, kOffsetPaths, true);
    if (!hit.Feature || (hit.Feature->Opt & FeatureFlag::CentrePierce))
        return;
    CPartFeature* f = hit.Feature;
    const int process = pane->CurrentProcess();
    bool moved = false;
    if (POSITION pos = part_.Ignore.Find(f)) {
        // The path returns at the end of the list, so it becomes the last in the sequence whatever
        // number it had before.
        part_.Features.AddTail(part_.Ignore.RemoveAt(pos));
        part_.AdjustArea(*f, true);
        moved = true;
    }
    // Method 1 gives the process to the clicked element only; any other method gives it to the
    // whole path.
    if (pane->SelectionMethod() == 1) {
        CVector* e = hit.Element;
        if (!e)
            return;
        if ((e->Opts & VectorFlag::ProcessChange) && e->GetProcessIndex(part_.Services()) == process) {
            // The feature back from the ignore list is an edit even when its element keeps its process.
            if (moved)
                Done(*f);
            return;
        }
        // The index and the flag belong together: the flag marks the element as having a process
        // of its own.
        e->Process = uint8_t(process);
        e->Opts |= VectorFlag::ProcessChange;
    } else {
        // Drops the elements' own processes so that the path's new one is not overridden. The
        // elements of a custom lead-in keep theirs.
        auto clear = [](CPartFeature& p) {
            for (CVector* v : p.VectorList)
                v->Opts &= uint16_t(~VectorFlag::ProcessChange);
            if (!p.Lead.CustomLeadIn)
                for (CVector* v : p.Lead.LeadIn)
                    v->Opts &= uint16_t(~VectorFlag::ProcessChange);
        };
        clear(*f);
        for (CPartFeature* o : f->OffsetFeatures)
            clear(*o);
        // Follows the clearing of the path and its offset paths, so no earlier element choice is
        // left beside the new process.
        f->SetProcess(part_.Services(), process);
    }
    Done(*f);
}

// ---- Mode 2: leads and tabs ----

void CPartEditController::ClickLeads(double x, double y, bool shift)
{
    auto* pane = PulledPane<CLeadInPane>(kModeLeadIn);
    if (!pane)
        return;
    const Hit hit = HitAt(x, y, kOffsetPaths);
    if (!hit.Feature || !hit.Element)
        return;
    CPartFeature& f = *hit.Feature;
    // In tab mode shift makes no difference, and text and centre pierce paths are refused.
    if (pane->TabMode()) {
        if (IsValidPath(f) && f.EditTabAt(part_, hit.Element, hit.X, hit.Y))
            DoneAll();
        return;
    }
    if (f.Open || IsEtch(f) || (f.Opt & FeatureFlag::CentrePierce))
        return;
    // A plain click opens the lead dialog; with shift the click moves the start point to the place
    // that was hit.
    if (!shift) {
        if (EditFeatureLeads(f))
            Done(f);
        return;
    }
    if (hit.Element->Opts & VectorFlag::Interruption)
        return;
    // Kept because a new start point carries the leads with it and can change the box; both the
    // old and the new area are repainted below.
    const CFloatBox before = f.Extents;
    if (!f.SetStartPoint(hit.Element, hit.X, hit.Y))
        return;
    part_.UpdateRapidClearances();
    f.UpdateExtents(part_.Services(), false, true);
    view_.Invalidate(before);
    Done(f);
}

bool CPartEditController::EditFeatureLeads(CPartFeature& f)
{
    current_ = &f;
    // The dialog changes the path itself while it is open, so this copy is what Cancel goes back
    // to.
    const CPartFeature copy(f);
    CLeadEditValues values;
    values.InLength = f.Lead.LeadInLength;
    values.InAngle = f.Lead.LeadInAngle;
    values.InFeed = f.Lead.LeadFeed;
    values.InExact = f.Lead.LeadInExact;
    values.CustomIn = f.Lead.CustomLeadIn;
    values.InName = f.Lead.LeadInName;
    values.OutLength = f.Lead.LeadOutLength;
    values.OutAngle = f.Lead.LeadOutAngle;
    values.CustomOut = f.Lead.CustomLeadOut;
    values.OutName = f.Lead.LeadOutName;
    values.FeedDisabled = f.UsesAuxRampStart(part_.Services());
    // Moving the lead recomputes the rapids of every path; Cancel puts their flags back too.
    std::vector<std::pair<CPartFeature*, uint32_t>> flags;
    part_.ForEachPath([&](CPartFeature& p) { flags.emplace_back(&p, p.Opt); });
    CFeatureLeadPreview preview(part_, f, view_);
    const CFloatBox before = f.Extents;
    if (!dialogs_.EditLeads(values, preview)) {
        // Every live change undone: the path as it was when the dialog opened.
        view_.Invalidate(f.Extents);
        // The area of the last preview was invalidated just above, while f still had it; the area
        // of the restored path follows after the flags.
        f = copy;
        for (auto [p, opt] : flags)
            p->Opt = opt;
        view_.Invalidate(before);
        return false;
    }
    // The accepted values are applied once more in full, which also brings up the messages the
    // preview kept back.
    ApplyLeads({&f}, values);
    view_.Invalidate(before);
    return true;
}

void CPartEditController::ApplyLeads(const std::vector<CPartFeature*>& paths, const CLeadEditValues& values)
{
    const auto& services = part_.Services();
    // Lead-in and lead-out fail separately. If the lead-in file fails on the first of three paths,
    // it is reported once and not tried on the other two, but all three still get their lead-out.
    bool inFailed = false, outFailed = false;
    auto report = [&](int status, const CString& name) {
        CString text = Text(status);
        text += CString(u"\n");
        text += name;
        interaction_.ShowMessage(text, MessageKind::warning);
    };
    for (CPartFeature* f : paths) {
        if (values.CustomIn) {
            // A lead file that fails is told once; every path keeps the lead-in it had.
            if (!inFailed) {
                const int status = f->ApplyCustomLeadIn(services, values.InName, 1);
                if (status != kStatusSuccess) {
                    inFailed = true;
                    report(status, values.InName);
                }
            }
        } else {
            // The custom mark is cleared first, so the path no longer counts as having a lead from
            // a file when the plain lead is applied.
            f->Lead.CustomLeadIn = 0;
            f->ApplyLeadIn(services, values.InLength, values.InAngle, values.InFeed, values.InExact);
        }
        if (values.CustomOut) {
            if (!outFailed) {
                const int status = f->ApplyCustomLeadOut(services, values.OutName, 1);
                if (status != kStatusSuccess) {
                    outFailed = true;
                    report(status, values.OutName);
                }
            }
        } else {
            f->Lead.CustomLeadOut = 0;
            f->ApplyLeadOut(services, float(values.OutLength), values.OutAngle);
        }
        f->UpdateExtents(services, false, true);
    }
    // Fitting comes once at the end, when every path has its new leads.
    FitLeads();
}

void CPartEditController::FitLeads()
{
    // Only texts come back, not the paths they concern, so any note leads to a repaint of the
    // whole view. Without notes nothing is shown.
    const std::vector<CString> notes = part_.FitLeads();
    if (notes.empty())
        return;
    CString text;
    for (const CString& note : notes)
        text += (text.IsEmpty() ? CString() : CString(u"\n")) + note;
    interaction_.ShowMessage(text, MessageKind::warning);
    view_.InvalidateAll();
}

// ---- Mode 3: sequence ----

void CPartEditController::ClickSequence(double x, double y, bool shift)
{
    const Hit hit = HitAt(x, y, kOwnPaths);
    if (!hit.Feature)
        return;
    if (EditSequenceNumber(*hit.Feature, shift)) {
        // A new order or direction changes the moves between paths, so the rapids are worked out
        // again before the repaint.
        part_.UpdateRapidClearances();
        DoneAll();
    }
}

bool CPartEditController::EditSequenceNumber(CPartFeature& f, bool shift)
{
    CSequencePane* pane = SequencePane();
    const int count = part_.Features.GetCount();
    // While resequencing, each click gives out the next number without a dialog. With five paths
    // and next number 3, clicking path 5 makes it number 3 and the next number 4.
    if (pane && pane->Resequencing()) {
        int n = pane->NextNumber();
        // Every number has been given out, so the click changes nothing.
        if (count < n)
            return false;
        const int position = PositionOf(part_.Features, &f);
        if (shift) {
            // Shift moves nothing and continues after the clicked path: path 2 makes the next
            // number 3. A path outside the list counts as number count + 1, so the next number
            // passes the count and resequencing ends below.
            n = (position ? position : count + 1) + 1;
        } else if (position) {
            MoveToNumber(part_.Features, &f, n);
            ++n;
        }
        pane->SetNextNumber(n);
        if (count < n) {
            pane->SetResequencing(false);
            view_.RefreshPane();
        } else {
            view_.RefreshPane();
        }
        return true;
    }
    const int position = PositionOf(part_.Features, &f);
    const bool isOutline = &f == part_.Outline.get();
    CSeqNumValues values;
    // A path outside the list is shown one past the last, 6 when there are five; its number is not
    // applied afterwards.
    values.Number = position ? position : count + 1;
    values.Lowest = 1;
    values.Highest = count;
    values.CCW = f.CCW;
    values.CutterComp = f.CutterComp;
    values.Exterior = f.Outline;
    values.IsOutline = isOutline;
    if (!dialogs_.SequenceNumber(values, f.Open != 0))
        return false;
    bool changed = false;
    if (position && !isOutline && values.Number != position) {
        // Keeps the entered number within the list: 9 among five paths becomes 5.
        MoveToNumber(part_.Features, &f, std::clamp(values.Number, 1, std::max(1, count)));
        changed = true;
    }
    const auto& services = part_.Services();
    // Both sides are reduced to yes or no, so two different non-zero values do not count as a
    // change of direction.
    if ((values.CCW != 0) != (f.CCW != 0)) {
        f.Reverse(services);
        f.CCW = values.CCW ? 1 : 0;
        // The leads are rebuilt last, from the elements in their new order and with the new
        // direction set.
        f.RebuildLeads(services);
        changed = true;
    }
    // Cutter compensation is taken over only for open paths and the exterior choice only for
    // closed ones; the dialog is told which kind it has.
    if (f.Open) {
        if (values.CutterComp != f.CutterComp) {
            f.CutterComp = values.CutterComp;
            changed = true;
        }
    } else if ((values.Exterior != 0) != (f.Outline != 0)) {
        f.Outline = values.Exterior;
        f.RebuildLeads(services);
        changed = true;
    }
    if (changed)
        f.UpdateExtents(services, false, true);
    return changed;
}

// ---- Mode 14: precut edge ----

void CPartEditController::ClickPrecutEdge(double x, double y)
{
    // The pane is pulled first, so PrecutEdge is tested after its values have come in.
    if (!view_.PullPane() || !part_.PrecutEdge)
        return;
    const Hit hit = HitAt(x, y, kOwnPaths);
    // Only a straight element of the outline can serve as the edge.
    if (!hit.Feature || hit.Feature != part_.Outline.get() || !hit.Element || hit.Element->IsArc())
        return;
    part_.AlignToEdge(hit.Element);
    view_.UpdateExtents();
    // The part has already been aligned, so the view is repainted and the document marked modified
    // whatever this returns; a failure is told last.
    const int status = part_.ApplyPrecutEdge();
    view_.InvalidateAll();
    view_.MarkModified();
    if (status != kStatusSuccess)
        Message(Text(status));
}

// ---- Mode 15: location ----

void CPartEditController::ClickLocation(double x, double y)
{
    float px = 0, py = 0;
    // The point found replaces the clicked one; with nothing in reach there is no dialog.
    if (!part_.SnapPoint(float(x), float(y), float(HitTolerance()), px, py, kBoth))
        return;
    // Drawn before the dialog opens, so the point can be seen while its coordinates are shown, and
    // cleared at the end whichever way the dialog closes.
    view_.DrawMarkerNow(px, py, 0x0000FF);
    const bool inch = view_.Inch();
    const CWorkCoordinates shown = CWorkCoordinates::ForPoint(part_, px, py, inch);
    double mx = shown.X, my = shown.Y;
    if (dialogs_.MachineCoordinates(mx, my, inch, shown.Editable()) && shown.Editable()) {
        // Starts from the shown values so that only X and Y differ. When they are not editable the
        // dialog just displays them and nothing is stored.
        CWorkCoordinates entered = shown;
        entered.X = mx;
        entered.Y = my;
        entered.StoreOffsets(part_, px, py);
        view_.MarkModified();
    }
    view_.InvalidateMarker(px, py);
}

// ---- Mode 28: vision ----

void CPartEditController::ClickVision(double x, double y, bool shift)
{
    CTransform2D identity;
    identity.Set(1, 0, 0, 0, 0);
    // The first closed path around the point wins, so where two overlap the earlier in the list is
    // taken. Open paths are passed over, and a click outside them all does nothing.
    for (CPartFeature* f : part_.PreProcessed) {
        if (f->Open || !f->ContainsPoint(float(x), float(y), identity))
            continue;
        // A plain click sets location hole 1 and shift sets hole 2; the pane is refreshed
        // afterwards to show the choice.
        part_.SetLocationHole(shift ? 2 : 1, *f);
        DoneAll();
        view_.RefreshPane();
        return;
    }
}

} // namespace tarnex::partedit
