#pragma once

// The gap kernels run over two profiles: the dispatch by the entities' kinds, the best gap of two
// profiles along x or y with its touching points, and the profile operations that the measures
// build on (boxes, rotating and shifting a profile, the overlap test of two single profiles and
// the bisection for the shift that separates them).

#include "engine/geometry/pair/segPairRecords.h"
#include "engine/geometry/pair/segPairRelation.h"

namespace zorafit {

// Slots 0 and 1 hold the gap along x, 2 and 3 the gap along y; 1 and 3 are the ones read.
struct segGapRecord {
    double slot[4] = {0.0, 0.0, 0.0, 0.0};
};

// Pair types: 1 or 2 along x, 3 or 4 along y. Both axes at once (5) has no caller and is refused.
inline constexpr int segPairTypeX = 1;
inline constexpr int segPairTypeY = 4;

// The kernel for the two kinds, the points of the current contact in the caller's entity order;
// 0 for a kind that is not a line, circle or arc, or a refused type.
int segGapPairDispatch(const profileEntity& first, const profileEntity& second, segGapRecord& gap, int pairType);
int segGapLineLineByType(const profileEntity& first, const profileEntity& second, segGapRecord& gap, int pairType);
int segGapLineCircleByType(const profileEntity& first, const profileEntity& second, segGapRecord& gap, int pairType);
int segGapLineArcByType(const profileEntity& first, const profileEntity& second, segGapRecord& gap, int pairType);
int segGapCircleCircleByType(const profileEntity& first, const profileEntity& second, segGapRecord& gap, int pairType);
int segGapArcCircleByType(const profileEntity& first, const profileEntity& second, segGapRecord& gap, int pairType);
int segGapArcArcByType(const profileEntity& first, const profileEntity& second, segGapRecord& gap, int pairType);

// Box gap of two boxes along x (y): 0 when they touch within 1e-6 or overlap along the axis.
double segBoxGapX(const geomBox& a, const geomBox& b);
double segBoxGapY(const geomBox& a, const geomBox& b);

// The best gap over all entity pairs: 1 when some kernel ran to a result (the gap may then still
// be segNoContact), else 0 with gap 0.
int segScanGapX(const segProfile& a, const segProfile& b, double& gap);
int segScanGapY(const segProfile& a, const segProfile& b, double& gap);

// The union of the entities' boxes, taking a bound that lies within 1e-4 inside; an empty list
// leaves the corners as they were. Returns 1.
int segEntityListExtents(const segEntityList& list, Dpoint2& minCorner, Dpoint2& maxCorner);

// The destination profile gets the moved entities, their boxes and the box of the moved list.
void segRotateEntityList(const segProfile& source, double angle, segProfile& destination);
void segShiftEntityListX(const segProfile& source, double distance, segProfile& destination);
void segShiftEntityListDownY(const segProfile& source, double distance, segProfile& destination);

// 1 when the two profiles, taken as outlines of one profile each, overlap (relation code 5); a
// hint as the crossing test takes it.
int segProfilesOverlap(const segProfile& a, const segProfile& b, segCrossingHint* hint = nullptr);
// How far b must move along +x (along -y) so that it no longer overlaps a, to within 0.0999 from
// above, searched in [0, upper bound]. Returns 1.
int segSeparationSearchX(const segProfile& a, const segProfile& b, double upperBound, double& separation);
int segSeparationSearchY(const segProfile& a, const segProfile& b, double upperBound, double& separation);
// The search along -y in parts: its answer lies in (lo, hi] of the range, which starts as (0, the
// bound], and is hi once the range is settled. Narrowing bisects until it is settled or, with until
// given, until the range tells whether until exceeds the answer; the answer is the search's.
struct segSeparationRange {
    double lo = 0.0, hi = 0.0;
};
bool segSeparationSettled(const segSeparationRange& range);
int segSeparationNarrowY(const segProfile& a, const segProfile& b, segSeparationRange& range, const double* until);

// (s0, s1, s2, s3) becomes (-s1, -s0, -s3, -s2). Returns 1.
int segReverseGapRecord(segGapRecord& gap);

} // namespace zorafit
