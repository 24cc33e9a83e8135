/*
 * Drawings of known geometry are turned into cell maps, and the covered cells are compared with an
 * independent reference built from plain line segments. The helpers build each shape twice, as
 * profile entities for the rasteriser and as dense rings for the reference, and then walk the map
 * cell by cell. Part maps must cover whatever the shape touches and little more; sheet maps must
 * offer cells that lie inside the sheet and clear of defects. Further tests pin exact runs, raw
 * scan-line events, arc splitting, size limits and damaged input. The row fix-up distance is
 * shared state, so tests that depend on it set it before building a map.
 */
#include "engine/profiles/cellmap/cmapRasterise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <tuple>
#include <vector>

#include "engine/geometry/primitives/geomArcBuild.h"
#include "tests/engine/profiles/cellmap/cellMapTestSupport.h"
#include "tests/engine/support/engineTestFixture.h"

using namespace zorafit;

namespace {

struct point {
    double x, y;
};
using ring = std::vector<point>;

struct shape {
    std::vector<ring> rings; // outer first, then holes; all counter-clockwise
};

profileEntity edgeOf(point a, point b) { return cellMapTest::line(a.x, a.y, b.x, b.y); }

// The entity list is owned by the returned profile through a unique pointer, so the profile has to
// be moved or returned, as here, into its drawing.
nestPartProfile profileOf(std::vector<profileEntity> entities, std::int16_t kind)
{
    nestPartProfile profile;
    profile.kind = kind;
    profile.entities = std::make_unique<profileEntityList>(20, 2000);
    for (const profileEntity& e : entities) profile.entities->append(e);
    return profile;
}

// Ring 0 becomes the boundary and each later ring a hole. The modulo joins the last point back to
// the first, so rings are given without repeating their start.
nestDrawing drawingOf(const shape& s)
{
    nestDrawing drawing(10, 100);
    for (std::size_t r = 0; r < s.rings.size(); ++r) {
        std::vector<profileEntity> entities;
        const ring& points = s.rings[r];
        for (std::size_t i = 0; i < points.size(); ++i)
            entities.push_back(edgeOf(points[i], points[(i + 1) % points.size()]));
        drawing.append(profileOf(entities, r == 0 ? profileBoundary : profileHole));
    }
    return drawing;
}

ring rectangle(double x, double y, double w, double h) { return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}; }

// The points lie on the circle, so the chords run just inside it, by r * (1 - cos(pi / 720)),
// about 0.00005 for a radius of 5. A disc reference is thus never larger than the true disc. With
// n divisible by 4 the points include the four extremes, so the ring has the same box as the
// circle.
ring circleRing(double cx, double cy, double r, int n = 720)
{
    ring points;
    for (int i = 0; i < n; ++i)
        points.push_back({cx + r * std::cos(2 * M_PI * i / n), cy + r * std::sin(2 * M_PI * i / n)});
    return points;
}

// Corners go counter-clockwise with random radii. The jitter is below 0.3 of a step, so angles
// keep rising and neighbours are less than 1.3 steps apart. Even with n = 3 that is under 156
// degrees, so the ring cannot cross itself and its centre stays inside.
ring star(std::mt19937& random, double cx, double cy, double rMin, double rMax, int n)
{
    ring points;
    std::uniform_real_distribution<double> radius(rMin, rMax);
    for (int i = 0; i < n; ++i) {
        double a = 2 * M_PI * (i + 0.3 * (random() % 100) / 100.0) / n;
        double r = radius(random);
        points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return points;
}

// Whether segment a-b meets the box (open when strict, else closed), by clipping.
bool segmentMeetsBox(point a, point b, double x0, double y0, double x1, double y1, bool strict)
{
    // The segment is a + t * (b - a) with t from 0 to 1. Each side of the box cuts that range
    // down, and the segment meets the box if some of it is left.
    double t0 = 0, t1 = 1, dx = b.x - a.x, dy = b.y - a.y;
    // The four entries stand for the left, right, bottom and top sides; a point is within side i
    // while t * p[i] <= q[i].
    double p[4] = {-dx, dx, -dy, dy}, q[4] = {a.x - x0, x1 - a.x, a.y - y0, y1 - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            // Parallel to this side, so t cannot help: the segment is wholly within it or wholly
            // out. An edge lying exactly on the side has q = 0, which misses the open box but
            // meets the closed one. That is how a square's edge on a grid line does not claim the
            // cells beyond it.
            if (strict ? q[i] <= 0 : q[i] < 0) return false;
            continue;
        }
        double t = q[i] / p[i];
        // A negative p means the segment comes in across this side, which raises the start of the
        // range; a positive p means it goes out, which lowers the end.
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
    }
    // Touching a corner leaves a single t, for instance t0 = t1 = 0.5, which counts for the closed
    // box only.
    return strict ? t0 < t1 : t0 <= t1;
}

// The outline pieces near one band of rows, so that each cell is checked against few of them.
struct segment {
    point a, b;
};

// Dropping the other edges does not disturb the crossing count in insideSegments as long as the
// tested point's y is within the band: an edge that crosses the point's horizontal line also
// overlaps the band.
std::vector<segment> bandSegments(const shape& s, double yLow, double yHigh)
{
    std::vector<segment> out;
    for (const ring& r : s.rings)
        for (std::size_t i = 0; i < r.size(); ++i) {
            point a = r[i], b = r[(i + 1) % r.size()];
            if (std::min(a.y, b.y) <= yHigh && std::max(a.y, b.y) >= yLow) out.push_back({a, b});
        }
    return out;
}

