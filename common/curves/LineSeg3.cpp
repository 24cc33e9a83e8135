/*
 * Builds and evaluates straight 3D segments by interpolating between the two ends, with parameters
 * left unclamped, so values outside 0..1 lie on the extended line.
 */
#include "common/curves/LineSeg3.h"

#include <new>
#include <utility>

namespace tarnex::curves {

std::unique_ptr<LineSeg3> LineSeg3New(const Point3* p0, const Point3* p1)
{
    // The nothrow form turns a failed allocation into an empty pointer, which is returned as it
    // is, so callers must test it.
    std::unique_ptr<LineSeg3> line(new (std::nothrow) LineSeg3());
    if (line) {
        line->p0 = p0 ? *p0 : Point3Zero();
        line->p1 = p1 ? *p1 : Point3Zero();
    }
    return line;
}

std::unique_ptr<LineSeg3> LineSeg3Copy(const LineSeg3& line) { return LineSeg3New(&line.p0, &line.p1); }

int LineSeg3Evaluate(const LineSeg3& line, double t, int n, Point3* out)
{
    out[0] = Point3Lerp(line.p0, line.p1, t);
    if (n >= 1)
        out[1] = Point3Subtract(line.p1, line.p0);
    // The first derivative is constant, so all higher ones vanish; out needs room for n + 1
    // points.
    for (int k = 2; k <= n; ++k)
        out[k] = Point3Zero();
    return 1;
}

double LineSeg3Project(const LineSeg3& line, const Point3& p, Point3* foot)
{
    return Point3ProjectParam(line.p0, line.p1, p, foot);
}

void LineSeg3Box(const LineSeg3& line, double u, double v, Box3* box)
{
    Box3FromPoint(box, Point3Lerp(line.p0, line.p1, u));
    Box3AddPoint(box, Point3Lerp(line.p0, line.p1, v));
}

double LineSeg3Length(const LineSeg3& line) { return Point3Distance(line.p0, line.p1); }

void LineSeg3Reverse(LineSeg3* line) { std::swap(line->p0, line->p1); }

void LineSeg3BulgeSegment(const LineSeg3& line, double u, double v, Point3* p, Point3* q, Point3* w)
{
    // Working from a copy lets p, q or w point at the ends of line itself.
    const LineSeg3 l = line;
    *p = Point3Lerp(l.p0, l.p1, u);
    *q = Point3Lerp(l.p0, l.p1, v);
    *w = Point3Zero();
}

} // namespace tarnex::curves
