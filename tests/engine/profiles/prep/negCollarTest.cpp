// The negative collar's limit: the smallest part offset of the run, and none at all with common
// edge, common punch or punch profiles.

#include "engine/profiles/prep/negCollar.h"

#include <gtest/gtest.h>

#include "tests/engine/profiles/cellmap/cellMapTestSupport.h"
#include "tests/engine/support/engineTestFixture.h"

using namespace zorafit;

namespace {

// The cutter and clearance are set in the constructor, before a test body makes a negCollar,
// because the minimum a new collar starts from is checked against 0.25 under these two values.
class NegCollar : public engineTest::fixture {
protected:
    NegCollar()
    {
        nestParams().CutterDiameter = 0.2;
        nestParams().Clearance = 0.1;
    }
    static nestDrawing drawingWith(double offset, int punch = 0)
    {
        nestDrawing d(10, 10);
        d.append(cellMapTest::rectangleProfile(0, 0, 2, 2));
        d.at(0)->offset = offset;
        d.at(0)->punch = static_cast<std::int16_t>(punch);
        return d;
    }
};

TEST_F(NegCollar, TheCollarIsLimitedByTheSmallestPartOffset)
{
    // A collar within the limit stays, so -0.1 remains -0.1, while -1.0 is cut back to -0.25. An
    // own offset of 0.05 tightens the limit to -0.05. Common edge or a punch profile turns a
    // negative collar into 0, and a positive collar such as 0.3 passes through unchanged.
    struct collarCase {
        double ownOffset; // of the one part drawing fed, -1 for none
        int punch;
        int commonEdge;
        double collar, expected;
    } cases[] = {
        {-1.0, 0, 0, -0.1, -0.1}, {-1.0, 0, 0, -1.0, -0.25}, {-1.0, 0, 1, -0.1, 0.0}, {0.05, 0, 0, -0.1, -0.05},
        {-1.0, 0, 0, 0.0, 0.0},   {-1.0, 0, 0, 0.3, 0.3},    {-1.0, 1, 0, -0.1, 0.0},
    };
    for (const collarCase& c : cases) {
        // A new collar per row is needed because its minimum only falls; a shared one would carry
        // the 0.05 row's limit into the rows after it.
        negCollar collar;
        EXPECT_DOUBLE_EQ(collar.minimumOffset, 0.25);
        collar.setMinOffset(drawingWith(c.ownOffset, c.punch));
        nestParameters parameters = nestParams();
        parameters.CommonEdge = c.commonEdge;
        double value = c.collar;
        collar.computeSheetOffset(parameters, value);
        EXPECT_NEAR(value, c.expected, 1e-12)
            << c.ownOffset << " " << c.punch << " " << c.commonEdge << " " << c.collar;
    }
}

TEST_F(NegCollar, TheMinimumOnlyFallsAndTheRunHoldsOneCollar)
{
    negCollarBegin();
    negCollarSetMinOffset(drawingWith(0.1));
    negCollarSetMinOffset(drawingWith(0.2));
    // The value -1 means no own offset, so it must not count as the smallest one.
    negCollarSetMinOffset(drawingWith(-1.0));
    ASSERT_TRUE(negCollarCurrent());
    EXPECT_DOUBLE_EQ(negCollarCurrent()->minimumOffset, 0.1);
    EXPECT_EQ(negCollarCurrent()->punchProfiles, 0);
    negCollarEnd();
    EXPECT_EQ(negCollarCurrent(), nullptr);
    negCollarSetMinOffset(drawingWith(0.01)); // outside a run: nothing to lower
}

} // namespace
