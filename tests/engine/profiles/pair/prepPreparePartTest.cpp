// The pair preparation on drawn members: the copy maps of kind 10 taken from their cache, the
// pair of kind 10 built from the pair grid, and the kind a grid part chooses.

#include "engine/profiles/pair/prepPreparePart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/profiles/cellmap/cmapRasterise.h"
#include "engine/profiles/cellmap/cmapWorkFile.h"
#include "engine/profiles/pair/pairClusterSteps.h"
#include "engine/profiles/pair/prepCopyMapCache.h"
#include "engine/profiles/prep/cmapEngineServices.h"
#include "engine/profiles/prep/cmapPartBuild.h"
#include "engine/profiles/prep/prepPartCellMaps.h"
#include "tests/engine/profiles/cellmap/cellMapTestSupport.h"
#include "tests/engine/support/workStoreFixture.h"
#include "tests/engine/support/entityBuilders.h"

using namespace zorafit;

namespace {

// The members by name, as outlines: a 4 x 4 "square", a 10 x 4 "plate", an "ell" of 6 x 4 with a 4 x 2 corner cut
// away, a right-angled "wedge" with legs 6 and 5, a "tee", a "chevron", "stairs" of three steps
// a "hook" and a "slant" bar at 45 degrees.
const std::map<std::string, std::vector<std::pair<double, double>>>& memberOutlines()
{
    static const std::map<std::string, std::vector<std::pair<double, double>>> outlines = {
        {"square", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}},
        {"plate", {{0, 0}, {10, 0}, {10, 4}, {0, 4}}},
        {"ell", {{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 4}, {0, 4}}},
        {"wedge", {{0, 0}, {6, 0}, {0, 5}}},
        {"tee", {{0, 0}, {2, 0}, {2, 4}, {4, 4}, {4, 6}, {-2, 6}, {-2, 4}, {0, 4}}},
        {"chevron", {{0, 0}, {3, 2}, {6, 0}, {6, 2}, {3, 4}, {0, 2}}},
        {"stairs", {{0, 0}, {6, 0}, {6, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 6}, {0, 6}}},
        {"hook", {{0, 0}, {7, 0}, {7, 5}, {5, 5}, {5, 2}, {2, 2}, {2, 3}, {0, 3}}},
        {"slant", {{0, 0}, {7, 7}, {6, 8}, {-1, 1}}},
    };
    return outlines;
}

// Members drawn with a lead-in: the member drawn and the lead's line, from its pierce point to
// the outline (off an outer side, into a notch or a mouth, off a slope).
struct leadedMember {
    std::string outline;
    std::vector<std::array<double, 4>> lines;
};
const std::map<std::string, leadedMember>& leadedMembers()
{
    static const std::map<std::string, leadedMember> members = {
        {"ell-left", {"ell", {{-1.5, 1, 0, 1}}}},
        {"ell-bottom", {"ell", {{3, -1.5, 3, 0}}}},
        {"ell-notch", {"ell", {{3, 3, 3, 2}}}},
        {"ell-deep", {"ell", {{5, 3.5, 5, 2}}}},
        {"ell-top", {"ell", {{1, 5.5, 1, 4}}}},
        {"hook-mouth", {"hook", {{3.5, 4, 3.5, 2}}}},
        {"hook-right", {"hook", {{8.5, 2, 7, 2}}}},
        {"stairs-step", {"stairs", {{5, 4.5, 5, 2}}}},
        {"tee-top", {"tee", {{1, 7.5, 1, 6}}}},
        {"wedge-foot", {"wedge", {{3, -1.5, 3, 0}}}},
        {"wedge-slope", {"wedge", {{4.15, 3.46, 3, 2.5}}}},
    };
    return members;
}

