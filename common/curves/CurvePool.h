#pragma once

#include "common/curves/Bulge.h"
#include "common/curves/Curve.h"
#include "common/curves/LineSeg.h"

// The pools of the three most frequent kernel records. Their live counts return to zero
// when every record handed out has been released, which is what the tests check.

namespace tarnex::curves {

void CurvePoolSetCapacity(int n);
void LineSegPoolSetCapacity(int n);
void BulgeArcPoolSetCapacity(int n);
int CurvePoolLive();
int LineSegPoolLive();
int BulgeArcPoolLive();
int CurvePoolCached();

// A block from the pool, or null when memory fails. A reused block keeps its old contents.
Curve* CurveAlloc();
LineSeg* LineSegAlloc();
BulgeArc* BulgeArcAlloc();
// Returns the block to its pool; 0 for null. (CurveRelease is declared with the record.)
int LineSegRelease(LineSeg* line);
int BulgeArcRelease(BulgeArc* arc);

LineSeg* LineSegNew(const Point2& p0, const Point2& p1);
LineSeg* LineSegCopy(const LineSeg& line);
// A copy from the arc pool, degenerate flag included.
BulgeArc* BulgeArcCopy(const BulgeArc& arc);

} // namespace tarnex::curves
