/*
 * Decides whether a part's rectangle fits a pattern of guillotine cuts, and how far to move it
 * when it does not. The evaluation builds four cut lines around the rectangle, drops those already
 * cut, rejects a crossing and judges the strip between each new side and its nearest parallel cut.
 * Accepted sides are added to the working list, so later evaluations see them and the order of
 * placements matters. A refused evaluation then goes to the shift with the same setup, which turns
 * the side states and gaps into a number of rows or columns.
 */
#include "engine/api/run/guillotineCheck.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zorafit {

namespace {

// Tolerance for the comparisons of positions and lengths, so that cuts meant to coincide are not
// kept apart by rounding.
constexpr double slack = 1e-4;
// Stands for no cut found, both as a position and as a gap.
constexpr double far = std::numeric_limits<double>::max();

double lowY(const guillotineCutLine& l) { return std::min(l.y0, l.y1); }
double highY(const guillotineCutLine& l) { return std::max(l.y0, l.y1); }
double lowX(const guillotineCutLine& l) { return std::min(l.x0, l.x1); }
double highX(const guillotineCutLine& l) { return std::max(l.x0, l.x1); }

template <class Visit> void forEachCut(const guillotineCutList& list, int orientation, Visit visit)
{
    for (int i = 0; i < list.count; ++i)
        if (const guillotineCutLine* c = guillotineCutAt(list, i); c && c->orientation == orientation) visit(*c);
}

// The nearest vertical cut through height y at or left of x (leftward) or at or right of it.
double nearestVertical(const guillotineCutList& list, double x, double y, bool leftward)
{
    // Starting at the far end makes the first matching cut win; without one the far value itself
    // is returned.
    double best = leftward ? -far : far;
    forEachCut(list, guillotineAlongY, [&](const guillotineCutLine& c) {
        // Only cuts that reach the height y count. Of those at 10 and 40 with x at 50, the
        // leftward search returns 40; a cut at 50.00005 still counts as left of x because of the
        // slack.
        if (y < lowY(c) - slack || y > highY(c) + slack) return;
        if (leftward && c.x0 <= x + slack) best = std::max(best, c.x0);
        if (!leftward && c.x0 >= x - slack) best = std::min(best, c.x0);
    });
    return best;
}

double nearestHorizontal(const guillotineCutList& list, double x, double y, bool upward)
{
    // The same search turned by a quarter: upward takes the smallest y at or above, downward the
    // largest at or below.
    double best = upward ? far : -far;
    forEachCut(list, guillotineAlongX, [&](const guillotineCutLine& c) {
        if (x < lowX(c) - slack || x > highX(c) + slack) return;
        if (upward && c.y0 >= y - slack) best = std::min(best, c.y0);
        if (!upward && c.y0 <= y + slack) best = std::max(best, c.y0);
    });
    return best;
}

void horizontalSide(guillotineCutLine& side, double y, double xa, double xb)
{
    guillotineCutLineInit(side, xa, y, xb, y, xb - xa, guillotineAlongX, 0, 0);
}

void verticalSide(guillotineCutLine& side, double x, double yTop, double yBottom)
{
    guillotineCutLineInit(side, x, yTop, x, yBottom, yTop - yBottom, guillotineAlongY, 0, 0);
}

// A cut on the side's line that holds both its ends.
bool alreadyCut(const guillotineCutList& list, const guillotineCutLine& side)
{
    bool found = false;
    // One single cut must hold the whole side. A cut at y 50 from 0 to 200 covers a side at y 50
    // from 10 to 120, but two cuts from 0 to 60 and 60 to 200 do not.
    forEachCut(list, side.orientation, [&](const guillotineCutLine& c) {
        if (side.orientation == guillotineAlongX) {
            found = found || (std::fabs(c.y0 - side.y0) <= slack && lowX(c) <= lowX(side) + slack &&
                              highX(c) >= highX(side) - slack);
        } else {
            found = found || (std::fabs(c.x0 - side.x0) <= slack && lowY(c) <= lowY(side) + slack &&
                              highY(c) >= highY(side) - slack);
        }
    });
    return found;
}

bool nearEnd(double v, double a, double b) { return std::fabs(v - a) <= slack || std::fabs(v - b) <= slack; }

// The side crosses a cut of the other orientation away from both their ends.
bool crossesCut(const guillotineCutList& list, const guillotineCutLine& side)
{
    bool crossing = false;
    const int other = side.orientation == guillotineAlongX ? guillotineAlongY : guillotineAlongX;
    forEachCut(list, other, [&](const guillotineCutLine& c) {
        // Sorted into the horizontal and the vertical line, so that the crossing point is simply
        // the x of one and the y of the other.
        const guillotineCutLine& h = side.orientation == guillotineAlongX ? side : c;
        const guillotineCutLine& v = side.orientation == guillotineAlongX ? c : side;
        const double px = v.x0;
        const double py = h.y0;
        if (px < lowX(h) - slack || px > highX(h) + slack || py < lowY(v) - slack || py > highY(v) + slack) return;
        // Meeting at an end is a T or a corner and is allowed. With a side from x 0 to 100, a
        // vertical cut at 100 only touches it, while one at 60 that runs on both ways crosses it.
        if (nearEnd(px, h.x0, h.x1) || nearEnd(py, v.y0, v.y1)) return;
        crossing = true;
    });
    return crossing;
}

// The distance to the nearest parallel cut beyond the side that faces it by at least the slack.
double gapBeyond(const guillotineCutList& list, const guillotineCutLine& side, int which)
{
    double gap = far;
    forEachCut(list, side.orientation, [&](const guillotineCutLine& c) {
        double overlap = 0.0;
        double d = 0.0;
        if (side.orientation == guillotineAlongX) {
            overlap = std::min(highX(c), highX(side)) - std::max(lowX(c), lowX(side));
            // Positive means outside the rectangle, so the sign depends on the side: below for the
            // bottom, above for the top.
            d = which == guillotineBottom ? side.y0 - c.y0 : c.y0 - side.y0;
        } else {
            overlap = std::min(highY(c), highY(side)) - std::max(lowY(c), lowY(side));
            d = which == guillotineLeft ? side.x0 - c.x0 : c.x0 - side.x0;
        }
        // The overlap keeps out cuts that lie beside the side without facing it, and the distance
        // keeps out those on its own line or inward of it. For a bottom side at 98 with facing
        // cuts at 60 and 90 the gap is 8.
        if (overlap >= slack && d > slack) gap = std::min(gap, d);
    });
    return gap;
}

int sideStatus(double d, double e, const guillotineSetup& s)
{
    // Here d is the strip beyond the side and e the part's size in the same direction; either
    // being no more than the minimum refuses the side.
    if (d <= s.minimumGap + slack || e <= s.minimumGap + slack) return guillotineSideTooClose;
    // The ratio matters only when one of the two is small. With minimumGap 5, smallGap 50 and
    // ratio 0.8, a strip of 30 beside a part of 40 gives 0.75 and is accepted, while 36 beside 40
    // gives 0.9 and is refused for its ratio.
    if (d < s.smallGap - slack || e < s.smallGap - slack) {
        const double lo = std::min(d, e);
        const double hi = std::max(d, e);
        if (hi < slack) return guillotineSideOpen;
        if (lo / hi > s.ratio + slack) return guillotineSideRatio;
    }
    return guillotineSideAccepted;
}

// The sides as s1 to s4: toward the reference corner across the nesting direction, the opposite
// one, ahead along the direction, behind.
std::array<int, 4> sideRoles(int direction, int corner)
{
    static constexpr std::array<std::array<int, 4>, 4> alongY = {{
        {guillotineLeft, guillotineRight, guillotineTop, guillotineBottom},
        {guillotineRight, guillotineLeft, guillotineTop, guillotineBottom},
        {guillotineRight, guillotineLeft, guillotineBottom, guillotineTop},
        {guillotineLeft, guillotineRight, guillotineBottom, guillotineTop},
    }};
    static constexpr std::array<std::array<int, 4>, 4> alongX = {{
        {guillotineBottom, guillotineTop, guillotineRight, guillotineLeft},
        {guillotineBottom, guillotineTop, guillotineLeft, guillotineRight},
        {guillotineTop, guillotineBottom, guillotineLeft, guillotineRight},
        {guillotineTop, guillotineBottom, guillotineRight, guillotineLeft},
    }};
    // A corner outside 1 to 4 is pulled to the nearest valid one, which keeps the table index in
    // range: 0 reads the first row, 7 the last.
    const int c = std::clamp(corner, 1, 4) - 1;
    return direction == 1 ? alongX[static_cast<std::size_t>(c)] : alongY[static_cast<std::size_t>(c)];
}

} // namespace

