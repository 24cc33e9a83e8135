#pragma once

// Breaking entities where another figure crosses them or runs along them, so that afterwards the
// two figures meet only at entity end points: the piece maker of one entity, the common stretch
// of two entities, and the splits of a contour against a second contour or a cutting entity.
// The overlap flag is only ever set (to 1, when two entities run along each other).

#include <cstddef>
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
// Decides, piece by piece as a boolean's split copies are made, which pieces they keep.
class contourPieceRule {
public:
    virtual ~contourPieceRule() = default;
    // Whether B's copy (of about piecesB pieces) is made first.
    virtual bool bFirst(std::size_t piecesA, std::size_t piecesB) = 0;
    // Whether the piece of A (fromA) or of B goes in its copy.
    virtual bool keeps(const profileEntity& piece, bool fromA) = 0;
    // Each copy made, with whether a piece was left out of it.
    virtual void droppedA(bool dropped) = 0;
    virtual void droppedB(bool dropped) = 0;
    // After the first copy (A's where firstA): whether the second is made.
    virtual bool goOn(const contourList& outA, const contourList& outB, bool firstA) = 0;
    // For B of A's records: whether the rule decides both copies from A's pieces alone (each
    // piece of B then the twin of A's in its place), and, for one of A's pieces, whether each copy
    // keeps it.
    virtual bool byTwins() = 0;
    virtual void keepsTwins(const profileEntity& piece, bool& inA, bool& inB) = 0;
};
// contourSplitEachAtCrossings with the rule deciding the pieces as they are made, when the two
// contours share no stretch (kept is then set; contours of the same records only where the rule
// decides them by twins): otherwise both copies are made whole, as contourSplitEachAtCrossings
// makes them, and kept is cleared. With kept set, the second copy is made only when the rule goes
// on.
int contourSplitEachKeeping(const contourList& a, const contourList& b, int& overlap, int least, contourList& outA,
                            contourList& outB, contourPieceRule& rule, bool& kept,
                            const contourBoxes* boxesA = nullptr);
// A split where the cutter meets it, and the cutter's pieces between those points appended to
// pieces; the number of points gathered. A must be rewound.
int contourSplitWithCutter(contourList& a, const profileEntity& cutter, contourList& pieces, int& overlap);

} // namespace zorafit