// Counts the edges crossed to the right of the point; an odd number means inside. Holes and
// islands need no special care and ring direction plays no part: a point on an island in a hole
// has three rings around it, so it is material.
bool insideSegments(const std::vector<segment>& segments, point p)
{
    bool inside = false;
    // The comparison is strict at one end only, so a corner shared by two edges is not counted
    // twice for a line passing through it. Horizontal edges fail the first test, which also keeps
    // the division from having a zero divisor.
    for (const segment& g : segments)
        if ((g.a.y > p.y) != (g.b.y > p.y) && p.x < (g.b.x - g.a.x) * (p.y - g.a.y) / (g.b.y - g.a.y) + g.a.x)
            inside = !inside;
    return inside;
}

bool meetsSegments(const std::vector<segment>& segments, double x0, double y0, double x1, double y1, bool openBox)
{
    // A box wholly inside the shape meets no edge, so its centre has to answer for it. If no edge
    // enters the box, all of it is on the same side as the centre.
    if (insideSegments(segments, {(x0 + x1) / 2, (y0 + y1) / 2})) return true;
    for (const segment& g : segments)
        if (segmentMeetsBox(g.a, g.b, x0, y0, x1, y1, openBox)) return true;
    return false;
}

// Row and column count from 1 here while map.row counts from 0. Run columns also count from 1: a
// run with first 3 and length 2 holds columns 3 and 4. For a sheet map the runs are the free
// cells, so true then means free.
bool occupied(const cellMap& map, int row, int column)
{
    const cellMapRow& r = map.row(row - 1);
    for (int k = 0; k < r.runCount; ++k)
        if (column >= r.runs[k].first && column < r.runs[k].first + r.runs[k].length) return true;
    return false;
}

// Every cell whose inside the shape meets is covered, and no covered cell lies farther than one
// cell from it. Arcs are compared as dense chords, so a cell the chords only graze is let off.
void expectConservative(const shape& s, const cellMap& map, double cell, double minX, double minY, double graze = 0.0)
{
    for (int r = 1; r <= map.rows; ++r) {
        double y0 = minY + (r - 1) * cell;
        // The distance check below looks from y0 - cell to y0 + 2 * cell; the extra half cell on
        // both sides keeps rounding from dropping an edge that just touches that range.
        std::vector<segment> near = bandSegments(s, y0 - 1.5 * cell, y0 + 2.5 * cell);
        for (int c = 1; c <= map.columns; ++c) {
            double x0 = minX + (c - 1) * cell;
            bool on = occupied(map, r, c);
            // The cell is shrunk by graze on all sides and taken as open, so a shape that merely
            // runs along the cell's border does not require it to be covered.
            if (meetsSegments(near, x0 + graze, y0 + graze, x0 + cell - graze, y0 + cell - graze, true)) {
                // A failed ASSERT leaves this helper at the first bad cell but not the test that
                // called it, so later trials still run.
                ASSERT_TRUE(on) << "cell row " << r << " column " << c << " is touched but free";
            }
            if (on) {
                // The cell grown by one cell on every side, a closed 3 x 3 block, must meet the
                // shape; this stops a map that covers everything from passing.
                ASSERT_TRUE(meetsSegments(near, x0 - cell, y0 - cell, x0 + 2 * cell, y0 + 2 * cell, false))
                    << "cell row " << r << " column " << c << " is covered far from the shape";
            }
        }
    }
}

// Takes the lower left corner of the outer ring as the grid corner. That suits rings whose points
// include the extremes of the real outline; bowed outlines take the corner from cmapProfilesBox
// instead.
void expectConservative(const shape& s, const cellMap& map, double cell)
{
    double minX = 1e300, minY = 1e300;
    for (const point& p : s.rings[0]) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
    }
    expectConservative(s, map, cell, minX, minY);
}

// An outline of lines and arcs: its entities for the rasteriser and dense rings for the reference.
struct outline {
    std::vector<profileEntity> entities;
    ring points;
};

