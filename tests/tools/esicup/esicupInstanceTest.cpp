/*
 * Checks how instance text turns into an instance: well-formed JSON is read into its values,
 * repeated outline points vanish, and malformed input is refused with an exact message. Most cases
 * feed JSON literals to readInstance; readInstanceFile is tried on a path that does not exist and
 * on a benchmark file, if one is found. The tests hold their own output objects, so they can run
 * in any order.
 */
#include "tools/esicup/esicupInstance.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace tarnex::esicup;

namespace {

// The second item has id 7 at index 1, so mixing up id and position would show. It also writes its
// angle and coordinates without a decimal point, which must still arrive as doubles.
const char* const twoItems = R"({"name": "two", "strip_height": 10.0, "items": [
 {"id": 0, "demand": 2, "allowed_orientations": [0.0, 180.0],
  "shape": {"type": "simple_polygon", "data": [[0.0, 0.0], [4.0, 0.0], [4.0, 3.0], [0.0, 3.0]]}},
 {"id": 7, "demand": 1, "allowed_orientations": [90],
  "shape": {"type": "simple_polygon", "data": [[0, 0], [2, 0], [1, 2]]}}]})";

TEST(EsicupInstance, ReadsTheItemsTheirDemandsOrientationsAndOutlines)
{
    instance read;
    std::string error;
    ASSERT_TRUE(readInstance(twoItems, read, error)) << error;
    EXPECT_EQ(read.name, "two");
    EXPECT_EQ(read.stripHeight, 10.0);
    ASSERT_EQ(read.items.size(), 2u);
    // Demands are added up, not item types: 2 + 1 = 3 pieces from two entries.
    EXPECT_EQ(read.itemCount(), 3);
    EXPECT_EQ(read.items[0].orientations, (std::vector<double>{0.0, 180.0}));
    ASSERT_EQ(read.items[0].polygon.size(), 4u);
    // The third corner has different x and y, so swapped coordinates would be noticed.
    EXPECT_EQ(read.items[0].polygon[2], (std::pair<double, double>{4.0, 3.0}));
    EXPECT_EQ(read.items[1].id, 7);
    EXPECT_EQ(read.items[1].orientations, std::vector<double>{90.0});
}

// Five points must shrink to three: the second (2,0) equals its predecessor and is skipped, and
// the final (0,0) equals the first and is taken off the end.
TEST(EsicupInstance, DropsRepeatedPointsAndTheClosingPoint)
{
    // The shared instances close their polygons with the first point again.
    const char* const closed = R"({"strip_height": 5, "items": [{"id": 0, "demand": 1, "allowed_orientations": [0],
        "shape": {"type": "simple_polygon", "data": [[0,0],[2,0],[2,0],[0,2],[0,0]]}}]})";
    instance read;
    std::string error;
    ASSERT_TRUE(readInstance(closed, read, error)) << error;
    ASSERT_EQ(read.items.size(), 1u);
    EXPECT_EQ(read.items[0].polygon, (std::vector<std::pair<double, double>>{{0.0, 0.0}, {2.0, 0.0}, {0.0, 2.0}}));
}

