// The NC writer's golden programs plotted by the program's own interpreter to their end: on the
// older controls with their look-ahead codes, M96, library names after G89 and subprograms after
// the main program.
#include "config/ConfigData.h"
#include "nc/interpreter/NcProgramText.h"
#include "nc/interpreter/NcStatus.h"
#include "nc/interpreter/plot/PlotParser.h"
#include "platform/FileIO.h"
#include "tests/nc/SampleLibraries.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

namespace {

using namespace tarnex::nc;

// The older controls' programs name libraries of the control's own parameter table, which are not
// here: on those selecting and piercing count as done. (Their writer writes no micro-weld.)
class OlderControlPlotParser : public CPlotParser {
public:
    int SelectProcess() override { return kOk; }
    int DoPierce(bool) override { return kOk; }
};

// The libraries the programs name, saved once for every read.
const std::filesystem::path& Libraries()
{
    static const tarnex::test::TempFolder folder("tarnex-golden-plot");
    static const bool saved = [] {
        CConfigData config;
        config.SetDefaults();
        CString error;
        return nctest::SaveSampleLibraries(config, folder.path(), error);
    }();
    EXPECT_TRUE(saved);
    return folder.path();
}

// Reads a golden program into `doc` as the plot does, with the configuration that wrote it: the
// machine type, the micro-weld option its sample part needs and the libraries its G89 blocks
// name, so that a full-feature control's program is read whole, its pierces and welds checked
// against the libraries and the option. The run's status.
int PlotGolden(const std::string& path, int machineType, bool macroExecutor, CPlotDoc& doc)
{
    std::string text;
    if (tarnex::ReadFileBytes(path, text) != tarnex::ReadResult::ok)
        return -1;
    CConfigData config;
    config.SetDefaults();
    config.MachineType = machineType;
    config.MacroExecutor = macroExecutor;
    config.MicroWeld = 1;
    config.LibraryPath = CString(Libraries().string());
    CPlotParser full;
    OlderControlPlotParser older;
    CPlotParser& parser = config.IsFullFeatureControl() ? full : older;
    parser.SetConfig(&config);
    CNcProgramList programs;
    if (programs.SetMainText(CString(path), text) != kOk)
        return -1;
    return parser.RunProgram(programs, doc, false, {}, true);
}

// The cut length of a golden program's first sheet, plotted to the program's end; -1 when it
// does not reach it.
double PlottedCutLength(const char* file, int machineType)
{
    CPlotDoc doc;
    if (PlotGolden(std::string(TARNEX_TEST_DATA) + "/nc/" + file, machineType, false, doc) != kEndOfProgram ||
        doc.sheets.empty())
        return -1;
    return doc.sheets[0]->contourDistance;
}

// The programs are read from their own folder, so that the control's macros they call (the grid
// macro 9900, edge detection 9712) are found in the "macro" folder beside them, as on a run; ours
// there do the least such a macro does. (On older controls the grid's closing G109 has no meaning
// to the plot, so grid-older.cnc is not read here.)
TEST(WriterGoldenPrograms, PlotToTheirEnd)
{
    struct Case {
        const char* file;
        int machineType;
        // The end of the last cut: the cutoff at X36 up to the sheet width (#120) plus 0.1.
        bool endsAtCutoff;
        // The older control's grid cells call the macro executor.
        bool macroExecutor = false;
    } cases[] = {{"sample-older.cnc", 2, true},
                 {"common-line-older.cnc", 2, true},
                 {"sample-type3.cnc", 3, true},
                 {"sample-full.cnc", 5, false},
                 {"sample-type14.cnc", 14, false},
                 {"single-part-full.cnc", 5, false},
                 {"common-line-full.cnc", 5, false},
                 {"fixture-full.cnc", 5, false},
                 {"generic-sample.cnc", 11, false},
                 {"generic-numbered.cnc", 11, false},
                 {"sample-ve.cnc", 15, false},
                 {"sheet-id-full.cnc", 5, false},
                 {"pvc-parts-full.cnc", 5, false},
                 {"pvc-inline-full.cnc", 5, false},
                 {"pvc-inline-common-line-full.cnc", 5, false},
                 {"pvc-parts-common-line-full.cnc", 5, false},
                 {"reposition-full.cnc", 5, false},
                 {"pierce-first-full.cnc", 5, false},
                 {"pierce-first-part-full.cnc", 5, false},
                 {"pierce-first-older.cnc", 2, true},
                 {"pierce-first-type3.cnc", 3, true},
                 {"pierce-first-common-line-full.cnc", 5, false},
                 {"pierce-first-common-line-inline-full.cnc", 5, false},
                 {"reposition-pierce-first-full.cnc", 5, false},
                 {"arc-feed-full.cnc", 5, false},
                 {"arc-feed-percent-full.cnc", 5, false},
                 {"etch-first-older.cnc", 2, false},
                 {"kerf-lead-older.cnc", 2, false},
                 {"pvc-vent-full.cnc", 5, false},
                 {"slat-saver-full.cnc", 5, false},
                 {"gap-full.cnc", 5, false},
                 {"reposition-split-full.cnc", 5, false},
                 {"grid-full.cnc", 5, false},
                 {"grid-older.cnc", 2, false, true},
                 {"grid-pierce-first-full.cnc", 5, false},
                 {"edge-detect-full.cnc", 5, false}};
    for (const Case& c : cases) {
        const std::string path = std::string(TARNEX_TEST_DATA) + "/nc/" + c.file;
        CPlotDoc doc;
        ASSERT_EQ(PlotGolden(path, c.machineType, c.macroExecutor, doc), kEndOfProgram) << c.file;
        EXPECT_FALSE(doc.cutShort) << c.file;
        ASSERT_FALSE(doc.sheets.empty()) << c.file;
        const CSheetData& sheet = *doc.sheets[0];
        ASSERT_FALSE(sheet.moves.empty()) << c.file;
        EXPECT_GT(sheet.contourDistance, 10) << c.file;
        if (c.endsAtCutoff) {
            // One sheet with the cuts, and the empty one the closing pallet change starts.
            ASSERT_EQ(doc.sheets.size(), 2u) << c.file;
            EXPECT_TRUE(doc.sheets[1]->moves.empty()) << c.file;
            EXPECT_FLOAT_EQ(sheet.moves.back()->x1, 36) << c.file;
            EXPECT_FLOAT_EQ(sheet.moves.back()->y1, 24.1f) << c.file;
        }
    }
}

// Pierce-first cutting goes over the sheet twice, piercing and then cutting, but cuts every path
// once: it plots the cut length of the plain program. (The arc-feed program cuts the paths of the
// sample without its common-line pair and text, only at other feeds.)
TEST(WriterGoldenPrograms, PierceFirstCutsEachPathOnce)
{
    const struct {
        const char* plain;
        const char* pierceFirst;
        int machineType;
    } pairs[] = {{"arc-feed-full.cnc", "pierce-first-full.cnc", 5},
                 {"arc-feed-full.cnc", "pierce-first-part-full.cnc", 5},
                 {"sample-older.cnc", "pierce-first-older.cnc", 2},
                 {"sample-type3.cnc", "pierce-first-type3.cnc", 3},
                 {"common-line-full.cnc", "pierce-first-common-line-full.cnc", 5},
                 {"reposition-full.cnc", "reposition-pierce-first-full.cnc", 5},
                 {"grid-full.cnc", "grid-pierce-first-full.cnc", 5}};
    for (const auto& pair : pairs) {
        const double plain = PlottedCutLength(pair.plain, pair.machineType);
        EXPECT_GT(plain, 10) << pair.plain;
        EXPECT_NEAR(PlottedCutLength(pair.pierceFirst, pair.machineType), plain, 1e-6 * plain) << pair.pierceFirst;
    }
}

// Whole-part etching goes over every cut twice, once etching and once cutting, so the same sheet
// plots twice the cut length of the plain program, in part subprograms and with parts inline.
TEST(WriterGoldenPrograms, WholePartEtchingPlotsEachCutTwice)
{
    const std::pair<const char*, const char*> pairs[] = {{"arc-feed-full.cnc", "pvc-parts-full.cnc"},
                                                         {"arc-feed-full.cnc", "pvc-inline-full.cnc"},
                                                         {"common-line-full.cnc", "pvc-inline-common-line-full.cnc"}};
    for (const auto& [plain, etched] : pairs) {
        const double length = PlottedCutLength(plain, 5);
        EXPECT_GT(length, 10) << plain;
        EXPECT_NEAR(PlottedCutLength(etched, 5), 2 * length, 2e-6 * length) << etched;
    }
}

} // namespace
