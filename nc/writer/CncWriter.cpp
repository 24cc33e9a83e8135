// The writer object, the program entry and the checks before output.
#include "nc/writer/CncWriter.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nc/writer/NcFileCommit.h"
#include "nc/writer/NcSinglePartChoices.h"
#include "nc/writer/NcSorterSummary.h"
#include "nc/writer/NcText.h"
#include "nc/writer/NcTextIds.h"
#include "nest/Nest.h"
#include "nest/SheetOrder.h"
#include "part/Part.h"
#include "platform/FileIO.h"
#include "platform/Interaction.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"
#include "process/library/CutProcess.h"
#include "process/library/NcProcessParams.h"

#include <array>
#include <cmath>
#include <ctime>
#include <set>
#include <stdexcept>

using tarnex::kStatusSuccess;
using namespace tarnex::nc;

// std::tm counts years from 1900 and months from 0, hence the two additions: tm_year 100 with
// tm_mon 0 is January 2000. localtime_r fills the caller's own buffer instead of a shared one.
CNcDateTime CSystemNcClock::Now() const
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

namespace {
// Runs while the constructor builds its members, so a writer without a configuration does not come
// into being and Config() can dereference the pointer without a test.
const CConfigData& ConfigOf(const CNcWriterServices& services)
{
    if (!services.Config)
        throw std::invalid_argument("the NC writer was given no configuration");
    return *services.Config;
}
} // namespace

// The helpers are built over the writer's own state members, which is how a choice made in one
// step reaches the others. InitState comes last because it needs the configuration and fills that
// state with its starting values.
CCncWriter::CCncWriter(const CNcWriterServices& services)
    : services_(services),
      words_(ConfigOf(services_), {run_, facts_, modes_, passes_, head_, out_, emitter_, dialect_}),
      locator_(*this, {run_, facts_, modes_, head_, place_, locating_, emitter_, words_}),
      path_(*this, {run_, facts_, modes_, head_, place_, pierceFirst_, passes_, out_, emitter_, dialect_, words_}),
      results_(services_, {result_, facts_, plan_, run_, sorter_}),
      sheet_(services_,
             {run_, facts_, modes_, head_, place_, pierceFirst_, passes_, out_, locating_, emitter_, dialect_},
             {words_, path_, locator_, results_}),
      program_(*this, {run_, facts_, modes_, passes_, leadInFeed_, head_, out_, emitter_, plan_, dialect_},
               {words_, sheet_, path_, locator_, results_})
{
    InitState();
}

CCncWriter::~CCncWriter() = default;

const CConfigData& CCncWriter::Config() const { return *services_.Config; }

// Program numbers are read from and stored in this record; without one from the services, the
// configuration's own record serves.
CLaserReg& CCncWriter::Settings() const { return services_.Settings ? *services_.Settings : Config().SettingsRecord(); }

// InitState leaves sorter_ alone, so a material set before PrepareNestProgram still holds when the
// summaries are written.
void CCncWriter::SetSorterMaterial(const CString& material) { sorter_ = SorterMaterialOf(Config(), material); }

CCutProcess* CCncWriter::ProcessOf(int index) const { return tarnex::nc::ProcessOf(run_, index); }

CPart* CCncWriter::FindPart(const CString& name) const { return tarnex::nc::FindPart(run_, name); }

CNcDateTime CCncWriter::Now() const { return services_.Clock ? services_.Clock->Now() : CSystemNcClock().Now(); }

void CCncWriter::BeginFile()
{
    out_.FileText.clear();
    emitter_.SetOutput(&out_.FileText);
}

// Call this after InitState, which sets the units and decimals again from the configuration but
// leaves FullCoordinates as it is.
void CCncWriter::UseFullInchMoves(int decimals)
{
    modes_.Inch = true;
    emitter_.SetDecimals(decimals);
    modes_.FullCoordinates = true;
}

// The answer that tells whether to stop is not used here; StoppedByUser asks for it.
void CCncWriter::StepProgress(int step)
{
    if (services_.Interaction)
        services_.Interaction->StepProgress(step, {});
}

// WritePrepared takes these paths for the sheet's summaries, and the common program path when
// there are none.
void CCncWriter::SetSheetFiles(size_t sheet, std::vector<CString> paths)
{
    results_.SheetResult(sheet).ProgramPaths = std::move(paths);
}

int CCncWriter::SaveFiles(const std::vector<std::pair<CString, std::string>>& files)
{
    // Stop pressed under the progress window while the programs were built: none is written.
    if (StoppedByUser())
        return kNcAborted;
    if (!tarnex::nc::CommitFiles(files)) {
        // The status and text are stored together so that StatusMessage can match them later.
        run_.MessageStatus = kNcCannotCreateFile;
        run_.MessageText = TableText(kNcCannotCreateFile);
        return kNcCannotCreateFile;
    }
    return kStatusSuccess;
}

