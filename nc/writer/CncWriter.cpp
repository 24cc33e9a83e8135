// The writer object, the program entry and the checks before output.
#include "nc/writer/CncWriter.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nc/writer/NcSinglePartChoices.h"
#include "nc/writer/NcText.h"
#include "nc/writer/NcTextIds.h"
#include "nest/Nest.h"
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

CNcDateTime CSystemNcClock::Now() const
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

CCncWriter::CCncWriter(const CNcWriterServices& services) : services_(services)
{
    if (!services_.Config)
        throw std::invalid_argument("the NC writer was given no configuration");
    InitState();
}

CCncWriter::~CCncWriter() = default;

const CConfigData& CCncWriter::Config() const { return *services_.Config; }

CLaserReg& CCncWriter::Settings() const { return services_.Settings ? *services_.Settings : Config().SettingsRecord(); }

bool CCncWriter::ReportsRunTimes() const
{
    // Report styles: 0 none, 2 XML and 3 CSV always hold run times, text and PDF when asked.
    const CConfigData& c = Config();
    return !singlePart_ && c.ReportStyle != 0 && (c.ReportStyle == 2 || c.ReportStyle == 3 || c.ReportRunTimes);
}

bool CCncWriter::NamesParts() const { return Config().CommentPartNames || ReportsRunTimes(); }

void CCncWriter::Message(const CString& text)
{
    result_.Messages.push_back(text);
    if (services_.Interaction)
        services_.Interaction->ShowMessage(text, tarnex::MessageKind::warning);
}

CCutProcess* CCncWriter::ProcessOf(int index) const
{
    if (!nest_ || index < 0)
        return nullptr;
    return nest_->ProcessSlots[static_cast<size_t>(index % CNest::kProcessSlotCount)].get();
}

CPart* CCncWriter::FindPart(const CString& name) const { return nest_ ? nest_->FindPart(name) : nullptr; }

CNcDateTime CCncWriter::Now() const { return services_.Clock ? services_.Clock->Now() : CSystemNcClock().Now(); }

void CCncWriter::BeginFile()
{
    fileText_.clear();
    emitter_.SetOutput(&fileText_);
}

void CCncWriter::UseFullInchMoves(int decimals)
{
    inchOutput_ = true;
    emitter_.SetDecimals(decimals);
    fullCoordinates_ = true;
}

void CCncWriter::StepProgress(int step)
{
    if (services_.Interaction)
        services_.Interaction->StepProgress(step, {});
}

void CCncWriter::SetSheetFiles(size_t sheet, std::vector<CString> paths)
{
    SheetResult(sheet).ProgramPaths = std::move(paths);
}

int CCncWriter::SaveFiles(const std::vector<std::pair<CString, std::string>>& files)
{
    // Stop pressed under the progress window while the programs were built: none is written.
    if (StoppedByUser())
        return kNcAborted;
    if (!CommitFiles(files)) {
        messageStatus_ = kNcCannotCreateFile;
        messageText_ = TableText(kNcCannotCreateFile);
        return kNcCannotCreateFile;
    }
    return kStatusSuccess;
}

void CCncWriter::Reset() { InitState(); }