class drawnMembers final : public cmapAnalysisServices {
public:
    bool fetchDrawing(const std::string& name, nestDrawing& drawing) override
    {
        auto leaded = leadedMembers().find(name);
        auto found = memberOutlines().find(leaded != leadedMembers().end() ? leaded->second.outline : name);
        if (found == memberOutlines().end()) return false;
        const auto& points = found->second;
        auto list = std::make_unique<profileEntityList>(10, 100);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const auto& [x0, y0] = points[i];
            const auto& [x1, y1] = points[(i + 1) % points.size()];
            list->append(engineTest::line(x0, y0, x1, y1));
        }
        drawing.append(engineTest::profile(profileBoundary, std::move(list)));
        if (leaded != leadedMembers().end() && !leaded->second.lines.empty()) {
            auto leads = std::make_unique<profileEntityList>(10, 100);
            for (const auto& [x0, y0, x1, y1] : leaded->second.lines) leads->append(engineTest::line(x0, y0, x1, y1));
            drawing.append(engineTest::profile(profileLeads, std::move(leads)));
        }
        return true;
    }
    void mirrorDrawing(const nestDrawing& drawing, nestDrawing& mirror) override
    {
        ++mirrors;
        cmapMirrorDrawing(drawing, mirror);
    }
    double netArea(const nestDrawing& drawing) override
    {
        return drawing.count > 0 ? std::fabs(geomProfileArea(*drawing.at(0)->entities, 0)) : 0.0;
    }
    bool isSingleCircle(const nestDrawing&) override { return false; }
    int mirrors = 0;
};

// The angles of the maps a work file holds, in file order.
std::vector<double> mapAngles(cmapMemoryStore& memory, const std::string& path)
{
    std::vector<double> angles;
    auto source = memory.open(path);
    std::int32_t count = 0;
    if (!source || !cmapReadWorkHeader(*source, nullptr, nullptr, nullptr, &count)) return angles;
    for (int i = 0; i < count; ++i) {
        angularCmap record;
        if (!cmapReadFromFile(*source, record, cmapKind::compact)) break;
        angles.push_back(record.angle);
    }
    return angles;
}

// The engine's geometry, counting the copies mapped (one centroid each).
class countingGeometry final : public cmapPrepGeometry {
public:
    bool offsetPartDrawing(const nestDrawing& drawing, double distance, int flag, nestDrawing& grown) override
    {
        return real.offsetPartDrawing(drawing, distance, flag, grown);
    }
    Dpoint2 profileCentroid(const nestPartProfile& profile) override
    {
        ++centroids;
        return real.profileCentroid(profile);
    }
    cmapEngineGeometry real;
    int centroids = 0;
};

class PrepPreparePart : public engineTest::workStoreFixture {
protected:
    PrepPreparePart() : workStoreFixture(0.5, 0.25) {}

    // A pair part of the member asking for the kind.
    partToBeNested pairOf(const std::string& member, int kind, int fitType = 2)
    {
        partToBeNested part;
        nestSetText(part.type.name, "duo");
        nestSetText(part.type.shortId, "P1");
        part.fitType = fitType;
        part.stepAngle = 90.0;
        part.cluster = std::make_unique<partClusterInfo>();
        part.cluster->kind = kind;
        part.cluster->memberCount = 1;
        nestSetText(part.cluster->members.at(0)->name, member);
        return part;
    }

    // The offset outline of copy i as it lies in the pair.
    std::array<double, 4> copyBox(const partToBeNested& part, int i)
    {
        nestDrawing drawing(10, 100), grown(10, 100);
        services.fetchDrawing(std::string(part.cluster->members.find(0)->nameView()), drawing);
        geometry.offsetPartDrawing(drawing, params.prep.partOffset, 1, grown);
        const clusterElementPosn& at = part.cluster->members.find(0)->positions[static_cast<std::size_t>(i)];
        std::unique_ptr<nestDrawing> placed = cmapPlacedCopy(grown, at.angle, at.x, at.y, 0);
        std::array<double, 4> box{};
        cmapProfilesBox(*placed, box.data());
        return box;
    }

    drawnMembers services;
    countingGeometry geometry;
};

