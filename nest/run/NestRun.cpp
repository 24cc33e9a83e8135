// The nesting run: the checks, the plans over the sheet sizes, the layout loop with its trials,
// and one engine connection per trial.
#include "common/Grain.h"
#include "platform/Transform2D.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nest/Group.h"
#include "nest/Nest.h"
#include "nest/NestStatus.h"
#include "nest/Sheet.h"
#include "engine/api/zorafit.h"
#include "nest/run/NestRun.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "platform/Interaction.h"
#include "platform/StringTable.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tarnex::nest {

// One context for the process, through which the engine's callbacks find the nest, the view and
// the wait display. A null Nest means that no run is going on, and RunNesting relies on that to
// refuse a second one.
CRunContext& RunContext()
{
    static CRunContext context;
    return context;
}

} // namespace tarnex::nest

using tarnex::nest::RunContext;

namespace {

// Stands in for an endless stock: a size with this count can still run out after 999 sheets.
constexpr int kUnlimitedSheets = 999;
// Measured in percent of utilisation, like the figures it is compared with in NestLayouts.
constexpr double kNearTie = 0.01;

CString Text(int id) { return CString::FromUtf8(tarnex::StringTableText(id)); }

std::string Narrow(const CString& text) { return text.ToUtf8(); }

// A part file's name without its folder and extension, as the run's messages name parts.
CString BaseName(const CString& file)
{
    // The dot counts only when it comes after the last slash: "C:\v1.2\plate" gives "plate", not a
    // name cut at the folder's dot. A name with neither gives -1 for both and comes back whole.
    const int slash = std::max(file.ReverseFind(u'\\'), file.ReverseFind(u'/'));
    const int dot = file.ReverseFind(u'.');
    return dot > slash ? file.Mid(slash + 1, dot - slash - 1) : file.Mid(slash + 1);
}

// A part saved without its areas would count as nothing in the utilisation.
template <class Parts> void ComputeMissingAreas(Parts& parts)
{
    // An area of exactly 0 marks a part saved without one; others keep their stored figures. The
    // outline and the features are worked out before the part's own areas.
    for (CPart* part : parts)
        if (part->Area == 0 && part->Outline) {
            part->Outline->ComputeArea();
            for (CPartFeature* f : part->Features)
                f->ComputeArea();
            part->ComputeAreas();
        }
}

// A grain value other than the two directions goes out as 'N', no grain.
char GrainChar(int grain) { return grain == tarnex::kGrainAlongX ? 'X' : (grain == tarnex::kGrainAlongY ? 'Y' : 'N'); }

// Translates the nest's corner setting into the engine's numbering. Settings other than 1, 2 and 3
// give 4, so an unknown value still yields a usable corner.
int CornerCode(int nestCorner)
{
    switch (nestCorner) {
    case 1:
        return 3;
    case 2:
        return 1;
    case 3:
        return 2;
    default:
        return 4;
    }
}

// First piece of the log line for a trial; NestLayouts adds the direction and the state to it. A
// fit kind without a label of its own reads as best fit.
const char16_t* FitLabel(int fitKind)
{
    switch (fitKind) {
    case 1:
        return u"\tGrid, rectangular fit, ";
    case 2:
        return u"\tGrid, true shape fit, ";
    case 3:
        return u"\tOpposite corner, ";
    default:
        return u"\tBest fit, ";
    }
}

// Clears the process-wide run context on every way out of a run.
struct RunContextGuard {
    RunContextGuard(CNest& nest, tarnex::nest::INestRunView* view, tarnex::IInteraction* wait)
    {
        auto& c = RunContext();
        // Emptied first, so that nothing a former run stored is carried over.
        c = {};
        c.Nest = &nest;
        c.View = view;
        c.Wait = wait;
    }
    ~RunContextGuard() { RunContext() = {}; }
    // A copy would clear the context when it is destroyed, while the run is still going on.
    RunContextGuard(const RunContextGuard&) = delete;
    RunContextGuard& operator=(const RunContextGuard&) = delete;
};

} // namespace

void CNest::WaitMessage(const CString& text) const
{
    if (tarnex::IInteraction* w = RunContext().Wait)
        w->WaitAddMessage(text);
}

// Replaces whatever message was added last, so no other message may come between a trial's
// ".....nesting" line and its result.
void CNest::WaitReplaceMessage(const CString& text) const
{
    if (tarnex::IInteraction* w = RunContext().Wait)
        w->WaitReplaceLastMessage(text);
}

void CNest::WaitBar(int bar, const CString& text, int position) const
{
    if (tarnex::IInteraction* w = RunContext().Wait) {
        w->WaitSetBarText(bar, text);
        w->WaitSetBarPosition(bar, position);
    }
}

// Speaks through the nest's own Interaction and not the run's wait display, so it works before and
// after nesting. Without one the message is dropped. The text is used as a format only when there
// is a detail to fill in.
void CNest::Notify(int id, tarnex::MessageKind kind, const CString& detail) const
{
    if (tarnex::IInteraction* ui = Services().Interaction)
        ui->ShowMessage(detail.IsEmpty() ? Text(id) : CString::Formatted(Text(id), detail), kind);
}

// Decides whether a part is sent to the engine: an excluded outline or auxiliary features keep it
// out. A part with no outline object at all is not held back here.
bool CNest::PartIsNestable(const CPart& part) const
{
    const CConfigData* config = Services().Config;
    const bool excluded = part.Outline && part.Outline->IsExcluded();
    // The configuration has no switch to nest parts without outlines yet: they are never sent.
    (void)config;
    return !excluded && !part.HasAuxFeatures();
}

// --- the run --------------------------------------------------------------------------------

int CNest::RunNesting(tarnex::nest::INestRunView* view, tarnex::IInteraction* wait)
{
    // The wait display is pumped during a run, so a second run could be asked for from inside the
    // first. It must be refused before the guard is made, because the guard overwrites the context
    // the callbacks are using.
    if (RunContext().Nest)
        return tarnex::nest::kRunRefusedBusy;
    RunContextGuard guard(*this, view, wait);
    // Cleared before the checks, so a run that is refused further down leaves no old result marked
    // as valid.
    NestValid = CNCValid = SequenceValid = 0;
    // Counts on through the whole run, over the size trials too, so that engine names stay
    // distinct.
    NextEnginePartNum = 1;
    if (const CConfigData* config = Services().Config) {
        XmaxYmax = config->LocateSheetAtMax;
        SheetXMax = config->LocateSheetX;
        SheetYMax = config->LocateSheetY;
    }
    // Later steps use NestParms without testing it, so it has to exist from here on.
    if (!NestParms)
        NestParms = std::make_unique<CNestParms>();
    int result = tarnex::nest::kRunNested;
    if (GridNest) {
        result = RunGridNest();
    } else {
        if (PartList.IsEmpty()) {
            Notify(tarnex::nest::kRunNestHasNoParts, tarnex::MessageKind::warning);
            return tarnex::nest::kRunNoParts;
        }
        if (SheetList.IsEmpty()) {
            Notify(tarnex::nest::kRunNestHasNoSheets, tarnex::MessageKind::warning);
            return tarnex::nest::kRunNoSheets;
        }
        // The order of the checks matters: the part checks and the grain check need loaded parts,
        // the travel and size checks need prepared sheets, and nothing is written to the work
        // folder until they have passed.
        int status = LoadAllParts();
        if (status != tarnex::kStatusSuccess) {
            Notify(status, tarnex::MessageKind::warning);
            return tarnex::nest::kRunPartNotLoaded;
        }
        ComputeMissingAreas(LoadedParts);
        status = PrepareSheets();
        if (status != tarnex::kStatusSuccess) {
            Notify(status, tarnex::MessageKind::warning);
            return tarnex::nest::kRunSheetNotLoaded;
        }
        if (!CheckAllParts())
            return tarnex::nest::kRunPartCheckFailed;
        if (!CheckGrainCompatibility()) {
            tarnex::IInteraction* ui = Services().Interaction;
            // Without an interaction there is nobody to accept the mismatch, so the run is refused
            // just as it is for the answer no.
            if (!ui || !ui->AskYesNo(Text(tarnex::nest::kRunAskGrainMismatch) + GrainPartsText(), true))
                return tarnex::nest::kRunGrainRefused;
        }
        // Besides refusing sheets, this marks the ones that need repositioning, which later
        // decides the stages and whether common lines may be used.
        if (!CheckSheetTravel(true))
            return tarnex::nest::kRunOutsideTravel;
        if (!FindTooLargeParts()) {
            tarnex::IInteraction* ui = Services().Interaction;
            const bool go =
                ui &&
                ui->AskYesNo(CString::Formatted(Text(tarnex::nest::kRunAskPartsTooLarge), TooLargePartsText), true);
            // FindTooLargeParts appends to this text, so it is emptied after the question,
            // whatever the answer; otherwise the next run would list the same parts twice.
            TooLargePartsText.Empty();
            if (!go)
                return tarnex::nest::kRunPartsTooLarge;
        }
        WarnExcludedParts();
        if (!PrepareTempFolder()) {
            Notify(tarnex::nest::kRunWorkFolderUnusable, tarnex::MessageKind::error, WorkFolder);
            return tarnex::nest::kRunNoLayout;
        }
        CancelRequested = 0;
        NestAllSheetSizes();
        // A run stopped by the user still counts as nested when it finished at least one layout.
        result = NestValid ? tarnex::nest::kRunNested : tarnex::nest::kRunNoLayout;
    }
    // The refusals of a normal run have returned before this point; the result of a grid nest gets
    // the sound whatever it is.
    if (const CConfigData* config = Services().Config)
        if (config->PlaySounds && config->NestDoneSoundOn)
            if (tarnex::IInteraction* ui = Services().Interaction)
                ui->PlayNotice(config->NestDoneSoundFile);
    return result;
}

