/*
 * Turns the events of scan lines into runs of covered cells, row by row. cmapFillMapRows drives
 * the work: it sorts each event list, clamps the lists of a sheet, repairs them once for each row
 * side, and only then asks cmapRowSpans for spans and cmapRowMergeSpans to store them. A row lies
 * between two scan lines, so there must be one more list than rows. The border map is built from
 * finished part rows, and statistics come last because they need the final runs. The repairs
 * change the lists in place and take their window from the fix-up distance held in the current
 * engine.
 */
#include "engine/profiles/cellmap/cmapRowFill.h"

#include <algorithm>
#include <cmath>

#include "engine/base/nestEngine.h"

namespace zorafit {

namespace {

int profileOf(const cmapEvent& event) { return event.profileId & 0xFF; } // the low byte is compared
bool takesPart(const cmapEvent& event, int rowSide)
{
    return event.rowSide == rowSide || event.rowSide == cmapSideBoth;
}
int columnGap(const cmapEvent& a, const cmapEvent& b) { return std::abs(int(a.column) - int(b.column)); }

// Unmatched exits: an "XM" with no open "EM" becomes the entry of a later "EM" of its profile,
// an "XV" with no open "EV" trades places with a later "EV" of its profile one column away.
void pairExits(std::vector<cmapEvent>& list, int rowSide)
{
    // The counts run over all profiles together, so an exit passes as matched while any profile's
    // stretch is still open; only an exit that finds the count at zero is repaired.
    int material = 0;
    int voids = 0;
    std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        cmapEvent& event = list[i];
        if (!takesPart(event, rowSide)) continue;
        switch (event.state) {
        case cmapEnterMaterial:
            ++material;
            break;
        case cmapEnterVoid:
            ++voids;
            break;
        case cmapLeaveMaterial:
            if (material > 0) {
                --material;
                break;
            }
            for (std::size_t k = i + 1; k < n; ++k)
                if (list[k].state == cmapEnterMaterial && profileOf(list[k]) == profileOf(event) &&
                    list[k].rowSide == event.rowSide) {
                    // Only the states trade, so the columns stay sorted: an exit at 5 and an entry
                    // at 9 become an entry at 5 and an exit at 9. The count rises for the entry
                    // now in slot i, and the loop takes it down again when it reaches slot k.
                    std::swap(event.state, list[k].state);
                    ++material;
                    break;
                }
            break;
        case cmapLeaveVoid:
            if (voids > 0) {
                --voids;
                break;
            }
            for (std::size_t k = i + 1; k < n; ++k)
                if (list[k].state == cmapEnterVoid && profileOf(list[k]) == profileOf(event) &&
                    columnGap(list[k], event) == 1) {
                    // Whole events trade places, columns included: an exit at 5 and an entry at 6
                    // become the entry at 6 followed by the exit at 5, so the list may step back
                    // one column here. The reference now names the entry, which is why the void
                    // count rises.
                    std::swap(list[i], list[k]);
                    ++voids;
                    break;
                }
            break;
        default:
            break;
        }
    }
}

// Profiles that reach into a void: their events just after its exit are brought to the exit.
void closeVoidOverlaps(std::vector<cmapEvent>& list, int rowSide, int window)
{
    std::vector<int> others;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].state != cmapLeaveVoid || !takesPart(list[i], rowSide)) continue;
        int id = profileOf(list[i]);
        std::size_t entry = i;
        // Searching backwards finds the nearest entry, which may belong to an earlier stretch of
        // the same profile; without one the exit is left alone.
        for (std::size_t k = i; k-- > 0;)
            if (list[k].state == cmapEnterVoid && profileOf(list[k]) == id && takesPart(list[k], rowSide)) {
                entry = k;
                break;
            }
        if (entry == i) continue;
        others.clear();
        for (std::size_t k = entry + 1; k < i; ++k) {
            int other = profileOf(list[k]);
            if (other != id && takesPart(list[k], rowSide) && others.size() < 1000 &&
                std::find(others.begin(), others.end(), other) == others.end())
                others.push_back(other);
        }
        if (others.empty()) continue;
        for (std::size_t k = i + 1; k + 1 < list.size(); ++k) {
            if (!takesPart(list[k], rowSide) || columnGap(list[k], list[i]) > window) continue;
            if (std::find(others.begin(), others.end(), profileOf(list[k])) == others.end()) continue;
            cmapEvent moved = list[k];
            moved.column = list[i].column;
            // The events from the exit up to k shift by one, so slot k now holds one already
            // looked at and the scan can go on at k + 1.
            std::move_backward(list.begin() + std::ptrdiff_t(i), list.begin() + std::ptrdiff_t(k),
                               list.begin() + std::ptrdiff_t(k) + 1);
            list[i] = moved;
            ++i; // the exit moved one place on
        }
    }
}

