#pragma once

// Small cell-map shapes the pair tests share.

#include <vector>

#include "tests/engine/profiles/cellmap/cellMapTestSupport.h"

namespace pairTest {

using cellMapTest::dense;

inline dense blank(int rows, int columns)
{
    return dense(std::size_t(rows), std::vector<bool>(std::size_t(columns), false));
}

// Marks rows firstRow..lastRow and columns firstColumn..lastColumn, all from 1.
inline void fill(dense& cells, int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = firstColumn; c <= lastColumn; ++c) cells[std::size_t(r - 1)][std::size_t(c - 1)] = true;
}

inline dense full(int rows, int columns)
{
    dense cells = blank(rows, columns);
    fill(cells, 1, rows, 1, columns);
    return cells;
}

// A 10 x 10 map of two blocks on a diagonal: the top-left block topRows high and five wide, the
// bottom-right block the remaining rows. Copies interlock like stairs.
inline dense stairs(int topRows = 5)
{
    dense cells = blank(10, 10);
    fill(cells, 1, topRows, 1, 5);
    fill(cells, topRows + 1, 10, 6, 10);
    return cells;
}

// A full map whose top (or bottom) row keeps only two cells at the right (or left) end.
inline dense notched(int rows, int columns, bool top)
{
    dense cells = full(rows, columns);
    int row = top ? 1 : rows;
    cells[std::size_t(row - 1)] = std::vector<bool>(std::size_t(columns), false);
    if (top) fill(cells, row, row, columns - 1, columns);
    else fill(cells, row, row, 1, 2);
    return cells;
}

} // namespace pairTest
