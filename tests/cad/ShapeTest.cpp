/*
 * Draws the library's shapes with chosen values and checks what ends up in the drawing. Draw()
 * picks a shape by name, sets the values, builds the drawing and sorts its entities into lines,
 * arcs and circles. It makes a new set of shapes on each call, so values set for one case cannot
 * reach the next.
 */
#include "cad/CadFile.h"
#include "cad/shapes/Shape.h"
#include "platform/RoundedPi.h"
#include "common/curves/CurveMeasure.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarnex::curves;

namespace {

struct Drawn {
    int lines = 0, arcs = 0, circles = 0;
    std::vector<Point2> centres; // of the circles, in order
    double minX = 0, maxX = 0;
};

Drawn Draw(const char16_t* name, std::initializer_list<std::pair<int, double>> values, int nth = 0)
{
    std::vector<std::unique_ptr<CShape>> shapes = MakeShapes();
    CShape* shape = nullptr;
    for (auto& s : shapes)
        if (s->Name == CString(name) && nth-- == 0)
            shape = s.get();
    EXPECT_TRUE(shape) << CString(name).ToUtf8();
    Drawn d;
    CCadFile drawing;
    drawing.FindOrAddLayer(CString(u"ShapeLib"));
    for (const auto& [i, v] : values)
        shape->SetValue(i, v);
    shape->BuildDrawing(drawing);
    d.minX = drawing.MinX, d.maxX = drawing.MaxX;
    for (const CEntityData* e : drawing.Entities) {
        const Curve* c = e->Geometry.get();
        if (c->kind == CURVE_LINE) {
            // Arcs and circles are told apart by how far the parameter runs: past 1.5 the curve is
            // a full circle.
            ++d.lines;
        } else if (c->end.t > 1.5) {
            ++d.circles;
            Point2 p;
            ArcCurveCenter(c, &p);
            d.centres.push_back(p);
        } else {
            ++d.arcs;
        }
    }
    return d;
}

TEST(Shapes, ThereAreTwentyFourInTheListOrder)
{
    const auto shapes = MakeShapes();
    ASSERT_EQ(shapes.size(), 24u);
    EXPECT_EQ(shapes[0]->Name.ToUtf8(), "Flange");
    EXPECT_EQ(shapes[3]->Name.ToUtf8(), "Rectangular Cover");
    EXPECT_EQ(shapes[23]->Name.ToUtf8(), "Rectangular Cover");
    EXPECT_EQ(shapes[23]->GetPictureId(), 485);
    // With its default values each shape must draw something and stay right of and above the
    // origin; the 1e-9 allows for rounding.
    for (const auto& s : shapes) {
        CCadFile d;
        s->BuildDrawing(d);
        EXPECT_FALSE(d.Entities.IsEmpty()) << s->Name.ToUtf8();
        EXPECT_GE(d.MinX, -1e-9) << s->Name.ToUtf8();
        EXPECT_GE(d.MinY, -1e-9) << s->Name.ToUtf8();
    }
}

TEST(Shapes, EdgeCasesOfTheirRules)
{
    // Values not listed keep their defaults. The default flange has six circles, two of its own
    // and four bolt holes, so a 0 in value 7 or 3 leaves two. A split ring at 0 or 360 degrees has
    // no gap and stays two circles; at 90 two lines close the ends of two arcs.
    struct Case {
        const char16_t* name;
        std::initializer_list<std::pair<int, double>> values;
        int lines, arcs, circles;
    } cases[] = {
        {u"Rectangle", {{2, 0.0009}, {6, 0}}, 4, 0, 0},
        {u"Rectangle", {{2, -0.25}, {6, 0}}, 4, 4, 0},
        {u"Flange", {{7, 0}}, 0, 0, 2},
        {u"Flange", {{3, 0}}, 0, 0, 2},
        {u"L Bracket", {{2, 9}}, 4, 4, 0}, // A > X: the plain rounded rectangle
        {u"Split Ring", {{7, 0}}, 0, 0, 2},
        {u"Split Ring", {{7, 360}}, 0, 0, 2},
        {u"Split Ring", {{7, 90}}, 2, 2, 0},
        {u"Pulley Cover", {{1, 2}, {5, 2}}, 2, 2, 2},
        {u"Pulley Cover", {}, 2, 2, 2},
        {u"Horseshoe", {}, 6, 2, 5},
        {u"Horseshoe", {{1, 4}}, 2, 2, 5},                     // H <= W/2: no legs
        {u"Slotted Plate", {{4, 5}, {5, 4}, {7, 1}}, 6, 6, 0}, // W > H: a round hole, zero-length walls
    };
    for (const Case& c : cases) {
        const Drawn d = Draw(c.name, c.values);
        EXPECT_EQ(d.lines, c.lines) << CString(c.name).ToUtf8();
        EXPECT_EQ(d.arcs, c.arcs) << CString(c.name).ToUtf8();
        EXPECT_EQ(d.circles, c.circles) << CString(c.name).ToUtf8();
    }
}

TEST(Shapes, HolesAndOffsetsLandWhereTheRulesPutThem)
{
    // Flange: four bolt holes, the first straight above the centre, then counter-clockwise.
    const Drawn f = Draw(u"Flange", {});
    // The flange's own two circles come first, so the bolt holes start at index 2. They lie 3 from
    // the centre (4, 4): the first at (4, 7), a quarter turn on at (1, 4).
    ASSERT_EQ(f.centres.size(), 6u);
    EXPECT_NEAR(f.centres[2].x, 4, 1e-4);
    EXPECT_NEAR(f.centres[2].y, 7, 1e-4);
    EXPECT_NEAR(f.centres[3].x, 1, 1e-4);
    EXPECT_NEAR(f.centres[3].y, 4, 1e-4);
    // Horseshoe: the odd first hole at the bottom of the centre line.
    const Drawn h = Draw(u"Horseshoe", {});
    ASSERT_EQ(h.centres.size(), 5u);
    EXPECT_NEAR(h.centres[0].x, 4, 1e-9);
    EXPECT_NEAR(h.centres[0].y, 0.5, 1e-9);
    // The same as x1 = 8 - x2, a mirror about the centre line x = 4.
    EXPECT_NEAR(h.centres[1].x, h.centres[2].x - 2 * (h.centres[2].x - 4), 1e-9); // the pair is mirrored
    // Triangle of 120 degrees: shifted right by |L2 cos A|, nothing left of x = 0.
    const Drawn t = Draw(u"Triangle", {{7, 120}});
    EXPECT_NEAR(t.minX, 0, 1e-9);
    // The cosine of 120 degrees is -0.5, so the shift is 6 * 0.5 = 3 and the base of 8 ends at
    // about 11. The rounded pi matters at a tolerance of 1e-6.
    EXPECT_NEAR(t.maxX, 8 + 6 * std::fabs(std::cos(120 * tarnex::kPiSixFigures / 180)), 1e-6);
}

} // namespace