void CCncWriter::BeginTextOutput()
{
    InitState();
    out_.Main = std::make_unique<CTempFile>();
    emitter_.SetOutput(&out_.Main->Contents);
}

void CCncWriter::Reset() { InitState(); }

// Both halves of a run start here. Fixture must be set beforehand, since it helps choose the
// dialect, and anything to be carried over from preparation has to be copied in afterwards,
// because facts_, head_, passes_ and result_ are emptied.
void CCncWriter::InitState()
{
    // The run's identity and the full-coordinate moves a family chose stay as they were set.
    const CConfigData& c = Config();
    // The dialect comes first: the starting numbers, the rapid prefix, the line end and the
    // comment case below are all asked of it.
    dialect_ = MakeNcDialectWriter(NcDialectOf(c, run_.Fixture), c);
    run_.MessageText.Empty();
    run_.MessageStatus = 0;
    facts_ = {};
    out_ = {};
    // Set after out_ is emptied, or the numbers carried on from the settings would be lost.
    out_.NextSheetNumber = dialect_->FirstSheetNumber(Settings());
    out_.NextPartNumber = dialect_->FirstPartNumber(Settings());
    // Units belong to the run: the configuration is never changed for them.
    modes_.Inch = c.PostInch != 0;
    modes_.LineNumbers = false;
    modes_.RapidPrefix = dialect_->RapidPrefix();
    modes_.BetweenParts = c.BetweenPartsCoords;
    modes_.PartSubprogram = c.PartSubprogramCoords;
    // Inch programs get one decimal more than metric ones: 4 or 3 against 3 or 2, the higher
    // figure with PostAccuracy set.
    emitter_.Reset(dialect_->LineEnd(c), modes_.Inch ? (c.PostAccuracy ? 4 : 3) : (c.PostAccuracy ? 3 : 2),
                   dialect_->UpperCaseComments());
    head_ = {};
    head_.SpeedGas = dialect_->KeepsSpeedGasBetweenParts() && c.SpeedGas && c.SpeedGasOverride;
    head_.DeferredHeadRaise = c.M47ForLongMoves || c.ExteriorZMode == 3;
    place_ = {};
    leadInFeed_ = {};
    pierceFirst_ = {};
    passes_ = {};
    result_ = {};
}

// An aborted run and a success have no text. The stored text goes with the one status it was
// stored for; other statuses take the plain table text.
CString CCncWriter::StatusMessage(int status) const
{
    if (status == kNcAborted || status == kStatusSuccess)
        return {};
    if (status == run_.MessageStatus)
        return run_.MessageText;
    return TableText(status);
}

// Reads the process slots, so it runs after LoadProcessSlots. Slots that are empty or name no
// library are passed over, and the first failure ends the check with the library's name in the
// message.
int CCncWriter::CheckLibraryRanges()
{
    // The control checks a library's values against its limits when the program selects it; a
    // library it would stop at is refused here, before anything is written.
    const CConfigData& c = Config();
    if (!c.IsFullFeatureControl())
        return kStatusSuccess;
    for (const std::shared_ptr<CCutProcess>& process : run_.Nest->ProcessSlots) {
        if (!process || !process->hasLibrary || process->libraryName.IsEmpty())
            continue;
        CNcProcessParams values(c);
        values.LoadFromLibrary(process->record, 0);
        if (const int status = values.CheckRanges(); status != kStatusSuccess) {
            run_.MessageStatus = status;
            run_.MessageText = TableText(status) + u" (" + process->libraryName + u")";
            return status;
        }
    }
    return kStatusSuccess;
}

// Returns the status it stores, so a caller can refuse a feature in a single return statement.
int CCncWriter::NotWritten(const char16_t* what)
{
    run_.MessageStatus = kNcNotWritten;
    run_.MessageText = CString::Formatted(TableText(kNcNotWritten), what);
    return kNcNotWritten;
}

void CCncWriter::BuildSheetTable()
{
    facts_.Sheets.clear();
    for (const tarnex::nest::CSheetInOrder& sheet :
         tarnex::nest::SheetsInProgramOrder(*run_.Nest, Config(), run_.Layouts))
        facts_.Sheets.push_back({sheet.Layout, sheet.Key, sheet.Position});
}