void CCncWriter::InitState()
{
    const CConfigData& c = Config();
    labelCounter_ = 1;
    jumpWritten_ = false;
    betweenPartsMode_ = c.BetweenPartsCoords;
    partSubprogramMode_ = c.PartSubprogramCoords;
    dialect_ = MakeNcDialectWriter(NcDialectOf(c, fixture_), c);
    nextSheetNumber_ = dialect_->FirstSheetNumber(Settings());
    nextPartNumber_ = dialect_->FirstPartNumber(Settings());
    sheetBuffers_.clear();
    partBuffers_.clear();
    usedProgramNumbers_.clear();
    numberReused_ = false;
    // Units belong to the run: the configuration is never changed for them.
    inchOutput_ = c.PostInch != 0;
    currentProcess_ = -1;
    lastX_ = lastY_ = 0;
    absolute_ = true;
    lastFeed_ = 0;
    leadInFeed_ = {};
    rapidPrefix_ = dialect_->RapidPrefix();
    equalSheets_ = false;
    commonWidth_ = commonLength_ = 0;
    cutoffVariables_ = false;
    arcToleranceOverride_ = 0;
    mainBuffer_.reset();
    fileText_.clear();
    emitter_.Reset(dialect_->LineEnd(c), inchOutput_ ? (c.PostAccuracy ? 4 : 3) : (c.PostAccuracy ? 3 : 2),
                   dialect_->UpperCaseComments());
    lineNumbers_ = false;
    pierceFirst_ = {};
    compensationOn_ = pendingG40_ = m130On_ = smartRapids_ = inCommonLineGroup_ = false;
    speedGasState_ = dialect_->KeepsSpeedGasBetweenParts() && c.SpeedGas && c.SpeedGasOverride;
    deferredHeadRaise_ = c.M47ForLongMoves || c.ExteriorZMode == 3;
    m67Dwell_ = 0;
    m25Count_ = 0;
    severalProcesses_ = false;
    passes_.EtchFirst = false;
    passes_.Pass = 0;
    currentPart_ = nullptr;
    currentLayout_ = nullptr;
    currentInstance_ = nullptr;
    shiftX_ = shiftY_ = 0;
    arcClassFeeds_ = {};
    passes_.Pvc = NcPvcMode::None;
    messageText_.Empty();
    messageStatus_ = 0;
    result_ = {};
}

CString CCncWriter::StatusMessage(int status) const
{
    if (status == kNcAborted || status == kStatusSuccess)
        return {};
    if (status == messageStatus_)
        return messageText_;
    return TableText(status);
}

int CCncWriter::CheckLibraryRanges()
{
    // The control checks a library's values against its limits when the program selects it; a
    // library it would stop at is refused here, before anything is written.
    const CConfigData& c = Config();
    if (!c.IsFullFeatureControl())
        return kStatusSuccess;
    for (const std::shared_ptr<CCutProcess>& process : nest_->ProcessSlots) {
        if (!process || !process->hasLibrary || process->libraryName.IsEmpty())
            continue;
        CNcProcessParams values(c);
        values.LoadFromLibrary(process->record, 0);
        if (const int status = values.CheckRanges(); status != kStatusSuccess) {
            messageStatus_ = status;
            messageText_ = TableText(status) + u" (" + process->libraryName + u")";
            return status;
        }
    }
    return kStatusSuccess;
}

int CCncWriter::NotWritten(const char16_t* what)
{
    messageStatus_ = kNcNotWritten;
    messageText_ = CString::Formatted(TableText(kNcNotWritten), what);
    return kNcNotWritten;
}

bool CCncWriter::ClaimProgramNumber(int number)
{
    if (!usedProgramNumbers_.insert(number).second)
        numberReused_ = true;
    return !numberReused_;
}

void CCncWriter::BuildSheetTable()
{
    sheetTable_.clear();
    const CConfigData& c = Config();
    int position = 0;
    for (CNestLayout* layout : nest_->LayoutList) {
        ++position;
        if (!layout->IsValid)
            continue;
        double key;
        if (c.SheetOrderCriterion == 0)
            key = layout->CountInstances();
        else if (c.SheetOrderCriterion == 1)
            key = layout->GetUtilization(-1);
        else
            key = layout->CountInstances() ? layout->PartArea / layout->CountInstances() : 0;
        sheetTable_.push_back({layout, key, position});
    }
    if (!c.CustomSheetOrder || sheetTable_.size() < 2)
        return;
    // Adjacent swaps until a pass swaps nothing: equal keys keep their layout order.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (size_t i = 0; i + 1 < sheetTable_.size(); ++i) {
            const bool swap = c.SheetOrderDecreasing ? sheetTable_[i + 1].Key > sheetTable_[i].Key
                                                     : sheetTable_[i].Key > sheetTable_[i + 1].Key;
            if (swap) {
                std::swap(sheetTable_[i], sheetTable_[i + 1]);
                swapped = true;
            }
        }
    }
}

