#include "NcWriterFixture.h"

#include "nest/Sheet.h"
#include "part/ops/StrokeFont.h"
#include "platform/FileIO.h"
#include "platform/Transform2D.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <limits>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using nctest::Sample;

std::string ReadAll(const std::string& path)
{
    std::string bytes;
    EXPECT_EQ(tarnex::ReadFileBytes(path, bytes), tarnex::ReadResult::ok) << path;
    return bytes;
}

std::string Upper(std::string text)
{
    for (char& ch : text)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

// Compares a written program with its golden file byte for byte; with TARNEX_REGENERATE_NC set
// the golden file is written instead (tests/nc/writer/regenerate-golden.sh).
void ExpectGolden(const std::string& written, const std::string& name)
{
    const std::string golden = std::string(TARNEX_TEST_DATA) + "/nc/" + name;
    const std::string bytes = ReadAll(written);
    if (std::getenv("TARNEX_REGENERATE_NC")) {
        ASSERT_TRUE(tarnex::AtomicSaveFile(golden, bytes));
        return;
    }
    EXPECT_EQ(bytes, ReadAll(golden)) << "differs from " << golden;
}

struct Family {
    int machineType;
    const char* golden;
    bool partSubprograms;
    bool sheetSubprograms;
};

// The whole sample in each family: cutoff, part in a hole, rotated and mirrored plates, leads,
// micro-weld, ramps, a common-line pair and etched text.
class GoldenPrograms : public ::testing::TestWithParam<Family> {};

TEST_P(GoldenPrograms, MatchByteForByte)
{
    const Family f = GetParam();
    Sample s(f.machineType);
    s.config.PartSubprograms = f.partSubprograms;
    s.config.SheetSubprograms = f.sheetSubprograms;
    s.AddCommonLinePair();
    s.AddEtchedText();
    ASSERT_EQ(s.Write("out.cnc"), tarnex::kStatusSuccess)
        << (s.interaction.messages.empty() ? "" : s.interaction.messages[0].ToUtf8());
    ExpectGolden(s.Path("out.cnc"), f.golden);
    EXPECT_TRUE(s.nest->NCName.EqualsNoCase(CString(s.Path("out.cnc"))));
}

INSTANTIATE_TEST_SUITE_P(
    Families, GoldenPrograms,
    ::testing::Values(Family{2, "sample-older.cnc", false, false}, Family{3, "sample-type3.cnc", true, false},
                      Family{5, "sample-full.cnc", true, true}, Family{14, "sample-type14.cnc", false, false}),
    [](const auto& instance) { return std::string("type") + std::to_string(instance.param.machineType); });

// A common-line group is written once where its first member comes: the members' own paths, then
// the shared edges with etch pierces, inline or as a "Common Line" part subprogram.
TEST(CommonLines, GroupIsWrittenOnceWithItsSharedEdgesLast)
{
    for (const Family f :
         {Family{2, "common-line-older.cnc", false, false}, Family{5, "common-line-full.cnc", true, false}}) {
        Sample s(f.machineType);
        s.config.PartSubprograms = f.partSubprograms;
        s.config.SheetSubprograms = f.sheetSubprograms;
        s.AddCommonLinePair();
        ASSERT_EQ(s.Write("out.cnc"), tarnex::kStatusSuccess)
            << (s.interaction.messages.empty() ? "" : s.interaction.messages[0].ToUtf8());
        ExpectGolden(s.Path("out.cnc"), f.golden);
    }
}

// With etch-first passes each sheet is etched whole, then cut: the etching pass writes only the
// plates' marks (the tab has none) in subprograms of their own, the cutting pass everything else;
// a common-line group etches its members and cuts its shared edges in the cutting pass only.
TEST(EtchFirst, TheSheetIsEtchedWholeBeforeItIsCut)
{
    for (const Family f :
         {Family{2, "etch-first-older.cnc", false, false}, Family{5, "etch-first-full.cnc", true, true}}) {
        Sample s(f.machineType);
        s.config.PartSubprograms = f.partSubprograms;
        s.config.SheetSubprograms = f.sheetSubprograms;
        s.nest->NestParms->EtchFirst = 1;
        s.AddCommonLinePair();
        ASSERT_EQ(s.Write("out.cnc"), tarnex::kStatusSuccess)
            << (s.interaction.messages.empty() ? "" : s.interaction.messages[0].ToUtf8());
        ExpectGolden(s.Path("out.cnc"), f.golden);
        const std::string text = Upper(ReadAll(s.Path("out.cnc")));
        const size_t etching = text.find("( ETCHING )"), cutting = text.find("( CUTTING )");
        ASSERT_NE(etching, std::string::npos) << f.golden;
        ASSERT_NE(cutting, std::string::npos) << f.golden;
        // With "Automatic M47" the etching pass raises the head between parts under block delete
        // only; the cutting pass raises it outright where the move is not clear (x >= 20).
        // (The next part follows inline, or by a move in machine coordinates to its subprogram call.)
        const std::string etchPass = text.substr(etching, cutting - etching);
        for (const char* next : {"\r\nM47\r\n( PART:", "\r\nM47\r\nG53"})
            EXPECT_EQ(etchPass.find(next), std::string::npos) << f.golden;
        EXPECT_NE(etchPass.find("\r\n/M47\r\n"), std::string::npos) << f.golden;
        const std::string cutPass = text.substr(cutting);
        EXPECT_TRUE(cutPass.find("\r\nM47\r\n( PART:") != std::string::npos ||
                    cutPass.find("\r\nM47\r\nG53") != std::string::npos)
            << f.golden;
        // The mark's etch process comes before the first cut process of the sheet.
        if (!f.partSubprograms) {
            EXPECT_LT(etching, cutting);
            EXPECT_LT(text.find("G89 P MS-2"), text.find("G89 P MS-1")) << f.golden;
            EXPECT_GT(text.find("G89 P MS-1"), cutting) << f.golden;
        }
    }
}

// Slug cuts chop the plates' round hole (height 3: three lines 0.75 apart) and slot (height 4:
// four lines) across X before each is cut; a tab nested in the first plate's hole is an island
// that the second line of that hole stops short of.
TEST(SlugCuts, LinesAcrossTheHolesStayOffTheirIslands)
{
    Sample s(5);
    s.config.PartSubprograms = 0;
    s.config.SheetSubprograms = 0;
    CSlugCutParms& slug = s.nest->NestParms->SlugCutParms;
    slug.Status = 1;
    slug.ParallelX = 1;
    slug.MinY = 1;
    slug.MaxY = 6;
    slug.Process = 0;
    CNestLayout& layout = *s.nest->LayoutList.GetHead();
    Sample::Place(*layout.InstanceLists.GetTail(), 5, 5.2, 3.5, 0, 0, 2, 1);
    ASSERT_EQ(s.Write("out.cnc"), tarnex::kStatusSuccess)
        << (s.interaction.messages.empty() ? "" : s.interaction.messages[0].ToUtf8());
    ExpectGolden(s.Path("out.cnc"), "slug-cut-full.cnc");
    const std::string text = ReadAll(s.Path("out.cnc"));
    // The first line of the first plate's hole (centre (6, 4), radius 1.5) at y = 3.25 meets it at
    // x = 6 -+ 1.299; it is pierced a half kerf and the pierce distance in (0.104), steps to the end
    // distance (0.007) and cuts to the same inset from the far side.
    struct Line {
        const char* what;
        const char* text;
    } lines[] = {
        {"rapid to the pierce point", "G0X4.805Y3.25\r\n"},
        {"step to the end inset", "G1X4.708G9F200\r\n"},
        {"cut across", "G1X7.292\r\n"},
        // The second line (y = 4) runs back and is split by the island tab (5.2 to 7.2): two short
        // cuts, each started from its right end. After the first the head is raised over the tab.
        {"pierced left of the island", "G0X5.096Y4\r\n"},
        {"cut to the hole", "G1X4.507\r\n"},
        {"pierced right of the island", "M47\r\nG0X7.396Y4\r\n"},
        {"cut to the island", "G1X7.207\r\n"},
    };
    for (const Line& l : lines)
        EXPECT_NE(text.find(l.text), std::string::npos) << l.what;
}

// Every jump of each program and subprogram lands on exactly one label of its own: labels are
// local to the program that holds them.
void ExpectJumpsLand(const std::string& text)
{
    std::vector<std::string> programs(1);
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find("\r\n", at);
        const std::string line = text.substr(at, end - at);
        at = end == std::string::npos ? text.size() : end + 2;
        if (!line.empty() && line[0] == ':')
            programs.emplace_back();
        programs.back() += line + "\n";
    }
    for (const std::string& program : programs) {
        std::map<std::string, int> labels;
        std::vector<std::string> targets;
        for (size_t at = 0; at < program.size();) {
            const size_t end = program.find('\n', at);
            std::string line = program.substr(at, end - at);
            line = line.substr(0, line.find('(')); // comments are no jumps
            at = end + 1;
            if (line.size() > 1 && line[0] == 'N' && std::isdigit(static_cast<unsigned char>(line[1])))
                ++labels[line.substr(1, line.find_first_not_of("0123456789", 1) - 1)];
            for (size_t g = line.find("GOTO"); g != std::string::npos; g = line.find("GOTO", g + 1)) {
                const size_t digits = g + 4;
                targets.push_back(line.substr(digits, line.find_first_not_of("0123456789", digits) - digits));
            }
        }
        for (const auto& [label, count] : labels)
            EXPECT_EQ(count, 1) << "N" << label << " twice in\n" << program;
        for (const std::string& target : targets)
            EXPECT_EQ(labels.count(target), 1u) << "GOTO" << target << " lands nowhere in\n" << program;
    }
}

// Pierce-first cutting runs a section twice: with #118 = 0 every path is pierced and its cut
// jumped over, then with #118 = 1 every pierce is jumped over and the paths are cut. The section
// is the whole sheet, or each part on its own; etching and text are done in the cut run only.
TEST(PierceFirst, EveryPathIsPiercedBeforeItIsCut)
{
    struct Case {
        int machineType;
        bool partSubprograms, sheetSubprograms, partByPart, commonLine, text;
        const char* golden;
    } cases[] = {{5, true, true, false, false, false, "pierce-first-full.cnc"},
                 {5, false, false, true, false, false, "pierce-first-part-full.cnc"},
                 {2, false, false, false, true, true, "pierce-first-older.cnc"},
                 {3, true, false, true, true, true, "pierce-first-type3.cnc"},
                 {5, true, false, true, true, false, "pierce-first-common-line-full.cnc"},
                 {5, false, false, true, true, false, "pierce-first-common-line-inline-full.cnc"}};
    for (const Case& k : cases) {
        Sample s(k.machineType);
        if (k.commonLine)
            s.AddCommonLinePair();
        if (k.text)
            s.AddEtchedText();
        s.config.PartSubprograms = k.partSubprograms;
        s.config.SheetSubprograms = k.sheetSubprograms;
        s.nest->NestParms->PierceFirst = 1;
        s.nest->NestParms->PierceFirstPart = k.partByPart;
        ASSERT_EQ(s.Write("out.cnc"), tarnex::kStatusSuccess) << k.golden;
        ExpectGolden(s.Path("out.cnc"), k.golden);
        const std::string text = ReadAll(s.Path("out.cnc"));
        ExpectJumpsLand(text);
        EXPECT_NE(text.find("#118=0(PIERCE)"), std::string::npos) << k.golden;
        EXPECT_NE(text.find("IF[#118EQ0]GOTO"), std::string::npos) << k.golden;
    }
}