// Decides whether WriteMove may write positions near the far edges relative to the sheet-size
// variables. One program can do that for its sheets only if they share a size, so a remnant, an
// unknown sheet or a different size leaves EqualSheets false.
void CCncWriter::FindCommonSheetSize()
{
    facts_.EqualSheets = false;
    if (!run_.Nest->NestParms->DivideSkeleton)
        return;
    bool first = true;
    double length = 0, width = 0;
    for (const CNestLayout* layout : run_.Nest->LayoutList) {
        if (!run_.Layouts.Has(*layout))
            continue;
        const CSheetEntry* sheet = run_.Nest->FindSheetEntry(layout->Sheet);
        if (!sheet || sheet->Remnant)
            return;
        if (first) {
            length = sheet->Length, width = sheet->Width;
            // Later sheets are compared with this first one, not with their neighbour, so small
            // differences cannot add up.
            first = false;
        } else if (std::fabs(sheet->Length - length) > 0.001 || std::fabs(sheet->Width - width) > 0.001) {
            return;
        }
    }
    facts_.EqualSheets = true;
    facts_.CommonLength = length, facts_.CommonWidth = width;
}

int CCncWriter::CheckLayouts(int& leadInShort, double& smallestTolerance)
{
    const CConfigData& c = Config();
    leadInShort = 0;
    smallestTolerance = 9999.9;
    leadInFeed_.Differ = false;
    CString overlaps;
    auto checkLeadIn = [&](const CPart& part, const CPartFeature& f) -> int {
        if (dialect_->RefusesArcLeadIns() && f.LeadInStartsWithArc()) {
            run_.MessageStatus = kNcArcLeadIn;
            run_.MessageText = CString::Formatted(TableText(kNcArcLeadIn), FileNameOf(part.FileName));
            Message(run_.MessageText);
            // The status stays while the text is emptied, so StatusMessage returns an empty text
            // and the user does not see the message twice.
            run_.MessageText.Empty(); // shown already
            return kNcArcLeadIn;
        }
        if (!f.Lead.LeadIn.IsEmpty()) {
            if (const CCutProcess* p = ProcessOf(f.GetProcessIndex())) {
                // Straight distance from the start of the lead-in to the feature's start point. A
                // kerf of 0.3 with a distance of 0.25 counts as too short; this is noted for a
                // question in CheckNest, not refused.
                const double length = std::hypot(f.Lead.LeadInStartX - f.X, f.Lead.LeadInStartY - f.Y);
                if (p->GetKerfWidth() > length)
                    leadInShort = 1;
            }
            if (c.LeadInFeedVariable) {
                int feed = 0;
                double factor = 1;
                // GetElementFeed takes its percentage base from this index.
                head_.CurrentProcess = f.GetProcessIndex();
                const int mode = words_.GetElementFeed(*f.Lead.LeadIn.GetHead(), true, feed, factor);
                // Mode 2 is compared by its feed and mode 1 by its factor; keepExplicit leaves no
                // other mode. If the first lead-in gives 0.5 in mode 1 and a later one 80 in mode
                // 2, Differ is set.
                const double value = mode == 2 ? feed : factor;
                if (!leadInFeed_.Set) {
                    leadInFeed_.Set = true;
                    leadInFeed_.Mode = mode;
                    leadInFeed_.Value = value;
                } else if (mode != leadInFeed_.Mode || value != leadInFeed_.Value) {
                    leadInFeed_.Differ = true;
                }
            }
        }
        return kStatusSuccess;
    };
    // A full-feature control writes a micro-weld as G84 T6, which its control refuses without the
    // micro-weld option: the part is refused here, before anything is written.
    auto checkMicroWelds = [&](const CPart& part) -> int {
        if (!c.IsFullFeatureControl() || c.MicroWeld)
            return kStatusSuccess;
        auto welds = [](const CPartFeature* f) {
            if (f)
                for (const CVector* v : f->VectorList)
                    if ((v->Opts & VectorFlag::MicroWeld) && v->MicroWeld)
                        return true;
            return false;
        };
        bool any = welds(part.Outline.get());
        for (const CPartFeature* f : part.Features)
            any = any || welds(f);
        if (!any)
            return kStatusSuccess;
        run_.MessageStatus = kNcMicroWeldOption;
        run_.MessageText = TableText(kNcMicroWeldOption) + u" (" + FileNameOf(part.FileName) + u")";
        return kNcMicroWeldOption;
    };
    int position = 0;
    for (CNestLayout* layout : run_.Nest->LayoutList) {
        // Counted before the choice is tested, so the progress step stays in line with the full
        // layout count given to BeginProgress.
        ++position;
        if (!run_.Layouts.Has(*layout))
            continue;
        (void)overlaps;
        const double xLimit = layout->Reposition ? c.RepoMaxSheetLength : c.TravelMaxX;
        for (CInstanceList* list : layout->InstanceLists) {
            CPart* part = FindPart(list->Part);
            if (!part)
                return kNcPartNotFound;
            // One part whose outline uses M37 turns speed gas off for the whole program. The
            // result is kept in facts_.KeepsSpeedGas because the writing half resets head_.
            if (part->OutlineUsesM37())
                head_.SpeedGas = false;
            // The first positive dwell found is kept, since a single variable carries it for the
            // program.
            if (c.DwellVariableAfterM67 && !(facts_.M67Dwell > 0))
                facts_.M67Dwell = part->GetM67Dwell();
            if (part->ArcTol > 0)
                smallestTolerance = std::min(smallestTolerance, double(part->ArcTol));
            if (const int s = checkMicroWelds(*part); s != kStatusSuccess)
                return s;
            for (const CPartFeature* f : part->Features) {
                head_.CurrentProcess = f->GetProcessIndex();
                if (const int s = checkLeadIn(*part, *f); s != kStatusSuccess)
                    return s;
                // Interruption arcs and arcs without a tolerance of their own do not lower the
                // smallest value.
                for (const CVector* v : f->VectorList)
                    if (v->IsArc() && !(v->Opts & VectorFlag::Interruption) && v->ArcTol > 0)
                        smallestTolerance = std::min(smallestTolerance, double(v->ArcTol));
            }
            if (part->Outline && !part->Outline->IsExcluded() && !part->Outline->Lead.LeadIn.IsEmpty())
                if (const int s = checkLeadIn(*part, *part->Outline); s != kStatusSuccess)
                    return s;
            for (const CPartInstance* inst : list->Instances) {
                // The part's far edge is tested as well as its origin: at 100 with a length of 25
                // it ends at 125 and fails a limit of 120.
                const double x = inst->XLoc, y = inst->YLoc;
                // Written as what must hold, and only within limits that are numbers: a damaged
                // configuration or place fails.
                if (!(std::isfinite(c.TravelMinX) && std::isfinite(xLimit) && x >= c.TravelMinX &&
                      x + inst->Length <= xLimit))
                    return kNcXTravel;
                if (!(std::isfinite(c.TravelMinY) && std::isfinite(c.TravelMaxY) && y >= c.TravelMinY &&
                      y + inst->Height <= c.TravelMaxY))
                    return kNcYTravel;
                if (c.LowerPalletM43 && y + inst->Height > c.YTravelLimitReference)
                    return kNcLowerPalletLimit;
                const bool rotated = std::fabs(inst->Angle) > 0.1;
                if (c.EdgeDetectMacro && c.PartSubprograms && rotated)
                    return kNcEdgeMacroRotated;
                if (c.ProbeAlignMacro && c.PartSubprograms && rotated)
                    return kNcProbeMacroRotated;
            }
        }
        // Tried after the layout's parts, so a dwell that a part has given takes precedence over
        // the cutoff value.
        if (!layout->Cutoffs.IsEmpty() && run_.Nest->NestParms->CutoffM67Dwell && !(facts_.M67Dwell > 0))
            facts_.M67Dwell = run_.Nest->NestParms->CutoffM67DwellValue;
        StepProgress(position);
    }
    // The checks used the index as working state; -1 keeps the last feature's process from being
    // taken for the current one.
    head_.CurrentProcess = -1;
    return kStatusSuccess;
}

