#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/geometry/primitives/geomEntityDistance.h"
#include "engine/profiles/cellmap/profileWorkFile.h"
#include "engine/profiles/cellmap/cmapWorkFile.h"
#include "engine/profiles/cellmap/cmapWorkStore.h"
#include "engine/placement/commonedge/commonEdgeCandidates.h"
#include "tests/engine/placement/commonedge/commonEdgeFixtures.h"

using namespace zorafit;
using commonEdgeTest::rectangle;

namespace {

class CommonEdgeFit : public commonEdgeTest::fixture {};

int edgeCount()
{
    int count = 0;
    sheetCommonEdgeCount(count);
    return count;
}

// Each recorded edge: the two lines one gap apart, facing over at least the minimum.
void expectEdgesAtGap(double gap)
{
    for (const sheetCommonEdge& e : commonEdgeState().sheet.edges) {
        double d = 0.0;
        geomEntityDistance(e.movingEdge, e.fixedEdge.entity, d);
        EXPECT_NEAR(d, gap, 1e-6);
        double length = 0.0, dir = 0.0;
        EXPECT_EQ(geomParallelOverlapLength(e.movingEdge.lineStart(), e.movingEdge.lineEnd(),
                                            e.fixedEdge.entity.lineStart(), e.fixedEdge.entity.lineEnd(), length, dir),
                  1);
        EXPECT_GE(length, nestParams().MinComnEdgeLength - 1e-6);
    }
}

struct fitCase {
    const char* what;
    double x, y;     // where the 10 by 10 square lies before the fit
    double toX, toY; // where the fit leaves it
    int edges;       // the common edges the sheet holds after it
};

} // namespace

// One square against the sheet, then squares against it and the sheet: where each ends and which
// contacts became common edges.
TEST_F(CommonEdgeFit, PartsMoveIntoContact)
{
    const fitCase cases[] = {
        {"the sheet alone: two sheet contacts, the corner, no edge", 2, 2, 0.5, 0.5, 0},
        {"beside the first: its edge and the sheet below", 13, 2, 11, 0.5, 1},
        {"above the first: a second edge with the first part", 2, 13, 0.5, 11, 2},
        {"in the notch: edges with both of the first two parts, the one both phases keep once", 13, 13, 11, 11, 4},
    };
    for (const fitCase& c : cases) {
        SCOPED_TRACE(c.what);
        partPosnOnSheet at;
        at.x = c.x;
        at.y = c.y;
        ASSERT_EQ(fit({rectangle(c.x, c.y, 10, 10)}, 0.25, at), 1);
        EXPECT_NEAR(at.x, c.toX, 1e-9);
        EXPECT_NEAR(at.y, c.toY, 1e-9);
        EXPECT_EQ(edgeCount(), c.edges);
    }
    expectEdgesAtGap(0.5);
    EXPECT_EQ(commonEdgeState().sheet.sets.size(), 5u);
    commonEdgeTest::writeSvg("commonedge-four-squares.svg");
}