// The options of pierce-first cutting: a raise between the pierces, a stop before the cuts, the
// pierce-only T words, and rapid pierces only, which leaves the other paths to the cut run whole.
TEST(PierceFirst, Options)
{
    struct Case {
        const char* what;
        bool raise, stop, pierceOnlyCodes, rapidOnly;
        const char* present;
        const char* absent;
    } cases[] = {
        {"raise and stop", true, true, false, false, "#118=1(CUT)\r\nM0\r\n", nullptr},
        {"raise", true, false, false, false, "G84\r\nM35\r\nM47\r\nGOTO", "#118=1(CUT)\r\nM0\r\n"},
        {"pierce-only codes", false, false, true, false, "IF[#118EQ1]GOTO10001\r\nG84T4\r\nM35\r\nGOTO2\r\n", nullptr},
        {"rapid pierces only", false, false, false, true, "IF[#118EQ0]GOTO2\r\n", "IF[#118EQ1]"},
    };
    for (const Case& k : cases) {
        Sample s(5);
        s.config.PierceOnlyCodes = k.pierceOnlyCodes;
        s.config.RapidPierce = k.rapidOnly;
        s.nest->NestParms->PierceFirst = 1;
        s.nest->NestParms->PierceFirstRaise = k.raise;
        s.nest->NestParms->PierceFirstM0 = k.stop;
        s.nest->NestParms->PierceFirstRapid = k.rapidOnly;
        ASSERT_EQ(s.Write("out.cnc"), tarnex::kStatusSuccess) << k.what;
        const std::string text = ReadAll(s.Path("out.cnc"));
        ExpectJumpsLand(text);
        EXPECT_NE(text.find(k.present), std::string::npos) << k.what;
        if (k.absent) {
            EXPECT_EQ(text.find(k.absent), std::string::npos) << k.what;
        }
    }
}

// What the families write differently around a path's pierce and compensation, where no stored
// program shows it.
TEST(ControlFamilies, PierceAndCompensationWords)
{
    struct Case {
        const char* what;
        int machineType;
        bool pierceFirst;
        int useM25, subprogramCoords, postKerfVariable;
        const char* present;
        const char* absent;
    } cases[] = {
        {"type 1 marks pierce-first's pierces", 1, true, 0, 0, 0, "\r\nG84T4\r\n", nullptr},
        {"type 3 marks pierce-first's pierces", 3, true, 0, 0, 0, "\r\nG84T4\r\n", nullptr},
        {"type 2 does not", 2, true, 0, 0, 0, "\r\nG84\r\n", "G84T4"},
        {"older controls repeat a pierce with M25", 2, false, 1, 0, 0, "\r\nM25\r\n", nullptr},
        {"full-feature controls do not", 5, false, 1, 0, 0, "\r\nG84\r\n", "\r\nM25\r\n"},
        {"older controls set a local origin in absolute", 2, false, 0, 1, 0, "\r\nG90G52X#5041Y#5042\r\n", nullptr},
        {"full-feature controls as they are", 5, false, 0, 1, 0, "\r\nG52X#5041Y#5042\r\n", "G90G52"},
        {"the post's kerf variable", 5, false, 0, 0, 1, "\r\n#2000=#200\r\nG4", nullptr},
        {"older controls compensate by #512", 2, false, 0, 0, 1, "D[#512*1000]", "#2000=#200"},
    };
    for (const Case& k : cases) {
        Sample s(k.machineType);
        s.config.UseM25 = k.useM25;
        s.config.G84Usage = 1;
        s.config.PartSubprogramCoords = k.subprogramCoords;
        s.config.PostKerfVariable = k.postKerfVariable;
        s.nest->NestParms->PierceFirst = k.pierceFirst;
        ASSERT_EQ(s.Write("out.cnc"), tarnex::kStatusSuccess) << k.what;
        const std::string text = ReadAll(s.Path("out.cnc"));
        EXPECT_NE(text.find(k.present), std::string::npos) << k.what;
        if (k.absent) {
            EXPECT_EQ(text.find(k.absent), std::string::npos) << k.what;
        }
    }
}

// With "Line numbers" each sheet call, part call, path and the cutoffs get a label that a restart
// can jump to.
TEST(RestartLabels, LineNumbersLabelWhereARestartMayBegin)
{
    Sample s(5);
    s.config.LineNumbers = 1;
    ASSERT_EQ(s.Write("out.cnc"), tarnex::kStatusSuccess);
    const std::string text = ReadAll(s.Path("out.cnc"));
    ExpectJumpsLand(text);
    for (const char* label : {"GOTO1( Goto Sheet )\r\nN1M98 P100", "GOTO1( Goto Part )\r\nN1G53",
                              "GOTO1( Goto Feature )\r\nN1", "( Sheet Cutoffs )"})
        EXPECT_NE(text.find(label), std::string::npos) << label;
    EXPECT_EQ(text.find("#118"), std::string::npos) << "nothing is pierced first";
    EXPECT_EQ(text[text.rfind("( Sheet Cutoffs )") - 6], 'N') << "the cutoffs' own label";
}

// A single part is pierced, then cut, as one section or as its own.
TEST(PierceFirst, ASinglePart)
{
    for (int partByPart : {0, 1}) {
        Sample s(5);
        s.KeepOnePlate();
        s.nest->NestParms->PierceFirst = 1;
        s.nest->NestParms->PierceFirstPart = partByPart;
        CCncWriter writer(s.writerServices);
        ASSERT_EQ(writer.WriteNestProgram(s.platePath, *s.nest, 1, CString(s.Path("part.cnc")), s.result),
                  tarnex::kStatusSuccess);
        const std::string text = ReadAll(s.Path("part.cnc"));
        ExpectJumpsLand(text);
        EXPECT_NE(text.find(partByPart ? "IF[#118EQ0]GOTO90001" : "IF[#118EQ0]GOTO98001"), std::string::npos)
            << partByPart;
    }
}

// A gap in a path: the beam goes out by the gap's lead-out and off, the head moves to the gap's
// lead point, pierces again and comes back by its lead-in, with the compensation the path was
// started with.
TEST(Gaps, LeftByTheLeadOutAndEnteredByTheLeadIn)
{
    Sample s(5);
    s.config.PartSubprograms = 0;
    s.config.SheetSubprograms = 0;
    ASSERT_EQ(s.Write("plain.cnc"), tarnex::kStatusSuccess);
    ASSERT_TRUE(s.AddPlateGap());
    ASSERT_EQ(s.Write("gap.cnc"), tarnex::kStatusSuccess);
    ExpectGolden(s.Path("gap.cnc"), "gap-full.cnc");
    const auto pierces = [](const std::string& text) {
        size_t n = 0;
        for (const char* word : {"\r\nG84\r\n", "\r\nG85\r\n"})
            for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
                ++n;
        return n;
    };
    const std::string text = ReadAll(s.Path("gap.cnc"));
    EXPECT_EQ(pierces(text), pierces(ReadAll(s.Path("plain.cnc"))) + 3) << "one more for each placed plate";
    EXPECT_NE(text.find("G1X11.2Y0.8\r\nM35G40\r\nG0X11.2Y7.2\r\nG84\r\nG42G1X11Y7\r\n"), std::string::npos)
        << "out, off, to the lead point, pierced and in again";
}

// Smart rapids run the head down from a path into the next closed path that pierces at once: the
// plate's hole into its slot. The slot goes on to the open etch mark and ends them; a slot that
// takes no transition keeps them off throughout.
TEST(SmartRapids, OnOnlyIntoAClosedPathThatPiercesAtOnce)
{
    for (const bool slotTakesThem : {true, false}) {
        Sample s(5);
        s.config.SmartRapids = 1;
        if (!slotTakesThem) {
            CPart part(s.partServices->Services);
            ASSERT_EQ(part.Load(s.platePath).status, tarnex::kStatusSuccess);
            part.Features.GetAt(part.Features.FindIndex(1))->Opt |= FeatureFlag::NoTransitionTarget;
            ASSERT_EQ(part.Save(s.platePath), tarnex::kStatusSuccess);
        }
        ASSERT_EQ(s.Write("out.cnc"), tarnex::kStatusSuccess);
        const std::string text = ReadAll(s.Path("out.cnc"));
        if (slotTakesThem) {
            ExpectGolden(s.Path("out.cnc"), "smart-rapids-full.cnc");
            const size_t on = text.find("G121\r\n"), off = text.find("G120\r\n");
            ASSERT_NE(on, std::string::npos);
            ASSERT_NE(off, std::string::npos);
            EXPECT_LT(on, off);
        } else {
            EXPECT_EQ(text.find("G121"), std::string::npos);
            EXPECT_EQ(text.find("G120"), std::string::npos);
        }
    }
}

// A grid layout is one macro call per grid cell: the cell's columns and rows, its pitches and the
// placed reference point of its first part, and the part subprogram the macro repeats. Controls
// with the macro executor call it through G109 between restart labels.
TEST(GridLayouts, OneMacroCallPerCell)
{
    struct Case {
        int machineType;
        bool macroExecutor, pierceFirst;
        const char* golden;
        const char* call;
    } cases[] = {
        {5, false, false, "grid-full.cnc", "G65P9900 A3B2I10.500J6.500X1.000Y0.700S1000R0K0Z1\r\n"},
        {2, true, false, "grid-older.cnc",
         "N1\r\nG109A3B2I10.500J6.500X1.000Y0.700S2E3R0K0Z1\r\nN2\r\nM98P1000\r\nG109\r\nN3\r\n"},
        // The cells' calls pierced in one run and cut in the next.
        {5, false, true, "grid-pierce-first-full.cnc",
         "N99001G90\r\nGOTO1\r\nN1\r\nG65P9900 "
         "A3B2I10.500J6.500X1.000Y0.700S1000R0K0Z1\r\nM42\r\nIF[#118EQ0]GOTO98001\r\n"},
    };
    for (const Case& c : cases) {
        Sample s(c.machineType);
        s.nest->NestParms->PierceFirst = c.pierceFirst;
        s.config.PartSubprograms = 1;
        s.config.GridMacro = 1;
        s.config.MacroExecutor = c.macroExecutor;
        s.MakeGridOfPlates();
        ASSERT_EQ(s.Write("out.cnc"), tarnex::kStatusSuccess)
            << (s.interaction.messages.empty() ? "" : s.interaction.messages[0].ToUtf8());
        ExpectGolden(s.Path("out.cnc"), c.golden);
        const std::string text = ReadAll(s.Path("out.cnc"));
        EXPECT_NE(text.find(c.call), std::string::npos) << c.golden;
        // The cutoff still follows the parts (older controls write their comments in capitals).
        EXPECT_NE(Upper(text).find("( SHEET CUTOFFS )"), std::string::npos) << c.golden;
    }
}

// The grid macro leaves the origin and rotation of its last cell: the cutoffs set them back even
// where parts are not subprograms of their own.
TEST(GridLayouts, CutoffsResetTheOriginAfterTheCells)
{
    Sample s(5);
    s.config.PartSubprograms = 0;
    s.config.GridMacro = 1;
    s.MakeGridOfPlates();
    ASSERT_EQ(s.Write("out.cnc"), tarnex::kStatusSuccess);
    const std::string text = ReadAll(s.Path("out.cnc"));
    const std::string head = "( Sheet Cutoffs )\r\nG90\r\n";
    const size_t cutoffs = text.find(head);
    ASSERT_NE(cutoffs, std::string::npos);
    EXPECT_EQ(text.find("G69\r\nG92X#5021Y#5022\r\n", cutoffs), cutoffs + head.size());
}

