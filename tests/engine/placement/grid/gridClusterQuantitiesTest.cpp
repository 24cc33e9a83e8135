/*
 * Runs a table of minimum and maximum copy counts through gridClusterQuantities and checks the
 * cluster counts it returns, together with the error it reports when the minimum cannot be met.
 */
#include "engine/profiles/parts/gridClusterQuantities.h"

#include "tests/engine/support/engineTestFixture.h"

#include <gtest/gtest.h>

namespace zorafit {
namespace {

class GridClusterQuantities : public engineTest::fixture {
protected:
    // Reported errors go to the recorder, which is where the test reads them back through
    // errors().
    GridClusterQuantities() { engine.callbacks.error = engineTest::recordError; }
};

TEST_F(GridClusterQuantities, MinimumRoundsUpToWholeClustersOrWarns)
{
    struct quantityCase {
        int minimum, maximum, copies;
        // The first two are counted in clusters, copiesShort in single copies: 100000 wanted less
        // 32767 clusters of 2 leaves 34466.
        int clusters, most, copiesShort;
    };
    const quantityCase cases[] = {
        {6, 10, 2, 3, 5, 0},
        {7, 10, 2, 4, 5, 0}, // the seventh copy takes a cluster the maximum has room for
        {7, 8, 2, 4, 4, 0},
        {7, 7, 2, 3, 3, 1}, // no room: three pairs and one copy short
        {5, 5, 3, 1, 1, 2},
        {4, 4, 1, 4, 4, 0},
        {0, 4, 2, 0, 2, 0},
        {100000, 100000, 1, 32767, 32767, 67233}, // past the largest count
        {100000, 200000, 2, 32767, 32767 + 32767, 34466},
    };
    for (const quantityCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << " " << c.maximum << " " << c.copies);
        // All cases share one fixture, so an earlier case's warning would upset the count below.
        errors().clear();
        const gridClusterCounts counts = gridClusterQuantities("bracket", c.minimum, c.maximum, c.copies);
        EXPECT_EQ(counts.minimum, c.clusters);
        EXPECT_EQ(counts.maximum, c.most);
        EXPECT_EQ(counts.copiesShort, c.copiesShort);
        // Must be an assertion that stops the test, since front() on an empty list is undefined.
        ASSERT_EQ(errors().size(), c.copiesShort > 0 ? 1u : 0u);
        if (c.copiesShort > 0) {
            EXPECT_EQ(errors().front().number, 653);
            EXPECT_NE(errors().front().text.find("bracket"), std::string::npos);
            EXPECT_NE(errors().front().text.find(std::to_string(c.copiesShort) + " copies short"), std::string::npos);
        }
    }
}

} // namespace
} // namespace zorafit
