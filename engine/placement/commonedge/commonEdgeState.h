#pragma once

// The common-edge fine fit's records and its engine-wide state: the candidate moves that bring a
// straight edge of the part being placed one cutting gap from an edge of a neighbour, the sheet's
// contour sets and common edges, and the working values of one fit. The sheet's sets and edges form
// one value, so that a trial can save it and put it back, dropping what its placements added.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/geometry/travel/contourSet.h"
#include "engine/profiles/parts/commonEdgeRec.h"

namespace zorafit {

// One candidate move: the moving part's line as it lies before the move, the neighbour's line, and
// the move (kept twice, as shift and as move: the two always agree).
struct commonEdgeCandidate {
    contourEntity movingEdge;
    contourEntity fixedEdge;
    double shiftX = 0.0;
    double shiftY = 0.0;
    double edgeAngle = 0.0; // degrees, [0, 180) for first contacts
    double moveX = 0.0;
    double moveY = 0.0;
    double score = 0.0; // the facing length, or the shorter line's length
    double edgeDistance = 0.0;
    std::int32_t profileIndex = 0;
    std::int32_t entityIndex = 0;
    std::int32_t movingId = 0;
    std::int32_t fixedId = 0; // 0: the sheet
    std::uint8_t pushed = 0;  // made by the proximity push
};

// One common edge of the sheet.
struct sheetCommonEdge {
    profileEntity movingEdge; // the later part's line at its final position
    intBox movingCells;       // that line's box before the move, plus the move's whole part
    contourEntity fixedEdge;  // the earlier part's line
    std::int32_t movingId = 0;
    std::int32_t fixedId = 0;
    std::int32_t source = 1; // 1 recorded by the fine fit, 2 taken over from a placed cluster
};

inline constexpr int commonEdgeCandidateCapacity = 100;
inline constexpr int sheetCommonEdgeCapacity = 10000;

// What a sheet in common-edge mode holds: element 0 of sets is the sheet (tag 1, kind 1, id 0),
// then one set per placed part in the order of placement. The lists grow as parts are placed, so
// no placed part is ever left without its set.
struct commonEdgeSheetState {
    bool setsLive = false;
    bool edgesLive = false;
    std::vector<contourSet> sets;
    std::vector<sheetCommonEdge> edges;
    cornerBox sheetRect;
};

// The run values a fit reads, taken from the engine's parameters at its start.
struct commonEdgeSettings {
    double resolution = 1.0;
    double clearance = 0.0;
    double cutterDiameter = 0.0;
    double minCommonEdgeLength = 0.0;
    double proximity = 0.0;
    double proximityAngle = 361.0;
    int removeLeadins = 0;
    int mirrored = 0; // the run works in the frame mirrored in x
};

struct commonEdgeModule {
    commonEdgeSettings run;
    // Working values of one fit.
    double minCommonEdgeLength = 0.0;
    double proximity = 0.0;
    double proximityAngle = 361.0;
    double ownGap = 0.0;
    int clusterPart = 0;
    int searchPhase = 0; // 1 the first contact, 2 the second
    int pairMode = 0;    // 1 while the pair search uses the candidate search
    int axis = 0;
    int firstContactIndex = -1;
    commonEdgeCandidate firstContact;
    double requiredGap = 0.0;
    int neighbourIsSheet = 0;
    int newInstanceId = 1; // the placement counter plus one
    bool firstLive = false;
    bool secondLive = false;
    std::vector<commonEdgeCandidate> firstCandidates;
    std::vector<commonEdgeCandidate> secondCandidates;
    // Every set near the part, however many: the exact check must see them all.
    std::vector<const contourSet*> neighbours;
    commonEdgeSheetState sheet;
    Dpoint2 keptMin;
    Dpoint2 keptMax;
    double keptAngle = 0.0;
    commonEdgeCandidate lastCommonEdgeCandidate;
    // The drawn outlines of each part's work file, kept for the fits that reuse them.
    std::map<std::string, std::vector<contourSet>> loadedFiles;
    // The common edges the fine fit recorded in phase 1 of the current fit: [from, to].
    int phaseOneFrom = 0;
    int phaseOneTo = -1;
    int duplicateFrom = 0;
    // The sheet's rotation in radians for the edges as they are recorded; 0 unless a hook is set.
    double (*sheetAngleHook)() = nullptr;
};

// The current engine's module.
commonEdgeModule& commonEdgeState();
// The run values of the engine's current parameters.
commonEdgeSettings commonEdgeSettingsFromParameters();

std::vector<commonEdgeCandidate>* commonEdgeCurrentList(commonEdgeModule& m);

// The sheet's sets and edges as one value, and the value put back.
commonEdgeSheetState commonEdgeSheetSave();
void commonEdgeSheetRestore(const commonEdgeSheetState& saved);

} // namespace zorafit
