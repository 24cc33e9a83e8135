/*
 * Checks the point that halves the angle between two directions and the building of arcs from a
 * centre, radius and two points. Both depend on the turning direction: swapping the points or
 * choosing the clockwise form gives the other part of the circle.
 */
#include "engine/geometry/primitives/geomArcBuild.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zorafit;

TEST(geomBisectorPoint, SplitsTheCounterClockwiseAngle)
{
    Dpoint2 out;
    geomBisectorPoint({2, 0}, {0, 2}, {0, 0}, 1, out);
    EXPECT_NEAR(out.x, std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(out.y, std::sqrt(2.0), 1e-12);
    // The negative sign picks the opposite point, and the size 5 has no effect: the result stays 2
    // from the centre.
    geomBisectorPoint({2, 0}, {0, 2}, {0, 0}, -5, out);
    EXPECT_NEAR(out.x, -std::sqrt(2.0), 1e-12);
    geomBisectorPoint({0, 2}, {2, 0}, {0, 0}, 1, out); // the long way round: 270 degrees
    EXPECT_NEAR(out.x, -std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(out.y, -std::sqrt(2.0), 1e-12);
    geomBisectorPoint({1, 0}, {3, 0}, {0, 0}, 1, out); // the same direction: opposite a
    EXPECT_NEAR(out.x, -1.0, 1e-12);
    EXPECT_NEAR(out.y, 0.0, 1e-12);
}

TEST(geomMakeArc, BothDirectionsAndTheFullTurn)
{
    profileEntity e;
    e.cpgFirst = 7.0;
    geomMakeArcCcw({0, 0}, 1, {1, 0}, {0, 1}, e);
    EXPECT_EQ(e.kind, entityArc);
    EXPECT_DOUBLE_EQ(e.startAngle(), 0.0);
    EXPECT_DOUBLE_EQ(e.sweep(), 90.0);
    EXPECT_EQ(e.cpgFirst, 7.0) << "other fields stay";
    geomMakeArcCw({0, 0}, 1, {1, 0}, {0, 1}, e);
    EXPECT_DOUBLE_EQ(e.sweep(), -270.0);
    // Equal start and end points mean a whole turn, not an empty arc.
    geomMakeArcCcw({0, 0}, 1, {1, 0}, {1, 0}, e);
    EXPECT_DOUBLE_EQ(e.sweep(), 360.0);
    geomMakeArcCw({0, 0}, 1, {1, 0}, {1, 0}, e);
    EXPECT_DOUBLE_EQ(e.sweep(), -360.0);
}
