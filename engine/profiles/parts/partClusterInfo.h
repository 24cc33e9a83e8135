#pragma once

// The cluster description every part record holds: the cluster kind, its elements (the parts of the
// arrangement with the positions of their copies) and the values the run's pair and grid steps
// keep. A record owns its elements; copying a record copies them.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/profiles/parts/commonEdgeRec.h"

namespace zorafit {

// One placement of a cluster element.
struct clusterElementPosn {
    double marginX = 0.0; // how far the offset outline reaches beyond the drawing box on the low sides
    double marginY = 0.0;
    double translateX = 0.0; // minus the turned drawing box minimum
    double translateY = 0.0;
    double x = 0.0;
    double y = 0.0;
    double angle = 0.0;      // degrees
    std::int32_t mirror = 0; // 1: the copy is mirrored before it is turned

    bool operator==(const clusterElementPosn&) const = default;
};

inline constexpr int clusterMaxPositions = 1000;
inline constexpr int clusterMaxElements = 1000;
// The elements a part's own record can hold.
inline constexpr int clusterOwnElements = 16;

// One element part of a cluster with the positions of its copies.
struct clusterElement {
    std::array<char, 252> name{};
    std::int32_t kind = 2; // the engine's callers pass 2, the application 0; a grid's form: 2 single copies, 3 pairs
    std::vector<clusterElementPosn> positions; // at most clusterMaxPositions
    std::int32_t values[4] = {0, 0, 0, 0};
    std::int32_t lastValue = 1;
    // Minus the member drawing's box minimum, set when a user cluster's drawing is built (for a
    // grid, minus the grid drawing's).
    double baseOffset[2] = {0.0, 0.0};
    // A grid of one member keeps three positions but counts its cells' copies; 0: one per position.
    std::int32_t multiplicity = 0;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Copies of the member in one cluster: one per position unless a grid set its own count.
    int copies() const { return multiplicity > 0 ? multiplicity : (positions.empty() ? 1 : positionCount()); }
    std::string_view nameView() const { return name.data(); }
    bool operator==(const clusterElement&) const = default;
};

// The elements in index order, up to a capacity fixed when the list is made.
class clusterMemberList {
public:
    explicit clusterMemberList(int capacity = clusterOwnElements) : capacity_(capacity) {}

    int capacity() const { return capacity_; }
    int count() const { return static_cast<int>(elements_.size()); }
    // Element i, made with the ones before it when missing; null at or past the capacity.
    clusterElement* at(int i);
    const clusterElement* find(int i) const;
    bool operator==(const clusterMemberList&) const = default;

private:
    int capacity_;
    std::vector<clusterElement> elements_;
};

class partClusterInfo {
public:
    // Named "InitCluster", kind 0, with member 0 named "InitElement" but no member in use.
    explicit partClusterInfo(int capacity = clusterOwnElements);

    std::array<char, 252> name{};
    std::int32_t kind = 0;
    double cutoffUtil = -1.0;  // percent, copied from the parameters when a cluster is started
    double utilisation = -1.0; // percent, measured by the cell-map build
    clusterMemberList members;
    std::int32_t memberCount = 0;
    std::int32_t gridColumns = 0; // a matrix cluster's copies along the length
    std::int32_t gridRows = 0;    // and along the width
    std::int32_t commonPunchRequest = 0;
    std::int16_t columnStepCells = 0;
    std::int16_t rowStepCells = 0;
    double columnStep = -1.0; // -1: not computed
    double rowStep = -1.0;
    double blockWidth = -1.0;
    double blockHeight = -1.0;
    // A user cluster's drawing box in a quarter-turn grid: its minimum corner and its size (-1:
    // not measured).
    double boxOrigin[2] = {0.0, 0.0};
    double boxSize[2] = {-1.0, -1.0};
    std::int32_t unifiedGeometry = 0;
    std::int32_t preferCommonEdge = 0;
    std::int16_t interlockColumnStep = 0;
    std::int32_t angleRefinement = 0;
    // The common edges between the cluster's own copies, in the cluster's frame; copied and freed
    // with the record.
    commonEdgeRecList commonEdges;

    // The element in use of this name (exact comparison); null when there is none.
    clusterElement* element(std::string_view name);
    bool operator==(const partClusterInfo&) const = default;
};

// The cluster kinds whose arrangement the part preparation works out from one element part.
bool clusterIsAutomaticKind(int kind);
inline constexpr int clusterKindUser = 4;
inline constexpr int clusterKindMatrix = 5;

} // namespace zorafit
