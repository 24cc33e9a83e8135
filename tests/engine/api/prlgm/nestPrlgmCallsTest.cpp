/*
 * Checks the grid generation that pairs a part with a copy turned by 180 degrees and repeats the
 * pair along two vectors. The engine gets the shapes through the drawing callback, so the
 * callbacks must be registered before NPrlgmInitGridGeneration. Grids are then requested by part
 * name and separation until NPrlgmEndGridGeneration. The tests cover the states and refusals, a
 * rectangle whose grid can be worked out by hand, general bounds for other shapes, and the
 * handling of the resolution, which is set directly in the nest parameters before each init.
 */
#include "engine/api/zorafit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/base/nestParameters.h"
#include "tests/engine/support/openEngineFixture.h"
#include "tests/engine/support/reportNumbers.h"

using namespace engineTest;

namespace {

// The parts the geometry callback draws, as the check script builds them too.
int drawPart(const char* name, nestErrorCB)
{
    // A null name becomes an empty one and so ends in the branch for unknown parts.
    std::string n = name ? name : "";
    auto polygon = [](std::vector<std::pair<double, double>> p) {
        NDwgClosedProfStart(1);
        for (std::size_t i = 0; i < p.size(); ++i) {
            const auto& a = p[i];
            // The modulo joins the last point to the first: with four points, i = 3 draws from
            // point 3 to point 0.
            const auto& b = p[(i + 1) % p.size()];
            NDwgAddLine(a.first, a.second, b.first, b.second);
        }
        NDwgClosedProfEnd();
    };
    NDwgGeomStart();
    NDwgProfsStart(0);
    if (n == "rectangle") polygon({{0, 0}, {40, 0}, {40, 25}, {0, 25}});
    else if (n == "triangle") polygon({{0, 0}, {40, 0}, {0, 30}});
    else if (n == "ell") polygon({{0, 0}, {40, 0}, {40, 15}, {15, 15}, {15, 40}, {0, 40}});
    else if (n == "hole only") {
        // A circle marked as a hole with no outline around it, for the case of a drawing that
        // exists but can't give a grid.
        NDwgClosedProfStart(0);
        NDwgAddCircle(20, 20, 5);
        NDwgClosedProfEnd();
    } else if (n == "disc") {
        NDwgClosedProfStart(1);
        NDwgAddCircle(20, 20, 20);
        NDwgClosedProfEnd();
    } else {
        // The geometry has already been started here, so it is closed again before 0 reports that
        // there is no such part.
        NDwgProfsEnd();
        NDwgGeomEnd();
        return 0;
    }
    NDwgProfsEnd();
    return NDwgGeomEnd();
}

int progress(int, const char*) { return 1; }

// The eleven results in the order of the call's arguments: angle and position of the part (0 to
// 2), the same for the turned copy (3 to 5), the two repeat vectors (6, 7 and 8, 9) and the
// utilisation in percent (10).
struct grid {
    double v[11];
};

class PrlgmCalls : public openFixture {
protected:
    // Called by each test and not from a SetUp, because the first test needs the engine without
    // these callbacks.
    void registerAll()
    {
        NStartSettingCallBacks();
        NSetErrorHandlerCB(recordError);
        NSetProgressFunctionCB(progress);
        NSetNewPartGeomHandleCB(drawPart);
        NEndSettingCallBacks();
        errors().clear();
    }

    int perform(const char* name, double separation, grid& g)
    {
        double* v = g.v;
        return NPrlgmPerformGridGeneration(name, separation, v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, v + 7, v + 8,
                                           v + 9, v + 10);
    }
};

} // namespace

TEST_F(PrlgmCalls, StatesAndRefusals)
{
    grid g{};
    // No progress or geometry callback yet: 18, the state kept.
    EXPECT_EQ(NPrlgmInitGridGeneration(), -1);
    EXPECT_EQ(reportedNumbers(), std::vector<int>{18});
    EXPECT_EQ(engine.state, zorafit::nestStateOpen);
    errors().clear();
    // The failed init left the engine merely open, so a grid request is refused for its state with
    // 1002.
    EXPECT_EQ(perform("rectangle", 1.0, g), -1);
    EXPECT_EQ(reportedNumbers(), std::vector<int>{1002});

    registerAll();
    ASSERT_EQ(NPrlgmInitGridGeneration(), 1);
    EXPECT_EQ(engine.state, zorafit::nestStateParallelogram);
    // Accepted again from its own state.
    ASSERT_EQ(NPrlgmInitGridGeneration(), 1);
    grid before{};
    // A marker in one output, to show that the failed requests below don't write it.
    before.v[6] = 123.0;
    g = before;
    EXPECT_EQ(perform("nothing", 1.0, g), -1) << "a part without a drawing gives no grid";
    EXPECT_EQ(g.v[6], 123.0);
    EXPECT_EQ(engine.state, zorafit::nestStateParallelogram);
    EXPECT_FALSE(errors().empty());
    // A drawing without an outer outline gives no lattice, and says so under the part's name.
    errors().clear();
    EXPECT_EQ(perform("hole only", 1.0, g), -1);
    EXPECT_EQ(g.v[6], 123.0);
    EXPECT_EQ(reportedNumbers(), std::vector<int>{607});
    NPrlgmEndGridGeneration();
    // The end leads to the order state, not back to the open state the engine had before the first
    // init.
    EXPECT_EQ(engine.state, zorafit::nestStateOrder);
    errors().clear();
    EXPECT_EQ(perform("rectangle", 1.0, g), -1);
    EXPECT_EQ(reportedNumbers(), std::vector<int>{1002});
}

