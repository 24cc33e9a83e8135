// Part groups nested through the public header: members placed in whole groups only, trial groups
// placed only where a whole group fits, a sequential group left partly placed on a small sheet and
// finished on the next one, a member that a cluster holds too, and a stop during a group's trial
// leaving the engine usable.

#include "engine/api/zorafit.h"
#include "tests/engine/support/nestedCopies.h"
#include "tests/engine/support/layoutCheckParts.h"
#include "tests/engine/support/runCallbacks.h"
#include "tests/engine/support/workFolderEmpty.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

struct groupRun {
    std::vector<int> messages;
    std::vector<std::map<std::string, int>> sheets; // copies of each part on each layout
    std::vector<std::vector<engineTest::nestedCopy>> layouts;
    std::vector<std::string> sheetNames;
    int stopAtReport = 0; // the progress callback answers 0 at this report of code 0; 0: never
    int reports = 0;
};

groupRun* groupSeen = nullptr;

int groupError(int number, int, int, const char*)
{
    groupSeen->messages.push_back(number);
    return 1;
}

int groupProgress(int code, const char*)
{
    if (code != 0) return 1;
    return ++groupSeen->reports == groupSeen->stopAtReport ? 0 : 1;
}

int groupPartGeometry(const char* name, nestErrorCB) { return engineTest::drawLayoutCheckPart(name); }

int groupSheetGeometry(const char*, nestErrorCB) { return 1; }

int groupNestedSheet(int)
{
    engineTest::nestedSheet sheet = engineTest::readNestedSheet();
    std::map<std::string, int> counts;
    for (const engineTest::nestedCopy& c : sheet.copies) ++counts[c.part];
    groupSeen->sheets.push_back(counts);
    groupSeen->layouts.push_back(sheet.copies);
    groupSeen->sheetNames.push_back(sheet.name);
    return 1;
}

int groupNestedOrder(int, int) { return 0; }

struct sheetSize {
    const char* name;
    double length, width;
};

// The job: plates and wedges (4 and 2 copies) and a group of 2 plates and 1 wedge asking for
// 10 copies, which the members' copies limit to 2; the sheets nested in the order given.
struct groupJob {
    int groupType = 1;
    std::vector<sheetSize> sheets;
    int wedgeCluster = 0; // a cluster of two wedges side by side, nested besides the group
    int wedges = 2;
    int clusterPriority = 0; // 0 nests the group first, 5 the cluster
};

constexpr sheetSize smallSheet{"small", 22.5, 6.0}; // two plates side by side, no room for a wedge
constexpr sheetSize largeSheet{"large", 40.0, 20.0};

class NestGroupRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("ZORAFIT_MODE");
        groupSeen = &run;
    }
    void TearDown() override { groupSeen = nullptr; }

    int nest(const groupJob& job, int stopAtReport = 0)
    {
        run = groupRun{};
        run.stopAtReport = stopAtReport;
        EXPECT_EQ(engineTest::openForRun(temp.path().c_str(), {groupError, groupProgress, groupPartGeometry,
                                                               groupSheetGeometry, groupNestedSheet, groupNestedOrder}),
                  NRESULT_DONE);
        NStartSetParams();
        NSetResolution(0.25);
        NSetClearance(0.2);
        NSetCutterDiameter(0.1);
        NEndSetParam();
        NStartNewPartList();
        EXPECT_EQ(NAddPartInfo("plate", 4, 4, 0, 0, 0, 90.0, 'N', 0, 2, 0, 0), 1);
        EXPECT_EQ(NAddPartInfo("wedge", job.wedges, job.wedges, 0, 0, 0, 90.0, 'N', 0, 2, 0, 0), 1);
        EXPECT_EQ(NStartGroup("kit", job.groupType, 10, 0, 10), 1);
        EXPECT_EQ(NAddGroupMember("plate", 2, -1), 1);
        EXPECT_EQ(NAddGroupMember("wedge", 1, -1), 1);
        EXPECT_EQ(NEndGroup(), 1);
        if (job.wedgeCluster) {
            EXPECT_EQ(NStartCluster("wedges", 4, 0, 0, 0), 1);
            EXPECT_EQ(NAddClusterInfo("wedges", 90.0, 'N', job.clusterPriority, 2, 0), 1);
            EXPECT_EQ(NAddClusterElement("wedge", 0, 0.0, 0.0, 0.0), 1);
            EXPECT_EQ(NAddClusterElement("wedge", 0, 7.0, 0.0, 0.0), 1);
            EXPECT_EQ(NEndCluster(), 1);
        }
        NEndNewPartList();
        EXPECT_EQ(NStartNestOrder(), 1);
        for (const sheetSize& s : job.sheets)
            EXPECT_EQ(NAddSheetInfo(s.name, 1, 1, 1, s.length, s.width, 0, 0, 0, 0, 0, 1, 'X', 'N', 0, 0.5, 0, 0), 1);
        const int answer = NNestOrder();
        for (const char* part : {"plate", "wedge"}) {
            int onLayout = 0;
            NInqPartNested(part, &onLayout, &nested[part]);
        }
        NCloseZorafit();
        engineTest::expectWorkFolderEmpty(temp.path());
        writeLayouts(job);
        return answer;
    }

    void writeLayouts(const groupJob& job)
    {
        const char* out = std::getenv("TARNEX_NEST_LAYOUTS");
        if (!out) return;
        std::ofstream f(out, std::ios::app);
        for (std::size_t i = 0; i < run.layouts.size(); ++i) {
            const sheetSize* s = nullptr;
            for (const sheetSize& k : job.sheets)
                if (run.sheetNames[i] == k.name) s = &k;
            if (!s) continue;
            f << "layout " << s->name << " rectangle " << s->length << " " << s->width << " " << 2 * (0.1 + 0.1) << " "
              << 0.5 + 0.1 + 0.2 << "\n";
            for (const engineTest::nestedCopy& c : run.layouts[i])
                f << c.part << " " << c.angle << " " << c.x << " " << c.y << "\n";
            f << "end\n";
        }
    }

    tarnex::test::TempFolder temp{"tarnex-group-run"};
    groupRun run;
    std::map<std::string, int> nested;
};

