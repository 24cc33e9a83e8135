/*
 * Checks the DXF reader on files built in memory. Most tests assemble groups with Dxf, turn them
 * into bytes and hand these to Read, which parses them into a fresh CCadFile on construction; the
 * test then looks at the curves, the texts or the status and words of the result. Three tests work
 * below that level, on the tokenizer's groups or on the splitting of MTEXT. Entities leaves its
 * section open for a test to add to, and Finish closes it. The stroke-font test changes a folder
 * setting that outlives its reader, so it has to put it back.
 */
#include "cad/CadFile.h"
#include "cad/DxfReader.h"
#include "common/curves/CurveMeasure.h"
#include "part/ops/StrokeFont.h"

#include "DxfFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>
#include <random>
#include <cmath>
#include <numbers>

using cad_test::Dxf;
using namespace tarnex::curves;

namespace {

// Returns a drawing whose ENTITIES section is still open, so that a test can append to it and pass
// it to Finish. The version matters to the text tests, because it decides how bytes above 127 are
// decoded.
Dxf Entities(const std::string& version = "AC1015")
{
    Dxf d;
    d.Header(version).Begin("ENTITIES");
    return d;
}

// Takes the drawing by value, so the end groups go onto a copy and the caller's drawing can be
// extended or finished again.
std::string Finish(Dxf d) { return d.End().Eof().Ascii(); }

// One drawing read from bytes, with the file and the result kept together. The curve returned by
// First belongs to the file and lasts no longer than this object; First needs a drawing with at
// least one entity.
struct Read {
    CCadFile file;
    CadReadResult result;
    explicit Read(const std::string& bytes, CadReadOptions o = {}) { result = file.ReadDxfBytes(bytes, o); }
    int Count() const { return file.Entities.GetCount(); }
    const Curve* First() const { return file.Entities.GetHead()->Geometry.get(); }
};

// Appends an arc centred on the origin, with its angles in degrees, and returns the drawing so
// that further groups can be chained on.
Dxf& Arc(Dxf& d, double r, double a0, double a1, const std::string& layer = "0")
{
    return d.G(0, "ARC").G(8, layer).G(10, 0.0).G(20, 0.0).G(30, 0.0).G(40, r).G(50, a0).G(51, a1);
}

TEST(DxfRead, ShortAndNearlyClosedArcsFollowTheirLimits)
{
    // At a radius of 0.001 a quarter arc has a chord of about 0.0014, long enough to keep as a
    // line; at 1e-5 the chord is about 1.4e-5 and nothing is left. The gap of 0.1 degrees is
    // 0.00175 radians, so its length grows with the radius.
    struct Case {
        double r, a0, a1;
        int count, kind; // kind: 0 line, 1 arc, 2 circle, -1 nothing
    } cases[] = {
        {0.001, 0, 90, 1, 0}, // too small a radius: its chord
        {1e-5, 0, 90, 0, -1}, // below 1e-4: dropped
        {1, 0, 359.9, 1, 2},  // gap 0.0017 closes
        {10, 0, 359.9, 1, 1}, // gap 0.017 stays an arc
        {1, 10, 100, 1, 1},
    };
    for (const Case& c : cases) {
        Dxf d = Entities();
        Arc(d, c.r, c.a0, c.a1);
        Read r(Finish(d));
        ASSERT_TRUE(r.result) << r.result.detail.ToUtf8();
        ASSERT_EQ(r.Count(), c.count) << c.r;
        // First can't be asked for a curve when the file holds none.
        if (!c.count)
            continue;
        const Curve* g = r.First();
        // A circle and an arc share a curve kind here, so the end parameter tells them apart:
        // above 1.5 counts as a full circle.
        const int kind = g->kind == CURVE_LINE ? 0 : g->end.t > 1.5 ? 2 : 1;
        EXPECT_EQ(kind, c.kind) << c.r << " " << c.a1;
    }
}

// Angles far from the first turn keep their sweep and are read in bounded time.
TEST(DxfRead, FarOffAnglesKeepTheirSweep)
{
    // A length of -1 marks angles without a definite sweep: near 1e300 neighbouring doubles lie
    // far more than a turn apart. At 3.6e11 degrees they are still about 6e-5 degrees apart, so
    // the sweep of 90 degrees survives well within the allowed 1e-3.
    struct Case {
        bool ellipse;
        double a0, a1, length; // degrees for arcs, radians for ellipses; length of the unit-radius curve
    } cases[] = {
        {false, 360e9 + 10, 360e9 + 100, M_PI / 2},
        {false, -360e9 + 90, 180, M_PI / 2},
        {false, 1e300, -1e300, -1}, // any sweep, but an answer
        {true, 0, 2 * M_PI, 2 * M_PI},
        {true, 2e9 * M_PI, 2e9 * M_PI + M_PI, M_PI},
        {true, -1e300, 1e300, -1},
    };
    for (const Case& c : cases) {
        Dxf d = Entities();
        if (c.ellipse) {
            // A major axis of length 1 and a ratio of 1 make this ellipse a unit circle, so its
            // length equals its sweep in radians.
            d.G(0, "ELLIPSE").G(8, "E").G(10, 0.0).G(20, 0.0).G(30, 0.0).G(11, 1.0).G(21, 0.0).G(31, 0.0);
            d.G(40, 1.0).G(41, c.a0).G(42, c.a1);
        } else {
            Arc(d, 1, c.a0, c.a1);
        }
        Read r(Finish(d));
        ASSERT_TRUE(r.result) << r.result.detail.ToUtf8();
        // Summed over the entities, because an ellipse may be fitted with several pieces.
        double length = 0;
        for (const CEntityData* e : r.file.Entities)
            length += CurveLength(e->Geometry.get());
        // Without an expected length the result only has to be positive and no longer than one
        // full turn.
        if (c.length > 0) {
            EXPECT_NEAR(length, c.length, 1e-3) << c.a0;
        } else {
            EXPECT_GT(length, 0) << c.a0;
            EXPECT_LE(length, 2 * M_PI + 1e-3) << c.a0;
        }
    }
}

// A drawing gives at most MaxCurves curves, whether from entities, insert arrays or fitted pieces.
TEST(DxfRead, TheCurveBudgetCapsEveryRoad)
{
    Dxf lines = Entities();
    for (int i = 0; i < 10; ++i)
        lines.G(0, "LINE").G(8, "L").G(10, double(i)).G(20, 0.0).G(30, 0.0).G(11, double(i)).G(21, 1.0).G(31, 0.0);
    // Block B holds a single arc, and the insert repeats it in 100 columns and 100 rows, 10,000
    // curves from a few groups.
    Dxf arrays;
    arrays.Header("AC1015").Begin("BLOCKS");
    arrays.G(0, "BLOCK").G(8, "0").G(2, "B").G(70, 0).G(10, 0.0).G(20, 0.0).G(30, 0.0);
    Arc(arrays, 1, 0, 90).G(0, "ENDBLK").G(8, "0").End().Begin("ENTITIES");
    arrays.G(0, "INSERT").G(8, "A").G(2, "B").G(10, 0.0).G(20, 0.0).G(30, 0.0);
    arrays.G(70, 100).G(71, 100).G(44, 3.0).G(45, 3.0);
    Dxf fitted = Entities(); // a long thin ellipse fitted finely
    fitted.G(0, "ELLIPSE").G(8, "E").G(10, 0.0).G(20, 0.0).G(30, 0.0).G(11, 1e4).G(21, 0.0).G(31, 0.0);
    fitted.G(40, 0.01).G(41, 0.0).G(42, 2 * M_PI);
    // This drawing doesn't pass through Finish, so its section and file are closed here.
    arrays.End().Eof();
    for (const std::string& bytes : {Finish(lines), arrays.Ascii(), Finish(fitted)}) {
        CadReadOptions o;
        o.MaxCurves = 3;
        Read r(bytes, o);
        // Reaching the cap isn't an error: the read succeeds and keeps what it has.
        ASSERT_TRUE(r.result) << r.result.detail.ToUtf8();
        EXPECT_EQ(r.Count(), 3);
        // The same bytes under the default options give more than three curves, which shows that
        // the cap did the cutting above.
        EXPECT_GT(Read(bytes).Count(), 3);
    }
    // The walk stops after MaxVisits entities and insert cells, whatever it kept.
    CadReadOptions o;
    // Ten lines at one visit apiece: the walk ends after the fourth.
    o.MaxVisits = 4;
    EXPECT_EQ(Read(Finish(lines), o).Count(), 4);
    o.MaxVisits = 3; // the insert, its first cell and the cell's arc
    EXPECT_EQ(Read(arrays.Ascii(), o).Count(), 1);
}

// A block of a circle and an arc, inserted mirrored and under an extrusion of (0, 0, -1).
std::string MirroredInserts(bool binary)
{
    Dxf d;
    d.Header("AC1015").Begin("BLOCKS");
    d.G(0, "BLOCK").G(8, "0").G(2, "INNER").G(70, 0).G(10, 0.0).G(20, 0.0).G(30, 0.0);
    // The arc has centre (1, 0) and radius 1 and runs from (2, 0) to (1, 1).
    d.G(0, "ARC").G(8, "B").G(10, 1.0).G(20, 0.0).G(30, 0.0).G(40, 1.0).G(50, 0.0).G(51, 90.0);
    d.G(0, "ENDBLK").G(8, "0");
    d.G(0, "BLOCK").G(8, "0").G(2, "OUTER").G(70, 0).G(10, 0.0).G(20, 0.0).G(30, 0.0);
    d.G(0, "INSERT").G(8, "INNERLAYER").G(2, "INNER").G(10, 0.0).G(20, 0.0).G(30, 0.0);
    d.G(0, "INSERT").G(8, "SELF").G(2, "OUTER").G(10, 5.0).G(20, 0.0).G(30, 0.0); // inserts itself
    d.G(0, "ENDBLK").G(8, "0");
    d.End().Begin("ENTITIES");
    // The x scale of -1 and the insertion point 10 take x to 10 - x and leave y as it is.
    d.G(0, "INSERT").G(8, "A").G(2, "OUTER").G(10, 10.0).G(20, 0.0).G(30, 0.0).G(41, -1.0);
    d.G(0, "CIRCLE").G(8, "C").G(10, 3.0).G(20, 4.0).G(30, 0.0).G(40, 2.0).G(210, 0.0).G(220, 0.0).G(230, -1.0);
    d.End().Eof();
    return binary ? d.Binary() : d.Ascii();
}

TEST(DxfRead, InsertsTakeTheInnermostLayerAndMirrorTheirCurves)
{
    for (bool binary : {false, true}) {
        Read r(MirroredInserts(binary));
        ASSERT_TRUE(r.result) << r.result.detail.ToUtf8();
        // The arc and the circle, and nothing from the block that inserts itself: that inner
        // insert must be passed over instead of being followed without end.
        ASSERT_EQ(r.Count(), 2) << binary;
        const CEntityData* arc = r.file.Entities.GetHead();
        // The arc itself lies on B, inside an insert on INNERLAYER, inside an insert on A. The
        // layer of the insert nearest to the arc wins, over both the arc's own and the outer one.
        EXPECT_EQ(arc->Layer->Name.ToUtf8(), "INNERLAYER");
        Point2 s, e, c;
        CurveStartPoint(arc->Geometry.get(), &s);
        CurveEndPoint(arc->Geometry.get(), &e);
        ArcCurveCenter(arc->Geometry.get(), &c);
        // Mirrored about x = 10: the centre (1, 0) lands at (9, 0), the arc turns clockwise.
        EXPECT_NEAR(c.x, 9, 1e-9);
        // By x to 10 - x the start (2, 0) lands at (8, 0) and the end (1, 1) at (9, 1).
        EXPECT_NEAR(s.x, 8, 1e-9);
        EXPECT_NEAR(e.y, 1, 1e-9);
        int dir = 0;
        ArcCurveDirection(arc->Geometry.get(), &dir);
        EXPECT_EQ(dir, -1);
        // The extrusion (0, 0, -1) turns the object x axis round: the centre x changes sign.
        const CEntityData* circle = r.file.Entities.GetTail();
        ArcCurveCenter(circle->Geometry.get(), &c);
        EXPECT_NEAR(c.x, -3, 1e-9);
        EXPECT_NEAR(c.y, 4, 1e-9);
    }
}

// Entities are converted as they are read once the header and blocks are known; the curves must
// still come in the order of the file, model space before paper space, and an insert whose block
// comes later in the file must still find it.
TEST(DxfRead, CurvesKeepTheFilesOrderHoweverTheSectionsComeAndPaperSpaceFollowsTheModel)
{
    // Group 67 with the value 1 puts the line in paper space.
    auto line = [](Dxf& d, const std::string& layer, bool paper = false) -> Dxf& {
        d.G(0, "LINE").G(8, layer);
        if (paper)
            d.G(67, 1);
        return d.G(10, 0.0).G(20, 0.0).G(30, 0.0).G(11, 1.0).G(21, 0.0).G(31, 0.0);
    };
    // The layer INBLOCK must not turn up in the results, because the curve takes the layer INS of
    // its insert.
    auto blocks = [&line](Dxf& d) -> Dxf& {
        d.Begin("BLOCKS").G(0, "BLOCK").G(2, "B").G(10, 0.0).G(20, 0.0).G(30, 0.0);
        line(d, "INBLOCK");
        return d.G(0, "ENDBLK").End();
    };
    // Mixes entities that stand alone with two that carry others up to a SEQEND, a polyline with
    // its vertices and an insert with an attribute, to show that the entity after them is still
    // read in its place. The two vertices give one curve on M2, and the attribute gives none.
    auto entities = [&line](Dxf& d) -> Dxf& {
        d.Begin("ENTITIES");
        line(d, "M1");
        line(d, "P1", true);
        d.G(0, "POLYLINE").G(8, "M2").G(66, 1).G(70, 0);
        d.G(0, "VERTEX").G(8, "M2").G(10, 0.0).G(20, 0.0).G(30, 0.0);
        d.G(0, "VERTEX").G(8, "M2").G(10, 0.0).G(20, 2.0).G(30, 0.0);
        d.G(0, "SEQEND");
        d.G(0, "INSERT").G(8, "INS").G(2, "B").G(10, 5.0).G(20, 0.0).G(30, 0.0);
        d.G(0, "ATTRIB").G(8, "ATTR").G(10, 0.0).G(20, 0.0).G(30, 0.0);
        d.G(0, "SEQEND");
        line(d, "P2", true);
        line(d, "M3");
        return d.End();
    };
    Dxf usual;
    usual.Header("AC1015");
    blocks(usual);
    entities(usual).Eof();
    // The same content with the sections swapped, so the insert of B is met before the block is
    // defined.
    Dxf blocksLast;
    blocksLast.Header("AC1015");
    entities(blocksLast);
    blocks(blocksLast).Eof();
    for (const Dxf* d : {&usual, &blocksLast})
        for (bool binary : {false, true})
            for (bool paper : {false, true}) {
                CadReadOptions o;
                o.IncludePaperSpace = paper;
                Read r(binary ? d->Binary() : d->Ascii(), o);
                ASSERT_TRUE(r.result) << r.result.detail.ToUtf8();
                // Joining the layer names into one string checks the order and the number of
                // curves in a single comparison.
                std::string layers;
                for (const CEntityData* e : r.file.Entities)
                    layers += e->Layer->Name.ToUtf8() + " ";
                // P1 stands second in the file but comes after M3 when paper space is included,
                // and drops out when it isn't.
                EXPECT_EQ(layers, paper ? "M1 M2 INS M3 P1 P2 " : "M1 M2 INS M3 ")
                    << (d == &usual ? "usual" : "blocks last") << " binary " << binary;
            }
}

TEST(DxfRead, PolylineBulgesBecomeArcs)
{
    Dxf d = Entities();
    // A 2 x 1 slot: two lines and two half circles.
    d.G(0, "LWPOLYLINE").G(8, "0").G(90, 4).G(70, 1);
    // A bulge is the tangent of a quarter of the arc's angle, so 1 means a half circle. It belongs
    // to the vertex before it and bends the segment leaving that vertex: here (2, 0) to (2, 1),
    // and (0, 1) back to (0, 0), which exists because flag 1 closes the polyline.
    d.G(10, 0.0).G(20, 0.0).G(10, 2.0).G(20, 0.0).G(42, 1.0).G(10, 2.0).G(20, 1.0).G(10, 0.0).G(20, 1.0).G(42, 1.0);
    Read r(Finish(d));
    ASSERT_EQ(r.Count(), 4);
    double length = 0;
    for (const CEntityData* e : r.file.Entities)
        length += CurveLength(e->Geometry.get());
    // Two lines of length 2 and two half circles of radius 0.5, pi / 2 apiece.
    EXPECT_NEAR(length, 4 + M_PI, 1e-9);
}

TEST(DxfRead, EllipsesAndSplinesAreFittedWithinTheAccuracy)
{
    Dxf d = Entities();
    d.G(0, "ELLIPSE").G(8, "E").G(10, 0.0).G(20, 0.0).G(30, 0.0).G(11, 4.0).G(21, 0.0).G(31, 0.0).G(40, 0.5);
    d.G(41, 0.0).G(42, 2 * M_PI);
    // Degree 2 with six knots and three control points, the end knots repeated three times: one
    // parabola from (0, 0) to (2, 0), y = 2x - x * x, with its top at (1, 1).
    d.G(0, "SPLINE").G(8, "S").G(70, 8).G(71, 2).G(72, 6).G(73, 3);
    for (double k : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0})
        d.G(40, k);
    d.G(10, 0.0).G(20, 0.0).G(30, 0.0).G(10, 1.0).G(20, 2.0).G(30, 0.0).G(10, 2.0).G(20, 0.0).G(30, 0.0);
    Read r(Finish(d));
    ASSERT_TRUE(r.result);
    double ellipse = 0, spline = 0;
    for (const CEntityData* e : r.file.Entities) {
        (e->Layer->Name.ToUtf8() == "E" ? ellipse : spline) += CurveLength(e->Geometry.get());
        // Every fitted piece keeps the curve's own points near its middle.
        Point2 m;
        CurveMidPoint(e->Geometry.get(), &m);
        if (e->Layer->Name.ToUtf8() == "E") {
            // On the ellipse with half axes 4 and 2 this sum is exactly 1, so its distance from 1
            // shows how far the piece strays.
            EXPECT_NEAR(m.x * m.x / 16 + m.y * m.y / 4, 1.0, 0.01);
        }
    }
    // Ramanujan's perimeter of the 4 x 2 ellipse, and the parabola's arc length.
    const double a = 4, b = 2, h = (a - b) * (a - b) / ((a + b) * (a + b));
    EXPECT_NEAR(ellipse, M_PI * (a + b) * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h))), 0.01);
    EXPECT_NEAR(spline, 2.9578857, 0.01);

    CadReadOptions off;
    // The switch covers ellipses as well as splines, since neither of the two entities leaves a
    // curve.
    off.ConvertSplines = false;
    Read none(Finish(d), off);
    EXPECT_EQ(none.Count(), 0);
}