TEST_F(PrepPreparePart, ACopyAngleMetAgainIsTakenFromTheCache)
{
    partToBeNested part = pairOf("ell", 10);
    nestDrawing drawing(10, 100), offset(10, 100);
    ASSERT_TRUE(prepMemberOutlines(part, "ell", params.prep, services, geometry, drawing, offset));
    prepCopyMapCache cache;
    const angularCmap* first = prepGetCopyMapRecord(part, params.prep, 0, 0.0, drawing, offset, geometry, cache);
    ASSERT_TRUE(first);
    EXPECT_EQ(geometry.centroids, 1);
    // A whole turn on is the same copy: no second map, and the second placement takes the
    // first copy's margins and base position.
    const angularCmap* again = prepGetCopyMapRecord(part, params.prep, 1, 360.00005, drawing, offset, geometry, cache);
    EXPECT_EQ(again, first);
    EXPECT_EQ(geometry.centroids, 1);
    EXPECT_EQ(cache.size(), 1);
    const clusterElement& element = *part.cluster->members.find(0);
    ASSERT_EQ(element.positionCount(), 2);
    EXPECT_EQ(element.positions[1], element.positions[0]);
    // Half a turn is a copy of its own.
    const angularCmap* turned = prepGetCopyMapRecord(part, params.prep, 1, 180.0, drawing, offset, geometry, cache);
    ASSERT_TRUE(turned);
    EXPECT_NE(turned, first);
    EXPECT_EQ(geometry.centroids, 2);
    EXPECT_EQ(cache.size(), 2);
    EXPECT_EQ(element.positions[1].angle, 180.0);
    EXPECT_NE(element.positions[1].translateX, element.positions[0].translateX);
}

// A pair's drawing holds both copies, so a pair of 10 x 4 plates measures 80 and twice a plate's
// perimeter, side by side or stacked: the run counts sheet utilisation from it.
TEST_F(PrepPreparePart, APairMeasuresTheAreaOfItsTwoCopies)
{
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        partToBeNested part = pairOf("plate", kind);
        part.clusterFlag = 1;
        ASSERT_EQ(prepPreparePart(part, params, services, geometry, false), 1);
        EXPECT_EQ(part.prepared, 1);
        EXPECT_NEAR(part.type.measures[2], 80.0, 1e-9);
        EXPECT_NEAR(part.type.measures[3], 56.0, 1e-9);
        EXPECT_LE(part.cluster->utilisation, 100.0 + 1e-9);
    }
}

// With exact distance a pair of plates stacked (kind 1) or side by side (kind 2) closes up onto
// its common cut, off the cells (the grown plate is 26.25 by 11.25 cells): the copies' offset
// outlines touch along the facing sides, which the common-cut trial measures; so does a cluster
// that prefers common edges, placed by that trial.
TEST_F(PrepPreparePart, APairWithExactDistanceClosesUpOntoItsCommonCut)
{
    params.prep.exactDistance = 1;
    params.prep.resolution = 0.4;
    for (int prefer : {0, 1})
        for (int kind : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " prefer " << prefer);
            partToBeNested part = pairOf("plate", kind);
            part.cluster->preferCommonEdge = prefer;
            ASSERT_EQ(prepPreparePart(part, params, services, geometry, false), 1);
            ASSERT_EQ(part.cluster->kind, kind);
            const std::array<double, 4> a = copyBox(part, 0), b = copyBox(part, 1);
            const int axis = kind == 1 ? 1 : 0;
            const double gap = std::max(b[axis] - a[axis + 2], a[axis] - b[axis + 2]);
            EXPECT_NEAR(gap, 0.0, 1e-6);

            nestDrawing drawing(10, 100), grown(10, 100);
            services.fetchDrawing("plate", drawing);
            geometry.offsetPartDrawing(drawing, params.prep.partOffset, 1, grown);
            const clusterElement& element = *part.cluster->members.find(0);
            std::unique_ptr<nestDrawing> first =
                cmapPlacedCopy(grown, element.positions[0].angle, element.positions[0].x, element.positions[0].y, 1);
            std::unique_ptr<nestDrawing> second =
                cmapPlacedCopy(grown, element.positions[1].angle, element.positions[1].x, element.positions[1].y, 2);
            pairCommonCutFinder cuts;
            const prepCommonCut cut = cuts.find(part, *first, *second, kind == 1 ? 2 : 1);
            EXPECT_TRUE(cut.found);
            EXPECT_NEAR(cut.overlap, 0.0, 1e-6);
            // The grown corners are rounded, leaving 10.25 and 4.25 of straight side.
            EXPECT_NEAR(cut.length, kind == 1 ? 10.25 : 4.25, 1e-6);
        }
}