using layoutCounts = std::vector<std::map<std::string, int>>;

TEST_F(NestGroupRun, MembersAreNestedInWholeGroups)
{
    struct row {
        const char* what;
        groupJob job;
        layoutCounts layouts;
    };
    const row rows[] = {
        {"trial groups on one sheet", {1, {largeSheet}}, {{{"plate", 4}, {"wedge", 2}}}},
        {"a trial group that does not fit whole places nothing",
         {1, {smallSheet, largeSheet}},
         {{{"plate", 4}, {"wedge", 2}}}},
        {"a sequential group finished on the next sheet",
         {2, {smallSheet, largeSheet}},
         {{{"plate", 2}}, {{"plate", 2}, {"wedge", 2}}}},
    };
    for (const row& r : rows) {
        EXPECT_EQ(nest(r.job), 1) << r.what;
        EXPECT_EQ(run.sheets, r.layouts) << r.what;
        EXPECT_EQ(nested["plate"], 4) << r.what;
        EXPECT_EQ(nested["wedge"], 2) << r.what;
    }
}

// The wedges of the cluster and of the groups draw on the wedges' one quantity, whichever of the
// two the run places first.
TEST_F(NestGroupRun, ACopyInAGroupAndInAClusterIsNestedOnce)
{
    for (const int groupType : {1, 2})
        for (const int quantity : {2, 3, 5})
            for (const int priority : {0, 5}) {
                const std::string what = "group type " + std::to_string(groupType) + ", " + std::to_string(quantity) +
                                         " wedges, cluster priority " + std::to_string(priority);
                EXPECT_EQ(nest({groupType, {largeSheet}, 1, quantity, priority}), 1) << what;
                int wedges = 0;
                for (const auto& sheet : run.sheets) wedges += sheet.count("wedge") ? sheet.at("wedge") : 0;
                EXPECT_LE(wedges, quantity) << what;
                EXPECT_EQ(nested["wedge"], wedges) << what;
                EXPECT_LE(nested["plate"], 4) << what;
            }
}

// A stop answered to the first report of a group's trial stops the run with nothing beyond the
// copies asked for, and the job nests whole again after close and open.
TEST_F(NestGroupRun, StopInAGroupTrialLeavesTheEngineUsable)
{
    const groupJob job{1, {largeSheet}};
    EXPECT_EQ(nest(job, 1), -1);
    EXPECT_LE(nested["plate"], 4);
    EXPECT_LE(nested["wedge"], 2);
    EXPECT_TRUE(run.sheets.empty());
    EXPECT_EQ(nest(job), 1);
    EXPECT_EQ(run.sheets, (layoutCounts{{{"plate", 4}, {"wedge", 2}}}));
}

} // namespace
