#pragma once

// Cell maps: a raster of square cells stored row by row as sorted runs of consecutive cells.
// Sheet and working maps hold free cells, part maps occupied cells; the same operations serve
// both. Counts are 16-bit in the records and in the files; all arithmetic is done in int and the
// limits are tested before a value is narrowed.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/clonePtr.h"

namespace zorafit {

inline constexpr int cmapMaxCells = 60000;    // rows and columns of any map
inline constexpr int cmapMaxPosition = 61999; // rows and columns of a placement position
inline constexpr int cmapWorkPageSize = 30;   // kind 1, working maps
inline constexpr int cmapWorkCapacity = 900;
inline constexpr int cmapCompactPageSize = 10; // kind 2, compact part maps
inline constexpr int cmapCompactRectCapacity = 100;

// Map families: a sheet's working map and a part's compact map.
enum class cmapKind { working = 1, compact = 2 };

struct cellRun {
    std::uint16_t first = 0; // 1-based column
    std::uint16_t length = 0;
};

// A row's run list: slots are made page by page up to the capacity; an index at or past the
// capacity goes to the engine's array error callback (fatal message 2), so a row never
// overflows. Slots are contiguous, so the address of a run is valid until the row changes.
// A map may give its rows their first slots from one block it owns (cellMap::runBlock), so that
// making or copying a map is not an allocation per row; a row moves to storage of its own when it
// grows past them. A list copied or moved from such a row owns its slots, so no list outlives
// the block it points into.
class cellRunList {
public:
    cellRunList() = default;
    cellRunList(int pageSize, int capacity)
        : pageSize_(pageSize > 0 ? pageSize : 1), capacity_(capacity > 0 ? capacity : 0)
    {}
    cellRunList(const cellRunList& other);
    cellRunList& operator=(const cellRunList& other);
    cellRunList(cellRunList&& other);
    cellRunList& operator=(cellRunList&& other);
    ~cellRunList() { release(); }

    int pageSize() const { return pageSize_; }
    int capacity() const { return capacity_; }
    int slots() const { return slots_; }
    // Takes slots (within the capacity) from the block of the row's map, which must outlive the
    // list's use of them; the list's own slots are released.
    void share(int pageSize, int capacity, cellRun* block, int slots) noexcept;

    // The slot of index, making pages up to it; null when the index is refused.
    cellRun* itemAt(int index)
    {
        if (index >= 0 && index < slots_) return data_ + index;
        return grow(index);
    }
    cellRun& operator[](int index) { return data_[index]; }
    const cellRun& operator[](int index) const { return data_[index]; }
    const cellRun* data() const { return data_; }

private:
    cellRun* grow(int index);
    void release() noexcept;
    // Releases the list's slots and takes slots of its own with from's counts.
    void adopt(cellRun* slots, const cellRunList& from) noexcept;

    // Kept small: a map's rows are indexed on every fit.
    cellRun* data_ = nullptr; // slots of its own (new[]), or in the map's block
    int slots_ = 0;
    int pageSize_ = 1;
    int capacity_ = 0;
    bool shared_ = false; // data_ lies in the map's block
};

// The block of a map's rows' first slots (cellRunList), zeroed when made. A copy of a map owns
// its rows' runs, so a block is never copied: a copied map starts without one.
class cellRunBlock {
public:
    cellRunBlock() = default;
    cellRunBlock(const cellRunBlock&) noexcept {}
    cellRunBlock& operator=(const cellRunBlock&) noexcept { return *this; }
    cellRunBlock(cellRunBlock&&) noexcept = default;
    cellRunBlock& operator=(cellRunBlock&&) noexcept = default;
    ~cellRunBlock() = default;

    // A fresh block of size slots; rows in the one before must not use it any more.
    cellRun* make(std::size_t size);

private:
    struct release {
        void operator()(cellRun* slots) const noexcept;
    };
    std::unique_ptr<cellRun[], release> slots_;
};

struct cellMapRow {
    std::uint16_t runCount = 0;
    std::uint16_t totalCells = 0; // kept by the statistics operations
    std::uint16_t longestRun = 0; // kept by the statistics operations
    cellRunList runs;
};

struct cellMap {
    std::uint16_t columns = 0;
    std::uint16_t rows = 0;
    std::vector<cellMapRow> rowArray;
    // The first slots of the rows made with the map (cmapCreate, cmapCopyTo): one block for all.
    cellRunBlock runBlock;