// An L turned half round and fitted into the notch of another from several starts: its first
// contact, its second and a third pair that both phases keep. Each is recorded once.
TEST_F(CommonEdgeFit, InterlockedLShapesRecordEachEdgeOnce)
{
    auto lShape = [](double x, double y, double sign) {
        const double p[6][2] = {{0, 0}, {7, 0}, {7, 2}, {2, 2}, {2, 5}, {0, 5}};
        std::vector<profileEntity> out;
        for (int i = 0; i < 6; ++i) {
            const int j = (i + 1) % 6;
            out.push_back(
                engineTest::line(x + sign * p[i][0], y + sign * p[i][1], x + sign * p[j][0], y + sign * p[j][1]));
        }
        return out;
    };
    const double starts[][2] = {{0.8, 0.7}, {0.9, 0.2}, {1.5, 0.4}, {0.4, 1.5}, {0.1, 0.1}};
    for (const auto& start : starts) {
        SCOPED_TRACE(testing::Message() << start[0] << ", " << start[1]);
        TearDown();
        SetUp();
        nestParams().MinComnEdgeLength = 1.0;
        placed_ = 0;
        commonEdgeState().newInstanceId = ++placed_;
        contourSet fixed = commonEdgeTest::partSet({lShape(10.5, 0.5, 1.0)}, 0.25);
        commonEdgeAssignIds(fixed, false);
        commonEdgeAddPlacedSet(std::move(fixed), 1);
        partPosnOnSheet at;
        at.x = 15.0 + start[0];
        at.y = 8.0 + start[1];
        ASSERT_EQ(fit({lShape(at.x, at.y, -1.0)}, 0.25, at), 1);
        const std::vector<sheetCommonEdge>& edges = commonEdgeState().sheet.edges;
        EXPECT_NEAR(at.x, 15.0, 1e-9);
        EXPECT_NEAR(at.y, 8.0, 1e-9);
        EXPECT_EQ(edges.size(), 3u);
        for (std::size_t i = 0; i < edges.size(); ++i)
            EXPECT_EQ(commonEdgeIsRecorded(static_cast<int>(i) + 1, static_cast<int>(edges.size()) - 1, edges[i]), 0)
                << "edge " << i << " again";
        expectEdgesAtGap(0.5);
    }
}

// A part's outline files as the analysis writes them, in memory: which files it has, and the
// angles of each. The load needs both, and the drawn outline of the placement's angle; file kind 3
// names outline files that no step writes. A refused load leaves the target empty.
TEST_F(CommonEdgeFit, TheLoadReadsBothOutlineFiles)
{
    struct loadCase {
        const char* what;
        std::vector<double> drawn, grown; // the angles of the ".org" and ".off" sets; empty: no file
        int fileKind;
        int result;
    };
    const loadCase cases[] = {
        {"both files with the angle", {0.0, 90.0}, {0.0, 90.0}, 1, 1},
        {"no grown outlines", {0.0, 90.0}, {}, 1, 0},
        {"no drawn outlines", {}, {0.0, 90.0}, 1, 0},
        {"no drawn outline of the angle", {0.0}, {0.0, 90.0}, 1, 0},
        {"file kind 3", {0.0, 90.0}, {0.0, 90.0}, 3, 0},
    };
    cmapMemoryStore memory;
    cmapSetWorkStore(&memory);
    partToBeNested part;
    nestSetText(part.type.shortId, "Q1");
    auto write = [&](const char* extension, const std::vector<double>& angles) {
        const std::string path = profileWorkFilePath("Q1", extension);
        memory.remove(path);
        if (angles.empty()) return;
        std::unique_ptr<cmapByteSink> file = memory.create(path);
        ASSERT_TRUE(file);
        ASSERT_EQ(cmapWriteProfileCount(*file, static_cast<std::int32_t>(angles.size())), 1);
        const double box[4] = {0.0, 0.0, 4.0, 6.0};
        for (double angle : angles)
            ASSERT_EQ(
                cmapWriteProfileBlock(*file, commonEdgeTest::drawingOf({rectangle(0, 0, 4, 6)}), box, angle, 0.25, 0),
                1);
        ASSERT_TRUE(file->close());
    };
    for (const loadCase& c : cases) {
        SCOPED_TRACE(c.what);
        write(".org", c.drawn);
        write(".off", c.grown);
        partPosnOnSheet at;
        at.x = 10.0;
        at.y = 20.0;
        at.angle = 90.0;
        contourSet target = commonEdgeTest::partSet({rectangle(0, 0, 4, 4)}, 0.25);
        EXPECT_EQ(commonEdgeLoadPartSet(part, at, target, 0, c.fileKind), c.result);
        EXPECT_EQ(target.profiles.empty(), c.result == 0);
        if (c.result == 1) {
            EXPECT_NEAR(target.box.xmin, 10.0, 1e-9);
            EXPECT_NEAR(target.box.ymin, 20.0, 1e-9);
        }
    }
    cmapSetWorkStore(nullptr);
}

