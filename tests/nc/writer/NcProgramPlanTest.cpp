// The plan of a run, for each control family and option: files, subprograms in each file, labels.
#include "config/ConfigData.h"
#include "nc/writer/NcProgramPlan.h"
#include "nest/NestModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarnex::nc;

namespace {

enum PlanFamily { kOlder = 1, kType3 = 3, kFull = 5, kGeneric = 11, kType14 = 14, kVe = 15 };

CConfigData Config(int machineType)
{
    CConfigData c;
    c.SetDefaults();
    c.MachineType = machineType;
    c.LineNumbers = 0;
    c.BetweenPartsCoords = 2;
    c.PartSubprogramCoords = 2;
    c.PartSubprograms = 1;
    c.SheetSubprograms = 1;
    c.OneFilePerSheet = 0;
    c.TovelInterface = 0;
    return c;
}

// Two sheets: the first with plates at 0 and 90 degrees, a mirrored plate, a tab and a
// common-line group; the second cut three times, with the slat-saver step `step`.
std::vector<CNcPlanSheet> Sheets(double step, bool counterTab = false)
{
    CNcPlanSheet first;
    first.Position = 1;
    first.CommonLineGroups = 1;
    CNcPlanPartList plates;
    plates.Part = u"plate", plates.Order = u"A-7", plates.ID = u"1";
    plates.Etches = true;
    plates.Placements = {{0, false}, {90, false}, {0, true}};
    CNcPlanPartList tabs;
    tabs.Part = u"tab", tabs.ID = u"1";
    tabs.Counter = counterTab;
    tabs.Placements = {{0, false}, {0, false}};
    first.Lists = {plates, tabs};
    CNcPlanSheet second;
    second.Position = 2;
    second.Copies = 3;
    second.StepX = step, second.StepY = step;
    plates.Placements = {{0, false}};
    second.Lists = {plates};
    return {first, second};
}

std::string Names(const CNcPlanFile& file)
{
    std::string out;
    for (const CNcPlanSubprogram& s : file.Subprograms)
        out += (out.empty() ? "" : "|") + s.Name.ToUtf8() + (s.Type == CNcPlanSubprogram::Kind::CounterPart ? "*" : "");
    return out;
}

std::string Files(const CNcProgramPlan& plan)
{
    std::string out;
    for (const CNcPlanFile& file : plan.Files) {
        out += (out.empty() ? "" : " ") + file.Path.ToUtf8() + "[";
        for (const CNcPlanCopy& copy : file.Copies)
            out += std::to_string(copy.FirstSheet) + "x" + std::to_string(copy.Repeat) +
                   (copy.ShiftX != 0 ? "+" + std::to_string(copy.ShiftX).substr(0, 4) : "") + ";";
        out += "]";
    }
    return out;
}

// The options that shape every line, by family and nest parameters.
TEST(NcProgramPlan, OptionsByFamily)
{
    struct Case {
        int family;
        bool pierceFirst, pierceFirstPart, pvc, etchHole, etchFirst, singlePart;
        NcDialect dialect;
        std::array<int, 3> labels;
        int pvcMode;
        size_t passes;
        bool lineNumbers, mainFirst, percent;
        int betweenParts, inSubprograms;
    } cases[] = {
        // plain runs: modes as configured, incremental
        {kOlder, 0, 0, 0, 0, 0, 0, NcDialect::Macro, {}, 0, 1, false, false, true, 2, 2},
        {kType3, 0, 0, 0, 0, 0, 0, NcDialect::Macro, {}, 0, 1, false, true, true, 2, 2},
        {kFull, 0, 0, 0, 0, 0, 0, NcDialect::Macro, {}, 0, 1, false, true, false, 2, 2},
        {kGeneric, 0, 0, 0, 0, 0, 0, NcDialect::Generic, {}, 0, 1, false, false, false, 2, 2},
        {kType14, 0, 0, 0, 0, 0, 0, NcDialect::Macro, {}, 0, 1, false, true, false, 2, 2},
        {kVe, 0, 0, 0, 0, 0, 0, NcDialect::Ve, {}, 0, 1, false, false, false, 2, 2},
        // pierce-first: numbered lines, absolute moves, label bases by family
        {kOlder, 1, 1, 0, 0, 0, 0, NcDialect::Macro, {7000, 9200, 9600}, 0, 1, true, false, true, 0, 0},
        {kOlder, 1, 0, 0, 0, 0, 0, NcDialect::Macro, {7000, 9600, 9800}, 0, 1, true, false, true, 0, 0},
        {kType3, 1, 1, 0, 0, 0, 0, NcDialect::Macro, {10000, 90000, 95000}, 0, 1, true, true, true, 0, 0},
        {kFull, 1, 0, 0, 0, 0, 0, NcDialect::Macro, {10000, 98000, 99000}, 0, 1, true, true, false, 0, 0},
        {kType14, 1, 1, 0, 0, 0, 0, NcDialect::Macro, {10000, 90000, 95000}, 0, 1, true, true, false, 0, 0},
        // the generic post and the V.E. dialect cut every path in one run
        {kGeneric, 1, 1, 0, 0, 0, 0, NcDialect::Generic, {}, 0, 1, false, false, false, 2, 2},
        {kVe, 1, 1, 0, 0, 0, 0, NcDialect::Ve, {}, 0, 1, false, false, false, 2, 2},
        // PVC: a vent hole, part subprograms run twice, or inline parts written twice
        {kFull, 0, 0, 1, 1, 0, 0, NcDialect::Macro, {}, 1, 1, false, true, false, 2, 2},
        {kFull, 0, 0, 1, 0, 0, 0, NcDialect::Macro, {}, 2, 1, false, true, false, 2, 2},
        {kFull, 0, 0, 1, 0, 0, 1, NcDialect::Macro, {}, 3, 1, false, true, false, 2, 2},
        {kOlder, 1, 1, 1, 0, 0, 0, NcDialect::Macro, {7000, 9200, 9600}, 0, 1, true, false, true, 0, 0},
        // etch-first: two passes, placed in absolute coordinates
        {kFull, 0, 0, 0, 0, 1, 0, NcDialect::Macro, {}, 0, 2, false, true, false, 0, 1},
        {kType14, 0, 0, 0, 0, 1, 0, NcDialect::Macro, {}, 0, 2, false, true, false, 0, 1},
    };
    for (const Case& k : cases) {
        const CConfigData c = Config(k.family);
        CNestParms p;
        p.PierceFirst = k.pierceFirst, p.PierceFirstPart = k.pierceFirstPart;
        p.PvcEtch = k.pvc, p.EtchHole = k.etchHole, p.EtchFirst = k.etchFirst;
        const CNcProgramPlan plan = MakeNcProgramPlan(c, p, {}, k.singlePart, false, CString(u"/nc/JOB.cnc"));
        const std::string what = "family " + std::to_string(k.family) + " pierce " + std::to_string(k.pierceFirst) +
                                 std::to_string(k.pierceFirstPart) + " pvc " + std::to_string(k.pvc) +
                                 std::to_string(k.etchHole) + " etch-first " + std::to_string(k.etchFirst) +
                                 " single " + std::to_string(k.singlePart);
        EXPECT_EQ(plan.Dialect, k.dialect) << what;
        EXPECT_EQ(plan.LabelBases, k.labels) << what;
        EXPECT_EQ(plan.PvcMode, k.pvcMode) << what;
        EXPECT_EQ(plan.Passes.size(), k.passes) << what;
        EXPECT_EQ(plan.LineNumbers, k.lineNumbers) << what;
        EXPECT_EQ(plan.MainFirst, k.mainFirst) << what;
        EXPECT_EQ(plan.PercentLines, k.percent) << what;
        EXPECT_EQ(plan.BetweenPartsMode, k.betweenParts) << what;
        EXPECT_EQ(plan.PartSubprogramMode, k.inSubprograms) << what;
    }
    // A fixture run is one macro program whatever the machine, never pierced first.
    CNestParms p;
    p.PierceFirst = 1;
    const CNcProgramPlan fixture = MakeNcProgramPlan(Config(kVe), p, Sheets(0), false, true, CString(u"/nc/FIX.cnc"));
    EXPECT_EQ(fixture.Dialect, NcDialect::Macro);
    EXPECT_FALSE(fixture.PierceFirst);
    EXPECT_FALSE(fixture.PerSheet);
    EXPECT_EQ(Files(fixture), "/nc/FIX.cnc[1x1;2x3;]");
}

// Which files are written and which subprograms each holds.
TEST(NcProgramPlan, FilesAndTheirSubprograms)
{
    struct Case {
        const char* name;
        int family;
        bool perSheet, partSubprograms, taskList, slugCuts, etchFirst, counterTab, singlePart;
        double step;
        const char* files;
        std::vector<const char*> subprograms; // per file
    } cases[] = {
        {"one file", kFull, 0, 1, 0, 0, 0, 0, 0, 0, "/nc/JOB.cnc[1x1;2x3;]", {"Common Line|plate|plate mirror|tab"}},
        {"one file, shifted copies",
         kFull,
         0,
         1,
         0,
         0,
         0,
         0,
         0,
         0.25,
         "/nc/JOB.cnc[1x1;2x1;3x1+0.25;4x1+0.50;]",
         {"Common Line|plate|plate mirror|tab"}},
        {"inline parts", kOlder, 0, 0, 0, 0, 0, 0, 0, 0, "/nc/JOB.cnc[1x1;2x3;]", {""}},
        {"single part", kFull, 1, 1, 0, 0, 0, 0, 1, 0, "/nc/JOB.cnc[1x1;2x3;]", {""}},
        // each file holds the common-line groups it calls and the parts it cuts
        {"per sheet",
         kFull,
         1,
         1,
         1,
         0,
         0,
         0,
         0,
         0,
         "/nc/JOB_s01.cnc[1x1;] /nc/JOB_s02-04.cnc[2x3;]",
         {"Common Line|plate|plate mirror|tab", "plate"}},
        {"per sheet, older",
         kOlder,
         1,
         1,
         0,
         0,
         0,
         0,
         0,
         0,
         "/nc/JOB_s01.cnc[1x1;] /nc/JOB_s02-04.cnc[2x3;]",
         {"Common Line|plate|plate mirror|tab", "plate"}},
        {"per sheet, type 3",
         kType3,
         1,
         1,
         0,
         0,
         0,
         0,
         0,
         0,
         "/nc/JOB_s01.cnc[1x1;] /nc/JOB_s02-04.cnc[2x3;]",
         {"Common Line|plate|plate mirror|tab", "plate"}},
        {"per sheet, type 14",
         kType14,
         1,
         1,
         0,
         0,
         0,
         0,
         0,
         0,
         "/nc/JOB_s01.cnc[1x1;] /nc/JOB_s02-04.cnc[2x3;]",
         {"Common Line|plate|plate mirror|tab", "plate"}},
        // slat-saver copies are programs of their own, each shifted one step further
        {"per sheet, shifted copies",
         kFull,
         1,
         1,
         1,
         0,
         0,
         0,
         0,
         0.25,
         "/nc/JOB_s01.cnc[1x1;] /nc/JOB_s02.cnc[2x1;] /nc/JOB_s03.cnc[3x1+0.25;] /nc/JOB_s04.cnc[4x1+0.50;]",
         {"Common Line|plate|plate mirror|tab", "plate", "plate", "plate"}},
        {"per sheet, slug cuts",
         kFull,
         1,
         1,
         0,
         1,
         0,
         0,
         0,
         0,
         "/nc/JOB_s01.cnc[1x1;] /nc/JOB_s02-04.cnc[2x3;]",
         {"Common Line|plate Angle:0|plate Angle:90|plate Angle:0 mirror|tab Angle:0", "plate Angle:0"}},
        // the etching pass visits the parts that etch, and the groups again
        {"per sheet, etch first",
         kFull,
         1,
         1,
         0,
         0,
         1,
         0,
         0,
         0,
         "/nc/JOB_s01.cnc[1x1;] /nc/JOB_s02-04.cnc[2x3;]",
         {"Common Line|Common Line|plate etching|plate mirror etching|plate|plate mirror|tab", "plate etching|plate"}},
        // a part with a counter has a subprogram per placement
        {"per sheet, counters",
         kFull,
         1,
         1,
         0,
         0,
         0,
         1,
         0,
         0,
         "/nc/JOB_s01.cnc[1x1;] /nc/JOB_s02-04.cnc[2x3;]",
         {"Common Line|plate|plate mirror|tab*|tab*", "plate"}},
        {"per sheet, inline parts",
         kFull,
         1,
         0,
         0,
         0,
         0,
         0,
         0,
         0,
         "/nc/JOB_s01.cnc[1x1;] /nc/JOB_s02-04.cnc[2x3;]",
         {"", ""}},
        // V.E.: one program per sheet entry, the copies repeated, no subprograms of ours
        {"V.E.", kVe, 0, 1, 0, 0, 0, 0, 0, 0.25, "/nc/JOB_s01.cnc[1x1;] /nc/JOB_s02-04.cnc[2x3;]", {"", ""}},
        {"generic post", kGeneric, 1, 1, 0, 0, 0, 0, 0, 0, "/nc/JOB.cnc[1x1;2x3;]", {""}},
    };
    for (const Case& k : cases) {
        CConfigData c = Config(k.family);
        c.OneFilePerSheet = k.perSheet;
        c.PartSubprograms = k.partSubprograms;
        c.TovelInterface = k.taskList;
        CNestParms p;
        p.SlugCutParms.Status = k.slugCuts;
        p.EtchFirst = k.etchFirst;
        const CNcProgramPlan plan =
            MakeNcProgramPlan(c, p, Sheets(k.step, k.counterTab), k.singlePart, false, CString(u"/nc/JOB.cnc"));
        EXPECT_EQ(Files(plan), k.files) << k.name;
        ASSERT_EQ(plan.Files.size(), k.subprograms.size()) << k.name;
        for (size_t i = 0; i < plan.Files.size(); ++i)
            EXPECT_EQ(Names(plan.Files[i]), k.subprograms[i]) << k.name << " file " << i;
        EXPECT_EQ(plan.TaskList.ToUtf8(), k.taskList ? "/nc/JOB.task" : "") << k.name;
    }
}

// A sheet cut in two positions holds its parts in line: its file has no subprograms.
TEST(NcProgramPlan, ARepositionedSheetHasNoSubprograms)
{
    CConfigData c = Config(kFull);
    c.OneFilePerSheet = 1;
    std::vector<CNcPlanSheet> sheets = Sheets(0);
    sheets[0].Reposition = true;
    const CNcProgramPlan plan = MakeNcProgramPlan(c, CNestParms(), sheets, false, false, CString(u"/nc/JOB.cnc"));
    ASSERT_EQ(plan.Files.size(), 2u);
    EXPECT_EQ(Names(plan.Files[0]), "");
    EXPECT_EQ(Names(plan.Files[1]), "plate");
}

// One sheet cut once keeps the chosen path; a path without an extension takes the suffix at its end.
TEST(NcProgramPlan, FileNames)
{
    CConfigData c = Config(kFull);
    c.OneFilePerSheet = 1;
    std::vector<CNcPlanSheet> one = Sheets(0);
    one.pop_back();
    EXPECT_EQ(Files(MakeNcProgramPlan(c, CNestParms(), one, false, false, CString(u"/nc/JOB.cnc"))),
              "/nc/JOB.cnc[1x1;]");
    EXPECT_EQ(Files(MakeNcProgramPlan(c, CNestParms(), Sheets(0), false, false, CString(u"/nc/JOB"))),
              "/nc/JOB_s01[1x1;] /nc/JOB_s02-04[2x3;]");
}

} // namespace