// Marks the process slots that parts use, then looks for cutoffs or slug cuts outside them. It
// goes through the nest's layouts whether chosen or not, and asks at most one question; without an
// interaction service the run goes on.
int CCncWriter::CheckSkeletonProcesses()
{
    // Sheet cutoffs and slug cuts in a process that no part uses may not suit the material: the
    // user confirms it.
    std::array<bool, CNest::kProcessSlotCount> parts{};
    for (const CNestLayout* layout : run_.Nest->LayoutList)
        for (const CInstanceList* list : layout->InstanceLists)
            if (const CPart* part = FindPart(list->Part)) {
                for (const CPartFeature* f : part->Features)
                    if (!f->IsExcluded())
                        parts[size_t(f->GetProcessIndex() % CNest::kProcessSlotCount)] = true;
                if (part->Outline && !part->Outline->IsExcluded())
                    parts[size_t(part->Outline->GetProcessIndex() % CNest::kProcessSlotCount)] = true;
            }
    const CNestParms& p = *run_.Nest->NestParms;
    bool other = false;
    // A negative process names no slot and is passed over, which also keeps the array index in
    // range.
    auto check = [&](int process) {
        if (process >= 0 && !parts[size_t(process % CNest::kProcessSlotCount)])
            other = true;
    };
    if (p.DivideSkeleton)
        for (const CNestLayout* layout : run_.Nest->LayoutList)
            for (const CCutoff* cut : layout->Cutoffs)
                check(cut->Process < 0 ? p.SkeletonProc : cut->Process);
    if (p.SlugCutParms.Status && (p.SlugCutParms.ParallelX || p.SlugCutParms.ParallelY))
        check(p.SlugCutParms.Process);
    if (other && services_.Interaction && !services_.Interaction->AskYesNo(TableText(kTextCutoffProcessDiffers), true))
        return kNcAborted;
    return kStatusSuccess;
}

