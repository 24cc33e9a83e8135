#pragma once

// Breaking entities where another figure crosses them or runs along them, so that afterwards the
// two figures meet only at entity end points: the piece maker of one entity, the common stretch
// of two entities, and the splits of a contour against a second contour or a cutting entity.
// The overlap flag is only ever set (to 1, when two entities run along each other).

#include <vector>

#include "engine/geometry/contour/contourList.h"

namespace zorafit {

// Appends the pieces of the entity between the n points (sorted along it) to out; 1 when out
// holds a node afterwards.
int contourSplitEntity(const profileEntity& e, const Dpoint2* points, int n, contourList& out);
// 1 with the two end points of the stretch the entities share, else 0.
int contourEntityOverlap(const profileEntity& a, const profileEntity& b, Dpoint2 out[2]);
// A's entities split where B meets them, replaced after the walk; the number of points gathered.
int contourSplitAtCrossings(contourList& a, const contourList& b, int& overlap);
// The same, each entity replaced as soon as it is split, its own end points left out.
int contourSplitAtCrossingsInPlace(contourList& a, const contourList& b, int& overlap);
// The points of the in-place split counted on A left as it is; when there are at least `least`,
// out receives the copy of A that the in-place split would leave. The number of points gathered.
int contourSplitCopyAtCrossings(const contourList& a, const contourList& b, int& overlap, int least, contourList& out);
// A contour's box and its entities' boxes, as contourExtents takes them: made once for a contour
// that many splits meet.
struct contourBoxes {
    explicit contourBoxes(const contourList& contour);
    geomBox box;
    std::vector<geomBox> boxes;
};
// The points the split of A at B would gather, as contourSplitCopyAtCrossings counts them, with
// nothing copied (A's boxes are boxesA where the caller has them).
int contourCrossingCount(const contourList& a, const contourList& b, const contourBoxes* boxesA = nullptr);
// Both splits of a boolean: A's copy split as contourSplitCopyAtCrossings leaves it in outA and,
// when there are at least `least` points, B's copy split in place at A in outB, with each
// contour's boxes taken once for both (A's are boxesA where the caller has them). The number of
// points gathered on A.
int contourSplitEachAtCrossings(const contourList& a, const contourList& b, int& overlap, int least, contourList& outA,
                                contourList& outB, const contourBoxes* boxesA = nullptr);
// A split where the cutter meets it, and the cutter's pieces between those points appended to
// pieces; the number of points gathered. A must be rewound.
int contourSplitWithCutter(contourList& a, const profileEntity& cutter, contourList& pieces, int& overlap);

} // namespace zorafit