// Walks through the ways a text can be refused and compares the whole message, so rewording one in
// the reader means changing it here too. Text that does not parse gets its own sentence; the other
// failures share a prefix followed by the reason.
TEST(EsicupInstance, RefusesWhatIsNotOfTheForm)
{
    struct testCase {
        const char* text;
        const char* error;
    };
    // "item 0" in these messages is the position in the list, not the id. The triangle
    // [0,0],[1,0],[0,0] has three points as written but two once the closing one is removed, so it
    // is refused like the two-point outline.
    const testCase cases[] = {
        {"{\"strip_height\": 1,", "The instance is not valid JSON."},
        {"[1, 2]", "The instance cannot be read: the instance is not an object."},
        {R"({"items": []})", "The instance cannot be read: the instance: \"strip_height\" is missing."},
        {R"({"strip_height": -2, "items": []})", "The instance cannot be read: the strip height is not positive."},
        {R"({"strip_height": 2, "items": {}})", "The instance cannot be read: the items are not a list."},
        {R"({"strip_height": 2, "items": [{"id": 0, "demand": -1, "allowed_orientations": [0],
            "shape": {"type": "simple_polygon", "data": [[0,0],[1,0],[0,1]]}}]})",
         "The instance cannot be read: item 0 has a negative demand."},
        {R"({"strip_height": 2, "items": [{"id": 0, "demand": 1.5, "allowed_orientations": [0],
            "shape": {"type": "simple_polygon", "data": [[0,0],[1,0],[0,1]]}}]})",
         "The instance cannot be read: item 0 demand is not a whole number."},
        {R"({"strip_height": 2, "items": [{"id": 0, "demand": 1, "allowed_orientations": [0],
            "shape": {"type": "simple_polygon", "data": [[0,0],[1,0]]}}]})",
         "The instance cannot be read: item 0: the polygon has fewer than three points."},
        {R"({"strip_height": 2, "items": [{"id": 0, "demand": 1, "allowed_orientations": [0],
            "shape": {"type": "simple_polygon", "data": [[0,0],[1,0],[0,0]]}}]})",
         "The instance cannot be read: item 0: the polygon has fewer than three points."},
        {R"({"strip_height": 2, "items": [{"id": 0, "demand": 1, "allowed_orientations": [0],
            "shape": {"type": "multi_polygon", "data": [[0,0],[1,0],[0,1]]}}]})",
         "The instance cannot be read: item 0: the shape is not a simple polygon."},
        {R"({"strip_height": 2, "items": [{"id": 0, "demand": 1, "allowed_orientations": [],
            "shape": {"type": "simple_polygon", "data": [[0,0],[1,0],[0,1]]}}]})",
         "The instance cannot be read: item 0: the allowed orientations are not a list of angles."},
        {R"({"strip_height": 2, "items": [{"id": 0, "demand": 1, "allowed_orientations": [0],
            "shape": {"type": "simple_polygon", "data": [[0,0],[1,"x"],[0,1]]}}]})",
         "The instance cannot be read: item 0 y is not a number."},
    };
    for (const testCase& c : cases) {
        instance read;
        // Leftover content shows that a failed read empties the output instead of leaving the
        // earlier instance or half of the new one in place.
        read.name = "left over";
        std::string error;
        EXPECT_FALSE(readInstance(c.text, read, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_TRUE(read.items.empty());
        EXPECT_TRUE(read.name.empty());
    }
    // A file that cannot be opened is reported with its path, before any parsing takes place.
    instance read;
    std::string error;
    EXPECT_FALSE(readInstanceFile("/nonexistent/shirts.json", read, error));
    EXPECT_EQ(error, "The instance file /nonexistent/shirts.json cannot be opened.");
}

TEST(EsicupInstance, ReadsTheSharedBenchmarkInstances)
{
    // Beside the repository, as in the benchmarks; TARNEX_BENCH_DATA names another place.
    const char* given = std::getenv("TARNEX_BENCH_DATA");
    // The variable replaces the folder that holds the benchmarks, not the file itself: "esicup" is
    // appended in both cases.
    const std::filesystem::path folder =
        (given ? std::filesystem::path(given) : std::filesystem::path(TARNEX_TEST_DATA) / "../../../shared/bench") /
        "esicup";
    // The data may be absent on a machine, so the test skips rather than fails.
    if (!std::filesystem::exists(folder / "shirts.json"))
        GTEST_SKIP() << "no shared benchmark instances here";
    instance read;
    std::string error;
    ASSERT_TRUE(readInstanceFile((folder / "shirts.json").string(), read, error)) << error;
    // The sum of the demands over the item types, as itemCount gives it.
    EXPECT_EQ(read.itemCount(), 99);
    EXPECT_EQ(read.stripHeight, 40.0);
    for (const item& i : read.items)
        EXPECT_EQ(i.orientations, (std::vector<double>{0.0, 180.0}));
}

} // namespace