// A sheet longer than the machine is cut in two positions: the plate and its tab first, a stop
// to move the sheet by the index distance, then the other two plates and the cutoff under the G55
// offset of that distance. Reference lines etched in both positions show whether the sheet was
// moved true; the load frame's stop is a pallet change. A part cut in both positions is divided at
// the split line when the configuration divides paths, else refused.
TEST(Reposition, TwoSheetPositionsWithTheStopBetween)
{
    struct Case {
        int mode, beginAtIndex;
        bool across;
        std::vector<const char*> texts; // in program order
        bool pierceFirst = false;
        bool divided = false;
    } cases[] = {
        {2, 0, false, {}},
        // Each position pierced, then cut, before its probe holes and its stop.
        {2, 0, false, {}, true},
        {1,
         1,
         false,
         {"( Start program with material X=24.000 aligned with Machine X0  )", "#2502=-24.000 (X OFFSET)", "PART:plate",
          "M50( Before Reposition )", "#2502=0.000 (X OFFSET)", "M50( After Reposition )", "G0X0Y0\r\nM0",
          "G0X36Y-0.1"}},
        {2, 0, true, {}},
        // The rotated plate from X24 to X30 reaches past both positions: it is cut in two pieces at
        // the split line, the first in the first position, the second in the second.
        {2, 0, true, {}, false, true},
        // Begun at the index distance, the first position reaches the far side: the pieces swap.
        {2,
         1,
         true,
         {"material X=26.000 aligned", "G1X30\r\nG1Y11\r\nG1X27\r\n", "Reposition sheet", "G1X24\r\nG1Y1\r\nG1X27\r\n"},
         false,
         true},
    };
    for (const Case& k : cases) {
        Sample s(5);
        s.nest->NestParms->PierceFirst = k.pierceFirst;
        s.config.RepositionMode = k.mode;
        s.config.RepoMaxSheetLength = 100;
        s.config.RepoIndexX = 24;
        s.config.RepoEtchReferenceLines = 1;
        s.config.RepoCornerX = 40;
        s.config.RepoCornerY = 2;
        s.config.RepoReferenceLineLength = 1;
        s.config.RepoReferenceLineProcess = 1;
        // Probe holes, cut in the first position for the probe that finds the sheet again.
        s.config.RepoCutProbeHoles = k.mode == 2;
        const float hole1[3] = {44, 20, 0.5f}, hole2[3] = {44, 4, 0.5f};
        std::copy(hole1, hole1 + 3, s.config.RefHole1);
        std::copy(hole2, hole2 + 3, s.config.RefHole2);
        CNestLayout& layout = *s.nest->LayoutList.GetHead();
        layout.Reposition = 1;
        layout.IndexDistance = 24;
        layout.BeginAtIndex = k.beginAtIndex;
        layout.FirstPosParts = 2;
        layout.SecondPosParts = 2;
        layout.FirstPosCutoffs = 0;
        layout.SecondPosCutoffs = 1;
        int second = 0;
        for (CInstanceList* list : layout.InstanceLists)
            for (CPartInstance* inst : list->Instances)
                if (inst->XLoc > 20) {
                    inst->Sequence = k.across && second == 0 ? (k.divided ? 3 : 1) : -1;
                    inst->Sequence2 = ++second;
                }
        CCutoff& cut = *layout.Cutoffs.GetHead();
        cut.Sequence = -1;
        cut.SecondSeq = 1;
        s.config.RepoAllowDividedPaths = k.divided;
        if (k.divided) {
            // The first position reaches X28, the second from X26: the split line is X27.
            s.config.TravelMaxX = 28;
            layout.IndexDistance = 26;
            layout.FirstPosParts = 3;
        }
        if (k.across && !k.divided) {
            ASSERT_TRUE(tarnex::AtomicSaveFile(s.Path("out.cnc"), "O1\r\n"));
            EXPECT_EQ(s.Write("out.cnc"), 7203);
            ASSERT_FALSE(s.interaction.messages.empty());
            EXPECT_NE(s.interaction.messages[0].ToUtf8().find("plate lies in both positions of repositioned sheet 1"),
                      std::string::npos)
                << s.interaction.messages[0].ToUtf8();
            EXPECT_EQ(ReadAll(s.Path("out.cnc")), "O1\r\n");
            continue;
        }
        ASSERT_EQ(s.Write("out.cnc"), tarnex::kStatusSuccess)
            << (s.interaction.messages.empty() ? "" : s.interaction.messages[0].ToUtf8());
        EXPECT_EQ(layout.RepositionedDuringOutput, 1);
        if (k.texts.empty()) {
            ExpectGolden(s.Path("out.cnc"), k.pierceFirst ? "reposition-pierce-first-full.cnc"
                                            : k.divided   ? "reposition-split-full.cnc"
                                                          : "reposition-full.cnc");
            ExpectJumpsLand(ReadAll(s.Path("out.cnc")));
            continue;
        }
        const std::string text = ReadAll(s.Path("out.cnc"));
        size_t at = 0;
        for (const char* t : k.texts) {
            const size_t next = text.find(t, at);
            ASSERT_NE(next, std::string::npos) << t << " after " << at << "\n" << text;
            at = next;
        }
    }
}

// With the slat saver each copy of a sheet is its own subprogram, shifted one step further than
// the copy before; the cutoff from edge to edge moves only across itself, and the layout is where it
// was once the program is written.
TEST(SlatSaver, EachCopyIsShiftedOneStepFurther)
{
    Sample s(5);
    s.config.SlatSaver = 1;
    s.config.SlatSaverMaxOffset = 0.25f;
    CNestLayout& layout = *s.nest->LayoutList.GetHead();
    layout.Copies = 3;
    // The parts leave 1 in. of the sheet on the left and below, 5 in. above: each copy moves by
    // the largest step allowed.
    const double dx = 0.25, dy = 0.25;
    const CPartInstance& first = *layout.InstanceLists.GetHead()->Instances.GetHead();
    const double x = first.XMatrix, y = first.YMatrix;
    const float cutY = layout.Cutoffs.GetHead()->StartY;
    ASSERT_EQ(s.Write("out.cnc"), tarnex::kStatusSuccess)
        << (s.interaction.messages.empty() ? "" : s.interaction.messages[0].ToUtf8());
    ExpectGolden(s.Path("out.cnc"), "slat-saver-full.cnc");
    const std::string text = ReadAll(s.Path("out.cnc"));
    for (int k = 0; k < 3; ++k) {
        const std::string comment = CString::Formatted(u"( Slat saver offsets: %.3f, %.3f )", k * dx, k * dy).ToUtf8();
        EXPECT_NE(text.find(comment), std::string::npos) << comment;
        // The vertical cutoff from sheet edge to sheet edge keeps its ends on the edges.
        const std::string cutoff = CString::Formatted(u"G0X%gY-0.1\r\n", 36 + k * dx).ToUtf8();
        EXPECT_NE(text.find(cutoff), std::string::npos) << cutoff;
    }
    EXPECT_EQ(text.find("M98 P100( Sheets"), std::string::npos) << "one call per copy";
    EXPECT_DOUBLE_EQ(first.XMatrix, x);
    EXPECT_DOUBLE_EQ(first.YMatrix, y);
    EXPECT_FLOAT_EQ(layout.Cutoffs.GetHead()->StartY, cutY);
}

// An older control enters a closed path without a lead-in from a kerf width (0.008, at least 0.01)
// beside its start, on the side its compensation keeps: the tab's outline runs counter-clockwise
// from its corner (4, 2.5) along +X, so it is entered from below. Paths with lead-ins start as
// before.
TEST(OlderControls, EnterAPathWithoutLeadInFromBesideItsStart)
{
    Sample s(2);
    s.config.PartSubprograms = 0;
    CPart part(s.partServices->Services);
    ASSERT_EQ(part.Load(s.tabPath).status, tarnex::kStatusSuccess);
    part.Outline->ClearLeadIn();
    part.Outline->CCW = 1;
    ASSERT_EQ(part.Save(s.tabPath), tarnex::kStatusSuccess);
    ASSERT_EQ(s.Write("out.cnc"), tarnex::kStatusSuccess)
        << (s.interaction.messages.empty() ? "" : s.interaction.messages[0].ToUtf8());
    ExpectGolden(s.Path("out.cnc"), "kerf-lead-older.cnc");
    const std::string text = ReadAll(s.Path("out.cnc"));
    EXPECT_NE(text.find("G40G0X4Y2.49\r\nG84\r\nG42D[#512*1000]G1Y2.5F200\r\n"), std::string::npos);
}

// Arc feeds by the variables of their radius classes: the plate's round hole (radius 1.5) takes
// the class up to 2 in., and the program's header defines that class once, after the arcs are
// known; as percentages the class holds a factor of the #148 feed.
TEST(ArcFeeds, ByRadiusClassDefinedInTheHeader)
{
    struct Case {
        bool percent;
        const char* golden;
        const char* word;
        const char* definition;
    } cases[] = {
        {false, "arc-feed-full.cnc", "G3I-1.5F[#602]\r\n", "#602=220 (FEEDRATE FOR ARCS <= 2.000)\r\n"},
        {true, "arc-feed-percent-full.cnc", "G3I-1.5F[#148*#602]\r\n",
         "#602=1.00 (FEEDRATE PERCENTAGE FOR ARCS <= 2.000)\r\n"},
    };
    for (const Case& c : cases) {
        Sample s(5);
        s.config.FeedrateMode = 1;
        s.config.ArcFeedVariables = 1;
        s.config.ArcFeedPercent = c.percent;
        s.config.ArcFeedVariable1 = 601;
        s.config.ArcFeedRadius1 = 0.5f;
        s.config.ArcFeedVariable2 = 602;
        s.config.ArcFeedRadius2 = 2;
        s.config.ArcFeedVariable3 = 603;
        s.config.ArcFeedRadius3 = 10;
        ASSERT_EQ(s.Write("out.cnc"), tarnex::kStatusSuccess)
            << (s.interaction.messages.empty() ? "" : s.interaction.messages[0].ToUtf8());
        ExpectGolden(s.Path("out.cnc"), c.golden);
        const std::string text = ReadAll(s.Path("out.cnc"));
        const size_t definition = text.find(c.definition);
        EXPECT_NE(text.find(c.word), std::string::npos) << c.golden;
        ASSERT_NE(definition, std::string::npos) << c.golden;
        EXPECT_LT(definition, text.find("M98 P100")) << "before the first sheet";
        // Classes no arc fell in are not defined.
        EXPECT_EQ(text.find("#601="), std::string::npos) << c.golden;
        EXPECT_EQ(text.find("#603="), std::string::npos) << c.golden;
    }
}

// A PVC-coated sheet etched with process 1: vent holes of 0.25 around the pierce points, or whole
// parts with the head raised after each etching run; parts inline or in part subprograms.
void EtchPvc(Sample& s, bool inlineParts, bool ventHoles)
{
    if (inlineParts) {
        s.config.PartSubprograms = 0;
        s.config.SheetSubprograms = 0;
    }
    CNestParms& parms = *s.nest->NestParms;
    parms.PvcEtch = 1;
    parms.EtchHole = ventHoles;
    if (ventHoles)
        parms.EtchHoleDia = 0.25f;
    parms.PvcProc = 1;
    parms.PvcHeadRaise = !ventHoles;
}

