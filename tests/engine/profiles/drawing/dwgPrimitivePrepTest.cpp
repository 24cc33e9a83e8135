// Crossing primitives: the pieces taken off before the loop splitting, and the profiles the
// rebuild makes from a chain that crosses itself.

#include "engine/profiles/drawing/dwgPrimitivePrep.h"

#include <gtest/gtest.h>

#include "engine/api/zorafit.h"
#include "engine/geometry/primitives/geomMeasure.h"
#include "tests/engine/support/drawingFixture.h"
#include "tests/engine/support/entityBuilders.h"

using namespace zorafit;
using engineTest::line;

namespace {

std::unique_ptr<offSegmentList> segmentsOf(std::initializer_list<profileEntity> entities)
{
    auto list = offSegmentListNew(10, 100);
    for (const profileEntity& e : entities) {
        offSegment s;
        s.entity = e;
        // The box is derived from the entity, so it must be updated after the entity is set and
        // before the segment goes into the list.
        offSegmentUpdateBox(s);
        list->append(s);
    }
    return list;
}

class DwgPrimitivePrep : public engineTest::drawingFixture {
protected:
    // Sends lines as loose primitives and leaves the result in the fixture's drawing. Just the two
    // ends of an entity are passed on, so an arc given here would turn into a line. Starting the
    // geometry begins afresh, which the loops over modes rely on.
    void primitives(int mode, std::initializer_list<profileEntity> lines)
    {
        NDwgGeomStart();
        NDwgPrimsStart();
        NDwgSetIfIntersecting(mode);
        for (const profileEntity& e : lines)
            NDwgAddLine(e.lineStart().x, e.lineStart().y, e.lineEnd().x, e.lineEnd().y);
        // A failed assertion in a helper leaves the helper but not the test, which goes on to its
        // own checks.
        ASSERT_EQ(NDwgPrimsEnd(), 1);
    }
};

TEST(DwgSplitOffFreeSegments, PeelsOffASpikeButKeepsATJoint)
{
    // A spike from a corner meets the square only at its own end; a stem standing on the middle
    // of the bottom side ends inside it.
    auto square = {line(0, 0, 2, 0), line(2, 0, 2, 2), line(2, 2, 0, 2), line(0, 2, 0, 0)};
    struct pieceCase {
        profileEntity piece;
        // The third piece runs from y = -1 to y = 1 through the bottom side. Both its ends are
        // free, yet it stays, because it crosses the side at (1, 0) and still has to be cut there.
        int peeled;
    } cases[] = {{line(2, 2, 3, 3), 1}, {line(1, 0, 1, 1), 0}, {line(1, -1, 1, 1), 0}};
    for (const pieceCase& c : cases) {
        auto segments = segmentsOf(square);
        segments->append(*segmentsOf({c.piece})->at(0));
        // The square takes places 0 to 3, so the added piece is number 4. Its entry keeps that
        // number when the piece is peeled off and becomes -1 when it stays.
        std::vector<int> listed{4};
        auto leftovers = dwgSplitOffFreeSegments(*segments, listed);
        EXPECT_EQ(leftovers->count, c.peeled) << c.piece.lineStart().x << " " << c.piece.lineStart().y;
        EXPECT_EQ(listed[0], c.peeled ? 4 : -1);
    }
}

TEST(DwgPointInsideSegment, OnlyAwayFromTheEnds)
{
    auto segments = segmentsOf({line(0, 0, 2, 0)});
    EXPECT_EQ(dwgPointInsideSegment(*segments, {1, 0}), 1);
    EXPECT_EQ(dwgPointInsideSegment(*segments, {0.005, 0}), 0) << "within the connecting distance of the start";
    EXPECT_EQ(dwgPointInsideSegment(*segments, {1, 0.5}), 0);
}

TEST(DwgPruneFreeSegments, TakesOutADanglingChainOnePieceAtATime)
{
    auto segments = segmentsOf(
        {line(0, 0, 2, 0), line(2, 0, 2, 2), line(2, 2, 0, 2), line(0, 2, 0, 0), line(2, 2, 3, 3), line(3, 3, 4, 3)});
    // A pass takes only pieces that are free when it starts. The line to (4, 3) goes first, and
    // that frees the end at (3, 3) of the spike for the second pass. A caller has to repeat until
    // nothing comes back; the closed square of four is then left.
    auto first = dwgPruneFreeSegments(segments);
    ASSERT_EQ(first->count, 1);
    EXPECT_EQ(first->at(0)->lineEnd().x, 4.0) << "the free end first";
    auto second = dwgPruneFreeSegments(segments);
    ASSERT_EQ(second->count, 1);
    EXPECT_EQ(segments->count, 4);
    EXPECT_EQ(dwgPruneFreeSegments(segments)->count, 0);
}

TEST_F(DwgPrimitivePrep, BowTieIsCutAtItsCrossingIntoTwoCounterClockwiseLoops)
{
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        // The diagonals cross at (1, 1) and leave two triangles of base 2 and height 1, area 1
        // each. Followed as given, the right one runs clockwise and the left one
        // counter-clockwise, so two positive areas mean that one was turned.
        primitives(mode, {line(0, 0, 2, 2), line(2, 2, 2, 0), line(2, 0, 0, 2), line(0, 2, 0, 0)});
        ASSERT_EQ(drawing->count, 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(profileAt(i).kind, profileBoundary);
            EXPECT_EQ(profileAt(i).inputType, -1);
            EXPECT_NEAR(areaOf(i), 1.0, 1e-9);
            EXPECT_EQ(dwgProfileIsClosed(*profileAt(i).entities), 1);
        }
    }
}

