// The part facts read off a fetched drawing.

#include "engine/profiles/prep/prepScanDrawingFlags.h"

#include <gtest/gtest.h>

#include "tests/engine/support/entityBuilders.h"

using namespace zorafit;

namespace {

// Holds one example of what the scan looks for: two holes, one punch and one lead profile beside a
// plain boundary. The expected hole count of 2 shows that neither the punch nor the leads are
// counted as holes.
nestDrawing sample()
{
    nestDrawing d(10, 10);
    auto add = [&](int kind, int punch, int inputType) {
        nestPartProfile p =
            engineTest::profile(static_cast<std::int16_t>(kind), engineTest::entities({engineTest::circle(0, 0, 1)}));
        p.punch = static_cast<std::int16_t>(punch);
        p.inputType = static_cast<std::int16_t>(inputType);
        d.append(std::move(p));
    };
    add(profileBoundary, 0, 1);
    add(profileHole, 0, 0);
    add(profileHole, 0, 0);
    add(profileBoundary, 1, 2); // a punch
    add(profileAngleLeads, 0, 4);
    return d;
}

TEST(PrepScanDrawingFlags, PunchesLeadsAndHolesUnlessTheUserClusterShowsThemNot)
{
    struct flagCase {
        int clusterKind;
        int skip;
        // A user cluster hides all three facts while skip is 0; with skip at 1 it is scanned like
        // other parts.
        int expectPunch, expectLeads, expectHoles;
    } cases[] = {{0, 0, 1, 1, 2}, {clusterKindUser, 0, 0, 0, 0}, {clusterKindUser, 1, 1, 1, 2}};
    nestDrawing drawing = sample();
    for (const flagCase& c : cases) {
        // A new part is needed per row, because flags already set would survive into the row that
        // expects zeros.
        partToBeNested part;
        part.cluster = std::make_unique<partClusterInfo>();
        part.cluster->kind = c.clusterKind;
        part.skip = c.skip;
        EXPECT_EQ(prepScanDrawingFlags(part, drawing), 1);
        EXPECT_EQ(part.hasPunchProfiles, c.expectPunch) << c.clusterKind << " " << c.skip;
        EXPECT_EQ(part.hasLeadProfiles, c.expectLeads);
        EXPECT_EQ(part.holeCount, c.expectHoles);
    }
}

TEST(PrepScanDrawingFlags, FlagsOnceSetStaySetButTheHoleCountIsNew)
{
    partToBeNested part;
    part.hasPunchProfiles = 1;
    // The old count of 9 must be replaced and not added to, so a drawing without holes brings it
    // to 0, while the punch flag stays at 1.
    part.holeCount = 9;
    nestDrawing plain(10, 10);
    plain.append(engineTest::profile(profileBoundary, engineTest::entities({engineTest::circle(0, 0, 1)})));
    prepScanDrawingFlags(part, plain);
    EXPECT_EQ(part.hasPunchProfiles, 1);
    EXPECT_EQ(part.holeCount, 0);
}

} // namespace