TEST(DxfRead, TextsAreNarrowedAndCleaned)
{
    // A text is dropped when nothing but blanks or a diameter sign is left in it. In the expected
    // bytes the literals are split after \xdf and \x9f, because a hex escape would otherwise take
    // the following e as one more digit.
    struct Case {
        std::string version, raw;
        bool kept;
        std::string text;
    } cases[] = {
        {"AC1015", "   ", false, ""},
        {"AC1015", "%%c", false, ""},
        {"AC1015", "50%", true, "50%"},
        {"AC1015", "%%c20 H7", true, "20 H7"},
        {"AC1015",
         "Stra\xdf"
         "e",
         true,
         "Stra\xdf"
         "e"}, // Windows-1252 before R2007
        {"AC1021",
         "Stra\xc3\x9f"
         "e",
         true,
         "Stra\xdf"
         "e"},                                 // UTF-8 from R2007
        {"AC1021", "\xce\xa9 1", true, ". 1"}, // no Windows-1252 character: "."
        {"AC1015", "90\\U+00B0", true, "90\xb0"},
    };
    for (const Case& c : cases) {
        Dxf d = Entities(c.version);
        // Group 50 gives the rotation in degrees and group 40 the height, both checked below along
        // with the position.
        d.G(0, "TEXT").G(8, "T").G(10, 1.0).G(20, 2.0).G(30, 0.0).G(40, 0.5).G(1, c.raw).G(50, 30.0);
        Read r(Finish(d));
        ASSERT_EQ(r.file.Texts.GetCount(), c.kept ? 1 : 0) << c.raw;
        // A dropped text leaves the list empty, so there is no head to look at.
        if (!c.kept)
            continue;
        const CTextData& t = r.file.Texts.GetHead()->Data;
        EXPECT_EQ(std::string(t.Text), c.text) << c.raw;
        EXPECT_NEAR(t.Rotation, 30, 1e-6);
        EXPECT_DOUBLE_EQ(t.Height, 0.5);
        EXPECT_DOUBLE_EQ(t.X, 1);
    }
    CadReadOptions ignore;
    ignore.IgnoreText = true;
    Dxf d = Entities();
    d.G(0, "TEXT").G(8, "T").G(10, 1.0).G(20, 2.0).G(40, 0.5).G(1, "A");
    // The doubled backslash puts \P into the file, a paragraph break, so this one entity yields
    // the two texts B and C.
    d.G(0, "MTEXT").G(8, "T").G(10, 1.0).G(20, 2.0).G(40, 0.5).G(1, "B\\PC");
    EXPECT_EQ(Read(Finish(d), ignore).file.Texts.GetCount(), 0);
    Read both(Finish(d));
    // One text from the TEXT and two from the MTEXT. The same drawing gave none with IgnoreText,
    // so that option covers both kinds.
    EXPECT_EQ(both.file.Texts.GetCount(), 3);
}

