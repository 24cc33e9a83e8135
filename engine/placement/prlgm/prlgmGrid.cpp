/*
 * Finds a repeating grid for a part and its half-turned copy: where the copy sits against the
 * part, and the row and column vectors along which that pair repeats. A rectangle gets its layout
 * straight from its extents; other shapes go through cell map searches that share one best result,
 * first over coarse angles, then nearby ones, then with smaller cells. Both routes end in the same
 * sliding step on the grown outlines at angle 0. There the copy is settled before the pitch
 * vectors, since these are measured on the joined pair.
 */
#include "engine/placement/prlgm/prlgmGrid.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "engine/base/nestError.h"
#include "engine/base/nestMessageIds.h"
#include "engine/geometry/offset/offDrawing.h"
#include "engine/geometry/primitives/dwgDrawing.h"
#include "engine/geometry/primitives/geomExtents.h"
#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/placement/prlgm/prlgmCellSearch.h"
#include "engine/placement/prlgm/prlgmExactPitch.h"
#include "engine/profiles/cellmap/cmapRasterise.h"
#include "engine/profiles/drawing/dwgFetch.h"

namespace zorafit {

namespace {

using std::numbers::pi;

Dpoint2 turnedPoint(Dpoint2 p, double angle)
{
    double a = angle * pi / 180.0, c = std::cos(a), s = std::sin(a);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// The part's outer outlines alone: holes take no part in how copies sit against each other.
std::unique_ptr<nestDrawing> outlineOf(const nestDrawing& drawing)
{
    std::unique_ptr<nestDrawing> out = prlgmNewDrawing();
    for (int i = 0; i < drawing.count; ++i) {
        const nestPartProfile* p = drawing.at(i);
        if (p && p->entities && p->kind == profileBoundary && p->punch == 0) out->append(dwgCopyProfileWhole(*p));
    }
    return out;
}

double lineLength(const profileEntity& e)
{
    return std::hypot(e.lineEnd().x - e.lineStart().x, e.lineEnd().y - e.lineStart().y);
}

// Four lines, opposite sides of equal length and equal diagonals.
bool isRectangle(const nestPartProfile& p)
{
    const profileEntityList& list = *p.entities;
    if (list.count != 4) return false;
    for (int i = 0; i < 4; ++i)
        if (list.at(i)->kind != entityLine) return false;
    const profileEntity &a = *list.at(0), &b = *list.at(1), &c = *list.at(2), &d = *list.at(3);
    if (std::fabs(lineLength(a) - lineLength(c)) > 1e-6 || std::fabs(lineLength(b) - lineLength(d)) > 1e-6)
        return false;
    double d1 = std::hypot(c.lineStart().x - a.lineStart().x, c.lineStart().y - a.lineStart().y);
    double d2 = std::hypot(d.lineStart().x - b.lineStart().x, d.lineStart().y - b.lineStart().y);
    return std::fabs(d1 - d2) <= 1e-6;
}

std::unique_ptr<nestDrawing> grown(const nestDrawing& outline, double separation)
{
    std::unique_ptr<nestDrawing> source = dwgCopyDrawing(outline), out = prlgmNewDrawing();
    // Each shape takes half: with separation 5 both grow by 2.5, so grown outlines that touch
    // leave the parts 5 apart.
    double half = separation / 2.0, none = 0.0;
    offOffsetDrawingProfiles(*source, half, none, offModeGrow, 0, 0, *out, offCornerType::round);
    return out;
}

// The outline at one angle, grown, with its cell map and the map's first corner.
struct preparedShape {
    std::unique_ptr<nestDrawing> drawing;
    cellMapPtr map;
    double box[4] = {0, 0, 0, 0};
};

bool prepare(const nestDrawing& outline, double separation, double angle, double cellSize, preparedShape& shape)
{
    shape.drawing = grown(*prlgmTurned(outline, angle), separation);
    if (!cmapProfilesBox(*shape.drawing, shape.box)) return false;
    shape.map = cmapCreateFromProfiles(*shape.drawing, cellSize, cmapKind::compact, 0).map;
    return shape.map != nullptr;
}

// One search call at an angle; 0 when a map cannot be made.
int searchAt(const nestDrawing& outline, double separation, double area, double angle, double cellSize, double from,
             double to, double step, int mode, prlgmBest& best)
{
    preparedShape part, turned;
    if (!prepare(outline, separation, angle, cellSize, part) ||
        !prepare(outline, separation, angle + 180.0, cellSize, turned))
        return 0;
    prlgmSearchInput in;
    // The input only borrows the maps; part and turned own them and must outlive the search call.
    in.part = part.map.get();
    in.turned = turned.map.get();
    in.area = area;
    in.cellSize = cellSize;
    in.angle = angle;
    in.ratioFrom = from;
    in.ratioTo = to;
    in.ratioStep = step;
    in.mode = mode;
    return prlgmSearchLattice(in, best);
}

// The pair and its vectors at angle 0: the turned copy's move, the row and the column vector.
struct pairLayout {
    Dpoint2 partner, row, column;
    Dpoint2 slide{1.0, 0.0}; // the direction in which the copy was pushed against the part
};

pairLayout rectangleLayout(const nestDrawing& outline, double separation)
{
    geomBox box, back;
    dwgDrawingExtents(outline, box);
    dwgDrawingExtents(*prlgmTurned(outline, 180.0), back);
    double w = std::fabs(box.xmax - box.xmin), h = std::fabs(box.ymax - box.ymin);
    // The copy keeps the separation inside the pair as between pairs.
    pairLayout l;
    // For a 100 by 50 part with its corner at the origin and separation 10, the turned copy spans
    // (-100, -50) to (0, 0). The move (100, 110) brings it to y 60 to 110, straight above the
    // part; the row is then (110, 0) and the column (0, 120).
    l.partner = {box.xmin - back.xmin, box.ymin + h + separation - back.ymin};
    l.row = {w + separation, 0.0};
    l.column = {0.0, 2.0 * (h + separation)};
    l.slide = {0.0, 1.0};
    return l;
}

// The best lattice in sheet units, turned back from the search's angle to angle 0.
pairLayout latticeLayout(const nestDrawing& outline, double separation, const prlgmBest& best)
{
    preparedShape part, turned;
    part.drawing = grown(*prlgmTurned(outline, best.angle), separation);
    turned.drawing = grown(*prlgmTurned(outline, best.angle + 180.0), separation);
    cmapProfilesBox(*part.drawing, part.box);
    cmapProfilesBox(*turned.drawing, turned.box);
    // This is the cell size stored with the winning lattice, which stays the coarse one when the
    // finest pass finds nothing better.
    double c = best.cellSize;
    // The search counts cells between the two maps' first corners, while the move applies to the
    // turned outline, so the corners' difference is added. With corners at 2 and -8 and 30 cells
    // of 0.5, the move is 2 + 15 + 8 = 25.
    Dpoint2 partner{part.box[0] + best.partner.x * c - turned.box[0], part.box[1] + best.partner.y * c - turned.box[1]};
    pairLayout l;
    l.partner = turnedPoint(partner, -best.angle);
    l.row = turnedPoint({best.row.x * c, best.row.y * c}, -best.angle);
    l.column = turnedPoint({best.column.x * c, best.column.y * c}, -best.angle);
    l.slide = turnedPoint({1.0, 0.0}, -best.angle);
    return l;
}

// A part that gives no lattice is reported under its name, so that a batch job says why it
// wrote no grid.
int noLattice(const std::string& name)
{
    nestReportMessage(nestMsgPartAnalysis, nestSeverity::error, nestOutput::shown, name);
    return -1;
}

} // namespace

// Returns 1 with out filled, 0 when no drawing is fetched and -1 when the part has no outline or
// gives no lattice; out is written only on success.
int prlgmSolveGrid(const char* name, double separation, double cellSize, prlgmResult& out)
{
    std::string asked = name ? name : "";
    std::unique_ptr<nestDrawing> drawing;
    if (dwgFetchDrawing(asked, dwgFetchPart, drawing) != 1 || !drawing) return 0;
    std::unique_ptr<nestDrawing> outline = outlineOf(*drawing);
    drawing.reset();
    if (outline->count == 0) return noLattice(asked);
    if (separation < 0.0) separation = 0.0;
    const nestPartProfile& first = *outline->at(0);
    const double area = std::fabs(geomProfileArea(*first.entities, 1));

    pairLayout layout;
    if (isRectangle(first)) {
        layout = rectangleLayout(*outline, separation);
    } else {
        prlgmBest best;
        const double coarse = 2.0 * cellSize;
        // Half a turn is enough, because adding 180 degrees only swaps the roles of part and copy.
        for (int a = 0; a < 180; a += 10) searchAt(*outline, separation, area, a, coarse, 1.1, 1.9, 0.2, 0, best);
        if (best.utilisation <= 0.0) return noLattice(asked);
        // Held apart from best, which the searches below may overwrite while the loop still needs
        // its centre. From 9 below to 9 above in steps of 2, the ten angles skip the coarse one
        // already searched.
        const double around = best.angle, ratio = best.ratio;
        for (double a = around - 9.0; a < around + 10.0; a += 2.0)
            searchAt(*outline, separation, area, a, coarse, ratio - 0.1, ratio + 0.1, 0.1, 1, best);
        searchAt(*outline, separation, area, best.angle, cellSize / 6.0, best.ratio, best.ratio, 0.1, 2, best);
        layout = latticeLayout(*outline, separation, best);
    }

    // On the real outlines: the copy pushed against the part, then the pairs against each other.
    std::unique_ptr<nestDrawing> part = grown(*outline, separation);
    std::unique_ptr<nestDrawing> back = grown(*prlgmTurned(*outline, 180.0), separation);
    std::unique_ptr<nestDrawing> copy = prlgmMoved(*back, layout.partner);
    double travel = 0.0;
    if (prlgmSlideAlong(*copy, *part, {-layout.slide.x, -layout.slide.y}, travel)) {
        layout.partner = {layout.partner.x - travel * layout.slide.x, layout.partner.y - travel * layout.slide.y};
        // Moved afresh from back, since partner holds the whole move and not just the last push.
        copy = prlgmMoved(*back, layout.partner);
    }
    prlgmExactPitch(*prlgmJoined(*part, *copy), layout.row, layout.column);

    geomBox box;
    dwgDrawingExtents(*part, box);
    Dpoint2 shift{-separation - box.xmin, -separation - box.ymin};
    out.firstAngle = 0.0;
    out.firstX = shift.x;
    out.firstY = shift.y;
    out.secondAngle = 180.0;
    out.secondX = layout.partner.x + shift.x;
    out.secondY = layout.partner.y + shift.y;
    out.rowX = layout.row.x;
    out.rowY = layout.row.y;
    out.columnX = layout.column.x;
    out.columnY = layout.column.y;
    // The cross product is the area one pair takes up, hence two parts in the ratio. It uses the
    // corrected vectors, not the search's whole cells: a 100 by 50 rectangle at separation 10
    // gives 10000 / 13200, about 75.8 percent.
    double cross = std::fabs(layout.row.x * layout.column.y - layout.row.y * layout.column.x);
    out.utilisation = cross > 0.0 ? 2.0 * area * 100.0 / cross : 0.0;
    return 1;
}

} // namespace zorafit
