#include "engine/placement/prlgm/prlgmCellSearch.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/profiles/cellmap/cellMapFit.h"

namespace zorafit {

namespace {

// A row's occupied cells from its first to its last, 0-based columns; first > last when empty.
struct rowSpan {
    int first = 1;
    int last = 0;
};

std::vector<rowSpan> rowSpans(const cellMap& map)
{
    std::vector<rowSpan> spans(map.rows);
    for (int r = 0; r < map.rows; ++r) {
        const cellMapRow& row = map.row(r);
        if (row.runCount == 0) continue;
        spans[static_cast<std::size_t>(r)].first = row.runs[0].first - 1;
        const cellRun& end = row.runs[row.runCount - 1];
        spans[static_cast<std::size_t>(r)].last = end.first + end.length - 2;
    }
    return spans;
}

// A column's lowest and highest occupied rows, 0-based; low > high when empty.
std::vector<rowSpan> columnSpans(const cellMap& map)
{
    std::vector<rowSpan> spans(map.columns, rowSpan{INT_MAX, -1});
    for (int r = 0; r < map.rows; ++r) {
        const cellMapRow& row = map.row(r);
        for (int k = 0; k < row.runCount; ++k) {
            for (int c = row.runs[k].first - 1; c < row.runs[k].first + row.runs[k].length - 1; ++c) {
                rowSpan& s = spans[static_cast<std::size_t>(c)];
                s.first = std::min(s.first, r);
                s.last = std::max(s.last, r);
            }
        }
    }
    return spans;
}

// For every shift of a copy across the lines (rows or columns), the least shift along them that
// puts it wholly past the map on each line both occupy.
template <class Make> std::vector<prlgmCell> contactsOf(const std::vector<rowSpan>& spans, Make make)
{
    std::vector<prlgmCell> contacts;
    int n = static_cast<int>(spans.size());
    for (int j = -(n - 1); j <= n - 1; ++j) {
        int need = INT_MIN;
        for (int r = std::max(0, j); r <= std::min(n - 1, n - 1 + j); ++r) {
            const rowSpan& a = spans[static_cast<std::size_t>(r)];
            const rowSpan& b = spans[static_cast<std::size_t>(r - j)];
            if (a.first > a.last || b.first > b.last) continue;
            need = std::max(need, a.last - b.first + 1);
        }
        if (need > 0) contacts.push_back(make(j, need));
    }
    return contacts;
}

// The shift by which b's runs of one row must move right to clear a's, 0 when they already do.
int rowPush(const cellMapRow& a, const cellMapRow& b, int shift)
{
    for (int k = 0; k < b.runCount; ++k) {
        int q1 = b.runs[k].first + shift, q2 = q1 + b.runs[k].length - 1;
        for (int m = 0; m < a.runCount; ++m) {
            int p1 = a.runs[m].first, p2 = p1 + a.runs[m].length - 1;
            if (p1 <= q2 && q1 <= p2) return p2 - q1 + 1;
        }
    }
    return 0;
}

struct latticeCandidate {
    double utilisation;
    std::size_t side;
    std::size_t top;
};

bool wanted(const prlgmSearchInput& in, const prlgmBest& best, double u)
{
    if (!(u > best.utilisation) || u > 100.0) return false;
    return in.mode != 1 || u <= best.utilisation + 5.0;
}

// The best vector of a coarser search in this search's cells, and how far a vector may stray from it.
prlgmCell scaled(prlgmCell v, double factor)
{
    return {static_cast<int>(std::lround(v.x * factor)), static_cast<int>(std::lround(v.y * factor))};
}

} // namespace

bool prlgmMapsMeet(const cellMap& a, const cellMap& b, prlgmCell offset)
{
    for (int i = 0; i < b.rows; ++i) {
        int r = i + offset.y;
        if (r < 0 || r >= a.rows) continue;
        const cellMapRow& ra = a.row(r);
        const cellMapRow& rb = b.row(i);
        int m = 0, k = 0;
        while (m < ra.runCount && k < rb.runCount) {
            int p1 = ra.runs[m].first, p2 = p1 + ra.runs[m].length - 1;
            int q1 = rb.runs[k].first + offset.x, q2 = q1 + rb.runs[k].length - 1;
            if (p1 <= q2 && q1 <= p2) return true;
            if (p2 < q2) ++m;
            else ++k;
        }
    }
    return false;
}

prlgmCell prlgmPlacePartner(const cellMap& part, const cellMap& turned, int startColumn)
{
    // Level with the part the copy always finds room beside it, so the first row shift is the one.
    prlgmCell at{std::max(startColumn, 0), 0};
    for (bool moved = true; moved;) {
        moved = false;
        for (int i = 0; i < turned.rows && i < part.rows; ++i) {
            int push = rowPush(part.row(i), turned.row(i), at.x);
            if (push > 0) {
                at.x += push;
                moved = true;
            }
        }
    }
    return at;
}

cellMapPtr prlgmPairMap(const cellMap& part, const cellMap& turned, prlgmCell partner)
{
    int rows = std::max<int>(part.rows, partner.y + turned.rows);
    int columns = std::max<int>(part.columns, partner.x + turned.columns);
    cellMapPtr pair = cmapCreate(rows, columns, cmapWorkPageSize, cmapWorkCapacity);
    if (!pair) return nullptr;
    if (!cmapMarkPlacedPart(*pair, part, 1, 1) || !cmapMarkPlacedPart(*pair, turned, partner.y + 1, partner.x + 1))
        return nullptr;
    cmapInvert(*pair);
    return pair;
}

std::vector<prlgmCell> prlgmSideContacts(const cellMap& map)
{
    return contactsOf(rowSpans(map), [](int shift, int need) { return prlgmCell{need, shift}; });
}

std::vector<prlgmCell> prlgmTopContacts(const cellMap& map)
{
    return contactsOf(columnSpans(map), [](int shift, int need) { return prlgmCell{shift, need}; });
}

bool prlgmLatticeClear(const cellMap& map, prlgmCell row, prlgmCell column)
{
    // Copies further out than three steps lie beyond the map's own extent for any lattice the
    // contacts give; by symmetry half the plane is enough.
    for (int l = 0; l <= 3; ++l) {
        for (int k = -3; k <= 3; ++k) {
            if (l == 0 && k <= 0) continue;
            prlgmCell d{k * row.x + l * column.x, k * row.y + l * column.y};
            if (std::abs(d.x) >= map.columns || std::abs(d.y) >= map.rows) continue;
            if (prlgmMapsMeet(map, map, d)) return false;
        }
    }
    return true;
}

int prlgmSearchLattice(const prlgmSearchInput& in, prlgmBest& best)
{
    if (!in.part || !in.turned || in.cellSize <= 0.0) return 0;
    const double cellArea = in.cellSize * in.cellSize;
    const prlgmBest before = best;
    const double factor = before.cellSize > 0.0 ? before.cellSize / in.cellSize : 1.0;
    const prlgmCell nearRow = scaled(before.row, factor), nearColumn = scaled(before.column, factor);
    // A coarse vector is rounded to its cells: within three of them, the finer cells can still
    // find the lattice that the rounding hid.
    const int reach = 3 * static_cast<int>(std::ceil(factor)) + 2;
    prlgmCell previous{-1, -1};
    for (double r = in.ratioFrom; r <= in.ratioTo + 1e-9; r += in.ratioStep) {
        prlgmCell partner = prlgmPlacePartner(*in.part, *in.turned, static_cast<int>(in.part->columns * (r - 1.0)));
        if (partner == previous) continue;
        previous = partner;
        cellMapPtr pair = prlgmPairMap(*in.part, *in.turned, partner);
        if (!pair) return 0;
        std::vector<prlgmCell> side = prlgmSideContacts(*pair), top = prlgmTopContacts(*pair);
        if (in.mode == 2) {
            std::erase_if(side, [&](prlgmCell c) { return std::abs(c.y - nearRow.y) > reach; });
            std::erase_if(top, [&](prlgmCell c) { return std::abs(c.x - nearColumn.x) > reach; });
        }
        std::vector<latticeCandidate> list;
        for (std::size_t s = 0; s < side.size(); ++s) {
            for (std::size_t t = 0; t < top.size(); ++t) {
                double cross = std::fabs(double(side[s].x) * top[t].y - double(side[s].y) * top[t].x);
                if (cross <= 0.0) continue;
                double u = 2.0 * in.area * 100.0 / (cross * cellArea);
                if (wanted(in, best, u)) list.push_back({u, s, t});
            }
        }
        // Ties keep the earlier candidate.
        std::stable_sort(list.begin(), list.end(), [](const latticeCandidate& a, const latticeCandidate& b) {
            return a.utilisation > b.utilisation;
        });
        for (const latticeCandidate& c : list) {
            if (!prlgmLatticeClear(*pair, side[c.side], top[c.top])) continue;
            best = {c.utilisation, side[c.side], top[c.top], partner, in.angle, r, in.cellSize};
            break;
        }
    }
    return 1;
}

} // namespace zorafit
