#pragma once

// Loop removal: the raw chain is cut at every crossing into pieces that no longer cross, and a
// piece is kept only when it stays the offset distance away from the source profile.

#include <vector>

#include "engine/geometry/offset/offSegment.h"

namespace zorafit {

// A source entity's box, and for a line or an arc its ends (hasEnds). For a probe circle that
// lies clear of the entity's line or circle: a line's unit normal and its offset along it
// (clearLine), or the circle (clearCircle).
struct offBox {
    Dpoint2 lo;
    Dpoint2 hi;
    Dpoint2 start;
    Dpoint2 end;
    bool hasEnds = false;
    bool clearLine = false;
    bool clearCircle = false;
    Dpoint2 normal;
    Dpoint2 origin;
    Dpoint2 centre;
    double radius = 0.0;
};
using offBoxList = std::vector<offBox>;

// Cuts the chain into pieces, each appended to pieces with its tag. Returns 1.
int offBuildChainPieces(std::unique_ptr<offSegmentList> chain, int closed, offLinkList& pieces);
int offChainIsClosed(const offSegmentList& chain, int& closed);
// True when the two kept segments surely do not meet, by their boxes (as last updated) and the
// lines or circles they lie on; false when that is not sure.
bool offSegmentsApart(const offSegment& a, const offSegment& b);
// True when the two kept segments surely meet at most once (their boxes as last updated); false
// when that is not sure.
bool offSegmentsMeetAtMostOnce(const offSegment& a, const offSegment& b);
// The first later segment k that crosses segment a, and the crossing point; 0 when none.
int offFindCrossing(const offSegmentList& chain, int a, int closed, int& k, Dpoint2& point);

// The box of each source entity, by index.
offBoxList offSourceBoxes(const profileEntityList& source);
// True when the circle of radius d about p misses the entity's whole line or circle, so that no
// intersection of the two exists; false when that is not sure.
bool offProbeMissesEntity(const offBox& box, const Dpoint2& p, double d);
int offPieceKeepsDistance(const profileEntityList& source, const offSegmentList& piece, int tag, double d,
                          const offBoxList& boxes, int closed);
int offPieceClearOfEnds(const profileEntityList& source, const offSegmentList& piece, double d);
// 0 for a closed piece that encloses nothing: its mean width (twice its area over its length)
// is below the coincidence, as for the sliver left between two crossings of nearly tangent
// offsets. 1 otherwise.
int offPieceEnclosesArea(const offSegmentList& piece);
// offBuildChainPieces with each piece's keep test as offOffsetProfile makes it (the distance, then
// the ends of an open profile or the area of a closed one, then the first entity marked): a piece
// not kept is appended without segments, as no later step reads them. Returns 1.
int offBuildKeptPieces(std::unique_ptr<offSegmentList> chain, const profileEntityList& source, double d,
                       const offBoxList& boxes, int closed, offLinkList& pieces);
// Receives each kept piece as the cut finishes it.
class offKeptPieceSink {
public:
    virtual ~offKeptPieceSink() = default;
    // The piece's segments, turned to start at its first entity piece when it holds one
    // (firstEntity 1), in the buffer handed to the cut: the receiver may change them.
    virtual void take(std::vector<offSegment>& segments, int firstEntity) = 0;
};
// What offBuildKeptPieces and offMarkFirstEntityPiece give, each kept piece handed to the sink in
// their order without a list of its own. Returns 1.
int offCutKeptPieces(const offSegmentList& chain, const profileEntityList& source, double d, const offBoxList& boxes,
                     int closed, std::vector<offSegment>& buffer, offKeptPieceSink& sink);
int offMarkFirstEntityPiece(offLinkRecord& record);
void offRotateSegmentList(std::unique_ptr<offSegmentList>& list, int first);

} // namespace zorafit
