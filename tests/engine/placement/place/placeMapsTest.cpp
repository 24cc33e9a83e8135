// Which orientations a placement takes, and in which order.

#include "engine/placement/place/placeMaps.h"

#include "tests/engine/placement/place/placeTestSupport.h"

using namespace zorafit;
using placeTest::block;

namespace {

class PlaceMaps : public placeTest::fixture {
protected:
    PlaceMaps() { makeSheet(20, 20); }

    // The angles of the orientations loaded for the part, in search order.
    std::vector<double> loaded(std::size_t part, int* status = nullptr)
    {
        std::vector<placeEntry> records;
        int ok = cmapLoadPartMaps(worker, sheet, maps, parts[part], params, records, 1);
        if (status) *status = ok;
        std::vector<double> angles;
        for (const placeEntry& e : records) angles.push_back(e.header.angle);
        return angles;
    }
    // A part with a map every step degrees, all alike.
    std::size_t everyStep(double step, int rows = 2, int columns = 3)
    {
        std::vector<placeTest::orientation> orientations;
        for (double a = 0; a < 360.0 - 1e-9; a += step) orientations.push_back({block(rows, columns), a, 1.0});
        return addPart("p" + std::to_string(parts.size()), orientations, 1);
    }
};

TEST(PlaceGetFitType, TheFlatEndPassAndTheFallbacks)
{
    struct testCase {
        int partType;
        int runType;
        int expected;
    };
    const testCase cases[] = {
        {1, 52, 2}, // the flat-end pass nests every part by centroid
        {3, 0, 3},  {4, 1, 4}, {7, 1, 1}, {0, 0, 2}, {0, 9, 2}, {5, 0, 5},
    };
    for (const testCase& c : cases) {
        partToBeNested part;
        part.fitType = c.partType;
        placeParams params;
        params.runFitType = c.runType;
        EXPECT_EQ(placeGetFitType(part, params), c.expected) << c.partType << " " << c.runType;
    }
    EXPECT_EQ(partCheckFitType(0), 0);
    EXPECT_EQ(partCheckFitType(1), 1);
    EXPECT_EQ(partCheckFitType(5), 1);
    EXPECT_EQ(partCheckFitType(6), 0);
}

TEST(PlaceGrainAllows, PartAndSheetGrains)
{
    struct testCase {
        int sheetGrain;
        int partGrain;
        double d;
        bool allowed;
    };
    const testCase cases[] = {
        {1, 1, 37.0, true},  {3, 7, 37.0, true},  {2, 2, 0.0, true},   {2, 2, 180.0, true},
        {2, 2, 90.0, false}, {3, 2, 90.0, true},  {3, 2, 0.0, false},  {1, 2, 0.0, false},
        {2, 3, 270.0, true}, {3, 3, 180.0, true}, {3, 3, 90.0, false}, {1, 3, 90.0, false},
    };
    for (const testCase& c : cases)
        EXPECT_EQ(placeGrainAllows(grainDirection(c.sheetGrain), grainDirection(c.partGrain), c.d), c.allowed)
            << c.sheetGrain << " " << c.partGrain << " " << c.d;
}

TEST_F(PlaceMaps, RotationRulesKeepTheOrientationsThePartOffers)
{
    // Step 360: only the map within half a degree of the sheet map's angle.
    std::size_t fixed = everyStep(90.0);
    parts[fixed].stepAngle = 360.0;
    sheetMap.angle = 90.3;
    EXPECT_EQ(loaded(fixed), std::vector<double>{90.0});
    sheetMap.angle = 0.0;

    // Step 60 on maps built every 30 degrees: every second one from the reference angle.
    std::size_t sixty = everyStep(30.0);
    parts[sixty].stepAngle = 60.0;
    EXPECT_EQ(loaded(sixty), (std::vector<double>{0, 60, 120, 180, 240, 300}));
    sheetMap.angle = 30.0;
    EXPECT_EQ(loaded(sixty), (std::vector<double>{30, 90, 150, 210, 270, 330}));
    sheetMap.angle = 0.0;

    // An own angle list, counted from the nesting direction.
    std::size_t listed = everyStep(90.0);
    parts[listed].angles = {0.0, 180.0};
    EXPECT_EQ(loaded(listed), (std::vector<double>{0, 180}));
    params.nestingAngle = 90.0;
    EXPECT_EQ(loaded(listed), (std::vector<double>{90, 270}));
}

TEST_F(PlaceMaps, GrainWindowAndGuillotineDropOrientations)
{
    // A part with grain on a sheet without one keeps nothing.
    std::size_t grained = everyStep(90.0);
    parts[grained].grain = grainDirection::alongX;
    int status = -1;
    EXPECT_TRUE(loaded(grained, &status).empty());
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(reported(651));
    sheet.grain = grainDirection::alongX;
    EXPECT_EQ(loaded(grained), (std::vector<double>{0, 180}));

    // A map taller than the window is dropped, one as tall stays.
    std::size_t tall = addPart("tall", {{block(6, 2), 0.0}, {block(5, 2), 90.0}}, 1);
    setWindow(1, 1, 5, 20);
    EXPECT_EQ(loaded(tall), std::vector<double>{90.0});
    setWindow(1, 1, 20, 20);

    // The guillotine cut takes a map's last row and drops a one-row map; none left: 605.
    engineTest::reports().clear();
    params.guillotine = 1;
    std::size_t flat = addPart("flat", {{block(1, 4), 0.0}}, 1);
    EXPECT_TRUE(loaded(flat, &status).empty());
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(reported(605));
    EXPECT_FALSE(reported(651));
    std::vector<placeEntry> records;
    ASSERT_EQ(cmapLoadPartMaps(worker, sheet, maps, parts[tall], params, records, 1), 1);
    EXPECT_EQ(records[0].cmap().rows, 4);
    EXPECT_EQ(records[1].cmap().rows, 5);
    // The maps decoded for reuse keep their rows.
    params.guillotine = 0;
    ASSERT_EQ(cmapLoadPartMaps(worker, sheet, maps, parts[tall], params, records, 1), 1);
    EXPECT_EQ(records[0].cmap().rows, 5);
}

TEST_F(PlaceMaps, OrderIsTheCentroidRowThenTheAngle)
{
    std::size_t part = addPart("p",
                               {{block(2, 2), 0.0, 3.0},
                                {block(2, 2), 90.0, 1.0},
                                {block(2, 2), 180.0, 1.0 + 5e-7},
                                {block(2, 2), 270.0, 0.5}},
                               1);
    // 90 and 180 are equal within 1e-6: the smaller angle first.
    EXPECT_EQ(loaded(part), (std::vector<double>{270, 90, 180, 0}));
}

TEST_F(PlaceMaps, MissingWorkFileAndPartsNotToNest)
{
    partToBeNested ghost;
    nestSetText(ghost.type.shortId, "none");
    ghost.prepared = 1;
    ghost.stillToNest = 0;
    std::vector<placeEntry> records;
    // Nothing to nest: nothing is read, nothing is reported.
    EXPECT_EQ(cmapLoadPartMaps(worker, sheet, maps, ghost, params, records, 1), 1);
    EXPECT_TRUE(engineTest::reports().empty());
    int placed = -1;
    EXPECT_EQ(placePartOnSheet(worker, sheet, maps, ghost, params, result, &placed), 1);
    EXPECT_EQ(placed, 0);
    EXPECT_TRUE(engineTest::reports().empty());
    // A missing file: 650, and the placement goes on without the part.
    ghost.stillToNest = 2;
    EXPECT_EQ(cmapLoadPartMaps(worker, sheet, maps, ghost, params, records, 1), 1);
    EXPECT_TRUE(records.empty());
    EXPECT_TRUE(reported(650));
    EXPECT_EQ(placePartOnSheet(worker, sheet, maps, ghost, params, result, &placed), 1);
    EXPECT_EQ(placed, 0);
}

TEST_F(PlaceMaps, DiskAndReusedMapsLoadAlike)
{
    std::size_t part = everyStep(90.0, 3, 2);
    worker.reuseMaps = false;
    std::vector<placeEntry> fresh;
    ASSERT_EQ(cmapLoadPartMaps(worker, sheet, maps, parts[part], params, fresh, 1), 1);
    worker.reuseMaps = true;
    std::vector<placeEntry> reused, again;
    ASSERT_EQ(cmapLoadPartMaps(worker, sheet, maps, parts[part], params, reused, 1), 1);
    ASSERT_EQ(cmapLoadPartMaps(worker, sheet, maps, parts[part], params, again, 1), 1);
    ASSERT_EQ(fresh.size(), reused.size());
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        EXPECT_EQ(fresh[i].header.angle, reused[i].header.angle);
        EXPECT_EQ(cellMapTest::runsOf(fresh[i].cmap().row(0)), cellMapTest::runsOf(reused[i].cmap().row(0)));
        EXPECT_EQ(fresh[i].rowOrder, reused[i].rowOrder);
        // The reused map is the decoded one, not a copy per call.
        EXPECT_EQ(reused[i].map, again[i].map);
    }
}

} // namespace