int CNest::RunGridNest()
{
    // A grid nest does without the engine: the places follow from the columns, rows and increments
    // of the grid entries, all on one sheet.
    if (GridPartList.IsEmpty()) {
        Notify(tarnex::nest::kRunNestHasNoParts, tarnex::MessageKind::warning);
        return tarnex::nest::kRunNoParts;
    }
    const int status = LoadAllParts();
    if (status != tarnex::kStatusSuccess) {
        Notify(status, tarnex::MessageKind::warning);
        return tarnex::nest::kRunPartNotLoaded;
    }
    ComputeMissingAreas(LoadedParts);
    // The sheet list is replaced by a single entry built from the nest's own dimensions, so the
    // sheets listed before are gone after a grid nest.
    SheetList.RemoveAll();
    std::unique_ptr<CSheetEntry> sheet = NewSheetEntry();
    sheet->Length = SheetXDim;
    sheet->Width = SheetYDim;
    sheet->Quantity = 1;
    sheet->ClampsEnabled = 0;
    // Dimensions are held in inches and converted just for the name: 48 by 96 becomes "48.000 in.
    // x 96.000 in." or "1219.20 mm. x 2438.40 mm.". Without settings inches are assumed.
    const bool inches = !Services().Settings || Services().Settings->ViewInch;
    sheet->Name = inches ? CString::Formatted(CString(u"%.3f in. x %.3f in."), double(SheetXDim), double(SheetYDim))
                         : CString::Formatted(CString(u"%.2f mm. x %.2f mm."), SheetXDim * 25.4, SheetYDim * 25.4);
    CSheetEntry& entry = *sheet;
    SheetList.AddHead(std::move(sheet));
    LoadSheet(entry);
    // Repositioning is not allowed for a grid nest, so a sheet larger than the travel is refused.
    if (!CheckSheetTravel(false))
        return tarnex::nest::kRunOutsideTravel;
    LayoutList.RemoveAll();
    if (Summary)
        Summary->PartSummaries.RemoveAll();
    auto layout = std::make_unique<CNestLayout>();
    layout->Sheet = entry.Name;
    layout->SheetLength = SheetXDim;
    layout->SheetWidth = SheetYDim;
    layout->RectSheet = 1;
    layout->Num = 1;
    layout->SheetArea = double(SheetXDim) * SheetYDim;
    layout->PartArea = layout->CutArea = 0;
    layout->Copies = NumCopies;
    const CConfigData* config = Services().Config;
    bool outside = false;
    int nextId = 1;
    for (const CGridPartEntry* g : GridPartList) {
        const CPart* part = FindPart(g->Name);
        CInstanceList* list = nullptr;
        // Two grid entries for the same part share one instance list; names are compared without
        // regard to case.
        for (CInstanceList* l : layout->InstanceLists)
            if (l->Part.EqualsNoCase(g->Name))
                list = l;
        if (!list) {
            auto fresh = std::make_unique<CInstanceList>();
            fresh->Part = g->Name;
            list = fresh.get();
            layout->InstanceLists.AddTail(std::move(fresh));
        }
        for (int i = 0; i < g->Cols; ++i)
            for (int j = 0; j < g->Rows; ++j) {
                auto instance = std::make_unique<CPartInstance>();
                instance->Id = nextId++;
                // The grid grows from its start towards lower coordinates: an XLoc of 90 with an
                // XInc of 20 and 3 columns gives 90, 70 and 50.
                instance->XMatrix = g->XLoc - i * double(g->XInc);
                instance->YMatrix = g->YLoc - j * double(g->YInc);
                instance->Angle = g->Angle;
                // Without its part an instance is still placed, but it gets no extents and adds no
                // area.
                if (part) {
                    instance->ComputeExtents(*part);
                    layout->AddInstanceArea(*part, 1, true);
                }
                // Leaving the travel does not stop the grid; it is remembered and reported once
                // after the layout is made.
                if (config && (instance->XLoc < config->TravelMinX || instance->YLoc < config->TravelMinY ||
                               instance->XLoc + instance->Length > config->TravelMaxX ||
                               instance->YLoc + instance->Height > config->TravelMaxY))
                    outside = true;
                list->Instances.AddTail(std::move(instance));
                // Set by the first instance placed. Entries with no columns or rows place none,
                // and then the layout is removed again below.
                NestValid = 1;
            }
    }
    CNestLayout& made = *layout;
    LayoutList.AddTail(std::move(layout));
    AddSheetCutoffs(made);
    if (!NestValid) {
        LayoutList.RemoveAll();
        Notify(tarnex::nest::kRunNoLayoutFound, tarnex::MessageKind::error);
        return tarnex::nest::kRunNoLayout;
    }
    if (outside)
        Notify(tarnex::nest::kRunPlacedOutsideTravel, tarnex::MessageKind::warning);
    return tarnex::nest::kRunNested;
}

// Sets the stock a run may use up. The entry's own Quantity is left alone, so the next run starts
// from the full count.
void CNest::SetRemaining(CSheetEntry& entry) const
{
    entry.Remaining = UnlimitedSheets ? kUnlimitedSheets : entry.Quantity;
}

