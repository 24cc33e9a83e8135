#pragma once

// One part type of the order as the run sees it, with its option records. A record owns its
// cluster description, its group members and its angle list: copying a record copies them, so
// that no two records ever release the same data.

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "engine/base/clonePtr.h"
#include "engine/profiles/parts/grainDirection.h"
#include "engine/profiles/parts/partClusterInfo.h"
#include "engine/profiles/parts/partGroupMembers.h"
#include "engine/profiles/parts/partType.h"

namespace zorafit {

// Option flags of a part: bits 0 to 2 are used; bit 0 starts set.
class optFlags {
public:
    optFlags() = default;
    optFlags(const optFlags& other) : bits(other.bits) {}
    // Copies bits 0 to 2 and keeps the destination's others.
    optFlags& operator=(const optFlags& other)
    {
        bits = (bits & ~usedBits) | (other.bits & usedBits);
        return *this;
    }
    bool operator==(const optFlags&) const = default;

    static constexpr std::uint32_t usedBits = 0x7;
    std::uint32_t bits = 0x1;
};

// Option values of a part: three values, a mode and a word whose bits 0 to 3 are used.
class optStruct {
public:
    optStruct() = default;
    optStruct(const optStruct& other) { *this = other; }
    // Copies the values, the mode and bits 0 to 3, keeping the destination's other bits.
    optStruct& operator=(const optStruct& other)
    {
        for (int i = 0; i < 3; ++i) values[i] = other.values[i];
        mode = other.mode;
        word = static_cast<std::uint16_t>((word & ~usedBits) | (other.word & usedBits));
        return *this;
    }
    bool operator==(const optStruct&) const = default;

    static constexpr std::uint16_t usedBits = 0xF;
    float values[3] = {0.0f, 0.0f, 0.0f};
    std::int32_t mode = 2;
    std::uint16_t word = 0;
};

// Bits of a part's cluster flags.
inline constexpr std::int32_t partAutomaticPair = 1;  // an automatic pair cluster
inline constexpr std::int32_t partClusterElement = 8; // the part is an element of a cluster

inline constexpr double partNoLimit = std::numeric_limits<double>::infinity();

class partToBeNested {
public:
    partToBeNested() = default;
    partToBeNested(const partToBeNested&) = default;
    partToBeNested& operator=(const partToBeNested&) = default;
    partToBeNested(partToBeNested&&) = default;
    partToBeNested& operator=(partToBeNested&&) = default;
    ~partToBeNested() = default;
    // Every field alike, the owned records compared by value.
    bool operator==(const partToBeNested&) const = default;

    std::string_view nameView() const { return type.name.data(); }
    std::string_view parentView() const { return type.parentName.data(); }
    int angleCount() const { return static_cast<int>(angles.size()); }

    partType type; // name, short id (the work-file base name), mirror option, parent name
    std::int32_t minQuantity = 0;
    std::int32_t maxQuantity = 0;
    grainDirection grain = grainDirection::none;
    std::int32_t priority = 0;
    std::int32_t fitType = 2;
    std::int32_t clusterFlag = 0; // 1 on a cluster record
    std::int32_t groupMode = 0;   // 1 a group part; -1 and -2 a group's members
    std::int32_t rectangleFlag = 1;
    double rectangleWidth = 100.0;
    double rectangleHeight = 100.0;
    double sizeLimits[2] = {100.0, 100.0}; // smallest extents, lowered by the cell-map build
    optFlags flags;
    optStruct options;
    std::int32_t membersPlaced = 0;
    std::int32_t skip = 0;
    std::int32_t userSkipped = 0; // the caller skipped the part on the layout in hand
    std::int32_t selfCluster = 0;
    std::int32_t runValue = 0;
    clonePtr<partClusterInfo> cluster;
    clonePtr<partGroupMembers> group;
    std::int32_t nestedOnSheet = 0;
    std::int32_t stillToNest = 0;
    std::int32_t optionalNested = 0;
    std::int32_t prepared = 0;
    std::int32_t commonEdge = 0;
    std::int32_t totalNested = 0;
    std::int32_t sheetRunValue = 0;
    std::int32_t commonPunch = 0;
    double stepAngle = 90.0;
    std::vector<double> angles; // allowed orientations, degrees
    std::int32_t quarterTurnFlag = 1;
    // The caller gave fit type 5, stored as fit type 3: the grid is filled column by column.
    bool fillByColumns = false;
    std::int32_t copyRunValue = 0;
    std::int32_t halfCount = 0;        // a mirror part whose quantities are shared with its twin
    std::int32_t halfCountFitNote = 0; // 1: fit 3 and 2: fit 5 were turned into 2 by the half count
    std::int32_t hasPunchProfiles = 0;
    std::int32_t hasLeadProfiles = 0;
    std::int32_t holeCount = 0;
    std::int32_t singlePartGrid = 0;
    std::int32_t commonPunchKind = 0; // 1 for tool code 21, 2 for 31
    std::int32_t leadInOffsetFlag = 0;
    double leadInOffsetDistance = -1.0;
    std::int32_t mirrorElement = 0;
    std::int32_t standAlone = 1; // 0 once a user cluster withdrew the part from nesting on its own
    std::int32_t multiCornerType = 0;
    std::int32_t multiCornerFlag = 0;
    std::int32_t orientationFound = 0;
    std::int32_t fitTwoOption = 0;
    double runPositions[2] = {0.0, 0.0};
    std::int32_t freeRotation = 0;
    std::int32_t gridValue = 0;
    std::int32_t partInPartMethod = 1; // 1: other parts may go into this part's holes

    // Kept for the cluster and group calls and the run.
    std::int32_t clusterBits = 0;      // partAutomaticPair, partClusterElement
    std::int32_t keepElementParts = 0; // a cluster's element parts stay parts of their own
    std::int32_t automaticFirst = 0;   // the first element of an automatic cluster was given
    std::int32_t drawingOffsetOption = 0;
    // 1: a fit-type-2 cluster puts on the sheet only those of its own common edges marked 1.
    std::int32_t clusterEdgeFlag = 0;
    // What the grid fit keeps of the part's last pattern for the fill-up pass: its last row, its
    // column and row steps, its first column and the index of its orientation among the part's maps.
    struct gridRecallValues {
        std::int32_t row = 0;
        std::int32_t columnStep = 0;
        std::int32_t rowStep = 0;
        std::int32_t firstColumn = 0;
        std::int32_t orientation = -1;
        bool operator==(const gridRecallValues&) const = default;
    };
    gridRecallValues gridRecall;
    // The angle the pre-rotation turned the part's drawing by before its maps were built; a
    // placed copy's angle is given less this angle.
    double preRotationAngle = 0.0;
};

// Makes the destination a part derived from the source (a pair cluster or a single-part grid of
// it): the source's identity, quantities, fit and run flags, with a new empty cluster of the
// source's cluster kind; the rectangle sizes, size limits, option values, group and multiple-corner
// settings stay those of a new record, and the copy counter starts at 0. The caller names it. 1.
int nestCopyPartTypeToPart(partToBeNested& destination, const partToBeNested& source);
// Releases the part's cluster description, when it has one.
void nestFreePartClusterInfo(partToBeNested& part);

// The part's invariant, checked after every change of its counts (NEST_INVARIANT): placed counts
// never exceed demand, neither the copies nested in the run nor those on the sheet (for a part split
// into halves with its twin, the demand of both halves).
bool nestPartCountsHold(const partToBeNested& part);

} // namespace zorafit
