#pragma once

// The candidate moves of the common-edge fit: for every pair of straight edges of the moving part
// and of a neighbour within reach that face each other over the minimum common-edge length, the
// moves that would bring the moving line exactly one cutting gap from the fixed one. Whether a
// move is free is decided afterwards by the clearance check.

#include "engine/geometry/travel/segTravelBox.h"
#include "engine/placement/commonedge/commonEdgeState.h"

namespace zorafit {

// Every profile of the neighbour set near the grown box against the moving profile.
void commonEdgeProfileAgainstSet(commonEdgeModule& m, const contourProfile& p, int profileIndex,
                                 const contourSet& neighbour, double reach, const nestBox& grown, int phaseFlag,
                                 double firstAngle);
// Every line pair of two profiles within reach.
void commonEdgeEntityPairs(commonEdgeModule& m, const contourProfile& p, int idA, int idB, int profileIndex,
                           const contourProfile& q, double reach, const travelRange& range, int phaseFlag,
                           double firstAngle);
// One line pair; 1 when it reached the move builders.
int commonEdgeLinePair(commonEdgeModule& m, const contourEntity& e, int idA, double halfGapA, int idB, int profileIndex,
                       int entityIndex, const contourEntity& f, double halfGapB, const travelRange& range,
                       int phaseFlag, double firstAngle, double reach);

// Appends a candidate to the current phase's list when the length rules allow and it has room; 1
// when it was appended.
int commonEdgeStoreCandidate(commonEdgeModule& m, const contourEntity& movingEdge, int movingId, int fixedId,
                             int profileIndex, int entityIndex, const contourEntity& fixedEdge, double score,
                             double edgeDistance, double moveX, double moveY, double edgeAngle, int pushed);
// Moves the last first-contact candidate to index + 1.
void commonEdgeInsertAfter(commonEdgeModule& m, int index);

// The candidate order: part contacts before sheet contacts, then the higher score, then (scores
// within 1e-6) the shorter move. Negative when a comes first.
int commonEdgeCandidateOrder(const commonEdgeCandidate& a, const commonEdgeCandidate& b);
void commonEdgeSortCandidates(std::vector<commonEdgeCandidate>& list);

} // namespace zorafit