// The edge a-b, straight or bowed by the signed sagitta h (positive to the left of a-b).
void addEdge(outline& o, point a, point b, double h)
{
    // Each edge adds its start point and leaves its end to the next edge, so the ring closes
    // without doubled points. The straight branch also catches edges of zero length in bowedRing,
    // where h scales with the length; further down they would divide by zero.
    if (h == 0.0) {
        o.entities.push_back(edgeOf(a, b));
        o.points.push_back(a);
        return;
    }
    double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    point n{-dy / length, dx / length};
    // Radius from half the chord and the sagitta: for a chord of 6 and h = 1 it is (9 + 1) / 2 =
    // 5, which puts the centre 4 from the chord on the side away from the bulge.
    double half = length / 2.0, r = (half * half + h * h) / (2.0 * std::fabs(h));
    point bulge{(a.x + b.x) / 2.0 + n.x * h, (a.y + b.y) / 2.0 + n.y * h};
    double sign = h > 0.0 ? 1.0 : -1.0;
    point centre{bulge.x - n.x * sign * r, bulge.y - n.y * sign * r};
    // Bowed to the right of a-b it runs counter-clockwise about its centre.
    profileEntity arc;
    // From (0, 0) to (6, 0) with h = -1 the bulge is at (3, -1) and the centre at (3, 4); passing
    // under the centre from left to right is counter-clockwise. With the wrong direction the arc
    // would take the long way round the circle.
    if (h < 0.0) geomMakeArcCcw({centre.x, centre.y}, r, {a.x, a.y}, {b.x, b.y}, arc);
    else geomMakeArcCw({centre.x, centre.y}, r, {a.x, a.y}, {b.x, b.y}, arc);
    double start = arc.startAngle(), sweep = arc.sweep();
    o.entities.push_back(arc);
    // The chords leave the arc by about h / 40000. An edge of length 10 bowed by 2 is off by some
    // 0.00005, which is below the graze of 1e-4 used with bowed shapes. The end point is left out
    // because the next edge supplies it.
    for (int i = 0; i < 200; ++i) {
        double t = (start + sweep * i / 200.0) * M_PI / 180.0;
        o.points.push_back({centre.x + r * std::cos(t), centre.y + r * std::sin(t)});
    }
}

// A star ring with some edges bowed out or in by up to a fifth of their length.
outline bowedRing(std::mt19937& random, const ring& corners, double bowChance)
{
    // The bow is between 0.05 and 0.2 of the edge length, to either side with equal chance. On
    // these counter-clockwise rings a negative h bows outwards.
    outline o;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        point a = corners[i], b = corners[(i + 1) % corners.size()];
        double h = 0.0;
        if (unit(random) < bowChance)
            h = (unit(random) < 0.5 ? -1.0 : 1.0) * (0.05 + 0.15 * unit(random)) * std::hypot(b.x - a.x, b.y - a.y);
        addEdge(o, a, b, h);
    }
    return o;
}

// Keeps the reference ring and the drawing's profile in step, one of each for every add. The kind
// goes to the drawing alone, since the reference tells material from hole by counting crossings.
struct bowedShape {
    shape reference;
    nestDrawing drawing{10, 100};
    void add(const outline& o, std::int16_t kind)
    {
        reference.rings.push_back(o.points);
        drawing.append(profileOf(o.entities, kind));
    }
};

// The map of a drawing and its grid corner, checked against the reference.
void expectConservativeMap(const shape& reference, const nestDrawing& drawing, double cell, double graze)
{
    cmapMapSet set = cmapCreateFromProfiles(drawing, cell, cmapKind::compact, 1);
    ASSERT_TRUE(set.map);
    // The corner comes from the drawing's own box, not from the dense points: a bowed edge can
    // reach its extreme between two of them, and the reference cells would then be shifted against
    // the map's.
    double box[4];
    ASSERT_TRUE(cmapProfilesBox(drawing, box));
    expectConservative(reference, *set.map, cell, box[0], box[1], graze);
}

// Every free cell of a sheet map lies wholly inside the sheet and outside its defects: its
// centre is inside and no outline meets it (beyond a graze of dense chords).
void expectSheetCellsInside(const shape& s, const cellMap& map, double cell, double minX, double minY, double graze)
{
    // Counts the free cells so that a map offering nothing at all does not pass.
    int free = 0;
    for (int r = 1; r <= map.rows; ++r) {
        double y0 = minY + (r - 1) * cell;
        std::vector<segment> near = bandSegments(s, y0 - cell, y0 + 2 * cell);
        for (int c = 1; c <= map.columns; ++c) {
            if (!occupied(map, r, c)) continue; // sheet rows hold free runs
            ++free;
            double x0 = minX + (c - 1) * cell;
            // The centre test and the edge test need each other: a cell outside the sheet may meet
            // no edge, and a cell cut by the outline may still have its centre inside.
            ASSERT_TRUE(insideSegments(near, {x0 + cell / 2, y0 + cell / 2})) << r << "," << c;
            for (const segment& g : near)
                ASSERT_FALSE(
                    segmentMeetsBox(g.a, g.b, x0 + graze, y0 + graze, x0 + cell - graze, y0 + cell - graze, true))
                    << r << "," << c;
        }
    }
    EXPECT_GT(free, 0);
}

// The constructor installs the recording error callback before the test body runs; SizeLimits
// reads back the messages through errors().
class CmapRasterise : public engineTest::fixture {
protected:
    CmapRasterise() { engine.callbacks.error = engineTest::recordError; }
};

TEST_F(CmapRasterise, SquareCoversItsCellsExactly)
{
    // The shifts move the square off whole coordinates. It still fills exactly 10 x 10 cells
    // because the grid starts at the drawing's own corner.
    for (double shift : {0.0, 0.5, -3.25}) {
        cmapMapSet set =
            cmapCreateFromProfiles(drawingOf({{rectangle(shift, 2 * shift, 10, 10)}}), 1.0, cmapKind::compact, 1);
        ASSERT_TRUE(set.map);
        EXPECT_EQ(set.map->rows, 10);
        EXPECT_EQ(set.map->columns, 10);
        // With a last argument of 1 there is no border map; the tests that pass 2 or 3 expect one.
        EXPECT_FALSE(set.borderMap);
        for (int r = 0; r < 10; ++r) {
            ASSERT_EQ(set.map->row(r).runCount, 1);
            EXPECT_EQ(set.map->row(r).runs[0].first, 1);
            EXPECT_EQ(set.map->row(r).runs[0].length, 10);
        }
    }
}