// PVC-coated sheets get a vent hole etched around each pierce point before it is pierced: a full
// circle of the radius #118 at the etch feed #119, both defined in the header. The etched mark
// itself needs none.
TEST(PvcEtch, AVentHoleAroundEachPiercePoint)
{
    Sample s(5);
    EtchPvc(s, true, true);
    ASSERT_EQ(s.Write("out.cnc"), tarnex::kStatusSuccess)
        << (s.interaction.messages.empty() ? "" : s.interaction.messages[0].ToUtf8());
    ExpectGolden(s.Path("out.cnc"), "pvc-vent-full.cnc");
    const std::string text = ReadAll(s.Path("out.cnc"));
    struct Line {
        const char* what;
        const char* text;
    } lines[] = {
        {"hole radius", "#118=0.125 (PVC ETCH HOLE RADIUS)\r\n"},
        {"etch feed of the etch process", "#119=210 (PVC ETCH FEEDRATE)\r\n"},
        // The first plate's round hole is pierced at its lead point (7, 4).
        {"ring round the hole's pierce point", "G89 P MS-2\r\nG40G00X[7 - #118]Y4\r\nG84\r\nG03I#118F#119\r\nM35\r\n"},
    };
    for (const Line& l : lines)
        EXPECT_NE(text.find(l.text), std::string::npos) << l.what;
}

// With part subprograms, whole parts of a PVC-coated sheet are etched and then cut: each part's
// subprogram calls the part's body twice, first with #10 = 1, which jumps over the body's process
// selections so that the etch process and its feed stay, then with #10 = 0, which cuts. The
// cutoffs are etched, then cut.
TEST(PvcEtch, WholePartsEtchedThenCutInPartSubprograms)
{
    Sample s(5);
    EtchPvc(s, false, false);
    ASSERT_EQ(s.Write("out.cnc"), tarnex::kStatusSuccess)
        << (s.interaction.messages.empty() ? "" : s.interaction.messages[0].ToUtf8());
    ExpectGolden(s.Path("out.cnc"), "pvc-parts-full.cnc");
    const std::string text = ReadAll(s.Path("out.cnc"));
    const auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    // Each part subprogram N is the two runs of its body N + 1.
    for (size_t at = text.find("#10=1 (ETCHING)"); at != std::string::npos; at = text.find("#10=1 (ETCHING)", at + 1)) {
        const size_t call = text.find("M98 P", at);
        ASSERT_NE(call, std::string::npos);
        const std::string body = text.substr(call + 5, 4);
        const size_t cutting = text.find("#10=0 (CUTTING)", call);
        ASSERT_NE(cutting, std::string::npos);
        EXPECT_EQ(text.find("M98 P", call + 1), text.find("M98 P" + body, call + 1)) << body;
        EXPECT_LT(cutting, text.find("M98 P" + body, call + 1)) << body;
        EXPECT_EQ(count(":" + body + "\r\n"), 1u) << body;
        const size_t start = text.find(":" + body + "\r\n");
        const size_t end = text.find("M99", start);
        ASSERT_NE(end, std::string::npos);
        // Every selection of a cutting process in the body is jumped over while etching.
        const std::string part = text.substr(start, end - start);
        for (size_t g = part.find("G89 P"); g != std::string::npos; g = part.find("G89 P", g + 1)) {
            const size_t skip = part.rfind("IF[#10EQ1]GOTO", g);
            ASSERT_NE(skip, std::string::npos) << body;
            const size_t digits = skip + std::strlen("IF[#10EQ1]GOTO");
            const std::string label = "\nN" + part.substr(digits, part.find('\r', digits) - digits);
            const size_t target = part.find(label, skip);
            EXPECT_TRUE(target != std::string::npos && target > g) << body << " at " << g;
        }
    }
    EXPECT_GT(count("#10=1 (ETCHING)"), 0u);
    EXPECT_EQ(count("#10=1 (ETCHING)"), count("#10=0 (CUTTING)"));
    EXPECT_EQ(count("#148=#119 (ETCHING FEEDRATE)"), 1u) << "the cutoffs' etching copy";
    EXPECT_EQ(text.find("F2"), std::string::npos) << "feeds name #148";

    // A common-line group between the part calls is cut once, its cutting process selections
    // kept from the etching run's jumps by #10, which each part's cutting run leaves at 0.
    s.AddCommonLinePair();
    ASSERT_EQ(s.Write("group.cnc"), tarnex::kStatusSuccess)
        << (s.interaction.messages.empty() ? "" : s.interaction.messages[0].ToUtf8());
    ExpectGolden(s.Path("group.cnc"), "pvc-parts-common-line-full.cnc");
}

// Parts written inline on a PVC-coated sheet are written twice: an etching copy in the etch
// process at the etch feed #119, without process changes, head commands or micro-welds, then,
// after "CUT PART", the cutting copy. The part's name comments open the etching copy and "PART END"
// closes the cutting copy, so the part's time covers both.
TEST(PvcEtch, WholePartsWrittenInlineAreEtchedThenCut)
{
    Sample s(5);
    EtchPvc(s, true, false);
    ASSERT_EQ(s.Write("out.cnc"), tarnex::kStatusSuccess)
        << (s.interaction.messages.empty() ? "" : s.interaction.messages[0].ToUtf8());
    ExpectGolden(s.Path("out.cnc"), "pvc-inline-full.cnc");
    const std::string text = ReadAll(s.Path("out.cnc"));
    const std::string etch = "#148=#119 (ETCHING FEEDRATE)\r\n";
    size_t copies = 0;
    for (size_t at = text.find(etch); at != std::string::npos; at = text.find(etch, at + 1)) {
        const size_t cut = text.find("( CUT PART )\r\n", at);
        if (cut == std::string::npos)
            break; // the cutoffs' etching copy, which has no comment
        ++copies;
        const std::string copy = text.substr(at, cut - at);
        EXPECT_EQ(copy.find("G89 P"), std::string::npos) << "no process change while etching";
        EXPECT_EQ(copy.find("Micro Weld"), std::string::npos);
        EXPECT_EQ(copy.find("F2"), std::string::npos) << "feeds name #148";
        EXPECT_NE(copy.find("( PART:"), std::string::npos);
        EXPECT_NE(copy.find("M35\r\nM47\r\n"), std::string::npos) << "the head is raised after the copy";
        // The cutting copy selects its processes again and says what #148 holds.
        const size_t end = text.find("( PART END )", cut);
        ASSERT_NE(end, std::string::npos);
        const std::string cutting = text.substr(cut, end - cut);
        EXPECT_NE(cutting.find("#148=2"), std::string::npos);
        EXPECT_EQ(cutting.find("( PART:"), std::string::npos) << "the part is named once";
    }
    EXPECT_EQ(copies, 4u) << "one for each placed part";

    // A common-line group is written twice as a whole, etched, then cut.
    s.AddCommonLinePair();
    ASSERT_EQ(s.Write("group.cnc"), tarnex::kStatusSuccess)
        << (s.interaction.messages.empty() ? "" : s.interaction.messages[0].ToUtf8());
    ExpectGolden(s.Path("group.cnc"), "pvc-inline-common-line-full.cnc");
}

// The V.E. dialect writes inches whatever the configuration says, and leaves the configuration's
// units alone.
TEST(VeDialect, WritesTheSampleInInchesAndLeavesTheConfigurationAlone)
{
    Sample s(15);
    s.config.PostInch = 0;
    s.AddCommonLinePair();
    s.AddEtchedText();
    for (const CString& path : {s.platePath, s.tabPath}) {
        CPart part(s.partServices->Services);
        ASSERT_EQ(part.Load(path).status, tarnex::kStatusSuccess);
        for (CPartFeature* f : part.Features)
            f->ComputeArea();
        part.Outline->ComputeArea();
        ASSERT_EQ(part.Save(path), tarnex::kStatusSuccess);
    }
    CNestLayout& layout = *s.nest->LayoutList.GetHead();
    layout.SheetLength = 48;
    layout.SheetWidth = 24;
    ASSERT_EQ(s.Write("ve.cnc"), tarnex::kStatusSuccess)
        << (s.interaction.messages.empty() ? "" : s.interaction.messages[0].ToUtf8());
    ExpectGolden(s.Path("ve.cnc"), "sample-ve.cnc");
    EXPECT_EQ(s.config.PostInch, 0);
}

TEST(VeDialect, OneProgramPerSheetEntryEachEndingWithTheEndProgram)
{
    Sample s(15);
    s.config.M50AtSheetEnd = 0;
    s.AddSecondLayout();
    s.AddSecondLayout();
    ASSERT_EQ(s.Write("ve.cnc"), tarnex::kStatusSuccess);
    int files = 0;
    for (const CNestLayout* layout : s.nest->LayoutList)
        for (const CString& path : layout->ProgramPaths) {
            const std::string text = ReadAll(path.ToUtf8());
            ASSERT_GE(text.size(), 25u) << path;
            EXPECT_EQ(text.substr(text.size() - 25), "L PROGRAMEND.NC\r\nM30\r\n%\r\n") << path;
            ++files;
        }
    EXPECT_EQ(files, 3);
}

// The technology call by the path's area, and the compensation side of an outline by its direction
// after mirroring.
TEST(VeDialect, TechnologyCallByAreaAndCompensationSideByDirection)
{
    struct Case {
        double area;
        int ccw, mirror, outline, kerfOff;
        const char* call;
        const char* side;
    };
    for (const Case k :
         {Case{0.1219, 1, 0, 0, 0, "L2", "G41"}, Case{0.122, 1, 0, 0, 0, "L3", "G41"},
          Case{0.7609, 0, 0, 0, 0, "L3", "G42"}, Case{0.761, 0, 0, 1, 0, "L4", "G41"}, Case{5, 1, 1, 1, 0, "L4", "G41"},
          Case{5, 1, 0, 1, 0, "L4", "G42"}, Case{5, 1, 0, 1, 1, "L4", ""}}) {
        Sample s(15);
        s.config.KerfCompensationOff = k.kerfOff;
        CCncWriter writer(s.writerServices);
        writer.InitState();
        writer.BeginTextOutput();
        CPartFeature path;
        path.MakeRectangle(0, 0, 1, 1);
        path.Area = k.area;
        path.CCW = k.ccw;
        path.Outline = k.outline;
        CTransform2D t;
        t.Set(1, 0, 0, 0, k.mirror);
        ASSERT_EQ(tarnex::nc::CNcVeWriter().WritePath(writer.FamilyContext(), path, t, 1), tarnex::kStatusSuccess);
        const std::string text = writer.CurrentText();
        EXPECT_NE(text.find(std::string("/L \"") + k.call + "\"\r\n"), std::string::npos) << k.area << text;
        const bool g41 = text.find("G41") != std::string::npos, g42 = text.find("G42") != std::string::npos;
        EXPECT_EQ(g41, std::string(k.side) == "G41") << k.area << " " << k.mirror;
        EXPECT_EQ(g42, std::string(k.side) == "G42") << k.area << " " << k.mirror;
    }
}