int guillotineEvaluate(guillotineCutList& working, const guillotineSetup& setup, double x, double y, double w, double h,
                       guillotineEvaluation& out)
{
    out = guillotineEvaluation{};
    const double k = setup.halfKerf;
    // The sides run halfKerf outside the rectangle: with k 2, y 100 and h 50 the bottom side is at
    // 98 and the top one at 152.
    const double yb = y - k, yt = y + h + k, xl = x - k, xr = x + w + k;
    std::array<guillotineCutLine, 4>& s = out.sides;
    // In direction 2 the horizontal sides are drawn out to the nearest vertical cuts and the
    // vertical ones span just the part; otherwise the roles are swapped.
    if (setup.direction == 2) {
        horizontalSide(s[guillotineBottom], yb, nearestVertical(working, x, yb, true),
                       nearestVertical(working, x + w, yb, false));
        horizontalSide(s[guillotineTop], yt, nearestVertical(working, x, yt, true),
                       nearestVertical(working, x + w, yt, false));
        verticalSide(s[guillotineLeft], xl, yt, yb);
        verticalSide(s[guillotineRight], xr, yt, yb);
    } else {
        verticalSide(s[guillotineLeft], xl, nearestHorizontal(working, xl, y + h, true),
                     nearestHorizontal(working, xl, y, false));
        verticalSide(s[guillotineRight], xr, nearestHorizontal(working, xr, y + h, true),
                     nearestHorizontal(working, xr, y, false));
        horizontalSide(s[guillotineBottom], yb, xl, xr);
        horizontalSide(s[guillotineTop], yt, xl, xr);
    }
    // A side that is already cut gets flag 0, which keeps it out of the gap test and so out of a
    // refusal.
    for (guillotineCutLine& side : s) side.cutFlag = alreadyCut(working, side) ? 0 : 1;

    // The two sides that span just the part, the ones not drawn out to existing cuts. Only these
    // are tested for a crossing.
    const int fixed[2] = {setup.direction == 2 ? guillotineLeft : guillotineBottom,
                          setup.direction == 2 ? guillotineRight : guillotineTop};
    for (int f : fixed) {
        if (crossesCut(working, s[static_cast<std::size_t>(f)])) {
            // Leaves before any gap is measured, so with a result of -1 the gaps and side states
            // carry no verdict.
            out.result = -1;
            return out.result;
        }
    }

    bool refused = false;
    for (int i = 0; i < 4; ++i) {
        guillotineCutLine& side = s[static_cast<std::size_t>(i)];
        if (side.cutFlag != 1) continue;
        // The loop index serves both as the position in the sides array and as the side's name, so
        // the side constants must stay 0 to 3.
        const double d = gapBeyond(working, side, i);
        out.gaps[static_cast<std::size_t>(i)] = d;
        const double e = i == guillotineBottom || i == guillotineTop ? h : w;
        side.state = static_cast<std::uint8_t>(sideStatus(d, e, setup));
        // The loop goes on after a refusal, because the shift needs the states and gaps of all new
        // sides and not just the first bad one.
        if (side.state != guillotineSideAccepted) refused = true;
    }
    out.result = refused ? 0 : 1;
    // All or nothing: the sides are added only when none was refused, so a refused placement
    // leaves the working list unchanged.
    if (out.result == 1)
        for (const guillotineCutLine& side : s)
            if (side.state == guillotineSideAccepted) guillotineCutAppend(working, side);
    return out.result;
}