// One neighbour rule on an adjacent pair; true when it changed something.
bool repairPair(cmapEvent& first, cmapEvent& second)
{
    auto take = [](cmapEvent& to, const cmapEvent& from) { to.column = from.column; };
    int a = profileOf(first), b = profileOf(second);
    std::uint8_t s = first.state, t = second.state;
    if (s == cmapEnterMaterial && t == cmapEnterMaterial && b < a) {
        std::swap(first.profileId, second.profileId);
    } else if (s == cmapEnterMaterial && t == cmapEnterVoid && b < a) {
        take(second, first);
        std::swap(first, second);
    } else if (s == cmapEnterMaterial && t == cmapLeaveVoid && a != b) {
        take(second, first);
        std::swap(first, second);
    } else if (s == cmapLeaveMaterial && t == cmapEnterVoid && b == 1 && first.column < second.column) {
        // The strict column test stops a cycle with the next rule. Exit 2 at 10 and void entry 1
        // at 12 become entry 12, exit 12; the next rule turns them back into exit 12, entry 12,
        // and equal columns then match no rule. The void exit of profile 1 before a material entry
        // is held in check the same way.
        take(first, second);
        std::swap(first, second);
    } else if (s == cmapEnterVoid && t == cmapLeaveMaterial && a != b) {
        take(first, second);
        std::swap(first, second);
    } else if (s == cmapLeaveVoid && t == cmapEnterMaterial && a == 1 && first.column < second.column) {
        take(first, second);
        std::swap(first, second);
    } else if (s == cmapLeaveVoid && t == cmapLeaveMaterial && a < b) {
        take(first, second);
        std::swap(first, second);
    } else {
        return false;
    }
    return true;
}

// Pairs are neighbours among the events of this row side; events of the other side are stepped
// over. An event swapped towards the end is compared again at once and can travel on in the same
// pass, while one moving towards the front gains one place a pass, hence the repeated passes.
void repairNeighbours(std::vector<cmapEvent>& list, int rowSide, int window)
{
    std::size_t n = list.size();
    // The rules settle within a few passes; the bound only guards against a cycle.
    for (std::size_t pass = 0; pass < 2 * n + 2; ++pass) {
        bool changed = false;
        std::size_t first = 0;
        while (first < n && !takesPart(list[first], rowSide)) ++first;
        for (std::size_t second = first + 1; second < n; ++second) {
            if (!takesPart(list[second], rowSide)) continue;
            if (columnGap(list[first], list[second]) <= window && repairPair(list[first], list[second])) changed = true;
            first = second;
        }
        if (!changed) break;
    }
}

// Both merge loops rely on this order: among spans with the same first column the longest comes
// first, so the shorter ones add nothing.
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

void cmapRowSpans(const std::vector<cmapEvent>& list, int rowSide, cmapKind kind, int columns,
                  std::vector<cmapSpan>& spans)
{
    // Material and void depths: every event opens or closes one stretch, so a cell is covered
    // when more material stretches than voids hold it. Sheets are free only inside their void.
    int material = 0;
    int voids = 0;
    int open = 0;
    bool inside = false;
    auto covered = [&] { return kind == cmapKind::compact ? material - voids > 0 : !(voids > 0 && material <= 0); };
    if (kind != cmapKind::compact) inside = true; // a sheet row is taken until its void begins
    for (const cmapEvent& event : list) {
        if (event.rowSide != rowSide && event.rowSide != cmapSideBoth) continue;
        switch (event.state) {
        case cmapEnterMaterial:
            ++material;
            break;
        case cmapLeaveMaterial:
            --material;
            break;
        case cmapEnterVoid:
            ++voids;
            break;
        case cmapLeaveVoid:
            --voids;
            break;
        default:
            break;
        }
        bool now = covered();
        int line = std::min<int>(event.column, columns);
        if (now && !inside) open = line;
        if (!now && inside) addSpan(spans, open, line);
        inside = now;
    }
    // A stretch still open runs to the row's end, so an empty list gives a whole taken row for a
    // sheet and nothing for a part.
    if (inside) addSpan(spans, open, columns);
}

