/*
 * Checks the part utility block, which compares two named parts by overlap, relation, distance and
 * closest points, and measures a single one. The tests put squares into a shared map, and the
 * engine asks for them by name through the geometry callback, which draws them with the NDwg
 * calls. A block runs from NPartUtilityStart through NPartSetPartNames and the inquiries to
 * NPartUtilityEnd, which gives back the earlier state. The map and the fetch counter outlive a
 * test, so SetUp clears both.
 */
#include "engine/api/zorafit.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/engine/support/openEngineFixture.h"
#include "tests/engine/support/reportNumbers.h"

using namespace engineTest;

namespace {

// The parts the geometry callback draws: squares at their places, a plate with a hole, a disc.
struct square {
    // The corner with the smallest coordinates and the edge length; the square extends from there
    // to x + side and y + side.
    double x, y, side;
};
struct part {
    std::vector<square> boundaries;
    std::vector<square> holes;
};
// Shared between the tests and the callback, which is a plain function and can reach no fixture
// member.
std::map<std::string, part>& parts()
{
    static std::map<std::string, part> all;
    return all;
}
// Counts each request for a drawing, including those for unknown names, so tests can tell when the
// engine asks again.
int fetches = 0;

// The four lines run counterclockwise, each starting where the last one ended, so that the profile
// closes.
void addSquare(const square& s)
{
    NDwgAddLine(s.x, s.y, s.x + s.side, s.y);
    NDwgAddLine(s.x + s.side, s.y, s.x + s.side, s.y + s.side);
    NDwgAddLine(s.x + s.side, s.y + s.side, s.x, s.y + s.side);
    NDwgAddLine(s.x, s.y + s.side, s.x, s.y);
}

// Returns 0 for an unknown name before any geometry is started. For a known one the outlines come
// before the holes, told apart by the flag given to NDwgClosedProfStart: 1 for an outline, 0 for a
// hole.
int drawPart(const char* name, nestErrorCB)
{
    ++fetches;
    auto found = parts().find(name);
    if (found == parts().end()) return 0;
    NDwgGeomStart();
    NDwgProfsStart(0);
    for (const square& s : found->second.boundaries) {
        NDwgClosedProfStart(1);
        addSquare(s);
        NDwgClosedProfEnd();
    }
    for (const square& s : found->second.holes) {
        NDwgClosedProfStart(0);
        addSquare(s);
        NDwgClosedProfEnd();
    }
    NDwgProfsEnd();
    return NDwgGeomEnd();
}

class PartUtility : public openFixture {
protected:
    // Callbacks are registered between their own start and end calls once the base has opened the
    // engine. The error list is cleared last, so that tests count their own messages alone.
    void SetUp() override
    {
        openFixture::SetUp();
        parts().clear();
        fetches = 0;
        NStartSettingCallBacks();
        NSetErrorHandlerCB(recordError);
        NSetNewPartGeomHandleCB(drawPart);
        NEndSettingCallBacks();
        errors().clear();
    }

    // Runs a complete utility block for one pair and returns the overlap code. Both map entries
    // are overwritten each time, so successive pairs don't mix.
    int overlapOf(const part& a, const part& b)
    {
        parts()["overlap1"] = a;
        parts()["overlap2"] = b;
        EXPECT_EQ(NPartUtilityStart(), 1);
        EXPECT_EQ(NPartSetPartNames("overlap1", "overlap2"), 1);
        int code = -1;
        EXPECT_EQ(NPartInqOverlap(&code), 1);
        NPartUtilityEnd();
        return code;
    }

    std::vector<int> numbers() const { return reportedNumbers(); }
};

// A 10 by 10 outline with a 6 by 6 hole from 2 to 8: area 100 - 36 = 64. A unit square at (4, 4)
// lies clear inside the hole.
const part plate{{{0, 0, 10}}, {{2, 2, 6}}};

} // namespace

