// The result writers over a scripted layout, against golden files made from the C formats alone
// (tests/data/engine-io/results/make-golden.py).

#include "engine/io/results/ioResultFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/TempFolder.h"

using namespace zorafit;
using json = nlohmann::json;

namespace {

// Drives the result writers with a scripted layout and compares the files they make with golden
// ones. scriptedSource answers the writers' inquiries from scenario.json, for the layout a test
// has selected. The fixture installs it, gives the writers fresh state and settings, and points
// both output folders at a temporary one. A test then selects a layout, calls the callbacks or
// writers as a nesting run would, and compares what was written. State and settings are shared by
// the process, so they are reset before each test.
const std::filesystem::path data = std::filesystem::path(TARNEX_TEST_DATA) / "engine-io" / "results";

// Bytes are read as they stand, without line-end translation; a file that can't be opened gives an
// empty text.
std::string readText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The inquiries of scenario.json: the current layout is chosen by the test.
class scriptedSource final : public ioResultSource {
public:
    scriptedSource() : s_(json::parse(readText(data / "scenario.json"))) {}

    // Choosing a layout also rewinds every walk, so that the next inquiry starts at the first
    // torch, sequenced part and total.
    void select(int layout)
    {
        layout_ = layout;
        torch_ = 0;
        sequenced_ = 0;
        sheetWalk_ = partWalk_ = 0;
    }
    const json& scenario() const { return s_; }

    int nestedParameters(ioNestParameters& p) override
    {
        const json& j = s_["params"];
        // The values fill the fields by position, here and in the other records below, so their
        // order has to follow the order in which the fields are declared.
        p = {j["resolution"], j["cutterDiameter"], j["clearance"], j["partOffset"], j["sheetOffset"]};
        return 1;
    }
    int connectingDistance(double& d) override
    {
        d = s_["connectingDistance"];
        return 1;
    }
    int resolution(double& r) override
    {
        r = s_["resolution"];
        return 1;
    }
    int nestedSheet(ioNestedSheet& s) override
    {
        const json& j = lay()["sheet"];
        s = {j["name"], j["index"],     j["rectangular"], j["length"],  j["width"],        j["collar"],
             j["area"], j["partTypes"], j["partArea"],    j["cutArea"], j["nestedLength"], j["nestedWidth"]};
        return 1;
    }
    // Hands out the torches one by one. At the end it returns 0 and rewinds, so the next call
    // begins the walk again.
    int nextTorch(ioTorch& t) override
    {
        const json& torches = lay()["torches"];
        if (torch_ >= torches.size()) {
            torch_ = 0;
            return 0;
        }
        // The torch handed out is remembered apart from the walk's position, because partType and
        // instance answer for it after torch_ has moved on. They need a nextTorch call before
        // them.
        current_ = torch_;
        const json& j = torches[torch_++];
        t = {j["torches"], j["pitch"], j["regionStart"], j["regionEnd"], static_cast<int>(j["parts"].size())};
        return 1;
    }
    int partType(int index, std::string& name, int& instances) override
    {
        const json& p = part(index);
        name = p["name"];
        instances = static_cast<int>(p["instances"].size());
        return 1;
    }
    int instance(int partType, int index, ioInstance& in) override
    {
        // Parts and instances are counted from 1, so index 1 reads element 0; common edges further
        // down are counted from 0.
        const json& j = part(partType)["instances"][static_cast<std::size_t>(index - 1)];
        in = {j["xll"],      j["yll"],   j["xMatrix"], j["yMatrix"],   j["boxLength"],
              j["boxWidth"], j["angle"], j["mirror"],  j["identifier"]};
        return 1;
    }
    // Searches all torches of the layout for the name. A part whose shape is null is passed over,
    // and when no other matches the answer is 0 with the outputs untouched.
    int partShape(const std::string& name, int& rectangular, double& length, double& width) override
    {
        for (const json& t : lay()["torches"])
            for (const json& p : t["parts"])
                if (p["name"] == name && !p["shape"].is_null()) {
                    rectangular = p["shape"][0];
                    length = p["shape"][1];
                    width = p["shape"][2];
                    return 1;
                }
        return 0;
    }
    int commonEdgeCount(int& count) override
    {
        // Null edges make the query itself fail, which differs from an empty list: that succeeds
        // with a count of 0.
        if (lay()["edges"].is_null()) return 0;
        count = static_cast<int>(lay()["edges"].size());
        return 1;
    }
    int commonEdge(int index, ioCommonEdge& e) override
    {
        const json& j = lay()["edges"][static_cast<std::size_t>(index)];
        if (j.is_null()) return 0; // a failing query: the edge is skipped
        e = {j["partId"],       j["x1"],  j["y1"],  j["x2"],  j["y2"],
             j["commonPartId"], j["cx1"], j["cy1"], j["cx2"], j["cy2"]};
        return 1;
    }
    int sheetTotalNested(std::string& name, int& n) override { return walk(s_["sheetTotals"], sheetWalk_, name, n); }
    int partNested(std::string& name, int& n) override { return walk(s_["partTotals"], partWalk_, name, n); }
    int nextSequencedPart(int& id) override
    {
        const json& seq = lay()["sequence"];
        // Unlike the torch walk, this one does not rewind at its end; it keeps returning 0 until
        // select or sequenceLayout resets it.
        if (sequenced_ >= seq.size()) return 0;
        id = seq[sequenced_++];
        return 1;
    }
    int sequenceLayout(const ioSequenceSettings&) override
    {
        // The rewind comes before the callback, which runs inside this call: ids asked for from
        // there would otherwise go on from the previous walk.
        sequenced_ = 0;
        ioSequenceResultCB(1);
        return 1;
    }
    // Adds up over calls, so a test that repeats a layout has to clear counted itself.
    void countCopies(int copies) override { counted += copies; }
    std::string timerReport() override { return timer; }