// The distance from a point to the ell's copy at its placement (0 inside).
double distanceToEll(const clusterElementPosn& at, double px, double py)
{
    const double t = -at.angle * 3.141592653589793 / 180.0, dx = px - at.x, dy = py - at.y;
    const double x = std::cos(t) * dx - std::sin(t) * dy, y = std::sin(t) * dx + std::cos(t) * dy;
    auto toBox = [&](double x0, double y0, double x1, double y1) {
        return std::hypot(std::max({x0 - x, 0.0, x - x1}), std::max({y0 - y, 0.0, y - y1}));
    };
    return std::min(toBox(0, 0, 6, 2), toBox(0, 0, 2, 4));
}

// Kind 10 places the second copy under the first on the pair grid, into the first's corner: the
// copies' boxes overlap by more than a cell each way, yet the copies keep twice the part offset
// apart; the pair is written and keeps its grid steps. Half-turned (step 90) or alike (step 360).
TEST_F(PrepPreparePart, KindTenInterlocksTheCopiesOnTheirGrid)
{
    const double c = params.prep.resolution;
    for (double step : {90.0, 360.0}) {
        SCOPED_TRACE(step);
        partToBeNested part = pairOf("ell", 10);
        part.stepAngle = step;
        ASSERT_EQ(prepPreparePart(part, params, services, geometry, false), 1);
        EXPECT_EQ(part.prepared, 1);
        EXPECT_EQ(part.cluster->kind, 10);
        EXPECT_TRUE(memory.exists("/w/P1.cmp"));
        const clusterElement& element = *part.cluster->members.find(0);
        ASSERT_EQ(element.positionCount(), 2);
        const clusterElementPosn& a = element.positions[0];
        const clusterElementPosn& b = element.positions[1];
        EXPECT_EQ(a.angle, 0.0);
        EXPECT_EQ(b.angle, step == 360.0 ? 0.0 : 180.0);
        const std::array<double, 4> boxA = copyBox(part, 0), boxB = copyBox(part, 1);
        EXPECT_GT(std::min(boxA[2], boxB[2]) - std::max(boxA[0], boxB[0]), c);
        EXPECT_GT(std::min(boxA[3], boxB[3]) - std::max(boxA[1], boxB[1]), c);
        double nearest = 1e9;
        for (double x = boxA[0]; x <= boxA[2]; x += 0.05)
            for (double y = boxA[1]; y <= boxA[3]; y += 0.05)
                if (distanceToEll(a, x, y) == 0.0) nearest = std::min(nearest, distanceToEll(b, x, y));
        EXPECT_GE(nearest, 2 * params.prep.partOffset - 0.05);
        EXPECT_GT(part.cluster->columnStepCells, 0);
        EXPECT_GT(part.cluster->rowStepCells, 0);
    }
}

