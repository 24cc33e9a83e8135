#pragma once

// One sheet type of the order and the order's sheet list.

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/base/parray1.h"
#include "engine/profiles/parts/grainDirection.h"
#include "engine/profiles/parts/partType.h"

namespace zorafit {

// Where nesting may take place on a sheet.
struct sheetLocalArea {
    std::int32_t windowFlag = 0;
    std::int32_t present = 0;               // 1 when the caller gave a local area
    std::uint16_t window[4] = {0, 0, 0, 0}; // first row, first column, last row, last column; by the run
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
};

// The multi-torch values; this engine nests with one torch and only the rail direction is set.
struct sheetMultiTorch {
    std::int32_t on = 0;
    std::int32_t constraintMode = 0;
    std::int32_t torchCounts[2] = {0, 0};
    double distances[3] = {0.0, 0.0, 0.0};
    std::int32_t railDirection = 1; // 1 X, 2 Y
};

struct sheetRecord {
    std::string_view nameView() const { return name.data(); }

    std::array<char, 250> name{};
    double area = 0.0; // by the run
    partGeomLib shape; // kind 0: outline through the new-sheet-geometry callback; kind 1: rectangle
    std::int32_t copies = 1;
    std::int32_t torches = 1;
    sheetLocalArea localArea;
    std::int32_t preferLocalArea = 0;
    std::int32_t referenceCorner = 1;  // 1 lower left, 2 lower right, 3 upper right, 4 upper left
    std::int16_t nestingDirection = 2; // 1 along X, 2 along Y
    grainDirection grain = grainDirection::none;
    std::int32_t collarKind = 0; // 0 one width for all sides, 1 four widths
    double collar = 0.0;
    double collarBottom = 0.0;
    double collarRight = 0.0;
    double collarTop = 0.0;
    double collarLeft = 0.0;
    sheetMultiTorch multiTorch;
    std::int32_t sheetNumber = 0; // by the run
    std::int32_t copiesUsed = 0;  // by the run
    std::int32_t nestedCount = 0; // by the run
    double length = 0.0;          // by the run
    double width = 0.0;
    double usableLength = 0.0;
    double usableWidth = 0.0;
    double extentMinX = 0.0;
    double extentMinY = 0.0;
    std::int32_t multipleCornerType = 0; // 0 none, 1 to 3
    double sheetOffset = 0.0;
};

// The area of one profile of a sheet, by its index.
struct sheetProfArea {
    std::int32_t index = 0;
    double area = 0.0;
};

inline constexpr int nestSheetListCapacity = 1000;

// The sheets in order of addition; names are compared with case.
class nestSheetList {
public:
    nestSheetList();

    int count() const { return sheets_.count; }
    sheetRecord* at(int index) { return index < count() ? sheets_.at(index) : nullptr; }
    // The first sheet of the name; -1 when none has it.
    int find(std::string_view name) const;
    // Appends a copy; false when the list is full.
    bool append(const sheetRecord& sheet);
    // Copies the nested count of the record into the first sheet of its name.
    void setNestedCountByName(const sheetRecord& sheet);
    // The sheet walk: the next sheet with layouts nested on it; false at the end, which restarts it.
    bool walkNested(std::string_view* name, int* nestedCount);

private:
    parray1<sheetRecord> sheets_;
    int walk_ = -1;
};

} // namespace zorafit
