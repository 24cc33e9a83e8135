/*
 * Runs the placement engine on small inputs held in memory: part maps pass through the work-file
 * writer into a memory store, the sheet map comes from a size or a picture, and place() brings the
 * two together. A test calls makeSheet() and addPart(), in either order, adjusts params or parts,
 * then calls place() with the index addPart() gave. Placements gather in result over several
 * calls, and positionsOf() reads them back. usable keeps the sheet as it was before placing; a run
 * does not update it.
 */
#pragma once

// A sheet and parts for the placement tests: part maps written as work files into a memory
// store, sheet map records from rectangles or cell pictures, and the dense reference of a layout.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/placement/place/placePartOnSheet.h"
#include "engine/profiles/cellmap/cmapWorkFile.h"
#include "tests/engine/profiles/cellmap/cellMapTestSupport.h"
#include "tests/engine/support/engineTestFixture.h"

namespace placeTest {

using cellMapTest::dense;

// A part map from a picture: rows from the bottom, '#' occupied.
inline dense picture(const std::vector<std::string>& rowsFromBottom)
{
    dense cells;
    for (const std::string& row : rowsFromBottom) {
        std::vector<bool> r;
        for (char ch : row) r.push_back(ch == '#');
        cells.push_back(r);
    }
    return cells;
}

inline dense block(int rows, int columns)
{
    return dense(std::size_t(rows), std::vector<bool>(std::size_t(columns), true));
}

// One angle of a part. A centroid of 0 or more is taken as given, in lengths and not in cells; a
// negative one asks for the middle of the map.
struct orientation {
    dense cells;
    double angle = 0.0;
    double centroidY = -1.0; // -1: half the map's height
    double centroidX = -1.0;
};

class fixture : public engineTest::fixture {
protected:
    fixture()
    {
        engine.callbacks.error = engineTest::recordError;
        engine.workFolder = "/w";
        // The work-file functions find the store through a pointer that is not tied to this
        // object, so it must be set before addPart() writes a file.
        zorafit::cmapSetWorkStore(&store);
    }
    // The destructor body runs before the members are destroyed, so the pointer is cleared while
    // the store still exists.
    ~fixture() override { zorafit::cmapSetWorkStore(nullptr); }

    using partToBeNestedRef = std::size_t;

    // Writes the part's map file of the extension and makes the part ready to nest.
    partToBeNestedRef addPart(const std::string& shortId, const std::vector<orientation>& partMaps, int copies,
                              const char* extension = ".cmp")
    {
        // The path depends on the short id and the extension, so two parts of one test need
        // different short ids.
        std::string path = zorafit::cmapWorkFilePath("/w", shortId, extension);
        auto sink = zorafit::cmapCreateWorkFile(path, cellSize, 0.0, 0.0, std::int32_t(partMaps.size()));
        for (const orientation& o : partMaps) {
            zorafit::angularCmap record;
            // The width is read from the first row, so the rows of a map must be equally long; a
            // map without rows gets width 0.
            int columns = o.cells.empty() ? 0 : int(o.cells[0].size());
            record.cmap = zorafit::cellMapHolder(cellMapTest::mapOf(o.cells, columns));
            record.angle = o.angle;
            // A 2 x 3 block with cell size 1 and no centroid given gets centroidY 2 * 1 / 2 = 1.0
            // and centroidX 1.5.
            record.centroidY = o.centroidY >= 0 ? o.centroidY : o.cells.size() * cellSize / 2.0;
            record.centroidX = o.centroidX >= 0 ? o.centroidX : columns * cellSize / 2.0;
            record.boxLength = columns * cellSize;
            record.boxWidth = o.cells.size() * cellSize;
            record.marker = 1;
            EXPECT_EQ(zorafit::cmapWriteToFile(record, *sink), 1);
        }
        sink->close();
        zorafit::partToBeNested part;
        zorafit::nestSetText(part.type.name, shortId);
        zorafit::nestSetText(part.type.shortId, shortId);
        part.prepared = 1;
        part.stillToNest = copies;
        part.stepAngle = 90.0;
        part.quarterTurnFlag = 1;
        parts.push_back(std::move(part));
        // An index stays good when a later addPart() makes the vector grow; a reference into it
        // might not.
        return parts.size() - 1;
    }

    // A free sheet of rows x columns cells, its window the whole map.
    void makeSheet(int rows, int columns)
    {
        sheetMap.cmap = zorafit::cellMapHolder(
            zorafit::cmapFromRectangle(rows * cellSize, columns * cellSize, cellSize, zorafit::cmapKind::working));
        // Rows and columns count from 1 and both ends belong to the window.
        setWindow(1, 1, rows, columns);
        usable = cellMapTest::dense(std::size_t(rows), std::vector<bool>(std::size_t(columns), true));
        maps.maps[0] = &sheetMap;
        sheet.length = columns * cellSize;
        sheet.width = rows * cellSize;
    }
    // A sheet of the free cells of a picture.
    void makeSheet(const dense& free)
    {
        int columns = int(free[0].size());
        sheetMap.cmap = zorafit::cellMapHolder(cellMapTest::mapOf(free, columns));
        setWindow(1, 1, int(free.size()), columns);
        usable = free;
        maps.maps[0] = &sheetMap;
        sheet.length = columns * cellSize;
        sheet.width = free.size() * cellSize;
    }
    void setWindow(int firstRow, int firstColumn, int lastRow, int lastColumn)
    {
        sheetMap.windowFirstRow = std::uint16_t(firstRow);
        sheetMap.windowFirstColumn = std::uint16_t(firstColumn);
        sheetMap.windowLastRow = std::uint16_t(lastRow);
        sheetMap.windowLastColumn = std::uint16_t(lastColumn);
    }

    int place(std::size_t part)
    {
        // No count can be -1, so a call that leaves the value unwritten shows up in the test.
        int placed = -1;
        EXPECT_EQ(zorafit::placePartOnSheet(worker, sheet, maps, parts[part], params, result, &placed), 1);
        return placed;
    }

    // The placed positions of a part, in order.
    std::vector<zorafit::partPosnOnSheet> positionsOf(const std::string& name)
    {
        std::vector<zorafit::partPosnOnSheet> out;
        for (zorafit::partRunRecord& record : result.parts)
            if (std::string(record.type.name.data()) == name)
                for (int i = 0; i < record.positionList().count; ++i) out.push_back(*record.positionList().at(i));
        return out;
    }

    bool reported(int number) const
    {
        for (const engineTest::report& r : engineTest::reports())
            if (r.number == number) return true;
        return false;
    }

    // Set this before makeSheet() and addPart(): both read it when called, and maps already built
    // keep the old size.
    double cellSize = 1.0;
    zorafit::cmapMemoryStore store;
    zorafit::placeWorker worker;
    zorafit::placeParams params;
    zorafit::sheetRecord sheet;
    zorafit::angularCmap sheetMap;
    zorafit::placeSheetMaps maps;
    zorafit::placeSheetResult result;
    std::vector<zorafit::partToBeNested> parts;
    dense usable;
};

} // namespace placeTest
