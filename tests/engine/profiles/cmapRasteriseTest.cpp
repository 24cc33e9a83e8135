/*
 * Checks the rasteriser, which turns outlines into rows of cell runs, against a slow reference
 * that works from polygons. Each shape is kept as rings of points, turned into a drawing for the
 * rasteriser, and then every cell of the resulting map is tested by geometry: parts may cover too
 * much by a bounded margin but never too little, while sheets may offer only cells wholly inside.
 * Rows and columns count from 1, and cell (1, 1) sits at the lowest x and y of the outer ring.
 * Random shapes use fixed seeds, so a failure can be repeated.
 */
#include "engine/profiles/cmapRasterise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "tests/engine/profiles/cellMapTestSupport.h"
#include "tests/engine/support/engineTestFixture.h"

using namespace zorafit;

namespace {

struct point {
    double x, y;
};
using ring = std::vector<point>;

// The order of the rings decides their role: drawingOf makes the first a boundary and the others
// holes. Their direction does not matter to the reference tests below.
struct shape {
    std::vector<ring> rings; // outer first, then holes; all counter-clockwise
};

profileEntity line(point a, point b) { return cellMapTest::line(a.x, a.y, b.x, b.y); }

nestPartProfile profileOf(std::vector<profileEntity> entities, std::int16_t kind)
{
    nestPartProfile profile;
    profile.kind = kind;
    profile.entities = std::make_unique<profileEntityList>(20, 2000);
    for (const profileEntity& e : entities) profile.entities->append(e);
    return profile;
}

nestDrawing drawingOf(const shape& s)
{
    nestDrawing drawing(10, 100);
    for (std::size_t r = 0; r < s.rings.size(); ++r) {
        std::vector<profileEntity> entities;
        const ring& points = s.rings[r];
        // The modulo closes the ring: with four points, the last line runs from point 3 back to
        // point 0.
        for (std::size_t i = 0; i < points.size(); ++i) entities.push_back(line(points[i], points[(i + 1) % points.size()]));
        drawing.append(profileOf(entities, r == 0 ? profileBoundary : profileHole));
    }
    return drawing;
}

ring rectangle(double x, double y, double w, double h) { return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}; }

// The points lie on the circle, so the polygon stays inside it, by less than 0.00005 for radius 5
// and 720 points. A cell the polygon meets is thus one the circle meets too. With n a multiple of
// four, the extreme points are hit and the cell grid starts in the right place.
ring circleRing(double cx, double cy, double r, int n = 720)
{
    ring points;
    for (int i = 0; i < n; ++i) points.push_back({cx + r * std::cos(2 * M_PI * i / n), cy + r * std::sin(2 * M_PI * i / n)});
    return points;
}

