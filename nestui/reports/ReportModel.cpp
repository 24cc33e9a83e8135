/*
 * Collects the figures for a report into a CReportModel, so that a writer can format them without
 * working on the nest. The program selects a set of layouts, and the nest's own totals for sheets,
 * utilization, time and weight are asked for that set. Those totals must be filled in before the
 * part rows, whose times and weight shares are derived from them. Part and layout entries keep
 * pointers into the nest, so the nest must outlive the model.
 */
#include "nestui/reports/ReportModel.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nest/LayoutChoice.h"
#include "nest/Nest.h"
#include "nest/NestModel.h"
#include "nestui/reports/NestReport.h"
#include "nestui/reports/NestReportParts.h"
#include "part/Part.h"

namespace tarnex::reports {

namespace {

// Without a run time source each part counts as 0, the value the callers treat as "not known".
double RunTimeOf(const IPartRunTimes* runTimes, const CPart& part)
{
    return runTimes ? runTimes->RunTimePerPart(part) : 0.0;
}

std::vector<std::pair<CString, CString>> SetupNotesOf(const CPart& part, const CLaserReg* settings)
{
    std::vector<std::pair<CString, CString>> notes;
    const bool blanks = settings && settings->PrintBlankNotes;
    for (int k = 0; k < CPart::kSetupLineCount; ++k) {
        const CString label = settings ? settings->SetupLines[k] : CString();
        const CString& note = part.SetupLines[size_t(k)];
        // A note with text is always kept, even with an empty label. An empty note is kept only
        // when blank notes are switched on and its line has a label; without settings it is
        // dropped.
        if (!note.IsEmpty() || (blanks && !label.IsEmpty()))
            notes.emplace_back(label, note);
    }
    return notes;
}

// Gives the position, counted from 1, of the summary row with the same name and order, ignoring
// case. It matches the Number set in BuildReportModel, which ties a part on a sheet to its summary
// row; 0 means no such row.
int SummaryNumber(const CNest& nest, const CInstanceList& list)
{
    if (!nest.Summary)
        return 0;
    int at = 0;
    for (const CPartSummary* s : nest.Summary->PartSummaries) {
        ++at;
        if (s->Name.EqualsNoCase(list.Part) && s->Order.EqualsNoCase(list.Order))
            return at;
    }
    return 0;
}

CReportLayout LayoutOf(const CNest& nest, const CReportSheet& sheet, int utilizationKind)
{
    const CNestLayout& l = *sheet.Layout;
    CReportLayout out;
    out.Layout = &l;
    out.Position = sheet.Position;
    out.First = sheet.First;
    // First 4 with 3 copies ends at 6; a single copy has First and Last equal.
    out.Last = sheet.First + l.Copies - 1;
    out.Copies = l.Copies;
    out.Name = StripCopySuffix(l.Sheet);
    // Searched by the unchanged sheet name, not by the stripped one stored above for display.
    const CSheetEntry* entry = nest.FindSheetEntry(l.Sheet);
    // A layout whose sheet entry is gone shows no grain and no clamp zones.
    out.Grain = entry ? entry->Grain : 2;
    out.TrueUtilization = l.Utilization;
    out.ExternalUtilization = l.CutArea / l.SheetArea * 100.0;
    out.RectangularUtilization = l.RectArea / l.SheetArea * 100.0;
    out.Utilization = l.GetUtilization(-1, utilizationKind);
    out.RapidDistance = l.RapidDistance;
    out.CutDistance = l.CutDistance;
    out.RunTime = l.RunTime;
    out.Subroutine = LayoutSubroutine(l);
    out.TotalParts = l.CountInstances();
    for (const CInstanceList* list : l.InstanceLists)
        out.Parts.push_back({list->Part, list->Order, int(list->Instances.GetCount()), SummaryNumber(nest, *list),
                             DisplayColorForId(list->ID)});
    if (entry && entry->HasActiveClamps())
        for (const CClampZone& z : entry->ClampZones)
            if (z.Enabled)
                out.ClampZones.push_back(z);
    return out;
}

} // namespace

// Spreads the time that part run times do not explain evenly over the placed parts. With 650 s in
// total, 3 parts of 60 s and 4 of 100 s leave 70 s, which is 10 s for each of the 7 parts.
double ExtraTimePerPart(const CNest& nest, const IPartRunTimes* runTimes, double total)
{
    if (!nest.Summary)
        return 0;
    int count = 0;
    bool lacking = false;
    for (const CPartSummary* s : nest.Summary->PartSummaries) {
        const CPart* part = nest.FindPart(s->Name);
        if (!part)
            continue;
        const double t = RunTimeOf(runTimes, *part);
        if (t > 0) {
            count += s->Nested;
            total -= s->Nested * t;
        } else if (s->Nested != 0) {
            // One placed part without a time makes the remainder meaningless, since it would hold
            // that part's cutting time too. The result is then 0, as it is when nothing is left to
            // share.
            lacking = true;
        }
    }
    return !lacking && count != 0 && total > 0 ? total / count : 0.0;
}

CReportModel BuildReportModel(const CNest& nest, const CReportProgram& program, const CReportModelSources& sources)
{
    // Config is required, while RunTimes and Settings may be null.
    const CConfigData& c = *sources.Config;
    const tarnex::nest::CLayoutChoice layouts = LayoutsOf(nest, program);
    CReportModel m;
    m.ProgramPath = program.Path;
    m.PerSheetPrograms = c.OneFilePerSheet && c.SheetSubprograms;
    if (m.PerSheetPrograms)
        for (const CNestLayout* l : nest.LayoutList)
            if (layouts.Has(*l))
                m.SheetPrograms.emplace_back(l->ProgramPaths.begin(), l->ProgramPaths.end());
    m.Created = sources.Now;
    m.ConfigName = c.Name;
    m.Material = nest.Material;
    m.Libraries = ProcessLibraryNames(nest);
    // A nest loaded on its own (the report of a stored nest) has no process slots: the program
    // says which libraries it cuts with.
    if (m.Libraries.empty() && sources.RunTimes)
        m.Libraries = sources.RunTimes->Libraries();
    m.TotalSheets = nest.GetTotalSheetCount(layouts);
    // Shifts the kinds -1 to 2 into slots 0 to 3.
    for (int kind = -1; kind <= 2; ++kind)
        m.AverageUtilization[size_t(kind + 1)] = nest.GetAverageUtilization(kind, layouts);
    nest.GetTotalRunTime(m.Hours, m.Minutes, m.Seconds, layouts);
    m.TotalTime = m.Hours * 3600.0 + m.Minutes * 60.0 + m.Seconds;
    m.TotalWeight = TotalWeight(nest, layouts);
    m.ExtraTimePerPart = ExtraTimePerPart(nest, sources.RunTimes, m.TotalTime);

    CTypedPtrList<CSheetQuantity> quantities;
    nest.CollectSheetQuantities(quantities, layouts);
    for (const CSheetQuantity* q : quantities)
        m.SheetQuantities.push_back({q->Name, q->Count, q->Grain});

    if (nest.Summary) {
        int number = 0;
        for (const CPartSummary* s : nest.Summary->PartSummaries) {
            CReportPart p;
            p.Name = s->Name;
            p.Order = s->Order;
            // Counts every summary row, including those whose part is not found, to stay in step
            // with SummaryNumber.
            p.Number = ++number;
            p.Nested = s->Nested;
            p.Required = s->Total;
            p.Fillers = s->Fillers;
            p.Color = uint32_t(s->Color);
            p.Subroutine = FirstSubroutine(nest, layouts, s->Name, s->Order);
            p.SubroutineOfNoOrder = FirstSubroutine(nest, layouts, s->Name, CString());
            p.Part = nest.FindPart(s->Name);
            // A part that is not found keeps its row with names and quantities; WriteXml tests the
            // null pointer before it writes details.
            if (p.Part) {
                p.RunTime = RunTimeOf(sources.RunTimes, *p.Part);
                // The shared extra is added to each copy: (10 + 60) s for 3 copies is 210 s.
                p.RunTimeTotal = (m.ExtraTimePerPart + p.RunTime) * s->Nested;
                p.Weight = p.Part->Weight(nest.Material);
                p.TotalWeight = s->Nested * p.Weight;
                // Left unrounded for the writer to round; a total near zero gives 0 instead of a
                // division.
                p.WeightShare = m.TotalWeight > 0.001 ? p.TotalWeight / m.TotalWeight * 100 : 0.0;
                const bool withLeads = !c.IgnoreLeadInPartSize;
                p.SizeX = p.Part->GetSizeX(withLeads);
                p.SizeY = p.Part->GetSizeY(withLeads);
                p.SetupNotes = SetupNotesOf(*p.Part, sources.Settings);
            }
            m.Parts.push_back(std::move(p));
        }
    }
    for (const CReportSheet& sheet : SheetsInProgramOrder(nest, program))
        m.Sheets.push_back(LayoutOf(nest, sheet, c.UtilizationAreaMode));
    return m;
}

} // namespace tarnex::reports