// The code depends on the order of the parts: a part lying in the other's hole gives 2 when it is
// the second and 1 when it is the first.
TEST_F(PartUtility, HostOverlapCheckOfTwoPlacedInstances)
{
    struct row {
        const char* what;
        part a, b;
        int code;
    } rows[] = {
        {"overlapping", {{{0, 0, 2}}, {}}, {{{1, 1.5, 2}}, {}}, 5},
        {"sharing an edge", {{{0, 0, 1}}, {}}, {{{1, 0, 1}}, {}}, 6},
        {"apart", {{{0, 0, 1}}, {}}, {{{3, 0, 1}}, {}}, 4},
        {"second in the first's hole", plate, {{{4, 4, 1}}, {}}, 2},
        {"first in the second's hole", {{{4, 4, 1}}, {}}, plate, 1},
    };
    for (const row& r : rows) EXPECT_EQ(overlapOf(r.a, r.b), r.code) << r.what;
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(engine.state, zorafit::nestStateOpen);
}

TEST_F(PartUtility, InquiriesMeasureAndFetchTheDrawingsEveryTime)
{
    // Part a covers x 0 to 1 and b covers x 3 to 4, a gap of 2 along x. In y they share 0.5 to 1,
    // so they face each other along x alone.
    parts()["a"] = {{{0, 0, 1}}, {}};
    parts()["b"] = {{{3, 0.5, 1}}, {}};
    ASSERT_EQ(NPartUtilityStart(), 1);
    EXPECT_EQ(engine.state, zorafit::nestStatePartUtility);
    ASSERT_EQ(NPartSetPartNames("a", "b"), 1);

    int code = 0;
    EXPECT_EQ(NPartInqRelation(&code), 1);
    EXPECT_EQ(code, 4);
    double d = -1;
    EXPECT_EQ(NPartInqDistance(3, &d), 1);
    EXPECT_NEAR(d, 2, 1e-9);
    // The result is more than a success flag: for the same distance of 2, mode 1 returns 2 and
    // mode 3 returns 1.
    EXPECT_EQ(NPartInqDistance(1, &d), 2);
    EXPECT_NEAR(d, 2, 1e-9);
    EXPECT_EQ(NPartInqDistance(2, &d), 0); // they do not face each other along y
    EXPECT_EQ(d, 0.0);
    double x1 = 9, y1 = 9, x2 = 9, y2 = 9;
    EXPECT_EQ(NPartInqClosestPoints(3, &d, &x1, &y1, &x2, &y2), 1);
    EXPECT_NEAR(x1, 1, 1e-9);
    EXPECT_NEAR(x2, 3, 1e-9);
    // Five inquiries so far with two drawings each: nothing is kept between calls, which is why
    // the map can be changed in mid-block below.
    EXPECT_EQ(fetches, 10);

    // Touching parts write no points of their own: the earlier measure's must not show through.
    parts()["b"] = {{{1, 0, 1}}, {}};
    EXPECT_EQ(NPartInqClosestPoints(3, &d, &x1, &y1, &x2, &y2), 1);
    EXPECT_EQ(d, 0.0);
    EXPECT_EQ(x1, 0.0);
    EXPECT_EQ(x2, 0.0);
    EXPECT_EQ(NPartInqRelation(&code), 1);
    // Touching is 3 for the relation inquiry, while the overlap inquiry answers 6 for parts that
    // share an edge; the two code sets aren't interchangeable.
    EXPECT_EQ(code, 3);

    double largest = 0, net = 0, length = 0;
    parts()["plate"] = plate;
    EXPECT_EQ(NPartInqProperties("plate", &largest, &net, &length), 1);
    EXPECT_NEAR(largest, 100, 1e-9);
    EXPECT_NEAR(net, 64, 1e-9);
    // The length is that of the outline, 4 times 10; the hole's 24 isn't included.
    EXPECT_NEAR(length, 40, 1e-9);
    NPartUtilityEnd();
    EXPECT_TRUE(errors().empty());
}