TEST_F(CmapRasterise, HoleOnTheGridKeepsItsCellsFree)
{
    shape s{{rectangle(0, 0, 10, 6), rectangle(2, 2, 3, 2)}};
    cmapMapSet set = cmapCreateFromProfiles(drawingOf(s), 1.0, cmapKind::compact, 1);
    ASSERT_TRUE(set.map);
    // The hole runs from x = 2 to 5 and y = 2 to 4, which is columns 3 to 5 and rows 3 to 4
    // counted from 1.
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 10; ++c)
            EXPECT_EQ(occupied(*set.map, r, c), !(r >= 3 && r <= 4 && c >= 3 && c <= 5)) << r << "," << c;
}

TEST_F(CmapRasterise, RandomShapesAreConservative)
{
    std::mt19937 random(42);
    for (int trial = 0; trial < 60; ++trial) {
        // Cell sizes run from 0.25 to 1.24, so the corners fall at arbitrary places in the grid.
        // Odd trials add a hole.
        double cell = 0.25 + (random() % 100) / 100.0;
        shape s{{star(random, 3.3, -1.7, 2.0, 9.0, 5 + int(random() % 30))}};
        if (trial % 2) s.rings.push_back(star(random, 3.3, -1.7, 0.5, 1.8, 3 + int(random() % 8)));
        SCOPED_TRACE(::testing::Message() << "trial " << trial << " cell " << cell);
        cmapMapSet set = cmapCreateFromProfiles(drawingOf(s), cell, cmapKind::compact, 1);
        ASSERT_TRUE(set.map);
        expectConservative(s, *set.map, cell);
    }
}

TEST_F(CmapRasterise, CirclesAndArcsAreConservative)
{
    for (double cell : {1.0, 0.37, 2.5}) {
        profileEntity circle;
        circle.kind = entityCircle;
        circle.setCentre({1.0, 2.0});
        circle.setRadius(5.0);
        nestDrawing drawing(10, 10);
        drawing.append(profileOf({circle}, profileBoundary));
        cmapMapSet set = cmapCreateFromProfiles(drawing, cell, cmapKind::compact, 1);
        ASSERT_TRUE(set.map);
        expectConservative({{circleRing(1.0, 2.0, 5.0)}}, *set.map, cell);

        // A half disc, clockwise arc written the other way round: a line and an arc of sweep -180.
        profileEntity arc;
        arc.kind = entityArc;
        arc.setRadius(4.0);
        arc.setStartAngle(180.0);
        arc.setSweep(-180.0);
        nestDrawing half(10, 10);
        // The line goes from (4, 0) to (-4, 0), and the arc starts there at 180 degrees and
        // returns over the top to 0 degrees, closing the outline clockwise.
        half.append(profileOf({edgeOf({4, 0}, {-4, 0}), arc}, profileBoundary));
        cmapMapSet halfSet = cmapCreateFromProfiles(half, cell, cmapKind::compact, 1);
        ASSERT_TRUE(halfSet.map);
        ring halfRing{{4, 0}};
        for (int i = 1; i < 360; ++i) halfRing.push_back({4 * std::cos(M_PI * i / 360), 4 * std::sin(M_PI * i / 360)});
        halfRing.push_back({-4, 0});
        // Follows the clockwise direction of the drawing; the result would be the same without it,
        // as the reference ignores direction.
        std::reverse(halfRing.begin(), halfRing.end());
        expectConservative({{halfRing}}, *halfSet.map, cell);
    }
}

TEST_F(CmapRasterise, SmallCircleCoversOneCell)
{
    profileEntity circle;
    circle.kind = entityCircle;
    circle.setRadius(0.3);
    nestDrawing drawing(10, 10);
    drawing.append(profileOf({circle}, profileBoundary));
    cmapMapSet set = cmapCreateFromProfiles(drawing, 1.0, cmapKind::compact, 2);
    ASSERT_TRUE(set.map && set.borderMap);
    // The circle is 0.6 across and the grid starts at its box, so one cell of 1.0 holds it.
    EXPECT_EQ(set.map->rows, 1);
    EXPECT_EQ(set.map->columns, 1);
    EXPECT_TRUE(occupied(*set.map, 1, 1));
    // its border map is a 3 x 3 block
    ASSERT_EQ(set.borderMap->rows, 3);
    for (int r = 0; r < 3; ++r) {
        ASSERT_EQ(set.borderMap->row(r).runCount, 1);
        EXPECT_EQ(set.borderMap->row(r).runs[0].first, 1);
        EXPECT_EQ(set.borderMap->row(r).runs[0].length, 3);
    }
}