    int counted = 0;
    std::string timer;

private:
    const json& lay() const { return s_["layouts"][static_cast<std::size_t>(layout_)]; }
    const json& part(int index) const
    {
        return s_["layouts"][static_cast<std::size_t>(layout_)]["torches"][current_]["parts"]
                 [static_cast<std::size_t>(index - 1)];
    }
    // Steps through a list of name and number pairs, with the position kept by the caller. At the
    // end it returns 0, leaves name and n alone and rewinds for the next walk.
    static int walk(const json& list, std::size_t& at, std::string& name, int& n)
    {
        if (at >= list.size()) {
            at = 0;
            return 0;
        }
        name = list[at][0];
        n = list[at][1];
        ++at;
        return 1;
    }

    json s_;
    int layout_ = 0;
    std::size_t torch_ = 0;
    std::size_t current_ = 0;
    std::size_t sequenced_ = 0;
    std::size_t sheetWalk_ = 0;
    std::size_t partWalk_ = 0;
};

class ResultFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ioSetResultSource(&source);
        // Both are references to state that outlives a test, so whole fresh objects are assigned;
        // otherwise layout counts and settings would carry over from the test before.
        ioState() = ioResultState{};
        ioSettings() = ioResultSettings{};
        ioSettings().outputDirectory = folder.path().string();
        ioSettings().resultDirectory = folder.path().string();
        ioSettings().jobName = "job";
    }
    // The source is a member of the fixture, so the writers must let go of it before it is
    // destroyed.
    void TearDown() override { ioSetResultSource(nullptr); }

    void expectGolden(const std::string& written, const std::string& golden)
    {
        EXPECT_EQ(readText(folder / written), readText(data / "golden" / golden)) << golden;
    }

    scriptedSource source;
    tarnex::test::TempFolder folder;
};

TEST_F(ResultFiles, UnifiedFileOverTwoRunsOfOneProcess)
{
    ioSettings().sequencing.on = 1;
    source.select(0);
    // The argument is the number of copies of the layout: 2 and then 1 give the 3 nested copies
    // checked below.
    EXPECT_EQ(ioNestedSheetResultCB(2), 1);
    source.select(1);
    EXPECT_EQ(ioNestedSheetResultCB(1), 1);
    EXPECT_EQ(ioNestedOrderResultCB(2, 3), 0);
    expectGolden("job.nop", "unified-run1.nop");
    EXPECT_EQ(ioGetTotalSheetsNested(), 3);
    EXPECT_EQ(ioState().nestedCopies, 3);

    // The next run starts the file anew; its layouts go on from 3.
    ioSettings().sequencing.on = 0;
    source.select(1);
    EXPECT_EQ(ioNestedSheetResultCB(1), 1);
    EXPECT_EQ(ioNestedOrderResultCB(0, 1), 0);
    expectGolden("job.nop", "unified-run2.nop");
}