// Where the tab (2 x 1.2 with its lead-in) goes in a 4 x 3 cell by the template's alignment:
// centred, at the offset, or at the offset from the nearer Y edge of a 30 high table.
TEST(FixtureNest, PlacesEachCellByTheAlignment)
{
    struct Case {
        int mode;
        double cellY, x, y;
    };
    for (const Case k :
         {Case{0, 20, 11, 20.9}, Case{1, 20, 10.5, 20.5}, Case{2, 20, 10.5, 21.3}, Case{2, 2, 10.5, 2.5}}) {
        Sample s(5);
        tarnex::nc::CNcFixture fixture;
        fixture.CellWidth = 4;
        fixture.CellHeight = 3;
        fixture.AlignMode = k.mode;
        fixture.Offset = 0.5;
        fixture.Positions.resize(2);
        fixture.Positions[0].Name = s.tabPath;
        fixture.Positions[0].X = 10;
        fixture.Positions[0].Y = k.cellY;
        fixture.Positions[1].X = 30; // an empty cell places nothing
        CCncWriter writer(s.writerServices);
        std::unique_ptr<CNest> nest;
        ASSERT_EQ(writer.BuildFixtureNest(fixture, s.nestServices, nest), tarnex::kStatusSuccess);
        ASSERT_EQ(nest->LayoutList.GetCount(), 1);
        const CNestLayout& layout = *nest->LayoutList.GetHead();
        EXPECT_EQ(layout.Sheet, CString(u"temp[1]"));
        EXPECT_EQ(layout.SheetLength, 60);
        ASSERT_EQ(layout.InstanceLists.GetCount(), 1);
        const CPartInstance& inst = *layout.InstanceLists.GetHead()->Instances.GetHead();
        EXPECT_NEAR(inst.XMatrix, k.x, 1e-6) << k.mode << " " << k.cellY;
        EXPECT_NEAR(inst.YMatrix, k.y, 1e-6) << k.mode << " " << k.cellY;
    }
}

// A fixture with a part and a group of two tabs, written in the macro dialect even for the
// generic post and V.E.; a part that cannot be loaded writes nothing.
TEST(FixtureNest, WritesOneMacroProgramWhateverTheMachine)
{
    for (const int type : {5, 11, 15}) {
        Sample s(type);
        tarnex::nc::CNcFixture fixture;
        fixture.CellWidth = 12;
        fixture.CellHeight = 8;
        fixture.AlignMode = 1;
        fixture.Offset = 0.5;
        fixture.Positions.resize(2);
        fixture.Positions[0].Name = s.platePath;
        fixture.Positions[0].Material = u"MS 0.125";
        fixture.Positions[1].Name = u"pair";
        fixture.Positions[1].Material = u"MS 0.125";
        fixture.Positions[1].Group = true;
        fixture.Positions[1].X = 20;
        fixture.Positions[1].Members = {{s.tabPath, 0, 0, 0, 0}, {s.tabPath, 2.5, 0, 0, 0}};
        fixture.Positions[1].MaxX = 4.5;
        fixture.Positions[1].MaxY = 1;
        fixture.RaiseDistance = 0.5;
        CCncWriter writer(s.writerServices);
        ASSERT_EQ(writer.WriteFixtureProgram(CString(u"fixture.fxt"), fixture, s.nestServices,
                                             CString(s.Path("fixture.cnc")), s.result),
                  tarnex::kStatusSuccess)
            << (s.interaction.messages.empty() ? "" : s.interaction.messages[0].ToUtf8());
        if (type == 5)
            ExpectGolden(s.Path("fixture.cnc"), "fixture-full.cnc");
        else {
            // The main program has no number of its own: it comes first, before the sheet's.
            const std::string text = ReadAll(s.Path("fixture.cnc"));
            EXPECT_NE(text.find("M98 P100"), std::string::npos) << type;
            EXPECT_LT(text.find("M30"), text.find(":100")) << type;
        }

        fixture.Positions[0].Name = CString(s.Path("missing.prt"));
        ASSERT_TRUE(tarnex::AtomicSaveFile(s.Path("fixture.cnc"), "O1\r\n"));
        EXPECT_NE(writer.WriteFixtureProgram(CString(u"fixture.fxt"), fixture, s.nestServices,
                                             CString(s.Path("fixture.cnc")), s.result),
                  tarnex::kStatusSuccess);
        EXPECT_EQ(ReadAll(s.Path("fixture.cnc")), "O1\r\n");
    }
}

// A fixture run with slug cuts in a process no part uses loads that process as "Slug Cut Up"
// before it writes, and the slug cuts select it.
TEST(FixtureNest, SlugCutsInTheirOwnProcess)
{
    Sample s(5);
    s.settings.SingleSlugParms.Status = 1;
    s.settings.SingleSlugParms.ParallelX = 1;
    s.settings.SingleSlugParms.MinY = 0.5f;
    s.settings.SingleSlugParms.Process = 5;
    tarnex::nc::CNcFixture fixture;
    fixture.CellWidth = 12;
    fixture.CellHeight = 8;
    fixture.Positions.resize(1);
    fixture.Positions[0].Name = s.platePath;
    fixture.Positions[0].Material = u"MS 0.125";
    CCncWriter writer(s.writerServices);
    ASSERT_EQ(writer.WriteFixtureProgram(CString(u"fixture.fxt"), fixture, s.nestServices,
                                         CString(s.Path("fixture.cnc")), s.result),
              tarnex::kStatusSuccess)
        << (s.interaction.messages.empty() ? "" : s.interaction.messages[0].ToUtf8());
    const auto& labels = s.processes->labels;
    EXPECT_NE(std::find(labels.begin(), labels.end(), CString(u"Slug Cut Up")), labels.end());
    EXPECT_NE(ReadAll(s.Path("fixture.cnc")).find("G89 P MS-6\r\n"), std::string::npos);
}

// After each of a fixture's parts the head rises by the fixture's distance, in the program's
// units; with the vision system the shift that found the part is removed before the next one.
TEST(FixtureNest, RaisesTheHeadByItsDistanceAndRemovesTheVisionShift)
{
    struct Case {
        bool metric, vision;
        const char* raise;
    };
    for (const Case k : {Case{false, false, "M47P250\r\n"}, Case{true, true, "M47P6350\r\n"}}) {
        Sample s(5);
        s.config.PostInch = !k.metric;
        s.config.VisionSystem = k.vision;
        s.settings.SingleVisionSystem = k.vision;
        s.config.PartSubprograms = 0; // each placed part written where it is cut
        CPart tab(s.partServices->Services);
        ASSERT_EQ(tab.Load(s.tabPath).status, tarnex::kStatusSuccess);
        tab.Location1 = tab.Location2 = 1;
        tab.LocHole1 = tab.LocHole2 = 1;
        tab.LocCenter1X = 0.5f, tab.LocCenter1Y = 0.5f, tab.LocDiaArea1 = 0.2f;
        tab.LocCenter2X = 1.5f, tab.LocCenter2Y = 0.5f, tab.LocDiaArea2 = 0.2f;
        ASSERT_EQ(tab.Save(s.tabPath), tarnex::kStatusSuccess);
        tarnex::nc::CNcFixture fixture;
        fixture.CellWidth = 4;
        fixture.CellHeight = 3;
        fixture.RaiseDistance = 0.25;
        fixture.Positions.resize(2);
        for (int i = 0; i < 2; ++i) {
            fixture.Positions[size_t(i)].Name = s.tabPath;
            fixture.Positions[size_t(i)].Material = u"MS 0.125";
            fixture.Positions[size_t(i)].X = 10 * i;
        }
        CCncWriter writer(s.writerServices);
        ASSERT_EQ(writer.WriteFixtureProgram(CString(u"fixture.fxt"), fixture, s.nestServices,
                                             CString(s.Path("fixture.cnc")), s.result),
                  tarnex::kStatusSuccess)
            << (s.interaction.messages.empty() ? "" : s.interaction.messages[0].ToUtf8());
        const std::string text = ReadAll(s.Path("fixture.cnc"));
        const std::string after =
            std::string(k.raise) + (k.vision ? "(  Remove Vision Shift  )\r\nG69\r\nG92X#5021Y#5022\r\n" : "");
        size_t count = 0, locates = 0;
        for (size_t at = text.find(after); at != std::string::npos; at = text.find(after, at + 1))
            ++count;
        for (size_t at = text.find("G65 P9731"); at != std::string::npos; at = text.find("G65 P9731", at + 1))
            ++locates;
        EXPECT_EQ(count, 2u) << text;
        EXPECT_EQ(locates, k.vision ? 2u : 0u) << text;
    }
}

// With the vision system a single part is found by its two location features before it is cut:
// a round one by its diameter, another by its area. A part that lacks one is refused with 457 and
// no file.
TEST(SinglePart, TheVisionSystemLocatesThePartByItsTwoFeatures)
{
    Sample s(5);
    s.KeepOnePlate();
    s.nest->NestParms->VisionSystem = 1;
    CCncWriter writer(s.writerServices);
    ASSERT_EQ(writer.WriteNestProgram(s.platePath, *s.nest, 1, CString(s.Path("part.cnc")), s.result), 457);
    EXPECT_FALSE(std::filesystem::exists(s.Path("part.cnc")));
    EXPECT_EQ(writer.StatusMessage(457).ToUtf8(), "Both location features have not been defined.  You must define "
                                                  "both features before using the Vision System option.");

    CPart plate(s.partServices->Services);
    ASSERT_TRUE(plate.Load(s.platePath));
    plate.Location1 = 1;
    plate.LocHole1 = 1;
    plate.LocCenter1X = 5;
    plate.LocCenter1Y = 3;
    plate.LocDiaArea1 = 3;
    plate.Location2 = 1;
    plate.LocHole2 = 0;
    plate.LocCenter2X = 8.25f;
    plate.LocCenter2Y = 3;
    plate.LocDiaArea2 = 5.5f;
    ASSERT_EQ(plate.Save(s.platePath), tarnex::kStatusSuccess);
    ASSERT_EQ(writer.WriteNestProgram(s.platePath, *s.nest, 1, CString(s.Path("part.cnc")), s.result),
              tarnex::kStatusSuccess);
    const std::string text = ReadAll(s.Path("part.cnc"));
    const size_t at = text.find("G65 P9731 A");
    ASSERT_NE(at, std::string::npos) << text;
    const std::string line = text.substr(at, text.find("\r\n", at) - at);
    // The features are placed with the part; the second lies 3.25 to the right of the first.
    double a = 0, b = 0, x = 0, y = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "G65 P9731 A%lf B%lf E1 D0 C3 X%lf Y%lf K0 J1 I5.5T0.05", &a, &b, &x, &y), 4)
        << line;
    EXPECT_DOUBLE_EQ(x - a, 3.25) << line;
    EXPECT_DOUBLE_EQ(y, b) << line;
    EXPECT_TRUE(line.ends_with(" K0 J1 I5.5T0.05")) << line;
    EXPECT_LT(at, text.find("G84")) << "found before the first pierce";
}

TEST(SinglePart, EndsWithM30OrM99AndWritesNoSheetSubprogram)
{
    for (int type : {2, 5}) {
        Sample s(type);
        s.config.SheetSubprograms = 1;
        s.KeepOnePlate();
        CCncWriter writer(s.writerServices);
        ASSERT_EQ(writer.WriteNestProgram(s.platePath, *s.nest, 1, CString(s.Path("part.cnc")), s.result),
                  tarnex::kStatusSuccess);
        const std::string text = ReadAll(s.Path("part.cnc"));
        EXPECT_EQ(text.find("M98"), std::string::npos);
        EXPECT_NE(text.find("G92X0Y0\r\n"), std::string::npos);
        EXPECT_EQ(text.substr(text.size() - (type == 2 ? 8 : 5)), type == 2 ? "M30\r\n%\r\n" : "M30\r\n");
        EXPECT_EQ(s.settings.NcSinglePartNumber, 41);
        if (type == 5)
            ExpectGolden(s.Path("part.cnc"), "single-part-full.cnc");

        s.settings.EndProgramMode = 1;
        ASSERT_EQ(writer.WriteNestProgram(s.platePath, *s.nest, 1, CString(s.Path("part.cnc")), s.result),
                  tarnex::kStatusSuccess);
        const std::string again = ReadAll(s.Path("part.cnc"));
        EXPECT_NE(again.find("M99\r\n"), std::string::npos);
    }
}