TEST_F(CommonEdgeFit, NothingWithinReachLeavesThePlacement)
{
    partPosnOnSheet at;
    at.x = 40;
    at.y = 20;
    EXPECT_EQ(fit({rectangle(40, 20, 10, 10)}, 0.25, at), 0);
    EXPECT_EQ(at.x, 40);
    EXPECT_EQ(commonEdgeState().sheet.sets.size(), 1u);
    EXPECT_EQ(edgeCount(), 0);
}

TEST_F(CommonEdgeFit, FirstContactWithoutSecond)
{
    partPosnOnSheet at;
    at.x = 2;
    at.y = 20;
    ASSERT_EQ(fit({rectangle(2, 20, 10, 10)}, 0.25, at), 1);
    EXPECT_NEAR(at.x, 0.5, 1e-9);
    EXPECT_NEAR(at.y, 20, 1e-9);
    EXPECT_EQ(edgeCount(), 0);
}

TEST_F(CommonEdgeFit, CandidateOrder)
{
    auto candidate = [](int fixedId, double score, double mx, double my) {
        commonEdgeCandidate c;
        c.fixedId = fixedId;
        c.score = score;
        c.moveX = mx;
        c.moveY = my;
        return c;
    };
    std::vector<commonEdgeCandidate> list = {
        candidate(0, 50, 0, 0),        // the sheet comes after any part
        candidate(3, 5, 1, 0),         // lower score
        candidate(2, 8, 3, 0),         // tie with the next, longer move
        candidate(4, 8.0000005, 1, 1), // tie within 1e-6, shorter move
        candidate(5, 9, 4, 4),
    };
    commonEdgeSortCandidates(list);
    const int expected[] = {5, 4, 2, 3, 0};
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].fixedId, expected[i]) << i;
}

// In the second phase the part slides along its first contact: a line pair parallel to that
// contact (within 0.001 degrees, either way round) makes no candidate, any other pair may.
TEST_F(CommonEdgeFit, SecondPhaseSkipsPairsParallelToTheFirstContact)
{
    struct row {
        double firstAngle;
        int answer;     // 1: the pair reached the move builders
        int candidates; // what they stored
    };
    const row cases[] = {{90.0, 0, 0}, {270.0, 0, 0}, {90.0005, 0, 0}, {0.0, 1, 1}};
    commonEdgeModule& m = commonEdgeState();
    m.minCommonEdgeLength = 2.0;
    m.searchPhase = 2;
    m.firstContactIndex = -1;
    contourEntity moving, fixed;
    contourEntityFromEntity(engineTest::line(12, 10, 12, 0), moving);    // the part's left side, downwards
    contourEntityFromEntity(engineTest::line(10.5, 0, 10.5, 10), fixed); // the neighbour's right side
    for (const row& c : cases) {
        SCOPED_TRACE(c.firstAngle);
        commonEdgeNewCandidateList(2);
        const travelRange unlimited;
        EXPECT_EQ(commonEdgeLinePair(m, moving, 2, 0.25, 1, 0, 0, fixed, 0.25, unlimited, 1, c.firstAngle, reach()),
                  c.answer);
        ASSERT_EQ(static_cast<int>(m.secondCandidates.size()), c.candidates);
        if (c.candidates) {
            EXPECT_NEAR(m.secondCandidates[0].moveX, -1.0, 1e-9); // to one gap, along the contact
        }
        commonEdgeFreeCandidateLists();
    }
}

TEST_F(CommonEdgeFit, ClusterPartTurnsProximityOff)
{
    nestParams().ComnEdgeProximity = 0.5;
    nestParams().IfComnEdgeProximity = 1;
    partPosnOnSheet at;
    at.x = 2;
    at.y = 2;
    commonEdgePartKind cluster;
    cluster.cluster = true;
    ASSERT_EQ(fit({rectangle(2, 2, 10, 10)}, 0.25, at, cluster), 1);
    EXPECT_EQ(nestParams().IfComnEdgeProximity, 0);
    EXPECT_EQ(commonEdgeState().proximity, 0.0);
}

