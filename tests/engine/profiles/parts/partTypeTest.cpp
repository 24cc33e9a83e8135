/*
 * Checks the identity part of a part record: its outline measures, its numbered default names and
 * its field-by-field copy. Default construction draws the next number from a shared count, whereas
 * copy construction takes the existing name and leaves the count alone. The text helper used to
 * fill the fixed-size name fields is checked last.
 */
#include "engine/profiles/parts/partType.h"

#include "tests/engine/support/engineTestFixture.h"

#include <string>

using namespace zorafit;

TEST(partGeomLib, RectangleMeasuresAndNoShape)
{
    partGeomLib shape;
    EXPECT_EQ(shape.kind, partShapeRectangle);
    EXPECT_DOUBLE_EQ(shape.Area(), 625.0);
    EXPECT_DOUBLE_EQ(shape.Perimeter(), 100.0);
    // The default square has sides of 25. Moving x1 to -5 gives a signed width of -5, and -5 x 25
    // = -125.
    shape.x1 = -5.0;
    EXPECT_DOUBLE_EQ(shape.Area(), -125.0) << "no absolute value";
    partGeomLib copy(shape);
    EXPECT_DOUBLE_EQ(copy.x1, -5.0);
    shape.kind = partShapeNone;
    EXPECT_EQ(shape.Area(), 0.0);
    EXPECT_EQ(shape.Perimeter(), 0.0);
}

class partTypeTest : public engineTest::fixture {};

TEST_F(partTypeTest, DefaultNamesCountUpAndCopiesUseNoNumber)
{
    partType first;
    partType second;
    // Expecting Part1 requires the shared count to be at its start when the test begins, so these
    // tests build on the engine fixture and not on a plain TEST.
    EXPECT_STREQ(first.name.data(), "Part1");
    EXPECT_STREQ(first.shortId.data(), "Q1");
    EXPECT_STREQ(second.name.data(), "Part2");
    EXPECT_STREQ(second.shortId.data(), "Q2");
    EXPECT_EQ(first.reserved, -1);
    EXPECT_STREQ(first.parentName.data(), "");

    partType copy(first);
    EXPECT_STREQ(copy.name.data(), "Part1");
    partType third;
    EXPECT_STREQ(third.name.data(), "Part3") << "the copy did not use up a number";
}

TEST_F(partTypeTest, AssignmentCopiesEveryField)
{
    partType source;
    nestSetText(source.name, "Bracket");
    nestSetText(source.parentName, "noParent");
    source.mirrorOption = 2;
    source.measures[3] = 12.5;
    source.shape.kind = partShapeNone;
    partType target;
    target = source;
    EXPECT_STREQ(target.name.data(), "Bracket");
    EXPECT_STREQ(target.parentName.data(), "noParent");
    EXPECT_EQ(target.mirrorOption, 2);
    EXPECT_EQ(target.measures[3], 12.5);
    EXPECT_EQ(target.shape.kind, partShapeNone);
}

TEST(nestSetText, CutsToTheField)
{
    std::array<char, 10> field{};
    nestSetText(field, "a name that is too long");
    // A field of 10 keeps nine characters and the terminator.
    EXPECT_STREQ(field.data(), "a name th");
}