TEST(OlderControls, PutSubprogramsFirstInPercentLinesAndCountProgramNumbersOn)
{
    Sample s(2);
    s.config.SheetSubprograms = 1;
    ASSERT_EQ(s.Write("a.cnc"), tarnex::kStatusSuccess);
    const std::string text = ReadAll(s.Path("a.cnc"));
    EXPECT_EQ(text.substr(0, 10), "%\r\n:0100\r\n");
    const size_t main = text.find(":0007( JOB1 )\r\n");
    ASSERT_NE(main, std::string::npos);
    EXPECT_NE(text.find("M98 P100( SHEET 1 )\r\n", main), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 8), "M30\r\n%\r\n");
    EXPECT_EQ(s.settings.NcProgramNumber, 8);
    EXPECT_EQ(s.settings.NcSheetNumber, 101);
    ASSERT_EQ(s.Write("b.cnc"), tarnex::kStatusSuccess);
    EXPECT_NE(ReadAll(s.Path("b.cnc")).find(":0008( JOB1 )"), std::string::npos);
}

// A check that fails writes nothing: an older program of that name stays as it was, and the
// message reaches the user.
struct Refusal {
    const char* what;
    int status;
    const char16_t* message;
};

class RefusedRuns : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedRuns, LeaveNoFileAndKeepTheOldOne)
{
    const Refusal r = GetParam();
    const std::string what = r.what;
    Sample s(what == "arc lead-in" || what == "number reused" ? 2 : what == "library out of range" ? 0 : 5);
    CNestLayout& layout = *s.nest->LayoutList.GetHead();
    if (what == "beyond max x") {
        layout.InstanceLists.GetHead()->Instances.GetTail()->XLoc = 50.001; // 50.001 + 10 > 60
    } else if (what == "max x not a number") {
        // A damaged configuration: no sheet lies within a limit that is not a number.
        s.config.TravelMaxX = std::numeric_limits<float>::quiet_NaN();
    } else if (what == "max y infinite") {
        s.config.TravelMaxY = std::numeric_limits<float>::infinity();
        s.config.TravelMinY = -std::numeric_limits<float>::infinity();
    } else if (what == "two sheets without m50") {
        s.config.M50AtSheetStart = 0;
        s.config.M50AtSheetEnd = 0;
        s.AddSecondLayout();
    } else if (what == "arc lead-in") {
        CPart part(s.partServices->Services);
        ASSERT_EQ(part.Load(s.tabPath).status, tarnex::kStatusSuccess);
        part.Outline->Lead.LeadIn.RemoveAll();
        part.Outline->Lead.LeadIn.AddTail(nctest::Arc(kCounterClockwiseArc, 0, 0, 0, 0.1f));
        part.Outline->Lead.LeadInStartX = 0;
        part.Outline->Lead.LeadInStartY = 0.2f;
        ASSERT_EQ(part.Save(s.tabPath), tarnex::kStatusSuccess);
    } else if (what == "common line") {
        s.AddCommonLinePair();
        s.sequencing.status = 719;
    } else if (what == "m67 dwell variable") {
        // The cutoffs' dwell given through #121, which holds the sheet length for them.
        s.config.DwellVariableAfterM67 = 1;
        s.config.DwellVariableNumber = 121;
        s.nest->NestParms->CutoffM67Dwell = 1;
        s.nest->NestParms->CutoffM67DwellValue = 0.5f;
    } else if (what == "library out of range") {
        // A fiber library's 2000 Hz on an RV-20 (SM), whose control takes at most 1000.
        s.processes->adjust = [](CProcPrmData& record) { record.cutFrequency = 2000; };
    } else if (what == "micro weld without the option") {
        // The plate's slot has a micro-weld; this RV-20 (DC) has no micro-weld option.
        s.config.MicroWeld = 0;
    } else if (what == "number reused") {
        // Sheet and part subprograms of an older control count from the two settings.
        s.config.SheetSubprograms = 1;
        s.config.PartSubprograms = 1;
        s.settings.NcSheetNumber = 1000;
        s.settings.NcPartNumber = 1000;
    }
    const std::string path = s.Path("old.cnc");
    ASSERT_TRUE(tarnex::AtomicSaveFile(path, "O1\r\nM30\r\n"));
    EXPECT_EQ(s.Write("old.cnc"), r.status);
    EXPECT_EQ(ReadAll(path), "O1\r\nM30\r\n");
    ASSERT_FALSE(s.interaction.messages.empty());
    EXPECT_NE(s.interaction.messages.back().Find(CString(r.message)), -1) << s.interaction.messages.back();
    EXPECT_TRUE(s.nest->NCName.IsEmpty());
    for (const auto& entry : std::filesystem::directory_iterator(s.folder.path()))
        EXPECT_EQ(entry.path().extension(), entry.path().filename() == "old.cnc" ? ".cnc" : ".prt") << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Checks, RefusedRuns,
    ::testing::Values(Refusal{"beyond max x", 7021, u"X axis travel exceeds machine limits."},
                      Refusal{"max x not a number", 7021, u"X axis travel exceeds machine limits."},
                      Refusal{"max y infinite", 7020, u"Y axis travel exceeds machine limits."},
                      Refusal{"two sheets without m50", 741, u"Multiple sheet nest needs pallet exchange"},
                      Refusal{"arc lead-in", 743, u"has a lead in that begins with an arc move"},
                      Refusal{"number reused", 7201, u"two subprograms by one number"},
                      Refusal{"common line", 719, u"Error in common line sequencing"},
                      Refusal{"m67 dwell variable", 276, u"Variable used for M67 Dwell (#121) conflicts"},
                      Refusal{"library out of range", 7054,
                              u"Process parameter out of range error - pulse frequency (MS-1)"},
                      Refusal{"micro weld without the option", 7110,
                              u"G84 T6 not allowed - Micro Weld Part Tabbing option is required. (plate.prt)"}),
    [](const auto& instance) {
        std::string name = instance.param.what;
        for (char& c : name)
            if (c == ' ' || c == '-')
                c = '_';
        return name;
    });

// Cutoffs in a process no part uses are written only once the user agrees; a partial head raise
// below its recommended height is only a warning.
TEST(Checks, QuestionsAndWarningsBeforeOutput)
{
    struct Case {
        const char* what;
        bool sayNo;
        int status;
        const char16_t* asked;
        const char16_t* shown;
    } cases[] = {
        {"cutoffs in another process, agreed", false, tarnex::kStatusSuccess,
         u"process specified for the sheet cutoffs", nullptr},
        {"cutoffs in another process, refused", true, 276, u"process specified for the sheet cutoffs", nullptr},
        {"cutoffs in the holes' process", true, tarnex::kStatusSuccess, nullptr, nullptr},
        {"partial head raise below 0.75", false, tarnex::kStatusSuccess, nullptr,
         u"less than the recommended minimum of 0.75\" (19 mm)."},
    };
    for (const Case& c : cases) {
        Sample s(5);
        const std::string what = c.what;
        s.interaction.sayNo = c.sayNo;
        if (what.starts_with("cutoffs in another"))
            s.nest->LayoutList.GetHead()->Cutoffs.GetHead()->Process = 5;
        if (what.starts_with("partial")) {
            s.config.M47UserValue = 1;
            s.config.PartialZUpDistance = 0.5f;
        }
        EXPECT_EQ(s.Write("out.cnc"), c.status) << what;
        EXPECT_EQ(std::filesystem::exists(s.Path("out.cnc")), c.status == tarnex::kStatusSuccess) << what;
        auto said = [](const std::vector<CString>& texts, const char16_t* part) {
            return std::any_of(texts.begin(), texts.end(),
                               [&](const CString& t) { return t.Find(CString(part)) >= 0; });
        };
        if (c.asked) {
            EXPECT_TRUE(said(s.interaction.questions, c.asked)) << what;
        } else {
            EXPECT_TRUE(s.interaction.questions.empty()) << what;
        }
        if (c.shown) {
            EXPECT_TRUE(said(s.interaction.messages, c.shown)) << what;
        }
    }
}

TEST(Checks, APartTouchingTheTravelLimitPasses)
{
    Sample s(5);
    s.nest->LayoutList.GetHead()->InstanceLists.GetHead()->Instances.GetTail()->XLoc = 50; // 50 + 10 = 60
    EXPECT_EQ(s.Write("edge.cnc"), tarnex::kStatusSuccess);
}

TEST(Checks, RotatedPartsWithAnEdgeMacroInSubprogramsAreRefused)
{
    for (double angle : {0.1, 0.11}) {
        Sample s(5);
        s.config.EdgeDetectMacro = 1;
        s.config.PartSubprograms = 1;
        for (CPartInstance* inst : s.nest->LayoutList.GetHead()->InstanceLists.GetHead()->Instances)
            inst->Angle = angle;
        EXPECT_EQ(s.Write("rot.cnc"), angle > 0.1 ? 316 : tarnex::kStatusSuccess) << angle;
    }
}

TEST(SheetTable, CustomOrderSortsByTheChosenKeyAndKeepsTies)
{
    Sample s(5);
    s.AddSecondLayout();
    s.AddSecondLayout();
    s.config.CustomSheetOrder = 1;
    s.config.SheetOrderCriterion = 0; // number of parts: 4, 1 and 1
    for (int decreasing : {0, 1}) {
        s.config.SheetOrderDecreasing = decreasing;
        CCncWriter writer(s.writerServices);
        ASSERT_EQ(s.Write("order.cnc", &writer), tarnex::kStatusSuccess);
        std::vector<int> positions;
        for (const CncSheetEntry& e : writer.SheetTable())
            positions.push_back(e.Position);
        EXPECT_EQ(positions, (decreasing ? std::vector<int>{1, 2, 3} : std::vector<int>{2, 3, 1}));
    }
}

} // namespace

namespace {

TEST(GenericPost, WritesTheConfiguredTextsAroundPlainMoves)
{
    for (int numbered : {0, 1}) {
        Sample s(11);
        s.ConfigureGeneric();
        s.config.LineNumbers = numbered;
        s.config.ReturnHeadAfterSheet = 1;
        s.config.ReturnHeadX = 0;
        s.config.ReturnHeadY = 20;
        s.AddCommonLinePair();
        s.AddEtchedText();
        ASSERT_EQ(s.Write("generic.cnc"), tarnex::kStatusSuccess);
        ExpectGolden(s.Path("generic.cnc"), numbered ? "generic-numbered.cnc" : "generic-sample.cnc");
    }
}

TEST(GenericPost, EndsEveryLineWithItsEndOfLineText)
{
    Sample s(11);
    s.ConfigureGeneric();
    s.config.GenericEndOfLine = u";";
    s.config.GenericCodes[7][0].Empty(); // an empty text writes nothing
    ASSERT_EQ(s.Write("eol.cnc"), tarnex::kStatusSuccess);
    const std::string text = ReadAll(s.Path("eol.cnc"));
    EXPECT_EQ(text.substr(0, 28), "G20 G90 G17;\r\nG40 G49 G80;\r\n");
    EXPECT_EQ(text.find("M2"), std::string::npos);
    size_t lines = 0, ended = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) {
        ++lines;
        ended += at > 0 && text[at - 1] == ';';
    }
    EXPECT_EQ(ended, lines);
}

} // namespace