// A grid part chooses among kinds 3, 7, 10 and 12 the one with the smallest pair block (the
// earlier on a tie), keeping that kind's placements and steps and writing no work files. Kinds
// 3, 10 and 12 search alike when asked for alone, so the winner's block and placements are those
// of the same part prepared for that kind (kind 7 reuses the worth-pairing shifts while choosing).
// Parts whose centroid lies at their box centre are not worth pairing.
TEST_F(PrepPreparePart, AGridPartChoosesTheKindWithTheSmallestBlock)
{
    // The square and the chevron have their centroid at their box centre.
    for (std::string symmetric : {"square", "chevron"}) {
        partToBeNested part = pairOf(symmetric, 11, 3);
        EXPECT_EQ(prepPreparePart(part, params, services, geometry, false, 0), 0) << symmetric;
    }
    // The member, its step angle and the kind that wins: the pair grid for the stairs and the hook.
    struct choiceCase {
        std::string member;
        double step;
        int kind;
    };
    const choiceCase cases[] = {{"ell", 90.0, 3},   {"wedge", 90.0, 3}, {"tee", 90.0, 3},  {"stairs", 90.0, 10},
                                {"hook", 90.0, 10}, {"ell", 360.0, 3},  {"tee", 360.0, 3}, {"wedge", 360.0, 3}};
    for (const auto& [member, step, kind] : cases) {
        SCOPED_TRACE(member + " " + std::to_string(step));
        memory = cmapMemoryStore();
        partToBeNested chosen = pairOf(member, 11, 3);
        chosen.stepAngle = step;
        ASSERT_EQ(prepPreparePart(chosen, params, services, geometry, false, 0), 1);
        EXPECT_FALSE(memory.exists("/w/P1.cmp"));
        const partClusterInfo& got = *chosen.cluster;
        EXPECT_EQ(got.kind, kind);

        int expected = 0;
        double best = 1e12;
        partClusterInfo winner;
        for (int alike : {3, 10, 12}) {
            partToBeNested alone = pairOf(member, alike, 3);
            alone.stepAngle = step;
            // A kind of no pair takes no part (kind 10 without a pair grid).
            if (prepPreparePart(alone, params, services, geometry, false, 1) != 1) continue;
            const partClusterInfo& built = *alone.cluster;
            double area = built.columnStep * built.rowStep;
            if (built.kind == alike && area > 1e-6 && area < best - 1e-6) {
                best = area;
                expected = alike;
                winner = built;
            }
        }
        EXPECT_EQ(expected, kind);
        EXPECT_NEAR(got.columnStep, winner.columnStep, 1e-9);
        EXPECT_NEAR(got.rowStep, winner.rowStep, 1e-9);
        const clusterElementPosn& p = got.members.find(0)->positions[1];
        const clusterElementPosn& q = winner.members.find(0)->positions[1];
        EXPECT_NEAR(p.x, q.x, 1e-9);
        EXPECT_NEAR(p.y, q.y, 1e-9);
        EXPECT_EQ(p.angle, q.angle);
    }
}

// A grid part that turns in steps other than quarter turns looks for the angle of its smallest
// pair block before its work files are written: it keeps one such angle with the block's steps,
// or quarter turns when no angle beats them. A part nested freely keeps its step.
// The pair's maps follow the part's own angles: a grid pair at the best angle of its block (or
// in quarter turns when that is one), any other pair at its step angle or angle list.
TEST_F(PrepPreparePart, AGridPairLooksForItsBestAngleBeforeItsFiles)
{
    for (int fitType : {3, 2}) {
        SCOPED_TRACE(fitType);
        for (const char* member : {"wedge", "slant"}) {
            SCOPED_TRACE(member);
            partToBeNested part = pairOf(member, 3, fitType);
            part.stepAngle = 45.0;
            ASSERT_EQ(prepPreparePart(part, params, services, geometry, false), 1);
            EXPECT_TRUE(memory.exists("/w/P1.cmp"));
            const std::vector<double> angles = mapAngles(memory, "/w/P1.cmp");
            if (fitType == 2) {
                EXPECT_EQ(part.stepAngle, 45.0);
                EXPECT_EQ(angles, (std::vector<double>{0, 45, 90, 135, 180, 225, 270, 315}));
                continue;
            }
            // The slanted bar's block is smallest with the bar along an axis.
            ASSERT_EQ(part.angles.empty(), std::string(member) == "wedge");
            if (part.angles.empty()) {
                EXPECT_EQ(part.stepAngle, 90.0);
                EXPECT_EQ(angles, (std::vector<double>{0, 90, 180, 270}));
            } else {
                ASSERT_EQ(part.angles.size(), 1u);
                const double best = part.angles.front();
                EXPECT_NE(std::fmod(best, 90.0), 0.0);
                ASSERT_EQ(angles.size(), 4u);
                for (int q = 0; q < 4; ++q) EXPECT_NEAR(angles[static_cast<std::size_t>(q)], best + 90.0 * q, 1e-9);
            }
            EXPECT_GT(part.cluster->columnStep, 0.0);
            EXPECT_GT(part.cluster->rowStep, 0.0);
            EXPECT_GT(part.cluster->blockWidth, 0.0);
        }
    }
}