TEST(DxfRead, MTextSplitsAtParagraphsAndDropsFormatCodes)
{
    // The braces, the font and the height codes vanish along with their arguments up to the
    // semicolon. The stacked 1^2 becomes 1/2, %%D becomes the degree sign as the byte \xb0, and an
    // escaped backslash becomes a single one.
    const std::vector<std::string> lines =
        tarnex::cad::SplitMText("{\\fArial|b1;\\H2.5;Top}\\PSecond \\S1^2; in\\P%%D and \\\\ done");
    // Asserted, not merely expected, because the lines below index into the list.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Top");
    EXPECT_EQ(lines[1], "Second 1/2 in");
    EXPECT_EQ(lines[2], "\xb0 and \\ done");
}

TEST(DxfRead, DamagedFilesGetAStatusAndMalformedEntitiesAreSkipped)
{
    Dxf d = Entities();
    d.G(0, "LINE").G(8, "0").G(10, "x1").G(20, 0.0).G(11, 1.0).G(21, 0.0);  // malformed: skipped
    d.G(0, "LINE").G(8, "0").G(10, 0.0).G(20, 0.0).G(11, 1.0).G(21, "nan"); // not finite: skipped
    d.G(0, "LINE").G(8, "0").G(10, 0.0).G(20, 0.0).G(11, 1.0).G(21, 0.0);
    const std::string good = Finish(d);
    // Two bad entities don't spoil the file: the read succeeds with the third line and reports the
    // others in a warning.
    Read r(good);
    ASSERT_TRUE(r.result);
    EXPECT_EQ(r.Count(), 1);
    // The two left out are said, the first with where it stands.
    const std::string warning = r.result.warning.ToUtf8();
    // rfind with position 0 matches at the start of the string and nowhere else. The line number
    // is left out of the comparison, so the header can change without breaking the test.
    EXPECT_EQ(warning.rfind("2 entities were left out, the first LINE at line ", 0), 0u) << warning;
    EXPECT_NE(warning.find(" (group 10 holds no number)."), std::string::npos) << warning;
    d = Entities();
    d.G(0, "LINE").G(8, "0").G(10, 0.0).G(20, 0.0).G(11, 1.0).G(21, 0.0);
    // A drawing with nothing left out must give no warning.
    Read whole(Finish(d));
    EXPECT_TRUE(whole.result.warning.IsEmpty());

    // The DWG case reaches the reader as just the six characters AC1027, since a string built from
    // a literal ends at its first zero. The binary case is cut after 90 bytes, in the middle of
    // the drawing.
    struct Case {
        std::string bytes, contains;
    } cases[] = {
        {"hello world\n", "Exception [invalid group code at line 1] reading file."},
        {good.substr(0, good.size() / 2), "Exception ["},
        {"AC1027\0\0\0", "This is a DWG drawing, not DXF text: it is read from its file."},
        {MirroredInserts(true).substr(0, 90), "Exception [unexpected end"},
        {"", "Exception [no DXF section"},
    };
    for (const Case& c : cases) {
        Read bad(c.bytes);
        EXPECT_FALSE(bad.result);
        const std::string words = bad.result.detail.ToUtf8();
        EXPECT_NE(words.find(c.contains), std::string::npos) << words;
        // A read that fails keeps no curves, even if the damage comes after the start of the file.
        EXPECT_EQ(bad.Count(), 0);
        EXPECT_EQ(bad.result.status, tarnex::cad::kStatusNotDxf) << words;
        // The line where the reader stopped comes with the words that name it.
        const size_t at = words.find(" at line ");
        // The 9 is the length of " at line ", and stoi stops at the first character after the
        // digits. Where the words name no line, result.line must be -1.
        EXPECT_EQ(bad.result.line, at == std::string::npos ? -1 : std::stoi(words.substr(at + 9))) << words;
    }
}

} // namespace

