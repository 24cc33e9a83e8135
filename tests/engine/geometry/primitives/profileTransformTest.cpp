// Rotations, translations, mirrors and matrices of entities and drawings.

#include "engine/geometry/primitives/profileTransform.h"

#include <gtest/gtest.h>

#include "engine/geometry/primitives/dwgDrawing.h"
#include "tests/engine/support/entityBuilders.h"

using namespace zorafit;
using engineTest::arc;
using engineTest::line;

namespace {

TEST(EntityRotate, TurnsPointsAndArcStartsAboutTheCentre)
{
    profileEntity out;
    // A quarter turn counter-clockwise takes (1, 0) to (0, 1) and (2, 0) to (0, 2). For the arc
    // below only the start angle turns; the sweep is relative to it and stays 90.
    entityRotate(line(1, 0, 2, 0), Dpoint2{0, 0}, 90, out);
    EXPECT_NEAR(out.lineStart().x, 0.0, 1e-12);
    EXPECT_NEAR(out.lineStart().y, 1.0, 1e-12);
    EXPECT_NEAR(out.lineEnd().y, 2.0, 1e-12);
    entityRotate(arc(0, 0, 1, 0, 90), Dpoint2{0, 0}, 90, out);
    EXPECT_NEAR(out.startAngle(), 90.0, 1e-9);
    EXPECT_EQ(out.sweep(), 90.0);
}

TEST(EntityMirror, FlipsSweepsAndMapsStartAngles)
{
    // About the horizontal a start s becomes 360 - s, so 0 gives 360 and is not reduced. About the
    // vertical it becomes 180 - s, plus 360 when negative: 270 gives -90 and then 270.
    struct mirrorCase {
        double start;
        int type;
        double startAfter;
    } cases[] = {{0, mirrorAboutHorizontal, 360},
                 {0, mirrorAboutVertical, 180},
                 {270, mirrorAboutVertical, 270},
                 {360, mirrorAboutVertical, 180},
                 {45, mirrorAboutHorizontal, 315}};
    for (const mirrorCase& c : cases) {
        profileEntity e = arc(0, 0, 1, c.start, 90);
        entityMirror(e, 0, c.type);
        EXPECT_EQ(e.startAngle(), c.startAfter) << c.start << " " << c.type;
        EXPECT_EQ(e.sweep(), -90.0);
    }
    profileEntity marked = line(0, 0, 1, 0);
    // The dwell point must move with its entity: mirrored about x = 1, 3 becomes 2 * 1 - 3 = -1,
    // and y stays.
    marked.dwellFlag = 1;
    marked.dwellX = 3;
    marked.dwellY = 4;
    entityMirror(marked, 1, mirrorAboutVertical);
    EXPECT_EQ(marked.dwellX, -1.0);
    EXPECT_EQ(marked.dwellY, 4.0);
}

TEST(ProfileListTransforms, WriteNewListsAndLeaveTheSourceAlone)
{
    nestDrawing source(10, 10);
    nestPartProfile p = dwgNewProfile();
    p.kind = profileHole;
    p.offset = 0.5;
    p.instanceNo = 3;
    p.entities = engineTest::entities({line(0, 0, 1, 0), arc(5, 5, 1, 0, 90)});
    source.append(std::move(p));

    nestDrawing moved(10, 10);
    // With two equal points there is no shift, yet a full list must be written, with offset and
    // instance number carried over.
    profileListTranslate(source, Dpoint2{2, 3}, Dpoint2{2, 3}, moved);
    ASSERT_EQ(moved.count, 1);
    EXPECT_EQ(moved.at(0)->entities->at(1)->startAngle(), 0.0);
    EXPECT_EQ(moved.at(0)->offset, 0.5);
    EXPECT_EQ(moved.at(0)->instanceNo, 3);
    moved.itemAt(0)->entities->itemAt(0)->setLineStart({42, 0});
    EXPECT_EQ(source.at(0)->entities->at(0)->lineStart().x, 0.0);

    affineMatrix shift;
    // The fourth column holds the translation, so x = 1 becomes 11 and the arc centre at 5 becomes
    // 15.
    shift.m[0][3] = 10;
    nestDrawing mapped(10, 10);
    profileListTransform(source, shift, mapped);
    EXPECT_EQ(mapped.at(0)->entities->at(0)->lineEnd().x, 11.0);
    EXPECT_EQ(mapped.at(0)->entities->at(1)->centre().x, 15.0);

    nestDrawing mirrored(10, 10);
    profileListTransformCopy(source, 0, mirrored);
    // Mirroring turns the arc's sweep negative; the rebuild runs the outline the other way, which
    // puts the arc first and makes its sweep 90 again.
    profileListRebuild(mirrored);
    // The mirrored line (0, 0)-(-1, 0) comes last now, reversed.
    EXPECT_EQ(mirrored.at(0)->entities->at(1)->lineStart().x, -1.0);
    EXPECT_EQ(mirrored.at(0)->entities->at(1)->lineEnd().x, 0.0);
    EXPECT_EQ(mirrored.at(0)->entities->at(0)->sweep(), 90.0);
}

} // namespace