TEST_F(PrlgmCalls, RectangleKeepsTheSeparationInsideAndBetweenPairs)
{
    registerAll();
    zorafit::nestParams().Resolution = 0.0; // taken as 1
    ASSERT_EQ(NPrlgmInitGridGeneration(), 1);
    for (double s : {0.0, 2.0}) {
        grid g{};
        ASSERT_EQ(perform("rectangle", s, g), 1);
        const double* v = g.v;
        EXPECT_EQ(v[0], 0.0);
        // The copy is turned by 180 degrees.
        EXPECT_EQ(v[3], 180.0);
        // The turned copy stands on the part, the separation between them.
        EXPECT_NEAR(v[4] - v[1], 40.0, 1e-6);
        // Turning moves the rectangle to y -25 to 0, so its position must rise by 25 for its own
        // height, 25 for the part below and s between them. With s = 2 that is 52, and the copy
        // covers 27 to 52.
        EXPECT_NEAR(v[5] - v[2], 25.0 + s + 25.0, 1e-6);
        EXPECT_NEAR(v[6], 40.0 + s, 1e-6);
        EXPECT_NEAR(v[7], 0.0, 1e-6);
        EXPECT_NEAR(v[8], 0.0, 1e-6);
        // A pair needs two heights and two separations, one inside the pair and one towards the
        // next: 54 for s = 2.
        EXPECT_NEAR(v[9], 2.0 * (25.0 + s), 1e-6);
        // Two parts of 40 times 25 = 1000 over the area of one cell. For s = 0 that is 2000 /
        // 2000, or 100 percent; for s = 2 it is 2000 / (42 * 54), about 88.2.
        EXPECT_NEAR(v[10], 2.0 * 1000.0 * 100.0 / ((40.0 + s) * 2.0 * (25.0 + s)), 1e-9);
    }
    EXPECT_TRUE(errors().empty());
    NPrlgmEndGridGeneration();
}

// Grids of every shape for the shapely check, which reads them from TARNEX_PRLGM_GRIDS; here only
// the common rules: both angles, a utilisation that matches the vectors and never passes 100.
TEST_F(PrlgmCalls, GridsOfEveryShape)
{
    registerAll();
    const char* out = std::getenv("TARNEX_PRLGM_GRIDS");
    // Without the variable, or if the file can't be opened, the pointer is null and the checks run
    // without writing.
    std::FILE* file = out ? std::fopen(out, "w") : nullptr;
    struct job {
        const char* name;
        double separation;
        double resolution;
    };
    std::vector<job> jobs;
    for (const char* name : {"rectangle", "triangle", "ell", "disc"})
        for (double s : {0.0, 1.5, 4.0}) jobs.push_back({name, s, 1.0});
    // The disc is repeated at several resolutions, giving 16 jobs with the 12 above.
    for (double r : {2.0, 1.0, 0.5, 0.25}) jobs.push_back({"disc", 0.0, r});
    for (const job& j : jobs) {
        zorafit::nestParams().Resolution = j.resolution;
        ASSERT_EQ(NPrlgmInitGridGeneration(), 1);
        grid g{};
        ASSERT_EQ(perform(j.name, j.separation, g), 1) << j.name;
        const double* v = g.v;
        EXPECT_EQ(v[0], 0.0);
        EXPECT_EQ(v[3], 180.0);
        EXPECT_GT(v[10], 0.0);
        // The small allowance is for rounding, since a rectangle at separation 0 fills its cell
        // completely.
        EXPECT_LE(v[10], 100.0 + 1e-9) << j.name;
        if (file) {
            // Seventeen significant digits let a reader recover each double exactly.
            std::fprintf(file, "%s %.17g %.17g", j.name, j.separation, j.resolution);
            for (double x : g.v) std::fprintf(file, " %.17g", x);
            std::fprintf(file, "\n");
        }
        NPrlgmEndGridGeneration();
    }
    if (file) std::fclose(file);
    EXPECT_TRUE(errors().empty());
}

// A resolution of 0 or less is taken as 1: a part whose lattice is searched on its maps (the
// rectangle's short cut builds none) gives the same grid as at resolution 1, and another at 2.
TEST_F(PrlgmCalls, ResolutionZeroOrLessIsTakenAsOne)
{
    registerAll();
    // Runs a whole init, perform and end cycle, so that each grid is built with the resolution
    // just set, and returns the values as a vector for comparison.
    auto gridAt = [&](const char* name, double resolution) {
        zorafit::nestParams().Resolution = resolution;
        grid g{};
        EXPECT_EQ(NPrlgmInitGridGeneration(), 1);
        EXPECT_EQ(perform(name, 1.5, g), 1) << name << " at " << resolution;
        NPrlgmEndGridGeneration();
        return std::vector<double>(g.v, g.v + 11);
    };
    for (const char* name : {"triangle", "disc"}) {
        SCOPED_TRACE(name);
        const std::vector<double> one = gridAt(name, 1.0);
        // Compared without a tolerance: the same resolution must give identical numbers, so the
        // search has to be repeatable.
        EXPECT_EQ(gridAt(name, 0.0), one);
        EXPECT_EQ(gridAt(name, -2.0), one);
        // Guards the checks above: if the resolution had no effect on these shapes, the equal
        // grids would prove nothing.
        EXPECT_NE(gridAt(name, 2.0), one);
    }
    EXPECT_TRUE(errors().empty());
}