// Groups as other programs write them: line ends, spaces, signs and damage around codes and
// numbers. Each case is followed by (0, EOF), which must come next, on the line counted.
TEST(DxfRead, GroupsAreReadWhateverTheirSpacingAndLineEnds)
{
    // Codes may carry blanks, a plus sign, leading zeros or a decimal part such as 8.0. Numbers
    // may have blanks around them but no other trailing characters, and inf isn't accepted. A
    // \r\r\n counts as a single line end.
    struct Case {
        std::string bytes;
        int code;
        double number; // NaN for a group that is no number
        std::string text;
        int lines;
    } cases[] = {
        {"  10\r\n1.5\r\n", 10, 1.5, "", 2}, {"10\n+2.5 \t\n", 10, 2.5, "", 2},
        {"10\n\t3e2\r\r\n", 10, 300, "", 2}, {"10\n1.5x\n", 10, NAN, "", 2},
        {"10\ninf\n", 10, NAN, "", 2},       {"10\n\n", 10, NAN, "", 2},
        {"+8\nL1\n", 8, NAN, "L1", 2},       {" 8.0 \nL 2 \r\n", 8, NAN, "L 2 ", 2},
        {"00008\r\nL\n", 8, NAN, "L", 2},    {"-1\nX\n", -1, NAN, "X", 2},
    };
    for (const Case& c : cases) {
        const std::string bytes = c.bytes + "0\nEOF\n";
        tarnex::cad::CDxfTokenizer tok(bytes);
        tarnex::cad::DxfGroup g;
        ASSERT_TRUE(tok.Next(g)) << c.bytes << tok.Error();
        EXPECT_EQ(g.code, c.code) << c.bytes;
        // NaN in the table stands for a group without a number, so numeric must be false exactly
        // there.
        EXPECT_EQ(g.numeric, !std::isnan(c.number)) << c.bytes;
        if (g.numeric) {
            EXPECT_EQ(g.number, c.number) << c.bytes;
        }
        // Under code 10 the text stays empty even when the value doesn't parse. Under code 8
        // leading and trailing blanks belong to the text, so "L 2 " keeps its last one.
        EXPECT_EQ(g.text, c.text) << c.bytes;
        ASSERT_TRUE(tok.Next(g)) << c.bytes << tok.Error();
        EXPECT_EQ(g.code, 0) << c.bytes;
        EXPECT_EQ(g.text, "EOF") << c.bytes;
        EXPECT_EQ(tok.Where(), "line " + std::to_string(c.lines + 2)) << c.bytes;
    }
    // The last line may lack its line end.
    tarnex::cad::CDxfTokenizer last("10\n7");
    tarnex::cad::DxfGroup g;
    ASSERT_TRUE(last.Next(g));
    EXPECT_EQ(g.number, 7);
    EXPECT_FALSE(last.Next(g));
    // Next returns false both at the end of the input and on damage; an empty Error tells the two
    // apart.
    EXPECT_EQ(last.Error(), "");

    // A code that is too large, one with too many digits, one with a letter and an empty one.
    for (const char* bad : {"1072\nX\n", "123456\nX\n", "8x\nX\n", "\nX\n"}) {
        tarnex::cad::CDxfTokenizer tok(bad);
        EXPECT_FALSE(tok.Next(g)) << bad;
        EXPECT_EQ(tok.Error(), "invalid group code at line 1") << bad;
    }
    tarnex::cad::CDxfTokenizer missing("10\r\n");
    EXPECT_FALSE(missing.Next(g));
    // The line named is that of the code whose value is absent, the last one that could be read.
    EXPECT_EQ(missing.Error(), "missing value at line 1");
}