// The member as the pair nests it: mirrored for a mirrored pair part (mirror options other than
// 0 and 4), so the copies are searched as the files are written.
TEST_F(PrepPreparePart, AMirroredPairSearchesTheMirroredMember)
{
    for (int option : {0, 1, 2, 4}) {
        SCOPED_TRACE(option);
        partToBeNested part = pairOf("wedge", 1);
        part.type.mirrorOption = option;
        services.mirrors = 0;
        nestDrawing drawing(100, 15000), offset(100, 15000);
        ASSERT_TRUE(prepMemberOutlines(part, "wedge", params.prep, services, geometry, drawing, offset));
        const bool mirrored = option != 0 && option != 4;
        EXPECT_EQ(services.mirrors, mirrored ? 1 : 0);
        double box[4] = {0, 0, 0, 0};
        cmapProfilesBox(drawing, box);
        EXPECT_NEAR(box[0], mirrored ? -6.0 : 0.0, 1e-9);
        EXPECT_NEAR(box[2], mirrored ? 0.0 : 6.0, 1e-9);
    }
}

// The member's offset for its copies, with clearance 2, cutter 0.4 and the part offset 1.4;
// an own distance of 3 on the first profile gives the own cutter 2.
TEST_F(PrepPreparePart, TheMemberIsGrownAsItsSingleCopiesAre)
{
    struct offsetCase {
        const char* what;
        int commonPunch, commonEdge; // the run's
        int partPunch, clusterPunch, punchProfiles;
        int partEdge, fitType;
        double own;
        double distance;
        int flag;
    };
    const offsetCase cases[] = {
        {"plain", 0, 0, 0, 0, 0, 0, 2, -1, 1.4, 1},
        {"plain, own distance left to the profile", 0, 0, 0, 0, 0, 0, 2, 3, 1.4, 1},
        {"common punch on punch profiles of its own", 1, 0, 1, 0, 1, 0, 2, -1, 0.0, 0},
        {"common punch asked by the cluster", 1, 0, 0, 1, 1, 0, 2, -1, 0.0, 0},
        {"common punch without punch profiles", 1, 0, 1, 0, 0, 0, 2, -1, 1.4, 1},
        {"common punch, the part not punched in common", 1, 0, 0, 0, 1, 0, 2, -1, 1.4, 1},
        {"common edge, ordinary part", 0, 1, 0, 0, 0, 0, 2, 3, 5.0, 0},
        // A grid part's outlines keep their own distances; its first one names 3.0 already.
        {"common edge, grid part", 0, 1, 0, 0, 0, 0, 3, 3, 3.0, 1},
        // A pair cut on its common edges keeps the half gap of the parts beside it.
        {"common edge, cut on its edge", 0, 1, 0, 0, 0, 1, 2, 3, 5.0, 0},
        {"common edge, grid part cut on its edge", 0, 1, 0, 0, 0, 1, 3, 3, 1.0, 0},
        {"common edge, ordinary part without own distance", 0, 1, 0, 0, 0, 0, 2, -1, 2.6, 0},
        {"common edge, grid part without own distance", 0, 1, 0, 0, 0, 0, 3, -1, 1.4, 1},
        {"common edge, cut on its edge without own distance", 0, 1, 0, 0, 0, 1, 3, -1, 0.2, 0},
        // An own distance of 2 (own cutter 1, not the clearance): 1.5 cutters + clearance, not
        // 1.5 clearances + cutter.
        {"common edge, own cutter apart from the clearance", 0, 1, 0, 0, 0, 0, 2, 2, 3.5, 0},
        {"common edge, pair cut on its edge, own cutter apart from the clearance", 0, 1, 0, 0, 0, 1, 2, 2, 3.5, 0},
        {"common edge, grid part, own cutter apart from the clearance", 0, 1, 0, 0, 0, 0, 3, 2, 2.0, 1},
        {"common edge, grid part cut on its edge, own cutter apart from the clearance", 0, 1, 0, 0, 0, 1, 3, 2, 0.5, 0},
    };
    cmapPrepParams run = params.prep;
    run.clearance = 2.0;
    run.cutterDiameter = 0.4;
    run.partOffset = 1.4;
    nestDrawing drawing(100, 15000);
    ASSERT_TRUE(services.fetchDrawing("plate", drawing));
    for (const offsetCase& c : cases) {
        SCOPED_TRACE(c.what);
        run.commonPunch = c.commonPunch;
        run.commonEdge = c.commonEdge;
        partToBeNested part = pairOf("plate", 1, c.fitType);
        part.commonPunch = c.partPunch;
        part.cluster->commonPunchRequest = c.clusterPunch;
        part.hasPunchProfiles = c.punchProfiles;
        part.commonEdge = c.partEdge;
        drawing.at(0)->offset = c.own;
        double distance = -9.0;
        int flag = -9;
        prepMemberOffset(part, run, drawing, distance, flag);
        EXPECT_NEAR(distance, c.distance, 1e-12);
        EXPECT_EQ(flag, c.flag);
    }
}