// A cluster's profiles name its own instances: its id plus their own numbers, so that a part
// fitted against its second member names that member; otherwise every profile has the cluster's id.
TEST_F(CommonEdgeFit, ClusterProfilesNameTheirMembers)
{
    struct row {
        bool ownIds;
        int fixedId; // of the edge the square beside the cluster makes
    };
    for (const row& c : {row{false, 1}, row{true, 2}}) {
        SCOPED_TRACE(c.ownIds);
        TearDown();
        SetUp();
        placed_ = 0;
        // Two squares 0.5 apart, numbered 0 and 1 as the cluster's members.
        contourSet cluster = commonEdgeTest::partSet({rectangle(2, 2, 10, 10), rectangle(12.5, 2, 10, 10)}, 0.25);
        cluster.profiles[1]->type = profileBoundary;
        cluster.profiles[1]->aux = 1;
        partPosnOnSheet placement[2];
        placement[0].x = placement[1].x = 2;
        placement[0].y = placement[1].y = 2;
        commonEdgePartKind kind;
        kind.cluster = true;
        kind.clusterOwnIds = c.ownIds;
        commonEdgeState().newInstanceId = 1;
        ASSERT_EQ(commonEdgeFineFitSet(std::move(cluster), placement, reach(), nestParams(), kind), 1);
        placed_ = 2; // the members are instances 1 and 2
        partPosnOnSheet at;
        at.x = 23;
        at.y = 2;
        ASSERT_EQ(fit({rectangle(23, 2, 10, 10)}, 0.25, at), 1);
        EXPECT_NEAR(at.x, 21.5, 1e-9); // one gap from the second member
        ASSERT_EQ(commonEdgeState().sheet.edges.size(), 1u);
        EXPECT_EQ(commonEdgeState().sheet.edges[0].movingId, 3);
        EXPECT_EQ(commonEdgeState().sheet.edges[0].fixedId, c.fixedId);
    }
}

TEST_F(CommonEdgeFit, InquiriesAnswerTheRecordedEdges)
{
    int count = -1;
    EXPECT_EQ(sheetCommonEdgeCount(count), 0);
    EXPECT_EQ(count, 0);
    partPosnOnSheet a;
    a.x = a.y = 2;
    ASSERT_EQ(fit({rectangle(2, 2, 10, 10)}, 0.25, a), 1);
    partPosnOnSheet b;
    b.x = 13;
    b.y = 2;
    ASSERT_EQ(fit({rectangle(13, 2, 10, 10)}, 0.25, b), 1);
    ASSERT_EQ(sheetCommonEdgeCount(count), 1);
    ASSERT_EQ(count, 1);
    int movingId = 0, fixedId = 0;
    double v[8] = {};
    ASSERT_EQ(sheetCommonEdgeGet(0, movingId, v[0], v[1], v[2], v[3], fixedId, v[4], v[5], v[6], v[7]), 1);
    EXPECT_EQ(movingId, 2);
    EXPECT_EQ(fixedId, 1);
    EXPECT_NEAR(v[0], 11, 1e-9); // the moving part's left edge
    EXPECT_NEAR(v[4], 10.5, 1e-9);
    EXPECT_EQ(sheetCommonEdgeGet(1, movingId, v[0], v[1], v[2], v[3], fixedId, v[4], v[5], v[6], v[7]), 0);
    EXPECT_EQ(sheetCommonEdgeGet(-1, movingId, v[0], v[1], v[2], v[3], fixedId, v[4], v[5], v[6], v[7]), 0);
    // A quarter turn of the sheet turns the recorded lines about the origin.
    ASSERT_EQ(sheetCommonEdgesRotate(90.0), 1);
    sheetCommonEdgeGet(0, movingId, v[0], v[1], v[2], v[3], fixedId, v[4], v[5], v[6], v[7]);
    EXPECT_NEAR(v[1], -11, 1e-9);
}

