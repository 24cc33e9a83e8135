// The setup panes' whole-part buttons: add to all, remove all, sequencing, leads, rotation,
// mirroring and text.

#include "part/PartConstants.h"
#include "partedit/editor/PartEditController.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/PartServices.h"
#include "part/Vector.h"
#include "part/ops/StrokeFont.h"
#include "partedit/dialogs/RampEditModel.h"
#include "partedit/editor/EditModes.h"
#include "partedit/editor/EditorTexts.h"
#include "partedit/editor/GeneralPanes.h"
#include "partedit/editor/MarkerPanes.h"
#include "partedit/sequencing/FeatureAvoidSequencer.h"
#include "platform/Interaction.h"
#include "platform/StatusCodes.h"

#include <QFileInfo>

#include <cmath>
#include <map>
#include <set>

namespace tarnex::partedit {

namespace {

// The buttons the editor carries out, by the mode whose pane shows them.
const std::map<int, std::set<int>>& ModeCommands()
{
    // Both the enabling of a button and its execution depend on this table: an id not listed under
    // the current mode is refused by IsAvailable, so Command returns before its switch. A new
    // button therefore needs an entry here as well as a case there. The map is built once, on the
    // first call.
    static const std::map<int, std::set<int>> commands = {
        {kModeProcess, {CPathPane::kSetAllPaths}},
        {kModeLeadIn, {CLeadInPane::kEditAll, CLeadInPane::kAutoLocate}},
        {kModeSequence,
         {CSequencePane::kToggleIntExt, CSequencePane::kFeatureAvoid, CSequencePane::kResequence,
          CSequencePane::kSkipFeatures}},
        {kModeCornerRadius, {CCornerPane::kAddAll, CCornerPane::kRemoveAll}},
        {kModeExactStop, {CExactPane::kAddAll, CExactPane::kRemoveAll}},
        {kModeCornerLoop, {CLoopPane::kAddAll, CLoopPane::kRemoveAll}},
        {kModeArcTolerance, {CTolerancePane::kDefaultAll}},
        {kModeOptionalGas, {COptionalGasPane::kAfterAll, COptionalGasPane::kRemoveAll}},
        {kModeServoHold, {CServoPane::kAfterAllLeadIns, CServoPane::kAfterAllPierces, CServoPane::kRemoveAll}},
        {kModeRampedStart, {CRampPane::kAddAll, CRampPane::kRemoveAll}},
        {kModeCornerRamp, {CCornerRampPane::kAddAll, CCornerRampPane::kRemoveAll}},
        {kModeStartOfCut, {CStartOfCutPane::kFirst, CStartOfCutPane::kSecond, CStartOfCutPane::kThird}},
        {kModeLocation, {CLocatePane::kClockwise, CLocatePane::kCounterClockwise, CLocatePane::kMirror}},
        {kModeText, {CTextEtchPane::kAddText, CTextEtchPane::kDeleteAll}},
        {kModeOptionalStandoff, {1766, 1767}},
        {kModeDynamicGas, {1773, 1774}},
        {kModeAntidive, {1797, 1800}},
        {kModeCenterPierce, {1866, 1867}},
        {kModeOffset, {1878}},
        {kModeOptionalStop, {1882}},
        {kModeFeedrate, {CFeedratePane::kRemoveAll}},
        {kModeEndOfCut, {1926, 1927}},
        {kModeDwell, {1945}},
    };
    return commands;
}

// These bits sit in a path's own flags, apart from the M36 and M38 bits of its vectors, so
// removing the servo codes has to clear both places.
constexpr uint32_t kServoPathBits = FeatureFlag::M36AfterPierce | FeatureFlag::M38AfterPierce |
                                    FeatureFlag::M36AfterLeadIn | FeatureFlag::M38AfterLeadIn;

} // namespace

// Answers from the mode, the table and the state of the pane, in that order. While running_ is set
// every id is refused, which keeps a second command from starting on a part that a sequencer is
// still changing.
bool CPartEditController::IsAvailable(int id) const
{
    if (running_)
        return false;
    const int mode = view_.Mode();
    const auto& commands = ModeCommands();
    const auto it = commands.find(mode);
    if (it == commands.end() || it->second.count(id) == 0)
        return false;
    // While resequencing is on, the resequence button is the one sequence command left, so that it
    // can be switched off again. Without a pane nothing is held back.
    if (mode == kModeSequence && id != CSequencePane::kResequence)
        if (const CSequencePane* pane = SequencePane(); pane && pane->Resequencing())
            return false;
    if (mode == kModeText && id == CTextEtchPane::kDeleteAll)
        return part_.HasTextFeatures();
    return true;
}

// Carries out a button for the current mode. Availability is tested again here, so a call from
// anywhere obeys the same rules as the button. The cases rely on that test: where a mode has two
// ids, they compare with one and take the other for granted.
void CPartEditController::Command(int id)
{
    if (!IsAvailable(id))
        return;
    const int mode = view_.Mode();
    const auto& services = part_.Services();
    switch (mode) {
    case kModeProcess:
        return SetAllPaths();
    case kModeLeadIn: {
        auto* pane = dynamic_cast<CLeadInPane*>(view_.Pane(kModeLeadIn));
        // The same two buttons serve leads and tabs. With tab mode on, the edit id deletes all
        // tabs and the locate id places them; a missing pane counts as lead mode.
        const bool tabs = pane && pane->TabMode();
        if (id == CLeadInPane::kEditAll)
            return tabs ? DeleteAllTabs() : EditAllLeadIns();
        return tabs ? AutoTabs() : AutoLocate();
    }
    case kModeSequence:
        if (id == CSequencePane::kToggleIntExt)
            return ToggleInteriorExterior();
        if (id == CSequencePane::kFeatureAvoid)
            return FeatureAvoid();
        if (id == CSequencePane::kResequence)
            return ToggleResequence();
        return SkipFeatures();
    case kModeCornerRadius:
        // The condition picks which of the two calls runs, and DoneAll follows only if that call
        // returns true.
        if (id == CCornerPane::kAddAll ? part_.AddCornerRadiusToAll(part_.CRAngle, part_.CRRadius, part_.CRLength)
                                       : part_.RemoveAllCornerRadii())
            DoneAll();
        return;
    case kModeExactStop:
        if (id == CExactPane::kAddAll)
            part_.AddExactStopsToAll(VectorFlag::ExactStop, int(ExactStopAngle()));
        else
            part_.ClearCornerFlagsAll(VectorFlag::ExactStop, 181);
        return DoneAll();
    case kModeCornerLoop: {
        // Loops are added to or removed from the active outline alone; the features are not
        // touched. With no active outline the command ends without a change.
        CPartFeature* o = part_.ActiveOutline();
        if (!o)
            return;
        const bool ok = id == CLoopPane::kAddAll ? o->AddCornerLoops(services, part_.CLAngle, part_.CLRadius)
                                                 : o->RemoveAllCornerLoops(services);
        if (ok)
            DoneWithNewSize();
        return;
    }
    case kModeArcTolerance:
        return DefaultAllArcs();
    case kModeOptionalGas:
        if (id == COptionalGasPane::kAfterAll) {
            part_.SetM67AfterAllLeadIns();
        } else {
            // M67 can be held in two places, as a corner flag on vectors and as a path flag for
            // the end of the lead-in. Clearing just one would leave codes behind. The M45 and M68
            // removals below follow the same pattern.
            part_.ForEachPath([](CPartFeature& f) {
                f.ClearCornerFlags(VectorFlag::M67, 181);
                f.ClearFlags(FeatureFlag::M67AfterLeadIn);
            });
        }
        return DoneAll();
    case kModeOptionalStandoff:
        if (id == 1766) {
            part_.SetM45AfterAllLeadIns();
        } else {
            part_.ClearCornerFlagsAll(VectorFlag::M45, 181);
            part_.ForEachPath([](CPartFeature& f) { f.ClearFlags(FeatureFlag::M45AfterLeadIn); });
        }
        return DoneAll();
    case kModeDynamicGas:
        if (id == 1773) {
            part_.SetM68AfterAllLeadIns();
        } else {
            part_.ClearCornerFlagsAll(VectorFlag::M68, 181);
            part_.ForEachPath([](CPartFeature& f) { f.ClearFlags(FeatureFlag::M68AfterLeadIn); });
        }
        return DoneAll();
    case kModeServoHold: {
        auto* pane = dynamic_cast<CServoPane*>(view_.Pane(kModeServoHold));
        if (!pane)
            return;
        if (id == CServoPane::kRemoveAll) {
            part_.ForEachPath([](CPartFeature& f) {
                f.ClearCornerFlags(VectorFlag::M36 | VectorFlag::M38, 181);
                // The last lead-in vector can carry the codes too and is cleared by hand. GetTail
                // gives null for a path without a lead-in. The cast narrows the complement to 16
                // bits for the vector's options.
                if (CVector* leadEnd = f.Lead.LeadIn.GetTail())
                    leadEnd->Opts &= uint16_t(~(VectorFlag::M36 | VectorFlag::M38));
                f.ClearFlags(kServoPathBits);
            });
        } else {
            // The first argument is true for code 1 and false for any other code. The second is
            // true for the lead-in button, and so false for the button that works after the
            // pierces.
            part_.SetServoHoldAll(pane->Code() == 1, id == CServoPane::kAfterAllLeadIns, pane->PValue());
        }
        return DoneAll();
    }
    case kModeRampedStart:
        return id == CRampPane::kAddAll ? RampsToAll() : RampsRemoveAll();
    case kModeCornerRamp:
        if (id == CCornerRampPane::kAddAll)
            return CornerRampsToAll();
        // Ramps and the CornerRamp flag are stored separately on a vector, so both go together; a
        // flag left alone would mark a corner that has no ramps.
        part_.ForEachPath([](CPartFeature& f) {
            for (CVector* v : f.VectorList) {
                v->RemoveRamps();
                v->Opts &= uint16_t(~VectorFlag::CornerRamp);
            }
        });
        return DoneAll();
    case kModeStartOfCut:
        if (id == CStartOfCutPane::kFirst)
            part_.SetAllPathsG84T1();
        else if (id == CStartOfCutPane::kSecond)
            part_.SetAllPathsG84T2();
        else
            part_.SetAllPathsG84T3();
        return DoneAll();
    case kModeEndOfCut:
        if (id == 1926)
            part_.SetAllPathsM35();
        else
            part_.SetAllPathsM37();
        return DoneAll();
    case kModeAntidive:
        if (id == 1797)
            part_.SetAllPathsM131();
        else
            part_.SetAllPathsM130();
        return DoneAll();
    case kModeCenterPierce:
        // Only the features are handled, not the outline. Here the higher id, 1867, sets the
        // centre pierce and 1866 clears it. The extents are refreshed path by path after either
        // change.
        for (CPartFeature* f : part_.Features) {
            if (id == 1867)
                f->SetCenterPierce(services);
            else
                f->ClearCenterPierce();
            f->UpdateExtents(services, false, true);
        }
        return DoneAll();
    case kModeOffset:
        part_.ClearAllOffsets();
        return DoneAll();
    case kModeOptionalStop:
        if (part_.RemoveAllOptionalStops())
            DoneAll();
        return;
    case kModeFeedrate:
        part_.RemoveAllFeedrates();
        return DoneAll();
    case kModeDwell:
        part_.RemoveAllDwells();
        return DoneAll();
    case kModeLocation:
        if (id == CLocatePane::kMirror)
            return Mirror();
        return Rotate(id == CLocatePane::kCounterClockwise);
    case kModeText:
        return id == CTextEtchPane::kAddText ? AddText() : DeleteAllText();
    default:
        return;
    }
}

// Works in one of two directions, by the pane's selection. With ignore selected, all features move
// to the ignore list; otherwise the chosen process goes to the active outline and the features,
// and ignored paths return as features.
void CPartEditController::SetAllPaths()
{
    auto* pane = dynamic_cast<CPathPane*>(view_.Pane(kModeProcess));
    if (!pane)
        return;
    const auto& services = part_.Services();
    // Drops the process changes marked on single vectors, so that the one process set for the path
    // is not interrupted partway along it.
    auto clear = [](CPartFeature& f) {
        for (CVector* v : f.VectorList)
            v->Opts &= uint16_t(~VectorFlag::ProcessChange);
    };
    if (pane->IsIgnoreSelected()) {
        // Each pass takes the head, so the loop ends when the list is empty, and adding at the
        // tail keeps the order. Ownership moves with the pointer. Offsets are cleared and the area
        // adjusted before the path leaves this function's hands; the active outline is not moved.
        while (!part_.Features.IsEmpty()) {
            std::unique_ptr<CPartFeature> f = part_.Features.RemoveHead();
            f->ClearOffsetFeatures();
            part_.AdjustArea(*f, false);
            part_.Ignore.AddTail(std::move(f));
        }
        return DoneAll();
    }
    const int process = pane->CurrentProcess();
    if (CPartFeature* o = part_.ActiveOutline()) {
        o->SetProcess(services, process);
        clear(*o);
    }
    for (CPartFeature* f : part_.Features) {
        clear(*f);
        f->SetProcess(services, process);
    }
    // The reverse of the move above: AdjustArea now gets true, and the paths join the end of the
    // cut order. Features A, B with ignored C, D become A, B, C, D.
    while (!part_.Ignore.IsEmpty()) {
        std::unique_ptr<CPartFeature> f = part_.Ignore.RemoveHead();
        clear(*f);
        f->SetProcess(services, process);
        part_.AdjustArea(*f, true);
        part_.Features.AddTail(std::move(f));
    }
    DoneAll();
}

void CPartEditController::ToggleInteriorExterior()
{
    if (!interaction_.AskYesNo(EditorString(EditorText::ToggleIntExtQuestion), false))
        return;
    const auto& services = part_.Services();
    // The flag is flipped before the leads are rebuilt, so RebuildLeads sees the new value. Any
    // nonzero Outline becomes 0, and 0 becomes 1.
    part_.ForEachPath([&](CPartFeature& f) {
        f.Outline = f.Outline ? 0 : 1;
        f.RebuildLeads(services);
    });
    DoneAll();
}

void CPartEditController::FeatureAvoid()
{
    if (!interaction_.AskYesNo(EditorString(EditorText::FeatureAvoidQuestion), false))
        return;
    // A stopped run leaves the part half sequenced: it is put back as it was.
    CPart before(part_);
    // Makes IsAvailable refuse all commands until the sequencer has returned.
    running_ = true;
    const sequencing::CSequencerSettings settings = sequencing::SequencerSettingsFrom(config_);
    int status = kStatusSuccess;
    {
        // The inner block destroys the sequencer before running_ is cleared and before PutBack can
        // swap the contents of the part it worked on.
        sequencing::CFeatureAvoidSequencer sequencer(settings, part_.Services(), &interaction_);
        status = sequencer.SequencePart(part_, true, settings.Sections, false, 0);
    }
    running_ = false;
    // Only a stop restores the copy. Any other status, success or not, goes on to fit the leads
    // and refresh the clearances.
    if (status == sequencing::kSequenceStopped) {
        PutBack(before);
        return;
    }
    FitLeads();
    part_.ClearFeatureMarks();
    part_.UpdateRapidClearances();
    DoneAll();
}

// Places the leads again without choosing a new order. FitLeads is not called here because
// PlaceLeadsAgain has already done it when the run was not stopped.
void CPartEditController::AutoLocate()
{
    if (!interaction_.AskYesNo(EditorString(EditorText::AutoLocateQuestion), false))
        return;
    // A stopped run is put back as it was.
    CPart before(part_);
    if (PlaceLeadsAgain() == sequencing::kSequenceStopped) {
        PutBack(before);
        return;
    }
    part_.ClearFeatureMarks();
    part_.UpdateRapidClearances();
    DoneAll();
}

// Changes no part data, just the pane's state, which IsAvailable reads to hold back the other
// sequence buttons. The pane is refreshed so that it can show the new state.
void CPartEditController::ToggleResequence()
{
    CSequencePane* pane = SequencePane();
    if (!pane)
        return;
    pane->SetResequencing(!pane->Resequencing());
    view_.RefreshPane();
}

void CPartEditController::SkipFeatures()
{
    int n = 1;
    if (!dialogs_.SkipFeatures(n))
        return;
    // The new order, then the leads placed again under progress; a stop puts the part back.
    CPart before(part_);
    // A false return ends the command after the message, so no leads are placed for an order that
    // could not be made.
    if (!part_.SkipFeatureOrder(n)) {
        interaction_.ShowMessage(CString(u"An error occurred skipping features"), MessageKind::warning);
        DoneAll();
        return;
    }
    // The count is tested first, so with one or two features neither the sequencer nor FitLeads
    // runs and the new order stands as it is. From three features on, the leads are placed again.
    if (part_.Features.GetCount() > 2 && PlaceLeadsAgain() == sequencing::kSequenceStopped) {
        PutBack(before);
        return;
    }
    part_.ClearFeatureMarks();
    part_.UpdateRapidClearances();
    DoneAll();
}

// Restores a part after a stopped run. The swap leaves the half-changed contents in the caller's
// copy, which is destroyed when the caller returns. current_ is reset because it could still point
// into those contents.
void CPartEditController::PutBack(CPart& before)
{
    part_.Swap(before);
    current_ = nullptr;
    view_.InvalidateAll();
}

// Shared by AutoLocate and SkipFeatures. It takes no copy itself: after a stop the part stays as
// the sequencer left it, so the caller must have made a copy beforehand and must check the
// returned status.
int CPartEditController::PlaceLeadsAgain()
{
    running_ = true;
    int status = kStatusSuccess;
    {
        sequencing::CFeatureAvoidSequencer sequencer(sequencing::SequencerSettingsFrom(config_), part_.Services(),
                                                     &interaction_);
        status = sequencer.ResequencePart(part_, 0);
    }
    running_ = false;
    if (status != sequencing::kSequenceStopped)
        FitLeads();
    return status;
}

void CPartEditController::RampsToAll()
{
    auto* pane = dynamic_cast<CRampPane*>(view_.Pane(kModeRampedStart));
    if (!pane)
        return;
    const int choice = pane->SelectionMethod();
    // Choice 0 is the start ramp, 1 the end ramp and 2 both. Choice 2 therefore opens two dialogs,
    // one after the other.
    const bool start = choice == 0 || choice == 2, end = choice == 1 || choice == 2;
    CPartFeature* o = part_.ActiveOutline();
    // Nothing is attached until every dialog of the command has been confirmed.
    if (start) {
        // The dialog opens with the outline's own ramp if it has one, otherwise with the values
        // the pane already holds.
        if (part_.Outline && part_.Outline->RampStart)
            pane->StartRamp = *part_.Outline->RampStart;
        if (dialogs_.EditRamp(pane->StartRamp, CRampEditModel::kRampedStart, false) == DialogEnd::Cancel)
            return;
        settings_.RampedStart = pane->StartRamp;
    }
    if (end) {
        if (part_.Outline && part_.Outline->RampEnd)
            pane->EndRamp = *part_.Outline->RampEnd;
        if (dialogs_.EditRamp(pane->EndRamp, CRampEditModel::kRampedEnd, false) == DialogEnd::Cancel)
            return;
        // Settings are saved dialog by dialog. With both ramps chosen, cancelling the second
        // dialog keeps the confirmed start values in the pane and the settings, though no path has
        // changed.
        settings_.RampedEnd = pane->EndRamp;
    }
    auto apply = [&](CPartFeature& f) {
        if (start)
            f.SetRampStart(pane->StartRamp);
        if (end)
            f.SetRampEnd(pane->EndRamp);
    };
    if (o)
        apply(*o);
    for (CPartFeature* f : part_.Features)
        apply(*f);
    DoneAll();
}

void CPartEditController::RampsRemoveAll()
{
    auto* pane = dynamic_cast<CRampPane*>(view_.Pane(kModeRampedStart));
    if (!pane)
        return;
    const int choice = pane->SelectionMethod();
    // Uses the same choices as adding: 0 removes start ramps, 1 end ramps and 2 both. No dialog is
    // shown.
    part_.ForEachPath([&](CPartFeature& f) {
        if (choice == 0 || choice == 2)
            f.RemoveRampStartAll();
        if (choice == 1 || choice == 2)
            f.RemoveRampEndAll();
    });
    DoneAll();
}

void CPartEditController::CornerRampsToAll()
{
    auto* pane = dynamic_cast<CCornerRampPane*>(view_.Pane(kModeCornerRamp));
    if (!pane)
        return;
    // Both dialogs must be confirmed before AddCornerRampsToAll runs. Cancelling the second leaves
    // the part unchanged, but the ramp into the corner confirmed in the first is already stored in
    // the settings.
    if (dialogs_.EditRamp(pane->InRamp, CRampEditModel::kIntoCorner, false) == DialogEnd::Cancel)
        return;
    settings_.CornerRampIn = pane->InRamp;
    if (dialogs_.EditRamp(pane->OutRamp, CRampEditModel::kOutOfCorner, false) == DialogEnd::Cancel)
        return;
    settings_.CornerRampOut = pane->OutRamp;
    part_.AddCornerRampsToAll(pane->InRamp, pane->OutRamp, part_.CornerRampUseAngle, part_.CornerRampAngle);
    if (part_.Outline)
        view_.Invalidate(part_.Outline->Extents);
    view_.MarkModified();
}

void CPartEditController::EditAllLeadIns()
{
    CPartFeature* o = part_.Outline.get();
    CLeadEditValues values;
    // The outline serves as the pattern for the dialog's starting values, even if it is not the
    // active outline. A part without one starts from the defaults of CLeadEditValues.
    if (o) {
        values.InLength = o->Lead.LeadInLength;
        values.InAngle = o->Lead.LeadInAngle;
        values.InFeed = o->Lead.LeadFeed;
        values.InExact = o->Lead.LeadInExact;
        values.CustomIn = o->Lead.CustomLeadIn;
        values.InName = o->Lead.LeadInName;
        values.OutLength = o->Lead.LeadOutLength;
        values.OutAngle = o->Lead.LeadOutAngle;
        values.CustomOut = o->Lead.CustomLeadOut;
        values.OutName = o->Lead.LeadOutName;
    }
    if (!dialogs_.EditLeadsSimple(values))
        return;
    std::vector<CPartFeature*> paths;
    // Open paths and etched ones are left out, so their leads stay as they are. The active
    // outline, if there is one, goes last in the list.
    for (CPartFeature* f : part_.Features)
        if (!f->Open && !IsEtch(*f))
            paths.push_back(f);
    if (CPartFeature* active = part_.ActiveOutline())
        paths.push_back(active);
    ApplyLeads(paths, values);
    // Must follow ApplyLeads, since new leads can move the points between which the rapids run.
    part_.UpdateRapidClearances();
    if (o)
        o->UpdateExtents(part_.Services(), false, true);
    DoneAll();
}

void CPartEditController::DeleteAllTabs()
{
    if (!interaction_.AskYesNo(EditorString(EditorText::DeleteTabsQuestion), false))
        return;
    part_.RemoveAllTabs();
    if (part_.Outline)
        part_.Outline->UpdateExtents(part_.Services(), false, true);
    DoneAll();
}

void CPartEditController::AutoTabs()
{
    // The remainder brings the outline's type into the range of the process slots; a part without
    // an outline uses slot 0. The same slot is used to fetch and to store the properties.
    const int slot = part_.Outline ? part_.Outline->Type % tarnex::part::kProcessSlotCount : 0;
    ITabPropsStore* store = part_.Services().TabProps;
    CTabSettings props;
    // Without a store the dialogs start from the defaults of CTabSettings, and nothing is saved
    // afterwards.
    if (store)
        store->FetchProps(part_.Material, slot, props);
    if (!dialogs_.AutoTabOptions(props))
        return;
    const bool full = config_.IsFullFeatureControl();
    // Forced before the second dialog opens, so that it starts from type 0 whatever was fetched or
    // chosen earlier.
    if (!full)
        props.TabType = 0;
    if (!dialogs_.NewTab(props, full))
        return;
    // The tabs are placed whether or not the properties file takes the values.
    if (store && !store->StoreProps(part_.Material, slot, props))
        interaction_.ShowMessage(EditorString(EditorText::PartPropsNotSaved), MessageKind::warning);
    // Path by path under progress; a stop puts the part back as it was.
    CPart before(part_);
    int paths = 0;
    // A first pass only counts the paths, to give the progress display its total before any tab is
    // placed.
    part_.ForEachPath([&paths](CPartFeature&) { ++paths; });
    interaction_.BeginProgress(CString(u"Placing tabs..."), paths);
    int done = 0;
    bool stopped = false;
    part_.ForEachPath([&](CPartFeature& f) {
        // ForEachPath has no way to break off, so after a stop the remaining paths are still
        // visited but left untouched.
        if (stopped)
            return;
        f.ApplyAutoTabs(part_, props);
        // The step comes after the path has its tabs. A stop at the third of five paths thus
        // leaves three changed, and the copy is needed to undo them; even a stop at the last path
        // undoes everything.
        stopped = !interaction_.StepProgress(++done, CString());
    });
    interaction_.EndProgress();
    if (stopped) {
        PutBack(before);
        return;
    }
    DoneAll();
}

void CPartEditController::Rotate(bool counterClockwise)
{
    auto* pane = dynamic_cast<CLocatePane*>(view_.Pane(kModeLocation));
    if (!pane)
        return;
    view_.MarkModified();
    const int increment = pane->IncrementDegrees();
    // Positive degrees turn counter-clockwise. An increment of 90 gives 90 for that button and -90
    // for the clockwise one.
    part_.Rotate(counterClockwise ? increment : -increment);
    view_.UpdateExtents();
    view_.InvalidateAll();
}

void CPartEditController::Mirror()
{
    view_.MarkModified();
    part_.MirrorImage();
    view_.UpdateExtents();
    view_.InvalidateAll();
}

void CPartEditController::AddText()
{
    // Starts from the last accepted text, so font and other settings carry over; only the wording
    // is replaced below. The first text on a part is offered the drawing's name, later ones start
    // empty.
    CTextEtchData text = lastText_;
    if (!part_.HasTextFeatures()) {
        // The drawing's name, in the letters the font has.
        const std::u16string base =
            QFileInfo(QString::fromStdU16String(part_.CadFile.Str().empty() ? std::u16string() : part_.CadFile.Str()))
                .completeBaseName()
                .toUpper()
                .toStdU16String();
        const CStrokeFont font(text.Font);
        std::u16string kept;
        // A font that lists no characters lets everything through; otherwise letters it lacks are
        // dropped. For plate.rev2.dxf the base is PLATE.REV2, and a font without a full stop
        // leaves PLATEREV2.
        for (char16_t c : base)
            if (font.Characters.IsEmpty() || font.IsCharAvailable(c))
                kept += c;
        text.Text = CString(kept);
    } else {
        text.Text = CString();
    }
    int process = 0;
    if (!dialogs_.EditText(text, process) || text.Text.IsEmpty())
        return;
    // Remembered before the centre is set, so the view position worked out below is not carried
    // into lastText_. A cancelled or empty text returns earlier and leaves the previous one in
    // place.
    lastText_ = text;
    part_.Mirror = 0;
    double cx = 0, cy = 0;
    // The new text goes to the middle of what the view shows, replacing any centre already in the
    // data.
    view_.ViewCenter(cx, cy);
    text.CenterX = float(cx);
    text.CenterY = float(cy);
    // The result can be null, in which case there are no extents to refresh.
    if (CPartFeature* f = part_.AddTextFeature(text, process))
        f->UpdateExtents(part_.Services(), false, true);
    view_.InvalidateAll();
    view_.MarkModified();
}

void CPartEditController::DeleteAllText()
{
    if (!interaction_.AskYesNo(EditorString(EditorText::DeleteTextQuestion), false))
        return;
    part_.DeleteAllText();
    DoneAll();
}

void CPartEditController::DefaultAllArcs()
{
    // Only arcs have their tolerance set to 0; other vectors in the list keep their value.
    part_.ForEachPath([](CPartFeature& f) {
        for (CVector* v : f.VectorList)
            if (v->IsArc())
                v->ArcTol = 0;
    });
    view_.InvalidateAll();
    view_.MarkModified();
}

} // namespace tarnex::partedit