// Every number of a group must read as the general parse reads its text, to the last bit: short
// decimals of every length, long ones, signs, exponents and leading zeros.
TEST(DxfRead, NumbersReadToTheBitAsTheGeneralParse)
{
    // A fixed seed makes a failure repeatable.
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> any(-2000, 2000);
    std::string bytes;
    // Chosen for the limits of a fast path: 9007199254740993 is 2^53 + 1, halfway between two
    // doubles, and others have more digits than a double can hold, leading zeros, or a point with
    // no digit on one side.
    std::vector<std::string> texts = {"0",
                                      "-0.0",
                                      "007.250",
                                      "9007199254740993",
                                      "9007199254740992.0",
                                      "0.30000000000000004",
                                      "1e-3",
                                      "12345678901234567890",
                                      "-.5",
                                      "5.",
                                      "1234567812345678",
                                      "-00000000000000000001.5",
                                      "87654321.12345678"};
    for (int i = 0; i < 40000; ++i) {
        char text[64];
        const char* format = i % 4 == 0 ? "%.17g" : i % 4 == 1 ? "%.*f" : i % 4 == 2 ? "%.*e" : "%.*g";
        // The first format takes the value alone, while the others also read a precision through
        // the asterisk. The two calls must match their formats, since a wrong argument list is
        // undefined behaviour.
        if (i % 4 == 0)
            std::snprintf(text, sizeof text, format, any(random));
        else
            std::snprintf(text, sizeof text, format, int(i % 23), any(random) / double(1 + i % 1000));
        texts.push_back(text);
        // Sixteen to nineteen digits of no double in particular, some of them halfway between two.
        std::string digits = std::to_string(random() % 9'000'000'000'000'000'000ull + 1'000'000'000'000'000ull);
        // The remainder runs from 0 to one less than the length, so the point may come before the
        // first digit but not after the last.
        digits.insert(size_t(1 + i) % digits.size(), ".");
        texts.push_back((i % 3 ? "" : "-") + digits);
    }
    for (const std::string& t : texts)
        bytes += "10\n" + t + "\n";
    tarnex::cad::CDxfTokenizer tok(bytes);
    tarnex::cad::DxfGroup g;
    for (const std::string& t : texts) {
        ASSERT_TRUE(tok.Next(g)) << t;
        double expected = 0;
        // from_chars accepts no leading plus sign, so the texts above must not begin with one.
        ASSERT_EQ(std::from_chars(t.data(), t.data() + t.size(), expected).ec, std::errc()) << t;
        ASSERT_TRUE(g.numeric) << t;
        // Comparing the bits also tells -0.0 from 0.0, which == would treat as equal.
        EXPECT_EQ(std::bit_cast<uint64_t>(g.number), std::bit_cast<uint64_t>(expected)) << t;
    }
}

// Lines shorter than a ten-thousandth are dropped, whichever way they run.
TEST(DxfRead, LinesShorterThanTheLeastLengthAreDropped)
{
    // The length decides, not either coordinate: (8e-5, 8e-5) measures about 1.13e-4 and stays,
    // (6e-5, -6e-5) about 8.5e-5 and goes, and (-7.5e-5, 7.5e-5) about 1.06e-4 and stays.
    struct Case {
        double dx, dy;
        bool kept;
    } cases[] = {
        {2e-4, 0, true},    {0, -2e-4, true},     {0.9e-4, 0, false},      {0, 0, false},
        {8e-5, 8e-5, true}, {6e-5, -6e-5, false}, {-7.5e-5, 7.5e-5, true}, {1e-3, 1e-3, true},
    };
    for (const Case& c : cases) {
        Dxf d = Entities();
        d.G(0, "LINE").G(8, "0").G(10, 5.0).G(20, 7.0).G(11, 5.0 + c.dx).G(21, 7.0 + c.dy);
        Read r(Finish(d));
        ASSERT_TRUE(r.result);
        EXPECT_EQ(r.Count(), c.kept ? 1 : 0) << c.dx << " " << c.dy;
    }
}

TEST(DxfRead, TextsAreDrawnWithTheStrokeFontInTheirBox)
{
    // Has to come before the read, because the strokes are made while the file is read.
    tarnex::part::SetFontsFolder(CString(TARNEX_TEST_DATA "/../../data/fonts"));
    Dxf d = Entities();
    // The style is defined nowhere in the file, and the text must still be drawn.
    d.G(0, "TEXT").G(8, "T").G(10, 1.0).G(20, 2.0).G(40, 0.5).G(1, "AB 8").G(50, 30.0).G(7, "NOSUCHSTYLE");
    Read r(Finish(d));
    // Set back before the first assertion: a failed ASSERT leaves the test at once, and the folder
    // would stay set for later tests. The second read at the end depends on it too.
    tarnex::part::SetFontsFolder(CString());
    ASSERT_EQ(r.file.Texts.GetCount(), 1);
    const CTextEntity& t = *r.file.Texts.GetHead();
    ASSERT_FALSE(t.Strokes.IsEmpty());
    // Back in the text's own frame every stroke lies in the cells of its letters.
    const double a = -30 * std::numbers::pi / 180, h = 0.5, m = 0.2 * h;
    double maxU = 0;
    for (const CPolyline* stroke : t.Strokes) {
        ASSERT_FALSE(stroke->Segments.IsEmpty());
        // Both ends of the segments are tested, so a stroke that leaves its cell is noticed even
        // when it comes back.
        for (const CEntityData* s : stroke->Segments)
            for (int end = 0; end < 2; ++end) {
                Point2 p;
                if (end)
                    CurveEndPoint(s->Geometry.get(), &p);
                else
                    CurveStartPoint(s->Geometry.get(), &p);
                const double u = (p.x - 1) * std::cos(a) - (p.y - 2) * std::sin(a);
                const double v = (p.x - 1) * std::sin(a) + (p.y - 2) * std::cos(a);
                EXPECT_GE(u, -m);
                // Four characters, the blank included, at 0.8 of the height give 4 * 0.4 = 1.6,
                // plus the margin 1.7.
                EXPECT_LE(u, 4 * 0.8 * h + m);
                EXPECT_GE(v, -m);
                EXPECT_LE(v, h + m);
                maxU = std::max(maxU, u);
            }
    }
    // The fourth cell begins at 1.2. A blank that took no room would leave the 8 in the third cell
    // and this would fail.
    EXPECT_GT(maxU, 3 * 0.8 * h) << "the fourth letter is drawn after the blank";
    // The extents must take in the strokes: unrotated, the text would reach about y = 2.5, but the
    // 8 starts 1.2 along a line rising at 30 degrees, which alone lifts it by 0.6.
    r.file.ComputeExtents();
    EXPECT_LE(r.file.MinX, 1 + m);
    EXPECT_GT(r.file.MaxY, 2 + h);

    // Without stroke fonts a text keeps its string and has no strokes.
    Read bare(Finish(d));
    // The text is kept even though nothing could be drawn for it.
    ASSERT_EQ(bare.file.Texts.GetCount(), 1);
    EXPECT_TRUE(bare.file.Texts.GetHead()->Strokes.IsEmpty());
}
