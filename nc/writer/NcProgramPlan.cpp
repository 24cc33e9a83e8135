// The plan of an NC program run: options, files and the subprograms each file holds.
#include "nc/writer/NcProgramPlan.h"

#include "config/ConfigData.h"
#include "nc/writer/NcText.h"
#include "nest/NestModel.h"
#include "platform/Transform2D.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace tarnex::nc {

CString PartSubprogramKey(const CString& part, bool slugCuts, double angle, int counterNumber, bool mirror,
                          bool etchingPass)
{
    CString key = part;
    // Slug cuts run along the sheet's axes, so each angle of a part cuts differently.
    if (slugCuts)
        key += CString::Formatted(u" Angle:%i", RoundHalfAway(angle));
    if (counterNumber)
        key += CString::Formatted(u" (%i)", counterNumber);
    if (mirror)
        key += CString(u" mirror");
    if (etchingPass)
        key += CString(u" etching");
    return key;
}

CString MakeSheetProgramName(const CString& programPath, int firstSheet, int repeats)
{
    const int dot = ExtensionStart(programPath);
    const CString stem = dot < 0 ? programPath : programPath.Left(dot);
    const CString extension = dot < 0 ? CString() : programPath.Mid(dot);
    const CString suffix = repeats < 2 ? CString::Formatted(u"_s%02i", firstSheet)
                                       : CString::Formatted(u"_s%02i-%02i", firstSheet, firstSheet + repeats - 1);
    return stem + suffix + extension;
}

CString TaskListPath(const CString& programPath)
{
    const int dot = ExtensionStart(programPath);
    return (dot < 0 ? programPath : programPath.Left(dot)) + CString(u".task");
}

namespace {

// The subprograms one copy of a sheet makes or calls, each once.
void AddSheetSubprograms(const CNcProgramPlan& plan, const CNcPlanSheet& sheet, bool slugCuts,
                         std::vector<CNcPlanSubprogram>& out)
{
    using Kind = CNcPlanSubprogram::Kind;
    if (sheet.Reposition)
        return;
    auto add = [&](CNcPlanSubprogram s) {
        // Keyed subprograms are written once and called from every file that needs them; the
        // others belong to the copy whose writing made them.
        if (s.Type != Kind::Part || std::find(out.begin(), out.end(), s) == out.end())
            out.push_back(std::move(s));
    };
    const std::vector<int> passes = sheet.Grid ? std::vector<int>{0} : plan.Passes;
    // A group is written again in each pass.
    for (size_t n = 0; n < passes.size() * size_t(sheet.Grid ? 0 : sheet.CommonLineGroups); ++n)
        add({Kind::CommonLine, CString(u"Common Line"), {}, {}});
    for (const CNcPlanPartList& list : sheet.Lists)
        for (int pass : passes) {
            if (pass == 1 && !list.Etches)
                continue;
            for (const CNcPlanPlacement& at : list.Placements)
                add({list.Counter ? Kind::CounterPart : Kind::Part,
                     list.Counter ? list.Part
                                  : PartSubprogramKey(list.Part, slugCuts, at.Angle, 0, at.Mirror, pass == 1),
                     list.Order, list.ID});
        }
}

} // namespace