// A trial that placed parts puts the sheet back: its sets and edges are gone.
TEST_F(CommonEdgeFit, SavedSheetRollsBackATrial)
{
    partPosnOnSheet a;
    a.x = a.y = 2;
    ASSERT_EQ(fit({rectangle(2, 2, 10, 10)}, 0.25, a), 1);
    const commonEdgeSheetState saved = commonEdgeSheetSave();
    partPosnOnSheet b;
    b.x = 13;
    b.y = 2;
    ASSERT_EQ(fit({rectangle(13, 2, 10, 10)}, 0.25, b), 1);
    ASSERT_EQ(edgeCount(), 1);
    commonEdgeSheetRestore(saved);
    EXPECT_EQ(edgeCount(), 0);
    EXPECT_EQ(commonEdgeState().sheet.sets.size(), 2u);
    // The same copy fits again where it went before.
    partPosnOnSheet again;
    again.x = 13;
    again.y = 2;
    ASSERT_EQ(fit({rectangle(13, 2, 10, 10)}, 0.25, again), 1);
    EXPECT_NEAR(again.x, 11, 1e-9);
}

// Every set near the part is checked, however many there are: 500 small sets come first in the
// sheet's list, and the part's only move would take it into the ones after them.
TEST_F(CommonEdgeFit, EverySetNearThePartIsANeighbour)
{
    auto addTiny = [](int id, double x, double y) {
        commonEdgeState().newInstanceId = id;
        commonEdgeAddPlacedSet(commonEdgeTest::partSet({rectangle(x, y, 0.04, 0.04)}, 0.0), 1);
    };
    for (int i = 0; i < 500; ++i) addTiny(100 + i, 41.0 + (i % 50) * 0.06, 12.0 + (i / 50) * 0.06);
    for (int i = 0; i < 100; ++i) addTiny(600 + i, 46.0 + i * 0.06, 0.3);
    partPosnOnSheet at;
    at.x = 45;
    at.y = 3;
    placed_ = 1000;
    EXPECT_EQ(fit({rectangle(45, 3, 10, 10)}, 0.25, at), 0);
    EXPECT_EQ(at.y, 3);
    EXPECT_EQ(commonEdgeState().sheet.sets.size(), 601u);
}

// The sheet's list of sets has no bound: with 10020 sets on it (the sheet and a tiny part far
// away, again and again), a square fitted into the corner joins it, and the next square meets it
// one gap away.
TEST_F(CommonEdgeFit, APartPlacedOnAFullSheetListIsSeenByLaterFits)
{
    const contourSet tiny = commonEdgeTest::partSet({rectangle(80.0, 40.0, 0.04, 0.04)}, 0.0);
    for (int i = 1; i < 10020; ++i) {
        commonEdgeState().newInstanceId = i;
        commonEdgeAddPlacedSet(tiny, 1); // the copies share the profile
    }
    placed_ = 10019;
    partPosnOnSheet at;
    at.x = at.y = 2.0;
    ASSERT_EQ(fit({rectangle(2, 2, 10, 10)}, 0.25, at), 1);
    EXPECT_EQ(commonEdgeState().sheet.sets.size(), 10021u);
    at.x = 13.0;
    at.y = 2.0;
    ASSERT_EQ(fit({rectangle(13, 2, 10, 10)}, 0.25, at), 1);
    EXPECT_NEAR(at.x, 11.0, 1e-9);
    EXPECT_EQ(edgeCount(), 1);
}

namespace {

std::vector<profileEntity> entitiesOf(const contourSet& set)
{
    std::vector<profileEntity> out;
    for (const auto& p : set.profiles)
        for (const contourEntity& e : p->entities) out.push_back(e.entity);
    return out;
}

} // namespace