TEST_F(CmapRasterise, BorderMapIsThePartGrownByOneCell)
{
    std::mt19937 random(3);
    shape s{{star(random, 0, 0, 2.0, 7.0, 9)}};
    cmapMapSet set = cmapCreateFromProfiles(drawingOf(s), 1.0, cmapKind::compact, 3);
    ASSERT_TRUE(set.map && set.borderMap);
    const cellMap& part = *set.map;
    for (int r = 1; r <= part.rows + 2; ++r)
        for (int c = 1; c <= part.columns + 2; ++c) {
            bool grown = false;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    // The border map has one more row and column on each side, so its cell (r, c)
                    // lies over part cell (r - 1, c - 1). Its corner (1, 1) looks at part rows and
                    // columns -1 to 1, of which only (1, 1) exists.
                    int pr = r - 1 + dr, pc = c - 1 + dc;
                    grown = grown ||
                            (pr >= 1 && pr <= part.rows && pc >= 1 && pc <= part.columns && occupied(part, pr, pc));
                }
            EXPECT_EQ(occupied(*set.borderMap, r, c), grown) << r << "," << c;
        }
}

TEST_F(CmapRasterise, SheetMapOffersOnlyCellsInsideTheSheet)
{
    std::mt19937 random(8);
    for (int trial = 0; trial < 30; ++trial) {
        double cell = 0.5 + (random() % 100) / 100.0;
        shape s{{star(random, 0, 0, 6.0, 12.0, 12)}};
        s.rings.push_back(rectangle(-1.3, -0.7, 2.1, 1.6)); // a defect, counter-clockwise like the sheet
        nestDrawing drawing = drawingOf(s);
        // Swaps the kinds so that the sheet's outline is a hole and the defect a boundary: the
        // sheet's inside is then open space and the defect is material.
        profileListFlipOrientationFlag(drawing);
        cmapMapSet set = cmapCreateFromProfiles(drawing, cell, cmapKind::working, 1);
        ASSERT_TRUE(set.map);
        double box[4];
        ASSERT_TRUE(cmapProfilesBox(drawing, box));
        expectSheetCellsInside(s, *set.map, cell, box[0], box[1], 0.0);
    }
}

TEST_F(CmapRasterise, BowedSheetsWithDefectsOfferOnlyCellsInside)
{
    std::mt19937 random(21);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int trial = 0; trial < 30; ++trial) {
        double cell = 0.3 + unit(random);
        cmapSetRowFixupDistance(trial % 2 ? 0.0 : 1.0);
        bowedShape s;
        // The kinds are given here as they stand after a flip: the sheet is the hole and its
        // defects are boundaries.
        s.add(bowedRing(random, star(random, 0, 0, 8.0, 12.0, 5 + int(random() % 10)), 0.5), profileHole);
        s.add(bowedRing(random, star(random, 1.0, 0.5, 0.8, 2.0, 3 + int(random() % 6)), 0.5), profileBoundary);
        // a defect across the sheet's edge
        s.add(bowedRing(random, star(random, 8.0, 0.0, 0.8, 1.5, 3 + int(random() % 4)), 0.3), profileBoundary);
        cmapMapSet set = cmapCreateFromProfiles(s.drawing, cell, cmapKind::working, 1);
        ASSERT_TRUE(set.map);
        double box[4];
        ASSERT_TRUE(cmapProfilesBox(s.drawing, box));
        SCOPED_TRACE(::testing::Message() << "trial " << trial << " cell " << cell);
        expectSheetCellsInside(s.reference, *set.map, cell, box[0], box[1], 1e-4);
    }
}

TEST_F(CmapRasterise, SizeLimits)
{
    engine.currentPartName = "P";
    engine.currentSheetName = "S";
    // With cells of 1.0 the limit lies between 60000 columns, which are accepted, and 60001, which
    // give error 604.
    EXPECT_FALSE(cmapCreateFromProfiles(drawingOf({{rectangle(0, 0, 60001, 1)}}), 1.0, cmapKind::compact, 1).map);
    EXPECT_TRUE(cmapCreateFromProfiles(drawingOf({{rectangle(0, 0, 60000, 1)}}), 1.0, cmapKind::compact, 1).map);
    // No height at all is refused with error 705, while the 0.5 high strip below is less than one
    // cell and is rounded up to one row.
    nestDrawing flat = drawingOf({{rectangle(0, 0, 10, 0)}});
    EXPECT_FALSE(cmapCreateFromProfiles(flat, 1.0, cmapKind::working, 1).map);
    cmapMapSet thin = cmapCreateFromProfiles(drawingOf({{rectangle(0, 0, 10, 0.5)}}), 1.0, cmapKind::working, 1);
    ASSERT_TRUE(thin.map);
    EXPECT_EQ(thin.map->rows, 1);
    // Exactly two messages, so the accepted drawings must not have reported anything. The second
    // one names the sheet, as that map was asked for as a working one.
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_EQ(errors()[0].number, 604);
    EXPECT_EQ(errors()[1].number, 705);
    EXPECT_EQ(errors()[1].text, "Sheet : S. Size too small.");
}

