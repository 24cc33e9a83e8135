#pragma once

// The common-edge fine fit: a raster placement moved on the part's exact outline so that one of its
// straight edges lies one cutting gap from an edge of a placed part or of the sheet, then slid along
// that edge to a second contact where one exists. Accepted contacts with parts become the sheet's
// common edges and the placed set joins the sheet's sets.

#include <string>

#include "engine/base/nestParameters.h"
#include "engine/placement/commonedge/commonEdgeState.h"
#include "engine/profiles/parts/partPosnOnSheet.h"
#include "engine/profiles/parts/partToBeNested.h"

namespace zorafit {

// What the fit needs to know of the part beyond its set.
struct commonEdgePartKind {
    bool cluster = false;       // a cluster of parts: no proximity
    bool clusterOwnIds = false; // its profiles' ids add their own values
};

// The fit of a loaded set already at the raster placement. 1 when it moved the part into at least
// one contact and added its set to the sheet; placement's first record then moved with it.
int commonEdgeFineFitSet(contourSet part, partPosnOnSheet (&placement)[2], double reach, nestParameters& prm,
                         const commonEdgePartKind& kind);
// The same for an order's part: its drawn outline of the placement angle read from its work file.
int commonEdgeFineFit(partToBeNested& part, partPosnOnSheet (&placement)[2], double reach, int count, int reuseSets,
                      nestParameters& prm);

// The part's drawn outline of the placement angle, its kept min corner moved onto the placement's
// position. fileKind 1 reads ".org" and ".off" (reuseSets 1 keeps files read before); another
// kind, whose files no step writes, answers 0. 0 as well, with the target empty, when either file
// cannot be read or the ".org" file holds no outline of the angle.
int commonEdgeLoadPartSet(const partToBeNested& part, const partPosnOnSheet& placement, contourSet& target,
                          int reuseSets, int fileKind);
void commonEdgeOrientationCorners(Dpoint2& minCorner, Dpoint2& maxCorner);

void commonEdgeSetMode(int phase, int pairMode, int axis);
void commonEdgeCopyCandidates(std::vector<commonEdgeCandidate>& list, int capacity);
void commonEdgeCandidateGet(commonEdgeCandidate& out);

// The candidate search of one phase against the neighbours of the set; false when none was made.
bool commonEdgeFindCandidates(commonEdgeModule& m, contourSet& set, double reach, bool first, double firstAngle,
                              commonEdgeCandidate& best, int& index);

} // namespace zorafit
