#include "engine/api/run/runGuillotine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/api/run/guillotineTrim.h"
#include "engine/base/nestParameters.h"
#include "engine/profiles/cellmap/cellMapFit.h"

namespace zorafit {

namespace {

// A cell index from a map coordinate: a value just below a cell boundary counts as on it.
int cellOf(double value, double cell, int count)
{
    const int index = static_cast<int>(std::ceil(value / cell - 1e-6));
    return std::clamp(index, 1, std::max(count, 1));
}

} // namespace

runGuillotine::runGuillotine(const nestParameters& params)
{
    // The cell boxes already keep the parts' distances, so the sides lie on the boxes.
    setup_.halfKerf = 0.0;
    const nestParameterSettings& distances = nestParamSettings();
    setup_.minimumGap = distances.GuillotineCutMinimumPhysicalDistance;
    setup_.smallGap = distances.GuillotineCutSmallPartDistance;
    setup_.ratio = distances.GuillotineCutDistanceRatio;
    setup_.corner = 1;
    setup_.direction = guillotineAlongY;
    cell_ = params.Resolution > 0.0 ? params.Resolution : 1.0;
    guillotineCutListInit(working_);
    guillotineCutListInit(accepted_);
}

void runGuillotine::sheetStart(angularCmap& sheetRecord, double usableX, double usableY, int mirrored,
                               double nestingAngle)
{
    guillotineCutReset(working_);
    guillotineCutReset(accepted_);
    last_ = {};
    placed_.clear();
    edges_.reset();
    usableX_ = usableX;
    usableY_ = usableY;
    mirrored_ = mirrored;
    nestingAngle_ = nestingAngle;
    if (!sheetRecord.cmap) return;
    cellMap& map = *sheetRecord.cmap;
    mapLength_ = map.columns * cell_;
    guillotineSetBorder(working_, 0.0, 0.0, mapLength_, map.rows * cell_, setup_.halfKerf);
    edges_ = cmapCopyTo(map, cmapKind::working);
    guillotineTrimSheetMap(map);
}

int runGuillotine::evaluate(const cellMap&, const cellMap& part, int row, int column, int& rows, int& columns)
{
    rows = columns = 0;
    const cellBox b{(column - 1) * cell_, (row - 1) * cell_, (column - 1 + part.columns) * cell_,
                    (row - 1 + part.rows) * cell_};
    // The part maps are the parts' shapes, not their boxes: a map may fit where its box overlaps
    // a placed box or a cut runs through it, which no guillotine cut could part. Such a cell is
    // refused as a crossing, one row on.
    if (crossesLayout(b)) {
        last_ = {};
        last_.result = -1;
        rows = 1;
        return -1;
    }
    const int result = guillotineEvaluate(working_, setup_, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0, last_);
    if (result == 1) placed_.push_back(b);
    else guillotineShift(last_, setup_, cell_, rows, columns);
    return result;
}

bool runGuillotine::crossesLayout(const cellBox& b) const
{
    constexpr double crossSlack = 1e-4;
    auto inside = [&](double lo, double hi, double from, double to) {
        return lo < to - crossSlack && hi > from + crossSlack;
    };
    for (const cellBox& o : placed_)
        if (inside(o.x0, o.x1, b.x0, b.x1) && inside(o.y0, o.y1, b.y0, b.y1)) return true;
    for (int i = 0; i < guillotineCutCount(working_); ++i) {
        const guillotineCutLine& c = *guillotineCutAt(working_, i);
        const double x0 = std::min(c.x0, c.x1), x1 = std::max(c.x0, c.x1);
        const double y0 = std::min(c.y0, c.y1), y1 = std::max(c.y0, c.y1);
        if (c.orientation == guillotineAlongX && y0 > b.y0 + crossSlack && y0 < b.y1 - crossSlack &&
            inside(x0, x1, b.x0, b.x1))
            return true;
        if (c.orientation == guillotineAlongY && x0 > b.x0 + crossSlack && x0 < b.x1 - crossSlack &&
            inside(y0, y1, b.y0, b.y1))
            return true;
    }
    return false;
}

void runGuillotine::blockCut(cellMap& sheet, int row)
{
    // The top side leads along the sheet map's rows.
    const guillotineCutLine& ahead = last_.sides[guillotineTop];
    if (last_.result != 1 || ahead.state != guillotineSideAccepted) return;
    if (row < 1 || row > sheet.rows) return;
    const int first = cellOf(std::min(ahead.x0, ahead.x1), cell_, sheet.columns);
    const int last = cellOf(std::max(ahead.x0, ahead.x1), cell_, sheet.columns);
    cellMapRow& cells = sheet.row(row - 1);
    cmapMarkRange(cells, sheet.columns, first, last - first + 1);
    cells.longestRun = static_cast<std::uint16_t>(cmapRowLongestRun(cells));
}

bool runGuillotine::clearOfEdges(const cellMap& partRow, int row, int column) const
{
    if (!edges_ || row < 1 || row > edges_->rows || column < 1 || partRow.rows != 1) return false;
    const cellMapRow& cells = partRow.row(0);
    if (cells.runCount == 0) return true;
    int at = 0;
    return cmapRowFit(edges_->row(row - 1), cells, partRow.columns, column, edges_->columns, &at) && at == column;
}

void runGuillotine::sheetEnd()
{
    guillotineAcceptCuts(working_, accepted_);
    // From the map's frame to the sheet's: columns counted from the far side when mirrored, the
    // first cell's corner at the usable area's, and the run's turn taken back.
    const double t = -nestingAngle_ * std::numbers::pi / 180.0;
    const double c = std::cos(t), s = std::sin(t);
    auto toSheet = [&](double& x, double& y) {
        double px = (mirrored_ ? mapLength_ - x : x) + usableX_, py = y + usableY_;
        if (std::fabs(nestingAngle_) > 0.5) {
            const double rx = px * c - py * s, ry = px * s + py * c;
            px = rx, py = ry;
        }
        x = std::fabs(px) < 1e-9 ? 0.0 : px;
        y = std::fabs(py) < 1e-9 ? 0.0 : py;
    };
    for (auto& line : accepted_.lines) {
        if (!line) continue;
        toSheet(line->x0, line->y0);
        toSheet(line->x1, line->y1);
        line->orientation = std::fabs(line->y0 - line->y1) <= 1e-4 ? guillotineAlongX : guillotineAlongY;
    }
}

} // namespace zorafit