// Seeded rectangles, L-shapes and slots dropped a few units from the parts placed before them:
// wherever the fit leaves them, no two parts are closer than the gap and every recorded edge lies
// one gap from its partner over the minimum length.
TEST_F(CommonEdgeFit, SeededLayoutsKeepTheGap)
{
    std::mt19937 random(22);
    std::uniform_real_distribution<double> size(5.0, 12.0), jitter(0.5, 3.0);
    int moved = 0;
    double x = 2.0, y = 2.0, rowTop = 0.0;
    for (int i = 0; i < 24; ++i) {
        const double w = size(random), h = size(random);
        if (x + w > 97.0) {
            x = 2.0;
            y = rowTop + jitter(random);
        }
        if (y + h > 48.0) break;
        std::vector<profileEntity> outline =
            i % 3 == 0   ? rectangle(x, y, w, h)
            : i % 3 == 1 ? engineTest::lShape(x, y, w, h, w / 2, h / 2)
                         : travelTest::slot(x + h / 4, y + h / 4, std::max(w - h / 2, 1.0), h / 4);
        partPosnOnSheet at;
        at.x = x;
        at.y = y;
        if (fit({outline}, 0.25, at) == 1) ++moved;
        rowTop = std::max(rowTop, y + h);
        x += w + jitter(random);
    }
    EXPECT_GT(moved, 10);
    const std::vector<contourSet>& sets = commonEdgeState().sheet.sets;
    for (std::size_t i = 1; i < sets.size(); ++i)
        for (std::size_t j = i + 1; j < sets.size(); ++j) {
            const nestBox& a = sets[i].box;
            const nestBox& b = sets[j].box;
            if (a.xmin > b.xmax + 1 || b.xmin > a.xmax + 1 || a.ymin > b.ymax + 1 || b.ymin > a.ymax + 1) continue;
            SCOPED_TRACE(::testing::Message() << sets[i].instanceId << " and " << sets[j].instanceId);
            EXPECT_GE(commonEdgeTest::outlineDistance(entitiesOf(sets[i]), entitiesOf(sets[j])), 0.5 - 1e-6);
        }
    expectEdgesAtGap(0.5);
    commonEdgeTest::writeSvg("commonedge-seeded-layout.svg");
}

// With lead-ins dropped on common cuts, a part's lead profiles that stick out are measured into its
// set's aux and left out of the set the sheet keeps; the sheet's small services answer as they say.
TEST_F(CommonEdgeFit, LeadProfilesAndSheetServices)
{
    nestParams().ComnFlameRemoveLeadins = 1;
    contourSet part = commonEdgeTest::partSet({rectangle(2, 2, 10, 10), rectangle(12, 5, 3, 1)}, 0.25);
    part.profiles[1]->type = profileLeads;
    commonEdgeLeadExtent(part);
    EXPECT_NEAR(part.aux, 3.0, 1e-9); // reaches 3 beyond the outline along x
    partPosnOnSheet placement[2];
    placement[0].x = placement[1].x = 2;
    placement[0].y = placement[1].y = 2;
    commonEdgeState().newInstanceId = 1;
    ASSERT_EQ(commonEdgeFineFitSet(part, placement, reach(), nestParams(), {}), 1);
    const contourSet& kept = commonEdgeState().sheet.sets.back();
    ASSERT_EQ(kept.profileCount(), 1);
    EXPECT_EQ(kept.profiles[0]->type, profileBoundary);
    EXPECT_EQ(kept.profiles[0]->aux, 1);

    EXPECT_NEAR(commonEdgeGapOfInstance(1), 0.5, 1e-12);
    EXPECT_EQ(commonEdgeGapOfInstance(9), -1.0);
    EXPECT_EQ(commonEdgeBoxIsFree(0, 3, 3, 4, 4), 0);     // on the placed part
    EXPECT_EQ(commonEdgeBoxIsFree(0, 200, 3, 210, 4), 1); // off the sheet, but the sheet is ignored
    EXPECT_EQ(commonEdgeBoxIsFree(1, 200, 3, 210, 4), 0);
}
