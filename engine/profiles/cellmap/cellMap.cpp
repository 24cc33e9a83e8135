/*
 * Builds, copies, transforms and edits cell maps whose rows are ascending lists of runs, with
 * columns counted from 1. Creating or copying a map cuts the rows' slots from one block owned by
 * the map, and a list that outgrows its share moves to slots of its own. The single-row edits
 * change the runs and their count but not totalCells or longestRun, so cmapRowStatistics or
 * cmapUpdateLongestRuns has to follow before those values are read. Invariant checks close the
 * operations on whole maps.
 */
#include "engine/profiles/cellmap/cellMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <type_traits>

#include "engine/base/nestEngine.h"
#include "engine/base/nestError.h"
#include "engine/base/nestInvariant.h"
#include "engine/base/nestMemory.h"
#include "engine/base/parray1.h"

namespace zorafit {

namespace {

// The last column is inclusive: run (3, 4) ends at 6.
int runEnd(const cellRun& run) { return int(run.first) + int(run.length) - 1; }

// Both values are narrowed to 16 bits, so callers must keep them between 0 and 65535.
cellRun makeRun(int first, int length)
{
    return cellRun{static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(length)};
}

// Opens a slot at index, moving the runs from there up by one; false when the list is full.
bool insertRun(cellMapRow& row, int index, cellRun run)
{
    int count = row.runCount;
    // The slot is obtained before anything moves, so a refusal leaves the row unchanged.
    if (!row.runs.itemAt(count)) return false;
    // Going from the top down keeps each run from being overwritten before it has moved.
    for (int k = count; k > index; --k) row.runs[k] = row.runs[k - 1];
    row.runs[index] = run;
    row.runCount = static_cast<std::uint16_t>(count + 1);
    return true;
}

// Closes the gap by moving later runs down: with 5 runs, index 1 and n 2, runs 3 and 4 go to 1 and
// 2 and the count becomes 3. The freed slots stay with the list.
void eraseRuns(cellMapRow& row, int index, int n)
{
    int count = row.runCount;
    if (n <= 0) return;
    for (int k = index; k + n < count; ++k) row.runs[k] = row.runs[k + n];
    row.runCount = static_cast<std::uint16_t>(count - n);
}

// Zero is a valid size, and the limit is two cells above what cmapFromRectangle admits.
bool sizeInRange(int rows, int columns)
{
    return rows >= 0 && columns >= 0 && rows <= cmapMaxCells + 2 && columns <= cmapMaxCells + 2;
}

// The rows get no slots here; the caller shares them out. The tracking is undone in
// cellMapDeleter, so the two must stay paired.
cellMapPtr trackedMap(int rows, int columns)
{
    cellMapPtr map(new cellMap);
    map->rows = static_cast<std::uint16_t>(rows);
    map->columns = static_cast<std::uint16_t>(columns);
    map->rowArray.resize(static_cast<std::size_t>(rows));
    nestTrackAlloc(map.get(), nestTagCellMap);
    return map;
}

// A full row, one run (1, columns), with its statistics.
void setFullRow(cellMapRow& row, int columns)
{
    // Written by plain index, so the row must already have at least one slot.
    row.runs[0] = makeRun(1, columns);
    row.runCount = 1;
    row.totalCells = static_cast<std::uint16_t>(columns);
    row.longestRun = static_cast<std::uint16_t>(columns);
}

// The slots a copied working row takes from the map's block beyond its runs, a page at most:
// room for a few more runs; a row that needs more takes its pages as any list does.
constexpr int blockHeadroom = 8;

// A working row's slots in the block; a compact row has exactly its runs.
int copySlots(int runs, cmapKind kind)
{
    if (kind == cmapKind::compact) return runs;
    const int pages = std::max(1, (runs + cmapWorkPageSize - 1) / cmapWorkPageSize);
    // If a page were 16 slots, 3 runs would get 11 slots, 12 runs would get 16 and 17 runs would
    // get 25, as long as the capacity allows it.
    return std::min({pages * cmapWorkPageSize, cmapWorkCapacity, runs + blockHeadroom});
}

// The rows' slots come from one block of the target. A working row with more runs than its list
// holds is refused (fatal message 2) and it and the rows after it are left full, as in a fresh
// map.
void copyRows(const cellMap& source, cellMap& target, cmapKind kind, bool flip)
{
    const int rows = source.rows;
    const bool working = kind == cmapKind::working;
    const int pageSize = working ? cmapWorkPageSize : cmapCompactPageSize;
    // With flip set, target row 0 reads the last source row, so 5 rows are read as 4, 3, 2, 1, 0.
    auto from = [&](int i) -> const cellMapRow& { return source.row(flip ? rows - 1 - i : i); };
    int refused = rows;
    std::size_t total = 0;
    for (int i = 0; i < rows; ++i) {
        if (working && from(i).runCount > cmapWorkCapacity) {
            refused = i;
            // From the refused row on, each row is counted with one full page, which must match
            // what the second loop hands out.
            total += std::size_t(rows - i) * cmapWorkPageSize;
            break;
        }
        total += std::size_t(copySlots(from(i).runCount, kind));
    }
    cellRun* block = target.runBlock.make(total);
    for (int i = 0; i < rows; ++i) {
        cellMapRow& to = target.row(i);
        if (i >= refused) {
            to.runs.share(pageSize, cmapWorkCapacity, block, cmapWorkPageSize);
            block += cmapWorkPageSize;
            // The block is raw memory, so each slot has to be written before a list may read or
            // copy it.
            std::fill(block - cmapWorkPageSize, block, cellRun{});
            setFullRow(to, source.columns);
            continue;
        }
        const cellMapRow& row = from(i);
        const int slots = copySlots(row.runCount, kind);
        cellRun* const at = block;
        block += slots;
        std::copy(row.runs.data(), row.runs.data() + row.runCount, at);
        // The headroom slots are written as well: copying or growing a list reads all its slots,
        // not just its runs.
        std::fill(at + row.runCount, block, cellRun{});
        to.runs.share(pageSize, working ? cmapWorkCapacity : row.runCount, at, slots);
        to.runCount = row.runCount;
        to.totalCells = row.totalCells;
        // A working copy has its longest runs recounted.
        to.longestRun = working && refused == rows ? static_cast<std::uint16_t>(cmapRowLongestRun(to)) : row.longestRun;
    }
    // Asks for a slot that cannot exist: runCount - 1 is at or beyond the capacity here, so the
    // list refuses and reports it. It comes last, when the target's rows are already complete.
    if (refused < rows) target.row(refused).runs.itemAt(from(refused).runCount - 1);
}

cellMapPtr copyMap(const cellMap& map, cmapKind kind, bool flip)
{
    if (kind != cmapKind::working && kind != cmapKind::compact) return nullptr;
    // Created without slots, since copyRows makes a block that fits the source's run counts.
    cellMapPtr copy = cmapCreateEmpty(map.rows, map.columns);
    if (!copy) return copy;
    copyRows(map, *copy, kind, flip);
    // A compact copy carries the statistics of its source; a working copy has its longest runs recounted.
    NEST_INVARIANT(kind == cmapKind::working ? cmapInvariantsHold(*copy) : cmapRunsHold(*copy));
    return copy;
}

} // namespace

// The block's slots are filled without being constructed and freed without being destroyed, which
// holds only while a run stays this plain.
static_assert(std::is_trivially_copyable_v<cellRun> && std::is_aggregate_v<cellRun>);

// Replaces any earlier block, so lists still sharing that one would point at freed memory. A size
// of 0 still allocates one slot.
cellRun* cellRunBlock::make(std::size_t size)
{
    // Raw storage: constructing the slots one by one costs more than the rows' copies themselves.
    // A run is a plain pair of counts; whoever hands out the slots writes every one of them.
    slots_.reset(static_cast<cellRun*>(::operator new(std::max<std::size_t>(size, 1) * sizeof(cellRun))));
    return slots_.get();
}

// Has to match the raw ::operator new in make; delete[] would be wrong for this memory.
void cellRunBlock::release::operator()(cellRun* slots) const noexcept { ::operator delete(slots); }

namespace {

// Slots of a list's own, zeroed, with the first count copied from runs.
cellRun* ownSlots(int size, const cellRun* runs, int count)
{
    if (size <= 0) return nullptr;
    cellRun* slots = new cellRun[static_cast<std::size_t>(size)];
    if (count > 0) std::copy(runs, runs + count, slots);
    return slots;
}

} // namespace

// Shared slots belong to the map's block and are just let go. The slot count and the shared flag
// keep their old values, so adopt, share and grow set them right afterwards.
void cellRunList::release() noexcept
{
    if (!shared_) delete[] data_;
    data_ = nullptr;
}

// A copy owns its slots even when the source shares a block, so it may outlive the source's map.
// All slots are copied, because the list does not know how many are in use.
cellRunList::cellRunList(const cellRunList& other)
    : data_(ownSlots(other.slots_, other.data_, other.slots_)), slots_(other.slots_), pageSize_(other.pageSize_),
      capacity_(other.capacity_)
{}

cellRunList& cellRunList::operator=(const cellRunList& other)
{
    // The new slots are allocated before the old ones are released, so a failed allocation leaves
    // this list as it was.
    if (this != &other) adopt(ownSlots(other.slots_, other.data_, other.slots_), other);
    return *this;
}

// Takes ownership of the slots, which must therefore come from new[] or be null, never from a
// block.
void cellRunList::adopt(cellRun* slots, const cellRunList& from) noexcept
{
    release();
    data_ = slots;
    slots_ = from.slots_;
    pageSize_ = from.pageSize_;
    capacity_ = from.capacity_;
    shared_ = false;
}

// The block must hold at least the given number of slots and outlive the sharing. The page size is
// raised to at least 1 because grow divides by it.
void cellRunList::share(int pageSize, int capacity, cellRun* block, int slots) noexcept
{
    release();
    data_ = block;
    slots_ = slots;
    pageSize_ = pageSize > 0 ? pageSize : 1;
    capacity_ = capacity > 0 ? capacity : 0;
    shared_ = true;
}

cellRunList::cellRunList(cellRunList&& other) { *this = std::move(other); }

cellRunList& cellRunList::operator=(cellRunList&& other)
{
    if (this == &other) return *this;
    // Slots in a map's block stay with the map: this list takes a copy of its own.
    adopt(other.shared_ ? ownSlots(other.slots_, other.data_, other.slots_) : other.data_, other);
    // A list that owned its slots is left empty after the move, while one that shared a block
    // keeps its view of it.
    if (!other.shared_) {
        other.data_ = nullptr;
        other.slots_ = 0;
    }
    return *this;
}

// Rounds up to whole pages but not beyond the capacity: with a page of 16, index 20 leads to 32
// slots, or to 24 if that is the capacity. A refused index leaves the list unchanged. On success
// the slots have moved, so pointers taken earlier into the list are no longer valid.
cellRun* cellRunList::grow(int index)
{
    if (index < 0 || index >= capacity_) {
        parray1DefaultError(parray1IndexRefused);
        return nullptr;
    }
    // A list in the map's block moves to slots of its own here.
    const int wanted = std::min((index / pageSize_ + 1) * pageSize_, capacity_);
    cellRun* slots = ownSlots(wanted, data_, std::min(slots_, wanted));
    release();
    data_ = slots;
    slots_ = wanted;
    shared_ = false;
    return data_ + index;
}

void cellMapDeleter::operator()(cellMap* map) const noexcept
{
    nestUntrackAlloc(map);
    delete map;
}

// Each row starts as one run over all columns. Null is returned for a size out of range or a run
// capacity below 1, while 0 rows give a valid map without a block.
cellMapPtr cmapCreate(int rows, int columns, int runPageSize, int runCapacity)
{
    if (!sizeInRange(rows, columns)) return nullptr;
    cellMapPtr map = trackedMap(rows, columns);
    if (rows == 0) return map;
    // Every row's first page, from one block: a fresh map's rows are about to take runs.
    const int page = std::min(runPageSize > 0 ? runPageSize : 1, runCapacity);
    if (page < 1) {
        parray1DefaultError(parray1IndexRefused);
        return nullptr;
    }
    cellRun* block = map->runBlock.make(std::size_t(rows) * std::size_t(page));
    for (cellMapRow& row : map->rowArray) {
        // The row starts with one page but may still grow to runCapacity, then leaving the block.
        row.runs.share(runPageSize, runCapacity, block, page);
        block += page;
        std::fill(block - page, block, cellRun{});
        setFullRow(row, columns);
    }
    NEST_INVARIANT(cmapRunsHold(*map) && cmapStatisticsHold(*map));
    return map;
}

// The rows have no slots yet, so runs must not be written by index before slots are shared out or
// obtained through itemAt.
cellMapPtr cmapCreateEmpty(int rows, int columns)
{
    if (!sizeInRange(rows, columns)) return nullptr;
    return trackedMap(rows, columns);
}

cellMapPtr cmapFromRectangle(double rowExtent, double columnExtent, double cellSize, cmapKind kind)
{
    // Such a thin rectangle returns null without a message, unlike the size failures below.
    if (rowExtent <= 1e-4 || columnExtent <= 1e-4) return nullptr;
    double rows = 0.0;
    double columns = 0.0;
    int pageSize = cmapWorkPageSize;
    int capacity = cmapWorkCapacity;
    nestEngine& engine = nestCurrentEngine();
    if (kind == cmapKind::working) {
        // A working map counts whole cells only, a compact one also counts a started cell: an
        // extent of 10.3 at cell size 1 gives 10 cells here and 11 in the compact branch.
        rows = std::floor(rowExtent / cellSize);
        columns = std::floor(columnExtent / cellSize);
        // The negated comparison also catches a count that is not a number.
        if (!(rows > 0.0) || !(columns > 0.0)) {
            nestReportMessage(nestMsgSheetTooSmall, nestSeverity::error, nestOutput::shown, engine.currentSheetName);
            return nullptr;
        }
    } else if (kind == cmapKind::compact) {
        rows = std::max(1.0, std::ceil(rowExtent / cellSize));
        columns = std::max(1.0, std::ceil(columnExtent / cellSize));
        pageSize = cmapCompactPageSize;
        capacity = cmapCompactRectCapacity;
    } else {
        // Any other kind yields a map of 0 by 0 cells, not null.
        return cmapCreateEmpty(0, 0);
    }
    // Compared as doubles, so that a huge extent is refused before it is narrowed.
    if (!(rows <= cmapMaxCells) || !(columns <= cmapMaxCells)) {
        if (kind == cmapKind::working)
            nestReportMessage(nestMsgSheetTooBig, nestSeverity::error, nestOutput::shown, engine.currentSheetName);
        else nestReportMessage(nestMsgPartTooBig, nestSeverity::error, nestOutput::shown, engine.currentPartName);
        return nullptr;
    }
    return cmapCreate(static_cast<int>(rows), static_cast<int>(columns), pageSize, capacity);
}

cellMapPtr cmapCopyTo(const cellMap& map, cmapKind kind) { return copyMap(map, kind, false); }
cellMapPtr cellMapCopier::operator()(const cellMap& map) const { return cmapCopyTo(map, cmapKind::working); }
// Only the order of the rows is reversed; the columns and the runs within a row stay as they are.
cellMapPtr cmapCloneFlipRows(const cellMap& map, cmapKind kind) { return copyMap(map, kind, true); }

cellMapPtr cmapCreateClearedLike(const cellMap& map)
{
    cellMapPtr cleared = cmapCreate(map.rows, map.columns, cmapWorkPageSize, cmapWorkCapacity);
    if (!cleared) return nullptr;
    for (cellMapRow& row : cleared->rowArray) {
        row.runCount = 0;
        // The total starts at the full column count although the row has no run. The map therefore
        // meets cmapInvariantsHold, but cmapStatisticsHold needs a cmapRowStatistics call first.
        row.totalCells = map.columns;
        row.longestRun = 0;
    }
    NEST_INVARIANT(cmapInvariantsHold(*cleared));
    return cleared;
}

// Accepts an empty pointer too; the result is 1 either way and the pointer is empty afterwards.
int cmapDestroy(cellMapPtr& map)
{
    if (map) {
        map->rows = 0;
        map->columns = 0;
    }
    map.reset();
    return 1;
}

void angularCmapCopyHeader(const angularCmap& source, angularCmap& destination)
{
    // Assigning through the base type copies the header fields alone, so whatever the destination
    // holds beyond them is kept.
    static_cast<angularCmapHeader&>(destination) = source;
}

void angularCmapCopy(const angularCmap& source, angularCmap& destination) { destination = source; }

// ---- Whole-map transforms.

void cmapRowInvert(cellMapRow& row, int columns)
{
    // A row without runs turns into one full run, and a full row ends up without runs.
    if (row.runCount == 0) {
        if (!row.runs.itemAt(0)) return;
        row.runs[0] = makeRun(1, columns);
        row.runCount = 1;
        row.totalCells = static_cast<std::uint16_t>(columns);
        row.longestRun = static_cast<std::uint16_t>(columns);
        return;
    }
    // The gaps are written over the runs in place. Before run i at most i gaps have been written,
    // so no unread run is lost. In 10 columns, runs (3, 2) and (8, 1) become (1, 2), (5, 3) and
    // (9, 2), which is one run more than before and may need a new slot.
    int count = row.runCount;
    int gaps = 0;
    int total = 0;
    int longest = 0;
    int start = 1;
    auto emit = [&](int first, int length) {
        if (!row.runs.itemAt(gaps)) return false;
        row.runs[gaps++] = makeRun(first, length);
        total += length;
        longest = std::max(longest, length);
        return true;
    };
    for (int i = 0; i < count; ++i) {
        cellRun run = row.runs[i]; // read before a gap may be written over it
        if (run.first > start && !emit(start, run.first - start)) break;
        start = run.first + run.length;
    }
    if (start <= columns) emit(start, columns - start + 1);
    row.runCount = static_cast<std::uint16_t>(gaps);
    row.totalCells = static_cast<std::uint16_t>(total);
    row.longestRun = static_cast<std::uint16_t>(longest);
}

void cmapInvert(cellMap& map)
{
    for (cellMapRow& row : map.rowArray) cmapRowInvert(row, map.columns);
    NEST_INVARIANT(cmapRunsHold(map) && cmapStatisticsHold(map));
}

void cmapMirrorColumns(cellMap& map)
{
    int columns = map.columns;
    // In 10 columns, run (2, 3) covers 2 to 4 and becomes (7, 3), covering 7 to 9.
    auto mirror = [columns](cellRun run) { return makeRun(columns + 2 - run.first - run.length, run.length); };
    for (cellMapRow& row : map.rowArray) {
        int k = row.runCount;
        // Mirroring reverses the order of the runs, so they are swapped in pairs from both ends to
        // stay ascending. Lengths do not change, so the row statistics remain valid.
        for (int j = 0; j < k / 2; ++j) {
            cellRun low = mirror(row.runs[j]);
            row.runs[j] = mirror(row.runs[k - 1 - j]);
            row.runs[k - 1 - j] = low;
        }
        if (k % 2 == 1) row.runs[k / 2] = mirror(row.runs[k / 2]);
    }
    NEST_INVARIANT(cmapRunsHold(map));
}

// Leaves totalCells alone; cmapRowStatistics refreshes both values.
void cmapUpdateLongestRuns(cellMap& map)
{
    for (cellMapRow& row : map.rowArray) row.longestRun = static_cast<std::uint16_t>(cmapRowLongestRun(row));
    NEST_INVARIANT(cmapInvariantsHold(map));
}

void cmapRowStatistics(cellMap& map)
{
    for (cellMapRow& row : map.rowArray) {
        int total = 0;
        int longest = 0;
        for (int i = 0; i < row.runCount; ++i) {
            total += row.runs[i].length;
            longest = std::max<int>(longest, row.runs[i].length);
        }
        row.totalCells = static_cast<std::uint16_t>(total);
        row.longestRun = static_cast<std::uint16_t>(longest);
    }
    NEST_INVARIANT(cmapRunsHold(map) && cmapStatisticsHold(map));
}

// ---- Counting and searching.

int cmapRunOverlap(cellRun run, int firstColumn, int lastColumn)
{
    // Run (4, 5) covers 4 to 8, so the range 6 to 12 overlaps it in 3 cells.
    int low = std::max<int>(run.first, firstColumn);
    int high = std::min(runEnd(run), lastColumn);
    return high >= low ? high - low + 1 : 0;
}

int cmapRowCountCells(const cellMapRow& row, int firstColumn, int lastColumn)
{
    int count = 0;
    int i = 0;
    // Only the last run starting at or before firstColumn can reach into the range from the left,
    // so earlier ones are skipped. If the range begins before the first run, counting starts at
    // run 0.
    if (row.runCount > 0 && !cmapRowFindStartRun(row, 0, row.runCount - 1, firstColumn, &i)) i = 0;
    for (; i < row.runCount && row.runs[i].first <= lastColumn; ++i)
        count += cmapRunOverlap(row.runs[i], firstColumn, lastColumn);
    return count;
}

int cmapCountCells(const cellMap& map, int firstRow, int firstColumn, int lastRow, int lastColumn, int* count)
{
    // Rows and columns are 1-based and inclusive. Limits outside the map are clipped, so a range
    // wholly outside counts 0.
    firstRow = std::max(firstRow, 1);
    firstColumn = std::max(firstColumn, 1);
    lastRow = std::min<int>(lastRow, map.rows);
    lastColumn = std::min<int>(lastColumn, map.columns);
    int total = 0;
    for (int r = firstRow; r <= lastRow; ++r) total += cmapRowCountCells(map.row(r - 1), firstColumn, lastColumn);
    if (count) *count = total;
    return 1;
}

int cmapRowLongestRun(const cellMapRow& row)
{
    int longest = 0;
    for (int i = 0; i < row.runCount; ++i) longest = std::max<int>(longest, row.runs[i].length);
    return longest;
}

int cmapLastUsedRow(const cellMap& map, int* row)
{
    int found = 0;
    for (int r = map.rows; r >= 1; --r) {
        const cellMapRow& cells = map.row(r - 1);
        // A single run that misses at most two columns still counts as free: in 100 columns, a run
        // of 98. A row without runs counts as used, and 0 is reported when no used row is found.
        bool nearlyFree = cells.runCount == 1 && int(cells.runs[0].length) >= int(map.columns) - 2;
        if (!nearlyFree) {
            found = r;
            break;
        }
    }
    if (row) *row = found;
    return 1;
}

// The run found may end before the column: with runs (2, 3) and (8, 2), column 6 gives index 0,
// although that run ends at 4. For a column before run low or for bad bounds the result is 0 and
// the index is not written.
int cmapRowFindStartRun(const cellMapRow& row, int low, int high, int column, int* index)
{
    if (low > high || low < 0 || high >= row.runCount || column < row.runs[low].first) return 0;
    // The last run in low..high whose first cell is at or before the column.
    while (low < high) {
        // The middle is rounded up so that low = middle makes progress; rounded down, two
        // remaining runs could loop forever.
        int middle = low + (high - low + 1) / 2;
        if (row.runs[middle].first <= column) low = middle;
        else high = middle - 1;
    }
    if (index) *index = low;
    return 1;
}

int cmapRowFindRun(const cellMapRow& row, int* column, int* length)
{
    int count = row.runCount;
    if (count == 0) return 0;
    int i = 0;
    if (!cmapRowFindStartRun(row, 0, count - 1, *column, &i)) i = 0;
    for (; i < count; ++i) {
        // Part of a run before the asked column does not count. With runs (2, 3) and (8, 5),
        // column 4 and length 3, the first run offers 1 cell, so the answer is column 8 with
        // length 5. On failure both values stay as passed in.
        int start = std::max<int>(row.runs[i].first, *column);
        int available = runEnd(row.runs[i]) - start + 1;
        if (available >= *length) {
            *column = start;
            *length = available;
            return 1;
        }
    }
    return 0;
}

int cmapGetRun(const cellMapRow& row, int i, int* first, int* length)
{
    *first = row.runs[i].first;
    *length = row.runs[i].length;
    return 1;
}

// The address holds only until the list moves to other slots, and the index is not checked.
const cellRun* cmapRunAddress(const cellMapRow& row, int i) { return row.runs.data() + i; }

// ---- Changing one row.

int cmapRowAddRun(cellMapRow& row, int lastColumn, int first, int length, int fromLast)
{
    int b = first;
    int n = length;
    int e = b + n - 1;
    int count = row.runCount;
    if (count == 0) {
        if (!row.runs.itemAt(0)) return 0;
        row.runs[0] = makeRun(b, n);
        row.runCount = 1;
        return 1;
    }
    // Starting at the last run skips the search, but earlier runs are then never looked at, so the
    // caller must know that the new run does not reach them.
    int i = (fromLast == 1 && count > 1) ? count - 1 : 0;
    while (i < count && runEnd(row.runs[i]) < b - 1) ++i;
    // The run lies beyond the existing ones with a gap between; its tail is cut at lastColumn, and
    // a start past that is refused.
    if (i == count) {
        if (b > lastColumn) return 0;
        return insertRun(row, count, makeRun(b, std::min(n, lastColumn - b + 1))) ? 1 : 0;
    }
    int f = row.runs[i].first;
    int m = row.runs[i].length;
    // At least one column stays between the new run and run i, so it gets a slot of its own.
    if (e < f - 1) return insertRun(row, i, makeRun(b, n)) ? 1 : 0;
    if (b < f && e == f - 1) {
        // The new run ends directly before run i: (3, 2) and (5, 4) join to (3, 6).
        row.runs[i] = makeRun(b, n + m);
        return 1;
    }
    int newFirst = std::min(b, f);
    int newEnd = std::max(e, f + m - 1);
    int j = i + 1;
    // Takes in each later run that overlaps or touches. Adding (4, 5) to (2, 3), (7, 2), (12, 1)
    // gives (2, 7), (12, 1).
    while (j < count && row.runs[j].first <= newEnd + 1) {
        newEnd = std::max(newEnd, runEnd(row.runs[j]));
        ++j;
    }
    row.runs[i] = makeRun(newFirst, newEnd - newFirst + 1);
    eraseRuns(row, i + 1, j - i - 1);
    return 1;
}

// Walks the runs from the first one the range can meet and trims, splits or erases them. With
// apply other than 1 the row is left alone and just the range is checked. The result is 0 for a
// start more than one past lastColumn or for a split without a free slot.
int cmapRowRemoveCells(cellMapRow& row, int lastColumn, int first, int length, int apply, int fromLast)
{
    int count = row.runCount;
    if (count == 0) return 1;
    int b = first;
    int n = length;
    if (b < 1) {
        // Cells before column 1 are dropped: first -1 with length 5 becomes first 1 with length 3.
        n -= 1 - b;
        b = 1;
    }
    if (b + n - 1 > lastColumn) n = lastColumn - b + 1;
    if (b > lastColumn + 1) return 0;
    // An empty range removes nothing; walking it would shift runs by a negative length.
    if (n <= 0) return 1;
    int i = 0;
    if (fromLast) i = count - 1;
    else if (b >= row.runs[0].first && !cmapRowFindStartRun(row, 0, count - 1, b, &i)) return 0;
    if (apply != 1) return 1;

    // Moves the range on to run i when it reaches it; false when it ends before.
    auto continueAt = [&](int index) {
        if (index >= row.runCount) return false;
        int nextFirst = row.runs[index].first;
        if (b + n - 1 < nextFirst) return false;
        // Skips the gap between runs: 10 cells from column 5, with the next run at 9, become 6
        // cells from column 9.
        n -= nextFirst - b;
        b = nextFirst;
        return true;
    };
    while (i < row.runCount) {
        int f = row.runs[i].first;
        int m = row.runs[i].length;
        // The cells of the run from b onwards; comparing n with it tells whether the range ends
        // inside the run.
        int tail = f + m - b;
        if (f == b) {
            if (n < tail) {
                row.runs[i] = makeRun(f + n, m - n);
                break;
            }
            // After the erase, index i already names the following run, so i is not advanced.
            eraseRuns(row, i, 1);
            if (n == tail || !continueAt(i)) break;
        } else if (f > b) {
            if (b + n - 1 < f) break;
            // The range starts in the gap before this run; it is moved to the run's start and the
            // next pass handles it as the f == b case.
            n -= f - b;
            b = f;
        } else if (f + m - 1 < b) {
            ++i;
        } else if (n < tail) {
            // The split needs one more slot; taken first so that a full row stays unchanged.
            if (!row.runs.itemAt(row.runCount)) return 0;
            // Taking 5 to 6 out of (2, 9) leaves (2, 3) and (7, 4).
            row.runs[i] = makeRun(f, b - f);
            insertRun(row, i + 1, makeRun(b + n, tail - n));
            break;
        } else {
            // The range covers the run's end, so the part before b stays and the rest of the range
            // goes on to the next run.
            row.runs[i] = makeRun(f, b - f);
            if (n == tail || i == row.runCount - 1) break;
            ++i;
            if (!continueAt(i)) break;
        }
    }
    return 1;
}

int cmapRowDeleteRun(cellMapRow& row, int i, int apply)
{
    if (apply == 1) eraseRuns(row, i, 1);
    return 1;
}

int cmapRowReserve(cellMapRow& row, int i)
{
    // The slot gets an empty run but runCount does not change. An index below runCount would
    // overwrite a live run with one of length 0.
    cellRun* slot = row.runs.itemAt(i);
    if (!slot) return 0;
    *slot = makeRun(1, 0);
    return 1;
}

int cmapMarkRange(cellMapRow& row, int columns, int first, int length)
{
    // Runs hold the free cells, so marking a range as used means removing it from them.
    return cmapRowRemoveCells(row, columns, first, length, 1, 0);
}

// ---- Invariants.

namespace {

bool rowRunsHold(const cellMapRow& row, int columns)
{
    if (row.runCount > row.runs.slots()) return false;
    // Starting from 0 also demands a first column of at least 1. Runs that touch without
    // overlapping pass.
    int end = 0;
    for (int i = 0; i < row.runCount; ++i) {
        const cellRun& run = row.runs[i];
        if (run.length < 1 || run.first <= end || runEnd(run) > columns) return false;
        end = runEnd(run);
    }
    return true;
}

int rowTotalCells(const cellMapRow& row)
{
    int total = 0;
    for (int i = 0; i < row.runCount; ++i) total += row.runs[i].length;
    return total;
}

} // namespace

bool cmapRunsHold(const cellMap& map)
{
    if (map.rowArray.size() != std::size_t(map.rows)) return false;
    return std::all_of(map.rowArray.begin(), map.rowArray.end(),
                       [&](const cellMapRow& row) { return rowRunsHold(row, map.columns); });
}

bool cmapLongestRunsHold(const cellMap& map)
{
    return std::all_of(map.rowArray.begin(), map.rowArray.end(),
                       [](const cellMapRow& row) { return row.longestRun == cmapRowLongestRun(row); });
}

bool cmapStatisticsHold(const cellMap& map)
{
    auto fresh = [](const cellMapRow& row) { return row.totalCells == rowTotalCells(row); };
    return cmapLongestRunsHold(map) && std::all_of(map.rowArray.begin(), map.rowArray.end(), fresh);
}

// Does not compare totalCells, so it also suits maps whose totals have not been refreshed.
bool cmapInvariantsHold(const cellMap& map) { return cmapRunsHold(map) && cmapLongestRunsHold(map); }

// ---- Row order.

void rowOrderBisection(std::uint16_t* list, std::uint16_t* scratch, int n)
{
    // Moves widely spaced entries to the front. For 8 entries the positions come out as 3, 1, 5,
    // 0, 2, 4, 6, 7. Lists of fewer than 4 stay as they are.
    if (n < 4) return;
    // Positions recur at finer steps; the flags let each one through once, so the result is a
    // permutation and scratch needs exactly n places.
    std::vector<char> taken(static_cast<std::size_t>(n), 0);
    int out = 0;
    auto take = [&](int position) {
        if (position < 0 || position >= n || taken[static_cast<std::size_t>(position)]) return;
        taken[static_cast<std::size_t>(position)] = 1;
        scratch[out++] = list[position];
    };
    take(n / 2 - 1);
    for (int d = 4; d <= n / 2; d *= 2) {
        int c = n / d;
        int q = n / c;
        // The largest odd number not above q. The odd multiples of c are then taken from both ends
        // inwards, since even ones belong to coarser steps.
        int k = (q % 2 == 1) ? q : q - 1;
        for (int j = 1; j <= k; j += 2, k -= 2) {
            take(c * j - 1);
            if (j != k) take(c * k - 1);
        }
    }
    // Adds whatever the steps left out, in the list's own order, so that scratch is full before it
    // is copied back.
    for (int p = 0; p < n; ++p) take(p);
    std::memcpy(list, scratch, static_cast<std::size_t>(n) * sizeof *list);
}

} // namespace zorafit