namespace {

std::string Lint(const std::string& path)
{
    const std::string command = "xmllint --noout '" + path + "' 2>&1";
    return std::system(command.c_str()) == 0 ? "ok" : "xmllint refused " + path;
}

TEST(PerSheetPrograms, OneFilePerSheetWithATaskListCommittedTogether)
{
    Sample s(5);
    s.config.OneFilePerSheet = 1;
    s.config.SheetSubprograms = 1;
    s.config.PartSubprograms = 1;
    s.config.TovelInterface = 1;
    s.config.CustomSheetOrder = 0;
    s.AddSecondLayout();
    s.nest->LayoutList.GetTail()->Copies = 3;
    ASSERT_EQ(s.Write("per.cnc"), tarnex::kStatusSuccess);
    const std::string first = ReadAll(s.Path("per_s01.cnc"));
    const std::string second = ReadAll(s.Path("per_s02-04.cnc"));
    EXPECT_NE(first.find("( Est. Run Time =   0m. 00s. )\r\n"), std::string::npos);
    EXPECT_NE(first.find(":1001( PART:tab )\r\n"), std::string::npos); // the tab's subprogram goes with sheet 1 only
    EXPECT_EQ(second.find(":1001("), std::string::npos);
    EXPECT_NE(second.find(":1000( PART:plate )\r\n"), std::string::npos);
    const std::string task = ReadAll(s.Path("per.task"));
    EXPECT_NE(task.find("<CNCFile>per_s02-04.cnc</CNCFile>"), std::string::npos);
    EXPECT_NE(task.find("<Repeat>3</Repeat>"), std::string::npos);
    EXPECT_NE(task.find("<Description>JOB1</Description>"), std::string::npos);
    EXPECT_EQ(Lint(s.Path("per.task")), "ok");
    EXPECT_EQ(s.nest->LayoutList.GetTail()->ProgramPaths, std::vector<CString>{CString(s.Path("per_s02-04.cnc"))});

    // A run that fails at its second file leaves the first run's files and task list.
    std::filesystem::remove(s.Path("per_s02-04.cnc"));
    std::filesystem::create_directories(s.Path("per_s02-04.cnc") + "/busy");
    s.nest->LayoutList.GetHead()->InstanceLists.GetHead()->Instances.GetHead()->XMatrix = 2;
    EXPECT_EQ(s.Write("per.cnc"), 141);
    EXPECT_EQ(ReadAll(s.Path("per_s01.cnc")), first);
    EXPECT_EQ(ReadAll(s.Path("per.task")), task);
    for (const auto& entry : std::filesystem::directory_iterator(s.folder.path()))
        EXPECT_EQ(entry.path().string().find("tarnex-part"), std::string::npos) << entry.path();
}

} // namespace

namespace {

TEST(NestingSummary, TellsThePartSorterWhatTheProgramCutsInMillimetres)
{
    Sample s(5);
    s.config.SorterInterface = 1;
    s.config.SorterFolders[1] = u"C:\\Sorter\\DXF";
    s.config.SorterFolders[2] = CString(s.folder.path().string());
    s.config.PostInch = 0; // metric output changes nothing here
    CNestLayout& layout = *s.nest->LayoutList.GetHead();
    layout.SheetLength = 48;
    layout.SheetWidth = 24;
    layout.RunTime = 95.26;
    ASSERT_EQ(s.Write("sorted.cnc"), tarnex::kStatusSuccess);
    const std::string xml = ReadAll(s.Path("sorted.xml"));
    EXPECT_EQ(Lint(s.Path("sorted.xml")), "ok");
    for (const char* wanted :
         {"<Name>sorted</Name>", "<SheetLenght>1219.2</SheetLenght>", "<SheetWidth>609.6</SheetWidth>",
          "<CuttingTime>95.3</CuttingTime>", "<Material>MS 0.125</Material>", "<Multiplicity>1</Multiplicity>",
          "<RotatePartsAfterMirroring>true</RotatePartsAfterMirroring>", "<Part id=\"2\">", "<name>tab</name>",
          "<FilePath>C:\\Sorter\\DXF\\plate.dxf</FilePath>", "<Position partId=\"2\">", "<X>1193.8</X>",
          "<symX>1</symX>", "<Angle>90</Angle>"})
        EXPECT_NE(xml.find(wanted), std::string::npos) << wanted;
    EXPECT_EQ(xml.find("<symY>1</symY>"), std::string::npos);
}

} // namespace

