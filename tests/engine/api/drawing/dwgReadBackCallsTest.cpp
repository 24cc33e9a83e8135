// Reading a part's drawing back through the public calls: every entity that was given, in
// order, as the engine stores it.

#include "engine/api/zorafit.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "tests/engine/support/openEngineFixture.h"

namespace {

// Counts how often the engine asks for a part's geometry, which shows whether a drawing was kept
// or fetched again.
int fetches = 0;

// Uses the type numbers of the read-back calls: 4 is a line, 5 a circle and 6 an arc. An arc holds
// centre, start point and sweep in degrees; for a line the fifth value stays 0.
struct given {
    int type;
    double v[5];
};

// The outline given counter-clockwise: line, arc, line, line; then a hole circle and a lead.
const std::vector<given> outline = {
    {4, {0, 0, 6, 0, 0}}, {6, {6, 2, 6, 0, 90}}, {4, {8, 2, 0, 2, 0}}, {4, {0, 2, 0, 0, 0}}};

// Stands in for the application's geometry callback: the engine calls it with a part name and it
// answers through the drawing calls. The name "disc" gives one circle, while other names give the
// outline, two holes and a lead.
int partGeometry(const char* name, nestErrorCB)
{
    ++fetches;
    NDwgGeomStart();
    NDwgProfsStart(0);
    if (std::string(name) == "disc") {
        NDwgClosedProfStart(1);
        NDwgAddCircle(5, 5, 2);
        NDwgClosedProfEnd();
        NDwgProfsEnd();
        return NDwgGeomEnd();
    }
    NDwgClosedProfStart(1);
    for (const given& g : outline) {
        // NDwgAddArc takes radians, but the read-back returns degrees, so the table can be
        // compared directly.
        if (g.type == 4) NDwgAddLine(g.v[0], g.v[1], g.v[2], g.v[3]);
        else NDwgAddArc(g.v[0], g.v[1], g.v[2], g.v[3], g.v[4] * std::numbers::pi / 180);
    }
    NDwgClosedProfEnd();
    NDwgClosedProfStart(0);
    NDwgAddCircle(3, 1, 0.5);
    NDwgClosedProfEnd();
    NDwgClosedProfStart(0); // a square given clockwise
    NDwgAddLine(1, 0.5, 1, 1.5);
    NDwgAddLine(1, 1.5, 2, 1.5);
    NDwgAddLine(2, 1.5, 2, 0.5);
    NDwgAddLine(2, 0.5, 1, 0.5);
    NDwgClosedProfEnd();
    NDwgProfsEnd();
    NDwgLeadinsStart(4, 12.25);
    NDwgAddLine(-1, 0, 0, 0);
    NDwgLeadinsEnd();
    return NDwgGeomEnd();
}

class DwgReadBack : public engineTest::openFixture {
protected:
    void SetUp() override
    {
        openFixture::SetUp();
        fetches = 0;
        // The callback has to be in place before a test asks for a part, since the drawing is
        // fetched on that request.
        engine.callbacks.newPartGeometry = partGeometry;
        ASSERT_EQ(NDwgStartGetGeom(), 1);
    }
    void TearDown() override
    {
        // Ending the read-back must bring the engine back to the open state before the base
        // fixture closes it.
        EXPECT_EQ(NDwgEndGetGeom(), 1);
        EXPECT_EQ(engine.state, zorafit::nestStateOpen);
        openFixture::TearDown();
    }
};

TEST_F(DwgReadBack, ReturnsEveryEntityInOrder)
{
    int count = 0;
    double box[4];
    ASSERT_EQ(NDwgStartGetGeomProfile("bracket", 0, &count, &box[0], &box[1], &box[2], &box[3]), 1);
    ASSERT_EQ(count, 4);
    // The box runs over all four profiles: the lead starts at x = -1, left of the outline, while
    // the arc about (6, 2) reaches x = 8.
    EXPECT_EQ(box[0], -1.0); // the lead counts too
    EXPECT_EQ(box[2], 8.0);
    EXPECT_EQ(box[3], 2.0);

    int kind = -9, n = 0, type = 0;
    ASSERT_EQ(NDwgGetGeomProfileEntities(0, &kind, &n), 1);
    EXPECT_EQ(kind, 1);
    ASSERT_EQ(n, static_cast<int>(outline.size()));
    for (int j = 0; j < n; ++j) {
        SCOPED_TRACE(j);
        const given& g = outline[static_cast<std::size_t>(j)];
        ASSERT_EQ(NDwgGetGeomProfileEntityType(0, j, &type), 1);
        ASSERT_EQ(type, g.type);
        // Zeroed so that the fifth value, which a line does not write, matches the 0 in the table.
        double v[5] = {};
        if (type == 4) NDwgGetGeomProfileEntityLine(0, j, &v[0], &v[1], &v[2], &v[3]);
        else NDwgGetGeomProfileEntityArc(0, j, &v[0], &v[1], &v[2], &v[3], &v[4]);
        for (int k = 0; k < 5; ++k) EXPECT_NEAR(v[k], g.v[k], 1e-12) << k;
    }

    double c[3];
    NDwgGetGeomProfileEntities(1, &kind, &n);
    EXPECT_EQ(kind, 0);
    NDwgGetGeomProfileEntityType(1, 0, &type);
    EXPECT_EQ(type, 5);
    NDwgGetGeomProfileEntityCircle(1, 0, &c[0], &c[1], &c[2]);
    EXPECT_EQ(c[2], 0.5);

    // The clockwise square comes back counter-clockwise, starting with its reversed last line.
    double l[4];
    // The last line given ran from (2, 0.5) to (1, 0.5). Turning the loop reverses both the order
    // and the direction, so it comes first, from (1, 0.5) to (2, 0.5).
    NDwgGetGeomProfileEntityLine(2, 0, &l[0], &l[1], &l[2], &l[3]);
    EXPECT_EQ(l[0], 1.0);
    EXPECT_EQ(l[1], 0.5);
    EXPECT_EQ(l[2], 2.0);
    EXPECT_EQ(l[3], 0.5);

    double angle = 0;
    // Profile 0 is a boundary and has no lead angle, so the call answers 0.
    EXPECT_EQ(NDwgGetLeadProfileAngle(0, &angle), 0);
    EXPECT_EQ(angle, 0.0);
    EXPECT_EQ(NDwgGetLeadProfileAngle(3, &angle), 1);
    EXPECT_EQ(angle, 12.25);

    // Out of range: nothing read, nothing written.
    EXPECT_EQ(NDwgGetGeomProfileEntities(4, &kind, &n), 0);
    EXPECT_EQ(NDwgGetGeomProfileEntityType(0, 4, &type), 0);
    EXPECT_EQ(NDwgEndGetGeomProfile(), 1);
}

// The second request for the same part is answered from the stored drawing, yet its journal line
// still carries the count and box. A circle at (5, 5) with radius 2 gives the box from 3 to 7.
TEST_F(DwgReadBack, SameNameFetchesOnceAndJournalsTheSameLine)
{
    int count = 0;
    double b[4];
    std::string first = journalAfter([&] { NDwgStartGetGeomProfile("disc", 7, &count, &b[0], &b[1], &b[2], &b[3]); });
    std::string second = journalAfter([&] { NDwgStartGetGeomProfile("disc", 7, &count, &b[0], &b[1], &b[2], &b[3]); });
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(b[0], 3.0);
    EXPECT_EQ(b[1], 3.0);
    EXPECT_EQ(b[2], 7.0);
    EXPECT_EQ(b[3], 7.0);
    EXPECT_NE(second.find("NDwgStartGetGeomProfile(disc, 7, 1, 3.000000, 3.000000, 7.000000, 7.000000);"),
              std::string::npos);
    EXPECT_NE(first.find("NDwgStartGetGeomProfile(disc, 7, 1"), std::string::npos);
}

TEST_F(DwgReadBack, MissingDrawingGivesZeroAndWrongStateMinusOne)
{
    // Without a callback there is nowhere to get the unknown part from, which gives 0 and message
    // 609.
    engine.callbacks.newPartGeometry = nullptr;
    int count = -1;
    EXPECT_EQ(NDwgStartGetGeomProfile("ghost", 0, &count, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(errors().back().number, 609);
    engine.state = zorafit::nestStateOpen;
    EXPECT_EQ(NDwgStartGetGeomProfile("ghost", 0, &count, nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(errors().back().number, 17);
    // Put back because TearDown ends the read-back and expects that to succeed.
    engine.state = zorafit::nestStateOrder;
}

TEST_F(DwgReadBack, DebugStringWritesOnlyWithTheJournalOn)
{
    std::string text = journalAfter([] { EXPECT_EQ(NDebugString("mark", 3, 1.5), 1); });
    EXPECT_EQ(text, "-------------------- Debug String ----------------\nmark\t3\t1.500000\n");
    engine.journal.on = 0;
    // The result is 1 with the journal off as well, so it does not say that anything was written.
    EXPECT_EQ(NDebugString("mark", 3, 1.5), 1);
}

} // namespace