void CNest::NestAllSheetSizes()
{
    LayoutList.RemoveAll();
    if (Summary)
        Summary->PartSummaries.RemoveAll();
    nestSetErrorHandler(nullptr, 1);
    const std::string folder = Narrow(WorkFolder);
    nestSetDirectories(folder.c_str(), folder.c_str(), folder.c_str());
    nestErrorLogOpen("nest.err");
    tarnex::IInteraction* wait = RunContext().Wait;
    const int entries = SheetList.GetCount();
    // There are three ways through the sizes: the best size chosen anew for each layout, one best
    // size for the whole job, or the sheets in list order. With a single entry there is nothing to
    // compare, so the last way is taken whatever the options say.
    if (BestSize && BestSizePerLayout && entries > 1) {
        if (wait)
            wait->WaitSetBarRange(3, 0, entries);
        for (CSheetEntry* s : SheetList)
            SetRemaining(*s);
        NestLayouts(true);
    } else if (BestSize && entries > 1) {
        NestSheetSizeTrials();
    } else {
        if (wait)
            wait->WaitShowBar(3, false);
        for (CSheetEntry* s : SheetList)
            SetRemaining(*s);
        NestLayouts(false);
    }
    WaitMessage(CompletionText());
    // What was left out, and why, ends the account of the run.
    if (const CString leftOut = LeftOutText(); !leftOut.IsEmpty()) {
        int start = 0;
        // The wait display takes one message per line, so the text is split at its line ends. The
        // last piece has no line end after it; Find then gives a negative index and the loop
        // stops.
        for (int end = leftOut.Find(u'\n');; end = leftOut.Find(u'\n', start)) {
            WaitMessage(end < 0 ? leftOut.Mid(start) : leftOut.Mid(start, end - start));
            if (end < 0)
                break;
            start = end + 1;
        }
    }
    nestErrorLogClose();
    NestValid = LayoutList.IsEmpty() ? 0 : 1;
    SequenceValid = 0;
    // Cutoffs are added once the list is final, so layouts of rejected trials do not get them.
    if (NestValid)
        for (CNestLayout* l : LayoutList)
            AddSheetCutoffs(*l);
}

void CNest::NestSheetSizeTrials()
{
    // NestLayouts(false) takes the first sheet with something remaining. With the others at 0 it
    // sees just the size being tried, which is why that size goes back to 0 after its trial.
    for (CSheetEntry* s : SheetList)
        s->Remaining = 0;
    TrialLayouts.RemoveAll();
    // Each size tried is kept for the best-sheet table until the next run.
    SheetTrialResults.RemoveAll();
    SheetTrialChosen = -1;
    CNestedSheetInfo best;
    const int entries = SheetList.GetCount();
    if (tarnex::IInteraction* wait = RunContext().Wait)
        wait->WaitSetBarRange(3, 0, entries);
    int i = 0;
    for (CSheetEntry* s : SheetList) {
        WaitBar(3, CString::Formatted(CString(u"Sheet sizes remaining: %i"), entries - i), entries - i);
        ++i;
        // The size is tried as if in endless stock, whatever its Quantity, so that the sizes are
        // compared on equal terms.
        s->Remaining = kUnlimitedSheets;
        const CString name = s->GetBaseName();
        WaitMessage(CString::Formatted(CString(u"Trying sheet size: %s"), name));
        NestLayouts(false);
        CNestedSheetInfo trial;
        FillSheetTrialInfo(trial);
        trial.Sheet = name;
        WaitMessage(CString::Formatted(CString(u"Nesting on %s complete, %i sheets required"), name, trial.Required));
        WaitMessage(
            CString::Formatted(CString(u"Avg Utilization: %.2f%%  Best Utilization: %.2f%%  Worst Utilization: %.2f%%"),
                               trial.AvgUtil, trial.BestUtil, trial.WorstUtil));
        // A size that nests every part beats one that does not, whatever the utilisation: 62%
        // complete replaces 80% incomplete, and a later 90% incomplete does not replace the 62%.
        // Between equally complete sizes the higher average wins, and a tie keeps the earlier one.
        const bool better =
            (trial.AvgUtil > best.AvgUtil && trial.Complete == best.Complete) || (!best.Complete && trial.Complete);
        SheetTrialResults.AddTail(std::make_unique<CNestedSheetInfo>(trial));
        if (better) {
            // The trial was appended just before, so its index is the count less one.
            SheetTrialChosen = SheetTrialResults.GetCount() - 1;
            best.Sheet = trial.Sheet;
            best.Complete = trial.Complete, best.Required = trial.Required, best.Surplus = trial.Surplus;
            best.AvgUtil = trial.AvgUtil, best.BestUtil = trial.BestUtil, best.WorstUtil = trial.WorstUtil;
            // The winner's layouts are moved aside, because LayoutList is emptied for the next
            // size.
            TrialLayouts = std::move(LayoutList);
        }
        LayoutList.RemoveAll();
        s->Remaining = 0;
        WaitMessage(CString());
    }
    WaitMessage(CString::Formatted(CString(u"Best sheet size: %s"), best.Sheet));
    // The summary still describes the size tried last, so it is built again once the winning
    // layouts are back.
    LayoutList = std::move(TrialLayouts);
    BuildSummary();
}

void CNest::NestLayouts(bool allSizes)
{
    // One row per Method. Only row 4 uses its three entries, trying fits 0, 2 and 3 in turn; for
    // the others just the first entry is taken and the filling zeros are not read.
    static constexpr int kFitKinds[5][3] = {{0}, {1}, {2}, {3}, {0, 2, 3}};
    const int method = NestParms->Method >= 0 && NestParms->Method <= 4 ? NestParms->Method : 0;
    std::vector<int> fits(kFitKinds[method], kFitKinds[method] + (method == 4 ? 3 : 1));
    std::vector<int> directions;
    // Setting 1 gives the vertical direction, 2 tries both with horizontal first, and other values
    // give horizontal.
    if (NestParms->NestDirection == 1)
        directions = {1};
    else if (NestParms->NestDirection == 2)
        directions = {0, 1};
    else
        directions = {0};
    // Trials for one candidate sheet: method 4 with both directions makes 3 * 2 = 6.
    const int trials = int(fits.size() * directions.size());
    BuildWorkingPartList();
    tarnex::IInteraction* wait = RunContext().Wait;
    int remaining = CountRemainingParts();
    if (wait) {
        wait->WaitSetBarRange(2, 0, remaining);
        wait->WaitSetBarRange(1, 0, trials);
    }
    WaitBar(2, CString::Formatted(CString(u"Parts remaining: %i"), remaining), remaining);
    SheetsRanOut = false;
    int layoutNumber = 1;
    // One pass makes one layout with its copies. The loop ends when the user stops, the sheets run
    // out, no trial finds a layout, or no parts remain.
    while (!CancelRequested) {
        std::vector<CSheetEntry*> candidates;
        for (CSheetEntry* s : SheetList)
            if (s->Remaining > 0) {
                candidates.push_back(s);
                // Without allSizes the first sheet in the list that is still in stock is the sole
                // candidate, so the sizes are used up in list order.
                if (!allSizes)
                    break;
            }
        if (candidates.empty()) {
            // LeftOutParts reads this to tell parts that lacked a sheet from parts that lacked
            // room.
            SheetsRanOut = true;
            break;
        }
        WaitMessage(CString::Formatted(CString(u"================== Layout #%i =================="), layoutNumber));
        std::unique_ptr<CNestLayout> best;
        CSheetEntry* bestSheet = nullptr;
        int bestDirection = 0;
        int candidatesLeft = int(candidates.size());
        for (CSheetEntry* candidate : candidates) {
            if (allSizes)
                WaitBar(3, CString::Formatted(CString(u"Sheet sizes remaining: %i"), candidatesLeft), candidatesLeft);
            --candidatesLeft;
            WaitMessage(CString::Formatted(CString(u" Sheet: %s"), candidate->GetBaseName()));
            int made = 0;
            for (int fit : fits) {
                if (CancelRequested)
                    break;
                for (int direction : directions) {
                    if (CancelRequested)
                        break;
                    WaitBar(1, CString::Formatted(CString(u"Nesting trials remaining: %i"), trials - made),
                            trials - made);
                    ++made;
                    const CString line = CString(FitLabel(fit)) +
                                         CString(direction == 0 ? u"horizontal direction" : u"vertical direction") +
                                         CString(u".....nesting");
                    WaitMessage(line);
                    std::unique_ptr<CNestLayout> layout = RunEngineOnSheet(fit, direction, *candidate);
                    if (!layout) {
                        WaitReplaceMessage(CString::Formatted(CString(u"%s.....Failed, no layout found"), line));
                        continue;
                    }
                    WaitReplaceMessage(
                        CString::Formatted(CString(u"%s.....Complete: %.2f%% utilization"), line, layout->Utilization));
                    // Higher utilisation wins. In a near tie a vertical layout replaces a
                    // horizontal one: 81.245% vertical takes over from 81.250% horizontal, while
                    // 81.235% does not. Between layouts of the same direction the first of two
                    // equals stays.
                    bool takes = !best || layout->Utilization > best->Utilization;
                    if (!takes && best && layout->Utilization > best->Utilization - kNearTie && bestDirection == 0 &&
                        direction == 1)
                        takes = true;
                    if (takes) {
                        best = std::move(layout);
                        bestSheet = candidate;
                        bestDirection = direction;
                    }
                }
            }
        }
        // Nothing could be placed on any candidate, and another pass would meet the same parts and
        // sheets, so the loop ends here instead of running forever.
        if (!best)
            break;
        --bestSheet->Remaining;
        CNestLayout& kept = *best;
        LayoutList.AddTail(std::move(best));
        // Every call takes one copy's parts off the run list and tells how many more copies would
        // fit. With 10 wanted and 3 on the sheet, 7 are left and 2 copies fit, then 4 and 1, then
        // 1 and 0: the layout ends with 3 copies and 1 part goes on to the next layout.
        while (DeductLayoutQuantities(kept) > 0 && bestSheet->Remaining > 0) {
            ++kept.Copies;
            --bestSheet->Remaining;
        }
        if (allSizes)
            WaitMessage(CString::Formatted(CString(u"[ Best sheet size: %s ]"), bestSheet->GetBaseName()));
        WaitMessage(CString::Formatted(CString(u"[ copies: %i ]"), kept.Copies));
        // Must follow the deduction, which needs the lists still apart, each with its own run
        // entry.
        MergeInstanceLists(kept);
        remaining = CountRemainingParts();
        WaitBar(2, CString::Formatted(CString(u"Parts remaining: %i"), remaining), remaining);
        ++layoutNumber;
        WaitMessage(CString());
        if (remaining < 1)
            break;
    }
    // The layouts outlive the run list, so their pointers into it are set to null before it is
    // emptied.
    for (CNestLayout* l : LayoutList)
        for (CInstanceList* list : l->InstanceLists)
            list->RunEntry = nullptr;
    RunPartList.RemoveAll();
    BuildSummary();
}

