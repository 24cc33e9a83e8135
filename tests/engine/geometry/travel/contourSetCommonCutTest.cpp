/*
 * Checks that a second part is slid onto a first until they touch, and that the edge pieces they
 * then share are reported. Both outlines are built as drawings, a mode picks the slide, and the
 * result is read from a contourCommonCut: the signed slide, the shared length and the pieces.
 */
#include "engine/geometry/travel/contourSetCommonCut.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/engine/geometry/travel/travelFixtures.h"

using namespace zorafit;

namespace {

using travelTest::square;

nestDrawing drawingOf(const std::vector<profileEntity>& outline) { return travelTest::drawingOf({outline}); }

// The second copy slides onto the first, from either side, and the two outlines then share the
// pieces of their facing edges; copies that meet at a point, or never, share no cut.
TEST(ContourSetCommonCut, TheSecondCopySlidesOntoTheFirstAndSharesItsFacingEdges)
{
    struct row {
        const char* what;
        std::vector<profileEntity> second;
        int mode;
        int found;
        double overlap, length;
    };
    const std::vector<profileEntity> wedge = {engineTest::line(2, 5, 5, 8), engineTest::line(5, 8, -1, 8),
                                              engineTest::line(-1, 8, 2, 5)};
    // The first square covers 0 to 4 on both axes. The square at 6 has to come back 2 and gives 2,
    // while the one ending at -3 has to go forward 3 and gives -3. Raised by 1, the sides share
    // only y from 1 to 4, so the length is 3.
    const row rows[] = {
        {"beside, 2 apart", square(6, 0, 4), commonCutSideBySide, 1, 2.0, 4.0},
        {"beside, raised by 1", square(6, 1, 4), commonCutSideBySide, 1, 2.0, 3.0},
        {"before the first", square(-7, 0, 4), commonCutSideBySide, 1, -3.0, 4.0},
        {"above, 1 apart", square(0, 5, 4), commonCutStacked, 1, 1.0, 4.0},
        {"above, a larger plate", square(-2, 6, 8), commonCutStacked, 1, 2.0, 4.0},
        {"a wedge's tip on the top edge", wedge, commonCutStacked, 0, 0.0, 0.0},
        {"out of the slide's way", square(6, 10, 4), commonCutSideBySide, 0, 0.0, 0.0},
        {"no such slide", square(6, 0, 4), 3, 0, 0.0, 0.0},
    };
    const nestDrawing first = drawingOf(square(0, 0, 4));
    for (const row& r : rows) {
        contourCommonCut cut;
        EXPECT_EQ(contourSetBuildForPart(first, drawingOf(r.second), r.mode, cut), r.found) << r.what;
        EXPECT_NEAR(cut.overlap, r.overlap, 1e-9) << r.what;
        EXPECT_NEAR(cut.length, r.length, 1e-9) << r.what;
        EXPECT_EQ(cut.pieces.size(), r.found ? 1u : 0u) << r.what;
    }
}

// A lead profile takes no part: it neither stops the slide nor counts as cut.
TEST(ContourSetCommonCut, LeadProfilesAreLeftOut)
{
    nestDrawing first = drawingOf(square(0, 0, 4));
    auto lead = std::make_unique<profileEntityList>(10, 100);
    // This lead lies in the gap at y = 1; if it counted, the square at 6 would stop at 5.5, after
    // 0.5 instead of 2.
    lead->append(engineTest::line(4.5, 1, 5.5, 1));
    first.append(engineTest::profile(profileLeads, std::move(lead)));
    contourCommonCut cut;
    ASSERT_EQ(contourSetBuildForPart(first, drawingOf(square(6, 0, 4)), commonCutSideBySide, cut), 1);
    EXPECT_NEAR(cut.overlap, 2.0, 1e-9);
    ASSERT_EQ(cut.pieces.size(), 1u);
    const profileEntity& piece = cut.pieces[0].entity;
    // The shared piece lies on the first part's right side, x = 4, where the second arrives.
    EXPECT_NEAR(piece.lineStart().x, 4.0, 1e-9);
    EXPECT_NEAR(piece.lineEnd().x, 4.0, 1e-9);
}

} // namespace
