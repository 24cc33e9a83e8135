#pragma once

// The sheet side of common-edge cutting: the sheet's contour sets (the sheet, then every placed
// part), its common edges with the inquiries' back ends, the instance ids and lead extents of a
// placed set, and the recording of the common edges an accepted move made.

#include "engine/placement/commonedge/commonEdgeState.h"

namespace zorafit {

void commonEdgeSheetSetsCreate();
void commonEdgeNeighboursCreate();
void sheetCommonEdgesCreate();
void commonEdgeSheetSetsFree();
void commonEdgeNeighboursFree();
void sheetCommonEdgesFree();
void commonEdgeNewCandidateList(int phase);
void commonEdgeFreeCandidateLists();

// The sheet's set from its drawing, moved by minus the rectangle's min corner unless that is the
// origin or the run is mirrored in x; kept as element 0.
void commonEdgeAddSheetProfiles(const nestDrawing& drawing, const cornerBox& sheetRect);
contourSet commonEdgeSheetSetOf(const nestDrawing& drawing, const cornerBox& sheetRect);
// Another set in place of the sheet's (element 0); the placed sets stay where they are.
void commonEdgeReplaceSheetSet(contourSet set);
// The placed set joins the sheet's sets with the new instance id; 1.
int commonEdgeAddPlacedSet(contourSet set, int tag);
// The set and its profiles get the new instance id (a cluster's profiles that id plus their own).
void commonEdgeAssignIds(contourSet& set, bool clusterOwnIds);
// How far the set's lead profiles reach beyond its other profiles, kept in the set's aux.
void commonEdgeLeadExtent(contourSet& set);
// 2 x the half gap of the set owning a profile of the id; -1 when none does.
double commonEdgeGapOfInstance(int id);
// 0 when the box overlaps a placed set's box (or, whole = 1, leaves the sheet's box).
int commonEdgeBoxIsFree(int whole, double minX, double minY, double maxX, double maxY);

// Records the common edges of the accepted candidate of the phase's list.
void commonEdgeRecordEdges(commonEdgeModule& m, const commonEdgeCandidate& accepted, int index, int phase);
int commonEdgeIsRecorded(int from, int to, const sheetCommonEdge& edge);
void commonEdgeRotateEdges(sheetCommonEdge& edge, double angle);
int sheetCommonEdgeAppend(sheetCommonEdge edge);
// Every fine-fit edge turned about the origin by minus the angle (degrees); 0 when there is none.
int sheetCommonEdgesRotate(double rotationDegrees);
int sheetCommonEdgeCount(int& count);
int sheetCommonEdgeGet(int index, int& movingId, double& msx, double& msy, double& mex, double& mey, int& fixedId,
                       double& fsx, double& fsy, double& fex, double& fey);

} // namespace zorafit