// --- bookkeeping ----------------------------------------------------------------------------

CString CNest::NextEngineName(const CString& name)
{
    // Gives each use of a part a name of its own, such as "plate[5]", so that the same part listed
    // for two orders can be told apart in what the engine reports.
    return CString::Formatted(CString(u"%s[%i]"), name, NextEnginePartNum++);
}

void CNest::BuildWorkingPartList()
{
    // The run counts down quantities in copies, so PartList keeps what was asked for and each
    // sheet size trial starts afresh.
    RunPartList.RemoveAll();
    for (const CPartEntry* e : PartList) {
        auto copy = std::make_unique<CPartEntry>(*e);
        copy->EngineName = NextEngineName(e->Name);
        if (e->IsGroup)
            if (CGroup* g = FindGroup(*e)) {
                for (CGroupEntry* m : g->Entries) {
                    m->EngineName = NextEngineName(m->Name);
                    m->RunFlag = 0;
                    // SendGroupToEngine makes one cluster element per entry of a structured group,
                    // so an entry has to stand for one part. This changes the group itself, not a
                    // copy.
                    if (g->Structured)
                        m->Quantity = 1;
                }
            }
        RunPartList.AddTail(std::move(copy));
    }
}

// Counts wanted parts and leaves fillers out, so a job is done when its real quantities are met. A
// group counts with its members: 3 groups of 4 parts make 12. A group that is not found counts as
// 0.
int CNest::CountRemainingParts() const
{
    int total = 0;
    for (const CPartEntry* e : RunPartList) {
        if (e->Quantity <= 0)
            continue;
        if (e->IsGroup) {
            const CGroup* g = FindGroup(*e);
            total += e->Quantity * (g ? g->GetPartCount() : 0);
        } else {
            total += e->Quantity;
        }
    }
    return total;
}

// Finds another single-part entry for the same part, order and ID that still has something to
// give, so that a surplus can be charged to it. The search starts at the head of the list, not
// behind the given entry.
CPartEntry* CNest::FindNextRunEntry(const CPartEntry& entry) const
{
    for (CPartEntry* e : RunPartList)
        if (e != &entry && !e->IsGroup && e->Name.EqualsNoCase(entry.Name) && e->Order.EqualsNoCase(entry.Order) &&
            e->ID.EqualsNoCase(entry.ID) && (e->Quantity > 0 || e->Filler > 0))
            return e;
    return nullptr;
}

// Takes one copy of the layout off the run list and returns how many further copies the remaining
// quantities allow, or -1 for a layout without instance lists. It changes the quantities on every
// call, so call it exactly once per copy.
int CNest::DeductLayoutQuantities(CNestLayout& layout)
{
    if (layout.InstanceLists.IsEmpty())
        return -1;
    // A stand for "no limit yet"; each part and group can only lower it. If nothing did, the
    // function returns 0 and no copy is added.
    int answer = 1 << 30;
    bool groupInvolved = false;
    for (CInstanceList* list : layout.InstanceLists) {
        const int n = list->Instances.GetCount();
        CPartEntry* entry = list->RunEntry;
        if (n <= 0 || !entry)
            continue;
        if (entry->IsGroup) {
            groupInvolved = true;
            // A group can be settled only when the counts of its members are known, so the number
            // placed is noted here and worked off after the loop.
            if (CGroup* g = FindGroup(*entry))
                if (CGroupEntry* m = g->FindEntryByEngineName(list->SecondText))
                    m->RunFlag = n;
            continue;
        }
        const int q = entry->Quantity;
        // The remaining quantity divided by the number per sheet limits the copies: 10 less 3
        // leaves 7, and 7 / 3 allows 2 more.
        if (q >= n) {
            entry->Quantity = q - n;
            answer = std::min(answer, entry->Quantity / n);
            continue;
        }
        // More were placed than are still wanted, so the rest is charged to fillers. With 2
        // wanted, 4 fillers and 5 placed, the quantity drops to 0 and 3 fillers go, leaving 1.
        // Since wanted parts were among them, another copy would not repeat this mix and the
        // answer is 0.
        entry->Quantity = 0;
        if (q > 0)
            answer = 0;
        int rest = n - q;
        CPartEntry* from = entry;
        while (from && rest > 0) {
            // When the fillers do not cover the rest, it moves on to the next entry for the same
            // part, taking that entry's quantity first and its fillers on the next pass.
            if (from->Filler < rest) {
                rest -= from->Filler;
                from->Filler = 0;
                answer = 0;
                from = FindNextRunEntry(*from);
                if (from) {
                    const int take = std::min(from->Quantity, rest);
                    from->Quantity -= take;
                    rest -= take;
                }
            } else {
                from->Filler -= rest;
                rest = 0;
                // A sheet filled from fillers alone may repeat while they last: 7 fillers less 2
                // placed leave 5, so 2 more copies fit.
                if (q == 0)
                    answer = std::min(answer, from->Filler / n);
            }
        }
    }
    if (groupInvolved) {
        std::vector<std::unique_ptr<CPartEntry>> shortfalls;
        for (CPartEntry* e : RunPartList) {
            if (!e->IsGroup || e->Quantity <= 0)
                continue;
            CGroup* g = FindGroup(*e);
            if (!g)
                continue;
            int k = 0;
            for (const CGroupEntry* m : g->Entries)
                if (m->Quantity > 0)
                    k = std::max(k, int(double(m->RunFlag) / m->Quantity + 0.9999));
            if (k > 0) {
                const int old = e->Quantity;
                e->Quantity -= k;
                answer = std::min(answer, (old - k) / k);
                if (e->Quantity < 0) {
                    e->Quantity = 0;
                } else {
                    for (const CGroupEntry* m : g->Entries) {
                        // Three groups of 4 ask for 12; with 10 placed, the missing 2 go on as a
                        // single part with the group's order, ID and priority. They can then be
                        // nested without the group.
                        const int shortfall = k * m->Quantity - m->RunFlag;
                        if (shortfall <= 0)
                            continue;
                        auto single = std::make_unique<CPartEntry>();
                        single->Name = m->Name;
                        single->Order = e->Order;
                        single->ID = e->ID;
                        single->Priority = e->Priority;
                        single->Quantity = shortfall;
                        single->Filler = 0;
                        single->EngineName = NextEngineName(m->Name);
                        shortfalls.push_back(std::move(single));
                    }
                }
            }
            // Reset so that the next copy or layout counts its members from zero.
            for (CGroupEntry* m : g->Entries)
                m->RunFlag = 0;
        }
        // Added after the loop, because RunPartList is being walked above.
        for (auto& s : shortfalls)
            RunPartList.AddTail(std::move(s));
    }
    return answer == (1 << 30) ? 0 : answer;
}