ring star(std::mt19937& random, double cx, double cy, double rMin, double rMax, int n)
{
    ring points;
    std::uniform_real_distribution<double> radius(rMin, rMax);
    for (int i = 0; i < n; ++i) {
        // The shift is less than 0.3 of a step, so the angles keep rising and the ring cannot
        // cross itself. Even with three points the widest gap is under 156 degrees, which leaves
        // the centre inside. The angle is drawn before the radius; swapping them would change the
        // shapes a seed gives.
        double a = 2 * M_PI * (i + 0.3 * (random() % 100) / 100.0) / n;
        double r = radius(random);
        points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return points;
}

// Counts the edges crossed by a ray to the right, over all rings together, so a point in a hole
// crosses an even number and is outside. Comparing y with > at both ends counts a shared corner
// once and skips level edges, which also avoids a division by zero.
bool insideShape(const shape& s, point p)
{
    bool inside = false;
    for (const ring& r : s.rings)
        for (std::size_t i = 0, j = r.size() - 1; i < r.size(); j = i++)
            if ((r[i].y > p.y) != (r[j].y > p.y) && p.x < (r[j].x - r[i].x) * (p.y - r[i].y) / (r[j].y - r[i].y) + r[i].x) inside = !inside;
    return inside;
}

// Whether segment a-b meets the box (open when strict, else closed), by clipping.
bool segmentMeetsBox(point a, point b, double x0, double y0, double x1, double y1, bool strict)
{
    // t0 and t1 bound the part of the segment still inside, as fractions of its length. Each of
    // the four box sides then narrows that range.
    double t0 = 0, t1 = 1, dx = b.x - a.x, dy = b.y - a.y;
    double p[4] = {-dx, dx, -dy, dy}, q[4] = {a.x - x0, x1 - a.x, a.y - y0, y1 - a.y};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side, so it is either beyond it or not limited by it.
        // A line along y = 0 against a box from 0 to 1 gives q = 0: it misses the open box but
        // meets the closed one.
        if (p[i] == 0) {
            if (strict ? q[i] <= 0 : q[i] < 0) return false;
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
    }
    // Touching a single corner leaves t0 equal to t1. From (-1, 1) to (1, -1) against the unit box
    // both end at 0.5, which counts only when the box is closed.
    return strict ? t0 < t1 : t0 <= t1;
}

// Whether the shape's closed region meets the box.
bool meets(const shape& s, double x0, double y0, double x1, double y1, bool openBox)
{
    // If no outline enters the box, the box is wholly inside or wholly outside, and its centre
    // tells which. If one does enter, the region meets the box whatever the centre says.
    if (insideShape(s, {(x0 + x1) / 2, (y0 + y1) / 2})) return true;
    for (const ring& r : s.rings)
        for (std::size_t i = 0; i < r.size(); ++i)
            if (segmentMeetsBox(r[i], r[(i + 1) % r.size()], x0, y0, x1, y1, openBox)) return true;
    return false;
}

// Row and column count from 1, as run starts do, while the map's rows are indexed from 0. The row
// must lie within the map, since it is not checked here. A run {3, 2} covers columns 3 and 4. On
// part maps a run means covered, on sheet maps free.
bool occupied(const cellMap& map, int row, int column)
{
    const cellMapRow& r = map.row(row - 1);
    for (int k = 0; k < r.runCount; ++k)
        if (column >= r.runs[k].first && column < r.runs[k].first + r.runs[k].length) return true;
    return false;
}

// Every cell whose inside the shape meets is covered, and no covered cell lies farther than one cell from it.
void expectConservative(const shape& s, const cellMap& map, double cell)
{
    double minX = 1e300, minY = 1e300;
    for (const point& p : s.rings[0]) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
    }
    for (int r = 1; r <= map.rows; ++r)
        for (int c = 1; c <= map.columns; ++c) {
            double x0 = minX + (c - 1) * cell, y0 = minY + (r - 1) * cell;
            bool on = occupied(map, r, c);
            // The open box is used so that an outline running along a cell's edge does not demand
            // that cell.
            if (meets(s, x0, y0, x0 + cell, y0 + cell, true)) {
                ASSERT_TRUE(on) << "cell row " << r << " column " << c << " is touched but free";
            }
            if (on) {
                // Covered cells get one cell of slack: the block of three by three cells around
                // them, edges included, must meet the shape.
                ASSERT_TRUE(meets(s, x0 - cell, y0 - cell, x0 + 2 * cell, y0 + 2 * cell, false))
                    << "cell row " << r << " column " << c << " is covered far from the shape";
            }
        }
}

class CmapRasterise : public engineTest::fixture {
protected:
    CmapRasterise() { engine.callbacks.error = engineTest::recordError; }
};

TEST_F(CmapRasterise, SquareCoversItsCellsExactly)
{
    // The map's origin follows the part, so moving it must not change the cells. These shifts are
    // exact in binary, so the size stays exactly 10 and a side lying on a grid line must not add
    // an eleventh cell.
    for (double shift : {0.0, 0.5, -3.25}) {
        // The third argument is 2 for a part and 1 for a sheet. With 1 as the last argument no
        // border map is made; 2 and 3 both give one.
        cmapMapSet set = cmapCreateFromProfiles(drawingOf({{rectangle(shift, 2 * shift, 10, 10)}}), 1.0, 2, 1);
        ASSERT_TRUE(set.map);
        EXPECT_EQ(set.map->rows, 10);
        EXPECT_EQ(set.map->columns, 10);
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
    // The hole spans x 2 to 5 and y 2 to 4, which leaves columns 3 to 5 of rows 3 and 4 free. Its
    // sides lie on grid lines, so the cells around it are covered but none within it.
    shape s{{rectangle(0, 0, 10, 6), rectangle(2, 2, 3, 2)}};
    cmapMapSet set = cmapCreateFromProfiles(drawingOf(s), 1.0, 2, 1);
    ASSERT_TRUE(set.map);
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 10; ++c) EXPECT_EQ(occupied(*set.map, r, c), !(r >= 3 && r <= 4 && c >= 3 && c <= 5)) << r << "," << c;
}

