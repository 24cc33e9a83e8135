/*
 * Turns the scan line events of a grid into covered cells. The lists are sorted, then each row is
 * swept along its two bounding lines, and the spans found are merged and stored as runs in a
 * compact map or marked in a sheet's row. A border map, where wanted, is built from the finished
 * runs, so it has to come after them. The row statistics are taken last.
 */
#include "engine/profiles/cmapRowFill.h"

#include <algorithm>

namespace zorafit {

namespace {

// Among equal starts the longest comes first, and the border rows rely on this to skip the later
// ones.
void sortSpans(std::vector<cmapSpan>& spans)
{
    std::sort(spans.begin(), spans.end(), [](const cmapSpan& a, const cmapSpan& b) {
        return a.first != b.first ? a.first < b.first : a.length > b.length;
    });
}

void addSpan(std::vector<cmapSpan>& spans, int fromLine, int toLine)
{
    if (toLine > fromLine) spans.push_back(cmapSpan{std::uint16_t(fromLine + 1), std::uint16_t(toLine - fromLine)});
}

} // namespace

void cmapRowSpans(const std::vector<cmapEvent>& list, int rowSide, int kind, int columns, std::vector<cmapSpan>& spans)
{
    // Material and void depths: every event opens or closes one stretch, so a cell is covered
    // when more material stretches than voids hold it. Sheets are free only inside their void.
    int material = 0;
    int voids = 0;
    int open = 0;
    bool inside = false;
    auto covered = [&] { return kind == cmapKindCompact ? material - voids > 0 : !(voids > 0 && material <= 0); };
    if (kind != cmapKindCompact) inside = true; // a sheet row is taken until its void begins
    for (const cmapEvent& event : list) {
        if (event.rowSide != rowSide && event.rowSide != cmapSideBoth) continue;
        switch (event.state) {
        case cmapEnterMaterial: ++material; break;
        case cmapLeaveMaterial: --material; break;
        case cmapEnterVoid: ++voids; break;
        case cmapLeaveVoid: --voids; break;
        default: break;
        }
        bool now = covered();
        int line = std::min<int>(event.column, columns);
        if (now && !inside) open = line;
        if (!now && inside) addSpan(spans, open, line);
        inside = now;
    }
    // What is still covered runs to the last column, so a sheet row without events is taken whole.
    if (inside) addSpan(spans, open, columns);
}

// Compact rows are rewritten from the start, while marks in a sheet row add to what it holds.
// Spans that merely touch stay separate runs.
void cmapRowMergeSpans(cellMapRow& row, std::vector<cmapSpan>& spans, int columns, int kind)
{
    if (kind == cmapKindCompact) row.runCount = 0;
    sortSpans(spans);
    auto store = [&](int first, int length) {
        if (length <= 0) return;
        if (kind == cmapKindCompact) {
            cellRun* slot = row.runs.itemAt(row.runCount);
            // With no slot to be had the run is left out and the count stays, so runCount covers
            // stored runs only.
            if (!slot) return;
            *slot = cellRun{std::uint16_t(first), std::uint16_t(length)};
            ++row.runCount;
        } else {
            cmapMarkRange(row, columns, first, length);
        }
    };
    // The empty start value is thrown away by the length test in store.
    int e = 0;
    int d = 0;
    for (const cmapSpan& span : spans) {
        if (span.first >= e + d) {
            store(e, d);
            e = span.first;
            d = span.length;
        } else if (span.first + span.length > e + d) {
            // Cells 1 to 5 followed by 4 to 8 become one run: 4 + 5 - 1 gives length 8.
            d = span.first + span.length - e;
        }
    }
    store(e, d);
}

// Border columns lie one further right than map columns. Cells 3 to 4 are border columns 4 to 5,
// and grown by one on each side they become 3 to 6: the same first, length 4.
void cmapBuildBorderRow(cellMapRow& borderRow, const cellMapRow* previous, const cellMapRow* current, const cellMapRow* next)
{
    std::vector<cmapSpan> runs;
    for (const cellMapRow* row : {previous, current, next}) {
        if (!row) continue;
        // In border columns a run keeps its first column and grows by one cell on each side.
        for (int k = 0; k < row->runCount; ++k) runs.push_back(cmapSpan{row->runs[k].first, std::uint16_t(row->runs[k].length + 2)});
    }
    sortSpans(runs);
    borderRow.runCount = 0;
    int s = 0;
    int l = 0;
    auto append = [&] {
        if (l == 0) return;
        cellRun* slot = borderRow.runs.itemAt(borderRow.runCount);
        if (!slot) return;
        *slot = cellRun{std::uint16_t(s), std::uint16_t(l)};
        ++borderRow.runCount;
    };
    for (const cmapSpan& run : runs) {
        if (l == 0) {
            s = run.first;
            l = run.length;
        } else if (run.first == s) {
            continue; // longest first: nothing further
        } else if (run.first > s + l) {
            append();
            s = run.first;
            l = run.length;
        } else {
            l = std::max(l, run.first + run.length - s); // overlapping or adjacent runs join
        }
    }
    append();
}

int cmapFillMapRows(cmapEventSet& events, cmapMapSet& maps, int kind, int mapMode, int partDistanceType)
{
    for (std::vector<cmapEvent>& list : events.lists) cmapSortEvents(list);
    cellMap& map = *maps.map;
    int rows = map.rows;
    int columns = map.columns;
    std::vector<cmapSpan> spans;
    spans.reserve(static_cast<std::size_t>(events.capacity));
    for (int i = 0; i < rows; ++i) {
        spans.clear();
        // Row i lies between lines i and i + 1. It takes the upward side of the lower line and the
        // downward side of the upper one, and a cell covered at either is covered.
        cmapRowSpans(events.lists[static_cast<std::size_t>(i)], cmapSideAbove, kind, columns, spans);
        cmapRowSpans(events.lists[static_cast<std::size_t>(i) + 1], cmapSideBelow, kind, columns, spans);
        // Here a row without spans is passed over, so even its run count is not reset.
        if (partDistanceType == 1 && spans.empty()) continue;
        cmapRowMergeSpans(map.row(i), spans, columns, kind);
    }
    if (kind == cmapKindCompact && maps.borderMap && (mapMode == 2 || mapMode == 3)) {
        cellMap& border = *maps.borderMap;
        for (int k = 0; k < border.rows; ++k) {
            auto part = [&](int i) { return i >= 0 && i < rows ? &map.row(i) : nullptr; };
            // Border row k stands for map row k - 1 and takes in its two neighbours. Border row 0
            // therefore sees map row 0 alone.
            cmapBuildBorderRow(border.row(k), part(k - 2), part(k - 1), part(k));
        }
    }
    if (kind == cmapKindCompact) {
        cmapRowStatistics(map);
        if (maps.borderMap) cmapRowStatistics(*maps.borderMap);
    } else {
        cmapRowStatistics(map);
    }
    return 1;
}

// Exchanges material and void for the rasteriser; a second call restores the kinds.
void profileListFlipOrientationFlag(nestDrawing& drawing)
{
    for (int p = 0; p < drawing.count; ++p) {
        nestPartProfile* profile = drawing.at(p);
        if (!profile) continue;
        if (profile->kind == profileHole) profile->kind = profileBoundary;
        else if (profile->kind == profileBoundary) profile->kind = profileHole;
    }
}

} // namespace zorafit
