#pragma once

// The exact clearance check of a moved part: every neighbour at its required gap, the neighbour of
// the common edge touched at the gap at most, and the proximity rule for nearly parallel edges of
// other parts, whose breach in the first phase offers the candidate pushed along its edge instead.

#include "engine/placement/commonedge/commonEdgeState.h"

namespace zorafit {

inline constexpr int edgePairRefused = 0;
inline constexpr int edgePairClear = 1;
inline constexpr int edgePairTouch = 2;
inline constexpr int edgePairVertex = 4;

// 1 when the moved set may stay where it is. second: the set is checked for a second contact.
int commonEdgeCheckPosition(commonEdgeModule& m, const contourSet& moved, double reach,
                            const commonEdgeCandidate& candidate, int candidateIndex, double& minDistance, int second);
// 0 when the moving profile collides with the neighbour set.
int commonEdgeCheckProfile(commonEdgeModule& m, const contourProfile& p, int profileIndex,
                           const commonEdgeCandidate& candidate, int candidateIndex, const contourSet& neighbour,
                           double reach, const nestBox& grown, double& minDistance, double proximity);
// 0 when the profile pair is not allowed; in the first phase it may offer pushed candidates first.
int commonEdgeCheckProfilePair(commonEdgeModule& m, const contourProfile& p, int profileIndex,
                               const commonEdgeCandidate& candidate, int candidateIndex, const contourProfile& r,
                               double reach, double& minDistance, double proximity, int neighbourId);
int commonEdgeCheckEntityPair(const commonEdgeModule& m, const profileEntity& e, double halfGapE,
                              const profileEntity& f, double halfGapF, double& distance);
int commonEdgeCheckVertex(const profileEntity& f, const profileEntity& next, const profileEntity& e);
int commonEdgeCheckCollinearLines(const profileEntity& e, const profileEntity& f, double distance, double gap);
int commonEdgeCheckArcTouch(const profileEntity& e, const profileEntity& f);
int commonEdgeCheckLineTouch(const profileEntity& e, const profileEntity& f);

// Every set of the sheet near the set: all of them (all = 1) or the placed ones of tag 1.
void commonEdgeCollectNeighbours(commonEdgeModule& m, const contourSet& set, double reach, int all, int enlarge);
// The reach of the set's boxes: grown for a set whose gap exceeds the run's, then for the leads.
double commonEdgeGrownReach(const commonEdgeModule& m, const contourSet& set, double reach, int enlarge,
                            const contourSet& neighbour);

} // namespace zorafit
