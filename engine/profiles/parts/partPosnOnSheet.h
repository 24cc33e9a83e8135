#pragma once

// A placed copy of a part on a sheet, and the record of one part type in a sheet's placement
// list with the positions of its copies.

#include <cstdint>
#include <memory>

#include "engine/base/parray1.h"
#include "engine/profiles/parts/partType.h"

namespace zorafit {

struct partPosnOnSheet {
    double angle = 0.0; // degrees
    double x = 0.0;
    double y = 0.0;
    double refX = 0.0;
    double refY = 0.0;
    double boxLength = 0.0;
    double boxWidth = 0.0;
    std::int32_t mapValue = 0; // the orientation map's work value
    std::int32_t mirror = 0;
    std::int32_t placed = 0;    // 1 when the placement stored it
    std::int32_t copyCount = 0; // the copies this position stands for
    double runValue = 0.0;
    std::int16_t instance = -1; // its number among the sheet's placed copies, given when appended
    std::int32_t runInteger = 0;
    double runPair[2] = {0.0, 0.0};
};

inline constexpr int partPositionsPage = 30;
inline constexpr int partPositionsCapacity = 30000;

using partPositionList = parray1<partPosnOnSheet>;

// One part type of a sheet's placement list. Copies share the list of positions, which lives as
// long as any record holding it; a copy keeps its own sixth and eighth values.
class partRunRecord {
public:
    partRunRecord() = default;
    partRunRecord(const partRunRecord& other) { *this = other; }
    partRunRecord& operator=(const partRunRecord& other);

    // The positions list, made on first use.
    partPositionList& positionList();

    partType type;
    std::shared_ptr<partPositionList> positions;
    std::int32_t madeValue = 0;               // 0 when the placement makes the record
    std::int32_t copyTotal = 0;               // the sum of the positions' copy counts
    std::int32_t values[5] = {0, 0, 0, 0, 0}; // the run's further values four to eight
};

} // namespace zorafit
