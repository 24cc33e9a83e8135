/*
 * Adds the displacement between two raster records to a stored placement and derives the new row
 * and column. Each axis is handled by itself, and a shift below 1e-4 counts as no move.
 * fitModuleApplyMirroredFineFit lets the plain branch of fitModuleApplyFineFit do y and the
 * reference point, then does x itself.
 */
#include "engine/modules/exact/exactApplyFineFit.h"

#include <cmath>

#include "engine/geometry/primitives/geomTolerance.h"

namespace zorafit {

namespace {

// The 1-based cell of a length from the frame's start; 0 when it lies outside the index range
// (below 1, or above the limit, which the mirrored frame keeps below 62000).
int cellOf(double length, double cellSize, int module4, bool mirroredLimit)
{
    // The allowance keeps a length on a cell border from dropping back through rounding:
    // 29.9999999 in cells of 10 gives cell 4, but with module4 set it gives cell 3.
    const double cells = std::trunc(length / cellSize + (module4 ? 0.0 : geomCoincidence)) + 1.0;
    // The negated test also turns a NaN into 0, and both limits are checked before the cast to
    // int.
    if (!(cells > 0.0)) return 0;
    if (mirroredLimit ? cells >= exactMaxCellIndex : cells > exactMaxCellIndex) return 0;
    return static_cast<int>(cells);
}

} // namespace

int fitModuleApplyFineFit(const fineFitFrame& f, partPosnOnSheet& out, const partPosnOnSheet& before,
                          const partPosnOnSheet& after, int& row, int& column, int module4)
{
    const bool movedX = std::fabs(before.x - after.x) >= geomRangeSlack;
    const bool movedY = std::fabs(before.y - after.y) >= geomRangeSlack;
    if (f.mirrored == 0) {
        if (movedX) {
            const int c = cellOf(after.x + f.sheetOffset.x + f.sheetOrigin.x, f.cellSize, module4, false);
            if (c > 0) {
                column = c;
                out.x += after.x - before.x;
            }
        }
        if (movedY) {
            const int r = cellOf(after.y + f.sheetOffset.y + f.sheetOrigin.y, f.cellSize, module4, false);
            if (r > 0) {
                row = r;
                out.y += after.y - before.y;
            }
        }
        out.refX = out.x - f.reference.x;
        out.refY = out.y - f.reference.y;
        return 1;
    }
    const nestBox& g = f.sheetBox;
    if (movedX) {
        const int c = cellOf(after.x - g.xmin, f.cellSize, module4, true);
        if (c > 0) column = c;
    }
    // The mirrored frame's position, taken back to the sheet's own.
    out.x = (g.xmax - g.xmin) - ((after.x - g.xmin) + f.setWidth - f.partOffset.x) - f.sheetOffset.x - f.sheetOrigin.x;
    out.refX = out.x - f.reference.x;
    if (movedY) {
        const int r = cellOf(after.y - g.ymin, f.cellSize, module4, false);
        // Returning here leaves y and refY as they were, though x is already updated.
        if (r == 0) return 1;
        row = r;
        out.y += after.y - before.y;
    }
    out.refY = out.y - f.reference.y;
    return 1;
}

int fitModuleApplyMirroredFineFit(const fineFitFrame& frame, partPosnOnSheet& out, const partPosnOnSheet& before,
                                  const partPosnOnSheet& after, int& row, int& column, int module4)
{
    fineFitFrame plain = frame;
    plain.mirrored = 0;
    partPosnOnSheet alongY = after;
    // With x held at its old value the call below sees no move along x, so plainColumn comes back
    // unchanged.
    alongY.x = before.x;
    int plainColumn = column;
    fitModuleApplyFineFit(plain, out, before, alongY, row, plainColumn, module4);
    if (std::fabs(before.x - after.x) < geomRangeSlack) return 1;
    // A move to the left raises the column: from column 5 in cells of 10, 12 to the left gives 40
    // + 12 = 52, which is cell 6.
    const int c = cellOf((column - 1) * frame.cellSize + (before.x - after.x), frame.cellSize, module4, true);
    if (c == 0) return 1;
    column = c;
    out.x += after.x - before.x;
    out.refX = out.x - frame.reference.x;
    return 1;
}

} // namespace zorafit