TEST_F(DwgPrimitivePrep, StrayLineBecomesLeadEntitiesUnlessOpenPiecesAreDropped)
{
    struct strayCase {
        int mode;
        int profiles;
    } cases[] = {{1, 2}, {2, 1}};
    for (const strayCase& c : cases) {
        SCOPED_TRACE(c.mode);
        // The top and left sides run against the others, so the chain closes only when they are
        // reversed. The fifth line touches nothing: mode 1 keeps it as a lead profile, mode 2
        // drops it.
        primitives(c.mode,
                   {line(0, 0, 4, 0), line(4, 0, 4, 4), line(0, 4, 4, 4), line(0, 0, 0, 4), line(10, 10, 12, 10)});
        ASSERT_EQ(drawing->count, c.profiles);
        EXPECT_NEAR(areaOf(0), 16.0, 1e-9);
        if (c.profiles == 2) {
            EXPECT_EQ(profileAt(1).kind, profileLeads);
            EXPECT_EQ(profileAt(1).inputType, 1);
            EXPECT_EQ(profileAt(1).entities->count, 1) << "a piece free at both ends is taken once";
        }
    }
}

TEST_F(DwgPrimitivePrep, RebuiltProfilesKeepTheirSourceOffset)
{
    auto source = dwgNewEntityList(10, 10);
    // The square is given clockwise, so a positive area afterwards shows that the rebuild turned
    // it.
    for (const profileEntity& e : {line(0, 0, 0, 2), line(0, 2, 2, 2), line(2, 2, 2, 0), line(2, 0, 0, 0)})
        source->append(e);
    nestPartProfile p = dwgNewProfile();
    p.kind = profileBoundary;
    p.offset = 0.35;
    p.entities = std::move(source);
    drawing->append(std::move(p));
    dwgInput().split = 0;
    // The rebuild takes no argument: it works on the current target, replacing the profile there
    // rather than adding one, so the count stays 1 and the offset has to be carried over from the
    // source.
    ASSERT_EQ(dwgRebuildPrimitiveProfiles(), 1);
    ASSERT_EQ(drawing->count, 1);
    EXPECT_EQ(profileAt(0).offset, 0.35);
    EXPECT_NEAR(areaOf(0), 4.0, 1e-9) << "turned counter-clockwise";
}

TEST_F(DwgPrimitivePrep, TouchingLoopsMergedByTheAssemblyStayLoops)
{
    // The squares overlap between 2 and 4 and cross at (4, 2) and (2, 4). Two areas of 16 mean
    // that both loops stayed whole; cut at the crossings, the overlap alone would be a loop of
    // area 4.
    primitives(1, {line(0, 0, 4, 0), line(4, 0, 4, 4), line(4, 4, 0, 4), line(0, 4, 0, 0), line(2, 2, 6, 2),
                   line(6, 2, 6, 6), line(6, 6, 2, 6), line(2, 6, 2, 2)});
    ASSERT_EQ(drawing->count, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(profileAt(i).kind, profileBoundary);
        EXPECT_NEAR(areaOf(i), 16.0, 1e-9);
    }
}

} // namespace