void CCncWriter::FindCommonSheetSize()
{
    equalSheets_ = false;
    if (!nest_->NestParms->DivideSkeleton)
        return;
    bool first = true;
    double length = 0, width = 0;
    for (const CNestLayout* layout : nest_->LayoutList) {
        if (!layout->IsValid)
            continue;
        const CSheetEntry* sheet = nest_->FindSheetEntry(layout->Sheet);
        if (!sheet || sheet->Remnant)
            return;
        if (first) {
            length = sheet->Length, width = sheet->Width;
            first = false;
        } else if (std::fabs(sheet->Length - length) > 0.001 || std::fabs(sheet->Width - width) > 0.001) {
            return;
        }
    }
    equalSheets_ = true;
    commonLength_ = length, commonWidth_ = width;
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
            messageStatus_ = kNcArcLeadIn;
            messageText_ = CString::Formatted(TableText(kNcArcLeadIn), FileNameOf(part.FileName));
            Message(messageText_);
            messageText_.Empty(); // shown already
            return kNcArcLeadIn;
        }
        if (!f.Lead.LeadIn.IsEmpty()) {
            if (const CCutProcess* p = ProcessOf(f.GetProcessIndex())) {
                const double length = std::hypot(f.Lead.LeadInStartX - f.X, f.Lead.LeadInStartY - f.Y);
                if (p->GetKerfWidth() > length)
                    leadInShort = 1;
            }
            if (c.LeadInFeedVariable) {
                int feed = 0;
                double factor = 1;
                currentProcess_ = f.GetProcessIndex();
                const int mode = GetElementFeed(*f.Lead.LeadIn.GetHead(), true, feed, factor);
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
    int position = 0;
    for (CNestLayout* layout : nest_->LayoutList) {
        ++position;
        if (!layout->IsValid)
            continue;
        (void)overlaps;
        const double xLimit = layout->Reposition ? c.RepoMaxSheetLength : c.TravelMaxX;
        for (CInstanceList* list : layout->InstanceLists) {
            CPart* part = FindPart(list->Part);
            if (!part)
                return kNcPartNotFound;
            if (part->OutlineUsesM37())
                speedGasState_ = false;
            if (c.DwellVariableAfterM67 && !(m67Dwell_ > 0))
                m67Dwell_ = part->GetM67Dwell();
            if (part->ArcTol > 0)
                smallestTolerance = std::min(smallestTolerance, double(part->ArcTol));
            for (const CPartFeature* f : part->Features) {
                currentProcess_ = f->GetProcessIndex();
                if (const int s = checkLeadIn(*part, *f); s != kStatusSuccess)
                    return s;
                for (const CVector* v : f->VectorList)
                    if (v->IsArc() && !(v->Opts & VectorFlag::Interruption) && v->ArcTol > 0)
                        smallestTolerance = std::min(smallestTolerance, double(v->ArcTol));
            }
            if (part->Outline && !part->Outline->IsExcluded() && !part->Outline->Lead.LeadIn.IsEmpty())
                if (const int s = checkLeadIn(*part, *part->Outline); s != kStatusSuccess)
                    return s;
            for (const CPartInstance* inst : list->Instances) {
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
        if (!layout->Cutoffs.IsEmpty() && nest_->NestParms->CutoffM67Dwell && !(m67Dwell_ > 0))
            m67Dwell_ = nest_->NestParms->CutoffM67DwellValue;
        StepProgress(position);
    }
    currentProcess_ = -1;
    return kStatusSuccess;
}

int CCncWriter::CheckSkeletonProcesses()
{
    // Sheet cutoffs and slug cuts in a process that no part uses may not suit the material: the
    // user confirms it.
    std::array<bool, CNest::kProcessSlotCount> parts{};
    for (const CNestLayout* layout : nest_->LayoutList)
        for (const CInstanceList* list : layout->InstanceLists)
            if (const CPart* part = FindPart(list->Part)) {
                for (const CPartFeature* f : part->Features)
                    if (!f->IsExcluded())
                        parts[size_t(f->GetProcessIndex() % CNest::kProcessSlotCount)] = true;
                if (part->Outline && !part->Outline->IsExcluded())
                    parts[size_t(part->Outline->GetProcessIndex() % CNest::kProcessSlotCount)] = true;
            }
    const CNestParms& p = *nest_->NestParms;
    bool other = false;
    auto check = [&](int process) {
        if (process >= 0 && !parts[size_t(process % CNest::kProcessSlotCount)])
            other = true;
    };
    if (p.DivideSkeleton)
        for (const CNestLayout* layout : nest_->LayoutList)
            for (const CCutoff* cut : layout->Cutoffs)
                check(cut->Process < 0 ? p.SkeletonProc : cut->Process);
    if (p.SlugCutParms.Status && (p.SlugCutParms.ParallelX || p.SlugCutParms.ParallelY))
        check(p.SlugCutParms.Process);
    if (other && services_.Interaction && !services_.Interaction->AskYesNo(TableText(kTextCutoffProcessDiffers), true))
        return kNcAborted;
    return kStatusSuccess;
}

int CCncWriter::FetchCommonLineGroups(CNest& nest)
{
    // A layout whose common-line pieces could not all be built would leave cuts out: refused before
    // anything is written.
    commonLineGroups_.clear();
    if (!services_.Sequencing)
        return kStatusSuccess;
    for (CNestLayout* layout : nest.LayoutList) {
        if (!layout->IsValid || layout->CommonEdges.IsEmpty())
            continue;
        CString message;
        auto& groups = commonLineGroups_[layout];
        if (const int s = services_.Sequencing->CommonLineGroups(nest, *layout, groups, message); s != kStatusSuccess) {
            messageStatus_ = s;
            messageText_ = message.IsEmpty() ? TableText(s) : message;
            return s;
        }
    }
    return kStatusSuccess;
}

void CCncWriter::ApplyPlanOptions(const CNcProgramPlan& plan)
{
    lineNumbers_ = plan.LineNumbers;
    pierceFirst_.On = plan.PierceFirst;
    pierceFirst_.PerPart = plan.PierceFirstPart;
    pierceFirst_.LabelBases = plan.LabelBases;
    passes_.Pvc = plan.PvcMode;
    passes_.EtchFirst = plan.Passes.size() > 1;
    betweenPartsMode_ = plan.BetweenPartsMode;
    partSubprogramMode_ = plan.PartSubprogramMode;
}

std::vector<CNcPlanSheet> CCncWriter::PlanSheets()
{
    const CConfigData& c = Config();
    std::vector<CNcPlanSheet> sheets;
    for (const CncSheetEntry& entry : sheetTable_) {
        CNestLayout& layout = *entry.Layout;
        CNcPlanSheet sheet;
        sheet.Position = entry.Position;
        sheet.Copies = std::max(1, static_cast<int>(layout.Copies));
        // Copies of a sheet cut with the slat saver are each shifted a little further.
        if (sheet.Copies > 1 && c.SlatSaver && !singlePart_) {
            // The offsets are measured on the sheet's outline, which a nest read from its file lacks.
            if (CSheetEntry* s = nest_->FindSheetEntry(layout.Sheet); s && !s->Sheet)
                nest_->LoadSheet(*s);
            nest_->ComputeCopyOffsets(layout, sheet.StepX, sheet.StepY);
            if (std::fabs(sheet.StepX) <= 0.005 && std::fabs(sheet.StepY) <= 0.005)
                sheet.StepX = sheet.StepY = 0;
        }
        std::set<const CPartInstance*> grouped;
        if (const auto groups = commonLineGroups_.find(&layout); groups != commonLineGroups_.end()) {
            sheet.CommonLineGroups = static_cast<int>(groups->second.size());
            for (const CNcCommonLineGroup& g : groups->second)
                for (const CNcCommonLineMember& m : g.Members)
                    grouped.insert(m.Instance);
        }
        sheet.Reposition = layout.Reposition != 0;
        sheet.Grid = !sheet.Reposition && layout.GridNest && !singlePart_;
        for (const CInstanceList* list : layout.InstanceLists) {
            CNcPlanPartList planned;
            planned.Part = list->Part, planned.Order = list->Order, planned.ID = list->ID;
            if (const CPart* part = FindPart(list->Part)) {
                planned.Counter = part->HasCounterText();
                planned.Etches = part->HasEtchFeature();
            }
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

bool CCncWriter::StoppedByUser() const
{
    return services_.Interaction && nest_ && !nest_->SilentRun &&
           !services_.Interaction->StepProgress(int(sheetTable_.size()), {});
}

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
    prepared = {};
    nest_ = &nest;
    singlePart_ = singlePart;
    // The caller names the program; a front end with a save dialog asks before it calls.
    if (outputPath.IsEmpty())
        return kNcAborted;
    InitState();
    outputPath_ = outputPath;
    {
        CString name = FileNameOf(nestPath.IsEmpty() ? outputPath : nestPath);
        const int dot = name.ReverseFind(u'.');
        baseName_ = (dot > 0 ? name.Left(dot) : name).MakeUpper();
    }
    const CConfigData& c = Config();
    CNestParms& parms = *nest.NestParms;
    // The options that shape every line are settled before anything is loaded or written.
    ApplyPlanOptions(MakeNcProgramPlan(c, parms, {}, singlePart != 0, fixture_, outputPath_));
    if (const int s = nest.LoadAllParts(); s != kStatusSuccess)
        return s;
    // A single part is cut turned as its save dialog chose.
    if (singlePart_ && !fixture_)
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
    const int status = CheckNest();
    if (progress)
        services_.Interaction->EndProgress();
    if (status != kStatusSuccess)
        return status;
    plan_ = MakeNcProgramPlan(c, parms, PlanSheets(), singlePart != 0, fixture_, outputPath_);

    prepared.Nest = &nest;
    prepared.SinglePart = singlePart_;
    prepared.OutputPath = outputPath_;
    prepared.BaseName = baseName_;
    prepared.Plan = plan_;
    prepared.Sheets = sheetTable_;
    prepared.CommonLineGroups = commonLineGroups_;
    prepared.ProbeHoles = locating_.ProbeHoles;
    prepared.Messages = result_.Messages;
    prepared.SeveralProcesses = severalProcesses_;
    prepared.ArcToleranceOverride = arcToleranceOverride_;
    prepared.M67Dwell = m67Dwell_;
    prepared.KeepsSpeedGas = speedGasState_;
    prepared.LeadInFeed = leadInFeed_;
    prepared.EqualSheets = equalSheets_;
    prepared.CommonWidth = commonWidth_;
    prepared.CommonLength = commonLength_;
    return kStatusSuccess;
}

int CCncWriter::LoadProcessSlots()
{
    CNest& nest = *nest_;
    const CNestParms& parms = *nest.NestParms;
    nest.CollectUsedProcesses();
    // A fixture's slug cuts in a process that none of its parts uses are asked for by their own name.
    int slugSlot = fixture_ && parms.SlugCutParms.Status ? parms.SlugCutParms.Process % CNest::kProcessSlotCount : -1;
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
        if (!nest.LoadProcessSlot(i, i == slugSlot ? CString(u"Slug Cut Up") : baseName_))
            return kNcAborted;
    }
    // The cells' parts were read again from their files: each must have the processes it names
    // before anything is written.
    if (fixture_)
        for (const CPart* part : nest.LoadedParts)
            if (!nest.CheckPartForNesting(*part))
                return kNcAborted;
    severalProcesses_ = used > 1;
    return kStatusSuccess;
}

int CCncWriter::CheckNest()
{
    const CConfigData& c = Config();
    const CNestParms& parms = *nest_->NestParms;
    int leadInShort = 0;
    double smallest = 0;
    if (const int s = CheckLayouts(leadInShort, smallest); s != kStatusSuccess)
        return s;
    // The cutoffs' sheet-size variables would overwrite the M67 dwell given through the same one.
    if (parms.DivideSkeleton && c.DwellVariableAfterM67 && m67Dwell_ > 0 &&
        (c.DwellVariableNumber == kSheetWidthVariable || c.DwellVariableNumber == kSheetLengthVariable)) {
        if (services_.Interaction)
            services_.Interaction->ShowMessage(
                CString::Formatted(TableText(kTextM67DwellConflict), c.DwellVariableNumber),
                tarnex::MessageKind::error);
        return kNcAborted;
    }
    if (leadInShort && dialect_->AsksAboutShortLeadIns() && !c.KerfCompensationOff && services_.Interaction &&
        !services_.Interaction->AskYesNo(TableText(kTextShortLeadIns), true))
        return kNcAborted;
    if (c.ArcToleranceOffset >= smallest && dialect_->AsksAboutArcTolerance() && services_.Interaction) {
        const std::vector<CString> options{CString(u"Increase Tolerance"), CString(u"Ignore Warning")};
        if (services_.Interaction->Choose(CString(u"Arc tolerance warning"), options, 1) == 0)
            arcToleranceOverride_ = c.MinArcTolerance + 0.001;
    }
    FindCommonSheetSize();
    BuildSheetTable();
    if (sheetTable_.size() >= 2 && !c.M50AtSheetStart && !c.M50AtSheetEnd && !c.TovelInterface && !c.SorterInterface)
        return kNcNeedsPalletExchange;
    // The last question of the run before its first line.
    return AskProbeHoles();
}

void CCncWriter::TakePrepared(const CNcPreparedProgram& prepared)
{
    nest_ = prepared.Nest;
    singlePart_ = prepared.SinglePart;
    InitState();
    outputPath_ = prepared.OutputPath;
    baseName_ = prepared.BaseName;
    plan_ = prepared.Plan;
    ApplyPlanOptions(plan_);
    sheetTable_ = prepared.Sheets;
    commonLineGroups_ = prepared.CommonLineGroups;
    locating_.ProbeHoles = prepared.ProbeHoles;
    result_.Messages = prepared.Messages;
    for (const CncSheetEntry& entry : sheetTable_) {
        tarnex::nest::CNcSheetResult sheet;
        sheet.Position = entry.Position;
        result_.Sheets.push_back(std::move(sheet));
    }
    severalProcesses_ = prepared.SeveralProcesses;
    arcToleranceOverride_ = prepared.ArcToleranceOverride;
    m67Dwell_ = prepared.M67Dwell;
    speedGasState_ = prepared.KeepsSpeedGas;
    leadInFeed_ = prepared.LeadInFeed;
    equalSheets_ = prepared.EqualSheets;
    commonWidth_ = prepared.CommonWidth;
    commonLength_ = prepared.CommonLength;
}

int CCncWriter::WriteNestProgram(const CNcPreparedProgram& prepared, tarnex::nest::CNcProgramResult& result)
{
    if (!prepared.Nest)
        return kNcInternalError;
    TakePrepared(prepared);
    CNest& nest = *nest_;
    const bool progress = services_.Interaction && !nest.SilentRun;
    if (progress)
        services_.Interaction->BeginProgress(CString(u"Generating NC Code"), int(sheetTable_.size()));
    const int status = WritePrepared();
    if (progress)
        services_.Interaction->EndProgress();
    if (status != kStatusSuccess)
        return status;
    result = std::move(result_);
    result_ = {};
    return kStatusSuccess;
}

int CCncWriter::WritePrepared()
{
    const CConfigData& c = Config();
    const bool perSheet = plan_.PerSheet;
    perSheet_ = perSheet;
    const int status = dialect_->WriteProgram(FamilyContext(), plan_);
    if (status != kStatusSuccess)
        return status;
    if (numberReused_)
        return kNcSubprogramNumberReused;
    // Stop pressed under the progress window while the program was built: nothing is written.
    if (!perSheet && StoppedByUser())
        return kNcAborted;
    std::string error;
    if (!perSheet && !tarnex::AtomicSaveFile(outputPath_.ToUtf8(), fileText_, &error)) {
        messageStatus_ = kNcCannotCreateFile;
        messageText_ = TableText(kNcCannotCreateFile);
        return kNcCannotCreateFile;
    }
    // Older controls keep counting their program numbers from run to run.
    if (dialect_->KeepsProgramNumbers()) {
        Settings().NcSheetNumber = nextSheetNumber_;
        Settings().NcPartNumber = nextPartNumber_;
    }
    result_.ProgramPath = outputPath_;
    TakePlanFiles();
    if (!singlePart_)
        ReadBackRunTimes();
    // The part sorter's summaries; a summary that cannot be saved leaves the program as it is.
    if (c.SorterInterface && !singlePart_)
        for (size_t i = 0; i < sheetTable_.size(); ++i) {
            std::vector<CString> paths = SheetResult(i).ProgramPaths;
            if (paths.empty())
                paths.push_back(outputPath_);
            for (const CString& path : paths)
                if (WriteNestingInfoXml(*sheetTable_[i].Layout, path, StoredRunTime(i)) != 0)
                    Message(CString(u"The nesting summary could not be saved for ") + path);
        }
    result_.Valid = !singlePart_;
    result_.Report = !singlePart_ && c.ReportStyle != 0 && !fixture_;
    FinishNest();
    return kStatusSuccess;
}