TEST_F(PartUtility, AMissingDrawingIsReportedTwiceAndAnswersZero)
{
    parts()["a"] = {{{0, 0, 1}}, {}};
    ASSERT_EQ(NPartUtilityStart(), 1);
    NPartSetPartNames("a", "missing");
    int code = 7;
    EXPECT_EQ(NPartInqOverlap(&code), 0);
    // The 7 is overwritten with 0, so after a failure the code is defined but means nothing
    // without the result.
    EXPECT_EQ(code, 0);
    EXPECT_EQ(numbers(), (std::vector<int>{609, 609}));
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_NE(errors()[1].text.find("missing"), std::string::npos);
    EXPECT_EQ(errors()[1].severity, 1);
    EXPECT_EQ(errors()[1].outputMode, 3);

    // The second part is not fetched when the first fails.
    errors().clear();
    fetches = 0;
    NPartSetPartNames("missing", "a");
    double d = 5;
    EXPECT_EQ(NPartInqDistance(3, &d), 0);
    EXPECT_EQ(d, 0.0);
    // One fetch for the missing first part, and still two messages, so the second message isn't a
    // failed fetch of the other part.
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(numbers(), (std::vector<int>{609, 609}));

    errors().clear();
    double x1 = 9, a = 9, n = 9, l = 9;
    EXPECT_EQ(NPartInqClosestPoints(3, &d, &x1, nullptr, nullptr, nullptr), 0);
    // Closest points and properties leave these outputs alone on failure, unlike the distance and
    // overlap inquiries, which write 0.
    EXPECT_EQ(x1, 9.0);
    EXPECT_EQ(NPartInqProperties("missing", &a, &n, &l), 0);
    EXPECT_EQ(a, 9.0);
    NPartUtilityEnd();
}

TEST_F(PartUtility, WrongStatesAreRefused)
{
    int code = 0;
    double d = 0;
    // The calls run while the array is being filled. A braced list is evaluated from left to
    // right, so the messages arrive in the order of the rows.
    struct row {
        const char* what;
        int result;
        int message;
    } rows[] = {
        {"names outside the block", NPartSetPartNames("a", "b"), 26},
        {"distance outside the block", NPartInqDistance(3, &d), 28},
        {"closest points outside the block", NPartInqClosestPoints(3, &d, nullptr, nullptr, nullptr, nullptr), 28},
        {"relation outside the block", NPartInqRelation(&code), 27},
        {"overlap outside the block", NPartInqOverlap(&code), 27},
        {"properties outside the block", NPartInqProperties("a", &d, &d, &d), 39},
    };
    for (const row& r : rows) {
        EXPECT_EQ(r.result, -1) << r.what;
    }
    EXPECT_EQ(numbers(), (std::vector<int>{26, 28, 28, 27, 27, 39}));

    // A start refused in another state still stores that state, which the end gives back.
    errors().clear();
    engine.state = zorafit::nestStateOrder;
    EXPECT_EQ(NPartUtilityStart(), -1);
    EXPECT_EQ(numbers(), (std::vector<int>{26}));
    // Changed between start and end, so that the order state seen afterwards can only come from
    // what the start had stored.
    engine.state = zorafit::nestStateOpen;
    NPartUtilityEnd();
    EXPECT_EQ(engine.state, zorafit::nestStateOrder);
}

TEST_F(PartUtility, ScriptSettingsInTheParameterBlock)
{
    EXPECT_EQ(NSetSCRGenerateParams(1, folder.c_str()), -1);
    EXPECT_EQ(numbers(), (std::vector<int>{1002}));
    errors().clear();
    ASSERT_EQ(NStartSetParams(), 1);
    // A folder below the test's own one; after the call it must exist as a directory.
    std::string scripts = (folder / "scripts").string();
    EXPECT_EQ(NSetSCRGenerateParams(3, scripts.c_str()), 1);
    EXPECT_TRUE(std::filesystem::is_directory(scripts));
    EXPECT_TRUE(errors().empty());
    // A null folder is reported with 1032, yet the call returns 1, so the result doesn't reveal
    // it.
    EXPECT_EQ(NSetSCRGenerateParams(1, nullptr), 1);
    EXPECT_EQ(numbers(), (std::vector<int>{1032}));
}

TEST_F(PartUtility, JournalLinesOfTheBlock)
{
    std::string text = journalAfter([] {
        NPartUtilityStart();
        NPartSetPartNames("overlap1", "overlap2");
        NPartUtilityEnd();
    });
    // Each call opens with its own banner line, and the names are written one per line after the
    // call that sets them.
    EXPECT_EQ(text, "-------------------- API BEGIN ----------------\nNPartUtilityStart\n"
                    "-------------------- API BEGIN ----------------\nNPartSetPartNames\n"
                    " Part1Name : overlap1\n Part2Name : overlap2\n"
                    "-------------------- API BEGIN ----------------\nNPartUtilityEnd\n");
}