void CNest::MergeInstanceLists(CNestLayout& layout)
{
    // Joins lists of the same part and ID, which separate run entries had kept apart. Instances of
    // the earlier list go to the end of the later one and the emptied list is removed. The scan
    // then starts over, since the positions it held are out of date, and it ends with a pass that
    // joins nothing.
    bool merged = true;
    while (merged) {
        merged = false;
        for (POSITION a = layout.InstanceLists.GetHeadPosition(); a && !merged;) {
            POSITION at = a;
            CInstanceList* first = layout.InstanceLists.GetNext(a);
            for (POSITION b = a; b;) {
                CInstanceList* second = layout.InstanceLists.GetNext(b);
                if (first->Part.EqualsNoCase(second->Part) && first->ID.EqualsNoCase(second->ID)) {
                    while (!first->Instances.IsEmpty())
                        second->Instances.AddTail(first->Instances.RemoveHead());
                    layout.InstanceLists.RemoveAt(at);
                    merged = true;
                    break;
                }
            }
        }
    }
}

void CNest::FillSheetTrialInfo(CNestedSheetInfo& info) const
{
    // The average is weighted by copies: 3 sheets at 80% and 1 at 40% give 280 / 4 = 70%. Without
    // layouts the best stays 0, the worst 100 and the average 0, which avoids a division by zero.
    info.Required = 0;
    info.BestUtil = 0;
    info.WorstUtil = 100;
    double weighted = 0;
    const int kind = Services().Config ? Services().Config->UtilizationAreaMode : 0;
    for (const CNestLayout* l : LayoutList) {
        info.Required += l->Copies;
        const double u = l->GetUtilization(-1, kind);
        weighted += l->Copies * u;
        info.BestUtil = std::max(info.BestUtil, u);
        info.WorstUtil = std::min(info.WorstUtil, u);
    }
    info.AvgUtil = info.Required > 0 ? weighted / info.Required : 0;
    // One part short of its total makes the trial incomplete. Parts nested beyond their total add
    // to the surplus: 12 nested of 10 wanted add 2.
    info.Complete = 1;
    info.Surplus = 0;
    if (Summary)
        for (const CPartSummary* s : Summary->PartSummaries) {
            if (s->Nested < s->Total)
                info.Complete = 0;
            else
                info.Surplus += s->Nested - s->Total;
        }
}

// --- checks ---------------------------------------------------------------------------------

bool CNest::CheckAllParts()
{
    ClearRunData();
    for (const CPartEntry* e : PartList) {
        // Entries that ask for nothing cannot hold up the run, so their parts are not checked.
        if (e->Quantity <= 0 && e->Filler <= 0)
            continue;
        if (!e->IsGroup) {
            if (const CPart* p = FindPart(e->Name); p && !CheckPartForNesting(*p))
                return false;
        } else if (const CGroup* g = FindGroup(*e)) {
            for (const CPart* p : g->Parts)
                if (!CheckPartForNesting(*p))
                    return false;
        }
    }
    return true;
}

// One sheet with a grain is enough to pass, as a grained part may then have a place. If no sheet
// has one, the first part with a grain fails the check. A structured group is judged by its own
// grain, since its members are placed as one, and a loose group member by member.
bool CNest::CheckGrainCompatibility() const
{
    for (const CSheetEntry* s : SheetList)
        if (s->Grain != tarnex::kGrainNone)
            return true;
    for (const CPartEntry* e : PartList) {
        if (!e->IsGroup) {
            if (const CPart* p = FindPart(e->Name); p && p->Grain != tarnex::kGrainNone)
                return false;
            continue;
        }
        const CGroup* g = FindGroup(*e);
        if (!g)
            continue;
        if (g->Structured) {
            if (g->Grain != tarnex::kGrainNone)
                return false;
            continue;
        }
        for (const CGroupEntry* m : g->Entries) {
            const CPart* p = g->FindPart(m->Name);
            if (!p || p->Grain != tarnex::kGrainNone)
                return false;
        }
    }
    return true;
}

CString CNest::GrainPartsText() const
{
    // Lists single parts, not groups, so the text may be empty even though the check failed; the
    // heading is then left out as well.
    CString text;
    for (const CPartEntry* e : PartList)
        if (!e->IsGroup)
            if (const CPart* p = FindPart(e->Name); p && p->Grain != tarnex::kGrainNone)
                text += CString(u"\n    ") + BaseName(e->Name);
    return text.IsEmpty() ? text : CString(u"\n\nParts with a grain direction:") + text;
}

bool CNest::CheckSheetTravel(bool allowReposition)
{
    const CConfigData* config = Services().Config;
    if (!config)
        return true;
    for (CSheetEntry* s : SheetList) {
        if (!s->Sheet)
            continue;
        float minX, minY, maxX, maxY, w, h;
        s->Sheet->GetExtents(minX, minY, maxX, maxY, w, h);
        // The small allowance on all four sides keeps a sheet of exactly the travel size from
        // being refused over rounding.
        const bool inside = minX >= config->TravelMinX - 1e-4f && minY >= config->TravelMinY - 1e-4f &&
                            maxX <= config->TravelMaxX + 1e-4f && maxY <= config->TravelMaxY + 1e-4f;
        if (inside)
            continue;
        // A sheet outside the travel is accepted for repositioning when the caller allows it, the
        // configuration has it switched on and the length is within its limit. Otherwise the first
        // such sheet ends the check.
        if (allowReposition && config->RepositionMode != 0 && maxX - minX <= config->RepoMaxSheetLength) {
            s->NeedsReposition = 1;
            continue;
        }
        Notify(tarnex::nest::kRunSheetExceedsTravel, tarnex::MessageKind::error, StripCopySuffix(s->Name));
        return false;
    }
    return true;
}

