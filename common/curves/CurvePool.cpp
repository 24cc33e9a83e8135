/*
 * Keeps one process-wide pool each for curve records, line data and arc data, and forwards the
 * public allocation, release and counting functions to them. A pool is built on its first use, so
 * calls made during static initialisation already find it ready.
 */
#include "common/curves/CurvePool.h"

#include "common/curves/RecordPool.h"

namespace tarnex::curves {

namespace {

RecordPool<Curve>& CurvePool()
{
    // This pool is constructed with CurveReleaseData because a curve record owns separately
    // allocated data; line and arc records need no such function.
    static RecordPool<Curve> pool(CurveReleaseData);
    return pool;
}

RecordPool<LineSeg>& LinePool()
{
    static RecordPool<LineSeg> pool;
    return pool;
}

RecordPool<BulgeArc>& ArcPool()
{
    static RecordPool<BulgeArc> pool;
    return pool;
}

} // namespace

void CurvePoolSetCapacity(int n) { CurvePool().SetCapacity(n); }
void LineSegPoolSetCapacity(int n) { LinePool().SetCapacity(n); }
void BulgeArcPoolSetCapacity(int n) { ArcPool().SetCapacity(n); }
int CurvePoolLive() { return CurvePool().Live(); }
int LineSegPoolLive() { return LinePool().Live(); }
int BulgeArcPoolLive() { return ArcPool().Live(); }
int CurvePoolCached() { return CurvePool().Cached(); }

Curve* CurveAlloc() { return CurvePool().Alloc(); }
LineSeg* LineSegAlloc() { return LinePool().Alloc(); }
BulgeArc* BulgeArcAlloc() { return ArcPool().Alloc(); }

int CurveRelease(Curve* curve) { return CurvePool().Release(curve); }
int LineSegRelease(LineSeg* line) { return LinePool().Release(line); }
int BulgeArcRelease(BulgeArc* arc) { return ArcPool().Release(arc); }

LineSeg* LineSegNew(const Point2& p0, const Point2& p1)
{
    LineSeg* line = LineSegAlloc();
    if (line)
        *line = {p0, p1};
    return line;
}

LineSeg* LineSegCopy(const LineSeg& line) { return LineSegNew(line.p0, line.p1); }

BulgeArc* BulgeArcCopy(const BulgeArc& arc)
{
    // The assignment replaces the whole record, so nothing from a reused block survives.
    BulgeArc* copy = BulgeArcAlloc();
    if (copy)
        *copy = arc;
    return copy;
}

} // namespace tarnex::curves