// Without a sequencing service the map stays empty and PlanSheets plans the parts one by one. The
// groups are stored under the layout's address, so the layouts must stay where they are until the
// program is written.
int CCncWriter::FetchCommonLineGroups(CNest& nest)
{
    // A layout whose common-line pieces could not all be built would leave cuts out: refused before
    // anything is written.
    facts_.CommonLineGroups.clear();
    if (!services_.Sequencing)
        return kStatusSuccess;
    for (CNestLayout* layout : nest.LayoutList) {
        if (!run_.Layouts.Has(*layout) || layout->CommonEdges.IsEmpty())
            continue;
        CString message;
        auto& groups = facts_.CommonLineGroups[layout];
        if (const int s = services_.Sequencing->CommonLineGroups(nest, *layout, groups, message); s != kStatusSuccess) {
            run_.MessageStatus = s;
            run_.MessageText = message.IsEmpty() ? TableText(s) : message;
            return s;
        }
    }
    return kStatusSuccess;
}

// Replaces values that InitState took from the configuration, so it has to run after it.
// Preparation calls it with a plan made without sheets, and TakePrepared calls it again with the
// full one.
void CCncWriter::ApplyPlanOptions(const CNcProgramPlan& plan)
{
    modes_.LineNumbers = plan.LineNumbers;
    pierceFirst_.On = plan.PierceFirst;
    pierceFirst_.PerPart = plan.PierceFirstPart;
    pierceFirst_.LabelBases = plan.LabelBases;
    passes_.Pvc = plan.PvcMode;
    passes_.EtchFirst = plan.Passes.size() > 1;
    modes_.BetweenParts = plan.BetweenPartsMode;
    modes_.PartSubprogram = plan.PartSubprogramMode;
}