TEST_F(CmapRasterise, BowedOutlinesWithHolesIslandsAndBossesAreConservative)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int trial = 0; trial < 80; ++trial) {
        double cell = 0.2 + unit(random);
        // Repairs reach as far as the offset distance; try narrow and wide windows.
        double fixup = trial % 3 == 0 ? 0.0 : trial % 3 == 1 ? 0.4 : 1.6;
        cmapSetRowFixupDistance(fixup);
        bowedShape s;
        s.add(bowedRing(random, star(random, 0.7, -0.4, 7.0, 10.0, 6 + int(random() % 14)), 0.5), profileBoundary);
        s.add(bowedRing(random, star(random, 0.7, -0.4, 3.2, 4.5, 3 + int(random() % 9)), 0.5), profileHole);
        // Odd trials put an island of material inside the hole, so a row through the middle can
        // enter and leave material three times.
        if (trial % 2)
            s.add(bowedRing(random, star(random, 0.7, -0.4, 0.6, 1.6, 3 + int(random() % 6)), 0.4), profileBoundary);
        SCOPED_TRACE(::testing::Message() << "trial " << trial << " cell " << cell << " fix-up " << fixup);
        expectConservativeMap(s.reference, s.drawing, cell, 1e-4);
    }
}

TEST_F(CmapRasterise, RoundHolesThatJustReachARowLeaveItCovered)
{
    // A round hole whose chord on a scan line is narrower than a cell frees no cell of the rows
    // beside it; its events there once came out reversed, and the repairs of the material's exit
    // after them left the row short of the outline (seed 14667 of the property run: the part below,
    // the hole 0.036 into its first row, lost that row's third cell).
    auto hole = [](double x, double y, double r) {
        profileEntity circle;
        circle.kind = entityCircle;
        circle.setCentre({x, y});
        circle.setRadius(r);
        return circle;
    };
    {
        // The box starts at y = -0.7152, so with cells of 0.5 the first inner scan line is at
        // -0.2152. The hole's lowest point is -0.2516, and its chord on that line is about 0.26
        // wide, roughly half a cell. The last edge is bowed outwards by a tenth of its length.
        outline o;
        addEdge(o, {0.874655973201, 0.0683526506381}, {0.14224440741, 0.67838856484}, 0.0);
        addEdge(o, {0.14224440741, 0.67838856484}, {-0.776660371134, 0.260043589014}, 0.0);
        addEdge(o, {-0.776660371134, 0.260043589014}, {-0.481463541169, -0.7152090731}, 0.0);
        addEdge(o, {-0.481463541169, -0.7152090731}, {0.312261506692, -0.541013070564}, 0.0);
        addEdge(o, {0.312261506692, -0.541013070564}, {0.874655973201, 0.0683526506381},
                -0.1 * std::hypot(0.874655973201 - 0.312261506692, 0.0683526506381 + 0.541013070564));
        bowedShape s;
        s.add(o, profileBoundary);
        // The round hole has no outline of bowed edges, so its ring and its profile are added
        // separately. The ring's chords make the hole smaller by a few millionths, far less than
        // the graze.
        s.reference.rings.push_back(circleRing(0.0, 0.0, 0.251599158568));
        s.drawing.append(profileOf({hole(0.0, 0.0, 0.251599158568)}, profileHole));
        for (double fixup : {0.0, 1.0}) {
            cmapSetRowFixupDistance(fixup);
            SCOPED_TRACE(::testing::Message() << "seed 14667's part, fix-up " << fixup);
            expectConservativeMap(s.reference, s.drawing, 0.5, 1e-4);
        }
    }
    std::mt19937 random(14667);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int trial = 0; trial < 80; ++trial) {
        double cell = 0.25 + 0.5 * unit(random);
        cmapSetRowFixupDistance(trial % 2 ? 0.0 : 1.0);
        bowedShape s;
        s.add(bowedRing(random, star(random, 0.0, 0.0, 0.8, 1.6, 5 + int(random() % 6)), 0.4), profileBoundary);
        // The hole's centre is moved by at most 0.1 in x and y, and its radius of 0.2 to 0.5
        // against cells of 0.25 to 0.75 gives both holes that free cells and holes that free none.
        double x = 0.2 * (unit(random) - 0.5), y = 0.2 * (unit(random) - 0.5), r = 0.2 + 0.3 * unit(random);
        s.reference.rings.push_back(circleRing(x, y, r));
        s.drawing.append(profileOf({hole(x, y, r)}, profileHole));
        SCOPED_TRACE(::testing::Message() << "trial " << trial << " cell " << cell);
        expectConservativeMap(s.reference, s.drawing, cell, 1e-4);
    }
}

TEST_F(CmapRasterise, OutlinesWithCornersOnTheGridAreConservative)
{
    // Corners on scan lines and grid lines exercise every vertex rule.
    std::mt19937 random(5);
    for (int trial = 0; trial < 60; ++trial) {
        double cell = trial % 2 ? 1.0 : 0.5;
        ring outer = star(random, 0, 0, 4.0, 9.0, 5 + int(random() % 20));
        ring hole = star(random, 0, 0, 1.0, 2.5, 3 + int(random() % 8));
        for (ring* r : {&outer, &hole})
            for (point& p : *r) p = {std::round(p.x * 2.0) / 2.0, std::round(p.y * 2.0) / 2.0};
        shape s{{outer}};
        if (trial % 3) s.rings.push_back(hole);
        SCOPED_TRACE(::testing::Message() << "trial " << trial);
        expectConservativeMap(s, drawingOf(s), cell, 0.0);
    }
}