void cmapRowMergeSpans(cellMapRow& row, std::vector<cmapSpan>& spans, int columns, cmapKind kind)
{
    // Part rows are written afresh, while sheet rows keep their runs because the spans are marked
    // into what the row already holds.
    if (kind == cmapKind::compact) row.runCount = 0;
    sortSpans(spans);
    auto store = [&](int first, int length) {
        if (length <= 0) return;
        if (kind == cmapKind::compact) {
            cellRun* slot = row.runs.itemAt(row.runCount);
            if (!slot) return;
            *slot = cellRun{std::uint16_t(first), std::uint16_t(length)};
            ++row.runCount;
        } else {
            cmapMarkRange(row, columns, first, length);
        }
    };
    // The pending run is e with length d; it starts empty, and store drops a length of 0. Spans
    // that only touch stay separate: first 1 length 3, then first 4 length 2, give two runs, since
    // 4 >= 1 + 3.
    int e = 0;
    int d = 0;
    for (const cmapSpan& span : spans) {
        if (span.first >= e + d) {
            store(e, d);
            e = span.first;
            d = span.length;
        } else if (span.first + span.length > e + d) {
            d = span.first + span.length - e;
        }
    }
    store(e, d);
}

// Convenience form with its own buffer; the loop over a whole map passes one buffer along instead,
// to spare an allocation per row.
void cmapBuildBorderRow(cellMapRow& borderRow, const cellMapRow* previous, const cellMapRow* current,
                        const cellMapRow* next)
{
    std::vector<cmapSpan> runs;
    cmapBuildBorderRow(borderRow, previous, current, next, runs);
}

// Border columns lie one to the right of part columns, so a part run of cells 4-6 becomes border
// run first 4, length 5, which stands for part cells 3-7.
void cmapBuildBorderRow(cellMapRow& borderRow, const cellMapRow* previous, const cellMapRow* current,
                        const cellMapRow* next, std::vector<cmapSpan>& runs)
{
    runs.clear();
    for (const cellMapRow* row : {previous, current, next}) {
        if (!row) continue;
        // In border columns a run keeps its first column and grows by one cell on each side.
        for (int k = 0; k < row->runCount; ++k)
            runs.push_back(cmapSpan{row->runs[k].first, std::uint16_t(row->runs[k].length + 2)});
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
            // A new run needs at least one free cell before it. After first 3, length 4, a run at
            // 7 is joined and a run at 8 comes here, unlike part rows, where touching runs stay
            // apart.
            append();
            s = run.first;
            l = run.length;
        } else {
            l = std::max(l, run.first + run.length - s); // overlapping or adjacent runs join
        }
    }
    append();
}

void cmapClampSheetList(std::vector<cmapEvent>& list)
{
    std::size_t n = list.size();
    // Fewer than four events cannot hold an entry and exit of the sheet together with those of a
    // defect.
    if (n < 4) return;
    if (profileOf(list.front()) != 1) {
        std::size_t f = 0;
        while (f < n && profileOf(list[f]) != 1) ++f;
        if (f < n) {
            // The copy is needed because the shift overwrites the sheet's slot. Defect events at 3
            // and 5 before the sheet's first at 8 become the sheet at 8 and the defect at 8 and 8,
            // a stretch of no width. The block for the list's end mirrors this.
            cmapEvent sheet = list[f];
            for (std::size_t t = f; t > 0; --t) {
                list[t] = list[t - 1];
                list[t].column = sheet.column;
            }
            list[0] = sheet;
        }
    }
    if (profileOf(list.back()) != 1) {
        std::size_t l = n;
        while (l > 0 && profileOf(list[l - 1]) != 1) --l;
        if (l > 0) {
            cmapEvent sheet = list[l - 1];
            for (std::size_t t = l - 1; t + 1 < n; ++t) {
                list[t] = list[t + 1];
                list[t].column = sheet.column;
            }
            list[n - 1] = sheet;
        }
    }
}

