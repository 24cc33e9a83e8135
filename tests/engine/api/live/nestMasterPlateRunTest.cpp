// Master plates through the public header: the copies found for the kept layout, the fallback
// to an ordinary sheet and its refusal, the single plate, the raised target, the best direction's
// replay, and a stop during a trial leaving the engine usable.

#include "engine/api/zorafit.h"
#include "tests/engine/support/layoutCheckParts.h"
#include "tests/engine/support/nestedCopies.h"
#include "tests/engine/support/runCallbacks.h"
#include "tests/engine/support/workFolderEmpty.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct plateRun {
    std::vector<int> messages;
    std::vector<int> copies; // identical sheets of each reported layout
    std::vector<int> plates; // plates on each reported layout
    std::vector<std::vector<engineTest::nestedCopy>> layouts;
    int stopAtPlacement = 0; // the progress callback answers 0 at this placement report; 0: never
    int placements = 0;
    std::vector<int> tryingCodes;  // the progress code of each trial's start
    int memberReports[2] = {0, 0}; // the reports of a placed cluster's member copies, by code 0 and 1
    int addWedges = 0;             // wedges the caller adds to the order after the first sheet reported
    int additionsAsked = 0;
};

plateRun* plateSeen = nullptr;

int plateError(int number, int, int, const char*)
{
    plateSeen->messages.push_back(number);
    return 1;
}

int plateProgress(int code, const char* text)
{
    if (text && std::string(text) == "Trying for master plate.") plateSeen->tryingCodes.push_back(code);
    if (text && std::string(text).rfind("SHEET : ", 0) == 0 && (code == 0 || code == 1))
        ++plateSeen->memberReports[code];
    if (code != 1) return 1;
    return ++plateSeen->placements == plateSeen->stopAtPlacement ? 0 : 1;
}

int platePartGeometry(const char* name, nestErrorCB) { return engineTest::drawLayoutCheckPart(name); }

int plateSheetGeometry(const char*, nestErrorCB) { return 1; }

int plateNestedSheet(int copies)
{
    plateSeen->copies.push_back(copies);
    plateSeen->layouts.push_back(engineTest::readNestedSheet().copies);
    plateSeen->plates.push_back(static_cast<int>(plateSeen->layouts.back().size()));
    return 1;
}

int plateNestedOrder(int, int) { return 0; }

int plateAddition()
{
    if (plateSeen->additionsAsked++ > 0 || plateSeen->addWedges == 0) return 0;
    return NAddPartInfo("wedge", plateSeen->addWedges, plateSeen->addWedges, 0, 0, 0, 90.0, 'N', 0, 2, 0, 0) == 1 ? 1
                                                                                                                  : 0;
}

// Plates (10 x 4) on sheets that take four of them, 59 % of the sheet.
struct plateJob {
    int plates = 8;
    int type = 2;
    double target = 50.0;
    int noDefaultNest = 0;
    int optimum = 0;
    int bestDirection = 0;
    int cluster = 0; // the plates asked for as a cluster of two: 4 user-defined, 1 pair
    int masterPlate = 1;
    int addWedges = 0;
};

class NestMasterPlateRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("ZORAFIT_MODE");
        plateSeen = &run;
    }
    void TearDown() override { plateSeen = nullptr; }

    int nest(const plateJob& job, int stopAtPlacement = 0)
    {
        run = plateRun{};
        run.stopAtPlacement = stopAtPlacement;
        run.addWedges = job.addWedges;
        EXPECT_EQ(engineTest::openForRun(temp.path().c_str(), {plateError, plateProgress, platePartGeometry,
                                                               plateSheetGeometry, plateNestedSheet, plateNestedOrder}),
                  NRESULT_DONE);
        NStartSettingCallBacks();
        NSetRuntimePartAdditionCB(plateAddition);
        NEndSettingCallBacks();
        NStartSetParams();
        NSetResolution(0.25);
        NSetClearance(0.2);
        NSetCutterDiameter(0.1);
        if (job.masterPlate) NSetMasterPlateParams(1, job.type, job.target);
        NSetMasterPlateNoDefaultNest(job.noDefaultNest);
        NSetMasterPlateOptimumUtil(job.optimum);
        if (job.bestDirection) {
            EXPECT_EQ(NSetApplyBestNestingDirection(job.bestDirection), 1);
        }
        NEndSetParam();
        NStartNewPartList();
        EXPECT_EQ(NAddPartInfo("plate", job.plates, job.plates, 0, 0, 0, 90.0, 'N', 0, 2, 0, 0), 1);
        if (job.cluster) {
            EXPECT_EQ(NStartCluster("duo", job.cluster, 0, 0, 0), 1);
            EXPECT_EQ(NAddClusterElement("plate", 0, 0.0, 0.0, 0.0), 1);
            if (job.cluster == 4) {
                EXPECT_EQ(NAddClusterInfo("duo", 90.0, 'N', 1, 2, 0), 1);
                EXPECT_EQ(NAddClusterElement("plate", 0, 0.0, 5.0, 0.0), 1);
            } else {
                EXPECT_EQ(NAddPairInfo("duo", 90.0, 'N', 1, 2), 1);
            }
            EXPECT_EQ(NEndCluster(), 1);
        }
        NEndNewPartList();
        EXPECT_EQ(NStartNestOrder(), 1);
        EXPECT_EQ(NAddSheetInfo("sheet", 10, 1, 1, 22.5, 12.0, 0, 0, 0, 0, 0, 1, 'X', 'N', 0, 0.5, 0, 0), 1);
        const int answer = NNestOrder();
        int onLayout = 0;
        NInqPartNested("plate", &onLayout, &nested);
        wedges = 0;
        if (job.addWedges) NInqPartNested("wedge", &onLayout, &wedges);
        NCloseZorafit();
        engineTest::expectWorkFolderEmpty(temp.path());
        writeLayouts();
        return answer;
    }

    // The layouts for the outline check of the end-to-end run.
    void writeLayouts() const
    {
        const char* out = std::getenv("TARNEX_NEST_LAYOUTS");
        if (!out) return;
        std::ofstream f(out, std::ios::app);
        for (const std::vector<engineTest::nestedCopy>& copies : run.layouts) {
            f << "layout sheet rectangle 22.5 12 " << 2 * (0.1 + 0.1) << " " << 0.5 + 0.1 + 0.2 << "\n";
            for (const engineTest::nestedCopy& c : copies)
                f << c.part << " " << c.angle << " " << c.x << " " << c.y << "\n";
            f << "end\n";
        }
    }

    bool told(int number) const
    {
        return std::find(run.messages.begin(), run.messages.end(), number) != run.messages.end();
    }

    tarnex::test::TempFolder temp{"tarnex-master-plate"};
    plateRun run;
    int nested = 0;
    int wedges = 0;
};

TEST_F(NestMasterPlateRun, KeptLayoutStandsForTheCopiesFound)
{
    struct row {
        const char* what;
        plateJob job;
        std::vector<int> copies, plates;
        int nested;
        bool noPlate;                // the single plate was not found
        int firstTrying, lastTrying; // a trial's start: a sheet start, or a plain message in a best-direction trial
        // The searches started: the plates' own, and before it, with the raised target, one for
        // each target tried (10, 21, 33 and 60 here), in every direction's trial as well.
        std::size_t tries;
    };
    const row rows[] = {
        {"two sheets beat 50 %", {8, 2, 50.0}, {2}, {4}, 8, false, 3, 3, 1},
        {"one plate for the whole order", {8, 1, 50.0}, {2}, {4}, 8, false, 3, 3, 1},
        {"sixteen plates: four sheets found between one and five", {16, 2, 50.0}, {4}, {4}, 16, false, 3, 3, 1},
        {"80 % is out of reach: an ordinary sheet, repeated", {8, 2, 80.0}, {2}, {4}, 8, false, 3, 3, 1},
        {"no default nest leaves the order open", {8, 2, 80.0, 1}, {}, {}, 0, false, 3, 3, 1},
        {"seven plates make no single plate: one ordinary sheet", {7, 1, 40.0}, {1}, {4}, 4, true, 3, 3, 1},
        {"the raised target still finds two sheets", {8, 2, 5.0, 0, 1}, {2}, {4}, 8, false, 3, 3, 5},
        {"the best direction replays the kept layout", {8, 2, 50.0, 0, 0, 1}, {2}, {4}, 8, false, 0, 0, 2},
        {"the raised target in the best direction's trials", {8, 2, 5.0, 0, 1, 1}, {2}, {4}, 8, false, 0, 0, 10},
        {"the raised target in the per-sheet trials", {8, 2, 5.0, 0, 1, 2}, {2}, {4}, 8, false, 0, 3, 15},
        {"the best direction per sheet: trials first, then the plates",
         {8, 2, 50.0, 0, 0, 2},
         {2},
         {4},
         8,
         false,
         0,
         3,
         3},
    };
    for (const row& r : rows) {
        EXPECT_EQ(nest(r.job), 1) << r.what;
        EXPECT_EQ(run.copies, r.copies) << r.what;
        EXPECT_EQ(run.plates, r.plates) << r.what;
        EXPECT_EQ(nested, r.nested) << r.what;
        EXPECT_EQ(told(726), r.noPlate) << r.what;
        EXPECT_EQ(run.tryingCodes.size(), r.tries) << r.what;
        if (!run.tryingCodes.empty()) {
            EXPECT_EQ(run.tryingCodes.front(), r.firstTrying) << r.what;
            EXPECT_EQ(run.tryingCodes.back(), r.lastTrying) << r.what;
        }
    }
}