namespace {

TEST(SorterMaterial, CodeAndThicknessFromTheMaterialText)
{
    Sample s(5);
    s.config.SorterMaterialNames[1] = u"al";
    s.config.SorterMaterialCodes[1] = u"ALU";
    struct Case {
        const char16_t* text;
        const char16_t* code;
        double thickness;
    } cases[] = {{u"CRS 10GA", u"CRS", 0.135}, {u"AL 3mm", u"ALU", 3 / 25.4}, {u"3mm steel", u"????", 0},
                 {u"AL 12 GA", u"ALU", 0.081}, {u"MS 0.250", u"MS", 0.25},    {u"SS 2GA", u"SS", 0},
                 {u"Stainless", u"????", 0}};
    CCncWriter writer(s.writerServices);
    for (const Case& c : cases) {
        writer.SetSorterMaterial(c.text);
        EXPECT_EQ(writer.SorterMaterial(), CString(c.code)) << CString(c.text);
        EXPECT_NEAR(writer.SorterThickness(), c.thickness, 1e-9) << CString(c.text);
    }
}

using nctest::FakeRunTimes;

TEST(RunTimes, ReadBackIntoTheLayoutsAndThePerSheetPrograms)
{
    for (int perSheet : {0, 1}) {
        Sample s(5);
        FakeRunTimes times;
        times.results = 4;
        s.writerServices.RunTimes = &times;
        s.config.OneFilePerSheet = perSheet;
        s.config.SheetSubprograms = 1;
        s.config.CustomSheetOrder = 0;
        s.AddSecondLayout();
        s.nest->LayoutList.GetHead()->Copies = 2;
        ASSERT_EQ(s.Write("timed.cnc"), tarnex::kStatusSuccess);
        const CNestLayout& first = *s.nest->LayoutList.GetHead();
        const CNestLayout& second = *s.nest->LayoutList.GetTail();
        EXPECT_DOUBLE_EQ(first.RunTime, 61);
        // One program: the second layout's result follows the two copies of the first.
        EXPECT_DOUBLE_EQ(second.RunTime, perSheet ? 61 : 183) << perSheet;
        EXPECT_EQ(s.nest->NCProgramList, std::vector<CString>{CString(u"fiber.lib")});
        EXPECT_EQ(times.read.size(), perSheet ? 2u : 1u);
        if (perSheet) {
            const std::string text = ReadAll(s.Path("timed_s01-02.cnc"));
            EXPECT_NE(text.find("( Est. Run Time =   1m. 01s. )\r\n"), std::string::npos);
        }
    }
}

// A program of its own that reads back as two sheets holds both positions of a repositioned sheet,
// and its layout takes both; a sheet that was not repositioned takes its first.
TEST(RunTimes, ARepositionedSheetTakesBothPositions)
{
    Sample s(5);
    FakeRunTimes times;
    times.results = 2;
    s.writerServices.RunTimes = &times;
    s.config.SheetSubprograms = 1;
    s.config.OneFilePerSheet = 1;
    s.config.RepoMaxSheetLength = 100;
    s.config.CustomSheetOrder = 0;
    s.AddSecondLayout();
    CNestLayout& first = *s.nest->LayoutList.GetHead();
    first.Reposition = 1;
    first.FirstPosParts = 4;
    ASSERT_EQ(s.Write("timed.cnc"), tarnex::kStatusSuccess)
        << (s.interaction.messages.empty() ? "" : s.interaction.messages[0].ToUtf8());
    EXPECT_DOUBLE_EQ(first.RunTime, 61 + 122);
    EXPECT_DOUBLE_EQ(first.CutDistance, 20 + 40);
    EXPECT_DOUBLE_EQ(s.nest->LayoutList.GetTail()->RunTime, 61);
}

// The parts take the times the program gave their names, whether it names them by their file or by
// the file's name alone, in any capitals; a name that matches no part gives no part a time.
TEST(RunTimes, PartsTakeTheTimesOfTheirNames)
{
    struct Case {
        const char* name;
        double plate, tab;
    } cases[] = {
        {"", 12.5, 0},
        {"PLATE.PRT", 12.5, 0},
        {"tab.prt", 0, 12.5},
        {"ghost.prt", 0, 0},
    };
    for (const Case& c : cases) {
        for (int perSheet : {0, 1}) {
            Sample s(5);
            FakeRunTimes times;
            s.writerServices.RunTimes = &times;
            s.config.OneFilePerSheet = perSheet;
            const CString name = *c.name ? CString::FromUtf8(c.name) : s.platePath;
            times.parts = {{name, 12.5}};
            ASSERT_EQ(s.Write("timed.cnc"), tarnex::kStatusSuccess);
            const CPart* plate = s.nest->FindPart(s.platePath);
            const CPart* tab = s.nest->FindPart(s.tabPath);
            ASSERT_TRUE(plate && tab);
            EXPECT_DOUBLE_EQ(plate->RunTime, c.plate) << c.name << perSheet;
            EXPECT_DOUBLE_EQ(tab->RunTime, c.tab) << c.name << perSheet;
        }
    }
}

// Each sheet gets its identification etched before its parts: the configured text, the program's
// name and, on a nest of several sheets, the sheet number. A sheet without text, or a remnant,
// gets none.
TEST(SheetEtchId, EtchedBeforeThePartsOfEachSheet)
{
    tarnex::part::SetFontsFolder(CString(TARNEX_TEST_DATA "/../../data/fonts"));
    struct Case {
        const char* text;
        int useName;
        bool twoSheets, remnant;
        const char* comment; // null: no identification
    } cases[] = {
        {"LOT 4", 1, false, false, "( ETCH ID STRING: LOT 4 JOB1 )\r\n"},
        {"", 1, false, false, "( ETCH ID STRING: JOB1 )\r\n"},
        {"LOT 4", 0, true, false, "( ETCH ID STRING: LOT 4 - 1 )\r\n"},
        {"", 0, false, false, nullptr},
        {"LOT 4", 1, false, true, nullptr},
    };
    for (const Case& c : cases) {
        Sample s(5);
        SheetEtchIdSettings& id = s.nest->NestParms->EtchIDParms;
        id.Status = 1;
        id.Text = CString::FromUtf8(c.text);
        id.UseName = c.useName;
        id.Process = 1;
        if (c.twoSheets) {
            auto other = s.nest->NewSheetEntry();
            other->Name = u"spare";
            s.nest->SheetList.AddTail(std::move(other));
        }
        s.nest->SheetList.GetHead()->Remnant = c.remnant;
        ASSERT_EQ(s.Write("out.cnc"), tarnex::kStatusSuccess)
            << (s.interaction.messages.empty() ? "" : s.interaction.messages[0].ToUtf8());
        const std::string text = ReadAll(s.Path("out.cnc"));
        const size_t at = text.find("ETCH ID STRING");
        if (!c.comment) {
            EXPECT_EQ(at, std::string::npos) << c.text;
            continue;
        }
        ASSERT_NE(text.find(c.comment), std::string::npos) << c.text;
        // The strokes come before the sheet's first part.
        EXPECT_LT(at, text.find("M98 P1000")) << c.text;
        if (c.useName && *c.text)
            ExpectGolden(s.Path("out.cnc"), "sheet-id-full.cnc");
    }
    tarnex::part::SetFontsFolder(CString());
}

// The sheet is found before it is cut: by the edge-detection macro or by the probe's two reference
// holes, calibrated in the header when asked. Controls with the optical probe use its macros.
TEST(SheetLocating, FindsTheSheetBeforeItsParts)
{
    struct Case {
        const char* what;
        bool edge, probe, optical, calibrate, negativeX, atMax;
        const char* header; // in the header, or null
        const char* locate; // before the parts
    } cases[] = {
        {"edge macro with its arguments", true, false, false, false, false, false, nullptr,
         "G65P9712 X48Y24A0.5I2W0.25\r\n"},
        {"negative X", true, false, false, false, true, false, nullptr, "G65P9712 X-48Y24A0.5I2W0.25\r\n"},
        {"located at the far corner", true, false, false, false, false, true, nullptr,
         "G65P9712 X48Y24A0.5I2W0.25U12V6\r\n"},
        {"edge calibration", true, false, false, true, false, false, "G65P9700 A1B2C3D4F5X6Y7\r\n",
         "G65P9712 X48Y24A0.5I2W0.25\r\n"},
        {"optical probe", true, false, true, true, false, false,
         "G76X2Y3I0.4J0.5\r\nM00 (MEASURE HOLE AND EDIT P9720 C AND D)\r\n(THEN DELETE G76 AND M00 BLOCKS)\r\n"
         "(AND RESTART THE PROGRAM)\r\nG65P9720 X2Y3C0.4D0.5F100Z1\r\n",
         "G65P9725 X48\r\n"},
        {"touch probe", false, true, false, true, false, false, "G106X2Y3D0.5\r\n", "G107A1B1C0.25X46Y1D0.25\r\n"},
        {"optical probe at the far corner", false, true, true, false, false, true, nullptr,
         "G65P9730 Z1A1B1C0.25X46Y1D0.25U12V6R0\r\n"},
    };
    for (const Case& c : cases) {
        Sample s(5);
        s.config.PartSubprograms = 0;
        s.config.EdgeDetectMacro = c.edge;
        s.config.ProbeAlignMacro = c.probe;
        s.config.OpticalProbe = c.optical;
        s.config.EdgeDetectCalibration = c.calibrate;
        s.config.ProbeCalibration = c.calibrate;
        s.config.EdgeArgNegX = c.negativeX;
        s.config.LocateSheetAtMax = c.atMax;
        s.config.LocateSheetX = 60;
        s.config.LocateSheetY = 30;
        s.config.EdgeArgsABCDE[0] = 0.5f;
        s.config.EdgeArgI = 2;
        s.config.EdgeArgsUVW[2] = 0.25f;
        for (int i = 0; i < 7; ++i)
            s.config.EdgeCalibArgs[i] = static_cast<float>(i + 1);
        const float hole1[3] = {1, 1, 0.25f}, hole2[3] = {46, 1, 0.25f}, calibration[3] = {2, 3, 0.5f};
        std::copy(hole1, hole1 + 3, s.config.RefHole1);
        std::copy(hole2, hole2 + 3, s.config.RefHole2);
        std::copy(calibration, calibration + 3, s.config.CalibHole);
        s.config.CalibHoleC = 0.4f;
        ASSERT_EQ(s.Write("out.cnc"), tarnex::kStatusSuccess)
            << c.what << (s.interaction.messages.empty() ? "" : s.interaction.messages[0].ToUtf8());
        const std::string text = ReadAll(s.Path("out.cnc"));
        const size_t sheet = text.find(":100\r\n");
        const size_t locate = text.find(c.locate);
        ASSERT_NE(locate, std::string::npos) << c.what;
        EXPECT_GT(locate, sheet) << c.what;
        if (c.header) {
            const size_t header = text.find(c.header);
            ASSERT_NE(header, std::string::npos) << c.what;
            EXPECT_LT(header, sheet) << c.what;
        }
        if (std::string(c.what) == "edge calibration")
            ExpectGolden(s.Path("out.cnc"), "edge-detect-full.cnc");
    }
}

// A remnant is found and located by the size of its own outline (30 x 20 here), not by the
// size of the sheet it was cut from (the entry's 48 x 24): the macro measures 30 x 20, and the
// layout moves so that the remnant's far corner is at (60, 30), the cutoff at x = 36 to x = 6.
TEST(SheetLocating, ARemnantByItsOwnSize)
{
    Sample s(5);
    s.config.PartSubprograms = 0;
    s.config.EdgeDetectMacro = 1;
    s.config.LocateSheetAtMax = 1;
    s.config.LocateSheetX = 60;
    s.config.LocateSheetY = 30;
    CSheetEntry& entry = *s.nest->SheetList.GetHead();
    entry.Remnant = 1;
    entry.Sheet = std::make_unique<CSheet>();
    entry.Sheet->SetRectangle(30, 20);
    ASSERT_EQ(s.Write("out.cnc"), tarnex::kStatusSuccess)
        << (s.interaction.messages.empty() ? "" : s.interaction.messages[0].ToUtf8());
    const std::string text = ReadAll(s.Path("out.cnc"));
    EXPECT_NE(text.find("G65P9712 X30Y20U30V10\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("X6Y-10.1\r\n"), std::string::npos);
}

// The hole-alignment window gives the probe the holes the user picked on the layout; a cancel
// writes nothing.
class PickedHoles : public tarnex::nc::INcHoleAlignment {
public:
    bool AlignHoles(const CNest&, const CNestLayout& layout, float (&hole1)[3], float (&hole2)[3]) override
    {
        shown = &layout;
        ++asked;
        shownAtX = layout.InstanceLists.GetHead()->Instances.GetHead()->XMatrix;
        hole1[0] = 2, hole1[1] = 3, hole1[2] = 0.5f;
        (void)hole2;
        return !cancel;
    }
    const CNestLayout* shown = nullptr;
    int asked = 0;
    double shownAtX = 0; // where the layout's first part was while the window showed it
    bool cancel = false;
};

TEST(SheetLocating, TheProbeTakesTheHolesPickedOnTheLayout)
{
    Sample s(5);
    PickedHoles window;
    s.writerServices.HoleAlignment = &window;
    s.config.PartSubprograms = 0; // rotated parts in subprograms cannot be probed
    s.config.ProbeAlignMacro = 1;
    const float hole1[3] = {1, 1, 0.25f}, hole2[3] = {46, 1, 0.25f};
    std::copy(hole1, hole1 + 3, s.config.RefHole1);
    std::copy(hole2, hole2 + 3, s.config.RefHole2);
    ASSERT_EQ(s.Write("out.cnc"), tarnex::kStatusSuccess);
    EXPECT_EQ(window.shown, s.nest->LayoutList.GetHead());
    EXPECT_NE(ReadAll(s.Path("out.cnc")).find("G107A2B3C0.5X46Y1D0.25\r\n"), std::string::npos);
    EXPECT_FLOAT_EQ(s.config.RefHole1[0], 1) << "the configuration keeps its holes";
    window.cancel = true;
    ASSERT_TRUE(tarnex::AtomicSaveFile(s.Path("old.cnc"), "O1\r\n"));
    EXPECT_EQ(s.Write("old.cnc"), 276);
    EXPECT_EQ(ReadAll(s.Path("old.cnc")), "O1\r\n");
}

// The holes are asked once per layout before the program is written, on the layout as it is
// drawn: not moved to where the sheet is located nor by the slat saver's copies.
TEST(SheetLocating, TheHolesAreAskedBeforeTheLayoutIsMoved)
{
    Sample s(5);
    PickedHoles window;
    s.writerServices.HoleAlignment = &window;
    s.config.PartSubprograms = 0;
    s.config.ProbeAlignMacro = 1;
    s.config.LocateSheetAtMax = 1;
    s.config.LocateSheetX = 60;
    s.config.LocateSheetY = 30;
    s.config.SlatSaver = 1;
    s.nest->LayoutList.GetHead()->Copies = 2;
    ASSERT_EQ(s.Write("out.cnc"), tarnex::kStatusSuccess);
    EXPECT_EQ(window.asked, 1);
    EXPECT_DOUBLE_EQ(window.shownAtX, 1);
    const std::string text = ReadAll(s.Path("out.cnc"));
    const size_t first = text.find("G107A2B3C0.5");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(text.find("G107A2B3C0.5", first + 1), std::string::npos) << "each copy is probed";
}

// The preparation asks every question of a run and writes nothing; writing its record asks
// nothing and writes what the whole run writes.
TEST(Preparation, AsksEveryQuestionAndTheWritingNone)
{
    Sample s(5);
    PickedHoles window;
    s.writerServices.HoleAlignment = &window;
    s.config.PartSubprograms = 0;
    s.config.ProbeAlignMacro = 1;
    s.nest->LayoutList.GetHead()->Cutoffs.GetHead()->Process = 5; // asks whether cutoffs may use it
    ASSERT_EQ(s.Write("out.cnc"), tarnex::kStatusSuccess);
    const std::string whole = ReadAll(s.Path("out.cnc"));
    std::filesystem::remove(s.Path("out.cnc"));
    s.interaction.questions.clear();
    window.asked = 0;

    CCncWriter writer(s.writerServices);
    tarnex::nc::CNcPreparedProgram prepared;
    ASSERT_EQ(writer.PrepareNestProgram(s.nest->FilePath, *s.nest, 0, CString(s.Path("out.cnc")), prepared),
              tarnex::kStatusSuccess);
    EXPECT_EQ(s.interaction.questions.size(), 1u);
    EXPECT_EQ(window.asked, 1);
    EXPECT_FALSE(std::filesystem::exists(s.Path("out.cnc")));
    EXPECT_EQ(prepared.Facts.Sheets.size(), 1u);
    EXPECT_FALSE(prepared.Plan.Files.empty());

    s.interaction.questions.clear();
    window.asked = 0;
    window.cancel = true; // a question now would stop the run
    tarnex::nest::CNcProgramResult result;
    ASSERT_EQ(writer.WriteNestProgram(prepared, result), tarnex::kStatusSuccess);
    EXPECT_TRUE(s.interaction.questions.empty());
    EXPECT_EQ(window.asked, 0);
    EXPECT_EQ(ReadAll(s.Path("out.cnc")), whole);
    EXPECT_EQ(result.ProgramPath, CString(s.Path("out.cnc")));
}

} // namespace

// Counters on a part go to the part-number check when one is registered, which may stop the
// writing; without one the plain question is asked.
TEST(PartNumbers, TheRegisteredCheckDecidesInPlaceOfTheQuestion)
{
    class FakeCheck final : public tarnex::nc::INcPartNumberCheck {
    public:
        bool answer = true;
        int calls = 0;
        int partsSeen = 0;
        bool VerifyPartNumbers(CNest& nest) override
        {
            ++calls;
            partsSeen = nest.LoadedParts.GetCount();
            return answer;
        }
    };
    struct Case {
        bool registered, answer;
        int status, calls, questions;
    };
    const Case cases[] = {{true, true, tarnex::kStatusSuccess, 1, 0},
                          {true, false, 276, 1, 0},
                          {false, true, tarnex::kStatusSuccess, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.registered << c.answer);
        Sample s(5);
        s.KeepOnePlate();
        ASSERT_TRUE(s.AddPlateCounter());
        FakeCheck check;
        check.answer = c.answer;
        if (c.registered)
            s.writerServices.PartNumbers = &check;
        CCncWriter writer(s.writerServices);
        const std::string out = s.Path("numbers.cnc");
        EXPECT_EQ(writer.WriteNestProgram(s.platePath, *s.nest, 1, CString(out), s.result), c.status);
        EXPECT_EQ(check.calls, c.calls);
        EXPECT_EQ(int(s.interaction.questions.size()), c.questions);
        EXPECT_EQ(std::filesystem::exists(out), c.status == tarnex::kStatusSuccess);
        if (c.calls) {
            EXPECT_EQ(check.partsSeen, 2); // every part the nest loaded, the tab too
        }
    }
}