TEST_F(ResultFiles, ASummaryWithoutLayoutsStartsItsOwnFile)
{
    // Earlier text is put in the file so that appending to it, instead of starting anew, would
    // show in the comparison.
    std::ofstream(folder / "job.nop") << "an earlier run's layouts\n";
    source.select(0);
    EXPECT_EQ(ioWriteUnifiedSummary(0, 0), 0);
    expectGolden("job.nop", "summary-only.nop");
}

TEST_F(ResultFiles, LegacyFilesForAnyOtherFormat)
{
    // The settings' default gives the unified file; an empty name, another case or another word
    // gives the legacy ones. The three passes write the same files and expect the same text, so
    // each pass must replace them and not append.
    for (const char* format : {"", "unified", "LEGACY"}) {
        ioSettings().format = format;
        source.select(0);
        source.counted = 0;
        EXPECT_EQ(ioNestedSheetResultCB(2), 1) << format;
        EXPECT_EQ(ioNestedOrderResultCB(1, 2), 0);
        expectGolden("S1_3.lay", "S1_3.lay");
        expectGolden("S1_3.ar", "S1_3.ar");
        expectGolden("job.out", "job.out");
        // The 2 copies passed to the sheet callback reach the source once.
        EXPECT_EQ(source.counted, 2);
        EXPECT_FALSE(std::filesystem::exists(folder / "job.nop"));
    }
    // A drawn sheet's path names its files by its last part, inside the result folder.
    ioSettings().format = "";
    source.select(1);
    EXPECT_EQ(ioNestedSheetResultCB(1), 1);
    expectGolden("drawn outline.dxf_1.lay", "drawn outline.dxf_1.lay");
}

TEST_F(ResultFiles, ParallelogramAndStripShareTheResultFile)
{
    const json& p = source.scenario()["parallelogram"];
    double grid[11];
    for (int i = 0; i < 11; ++i) grid[i] = p["grid"][static_cast<std::size_t>(i)];
    EXPECT_EQ(ioWriteParallelogramResult(p["part"].get<std::string>(), p["separation"].get<double>(), 99.0, grid), 1);
    expectGolden("job.nop", "parallelogram.nop");

    const json& s = source.scenario()["strip"];
    const json& st = s["settings"];
    // Filled by position like the records above, so the scenario's keys are listed in the order of
    // the fields.
    ioSettings().strip = {
        st["method"], st["separationDistance"],   st["primaryAxis"],       st["rows"],    st["rotationAngle"],
        st["mirror"], st["orientationIncrement"], st["rotationIncrement"], st["partName"]};
    // The call takes 13 outputs, so the scenario's list must hold at least that many.
    std::vector<double> o = s["outputs"];
    EXPECT_EQ(ioWriteStripResult(o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7], o[8], o[9], o[10], o[11], o[12]), 1);
    // This compares the file as it stands after both writers have used it, so the order of the two
    // calls matters.
    expectGolden("job.nop", "strip-after-parallelogram.nop");
}

TEST_F(ResultFiles, ResultFilePathAndUnwritableFiles)
{
    struct Case {
        const char* output;
        const char* result;
        const char* path;
    };
    // A plain result name goes into the output folder, and an empty one becomes the job name with
    // .nop. A name with a folder of its own is used without the output folder, even when it is
    // relative as in sub/r.nop. Backslashes come out as forward slashes.
    const Case cases[] = {
        {"/out", "", "/out/job.nop"},
        {"/out/", "res.nop", "/out/res.nop"},
        {"C:\\out\\", "res.nop", "C:/out/res.nop"},
        {"/out", "/else/where.nop", "/else/where.nop"},
        {"/out", "sub\\r.nop", "sub/r.nop"},
        {"", "", "job.nop"},
    };
    for (const Case& c : cases) {
        ioSettings().outputDirectory = c.output;
        ioSettings().resultName = c.result;
        EXPECT_EQ(ioResultFilePath(), c.path) << c.output << " " << c.result;
    }
    ioSettings().outputDirectory = (folder / "missing").string();
    ioSettings().resultName = "";
    ioSettings().resultDirectory = (folder / "missing").string();
    source.select(0);
    EXPECT_EQ(ioWriteUnifiedLayout(1), 0);
    // A failed open must not mark the result file as started.
    EXPECT_EQ(ioState().resultFileStarted, 0);
    EXPECT_EQ(ioWriteLayoutFile((folder / "missing" / "x.lay").string(), "S", 1, 1, 1, 1, 0), 0);
    EXPECT_EQ(ioWriteLegacyOrderSummary(0, 4), 0);
    EXPECT_EQ(ioGetTotalSheetsNested(), 4); // recorded even when the file can't be made
}