// A stop answered to the first placement report: in a trial it stops the run; with the best
// direction the trials report placements as plain messages, so it comes in the replay, which ends
// without a sheet while the run itself answers 1. Nothing is counted beyond the copies asked for,
// and the job nests whole again after close and open.
TEST_F(NestMasterPlateRun, StopLeavesTheEngineUsable)
{
    struct row {
        plateJob job;
        int answer;
    };
    const row rows[] = {{{}, -1}, {{8, 2, 50.0, 0, 0, 1}, 1}};
    for (const row& r : rows) {
        EXPECT_EQ(nest(r.job, 1), r.answer) << r.job.bestDirection;
        EXPECT_LE(nested, 8) << r.job.bestDirection;
        EXPECT_TRUE(run.copies.empty()) << r.job.bestDirection;
        EXPECT_EQ(nest(r.job), 1) << r.job.bestDirection;
        EXPECT_EQ(run.copies, std::vector<int>{2}) << r.job.bestDirection;
    }
}

// A placed cluster's member copies are plain messages (code 0) with master plates and placed
// copies (code 1) without them; a kept layout counts the cluster's own copies too, so its plates
// are not nested again on every sheet left, and a pair counts the area of its two plates once.
TEST_F(NestMasterPlateRun, ClusterMembersAreQuietWithMasterPlates)
{
    struct row {
        const char* what;
        int cluster, masterPlate;
    };
    const row rows[] = {
        {"user cluster, master plates", 4, 1},
        {"user cluster, ordinary sheets", 4, 0},
        {"pair, master plates", 1, 1},
        {"pair, ordinary sheets", 1, 0},
    };
    for (const row& r : rows) {
        plateJob job;
        job.cluster = r.cluster;
        job.masterPlate = r.masterPlate;
        EXPECT_EQ(nest(job), 1) << r.what;
        EXPECT_GT(run.memberReports[r.masterPlate ? 0 : 1], 0) << r.what;
        EXPECT_EQ(run.memberReports[r.masterPlate ? 1 : 0], 0) << r.what;
        EXPECT_EQ(nested, 8) << r.what;
        int plates = 0, sheets = 0;
        for (std::size_t i = 0; i < run.copies.size(); ++i) {
            plates += run.copies[i] * run.plates[i];
            sheets += run.copies[i];
        }
        EXPECT_EQ(plates, 8) << r.what;
        EXPECT_EQ(sheets, 2) << r.what; // two clusters a sheet: a pair alone fills under half of it
    }
}

// The caller may add parts after every sheet it accepts, a master plate as well as an ordinary
// sheet: the wedges added after the first layout are nested on the plates after it.
TEST_F(NestMasterPlateRun, PartsAddedAfterAPlateAreNested)
{
    for (const int masterPlate : {1, 0}) {
        plateJob job;
        job.masterPlate = masterPlate;
        job.addWedges = 6;
        EXPECT_EQ(nest(job), 1) << masterPlate;
        EXPECT_GE(run.additionsAsked, 1) << masterPlate;
        EXPECT_EQ(nested, 8) << masterPlate;
        EXPECT_EQ(wedges, 6) << masterPlate;
    }
}

} // namespace