void cmapRepairEvents(std::vector<cmapEvent>& list, int rowSide, int window)
{
    if (list.size() < 2) return;
    // Pairing comes first because closeVoidOverlaps looks for a void's entry before its exit.
    pairExits(list, rowSide);
    // Lists of one material profile, the most common, give the other repairs nothing to do.
    bool voids = false, several = false;
    for (const cmapEvent& event : list) {
        voids = voids || event.state == cmapEnterVoid || event.state == cmapLeaveVoid;
        several = several || profileOf(event) != profileOf(list.front());
    }
    if (voids) closeVoidOverlaps(list, rowSide, window);
    if (voids || several) repairNeighbours(list, rowSide, window);
}

int cmapRepairWindow(double cellSize)
{
    double cells = std::ceil(nestCurrentEngine().cmapRowFixupDistance / cellSize);
    // The negated test also turns a NaN into 0, and the cap is applied before the cast so that a
    // huge quotient cannot overflow int. Distance 2.5 with cell 1 gives 3 cells and a window of 7;
    // distance 0 gives 1.
    if (!(cells > 0.0)) cells = 0.0;
    return 2 * int(std::min(cells, double(cmapMaxCells))) + 1;
}

void cmapSetRowFixupDistance(double distance) { nestCurrentEngine().cmapRowFixupDistance = distance; }

void cmapRaiseRowFixupDistance(double value)
{
    double& distance = nestCurrentEngine().cmapRowFixupDistance;
    // A value less than 1e-6 below the present distance also replaces it; a NaN leaves it as it
    // is.
    if (value > distance - 1e-6) distance = value;
}

int cmapFillMapRows(cmapEventSet& events, cmapMapSet& maps, cmapKind kind, int mapMode, int partDistanceType)
{
    int window = cmapRepairWindow(events.cellSize);
    for (std::vector<cmapEvent>& list : events.lists) {
        cmapSortEvents(list);
        if (kind == cmapKind::working) cmapClampSheetList(list);
        cmapRepairEvents(list, cmapSideAbove, window);
        // This side starts from the list as the first repair left it, and events that belong to
        // both sides have moved for both.
        cmapRepairEvents(list, cmapSideBelow, window);
    }
    cellMap& map = *maps.map;
    int rows = map.rows;
    int columns = map.columns;
    std::vector<cmapSpan> spans;
    spans.reserve(static_cast<std::size_t>(events.capacity));
    for (int i = 0; i < rows; ++i) {
        spans.clear();
        cmapRowSpans(events.lists[static_cast<std::size_t>(i)], cmapSideAbove, kind, columns, spans);
        cmapRowSpans(events.lists[static_cast<std::size_t>(i) + 1], cmapSideBelow, kind, columns, spans);
        // Skipping the merge leaves the row's present runs alone; for a part the merge would reset
        // the count to 0.
        if (partDistanceType == 1 && spans.empty()) continue;
        cmapRowMergeSpans(map.row(i), spans, columns, kind);
    }
    if (kind == cmapKind::compact && maps.borderMap && (mapMode == 2 || mapMode == 3)) {
        cellMap& border = *maps.borderMap;
        for (int k = 0; k < border.rows; ++k) {
            // Border row k lies over part row k - 1 and gathers its neighbours too. Border row 0
            // therefore sees part row 0 alone, the indices -2 and -1 giving null.
            auto part = [&](int i) { return i >= 0 && i < rows ? &map.row(i) : nullptr; };
            cmapBuildBorderRow(border.row(k), part(k - 2), part(k - 1), part(k), spans);
        }
    }
    if (kind == cmapKind::compact) {
        cmapRowStatistics(map);
        if (maps.borderMap) cmapRowStatistics(*maps.borderMap);
    } else {
        cmapRowStatistics(map);
    }
    return 1;
}

void profileListFlipOrientationFlag(nestDrawing& drawing)
{
    for (int p = 0; p < drawing.count; ++p) {
        nestPartProfile* profile = drawing.at(p);
        if (!profile) continue;
        // The else is essential: a second plain test would turn a hole just made a boundary back
        // into a hole. Flipping twice restores the drawing, and other kinds are not touched.
        if (profile->kind == profileHole) profile->kind = profileBoundary;
        else if (profile->kind == profileBoundary) profile->kind = profileHole;
    }
}

} // namespace zorafit