TEST_F(CmapRasterise, RandomShapesAreConservative)
{
    std::mt19937 random(42);
    for (int trial = 0; trial < 60; ++trial) {
        // Cell sizes run from 0.25 to 1.24, and every second trial adds a hole around the same
        // centre.
        double cell = 0.25 + (random() % 100) / 100.0;
        shape s{{star(random, 3.3, -1.7, 2.0, 9.0, 5 + int(random() % 30))}};
        if (trial % 2) s.rings.push_back(star(random, 3.3, -1.7, 0.5, 1.8, 3 + int(random() % 8)));
        // The checks sit in a helper, so a failure there would not say which trial and cell size
        // it came from without this.
        SCOPED_TRACE(::testing::Message() << "trial " << trial << " cell " << cell);
        cmapMapSet set = cmapCreateFromProfiles(drawingOf(s), cell, 2, 1);
        ASSERT_TRUE(set.map);
        expectConservative(s, *set.map, cell);
    }
}

TEST_F(CmapRasterise, CirclesAndArcsAreConservative)
{
    for (double cell : {1.0, 0.37, 2.5}) {
        profileEntity circle;
        circle.kind = entityCircle;
        circle.geometry[0] = 1.0;
        circle.geometry[1] = 2.0;
        circle.geometry[2] = 5.0;
        nestDrawing drawing(10, 10);
        drawing.append(profileOf({circle}, profileBoundary));
        cmapMapSet set = cmapCreateFromProfiles(drawing, cell, 2, 1);
        ASSERT_TRUE(set.map);
        expectConservative({{circleRing(1.0, 2.0, 5.0)}}, *set.map, cell);

        // A half disc, clockwise arc written the other way round: a line and an arc of sweep -180.
        profileEntity arc;
        arc.kind = entityArc;
        arc.geometry[2] = 4.0;
        arc.geometry[3] = 180.0;
        // Starts at 180 degrees and sweeps back to 0 over the top, from (-4, 0) to (4, 0), closing
        // the line before it.
        arc.geometry[4] = -180.0;
        nestDrawing half(10, 10);
        half.append(profileOf({line({4, 0}, {-4, 0}), arc}, profileBoundary));
        cmapMapSet halfSet = cmapCreateFromProfiles(half, cell, 2, 1);
        ASSERT_TRUE(halfSet.map);
        ring halfRing{{4, 0}};
        for (int i = 1; i < 360; ++i) halfRing.push_back({4 * std::cos(M_PI * i / 360), 4 * std::sin(M_PI * i / 360)});
        halfRing.push_back({-4, 0});
        // Gives the ring the same clockwise direction as the profile; the reference result is the
        // same either way.
        std::reverse(halfRing.begin(), halfRing.end());
        expectConservative({{halfRing}}, *halfSet.map, cell);
    }
}

TEST_F(CmapRasterise, SmallCircleCoversOneCell)
{
    profileEntity circle;
    circle.kind = entityCircle;
    // The width of 0.6 is less than a cell and must still give a full cell, not an empty map.
    circle.geometry[2] = 0.3;
    nestDrawing drawing(10, 10);
    drawing.append(profileOf({circle}, profileBoundary));
    cmapMapSet set = cmapCreateFromProfiles(drawing, 1.0, 2, 2);
    ASSERT_TRUE(set.map && set.borderMap);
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
    cmapMapSet set = cmapCreateFromProfiles(drawingOf(s), 1.0, 2, 3);
    ASSERT_TRUE(set.map && set.borderMap);
    const cellMap& part = *set.map;
    // The border map has one more cell on each side, so its cell (r, c) stands for part cell (r -
    // 1, c - 1). It is covered when that cell or one of its eight neighbours is, diagonals
    // included.
    for (int r = 1; r <= part.rows + 2; ++r)
        for (int c = 1; c <= part.columns + 2; ++c) {
            bool grown = false;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    int pr = r - 1 + dr, pc = c - 1 + dc;
                    // The range is tested first because neighbours on the rim fall outside the
                    // part map, where occupied must not look.
                    grown = grown || (pr >= 1 && pr <= part.rows && pc >= 1 && pc <= part.columns && occupied(part, pr, pc));
                }
            EXPECT_EQ(occupied(*set.borderMap, r, c), grown) << r << "," << c;
        }
}