bool CNest::FitsSomeSheet(const CPart& part, bool& considered) const
{
    // Tells the caller whether a sheet was compared at all: false together with considered false
    // means that nothing was tested, not that the part is too large. The part must have an
    // outline, which both callers make sure of.
    considered = false;
    // A grained part is turned in quarter turns whatever its own rotation says. A step of 360
    // tests angle 0 alone, and a step of 0 or less leaves the loop after its first pass.
    const int step = part.Grain == tarnex::kGrainNone ? part.Rotation : 90;
    for (int angle = 0; angle < 360; angle += step) {
        CTransform2D t;
        t.Set(1.0, 0, 0, angle, 0);
        CPart turned(part.Services());
        turned.CopyTransformed(part, t);
        const CFloatBox& box = turned.Outline->Extents;
        const double length = double(box.MaxX) - box.MinX, width = double(box.MaxY) - box.MinY;
        for (const CSheetEntry* s : SheetList) {
            if (s->Remnant)
                continue;
            const bool grainSuits =
                part.Grain == tarnex::kGrainNone || (part.Grain == s->Grain && (angle == 0 || angle == 180)) ||
                (part.Grain != s->Grain && s->Grain != tarnex::kGrainNone && (angle == 90 || angle == 180));
            if (!grainSuits)
                continue;
            considered = true;
            // The box has to be smaller than the sheet less its margins and the spacing, not
            // equal: a width of 48 with margins of 0.5 on both sides and a spacing of 0.25 takes
            // parts below 46.75.
            if (width < s->Width - (s->YMax + s->YMin + NestParms->Spacing) &&
                length < s->Length - (s->XMax + s->XMin + NestParms->Spacing))
                return true;
        }
        if (step <= 0)
            break;
    }
    return false;
}

// Answers true when nothing too large was found. Groups and entries that ask for nothing are
// passed over, and so is a part for which no sheet was considered. The names are appended to
// TooLargePartsText for the question in RunNesting.
bool CNest::FindTooLargeParts()
{
    bool allFit = true;
    for (const CPartEntry* e : PartList) {
        if (e->IsGroup || (e->Quantity <= 0 && e->Filler <= 0))
            continue;
        const CPart* part = FindPart(e->Name);
        if (!part || !part->Outline || part->Outline->IsExcluded())
            continue;
        bool considered = false;
        if (!FitsSomeSheet(*part, considered) && considered) {
            TooLargePartsText += BaseName(part->FileName) + CString(u"\n");
            allFit = false;
        }
    }
    return allFit;
}

// Lists the parts nested short of their total with the likeliest reason. It reads the summary,
// CancelRequested and SheetsRanOut, so it describes the run that ended last. A grid nest has
// nothing to report.
std::vector<CNest::CLeftOutPart> CNest::LeftOutParts() const
{
    std::vector<CLeftOutPart> out;
    if (!Summary || GridNest)
        return out;
    bool anySheetGrain = false;
    for (const CSheetEntry* s : SheetList)
        anySheetGrain = anySheetGrain || s->Grain != tarnex::kGrainNone;
    for (const CPartSummary* s : Summary->PartSummaries) {
        if (s->Nested >= s->Total)
            continue;
        CLeftOutPart left;
        left.Name = BaseName(s->Name);
        left.Missing = s->Total - s->Nested;
        left.Total = s->Total;
        const CPart* part = FindPart(s->Name);
        bool considered = false;
        // The order is by weight: grain and size would keep a part out even with more time or
        // sheets, so they come before a stop and an empty stock. When none applies, Reason keeps
        // its initial value.
        if (part && part->Grain != tarnex::kGrainNone && !anySheetGrain)
            left.Reason = LeftOutReason::Grain;
        else if (part && part->Outline && !FitsSomeSheet(*part, considered) && considered)
            left.Reason = LeftOutReason::Size;
        else if (CancelRequested)
            left.Reason = LeftOutReason::Stopped;
        else if (SheetsRanOut)
            left.Reason = LeftOutReason::NoSheetLeft;
        out.push_back(std::move(left));
    }
    return out;
}

namespace {
// NoRoom has no text in its case and falls to the last return, which also covers a value outside
// the list. With no default branch, a compiler can point out a reason added later and forgotten
// here.
const char16_t* ReasonText(CNest::LeftOutReason reason)
{
    switch (reason) {
    case CNest::LeftOutReason::Grain:
        return u"it has a grain direction and no sheet has one";
    case CNest::LeftOutReason::Size:
        return u"it is too large for every sheet";
    case CNest::LeftOutReason::Stopped:
        return u"the run was stopped";
    case CNest::LeftOutReason::NoSheetLeft:
        return u"no sheet was left";
    case CNest::LeftOutReason::NoRoom:
        break;
    }
    return u"no room was found for it";
}
// Must cover the same reasons as ReasonText; these short forms go into the single line made by
// LeftOutLine.
const char16_t* ShortReason(CNest::LeftOutReason reason)
{
    switch (reason) {
    case CNest::LeftOutReason::Grain:
        return u"grain";
    case CNest::LeftOutReason::Size:
        return u"too large";
    case CNest::LeftOutReason::Stopped:
        return u"stopped";
    case CNest::LeftOutReason::NoSheetLeft:
        return u"no sheet left";
    case CNest::LeftOutReason::NoRoom:
        break;
    }
    return u"no room";
}
int MissingCount(const std::vector<CNest::CLeftOutPart>& parts)
{
    int missing = 0;
    for (const CNest::CLeftOutPart& p : parts)
        missing += p.Missing;
    return missing;
}
} // namespace

// One line for the total and one per part, parted by line ends, at which NestAllSheetSizes splits
// the text again. It is empty when nothing was left out.
CString CNest::LeftOutText() const
{
    const std::vector<CLeftOutPart> parts = LeftOutParts();
    if (parts.empty())
        return CString();
    CString text = CString::Formatted(CString(u"%i part(s) not nested:"), MissingCount(parts));
    for (const CLeftOutPart& p : parts)
        text += CString::Formatted(CString(u"\n    %s: %i of %i, %s"), p.Name, p.Missing, p.Total,
                                   CString(ReasonText(p.Reason)));
    return text;
}

CString CNest::CompletionText() const
{
    return CString::Formatted(CString(u"Nesting complete: %i layout(s), %i total sheet(s)"), LayoutList.GetCount(),
                              GetTotalSheetCount());
}

CString CNest::RunEndLine() const
{
    const CString leftOut = LeftOutLine();
    return leftOut.IsEmpty() ? CompletionText() : CompletionText() + CString(u"; ") + leftOut;
}

// The same account on a single line, for example "5 part(s) not nested: 3 bracket (too large), 2
// plate (no room)". The first part follows the colon without a comma.
CString CNest::LeftOutLine() const
{
    const std::vector<CLeftOutPart> parts = LeftOutParts();
    if (parts.empty())
        return CString();
    CString line = CString::Formatted(CString(u"%i part(s) not nested:"), MissingCount(parts));
    for (size_t i = 0; i < parts.size(); ++i)
        line += CString::Formatted(CString(i == 0 ? u" %i %s (%s)" : u", %i %s (%s)"), parts[i].Missing, parts[i].Name,
                                   CString(ShortReason(parts[i].Reason)));
    return line;
}

// Tells the user once about parts that PartIsNestable will hold back. It is for information and
// does not stop the run. Groups are looked through part by part, and a part that is not found is
// ignored.
void CNest::WarnExcludedParts() const
{
    bool excluded = false, preprocessed = false;
    auto look = [&](const CPart* p) {
        if (!p)
            return;
        excluded = excluded || (p->Outline && p->Outline->IsExcluded());
        preprocessed = preprocessed || p->HasAuxFeatures();
    };
    for (const CPartEntry* e : PartList) {
        if (e->Quantity + e->Filler <= 0)
            continue;
        if (!e->IsGroup)
            look(FindPart(e->Name));
        else if (const CGroup* g = FindGroup(*e))
            for (const CPart* p : g->Parts)
                look(p);
    }
    if (excluded)
        Notify(tarnex::nest::kRunPartsWithoutOutline, tarnex::MessageKind::information);
    if (preprocessed)
        Notify(tarnex::nest::kRunPartsPreprocessed, tarnex::MessageKind::information);
}