TEST_F(CmapRasterise, SlantedSliversAreCoveredAlongTheirLength)
{
    // Thinner than the cells they cross: the bands between scan lines must still be covered.
    struct sliver {
        ring points;
        double cell;
    };
    // The first sliver meets the scan line y = 0 from x = 0 to 0.3 and y = 1 from about 4.17 to
    // 4.47. Those two cuts touch columns 1 and 5 alone, yet the sliver passes through columns 2 to
    // 4 of the same row in between. The last one lies within a single row.
    for (const sliver& c :
         {sliver{{{0, 0}, {0.3, 0}, {5.3, 1.2}, {5, 1.2}}, 1.0}, sliver{{{0, 0}, {7, 2.1}, {7, 2.3}, {0, 0.2}}, 0.5},
          sliver{{{0, 3}, {0.1, 3}, {4.1, 0.2}, {4, 0.2}}, 0.7}, sliver{{{0, 0}, {3, 0}, {3, 0.05}, {0, 0.05}}, 1.0}}) {
        shape s{{c.points}};
        SCOPED_TRACE(::testing::Message() << "cell " << c.cell << " from " << c.points[1].x);
        expectConservativeMap(s, drawingOf(s), c.cell, 1e-9);
    }
}

TEST_F(CmapRasterise, EventsOfADiamondFollowTheVertexRules)
{
    // Corners on scan lines: the bottom is a local minimum (row above), the top a local maximum
    // (row below), the sides pass through with one event for both rows.
    nestDrawing drawing = drawingOf({{{{2, 0}, {4, 2}, {2, 4}, {0, 2}}}});
    // The box is passed in directly, so scan line j is y = j and event column k is the grid line x
    // = k.
    double box[4] = {0, 0, 4, 4};
    cmapEventSet events;
    ASSERT_TRUE(cmapEventSetInit(events, 4, 4, cmapPartEventCapacity));
    cmapRasteriseProfiles(drawing, box, events);
    using list = std::vector<std::tuple<int, int, int>>; // column, state, row side
    auto sorted = [&](int j) {
        // Sorts a copy, so the event set itself stays as the rasteriser left it.
        std::vector<cmapEvent> l = events.lists[std::size_t(j)];
        cmapSortEvents(l);
        list out;
        for (const cmapEvent& e : l) {
            EXPECT_EQ(e.profileId, 1);
            out.emplace_back(e.column, e.state, e.rowSide);
        }
        return out;
    };
    // Row side 1 means the row above the line, 2 the row below and 3 both.
    EXPECT_EQ(sorted(0), (list{{2, cmapEnterMaterial, 1}, {2, cmapLeaveMaterial, 1}}));
    EXPECT_EQ(sorted(1), (list{{1, cmapEnterMaterial, 3}, {3, cmapLeaveMaterial, 3}}));
    EXPECT_EQ(sorted(2), (list{{0, cmapEnterMaterial, 3}, {4, cmapLeaveMaterial, 3}}));
    EXPECT_EQ(sorted(4), (list{{2, cmapEnterMaterial, 2}, {2, cmapLeaveMaterial, 2}}));
    cmapMapSet set = cmapCreateFromProfiles(drawing, 1.0, cmapKind::compact, 1);
    ASSERT_TRUE(set.map);
    EXPECT_EQ(cellMapTest::runsOf(set.map->row(0)), (cellMapTest::runList{{2, 2}}));
    EXPECT_EQ(cellMapTest::runsOf(set.map->row(1)), (cellMapTest::runList{{1, 4}}));
    EXPECT_EQ(cellMapTest::runsOf(set.map->row(3)), (cellMapTest::runList{{2, 2}}));
}

TEST_F(CmapRasterise, SquareEventsLieOnItsGridLines)
{
    nestDrawing drawing = drawingOf({{rectangle(0, 0, 10, 10)}});
    double box[4] = {0, 0, 10, 10};
    cmapEventSet events;
    ASSERT_TRUE(cmapEventSetInit(events, 10, 10, cmapPartEventCapacity));
    cmapRasteriseProfiles(drawing, box, events);
    for (int j = 0; j <= 10; ++j) {
        int entering = 0, leaving = 0;
        for (const cmapEvent& e : events.lists[std::size_t(j)]) {
            // The entries must all be on the left grid line and the exits on the right one.
            EXPECT_EQ(e.column, e.state == cmapEnterMaterial ? 0 : 10) << j;
            (e.state == cmapEnterMaterial ? entering : leaving) += 1;
        }
        // the bottom and top edges add their flat pair to the entry and exit of their corners
        EXPECT_EQ(entering, j == 0 || j == 10 ? 2 : 1) << j;
        EXPECT_EQ(leaving, j == 0 || j == 10 ? 2 : 1) << j;
    }
}

TEST_F(CmapRasterise, SmallCircleAcrossAGridLineCoversBothCells)
{
    // A circle between two scan lines that straddles a grid line touches two cells.
    nestDrawing drawing = drawingOf({{rectangle(0, 0, 1, 1)}});
    profileEntity circle;
    circle.kind = entityCircle;
    circle.setCentre({3.0, 0.5});
    circle.setRadius(0.3);
    drawing.append(profileOf({circle}, profileBoundary));
    cmapMapSet set = cmapCreateFromProfiles(drawing, 1.0, cmapKind::compact, 1);
    ASSERT_TRUE(set.map);
    // The circle spans x = 2.7 to 3.3 and y = 0.2 to 0.8. No scan line cuts it, and it takes
    // columns 3 and 4.
    EXPECT_EQ(cellMapTest::runsOf(set.map->row(0)), (cellMapTest::runList{{1, 1}, {3, 2}}));
}