TEST_F(CmapRasterise, SheetMapOffersOnlyCellsInsideTheSheet)
{
    std::mt19937 random(8);
    for (int trial = 0; trial < 30; ++trial) {
        double cell = 0.5 + (random() % 100) / 100.0;
        // Neighbouring corners are less than 39 degrees apart at radius 6 or more, so the outline
        // stays over 5.6 from the centre. The defect reaches less than 1.6 from it and is
        // therefore wholly inside the sheet.
        shape s{{star(random, 0, 0, 6.0, 12.0, 12)}};
        s.rings.push_back(rectangle(-1.3, -0.7, 2.1, 1.6)); // a defect, counter-clockwise like the sheet
        nestDrawing drawing = drawingOf(s);
        profileListFlipOrientationFlag(drawing);
        cmapMapSet set = cmapCreateFromProfiles(drawing, cell, 1, 1);
        ASSERT_TRUE(set.map);
        double minX = 1e300, minY = 1e300;
        for (const point& p : s.rings[0]) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
        }
        // A map without free cells would pass every check in the loop, so the count proves that
        // something was tested.
        int free = 0;
        for (int r = 1; r <= set.map->rows; ++r)
            for (int c = 1; c <= set.map->columns; ++c) {
                if (!occupied(*set.map, r, c)) continue; // sheet rows hold free runs
                ++free;
                double x0 = minX + (c - 1) * cell, y0 = minY + (r - 1) * cell;
                // A free cell lies wholly inside the sheet and outside the defect: no outline meets it.
                shape outline = s;
                // The centre test settles the whole cell only together with the loop below, which
                // shows that no outline enters it.
                ASSERT_TRUE(insideShape(outline, {x0 + cell / 2, y0 + cell / 2})) << r << "," << c;
                for (const ring& ringPoints : s.rings)
                    for (std::size_t i = 0; i < ringPoints.size(); ++i)
                        ASSERT_FALSE(segmentMeetsBox(ringPoints[i], ringPoints[(i + 1) % ringPoints.size()], x0, y0, x0 + cell, y0 + cell, true))
                            << r << "," << c;
            }
        EXPECT_GT(free, 0);
    }
}

TEST_F(CmapRasterise, SizeLimits)
{
    // The messages name the current part or sheet, and the expected text at the end relies on the
    // name set here.
    engine.currentPartName = "P";
    engine.currentSheetName = "S";
    // At cell size 1.0, 60000 columns are accepted and 60001 are refused with error 604.
    EXPECT_FALSE(cmapCreateFromProfiles(drawingOf({{rectangle(0, 0, 60001, 1)}}), 1.0, 2, 1).map);
    EXPECT_TRUE(cmapCreateFromProfiles(drawingOf({{rectangle(0, 0, 60000, 1)}}), 1.0, 2, 1).map);
    nestDrawing flat = drawingOf({{rectangle(0, 0, 10, 0)}});
    EXPECT_FALSE(cmapCreateFromProfiles(flat, 1.0, 1, 1).map);
    // A height of half a cell is rounded up to one row; only the sheet of zero height is refused,
    // with error 705. The two accepted maps report nothing, so exactly two errors remain.
    cmapMapSet thin = cmapCreateFromProfiles(drawingOf({{rectangle(0, 0, 10, 0.5)}}), 1.0, 1, 1);
    ASSERT_TRUE(thin.map);
    EXPECT_EQ(thin.map->rows, 1);
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_EQ(errors()[0].number, 604);
    EXPECT_EQ(errors()[1].number, 705);
    EXPECT_EQ(errors()[1].text, "Sheet : S. Size too small.");
}

} // namespace