void guillotineShift(const guillotineEvaluation& evaluation, const guillotineSetup& setup, double resolution, int& rows,
                     int& columns)
{
    rows = 0;
    columns = 0;
    if (evaluation.result == -1) {
        // A crossing gives no distance to work with, so the part moves by a single row.
        rows = 1;
        return;
    }
    const std::array<int, 4> role = sideRoles(setup.direction, setup.corner);
    auto state = [&](int r) {
        return evaluation.sides[static_cast<std::size_t>(role[static_cast<std::size_t>(r)])].state;
    };
    auto gap = [&](int r) { return evaluation.gaps[static_cast<std::size_t>(role[static_cast<std::size_t>(r)])]; };
    const double a = setup.minimumGap;
    // The flags are kept apart from the distances because a request with distance 0 is still a
    // request and ends as one step.
    bool rowShift = false;
    bool columnShift = false;
    double rowDistance = 0.0;
    double columnDistance = 0.0;
    auto askRow = [&](double d) {
        rowShift = true;
        rowDistance = std::max(rowDistance, d);
    };
    auto askColumn = [&](double d) {
        columnShift = true;
        columnDistance = std::max(columnDistance, d);
    };
    // Moving away by what the strip lacks: with a minimum of 5 and a gap of 3 the distance asked
    // for is 2.
    if (state(0) == guillotineSideTooClose) askColumn(a - gap(0));
    if (state(1) == guillotineSideTooClose) {
        // Moving by the whole gap closes the strip on the far side and adds it to the near one,
        // which helps only if the sum reaches the minimum. With a minimum of 5, gaps of 7 and 3
        // ask for a column distance of 3; gaps of 1 and 2 sum to 3, so a row is asked for instead.
        if (a <= gap(0) + gap(1) + slack) askColumn(gap(1));
        else askRow(0.0);
    }
    if (state(2) == guillotineSideTooClose) askRow(gap(2));
    if (state(3) == guillotineSideTooClose) askRow(a - gap(3));
    // A bad ratio names no distance that would cure it, so it asks for the smallest move, and the
    // part is to be evaluated again from there.
    if (state(2) == guillotineSideRatio || state(3) == guillotineSideRatio) askRow(0.0);
    if (state(0) == guillotineSideRatio || state(1) == guillotineSideRatio) askColumn(0.0);
    // A row request wins over a column request, so at most one of the two outputs is set. The
    // added 1 carries the move past the distance: 2 at a resolution of 0.5 gives 4 + 1 = 5 steps.
    // The resolution must be above 0.
    if (rowShift) rows = static_cast<int>(std::floor(rowDistance / resolution)) + 1;
    else if (columnShift) columns = static_cast<int>(std::floor(columnDistance / resolution)) + 1;
}

} // namespace zorafit