// The member grown as offset above, on a drawing of two outlines naming their own distances, 3
// and 1.5: a grid part's outlines each keep their own (the first's is the chosen distance), the
// others are grown by the chosen distance throughout.
TEST_F(PrepPreparePart, OnlyAGridMembersOutlinesKeepTheirOwnDistances)
{
    struct growCase {
        const char* what;
        int partEdge, fitType;
        double first, second; // how far each outline grows
    };
    const growCase cases[] = {
        {"grid part", 0, 3, 3.0, 1.5},
        {"grid part cut on its edge", 1, 3, 1.0, 1.0},
        {"ordinary part", 0, 2, 5.0, 5.0},
    };
    cmapPrepParams run = params.prep;
    run.clearance = 2.0;
    run.cutterDiameter = 0.4;
    run.partOffset = 1.4;
    run.commonEdge = 1;
    nestDrawing drawing(100, 15000);
    drawing.append(cellMapTest::rectangleProfile(0, 0, 10, 4));
    drawing.append(cellMapTest::rectangleProfile(20, 0, 4, 4));
    drawing.at(0)->offset = 3.0;
    drawing.at(1)->offset = 1.5;
    for (const growCase& c : cases) {
        SCOPED_TRACE(c.what);
        partToBeNested part = pairOf("plate", 1, c.fitType);
        part.commonEdge = c.partEdge;
        double distance = 0.0;
        int flag = 0;
        prepMemberOffset(part, run, drawing, distance, flag);
        nestDrawing grown(100, 15000);
        ASSERT_TRUE(geometry.offsetPartDrawing(drawing, distance, flag, grown));
        ASSERT_EQ(grown.count, 2);
        double a[4], b[4];
        cmapProfileBox(*grown.at(0), a);
        cmapProfileBox(*grown.at(1), b);
        EXPECT_NEAR(a[0], -c.first, 1e-6);
        EXPECT_NEAR(a[3], 4.0 + c.first, 1e-6);
        EXPECT_NEAR(b[0], 20.0 - c.second, 1e-6);
        EXPECT_NEAR(b[3], 4.0 + c.second, 1e-6);
    }
}

// A single element of a part with several list angles stands at the first of a half-turn pair
// in the list, else at the list angle that brings the member's centroid nearest the x axis.
TEST_F(PrepPreparePart, ASingleElementTakesTheListAngleNearestTheAxis)
{
    struct angleCase {
        std::vector<double> list;
        double angle;
    };
    // The plate's centroid (5, 2) lies 2 from the axis at 0 and 180, 5 at 90 and 270.
    const angleCase cases[] = {
        {{90, 0}, 0}, {{270, 180}, 180}, {{90, 0, 270}, 90}, {{90, 270, 0}, 90}, {{0, 180}, 0},
    };
    nestDrawing drawing(100, 15000);
    ASSERT_TRUE(services.fetchDrawing("plate", drawing));
    for (const angleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.list.front() << " first of " << c.list.size());
        partToBeNested part = pairOf("plate", 4);
        part.angles = c.list;
        pairClusterSteps steps(params.prep, &geometry);
        ASSERT_EQ(partPrepareOffsetProfiles(part, drawing, 90.0, 0.25, 1, params, geometry, steps), 1);
        EXPECT_EQ(part.cluster->members.find(0)->positions[0].angle, c.angle);
    }
}

} // namespace

