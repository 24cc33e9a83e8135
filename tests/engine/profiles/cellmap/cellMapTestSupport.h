/*
 * Converts between bitmaps and cell maps, so tests can state cells as plain vectors and compare
 * rows as lists of pairs. It also builds rectangle profiles and reads work files back from a
 * memory store. Reading a work file has a fixed order: the header comes first, then the map
 * records one after another until a read yields no map.
 */
#pragma once

// Small builders shared by the cell-map tests.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/geometry/primitives/nestPartProfile.h"
#include "engine/profiles/cellmap/cellMap.h"
#include "engine/profiles/cellmap/cmapWorkFile.h"
#include "engine/profiles/cellmap/cmapWorkStore.h"
#include "tests/engine/support/entityBuilders.h"

namespace cellMapTest {

using runList = std::vector<std::pair<int, int>>;
using dense = std::vector<std::vector<bool>>; // [row][column], both from 0

// A map of the cells marked in the rows.
inline zorafit::cellMapPtr mapOf(const dense& cells, int columns)
{
    zorafit::cellMapPtr map = zorafit::cmapCreate(int(cells.size()), columns, 30, 900);
    for (std::size_t r = 0; r < cells.size(); ++r) {
        zorafit::cellMapRow& row = map->row(int(r));
        // A created row comes with one run over all columns; setting the count to 0 discards it,
        // so the writing starts at slot 0.
        row.runCount = 0;
        for (int c = 0; c < columns;) {
            if (!cells[r][std::size_t(c)]) {
                ++c;
                continue;
            }
            int start = c;
            while (c < columns && cells[r][std::size_t(c)]) ++c;
            *row.runs.itemAt(row.runCount++) = zorafit::cellRun{std::uint16_t(start + 1), std::uint16_t(c - start)};
        }
    }
    // The runs were written directly into the slots, so the totals and longest runs still describe
    // the full rows until this recount.
    zorafit::cmapRowStatistics(*map);
    return map;
}

// Copies just the slots in use, in stored order and without merging, so unsorted or touching runs
// show up in a comparison.
inline runList runsOf(const zorafit::cellMapRow& row)
{
    runList out;
    for (int i = 0; i < row.runCount; ++i) out.emplace_back(row.runs[i].first, row.runs[i].length);
    return out;
}

using engineTest::line;

// A counter-clockwise rectangle profile of the kind.
inline zorafit::nestPartProfile rectangleProfile(double x, double y, double w, double h,
                                                 std::int16_t kind = zorafit::profileBoundary)
{
    // The four sides run head to tail from (x, y) and the last returns there, closing the outline.
    // The direction is counter-clockwise only for a positive width and height.
    zorafit::nestPartProfile profile;
    profile.kind = kind;
    profile.entities = std::make_unique<zorafit::profileEntityList>(10, 100);
    profile.entities->append(line(x, y, x + w, y));
    profile.entities->append(line(x + w, y, x + w, y + h));
    profile.entities->append(line(x + w, y + h, x, y + h));
    profile.entities->append(line(x, y + h, x, y));
    return profile;
}

// The map count in a work file's header; -1 when the file is missing.
inline std::int32_t mapCount(zorafit::cmapMemoryStore& store, const std::string& path)
{
    auto source = store.open(path);
    // Stays at -1 if the store returns no source. The null arguments are header values the caller
    // does not want.
    std::int32_t count = -1;
    if (source) zorafit::cmapReadWorkHeader(*source, nullptr, nullptr, nullptr, &count);
    return count;
}

// Every part-map record of a work file, with the header's count.
inline std::vector<zorafit::angularCmap> readAllMaps(zorafit::cmapMemoryStore& store, const std::string& path,
                                                     std::int32_t* count = nullptr)
{
    std::vector<zorafit::angularCmap> records;
    auto source = store.open(path);
    // A file that cannot be opened, or whose header cannot be read, gives an empty list. When it
    // cannot be opened, the count is not touched either, so a caller should set it beforehand.
    if (!source || !zorafit::cmapReadWorkHeader(*source, nullptr, nullptr, nullptr, count)) return records;
    for (;;) {
        zorafit::angularCmap record;
        // The read takes the record as an argument and returns the map separately. An empty
        // pointer ends the loop, whether the records ran out or a read failed; comparing the
        // list's size with the header's count tells the two apart.
        record.cmap = zorafit::cmapReadFromFile(*source, record, zorafit::cmapKind::compact);
        if (!record.cmap) break;
        records.push_back(std::move(record));
    }
    return records;
}

} // namespace cellMapTest
