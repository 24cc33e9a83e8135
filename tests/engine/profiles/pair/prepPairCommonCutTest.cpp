#include "engine/profiles/pair/prepPairCommonCut.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/profiles/cellmap/cellMapTestSupport.h"

using namespace zorafit;

namespace {

// Reports the same overlap for every mode asked.
class fixedOverlap final : public prepPairSteps {
public:
    explicit fixedOverlap(double d) : d_(d) {}
    double commonCutOverlap(partToBeNested&, const nestDrawing&, const nestDrawing&, int mode) override
    {
        modes.push_back(mode);
        return d_;
    }
    std::vector<int> modes;

private:
    double d_;
};

TEST(PairCommonCut, TheSecondCopyClosesUpAlongItsArrangement)
{
    struct row {
        int kind, arrangement, commonEdge, exact;
        double d;
        std::vector<int> modes;
        double dx, dy;
        int arrangementAfter;
    };
    const row rows[] = {
        {1, 2, 0, 1, 0.5, {2}, 0.0, -0.5, 2},     // stacked: along y
        {3, 1, 0, 1, 0.5, {1}, -0.5, 0.0, 1},     // side by side: along x
        {7, 1, 0, 1, 0.5, {1, 2}, -0.5, -0.5, 2}, // an overlapping pair both ways, then stacked
        {12, 1, 0, 1, 0.5, {}, 0.0, 0.0, 1},      // interlocked rows keep their place
        {12, 1, 1, 1, 0.5, {1}, -0.5, 0.0, 1},    // unless cut on their common edge
        {3, 1, 1, 1, 5.0, {1}, -5.0, 0.0, 1},     // more than four cells onto a common edge's cut
        {3, 1, 0, 1, 5.0, {1}, -5.0, 0.0, 1},     // or onto a plain one
        {7, 2, 0, 1, 5.0, {2}, 0.0, 0.0, 2},      // nor along y for kind 7
        {3, 1, 0, 0, 0.5, {}, 0.0, 0.0, 1},       // without exact distance or common punch
    };
    nestDrawing offset(10, 100);
    offset.append(cellMapTest::rectangleProfile(0, 0, 4, 4));
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << r.kind << " arrangement " << r.arrangement << " edge "
                                        << r.commonEdge << " d " << r.d);
        partToBeNested part;
        part.commonEdge = r.commonEdge;
        part.cluster = std::make_unique<partClusterInfo>();
        clusterElement& element = *part.cluster->members.at(0);
        element.positions.assign(2, clusterElementPosn{});
        element.positions[1].x = 10.0;
        element.positions[1].y = 3.0;
        element.positions[1].angle = 180.0;
        cmapPrepParams run;
        run.exactDistance = r.exact;
        fixedOverlap steps(r.d);
        int arrangement = r.arrangement;
        prepPairCommonCut(part, run, offset, r.kind, arrangement, steps);
        EXPECT_EQ(steps.modes, r.modes);
        EXPECT_DOUBLE_EQ(element.positions[1].x, 10.0 + r.dx);
        EXPECT_DOUBLE_EQ(element.positions[1].y, 3.0 + r.dy);
        EXPECT_EQ(element.positions[0].x, 0.0);
        EXPECT_EQ(arrangement, r.arrangementAfter);
    }
}

} // namespace
