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
    // Each row names what differs from a plain macro run: one pass in subprograms, incremental.
    struct Case {
        int family;
        bool pierceFirst = false, pierceFirstPart = false, pvc = false, etchHole = false, etchFirst = false,
             singlePart = false;
        NcDialect dialect = NcDialect::Macro;
        std::array<int, 3> labels{};
        int pvcMode = 0;
        size_t passes = 1;
        bool lineNumbers = false, mainFirst = false, percent = false;
        int betweenParts = 2, inSubprograms = 2;
    } cases[] = {
        // plain runs: modes as configured, incremental
        {.family = kOlder, .percent = true},
        {.family = kType3, .mainFirst = true, .percent = true},
        {.family = kFull, .mainFirst = true},
        {.family = kGeneric, .dialect = NcDialect::Generic},
        {.family = kType14, .mainFirst = true},
        {.family = kVe, .dialect = NcDialect::Ve},
        // pierce-first: numbered lines, absolute moves, label bases by family
        {.family = kOlder,
         .pierceFirst = true,
         .pierceFirstPart = true,
         .labels = {7000, 9200, 9600},
         .lineNumbers = true,
         .percent = true,
         .betweenParts = 0,
         .inSubprograms = 0},
        {.family = kOlder,
         .pierceFirst = true,
         .labels = {7000, 9600, 9800},
         .lineNumbers = true,
         .percent = true,
         .betweenParts = 0,
         .inSubprograms = 0},
        {.family = kType3,
         .pierceFirst = true,
         .pierceFirstPart = true,
         .labels = {10000, 90000, 95000},
         .lineNumbers = true,
         .mainFirst = true,
         .percent = true,
         .betweenParts = 0,
         .inSubprograms = 0},
        {.family = kFull,
         .pierceFirst = true,
         .labels = {10000, 98000, 99000},
         .lineNumbers = true,
         .mainFirst = true,
         .betweenParts = 0,
         .inSubprograms = 0},
        {.family = kType14,
         .pierceFirst = true,
         .pierceFirstPart = true,
         .labels = {10000, 90000, 95000},
         .lineNumbers = true,
         .mainFirst = true,
         .betweenParts = 0,
         .inSubprograms = 0},
        // the generic post and the V.E. dialect cut every path in one run
        {.family = kGeneric, .pierceFirst = true, .pierceFirstPart = true, .dialect = NcDialect::Generic},
        {.family = kVe, .pierceFirst = true, .pierceFirstPart = true, .dialect = NcDialect::Ve},
        // PVC: a vent hole, part subprograms run twice, or inline parts written twice
        {.family = kFull, .pvc = true, .etchHole = true, .pvcMode = 1, .mainFirst = true},
        {.family = kFull, .pvc = true, .pvcMode = 2, .mainFirst = true},
        {.family = kFull, .pvc = true, .singlePart = true, .pvcMode = 3, .mainFirst = true},
        {.family = kOlder,
         .pierceFirst = true,
         .pierceFirstPart = true,
         .pvc = true,
         .labels = {7000, 9200, 9600},
         .lineNumbers = true,
         .percent = true,
         .betweenParts = 0,
         .inSubprograms = 0},
        // etch-first: two passes, placed in absolute coordinates
        {.family = kFull, .etchFirst = true, .passes = 2, .mainFirst = true, .betweenParts = 0, .inSubprograms = 1},
        {.family = kType14, .etchFirst = true, .passes = 2, .mainFirst = true, .betweenParts = 0, .inSubprograms = 1},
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
        EXPECT_EQ(static_cast<int>(plan.PvcMode), k.pvcMode) << what;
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
    // Each row names what differs from one nest program with part subprograms.
    struct Case {
        const char* name;
        int family;
        bool perSheet = false, partSubprograms = true, taskList = false, slugCuts = false, etchFirst = false,
             counterTab = false, singlePart = false;
        double step = 0;
        const char* files;
        std::vector<const char*> subprograms; // per file
    } cases[] = {
        {.name = "one file",
         .family = kFull,
         .files = "/nc/JOB.cnc[1x1;2x3;]",
         .subprograms = {"Common Line|plate|plate mirror|tab"}},
        {.name = "one file, shifted copies",
         .family = kFull,
         .step = 0.25,
         .files = "/nc/JOB.cnc[1x1;2x1;3x1+0.25;4x1+0.50;]",
         .subprograms = {"Common Line|plate|plate mirror|tab"}},
        {.name = "inline parts",
         .family = kOlder,
         .partSubprograms = false,
         .files = "/nc/JOB.cnc[1x1;2x3;]",
         .subprograms = {""}},
        {.name = "single part",
         .family = kFull,
         .perSheet = true,
         .singlePart = true,
         .files = "/nc/JOB.cnc[1x1;2x3;]",
         .subprograms = {""}},
        // each file holds the common-line groups it calls and the parts it cuts
        {.name = "per sheet",
         .family = kFull,
         .perSheet = true,
         .taskList = true,
         .files = "/nc/JOB_s01.cnc[1x1;] /nc/JOB_s02-04.cnc[2x3;]",
         .subprograms = {"Common Line|plate|plate mirror|tab", "plate"}},
        {.name = "per sheet, older",
         .family = kOlder,
         .perSheet = true,
         .files = "/nc/JOB_s01.cnc[1x1;] /nc/JOB_s02-04.cnc[2x3;]",
         .subprograms = {"Common Line|plate|plate mirror|tab", "plate"}},
        {.name = "per sheet, type 3",
         .family = kType3,
         .perSheet = true,
         .files = "/nc/JOB_s01.cnc[1x1;] /nc/JOB_s02-04.cnc[2x3;]",
         .subprograms = {"Common Line|plate|plate mirror|tab", "plate"}},
        {.name = "per sheet, type 14",
         .family = kType14,
         .perSheet = true,
         .files = "/nc/JOB_s01.cnc[1x1;] /nc/JOB_s02-04.cnc[2x3;]",
         .subprograms = {"Common Line|plate|plate mirror|tab", "plate"}},
        // slat-saver copies are programs of their own, each shifted one step further
        {.name = "per sheet, shifted copies",
         .family = kFull,
         .perSheet = true,
         .taskList = true,
         .step = 0.25,
         .files = "/nc/JOB_s01.cnc[1x1;] /nc/JOB_s02.cnc[2x1;] /nc/JOB_s03.cnc[3x1+0.25;] /nc/JOB_s04.cnc[4x1+0.50;]",
         .subprograms = {"Common Line|plate|plate mirror|tab", "plate", "plate", "plate"}},
        {.name = "per sheet, slug cuts",
         .family = kFull,
         .perSheet = true,
         .slugCuts = true,
         .files = "/nc/JOB_s01.cnc[1x1;] /nc/JOB_s02-04.cnc[2x3;]",
         .subprograms = {"Common Line|plate Angle:0|plate Angle:90|plate Angle:0 mirror|tab Angle:0", "plate Angle:0"}},
        // the etching pass visits the parts that etch, and the groups again
        {.name = "per sheet, etch first",
         .family = kFull,
         .perSheet = true,
         .etchFirst = true,
         .files = "/nc/JOB_s01.cnc[1x1;] /nc/JOB_s02-04.cnc[2x3;]",
         .subprograms = {"Common Line|Common Line|plate etching|plate mirror etching|plate|plate mirror|tab",
                         "plate etching|plate"}},
        // a part with a counter has a subprogram per placement
        {.name = "per sheet, counters",
         .family = kFull,
         .perSheet = true,
         .counterTab = true,
         .files = "/nc/JOB_s01.cnc[1x1;] /nc/JOB_s02-04.cnc[2x3;]",
         .subprograms = {"Common Line|plate|plate mirror|tab*|tab*", "plate"}},
        {.name = "per sheet, inline parts",
         .family = kFull,
         .perSheet = true,
         .partSubprograms = false,
         .files = "/nc/JOB_s01.cnc[1x1;] /nc/JOB_s02-04.cnc[2x3;]",
         .subprograms = {"", ""}},
        // V.E.: one program per sheet entry, the copies repeated, no subprograms of ours
        {.name = "V.E.",
         .family = kVe,
         .step = 0.25,
         .files = "/nc/JOB_s01.cnc[1x1;] /nc/JOB_s02-04.cnc[2x3;]",
         .subprograms = {"", ""}},
        {.name = "generic post",
         .family = kGeneric,
         .perSheet = true,
         .files = "/nc/JOB.cnc[1x1;2x3;]",
         .subprograms = {""}},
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