// An overlapping pair (kind 7) is arranged on its member's outline without the leads, which the
// pair's drawing then holds again: a lead pointing away from the twin no longer holds the copies
// apart, and the pair is the pair of the member drawn without it; a lead that would come into the
// twin there makes the pair arrange its copies with the leads (their outlines then lie apart
// from the lead-free pair's). With TARNEX_PAIR_LEADS set, every pair is written for
// pairLeadCheck.py, which checks with shapely that no lead comes nearer another copy or its lead
// than the gap.
TEST_F(PrepPreparePart, AnOverlappingPairIsArrangedWithoutItsLeadsWhereTheyStayOffTheTwin)
{
    struct leadCase {
        std::string member;
        bool asDrawnWithout; // the pair is the pair of the member without its lead
    };
    const leadCase cases[] = {{"ell-left", true},   {"ell-bottom", true},   {"ell-notch", true},   {"hook-mouth", true},
                              {"hook-right", true}, {"tee-top", true},      {"wedge-foot", true},  {"ell-deep", false},
                              {"ell-top", false},   {"stairs-step", false}, {"wedge-slope", false}};
    const char* out = std::getenv("TARNEX_PAIR_LEADS");
    std::FILE* file = out ? std::fopen(out, "w") : nullptr;
    if (file) std::fprintf(file, "[\n");
    bool firstLine = true;
    for (const auto& [member, asDrawnWithout] : cases) {
        SCOPED_TRACE(member);
        const leadedMember& drawn = leadedMembers().at(member);
        memory = cmapMemoryStore();
        partToBeNested bare = pairOf(drawn.outline, 7);
        ASSERT_EQ(prepPreparePart(bare, params, services, geometry, false), 1);
        memory = cmapMemoryStore();
        partToBeNested part = pairOf(member, 7);
        ASSERT_EQ(prepPreparePart(part, params, services, geometry, false), 1);
        EXPECT_EQ(part.cluster->kind, 7);
        EXPECT_TRUE(memory.exists("/w/P1.cmp"));
        const clusterElement& got = *part.cluster->members.find(0);
        const clusterElement& without = *bare.cluster->members.find(0);
        ASSERT_EQ(got.positionCount(), 2);
        const double dx = got.positions[1].x - got.positions[0].x, dy = got.positions[1].y - got.positions[0].y;
        const double bx = without.positions[1].x - without.positions[0].x,
                     by = without.positions[1].y - without.positions[0].y;
        EXPECT_EQ(std::fabs(dx - bx) < 1e-9 && std::fabs(dy - by) < 1e-9, asDrawnWithout) << dx << " " << dy;
        if (!file) continue;
        std::fprintf(file, "%s{\"pair\": \"%s\", \"gap\": %.9g, \"copies\": [", firstLine ? "" : ",\n", member.c_str(),
                     2.0 * params.prep.partOffset);
        firstLine = false;
        for (int i = 0; i < 2; ++i) {
            const clusterElementPosn& at = got.positions[static_cast<std::size_t>(i)];
            std::fprintf(file, "%s{\"x\": %.12g, \"y\": %.12g, \"angle\": %.12g, \"outline\": [", i ? ", " : "", at.x,
                         at.y, at.angle);
            const auto& points = memberOutlines().at(drawn.outline);
            for (std::size_t k = 0; k < points.size(); ++k)
                std::fprintf(file, "%s[%g, %g]", k ? ", " : "", points[k].first, points[k].second);
            std::fprintf(file, "], \"leads\": [");
            for (std::size_t k = 0; k < drawn.lines.size(); ++k) {
                const auto& [x0, y0, x1, y1] = drawn.lines[k];
                std::fprintf(file, "%s[[%g, %g], [%g, %g]]", k ? ", " : "", x0, y0, x1, y1);
            }
            std::fprintf(file, "]}");
        }
        std::fprintf(file, "]}");
    }
    if (file) {
        std::fprintf(file, "\n]\n");
        std::fclose(file);
    }
}