// --- one engine connection ------------------------------------------------------------------

bool CNest::AnySheetNeedsReposition() const
{
    // Looks at the whole list and not at the sheet of the trial, so one repositioned sheet
    // switches common lines off for the others too.
    for (const CSheetEntry* s : SheetList)
        if (s->NeedsReposition)
            return true;
    return false;
}

std::unique_ptr<CNestLayout> CNest::RunEngineOnSheet(int fitKind, int direction, CSheetEntry& sheet)
{
    const std::string folder = Narrow(WorkFolder);
    // Each trial opens and closes the engine for itself. A failed opening returns before
    // CurrentLayout is set, so there is nothing to undo.
    if (NOpenZorafit(folder.c_str(), 1, nestDefaultErrorHandler) != 1)
        return nullptr;
    auto layout = std::make_unique<CNestLayout>();
    // The callbacks fill the layout through this borrowed pointer while the local variable owns
    // it. It is set to null once the engine is closed, so that no later call reaches a layout that
    // was dropped.
    CurrentLayout = layout.get();
    NStartSettingCallBacks();
    NSetErrorHandlerCB(nestDefaultErrorHandler);
    NSetProgressFunctionCB(tarnex::nest::NestOnProgress);
    NSetNewPartGeomHandleCB(tarnex::nest::NestOnNewPartGeometry);
    NSetNewSheetGeomHandleCB(tarnex::nest::NestFeedSheetGeometry);
    NSetNestedSheetResultCB(tarnex::nest::NestOnSheetResult);
    NSetNestedOrderResultCB(tarnex::nest::NestOnOrderResult);
    NEndSettingCallBacks();
    // Reset for each trial, because NestOnProgress stops the engine as long as it is set.
    SheetReceived = 0;
    SendEngineParameters();
    int nested = 0;
    // The steps depend on each other: the order starts after the part list is accepted, and the
    // sheet is added to that order. A failure skips the nesting, but the engine is still closed
    // below.
    if (SendPartList(fitKind) == 1 && NStartNestOrder() == 1 && SendSheetInfo(direction, fitKind, sheet) == 1)
        nested = NNestOrder();
    NCloseZorafit();
    CurrentLayout = nullptr;
    // A trial stopped before its sheet was finished leaves nothing half-built behind. The run
    // itself tells the engine to stop once the sheet is in, so then the engine's answer is a stop.
    if ((nested != 1 && !(SheetReceived && !CancelRequested)) || !SheetReceived || layout->CountInstances() < 1)
        return nullptr;
    return layout;
}

// The settings belong between NStartSetParams and NEndSetParam, so a new one has to go before the
// return.
int CNest::SendEngineParameters()
{
    if (NStartSetParams() != 1)
        return 0;
    CNestParms& p = *NestParms;
    NSetResolution(p.Resolution);
    // The diameter is taken from the current outline kerf and written back to NestParms, replacing
    // whatever was stored there.
    p.CutterDiameter = float(GetOutlineKerf());
    NSetCutterDiameter(p.CutterDiameter);
    NSetPartSeqMethod(p.SeqMethod + 1);
    NSetFlatEndParams(p.FlatEnd, p.FlatEndFraction);
    NSetClearance(p.Spacing);
    NSetFitPartInPart(p.PartInSlug, p.SlugFirst);
    NSetConnectingDistance(p.ConnectingDistance);
    NSetApplyBestNestingDirection(0);
    NSetExactDistance(p.ExactDistance);
    NSetClusterCutoffUtil(p.ClusterCutoffUtil);
    NSetMinComnEdgeLength(p.CL_Length);
    // The part spacing serves as the proximity of common edges; without the option the engine
    // keeps its own value.
    if (p.CommonLineProx)
        NSetComnEdgeProximity(p.Spacing);
    NSetGrpMaxElmtSize(100);
    NSetFitMaxOnLast(p.FillerOnLast);
    NSetMasterPlateParams(p.MasterPlate, 2, p.MasterUtil);
    NSetCircleGridType(p.CircleGridType);
    return NEndSetParam();
}

int CNest::SendPartList(int fitKind)
{
    // Sends what is still to be nested. A 1 from the helpers means go on, which includes a single
    // part deliberately left out. Another answer gives up the list, and with it the trial.
    if (NStartNewPartList() != 1)
        return 0;
    for (POSITION pos = RunPartList.GetHeadPosition(); pos;) {
        CPartEntry* e = RunPartList.GetNext(pos);
        if (e->Quantity + e->Filler == 0)
            continue;
        if (e->IsGroup && e->Quantity <= 0) {
            // Only fillers of a group cannot be nested; the rest of the job still can.
            Notify(tarnex::nest::kRunGroupFillerOnly, tarnex::MessageKind::information, e->Name);
            continue;
        }
        const int ok = e->IsGroup ? SendGroupToEngine(*e, fitKind) : SendPartToEngine(*e, fitKind);
        if (ok != 1)
            return 0;
    }
    return NEndNewPartList();
}

int CNest::SendPartToEngine(const CPartEntry& entry, int fitKind)
{
    const CPart* part = FindPartEx(entry.Name, true);
    if (!part)
        return 0;
    // Answers success for a part that is held back, so that the remaining parts are still sent.
    if (!PartIsNestable(*part))
        return 1;
    const char grain = GrainChar(part->Grain);
    const double step = grain == 'N' ? double(part->Rotation) : 90.0;
    const CConfigData* config = Services().Config;
    const bool model11or15 = config && config->IsModelType11Or15();
    // Common lines need the option on both the nest and the part, no sheet that is repositioned,
    // and a machine other than models 11 and 15.
    const int commonLine = NestParms->CommonLine && part->CommonLine && !AnySheetNeedsReposition() && !model11or15;
    const std::string name = Narrow(entry.EngineName);
    const double length = std::fabs(double(part->MaxX) - part->MinX),
                 width = std::fabs(double(part->MaxY) - part->MinY);
    // Mirroring is off for the rectangular fit and for engine names longer than 115 characters.
    const int mirror = fitKind != 1 && entry.EngineName.GetLength() <= 115 ? part->Mirror : 0;
    // The wanted quantity and the quantity with fillers are both passed: 5 wanted with 3 fillers
    // go out as 5 and 8.
    if (NAddPartInfo(name.c_str(), entry.Quantity, entry.Quantity + entry.Filler, fitKind == 1 ? 1 : 0, length, width,
                     step, grain, entry.Priority, fitKind == 1 || fitKind == 2 ? 3 : 2, commonLine, mirror) != 1)
        return 0;
    // A part to be paired gets a cluster besides its own entry, named "cplate[4]" for "plate[4]".
    // It takes at least 2 wanted parts and one that may be turned, so a rotation of 360 is left
    // out. The cluster option comes to 10 with common lines and 6 without.
    if (part->AutoPair == 1 && entry.Quantity > 1 && part->Rotation != 360 && fitKind != 1 && fitKind != 3) {
        const std::string cluster = "c" + name;
        NStartCluster(cluster.c_str(), commonLine * 4 + 6, 1, 0, commonLine);
        NSetClusterPreferCommonEdge(1);
        NAddClusterElement(name.c_str(), 0, 0.0, 0.0, 0.0);
        return NEndCluster() == 1 ? 1 : 0;
    }
    return 1;
}