    cellMapRow& row(int index) { return rowArray[static_cast<std::size_t>(index)]; }
    const cellMapRow& row(int index) const { return rowArray[static_cast<std::size_t>(index)]; }
};

// A map is registered in the allocation tracker under its tag from creation until destroyed.
struct cellMapDeleter {
    void operator()(cellMap* map) const noexcept;
};
using cellMapPtr = std::unique_ptr<cellMap, cellMapDeleter>;

// A copy of a map is a tracked working map (cmapCopyTo).
struct cellMapCopier {
    cellMapPtr operator()(const cellMap& map) const;
};
using cellMapHolder = clonePtr<cellMap, cellMapCopier>;

// The values of an orientation's map that turn a cell position back into a sheet position.
struct angularCmapHeader {
    double angle = 0.0;
    double originX = 0.0;
    double originY = 0.0;
    double refX = 0.0;
    double refY = 0.0;
    double centroidX = 0.0;
    double centroidY = 0.0;
    std::int32_t workValue = 0; // placement's; not stored in files
    double boxLength = 0.0;
    double boxWidth = 0.0;
    std::int32_t marker = 0; // stored as 16 bits
    std::uint8_t workBlock[16] = {};
    double lengthRemainder = 0.0;
    std::uint16_t windowFirstRow = 0;
    std::uint16_t windowFirstColumn = 0;
    std::uint16_t windowLastRow = 0;
    std::uint16_t windowLastColumn = 0;

    bool operator==(const angularCmapHeader&) const = default;
};

// One orientation's map with its header; a copy owns a working copy of the map.
struct angularCmap : angularCmapHeader {
    cellMapHolder cmap;
};

// ---- Making and releasing maps.

// Every row one run (1, columns). Null when rows or columns lie outside 0..60000.
cellMapPtr cmapCreate(int rows, int columns, int runPageSize, int runCapacity);
// The map record and its rows only; the caller sets every row's fields and run list.
cellMapPtr cmapCreateEmpty(int rows, int columns);
// The map of a full rectangle, or null (reports 705, 704 or 604 as the kind asks).
cellMapPtr cmapFromRectangle(double rowExtent, double columnExtent, double cellSize, cmapKind kind);
cellMapPtr cmapCopyTo(const cellMap& map, cmapKind kind);
cellMapPtr cmapCloneFlipRows(const cellMap& map, cmapKind kind);
cellMapPtr cmapCreateClearedLike(const cellMap& map);
int cmapDestroy(cellMapPtr& map);
void angularCmapCopy(const angularCmap& source, angularCmap& destination);
// Copies every field but the map.
void angularCmapCopyHeader(const angularCmap& source, angularCmap& destination);

// ---- Whole-map transforms.

void cmapInvert(cellMap& map);
void cmapMirrorColumns(cellMap& map);
void cmapUpdateLongestRuns(cellMap& map);
void cmapRowStatistics(cellMap& map);

// ---- Counting and searching.

int cmapCountCells(const cellMap& map, int firstRow, int firstColumn, int lastRow, int lastColumn, int* count);
int cmapRowCountCells(const cellMapRow& row, int firstColumn, int lastColumn);
int cmapRunOverlap(cellRun run, int firstColumn, int lastColumn);
int cmapRowLongestRun(const cellMapRow& row);
int cmapLastUsedRow(const cellMap& map, int* row);
int cmapRowFindStartRun(const cellMapRow& row, int low, int high, int column, int* index);
int cmapRowFindRun(const cellMapRow& row, int* column, int* length);
int cmapGetRun(const cellMapRow& row, int i, int* first, int* length);
const cellRun* cmapRunAddress(const cellMapRow& row, int i);

// ---- Changing one row.

int cmapRowAddRun(cellMapRow& row, int lastColumn, int first, int length, int fromLast);
int cmapRowRemoveCells(cellMapRow& row, int lastColumn, int first, int length, int apply, int fromLast);
int cmapRowDeleteRun(cellMapRow& row, int i, int apply);
int cmapRowReserve(cellMapRow& row, int i);
// The complement of the row's runs within 1..columns, written over its own list.
void cmapRowInvert(cellMapRow& row, int columns);
// Removes a range from a row's free runs: the marking form of the remove operation.
int cmapMarkRange(cellMapRow& row, int columns, int first, int length);

// ---- Invariants, checked after every change of a map (NEST_INVARIANT).

// Every row's runs are sorted, do not overlap, are at least one cell long and lie inside
// 1..columns, within the row's slots; the map has a row record per row.
bool cmapRunsHold(const cellMap& map);
// Every row's longest run equals a fresh recount: a fit turns a part row away on it.
bool cmapLongestRunsHold(const cellMap& map);
// Both row statistics equal a fresh recount, as the statistics operations leave them.
bool cmapStatisticsHold(const cellMap& map);
// What holds after every change of a map: the runs and the longest runs.
bool cmapInvariantsHold(const cellMap& map);

// ---- Row order for searches.

void rowOrderBisection(std::uint16_t* list, std::uint16_t* scratch, int n);

} // namespace zorafit
