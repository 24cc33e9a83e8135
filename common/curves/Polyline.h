#pragma once

#include "common/curves/ArcData.h"
#include "common/curves/Box2.h"
#include "common/curves/Bulge.h"

#include <memory>
#include <vector>

// One chain of a composite curve: vertices {x, y, bulge} joined by bulge arcs, the bulge of
// vertex i belonging to the segment from vertex i to vertex i + 1. Parameters run from 0 at
// vertex 0 to count - 1 at the last vertex. Functions that take an offset c treat the chain
// as continuing a range after c segments of earlier chains: they add c to every parameter
// they report and subtract it from every parameter they receive.

namespace tarnex::curves {

struct PolylineChain {
    std::vector<double> vertices; // 3 * capacity - 1 doubles: the last vertex has no bulge slot
    int count = 0;
    int capacity = 0;
};

// The data of a composite curve: its first chain and any further chains, which continue
// its parameter range in order.
struct Polyline : PolylineChain {
    std::vector<std::unique_ptr<PolylineChain>> further;
};

std::unique_ptr<PolylineChain> ChainNew(int capacity);
PolylineChain* ChainInit(PolylineChain* chain, int capacity, int count);
// Copies count and vertices; the destination must already hold the capacity.
void ChainCopyInto(const PolylineChain& source, PolylineChain* destination);
std::unique_ptr<PolylineChain> ChainClone(const PolylineChain& source);
// Capacity at least count + n (grown by ten spare vertices); null when memory fails.
PolylineChain* ChainGrow(PolylineChain* chain, int n);
int ChainCount(const PolylineChain& chain);
int ChainCapacity(const PolylineChain& chain);
PolylineChain* ChainSetCount(PolylineChain* chain, int count);
// Resizes the vertex array with the capacity, so that the two never disagree.
PolylineChain* ChainSetCapacity(PolylineChain* chain, int capacity);
void ChainFromPoints(const Point2* points, int n, PolylineChain* chain);
void ChainSetFirst(PolylineChain* chain, const Point2& p);
int ChainSegmentCount(const PolylineChain& chain);

Point2 ChainVertex(const PolylineChain& chain, int i);
double ChainBulge(const PolylineChain& chain, int i);
// A copy of segment i; the five doubles are never reinterpreted in place.
BulgeArc ChainSegment(const PolylineChain& chain, int i);
// Writes the arc's ends and bulge as vertex i, vertex i + 1 and the bulge of vertex i.
void ChainSetSegment(PolylineChain* chain, int i, const BulgeArc& arc);

// Segment index and the parameter to evaluate it at; t below 0 becomes 0 and t past the
// last vertex the end point. 0 for a chain without segments.
int ChainLocate(const PolylineChain& chain, double* t, int* index);
// Segment *index when it exists; otherwise 0, and an index past the chain is reduced by
// the chain's segment count so that the caller can go on with the next chain.
int ChainSegmentAt(const PolylineChain& chain, int* index, BulgeArc* out);
int ChainFirstVertex(const PolylineChain& chain, Point2* out);
int ChainLastSegment(const PolylineChain& chain, BulgeArc* out);
int ChainFirstPoint(const PolylineChain* chain, Point2* out);
int ChainLastPoint(const PolylineChain* chain, Point2* out);
int ChainEvaluate(const PolylineChain& chain, double t, int n, Point2* out);
int ChainPointTangent(const PolylineChain& chain, double t, Point2* point, Point2* tangent);
int ChainCurvatureAt(const PolylineChain& chain, double t, double* curvature);
int ChainIsClosed(const PolylineChain& chain);

double ChainLength(const PolylineChain& chain, double a, double b, int c);
int ChainBox(const PolylineChain& chain, double a, double b, int c, Box2* box);
int ChainBoxAdd(const PolylineChain& chain, double a, double b, int c, Box2* box);
// With best given, the nearest hit wins and best holds its distance; else the first hit.
int ChainFindPoint(const PolylineChain& chain, double a, double b, int c, const Point2& p, double tol, double* t,
                   double* best);
int ChainClosestPoint(const PolylineChain& chain, double a, double b, int c, const Point2& p, double* t,
                      Point2* nearest);
int ChainAxisExtremes(const PolylineChain& chain, double a, double b, int c, int axis, std::vector<CurveExtreme>* list);
// The part a..b into target; 0 (target untouched) when the window holds nothing of the chain.
int ChainSubRange(const PolylineChain& chain, double a, double b, int c, PolylineChain* target);

// Building; each answers the chain, or null with the chain unchanged.
PolylineChain* ChainAppendPoint(PolylineChain* chain, const Point2& p, double bulge);
PolylineChain* ChainAppendStraight(PolylineChain* chain, const Point2& p);
PolylineChain* ChainAppendArc(PolylineChain* chain, const BulgeArc* arc);
// Flag 1: ChainAppendArc; otherwise one vertex more, left for the caller to write.
PolylineChain* ChainAppendArcFlagged(PolylineChain* chain, const BulgeArc* arc, int flag);
PolylineChain* ChainAppendArc3P(PolylineChain* chain, const Point2& middle, const Point2& end);
PolylineChain* ChainAppendArcCentre(PolylineChain* chain, const Point2& centre, const Point2& end);
PolylineChain* ChainAppendTangentArc(PolylineChain* chain, const Point2& end);
PolylineChain* ChainAppendArcWithTangent(PolylineChain* chain, const Point2& end, const Point2& tangent);
PolylineChain* ChainAppendTangentFoot(PolylineChain* chain, const Point2& p);
// Appends the segment p-q at whichever end touches the chain's end within tol.
PolylineChain* ChainAppendJoined(PolylineChain* chain, const Point2& p, const Point2& q, double bulge, double tol);
PolylineChain* ChainRemoveLast(PolylineChain* chain);
PolylineChain* ChainClose(PolylineChain* chain);

} // namespace tarnex::curves
