/*
 * Checks the spatial index against a plain scan of the same boxes. Seeded generators make the
 * boxes and query areas, so a failure repeats on the next run with the same library. Each index is
 * built once and then queried, and its ids must equal the scan's exactly, order included.
 */
#include "platform/draw/SpatialIndex.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace tarnex::draw;

namespace {

// Boxes of every size, a few empty, over a 1000 by 600 area.
std::vector<CBox> RandomBoxes(unsigned seed, int count)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> x(-50, 1000), y(-50, 600), small(0, 3), large(0, 400);
    std::vector<CBox> boxes;
    for (int i = 0; i < count; ++i) {
        const double x0 = x(random), y0 = y(random);
        const double w = i % 17 == 0 ? large(random) : small(random), h = i % 13 == 0 ? large(random) : small(random);
        // Index 0 is a multiple of 29, so a set of one box holds just an empty one.
        boxes.push_back(i % 29 == 0 ? CBox{} : CBox{x0, y0, x0 + w, y0 + h});
    }
    return boxes;
}

// Walks the boxes in order, so the expected ids ascend and a vector comparison also checks their
// order.
std::vector<uint32_t> BruteForce(const std::vector<CBox>& boxes, const CBox& area)
{
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < boxes.size(); ++i)
        if (!boxes[i].IsEmpty() && boxes[i].Meets(area))
            ids.push_back(i);
    return ids;
}

} // namespace

TEST(CSpatialIndex, FindsWhatATestOfEveryBoxFindsInTheOrderGiven)
{
    for (int count : {1, 15, 16, 17, 300, 5000}) {
        const std::vector<CBox> boxes = RandomBoxes(unsigned(count), count);
        CSpatialIndex index;
        index.Build(boxes);
        std::mt19937 random(99);
        std::uniform_real_distribution<double> x(-100, 1100), y(-100, 700), size(0, 500);
        // Shared by all queries of an index, so Query must replace what the last one left.
        std::vector<uint32_t> found;
        for (int q = 0; q < 200; ++q) {
            const double x0 = x(random), y0 = y(random);
            // Strips of no width as well: a view's edge.
            const CBox area{x0, y0, x0 + (q % 7 == 0 ? 0 : size(random)), y0 + size(random)};
            index.Query(area, found);
            ASSERT_EQ(found, BruteForce(boxes, area)) << count << " boxes, area " << q;
        }
    }
}

TEST(CSpatialIndex, AnAreaHoldingEverythingFindsEveryBoxThatIsNotEmpty)
{
    const std::vector<CBox> boxes = RandomBoxes(5, 1000);
    CSpatialIndex index;
    index.Build(boxes);
    std::vector<uint32_t> found;
    index.Query({-1e9, -1e9, 1e9, 1e9}, found);
    EXPECT_EQ(found, BruteForce(boxes, {-1e9, -1e9, 1e9, 1e9}));
    // Empty boxes count towards the size though no query returns them: 35 of these 1000 (0, 29,
    // ... 986).
    EXPECT_EQ(index.Size(), 1000u);
    // The vector still holds the previous ids here, so this also shows that they are cleared.
    index.Query(CBox{}, found);
    EXPECT_TRUE(found.empty()) << "an empty area meets nothing";

    CSpatialIndex none;
    none.Build({CBox{}, CBox{}});
    none.Query({-1e9, -1e9, 1e9, 1e9}, found);
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(none.Bounds().IsEmpty());
}