TEST_F(ResultFiles, StemsStayInsideTheResultFolder)
{
    EXPECT_EQ(ioLegacyStem("S1", 3), "S1_3");
    EXPECT_EQ(ioLegacyStem("/jobs/sheets/outline.dxf", 2), "outline.dxf_2");
    EXPECT_EQ(ioLegacyStem("C:\\jobs\\plate", 1), "plate_1");
    // The last part here is "..", which would lead out of the folder, so the stem falls back to
    // sheet, as it does for an empty name. Other names keep their last part with its extension,
    // and backslashes separate folders too.
    EXPECT_EQ(ioLegacyStem("../..", 1), "sheet_1");
    EXPECT_EQ(ioLegacyStem("", 4), "sheet_4");
}

TEST_F(ResultFiles, HundredthsAreRoundedWithAnExactHalfLeftAlone)
{
    struct Case {
        double in, out;
    };
    // 7.456 is 745.6 hundredths and goes to 746, giving 7.46; a negative value mirrors this.
    // 12.125 is held exactly as 1212.5 hundredths, a true half, and stays as it is.
    for (const Case c : {Case{7.456, 7.46}, Case{7.454, 7.45}, Case{12.125, 12.125}, Case{0.0, 0.0},
                         Case{99.999, 100.0}, Case{-7.456, -7.46}}) {
        // The rounding changes its argument in place, so it works on a copy of the row's value.
        double v = c.in;
        ioRoundToHundredths(v);
        EXPECT_DOUBLE_EQ(v, c.out) << c.in;
    }
}

TEST_F(ResultFiles, WorkFileCountsAndProgress)
{
    struct Case {
        int quantity;
        double step;
        int orientations;
    };
    // A step of 45 gives 360 / 45 = 8 orientations, but 60 gives 12 and not 6, and 180 and 360
    // both give 4. The count is a multiple of 4 in every row with a step; a step of 0 gives 1.
    for (const Case c : {Case{5, 360.0, 4}, Case{5, 180.0, 4}, Case{5, 60.0, 12}, Case{5, 90.0, 4}, Case{5, 45.0, 8},
                         Case{5, 7.0, 52}, Case{5, 0.0, 1}}) {
        ioState() = ioResultState{};
        EXPECT_EQ(ioCountWorkFiles(c.quantity, c.step), 1);
        EXPECT_EQ(ioGetOrientationTotal(), c.orientations) << c.step;
        // With a quantity of 5 and 8 orientations the total is 5 + 8 + 3 = 16.
        EXPECT_EQ(ioGetWorkFileCount(), c.quantity + c.orientations + 3);
    }
    ioAddSheetQuantity(3);
    ioState().nestedCopies = 5;
    // With 5 copies nested against a sheet quantity of 3, the progress reads 3 and not 5.
    EXPECT_EQ(ioGetSheetProgress(), 3);
    EXPECT_EQ(ioRuntimePartAdditionCB(), 0);
    EXPECT_EQ(ioRuntimeSheetAdditionCB(), 0);
}

TEST_F(ResultFiles, TheTimerReportGoesBesideTheResult)
{
    // The source's report is empty in the other tests; here it has text, which must arrive in
    // job.out unchanged although the summary is a unified one.
    source.timer = "\nTIME_SUMMARY\n";
    source.select(0);
    ioWriteUnifiedSummary(0, 1);
    EXPECT_EQ(readText(folder / "job.out"), "\nTIME_SUMMARY\n");
}

} // namespace