CNcProgramPlan MakeNcProgramPlan(const CConfigData& c, const CNestParms& parms, std::vector<CNcPlanSheet> sheets,
                                 bool singlePart, bool fixture, const CString& outputPath)
{
    CNcProgramPlan plan;
    plan.Dialect = NcDialectOf(c, fixture);
    const NcFamily family = NcFamilyOf(c);
    // The generic post and the V.E. dialect write every path in one run; a fixture is cut so too.
    const bool macro = plan.Dialect == NcDialect::Macro;
    plan.BetweenPartsMode = c.BetweenPartsCoords;
    plan.PartSubprogramMode = c.PartSubprogramCoords;
    plan.LineNumbers = macro && c.LineNumbers != 0;
    if (parms.PierceFirst && macro && !fixture) {
        plan.PierceFirst = true;
        plan.PierceFirstPart = parms.PierceFirstPart != 0;
        plan.LineNumbers = true;
        // The two runs of a section must start from the same place: no incremental moves.
        if (plan.BetweenPartsMode == 2 || plan.PartSubprogramMode == 2)
            plan.BetweenPartsMode = plan.PartSubprogramMode = 0;
        const bool wide = WidePierceFirstLabels(family);
        if (plan.PierceFirstPart)
            plan.LabelBases = wide ? std::array<int, 3>{10000, 90000, 95000} : std::array<int, 3>{7000, 9200, 9600};
        else
            plan.LabelBases = wide ? std::array<int, 3>{10000, 98000, 99000} : std::array<int, 3>{7000, 9600, 9800};
    }
    if (parms.PvcEtch && !plan.PierceFirst)
        plan.PvcMode = parms.EtchHole                     ? NcPvcMode::VentHoles
                       : c.PartSubprograms && !singlePart ? NcPvcMode::SubprogramRuns
                                                          : NcPvcMode::InlineEtchingCopy;
    if (parms.EtchFirst) {
        // Each sheet is etched whole before it is cut: the two passes visit every part, placed in
        // absolute coordinates.
        plan.Passes = {1, 2};
        if (plan.PartSubprogramMode == 2)
            plan.PartSubprogramMode = 1;
        if (plan.BetweenPartsMode == 2)
            plan.BetweenPartsMode = plan.PartSubprogramMode == 1 && c.PartSubprograms ? 0 : 1;
    }
    // Only the older controls number their main program and read it after its subprograms; a macro
    // program for any other control (a fixture on the generic post or V.E.) opens with its main.
    plan.MainFirst = macro && MainProgramFirst(family);
    plan.PercentLines = macro && PercentLines(family);
    plan.PerSheet =
        plan.Dialect == NcDialect::Ve || (macro && !singlePart && !fixture && c.OneFilePerSheet && c.SheetSubprograms);
    if (plan.PerSheet && macro && c.TovelInterface)
        plan.TaskList = TaskListPath(outputPath);
    plan.Sheets = std::move(sheets);

    const bool partSubprograms = macro && c.PartSubprograms && !singlePart;
    const bool slugCuts = parms.SlugCutParms.Status != 0;
    auto subprogramsOf = [&](const CNcPlanSheet& sheet, std::vector<CNcPlanSubprogram>& out) {
        if (partSubprograms || (macro && sheet.Grid && !singlePart))
            AddSheetSubprograms(plan, sheet, slugCuts, out);
    };
    if (!plan.PerSheet) {
        CNcPlanFile file;
        file.Path = outputPath;
        int first = 1;
        for (size_t i = 0; i < plan.Sheets.size(); ++i) {
            const CNcPlanSheet& sheet = plan.Sheets[i];
            const int copies = std::max(1, sheet.Copies);
            const bool shifted = std::fabs(sheet.StepX) > 0.005 || std::fabs(sheet.StepY) > 0.005;
            if (shifted)
                for (int k = 0; k < copies; ++k)
                    file.Copies.push_back({i, first + k, 1, k * sheet.StepX, k * sheet.StepY});
            else
                file.Copies.push_back({i, first, copies, 0, 0});
            for (int k = 0; k < (shifted ? copies : 1); ++k)
                subprogramsOf(sheet, file.Subprograms);
            first += copies;
        }
        plan.Files.push_back(std::move(file));
        return plan;
    }
    int first = 1;
    for (size_t i = 0; i < plan.Sheets.size(); ++i) {
        const CNcPlanSheet& sheet = plan.Sheets[i];
        const int copies = std::max(1, sheet.Copies);
        // Copies cut in different places are different programs; the V.E. dialect repeats a sheet.
        const bool shifted = macro && copies > 1 && (std::fabs(sheet.StepX) > 0.005 || std::fabs(sheet.StepY) > 0.005);
        const int programs = shifted ? copies : 1;
        const int repeat = shifted ? 1 : copies;
        for (int k = 0; k < programs; ++k) {
            CNcPlanFile file;
            file.Path = plan.Sheets.size() == 1 && copies == 1 ? outputPath
                                                               : MakeSheetProgramName(outputPath, first + k, repeat);
            file.Copies.push_back({i, first + k, repeat, shifted ? k * sheet.StepX : 0, shifted ? k * sheet.StepY : 0});
            subprogramsOf(sheet, file.Subprograms);
            plan.Files.push_back(std::move(file));
        }
        first += copies;
    }
    return plan;
}

} // namespace tarnex::nc
