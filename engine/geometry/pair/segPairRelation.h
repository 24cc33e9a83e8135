#pragma once

// How two prepared outlines relate: crossing, touching only, one in a hole of the other, or
// apart. Touches (an end point on the other's edge, shared end points, tangencies) are told from
// true crossings entity pair by entity pair; containment is decided by points of the first
// profile of one outline against the profiles of the other.

#include "engine/geometry/pair/segPairRecords.h"
#include "engine/geometry/primitives/geomTolerance.h"

namespace zorafit {

// Whether two entities' boxes come within the intersection kernels' touch windows (far narrower
// than this slack): boxes farther apart cannot meet.
inline bool segBoxesMeet(const geomBox& a, const geomBox& b)
{
    return a.xmin <= b.xmax + geomRangeSlack && b.xmin <= a.xmax + geomRangeSlack &&
           a.ymin <= b.ymax + geomRangeSlack && b.ymin <= a.ymax + geomRangeSlack;
}

// 1 when the intersection points found between a and b are a mere touch, 0 for a crossing.
int segIntersectionIsTouch(const segEntity& a, const segEntity& b, const Dpoint2* points, int count);
// The entity pairs (their places in a and b) that crossed when last tested, the latest first: a
// test of the same profiles moved a little tries them first, as one mostly crosses still. Any
// crossing gives the same answer, so a pair that no longer crosses, or places past the profiles'
// ends, only cost the try.
struct segCrossingHint {
    struct pair {
        int first = -1, second = -1;
    };
    static constexpr int kept = 4;
    pair pairs[kept];
};

// 5 a crossing, 6 touches only (between two boundaries), else 0; the flag tells whether any entity
// pair met. A hint is tried first and takes the crossing found.
int segProfilePairCrossing(const segProfile& a, const segProfile& b, int& flag, segCrossingHint* hint = nullptr);
// 1 with flag 1: crossing; 1 with flag 0: touching only (as judged on the last profile pair);
// 0: no crossing, the flag that of the last pair (untouched when a list is empty).
int segOutlinePairCrossing(const segProfileView& first, const segProfileView& second, int& flag);

// Inside the profile or on its outline.
int segPointInProfile(const segEntityList& list, const Dpoint2& p);
// Points on the outline count outside, degenerate entities are skipped.
int segPointInProfileOpen(const segEntityList& list, const Dpoint2& p);
int segEntityInProfile(const segEntityList& list, const profileEntity& e);
// The first profile of a inside some hole (boundary) profile of b.
int segOutlineInHole(const segProfileView& a, const segProfileView& b);
int segOutlineInBoundary(const segProfileView& a, const segProfileView& b);

// The relation with overlap detail (codes 1, 2, 4, 5, 6) and the plain one (1 to 4). Return 1.
int segPairRelationOverlap(const segPair& pair, int& code);
int segPairRelation(const segPair& pair, int& code);
// A hint serves the crossing test of two lone profiles (both views of one).
int segRelationOverlapOf(const segProfileView& first, const geomBox& firstBox, const segProfileView& second,
                         const geomBox& secondBox, int& code, segCrossingHint* hint = nullptr);

} // namespace zorafit