int CNest::SendGroupToEngine(const CPartEntry& entry, int fitKind)
{
    const CGroup* g = entry.Quantity > 0 ? FindGroup(entry) : nullptr;
    if (!g || g->Entries.IsEmpty())
        return 0;
    // A structured group keeps its arrangement as a cluster. The rectangular fit takes no such
    // cluster, so there its members go out as a loose group.
    const bool cluster = g->Structured && fitKind != 1;
    const int fitType = fitKind == 1 || fitKind == 2 ? 3 : 2;
    const int reposition = AnySheetNeedsReposition() ? 1 : 0;
    int lastCommonLine = 0;
    for (const CGroupEntry* m : g->Entries) {
        const CPart* part = g->FindPart(m->Name);
        if (!part)
            return 0;
        double step = part->Rotation;
        // A grained member may not turn by less than a quarter: 45 becomes 90, while 180 and 0
        // stay as they are.
        if (part->Grain != tarnex::kGrainNone && step > 0 && step < 90)
            step = 90;
        lastCommonLine = NestParms->CommonLine && part->CommonLine && !reposition;
        // A cluster uses each entry once per group, so 3 groups need 3 of it. In a loose group the
        // member's own quantity counts as well: 3 groups with 4 each make 12.
        const int quantity = cluster ? entry.Quantity : entry.Quantity * m->Quantity;
        const std::string name = Narrow(m->EngineName);
        if (NAddPartInfo(name.c_str(), quantity, quantity, 0, 0.0, 0.0, step, GrainChar(part->Grain), entry.Priority,
                         fitType, lastCommonLine, fitKind == 1 ? 0 : m->Mirror) != 1)
            return 0;
    }
    const std::string groupName = Narrow(entry.EngineName);
    int answer = 1;
    if (cluster) {
        NStartCluster(groupName.c_str(), 4, g->SpanSheets, lastCommonLine, 0);
        answer = NAddClusterInfo(groupName.c_str(), double(g->RotationAngle), GrainChar(g->Grain), entry.Priority, 2,
                                 NestParms->CommonLine && !reposition);
        for (const CGroupEntry* m : g->Entries) {
            const CPart* part = g->FindPart(m->Name);
            if (!part)
                break;
            if (!PartIsNestable(*part) || !part->Outline)
                continue;
            // The engine is given the lower left corner of the member's box, which moves when the
            // part is turned or mirrored. The member is therefore transformed on a copy first and
            // the corner read from the result.
            CTransform2D t;
            t.Set(1.0, m->X, m->Y, m->Angle, m->Mirror);
            CPart placed(part->Services());
            placed.CopyTransformed(*part, t);
            const std::string name = Narrow(m->EngineName);
            answer = NAddClusterElement(name.c_str(), 0, placed.Outline->Extents.MinX, placed.Outline->Extents.MinY,
                                        m->Angle);
            if (answer != 1)
                return 0;
            if (m->Mirror && (answer = NSetIfMirrorElement(name.c_str(), 1)) != 1)
                return 0;
        }
        return NEndCluster() == 1 ? 1 : 0;
    }
    NStartGroup(groupName.c_str(), g->SpanSheets ? 2 : 1, entry.Quantity, entry.Priority, entry.Quantity);
    for (const CGroupEntry* m : g->Entries) {
        const CPart* part = g->FindPart(m->Name);
        if (!part || !PartIsNestable(*part))
            continue;
        const std::string name = Narrow(m->EngineName);
        // The member's quantity is passed for one group, since NStartGroup already carries the
        // number of groups.
        answer = NAddGroupMember(name.c_str(), m->Quantity, g->PartsOutside ? -2 : -1);
        if (answer != 1)
            return 0;
    }
    NEndGroup();
    return answer == 1 ? 1 : 0;
}

int CNest::SendSheetInfo(int direction, int fitKind, const CSheetEntry& sheet)
{
    // The entry's own length and width serve when the sheet has no geometry; otherwise the extents
    // of the geometry replace them.
    float minX = 0, minY = 0, maxX = sheet.Length, maxY = sheet.Width, w, h;
    if (sheet.Sheet)
        sheet.Sheet->GetExtents(minX, minY, maxX, maxY, w, h);
    const std::string name = Narrow(sheet.Name);
    // One sheet is offered per trial, as a trial ends with its first nested sheet; with
    // MasterPlate set, the whole remaining stock is offered.
    int answer =
        NAddSheetInfo(name.c_str(), NestParms->MasterPlate ? sheet.Remaining : 1, 1, 0, 0.0, 0.0, sheet.NeedsReposition,
                      0.0, 0.0, maxX, maxY, CornerCode(NestParms->NestCorner), direction == 0 ? 'Y' : 'X',
                      GrainChar(sheet.Grain), 1, sheet.Remnant ? double(sheet.YMax) : 0.0, 0, 0);
    if (fitKind == 3)
        answer = NSetSheetApplyMultipleCorners(name.c_str(), 3);
    return answer;
}

// --- lookups of the callbacks ---------------------------------------------------------------

CPartEntry* CNest::FindRunEntry(const CString& engineName) const
{
    if (engineName.IsEmpty())
        return nullptr;
    // The name of a single part matches directly, including the ones DeductLayoutQuantities split
    // off a group. A group member's name is not in the run list, so it is looked up in the loaded
    // groups and answered with the run entry of its group, matched by name, order and ID.
    for (CPartEntry* e : RunPartList)
        if (e->EngineName.EqualsNoCase(engineName))
            return e;
    for (const CGroup* g : LoadedGroups)
        if (g->FindEntryByEngineName(engineName))
            for (CPartEntry* e : RunPartList)
                if (e->IsGroup && e->Name.EqualsNoCase(g->Name) && e->Order.EqualsNoCase(g->Order) &&
                    e->ID.EqualsNoCase(g->ID))
                    return e;
    return nullptr;
}

const CPart* CNest::FindPartByEngineName(const CString& engineName) const
{
    // Finds the part behind an engine name: single parts through the run list, group members
    // through their own group.
    for (const CPartEntry* e : RunPartList)
        if (!e->IsGroup && e->EngineName.EqualsNoCase(engineName))
            return FindPart(e->Name);
    for (const CGroup* g : LoadedGroups)
        if (const CGroupEntry* m = g->FindEntryByEngineName(engineName))
            return g->FindPart(m->Name);
    return nullptr;
}

bool CNest::IsPointOnInstance(const CPartInstance& instance, const CPart& part, double x, double y) const
{
    constexpr double kGrow = 0.01;
    // The box test, widened a little for rounding, comes first because it is cheap; just the few
    // instances near the point go on to the copied and transformed part below. It relies on the
    // extents set when the instance was added.
    if (x < instance.XLoc - kGrow || x > instance.XLoc + instance.Length + kGrow || y < instance.YLoc - kGrow ||
        y > instance.YLoc + instance.Height + kGrow || !part.Outline)
        return false;
    CTransform2D t;
    t.Set(1.0, instance.XMatrix, instance.YMatrix, instance.Angle, instance.Mirror);
    CPart placed(part.Services());
    placed.CopyTransformed(part, t);
    double best = 1e30;
    float nx = 0, ny = 0;
    placed.Outline->FindNearestPoint(float(x), float(y), best, false, true, nx, ny);
    // The point has to lie on the placed outline itself; one inside the part but away from its
    // edge does not count.
    return best <= 1e-6;
}

int CNest::FindInstanceAtPoint(const CNestLayout& layout, double x, double y, int hintId) const
{
    const CPartInstance* hint = nullptr;
    // The hint is tried first to save a search, but it is trusted only if the point really lies on
    // that instance. Otherwise the others are searched without testing it again, and -1 means that
    // none was found.
    if (hintId >= 0) {
        CInstanceList* list = nullptr;
        hint = layout.FindInstanceById(hintId, &list);
        if (hint && list)
            if (const CPart* part = FindPart(list->Part); part && IsPointOnInstance(*hint, *part, x, y))
                return hint->Id;
    }
    for (const CInstanceList* list : layout.InstanceLists) {
        const CPart* part = FindPart(list->Part);
        if (!part)
            continue;
        for (const CPartInstance* i : list->Instances)
            if (i != hint && IsPointOnInstance(*i, *part, x, y))
                return i->Id;
    }
    return -1;
}