TEST_F(CmapRasterise, SlitsCoverTheCellsAlongThem)
{
    // Two-line profiles without area: a flat one, a vertical one on a grid line, one near 45 degrees.
    struct slit {
        point a, b;
        cellMapTest::runList row0, row1;
    };
    // The third slit is at x = 1.95 when it crosses y = 1: the first row sees x from 1 to 1.95,
    // column 2, and the second from 1.95 to 2.9, columns 2 and 3. The vertical slit on grid line x
    // = 2 takes column 2 and leaves column 3 free.
    for (const slit& c : {slit{{1, 1.5}, {3.5, 1.5}, {{1, 1}}, {{1, 4}}}, slit{{2, 0}, {2, 2}, {{1, 2}}, {{1, 2}}},
                          slit{{1, 0}, {2.9, 2}, {{1, 2}}, {{1, 3}}}}) {
        // A column of two cells at the origin fixes the grid corner and accounts for column 1 in
        // the expected runs.
        nestDrawing drawing = drawingOf({{rectangle(0, 0, 1, 2)}});
        // The same line there and back makes a closed profile with no area.
        nestPartProfile two = profileOf({edgeOf(c.a, c.b), edgeOf(c.b, c.a)}, profileBoundary);
        drawing.append(std::move(two));
        cmapMapSet set = cmapCreateFromProfiles(drawing, 1.0, cmapKind::compact, 1);
        ASSERT_TRUE(set.map);
        SCOPED_TRACE(::testing::Message() << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y);
        EXPECT_EQ(cellMapTest::runsOf(set.map->row(0)), c.row0);
        EXPECT_EQ(cellMapTest::runsOf(set.map->row(1)), c.row1);
    }
}

TEST_F(CmapRasterise, ArcsAreCutAtTheTopAndBottomOfTheirCircle)
{
    auto arc = [](double start, double sweep) {
        profileEntity e;
        e.kind = entityArc;
        e.setRadius(2.0);
        e.setStartAngle(start);
        e.setSweep(sweep);
        return e;
    };
    struct cut {
        double start, sweep;
        std::vector<std::pair<double, double>> pieces;
    };
    // Cuts fall at 90 and 270 degrees, where an arc turns from rising to falling, so no piece
    // meets a scan line twice. From 45 through 270 degrees the pieces are 45 to 90, 90 to 270 and
    // 270 to 315. An arc that begins or ends on a cut gets no empty piece, and passing 0 degrees,
    // as 300 + 120 does, is no cut.
    for (const cut& c : {cut{45, 270, {{45, 45}, {90, 180}, {270, 45}}}, cut{10, 60, {{10, 60}}},
                         cut{0, 180, {{0, 90}, {90, 90}}}, cut{90, 180, {{90, 180}}}, cut{200, -100, {{200, -100}}},
                         cut{200, -150, {{200, -110}, {90, -40}}}, cut{300, 120, {{300, 120}}}}) {
        std::vector<profileEntity> pieces;
        profileSplitArcMonotone(arc(c.start, c.sweep), pieces);
        std::vector<std::pair<double, double>> got;
        // Start angles are brought into 0 to 360, so a piece may be stored a full turn off and
        // still match.
        for (const profileEntity& p : pieces) got.emplace_back(std::fmod(p.startAngle() + 360.0, 360.0), p.sweep());
        EXPECT_EQ(got, c.pieces) << c.start << " " << c.sweep;
    }
}

TEST_F(CmapRasterise, DamagedArcsEndWithoutHanging)
{
    // At 1e300 adding 90 or 360 leaves a double unchanged, and comparisons with NaN are false, so
    // a loop that waits for the angle to reach its end would not stop. The sound square gives the
    // map something to hold; the arc's own cells are not checked.
    for (double start : {1e300, std::nan(""), 45.0})
        for (double sweep : {1e300, -std::numeric_limits<double>::infinity(), std::nan(""), 7200.0}) {
            profileEntity arc;
            arc.kind = entityArc;
            arc.setRadius(3.0);
            arc.setStartAngle(start);
            arc.setSweep(sweep);
            nestDrawing drawing = drawingOf({{rectangle(-4, -4, 8, 8)}});
            drawing.append(profileOf({arc}, profileBoundary));
            cmapMapSet set = cmapCreateFromProfiles(drawing, 1.0, cmapKind::compact, 1);
            EXPECT_TRUE(set.map) << start << " " << sweep;
        }
}

TEST_F(CmapRasterise, ProfilesRankByAreaLaterWinningTies)
{
    // The result lists profile indices from the largest area down: 5.0 is at index 1, 3.0 at 2 and
    // 1.0 at 0.
    EXPECT_EQ(profileListSortByArea({1.0, 5.0, 3.0}), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(profileListSortByArea({2.0, 2.00005, 1.0}), (std::vector<int>{1, 0, 2}));
    // Index 1 comes first although it is smaller by 0.00005: so small a difference counts as a
    // tie, and the later profile wins it.
    EXPECT_EQ(profileListSortByArea({2.00005, 2.0, 1.0}), (std::vector<int>{1, 0, 2}));
}

} // namespace
