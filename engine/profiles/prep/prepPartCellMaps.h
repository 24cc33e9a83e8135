#pragma once

// A cluster built from one member drawing, once or twice, at the placements of its element 0:
// the cluster's drawing, its grid block and its cell-map work files all follow from those
// placements. Serves the pairs of the pair-grid search, grid parts prepared as one element and
// the circle pattern.

#include "engine/profiles/prep/cmapAnalysePart.h"
#include "engine/profiles/parts/nestPartList.h"
#include "engine/profiles/parts/partToBeNested.h"

namespace zorafit {

// What the pair preparation decides beyond the maps, registered by it: the common cut of a pair
// and the steps of a fit-type-3 part. By default none of it applies.
class prepPairSteps {
public:
    virtual ~prepPairSteps() = default;
    // With exact distance or common punch: how far the second copy moves onto the common cut
    // (mode 1 along x, mode 2 along y); 0 for no move, and when the copies share no cut line.
    virtual double commonCutOverlap(partToBeNested&, const nestDrawing& /*first*/, const nestDrawing& /*second*/,
                                    int /*mode*/)
    {
        return 0.0;
    }
    // Fit type 3 with an angle list: true when the best angle of the pair drawing took the part
    // over.
    virtual bool findBestPairAngle(partToBeNested&, const nestDrawing& /*pairDrawing*/) { return false; }
    // Fit type 3: the steps of the pair from its drawings; false keeps the steps given.
    virtual bool computePairOffsets(partToBeNested&, const nestDrawing& /*cluster*/,
                                    const nestDrawing& /*offsetCluster*/, double& /*columnStep*/, double& /*rowStep*/)
    {
        return false;
    }
    // Several list angles: the angle of a single element (the first of a half-turn pair, else
    // the list angle the member's drawing sits best at); false when nothing is chosen, and the
    // first list angle is used.
    virtual bool choosePairAngle(partToBeNested&, const nestDrawing& /*member*/, double& /*angle*/) { return false; }
};

// The cluster drawing from the member's drawing and offset drawing (both unrotated) at the
// placements of element 0, the second moved by the shifts in cells; its steps and block; and,
// with writeFiles 1, its work files: part maps (the result becomes the part's prepared flag),
// part-hole maps when asked for, common-cut maps with common edge. The result is 1.
int prepBuildPartCellMaps(partToBeNested& part, const cmapAnalysisParams& params, const nestDrawing& drawing,
                          const nestDrawing& offsetDrawing, int rowShift, int columnShift, int columnStep, int rowStep,
                          int writeFiles, cmapPrepGeometry& geometry, prepPairSteps& steps);

// The part as a single cluster element at one angle, offset and written into its work files:
// 1, or 0 when the offset drawing is empty.
int partPrepareOffsetProfiles(partToBeNested& part, const nestDrawing& drawing, double stepAngle, double offsetDistance,
                              int offsetFlag, const cmapAnalysisParams& params, cmapPrepGeometry& geometry,
                              prepPairSteps& steps);

// A cluster of two placements of one member (kind 10 uses its second placement only when
// element 0 has two): the member's drawing (mirrored unless the part's mirror option is 0 or 4)
// at each placement, merged; with part-distance type 1 it takes in its own offset outline and
// is nested with common punch. Writes part maps, part-hole maps when asked for and common-cut
// maps with common edge, in quarter turns or, when quarterTurns is false, at the part's own step
// angle or angle list. 1, or 0 when the drawing cannot be had or the part maps fail.
int prepPreparePairCluster(partToBeNested& part, const cmapAnalysisParams& params, cmapAnalysisServices& services,
                           cmapPrepGeometry& geometry, bool quarterTurns = true);

// Element 0 of a cluster of one element; null after 629 without one or 628 with more.
clusterElement* prepOnlyElement(partToBeNested& part);

// The member's offset for its copies. Common punch: none (and own profile offsets ignored) for a
// part or cluster cut with common punch whose punch profiles make its outline, else the part
// offset. Common edge, from the own cutter m of the drawing: m / 2 (half the cutter) for a grid
// part cut on its common edge, clearance / 2 + m (the part offset) for another grid part, whose
// outlines keep their own offsets, else 1.5 m + clearance (1.5 cutters + clearance); own offsets
// ignored but for the grid part (prepCommonCutOffsetFlag). Otherwise the part offset.
void prepMemberOffset(const partToBeNested& part, const cmapPrepParams& run, const nestDrawing& drawing,
                      double& distance, int& flag);

// The member's drawing as the pair nests it: mirrored unless the part's mirror option is 0 or 4,
// with splitLeads its lead profiles taken off (their count to leadsTaken), its flags taken into
// the part. false when it cannot be had (the fetch reports it) or nothing but leads was drawn.
bool prepMemberDrawing(const partToBeNested& part, const std::string& member, cmapAnalysisServices& services,
                       nestDrawing& drawing, bool splitLeads = false, int* leadsTaken = nullptr);

// The member's drawing (above) and its offset outline for its copies: the member offset above,
// lead-ins at the part's own lead-in distance when it asks for one, degenerate entities dropped;
// with part-distance type 1 the outline the drawing is grown to with half the clearance added
// to its profile offsets. false when the drawing cannot be had or the outline is empty.
bool prepMemberOutlines(const partToBeNested& part, const std::string& member, const cmapPrepParams& run,
                        cmapAnalysisServices& services, cmapPrepGeometry& geometry, nestDrawing& drawing,
                        nestDrawing& offset, bool splitLeads = false, int* leadsTaken = nullptr);

// One copy's map record: the member's drawing and outline turned by the angle, the copy's
// margins and base position kept in element 0's placement index (as the copy-map builder does).
// The builder's answer.
int prepTurnedCopyMap(partToBeNested& part, const cmapPrepParams& run, int index, double angle,
                      const nestDrawing& drawing, const nestDrawing& offset, cmapPrepGeometry& geometry,
                      angularCmap& record);

// A grid of one member (cluster kind 5): the member's drawing offset and mapped at 0 and 180
// degrees (their margins go to element 0's first two placements), laid out in a grid of single
// copies, or of pairs when the run's list holds a pair cluster of the member (the first part that
// is no grid and whose element 0 names the member), with the steps found on the 0-degree map.
// The grid drawing is written as part maps, part-hole maps when asked for and common-cut maps with
// common edge. Element 0 takes the grid form (2 single, 3 pairs), its multiplicity (copies per
// grid), the steps (third placement) and minus the grid drawing's box minimum; the part takes
// the member's quantities per grid. 628 with more than one element, 629 without one; 0 when
// the member's drawing cannot be had, a step cannot be found or the part maps fail.
int prepPrepareGridCluster(partToBeNested& part, const nestPartList& parts, const cmapAnalysisParams& params,
                           cmapAnalysisServices& services, cmapPrepGeometry& geometry, prepPairSteps& steps);

} // namespace zorafit