// Needs the sheet table and the common-line groups, so it runs after CheckNest. The result
// describes counts, order and placements, from which MakeNcProgramPlan makes the final plan.
std::vector<CNcPlanSheet> CCncWriter::PlanSheets()
{
    const CConfigData& c = Config();
    std::vector<CNcPlanSheet> sheets;
    for (const CncSheetEntry& entry : facts_.Sheets) {
        CNestLayout& layout = *entry.Layout;
        CNcPlanSheet sheet;
        sheet.Position = entry.Position;
        // A layout with no copies stored is still cut once.
        sheet.Copies = std::max(1, static_cast<int>(layout.Copies));
        // Copies of a sheet cut with the slat saver are each shifted a little further.
        if (sheet.Copies > 1 && c.SlatSaver && !run_.SinglePart) {
            // The offsets are measured on the sheet's outline, which a nest read from its file lacks.
            if (CSheetEntry* s = run_.Nest->FindSheetEntry(layout.Sheet); s && !s->Sheet)
                run_.Nest->LoadSheet(*s);
            run_.Nest->ComputeCopyOffsets(layout, sheet.StepX, sheet.StepY);
            // Steps of at most 0.005 on both axes count as no shift at all; one larger step keeps
            // both.
            if (std::fabs(sheet.StepX) <= 0.005 && std::fabs(sheet.StepY) <= 0.005)
                sheet.StepX = sheet.StepY = 0;
        }
        // Parts cut in a common-line group are left out of the single placements below, or they
        // would be planned twice.
        std::set<const CPartInstance*> grouped;
        if (const auto groups = facts_.CommonLineGroups.find(&layout); groups != facts_.CommonLineGroups.end()) {
            sheet.CommonLineGroups = static_cast<int>(groups->second.size());
            for (const CNcCommonLineGroup& g : groups->second)
                for (const CNcCommonLineMember& m : g.Members)
                    grouped.insert(m.Instance);
        }
        sheet.Reposition = layout.Reposition != 0;
        sheet.Grid = !sheet.Reposition && layout.GridNest && !run_.SinglePart;
        for (const CInstanceList* list : layout.InstanceLists) {
            CNcPlanPartList planned;
            planned.Part = list->Part, planned.Order = list->Order, planned.ID = list->ID;
            if (const CPart* part = FindPart(list->Part)) {
                planned.Counter = part->HasCounterText();
                planned.Etches = part->HasEtchFeature();
            }
            // Grid sheets are planned from their grid instances and the others from single
            // instances, where grouped parts are skipped.
            if (sheet.Grid)
                for (const CGridInstance* g : list->GridInstances)
                    planned.Placements.push_back({g->Rotation, g->Mirror != 0});
            else
                for (const CPartInstance* inst : list->Instances)
                    if (!grouped.count(inst))
                        planned.Placements.push_back({inst->Angle, inst->Mirror != 0});
            sheet.Lists.push_back(std::move(planned));
        }
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

// Steps the progress window to the sheet count and takes a false answer as Stop. Silent runs and
// runs without an interaction service cannot be stopped here.
bool CCncWriter::StoppedByUser() const
{
    return services_.Interaction && run_.Nest && !run_.Nest->SilentRun &&
           !services_.Interaction->StepProgress(int(facts_.Sheets.size()), {});
}

// Does both halves in one call. A caller that wants to look at the plan first calls
// PrepareNestProgram and passes its result to the other overload.
int CCncWriter::WriteNestProgram(const CString& nestPath, CNest& nest, int singlePart, const CString& outputPath,
                                 tarnex::nest::CNcProgramResult& result)
{
    CNcPreparedProgram prepared;
    if (const int s = PrepareNestProgram(nestPath, nest, singlePart, outputPath, prepared); s != kStatusSuccess)
        return s;
    return WriteNestProgram(prepared, result);
}

int CCncWriter::PrepareNestProgram(const CString& nestPath, CNest& nest, int singlePart, const CString& outputPath,
                                   CNcPreparedProgram& prepared)
{
    return PrepareNestProgram(nestPath, nest, singlePart, outputPath, tarnex::nest::CLayoutChoice::Valid(nest),
                              prepared);
}

// Settles everything that can refuse the run or ask the user, and writes no program. The order
// matters: parts are loaded before their processes, processes before the checks that look them up,
// and the final plan comes after CheckNest has built the sheet table.
int CCncWriter::PrepareNestProgram(const CString& nestPath, CNest& nest, int singlePart, const CString& outputPath,
                                   const tarnex::nest::CLayoutChoice& layouts, CNcPreparedProgram& prepared)
{
    prepared = {};
    run_.Nest = &nest;
    run_.SinglePart = singlePart;
    // The caller names the program; a front end with a save dialog asks before it calls.
    if (outputPath.IsEmpty())
        return kNcAborted;
    InitState();
    run_.OutputPath = outputPath;
    run_.Layouts = layouts;
    {
        CString name = FileNameOf(nestPath.IsEmpty() ? outputPath : nestPath);
        const int dot = name.ReverseFind(u'.');
        // "plate.nst" becomes PLATE. The test for a dot past the first character keeps a name such
        // as ".nst" whole instead of leaving it empty.
        run_.BaseName = (dot > 0 ? name.Left(dot) : name).MakeUpper();
    }
    const CConfigData& c = Config();
    CNestParms& parms = *nest.NestParms;
    // The options that shape every line are settled before anything is loaded or written.
    ApplyPlanOptions(MakeNcProgramPlan(c, parms, {}, singlePart != 0, run_.Fixture, run_.OutputPath));
    if (const int s = nest.LoadAllParts(); s != kStatusSuccess)
        return s;
    // A single part is cut turned as its save dialog chose.
    if (run_.SinglePart && !run_.Fixture)
        ApplySingleRotate(nest, Settings().SingleRotate);
    if (const int s = FetchCommonLineGroups(nest); s != kStatusSuccess)
        return s;
    if (const int s = LoadProcessSlots(); s != kStatusSuccess)
        return s;
    if (const int s = CheckSkeletonProcesses(); s != kStatusSuccess)
        return s;
    if (const int s = CheckLibraryRanges(); s != kStatusSuccess)
        return s;
    // The smallest partial Z-up distance the partial head raise is meant for, in inches and as the
    // message gives it in millimetres.
    constexpr double kPartialZUpMinimum = 0.75;
    constexpr int kPartialZUpMinimumMm = 19;
    if (dialect_->HasPartialHeadRaise() && c.M47UserValue == 1 && c.PartialZUpDistance < kPartialZUpMinimum)
        Message(CString::Formatted(TableText(kTextPartialZUpLow), kPartialZUpMinimum, kPartialZUpMinimumMm));

    // One part with a counter text is enough for the question, which is asked once for the nest.
    // With neither service present the run goes on unasked.
    for (CPart* part : nest.LoadedParts)
        if (part->HasCounterText()) {
            if (services_.PartNumbers) {
                if (!services_.PartNumbers->VerifyPartNumbers(nest))
                    return kNcAborted;
            } else if (services_.Interaction &&
                       !services_.Interaction->AskYesNo(CString(u"Verify Incrementing Part Numbers"), true)) {
                return kNcAborted;
            }
            break;
        }

    const bool progress = services_.Interaction && !nest.SilentRun;
    if (progress)
        services_.Interaction->BeginProgress(CString(u"Checking nest"), nest.LayoutList.GetCount());
    // The status is kept rather than returned at once, so the progress window closes after a
    // failure too.
    const int status = CheckNest();
    if (progress)
        services_.Interaction->EndProgress();
    if (status != kStatusSuccess)
        return status;
    plan_ = MakeNcProgramPlan(c, parms, PlanSheets(), singlePart != 0, run_.Fixture, run_.OutputPath);

    prepared.Nest = &nest;
    prepared.SinglePart = run_.SinglePart;
    prepared.OutputPath = run_.OutputPath;
    prepared.BaseName = run_.BaseName;
    prepared.Plan = plan_;
    // Has to come before facts_ is copied on the next lines; TakePrepared puts the value back into
    // head_ after its reset.
    facts_.KeepsSpeedGas = head_.SpeedGas;
    prepared.Facts = facts_;
    prepared.ProbeHoles = locating_.ProbeHoles;
    prepared.Messages = result_.Messages;
    prepared.LeadInFeed = leadInFeed_;
    return kStatusSuccess;
}

// Loads the slots that the nest uses and counts them. ProcessOf and the library check depend on
// it, and a slot that cannot be loaded aborts the run.
int CCncWriter::LoadProcessSlots()
{
    CNest& nest = *run_.Nest;
    const CNestParms& parms = *nest.NestParms;
    nest.CollectUsedProcesses();
    // A fixture's slug cuts in a process that none of its parts uses are asked for by their own name.
    int slugSlot =
        run_.Fixture && parms.SlugCutParms.Status ? parms.SlugCutParms.Process % CNest::kProcessSlotCount : -1;
    for (const CPart* part : nest.LoadedParts) {
        for (const CPartFeature* f : part->Features)
            if (f->GetProcessIndex() % CNest::kProcessSlotCount == slugSlot)
                slugSlot = -1;
        if (part->Outline && part->Outline->GetProcessIndex() % CNest::kProcessSlotCount == slugSlot)
            slugSlot = -1;
    }
    int used = 0;
    for (int i = 0; i < CNest::kProcessSlotCount; ++i) {
        if (!nest.UsedProcessTypes[size_t(i)])
            continue;
        ++used;
        // The name passed along is the program's base name, except for the slug cut slot found
        // above.
        if (!nest.LoadProcessSlot(i, i == slugSlot ? CString(u"Slug Cut Up") : run_.BaseName))
            return kNcAborted;
    }
    // The cells' parts were read again from their files: each must have the processes it names
    // before anything is written.
    if (run_.Fixture)
        for (const CPart* part : nest.LoadedParts)
            if (!nest.CheckPartForNesting(*part))
                return kNcAborted;
    facts_.SeveralProcesses = used > 1;
    return kStatusSuccess;
}

// Runs the layout checks first, because the questions that follow rest on the dwell, lead-in and
// tolerance facts they gather. The sheet table is built before the pallet test, which counts its
// entries.
int CCncWriter::CheckNest()
{
    const CConfigData& c = Config();
    const CNestParms& parms = *run_.Nest->NestParms;
    int leadInShort = 0;
    double smallest = 0;
    if (const int s = CheckLayouts(leadInShort, smallest); s != kStatusSuccess)
        return s;
    // The cutoffs' sheet-size variables would overwrite the M67 dwell given through the same one.
    if (parms.DivideSkeleton && c.DwellVariableAfterM67 && facts_.M67Dwell > 0 &&
        (c.DwellVariableNumber == kSheetWidthVariable || c.DwellVariableNumber == kSheetLengthVariable)) {
        if (services_.Interaction)
            services_.Interaction->ShowMessage(
                CString::Formatted(TableText(kTextM67DwellConflict), c.DwellVariableNumber),
                tarnex::MessageKind::error);
        return kNcAborted;
    }
    // Asked once for the whole nest, and not at all when kerf compensation is off.
    if (leadInShort && dialect_->AsksAboutShortLeadIns() && !c.KerfCompensationOff && services_.Interaction &&
        !services_.Interaction->AskYesNo(TableText(kTextShortLeadIns), true))
        return kNcAborted;
    // The initial 9999.9 keeps a nest without tolerances from being asked under usual offsets. An
    // offset of 0.005 against a smallest tolerance of 0.004 does ask; choosing the first option
    // sets the override just above the configured minimum.
    if (c.ArcToleranceOffset >= smallest && dialect_->AsksAboutArcTolerance() && services_.Interaction) {
        const std::vector<CString> options{CString(u"Increase Tolerance"), CString(u"Ignore Warning")};
        if (services_.Interaction->Choose(CString(u"Arc tolerance warning"), options, 1) == 0)
            facts_.ArcToleranceOverride = c.MinArcTolerance + 0.001;
    }
    FindCommonSheetSize();
    BuildSheetTable();
    // Two or more sheets in one program need some way to change them; any one of these four
    // settings is enough.
    if (facts_.Sheets.size() >= 2 && !c.M50AtSheetStart && !c.M50AtSheetEnd && !c.TovelInterface && !c.SorterInterface)
        return kNcNeedsPalletExchange;
    // The last question of the run before its first line.
    return locator_.AskProbeHoles(services_.HoleAlignment);
}

// Rebuilds the writer's state from the prepared program. Nest and SinglePart survive InitState,
// but the facts, messages, speed gas and lead-in feed would be wiped by it and are therefore
// copied afterwards.
void CCncWriter::TakePrepared(const CNcPreparedProgram& prepared)
{
    run_.Nest = prepared.Nest;
    run_.SinglePart = prepared.SinglePart;
    InitState();
    run_.OutputPath = prepared.OutputPath;
    run_.BaseName = prepared.BaseName;
    plan_ = prepared.Plan;
    ApplyPlanOptions(plan_);
    facts_ = prepared.Facts;
    locating_.ProbeHoles = prepared.ProbeHoles;
    result_.Messages = prepared.Messages;
    // One result per entry, in the same order, so that an index into facts_.Sheets also finds the
    // sheet's result.
    for (const CncSheetEntry& entry : facts_.Sheets) {
        tarnex::nest::CNcSheetResult sheet;
        sheet.Position = entry.Position;
        result_.Sheets.push_back(std::move(sheet));
    }
    head_.SpeedGas = facts_.KeepsSpeedGas;
    leadInFeed_ = prepared.LeadInFeed;
}

// The nest is held by pointer and must still exist and be unchanged since preparation. The
// caller's result is assigned only on success, so a failed run leaves it as it was.
int CCncWriter::WriteNestProgram(const CNcPreparedProgram& prepared, tarnex::nest::CNcProgramResult& result)
{
    if (!prepared.Nest)
        return kNcInternalError;
    TakePrepared(prepared);
    CNest& nest = *run_.Nest;
    const bool progress = services_.Interaction && !nest.SilentRun;
    if (progress)
        services_.Interaction->BeginProgress(CString(u"Generating NC Code"), int(facts_.Sheets.size()));
    const int status = WritePrepared();
    if (progress)
        services_.Interaction->EndProgress();
    if (status != kStatusSuccess)
        return status;
    result = std::move(result_);
    result_ = {};
    return kStatusSuccess;
}

// Has the dialect write the whole program first and saves it afterwards, so a failure or a reused
// subprogram number leaves no single program file behind. With one file per sheet, this method
// saves no program itself.
int CCncWriter::WritePrepared()
{
    const CConfigData& c = Config();
    const bool perSheet = plan_.PerSheet;
    run_.PerSheet = perSheet;
    const int status = dialect_->WriteProgram(FamilyContext(), plan_);
    if (status != kStatusSuccess)
        return status;
    if (out_.NumberReused)
        return kNcSubprogramNumberReused;
    // Stop pressed under the progress window while the program was built: nothing is written.
    if (!perSheet && StoppedByUser())
        return kNcAborted;
    std::string error;
    if (!perSheet && !tarnex::AtomicSaveFile(run_.OutputPath.ToUtf8(), out_.FileText, &error)) {
        run_.MessageStatus = kNcCannotCreateFile;
        run_.MessageText = TableText(kNcCannotCreateFile);
        return kNcCannotCreateFile;
    }
    // Older controls keep counting their program numbers from run to run.
    if (dialect_->KeepsProgramNumbers()) {
        Settings().NcSheetNumber = out_.NextSheetNumber;
        Settings().NcPartNumber = out_.NextPartNumber;
    }
    result_.ProgramPath = run_.OutputPath;
    results_.TakePlanFiles();
    // Comes before the summaries, which take each sheet's stored run time.
    if (!run_.SinglePart)
        results_.ReadBackRunTimes();
    // The part sorter's summaries; a summary that cannot be saved leaves the program as it is.
    if (c.SorterInterface && !run_.SinglePart)
        for (size_t i = 0; i < facts_.Sheets.size(); ++i) {
            std::vector<CString> paths = results_.SheetResult(i).ProgramPaths;
            // A sheet without files of its own is part of the common program, so its summary goes
            // with that path.
            if (paths.empty())
                paths.push_back(run_.OutputPath);
            for (const CString& path : paths)
                if (WriteNestingSummary(c, run_.Nest->Material, sorter_, *facts_.Sheets[i].Layout, path,
                                        results_.StoredRunTime(i)) != 0)
                    Message(CString(u"The nesting summary could not be saved for ") + path);
        }
    // A single part's program is not marked as a valid nest result and asks for no report; a
    // fixture run asks for none either.
    result_.Valid = !run_.SinglePart;
    result_.Report = !run_.SinglePart && c.ReportStyle != 0 && !run_.Fixture;
    results_.FinishNest();
    return kStatusSuccess;
}
