/*
 * Finds the points two curves share and writes them to the caller's parallel arrays, one index per
 * hit. CurveIntersect rejects pairs by box, lets CurveIntersectKinds choose the routine for the
 * two kinds, then drops hits outside the two ranges. The pair routines work on the bare data, so
 * lines count as infinite and arcs as full circles where a centre exists; the In variants take
 * explicit windows instead of records. For curves that share a stretch instead of points, the
 * overlap routines report its ends. Where a result is not positive the arrays hold no hits.
 */
#include "common/curves/CurveIntersect.h"

#include "common/curves/ArcData.h"
#include "common/curves/Box2.h"
#include "common/curves/CurveTolerance.h"
#include "common/curves/Polynomial.h"

#include <cmath>
#include <utility>

namespace tarnex::curves {

namespace {

// The caller's parallel arrays; points and tangency may be null.
struct Hits {
    double* tA;
    double* tB;
    Point2* points;
    int* codes;
    int* tangency;

    // Leaves tangency alone, so a routine that is offered that array fills it separately.
    void Put(int i, double a, double b, const Point2& p, int code) const
    {
        tA[i] = a;
        tB[i] = b;
        if (points)
            points[i] = p;
        codes[i] = code;
    }

    void Move(int to, int from) const
    {
        tA[to] = tA[from];
        tB[to] = tB[from];
        if (points)
            points[to] = points[from];
        codes[to] = codes[from];
        if (tangency)
            tangency[to] = tangency[from];
    }

    Hits Swapped() const { return {tB, tA, points, codes, tangency}; }
};

int InWindow(double t, double a, double b)
{
    // The slack lets a hit on a window's end survive rounding. It is in parameter units, so the
    // distance it allows grows with the curve's length.
    const double tol = ParamTolerance();
    return a - tol <= t && t <= b + tol ? 1 : 0;
}

// Moves the hits inside both windows to the front of every array, keeping their order.
int KeepInWindows(const Hits& h, int count, double a, double b, double c, double d)
{
    // Entries from kept onwards are left with old values and must not be read.
    int kept = 0;
    for (int j = 0; j < count; ++j) {
        if (InWindow(h.tA[j], a, b) && InWindow(h.tB[j], c, d)) {
            if (kept != j)
                h.Move(kept, j);
            ++kept;
        }
    }
    return kept;
}

Point2 ArcPoint(const BulgeArc& arc, double t)
{
    Point2 p;
    BulgeArcPointTangent(arc, t, &p, nullptr);
    return p;
}

// The parameter of a point that lies on the arc's circle, over 0..2.
int CircleParam(const BulgeArc& arc, const Point2& p, double* t, Point2* projected)
{
    return BulgeArcClosestPoint(arc, 0.0, 2.0, p, t, projected);
}

// A value of one parameter pair when two hits merge: near the seam 0 = 2 the value near 0 wins.
double MergeParam(double first, double second)
{
    // Parameters 1.999 and 0.001 lie on either side of the seam. Their mean of 1 would be the far
    // end of the arc data, so 0.001 is returned.
    if (second < 0.5 && first > 1.5)
        return second;
    if (first < 0.5 && second > 1.5)
        return first;
    return (first + second) / 2.0;
}

int SortHits(const Hits& h, int count) { return SortHitsByFirst(h.tA, h.tB, h.points, h.codes, count); }

} // namespace

int CurveIntersect(const Curve* a, const Curve* b, double* tA, double* tB, Point2* points, int* codes, int* tangency)
{
    // Both curves must be non-null with up-to-date boxes: a box that is too small hides hits.
    if (!BoxOverlap(a->box, b->box))
        return 0;
    const int n = CurveIntersectKinds(a, b, tA, tB, points, codes, tangency);
    // Only real hits can be filtered; 0 and the special results go back unchanged.
    if (n > 0)
        return CurveHitsInRange(a, b, tA, tB, points, codes, tangency, n);
    return n;
}

int CurveHitsInRange(const Curve* a, const Curve* b, double* tA, double* tB, Point2* points, int* codes, int* tangency,
                     int count)
{
    const Hits h{tA, tB, points, codes, tangency};
    // The records' ranges serve as the windows. The arrays are compacted in place and the new
    // count is returned.
    return KeepInWindows(h, count, a->start.t, a->end.t, b->start.t, b->end.t);
}

int CurveIntersectKinds(const Curve* a, const Curve* b, double* tA, double* tB, Point2* points, int* codes,
                        int* tangency)
{
    // This tests identity: two records with equal data go on to their pair routine, which may then
    // answer kIntersectCoincident.
    if (a == b)
        return kIntersectSameCurve;
    const LineSeg* lineA = CurveLineData(a);
    const LineSeg* lineB = CurveLineData(b);
    const BulgeArc* arcA = CurveArcData(a);
    const BulgeArc* arcB = CurveArcData(b);
    if (lineA && lineB)
        return LineLineIntersect(*lineA, *lineB, tA, tB, points, codes, tangency);
    if (lineA && arcB)
        return LineArcIntersect(*lineA, *arcB, tA, tB, points, codes, tangency);
    // The line comes first in the routine, so the parameter arrays trade places to keep tA with a
    // and tB with b.
    if (arcA && lineB)
        return LineArcIntersect(*lineB, *arcA, tB, tA, points, codes, tangency);
    if (arcA && arcB)
        return ArcArcIntersect(*arcA, *arcB, tA, tB, points, codes, tangency);
    // Composites and points end here, as they have neither line nor arc data.
    return kIntersectUnsupported;
}

// Solves l1.p0 + t1 d1 = l2.p0 + t2 d2 for the infinite lines: crossing both sides with d2 removes
// t2, and crossing with d1 removes t1. For (0,0)-(2,0) and (1,-1)-(1,1), den is 4 and both
// numerators are 2, so the lines meet at 0.5 on each, at (1,0). Parameters outside 0..1 are
// returned too.
int LineLineIntersect(const LineSeg& l1, const LineSeg& l2, double* tA, double* tB, Point2* points, int* codes,
                      int* tangency)
{
    if (tangency)
        tangency[0] = 0;
    const Point2 d1 = Point2Subtract(l1.p1, l1.p0);
    const Point2 d2 = Point2Subtract(l2.p1, l2.p0);
    const Point2 qp = Point2Subtract(l2.p0, l1.p0);
    const double den = Vector2Cross(d1, d2);
    // Parallel when the sine of the angle is within tolerance, up to the difference between L1 and
    // true lengths. A zero-length line lands here as well, so den cannot be 0 further down.
    if (Vector2NormL1(d2) * (Vector2NormL1(d1) * ParamTolerance()) >= std::fabs(den)) {
        // w is the distance of l2's start from l1 times l1's length, hence the length on the other
        // side of the test too.
        const double w = Vector2Cross(d1, qp);
        return Vector2NormL1(d1) * DistanceTolerance() >= std::fabs(w) ? kIntersectCoincident : 0;
    }
    const double t1 = Vector2Cross(qp, d2) / den;
    tA[0] = t1;
    tB[0] = Vector2Cross(qp, d1) / den;
    if (points)
        points[0] = Point2AddScaled(l1.p0, d1, t1);
    codes[0] = HIT_CROSSING;
    return 1;
}

int LineArcIntersect(const LineSeg& line, const BulgeArc& arc, double* tL, double* tA, Point2* points, int* codes,
                     int* tangency)
{
    Point2 centre;
    // Without a centre there is no circle to cut, so the arc is solved in its own parameter and
    // hits stay within its 0..1.
    if (!BulgeArcCenter(arc, &centre))
        return BulgeArcLineHits(arc, line, tA, tL, points, codes);
    const double tol = DistanceTolerance();
    const double r = BulgeArcRadius(arc);
    Point2 foot;
    LineSegProject(line, centre, &foot);
    const double dist = Point2Distance(centre, foot);
    // g is how far the line reaches inside the circle. Down to -tol a line passing outside still
    // counts as touching, with half 0 and one hit at the foot.
    const double g = r - dist;
    if (g < -tol)
        return 0;
    const Point2 d = Point2Subtract(line.p1, line.p0);
    // r^2 - dist^2 as g (r + dist), which keeps its precision for arcs of large radius.
    const double half = g > 0.0 ? std::sqrt(g * (r + dist)) / Vector2Length(d) : 0.0;
    // half is in line parameters, the half chord over the line's length. With r = 5 and dist = 3,
    // g is 2 and sqrt(2 * 8) = 4, so a line of length 8 gives 0.5 to each side of the foot.
    const Point2 p0 = Point2AddScaled(foot, d, half);
    const Point2 p1 = Point2AddScaled(foot, d, -half);
    Point2 hit[2];
    int n = 0;
    // Two hits within the distance tolerance of each other are one touch, placed midway.
    if (Point2Distance(p0, p1) <= tol) {
        hit[n++] = Point2Mid(p0, p1);
        codes[0] = HIT_TANGENT;
        if (tangency)
            tangency[0] = 0;
    } else {
        hit[n++] = p0;
        hit[n++] = p1;
        codes[0] = codes[1] = HIT_CROSSING;
        // Marks a pair as almost tangent: on a large circle even a shallow cut gives well
        // separated hits. With r = 1000 and g = 0.000001 they lie about 0.09 apart.
        if (tangency)
            tangency[0] = tangency[1] = g < tol ? 1 : 0;
    }
    for (int i = 0; i < n; ++i) {
        if (points)
            points[i] = hit[i];
        tL[i] = LineSegProject(line, hit[i], nullptr);
        // Keeps a defined value should CircleParam find no parameter.
        tA[i] = 0.0;
        CircleParam(arc, hit[i], &tA[i], nullptr);
    }
    return n;
}

int ArcArcIntersect(const BulgeArc& a, const BulgeArc& b, double* tA, double* tB, Point2* points, int* codes,
                    int* tangency)
{
    const double tol = DistanceTolerance();
    Point2 c1;
    Point2 c2;
    const Hits h{tA, tB, points, codes, tangency};
    // The circle solution needs true circles. A degenerate arc, whose radius is made up, or an arc
    // without a centre goes to the piecewise solution further down.
    if (!a.degenerate && !b.degenerate && BulgeArcCenter(a, &c1) && BulgeArcCenter(b, &c2)) {
        const double r1 = BulgeArcRadius(a);
        const double r2 = BulgeArcRadius(b);
        const Point2 D = Point2Subtract(c2, c1);
        // Concentric circles have no centre line to measure along, and the length of D is a
        // divisor below.
        if (std::fabs(D.x) <= tol && std::fabs(D.y) <= tol)
            return std::fabs(r1 - r2) <= tol ? kIntersectCoincident : 0;
        // k1 and k2 are r1^2 / d^2 and r2^2 / d^2. m is the place along D, as a fraction of it,
        // where the line through both crossings meets it; hgt is their distance from D over d. For
        // r1 = r2 = 5 and d = 6, m is 0.5 and e is 64 * 36 / 5184 = 4/9, so hgt is 2/3 and the
        // crossings lie 4 off the centre line.
        const double k1 = 1.0 / Vector2LengthSq(Point2Scale(D, 1.0 / r1));
        const double k2 = 1.0 / Vector2LengthSq(Point2Scale(D, 1.0 / r2));
        const double m = (k1 + 1.0 - k2) / 2.0;
        // e = k1 - m^2, in Heron's product form: the difference loses all precision when a
        // radius is large against the other, and h = sqrt(e) magnifies that loss.
        const double d = Vector2Length(D);
        const double e = ((r1 + r2 + d) * (r1 + r2 - d)) * ((d + r1 - r2) * (d - r1 + r2)) / (4.0 * d * d * d * d);
        // Circles that miss each other give a negative e. The height of 0 then puts both
        // candidates on the centre line, where comparing their projections rejects them.
        const double hgt = e > 0.0 ? std::sqrt(e) : 0.0;
        const Point2 base = Point2AddScaled(c1, D, m);
        const Point2 perp = {-D.y, D.x};
        int n = 0;
        Point2 hit[2];
        for (const double side : {1.0, -1.0}) {
            const Point2 candidate = Point2AddScaled(base, perp, side * hgt);
            double ta = 0.0;
            double tb = 0.0;
            Point2 pa;
            Point2 pb;
            // Where the circles properly cross (e > 0) the candidates are their crossings; the
            // projections onto circles of large radius can then differ by more than the
            // distance tolerance through rounding alone, so only a touching candidate (e <= 0)
            // has to prove that it lies on both circles.
            if (CircleParam(a, candidate, &ta, &pa) && CircleParam(b, candidate, &tb, &pb) &&
                (e > 0.0 || Point2Equal(pa, pb))) {
                hit[n] = Point2Mid(pa, pb);
                h.Put(n, ta, tb, hit[n], HIT_CROSSING);
                ++n;
            }
        }
        // A touch yields the same point from both sides, so the pair becomes one hit. Its
        // parameters may straddle the seam, hence MergeParam.
        if (n == 2 && Point2Equal(hit[0], hit[1])) {
            h.Put(0, MergeParam(tA[0], tA[1]), MergeParam(tB[0], tB[1]), Point2Mid(hit[0], hit[1]), HIT_TANGENT);
            if (tangency)
                tangency[0] = 0;
            n = 1;
        }
        if (tangency && n == 2) {
            // The three terms are zero for circles touching from outside, for b touching inside a,
            // and for a touching inside b.
            const int near =
                std::fabs(d - r1 - r2) <= tol || std::fabs(d - r1 + r2) <= tol || std::fabs(d + r1 - r2) <= tol;
            tangency[0] = tangency[1] = near ? 1 : 0;
        }
        return n;
    }
    // Piece by piece: the arc data and, where they exist, the complements on 1..2.
    int n = BulgeArcArcHits(a, b, tA, tB, points, codes);
    // A negative result for the arcs themselves ends the search before the complements are looked
    // at.
    if (n < 0)
        return n;
    BulgeArc ca;
    BulgeArc cb;
    const int hasA = BulgeArcComplement(a, &ca);
    const int hasB = BulgeArcComplement(b, &cb);
    const double ptol = ParamTolerance();
    // The ends of a complement are also ends of the arc, so hits there are left to the arc's own
    // piece and not counted twice.
    auto inside = [ptol](double t) { return t > ptol && t < 1.0 - ptol; };
    auto addPieces = [&](const BulgeArc& x, const BulgeArc& y, int shiftA, int shiftB) {
        double pa[2];
        double pb[2];
        Point2 pp[2];
        int pc[2];
        const int m = BulgeArcArcHits(x, y, pa, pb, pp, pc);
        // A negative m adds nothing. A hit at 0.25 on a complement is stored as 1.25, since the
        // complement follows the arc in the parameter.
        for (int i = 0; i < m; ++i) {
            if ((shiftA && !inside(pa[i])) || (shiftB && !inside(pb[i])))
                continue;
            h.Put(n++, pa[i] + shiftA, pb[i] + shiftB, pp[i], pc[i]);
        }
    };
    if (hasA)
        addPieces(ca, b, 1, 0);
    if (hasB)
        addPieces(a, cb, 0, 1);
    if (hasA && hasB)
        addPieces(ca, cb, 1, 1);
    return n;
}

// Writes the arc as a rational quadratic and asks where its signed distance from the line is zero.
// Times the denominator, that distance is a quadratic with Bernstein coefficients c0, c1 / 2 and
// c2, whose roots are arc parameters. For the half circle from (1,0) to (-1,0) with bulge 1 and
// the line x = 0 pointing up, the coefficients are 1, 0 and -1, and the root 0.5 is the top,
// (0,1).
int BulgeArcLineHits(const BulgeArc& arc, const LineSeg& line, double* tA, double* tL, Point2* points, int* codes)
{
    const double b = arc.bulge;
    // hb and w are the sine and cosine of half the arc's sweep, as the bulge is the tangent of a
    // quarter of it: bulge 1 gives 1 and 0, bulge 0 gives 0 and 1.
    const double hb = 2.0 * b / (1.0 + b * b);
    const double w = 1.0 - b * hb;
    const Point2 d = Point2Subtract(line.p1, line.p0);
    Point2 e = d;
    // Scaling the direction takes the line's length out of the coefficients, so the root finder
    // sees the same numbers for a short and a long line.
    Vector2ScaleL1(d, &e);
    const Point2 p0 = BulgeArcStart(arc);
    const Point2 p1 = BulgeArcEnd(arc);
    const double c0 = Vector2Cross(Point2Subtract(p0, line.p0), e);
    const double c2 = Vector2Cross(Point2Subtract(p1, line.p0), e);
    // The middle coefficient has its weight already multiplied in, so it stays finite for a half
    // circle, where w is 0.
    const double c1 = (c0 + c2) * w + Vector2Dot(e, Point2Subtract(p1, p0)) * hb;
    double roots[2];
    int mult[2];
    const int n = BernsteinQuadraticRoots(c0, c1 / 2.0, c2, roots, mult);
    // A negative count stands for a quadratic that vanishes throughout. The arc then runs along
    // the line, and the ends of the stretch its chord shares with the segment are returned as
    // hits.
    if (n < 0)
        return LineSegOverlap({p0, p1}, 0.0, 1.0, line, 0.0, 1.0, tA, tL, points, codes);
    const double tol = ParamTolerance();
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const double t = roots[i];
        // The ends have slack and the root is stored as found, so tA can lie slightly outside
        // 0..1.
        if (t < -tol || t > 1.0 + tol)
            continue;
        Point2 p;
        BulgeArcPointDeriv(arc, t, &p, nullptr);
        tA[count] = t;
        tL[count] = LineSegProject(line, p, nullptr);
        if (points)
            points[count] = p;
        // The root's multiplicity serves as the hit code, so the root finder's values and the HIT_
        // codes must stay in step.
        codes[count] = mult[i];
        ++count;
    }
    return count;
}

// Runs along X and puts its points into the equation of Y's circle, hY (|u|^2 - u.q) + wY (u x q)
// = 0, with u measured from Y's start. It holds at Y's ends, u = 0 and u = q, and for a straight Y
// it becomes the equation of the chord's line. Two straight arcs, X from (1,-1) to (1,1) and Y
// from (0,0) to (2,0), give c0 = 0.25, c1 = 0 and c2 = -0.25, so the root is 0.5 and the point
// (1,0).
int BulgeArcArcHits(const BulgeArc& a, const BulgeArc& b, double* tA, double* tB, Point2* points, int* codes)
{
    const double tol = DistanceTolerance();
    const Point2 chordA = Point2Subtract(BulgeArcEnd(a), BulgeArcStart(a));
    const Point2 chordB = Point2Subtract(BulgeArcEnd(b), BulgeArcStart(b));
    // X is the arc with the longer chord, Y the other; their parameters still go to A and B.
    const int aIsX = Vector2NormL1(chordA) > Vector2NormL1(chordB);
    const BulgeArc& X = aIsX ? a : b;
    const BulgeArc& Y = aIsX ? b : a;
    double* tX = aIsX ? tA : tB;
    double* tY = aIsX ? tB : tA;
    const Point2 dX = aIsX ? chordA : chordB;
    const Point2 dY = aIsX ? chordB : chordA;
    // Dividing by a common size makes the coefficients independent of the model's units. Two arcs
    // with chords this short give no hits.
    const double s = std::hypot(Vector2NormL1(dX), Vector2NormL1(dY));
    if (s <= tol)
        return 0;
    const Point2 y0 = BulgeArcStart(Y);
    const Point2 u0 = Point2Scale(Point2Subtract(BulgeArcStart(X), y0), 1.0 / s);
    const Point2 u1 = Point2Scale(Point2Subtract(BulgeArcEnd(X), y0), 1.0 / s);
    const Point2 q = Point2Scale(dY, 1.0 / s);
    const double hX = 2.0 * X.bulge / (1.0 + X.bulge * X.bulge);
    const double wX = 1.0 - X.bulge * hX;
    const double hY = 2.0 * Y.bulge / (1.0 + Y.bulge * Y.bulge);
    const double wY = 1.0 - Y.bulge * hY;
    const double H = Vector2Dot(u0, u0);
    const double K = Vector2Dot(u0, u1);
    const double L = Vector2Cross(u0, u1);
    const double M = Vector2Dot(u1, u1);
    const double N = Vector2Dot(u0, q);
    const double O = Vector2Cross(u0, q);
    const double P = Vector2Dot(u1, q);
    const double Q = Vector2Cross(u1, q);
    // c0 and c2 are the equation at X's two ends. On a circle |u|^2 is linear in the coordinates,
    // so the degree stays 2 for a curved X also.
    const double c0 = hY * (H - N) + wY * O;
    const double c1 = hY * (2.0 * (wX * K + hX * L) - wX * (N + P) + hX * (Q - O)) + wY * (wX * (O + Q) + hX * (P - N));
    const double c2 = hY * (M - P) + wY * Q;
    double roots[2];
    int mult[2];
    const int n = BernsteinQuadraticRoots(c0, c1 / 2.0, c2, roots, mult);
    // The equation vanishes along X. For two arcs with centres, the centres and radii decide;
    // otherwise the chords are compared as lines.
    if (n < 0) {
        Point2 cx;
        Point2 cy;
        if (BulgeArcCenter(X, &cx) && BulgeArcCenter(Y, &cy)) {
            return Point2Equal(cx, cy) && std::fabs(BulgeArcRadius(X) - BulgeArcRadius(Y)) <= tol ? kIntersectCoincident
                                                                                                  : 0;
        }
        const double c = Vector2Cross(dX, dY);
        const double lx = Vector2Length(dX);
        const double ly = Vector2Length(dY);
        // |c| / lx is how far Y's chord strays from X's direction over its own length.
        if (std::fabs(c) <= lx * tol)
            return std::fabs(Vector2Cross(u0, dX)) <= lx * tol ? kIntersectCoincident : 0;
        if (std::fabs(c) <= ly * tol)
            return std::fabs(Vector2Cross(u0, dY)) <= ly * tol ? kIntersectCoincident : 0;
        return 0;
    }
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const double t = roots[i];
        if (t < 0.0 || t > 1.0)
            continue;
        Point2 p;
        BulgeArcPointDeriv(X, t, &p, nullptr);
        double ty = 0.0;
        // A root puts the point on Y's whole circle, not necessarily on the arc. This call decides
        // that and supplies the parameter on Y.
        if (!BulgeArcParamOfPoint(Y, p, &ty, nullptr))
            continue;
        tX[count] = t;
        tY[count] = ty;
        if (points)
            points[count] = p;
        codes[count] = mult[i];
        ++count;
    }
    return count;
}

// Takes for granted that both segments lie on one line, and that a <= b and c <= d. With S from 0
// to 2 and L from 1 to 3 on the x axis, S's end gives (1, 0.5) and L's start gives (0.5, 0);
// sorting by S's parameter returns (0.5, 0), (1, 0.5).
int LineSegOverlap(const LineSeg& s, double a, double b, const LineSeg& l, double c, double d, double* tA, double* tB,
                   Point2* points, int* codes)
{
    const Hits h{tA, tB, points, codes, nullptr};
    const Point2 P0 = Point2Lerp(s.p0, s.p1, a);
    const Point2 P1 = Point2Lerp(s.p0, s.p1, b);
    const Point2 Q0 = Point2Lerp(l.p0, l.p1, c);
    const Point2 Q1 = Point2Lerp(l.p0, l.p1, d);
    // Directions are compared on the axis along which S extends further, since on the other the
    // difference may be zero or mere rounding.
    const int useX = std::fabs(P1.y - P0.y) < std::fabs(P1.x - P0.x);
    const int same = useX ? ((P0.x < P1.x) == (Q0.x < Q1.x)) : ((P0.y < P1.y) == (Q0.y < Q1.y));
    auto onL = [&](const Point2& p) { return Point2ProjectParam(l.p0, l.p1, p, nullptr); };
    auto onS = [&](const Point2& p) { return Point2ProjectParam(s.p0, s.p1, p, nullptr); };
    // A window of no length has no direction, so points are dealt with first and give at most one
    // hit.
    if (Point2Equal(P0, P1)) {
        if (Point2Equal(Q0, Q1)) {
            if (!Point2Equal(P0, Q0))
                return 0;
            h.Put(0, a, c, P0, HIT_OVERLAP_END);
            return 1;
        }
        const double t = onL(P0);
        if (t < c || t > d)
            return 0;
        h.Put(0, a, t, P0, HIT_OVERLAP_END);
        return 1;
    }
    if (Point2Equal(Q0, Q1)) {
        const double t = onS(Q0);
        if (t < a || t > b)
            return 0;
        h.Put(0, t, c, Q0, HIT_OVERLAP_END);
        return 1;
    }
    int n = 0;
    const double ptol = ParamTolerance();
    double t = onL(P0);
    if (t >= c && t <= d)
        h.Put(n++, a, t, P0, HIT_OVERLAP_END);
    t = onL(P1);
    if (t >= c && t <= d)
        h.Put(n++, b, t, P1, HIT_OVERLAP_END);
    // Ends of L on S while fewer than two hits are known: (point, its own parameter on L,
    // the end of S where it only touches when the directions agree / disagree).
    const struct {
        Point2 q;
        double tq;
        double touchSame;
        double touchOpposite;
    } tests[2] = {{Q0, c, b, a}, {Q1, d, a, b}};
    for (const auto& test : tests) {
        if (n >= 2)
            break;
        t = onS(test.q);
        if (t < a || t > b)
            continue;
        // The same point was found from both segments. With S from 0 to 1 and L from 1 to 3, S's
        // end b meets L's start, which is a touch and no shared stretch.
        if (n == 1 && std::fabs(t - tA[0]) <= ptol) {
            const double touch = same ? test.touchSame : test.touchOpposite;
            if (std::fabs(t - touch) <= ptol) {
                codes[0] = HIT_TOUCH;
                return 1;
            }
            continue;
        }
        h.Put(n++, t, test.tq, test.q, HIT_OVERLAP_END);
    }
    if (n == 1 && same)
        codes[0] = HIT_TOUCH;
    return SortHits(h, n);
}

int LineLineIntersectIn(const LineSeg& l1, double a, double b, const LineSeg& l2, double c, double d, double* tA,
                        double* tB, Point2* points, int* codes)
{
    const int n = LineLineIntersect(l1, l2, tA, tB, points, codes, nullptr);
    // Leaves before tA and tB are read, since they are written only for a hit.
    if (n <= 0)
        return n;
    return InWindow(tA[0], a, b) && InWindow(tB[0], c, d) ? n : 0;
}

int LineArcIntersectIn(const LineSeg& line, double a, double b, const BulgeArc& arc, double c, double d, double* tL,
                       double* tA, Point2* points, int* codes)
{
    const double tol = ParamTolerance();
    // Within 0..1 the arc's own quadratic is enough; a window reaching beyond 1 needs the whole
    // circle, with parameters up to 2.
    const int n = (c >= -tol && d <= 1.0 + tol) ? BulgeArcLineHits(arc, line, tA, tL, points, codes)
                                                : LineArcIntersect(line, arc, tL, tA, points, codes, nullptr);
    if (n <= 0)
        return n;
    return KeepInWindows({tL, tA, points, codes, nullptr}, n, a, b, c, d);
}

int ArcArcIntersectIn(const BulgeArc& arcA, double a, double b, const BulgeArc& arcB, double c, double d, double* tA,
                      double* tB, Point2* points, int* codes)
{
    const double tol = ParamTolerance();
    // The arc-only primitive sees both arcs on 0..1 only, so both windows must lie there.
    const int within = a >= -tol && b <= 1.0 + tol && c >= -tol && d <= 1.0 + tol;
    const int n = within ? BulgeArcArcHits(arcA, arcB, tA, tB, points, codes)
                         : ArcArcIntersect(arcA, arcB, tA, tB, points, codes, nullptr);
    if (n <= 0)
        return n;
    return KeepInWindows({tA, tB, points, codes, nullptr}, n, a, b, c, d);
}

namespace {

int SameParam(double x, double y)
{
    const double tol = ParamTolerance();
    // 0 and 2 are the same point of a full circle, so a difference of 2 counts as equal.
    return std::fabs(x - y) <= tol || std::fabs(std::fabs(x - y) - 2.0) <= tol;
}

// Adds a hit unless it is a touching point already known.
void AddEndHit(const Hits& h, int* n, double ta, double tb, const Point2& p, int code)
{
    // A touch shows up when testing the ends of either arc and would be entered twice. Overlap
    // ends are added without this check.
    if (code == HIT_TOUCH) {
        for (int i = 0; i < *n; ++i)
            if (SameParam(h.tA[i], ta) && SameParam(h.tB[i], tb))
                return;
    }
    h.Put((*n)++, ta, tb, p, code);
}

int IsHit(const Hits& h, int i, double ta, double tb)
{
    // Unlike SameParam this tells 0 from 2, as the callers need to know which end was hit.
    const double tol = ParamTolerance();
    return std::fabs(h.tA[i] - ta) <= tol && std::fabs(h.tB[i] - tb) <= tol;
}

} // namespace

// Meant for arcs on one circle, where a shared stretch begins and ends at window ends of one arc
// that lie in the other's window. Each arc adds at most two hits, so the arrays need room for
// four.
int ArcOverlapEnds(const BulgeArc& arcA, double a, double b, const BulgeArc& arcB, double c, double d, double* tA,
                   double* tB, Point2* points, int* codes)
{
    const double tol = ParamTolerance();
    const Hits h{tA, tB, points, codes, nullptr};
    const int fullA = std::fabs(a) <= tol && std::fabs(b - 2.0) <= tol;
    const int fullB = std::fabs(c) <= tol && std::fabs(d - 2.0) <= tol;
    int n = 0;
    // Tests the ends of one arc's window on the other's window; reversed puts the parameters back.
    auto testEnds = [&](const BulgeArc& x, double x0, double x1, const BulgeArc& y, double y0, double y1,
                        bool reversed) {
        for (const double tx : {x0, x1}) {
            const Point2 p = ArcPoint(x, tx);
            double ty = 0.0;
            if (!CircleParam(y, p, &ty, nullptr) || !InWindow(ty, y0, y1))
                continue;
            const int atEnd = std::fabs(ty - y0) <= tol || std::fabs(ty - y1) <= tol;
            // An end that meets an end is first taken for a touch. A full circle has no real end,
            // so with one involved the hit counts as the end of a stretch.
            const int code = !fullA && !fullB && atEnd ? HIT_TOUCH : HIT_OVERLAP_END;
            if (reversed)
                AddEndHit(h, &n, ty, tx, p, code);
            else
                AddEndHit(h, &n, tx, ty, p, code);
        }
    };
    testEnds(arcA, a, b, arcB, c, d, false);
    if (fullA && fullB && n == 2) {
        // Two whole circles: the shared stretch is all of it, from (a, c) round to (b, d).
        if (IsHit(h, 0, a, c) && IsHit(h, 1, b, c)) {
            codes[0] = codes[1] = HIT_OVERLAP_END;
            // The seam point projects to c both times, so the second copy is moved to d: the hits
            // (0, 0) and (2, 0) become (0, 0) and (2, 2).
            tB[1] = d;
        }
    } else {
        testEnds(arcB, c, d, arcA, a, b, true);
        // Equal windows give two touches, (a, c) and (b, d), yet these are the two ends of one
        // shared stretch, so both codes are changed.
        for (int i = 0; i + 1 < n; ++i) {
            if (IsHit(h, i, a, c) && IsHit(h, i + 1, b, d))
                codes[i] = codes[i + 1] = HIT_OVERLAP_END;
        }
    }
    return SortHits(h, n);
}

// The counterpart of ArcOverlapEnds for the arc data on 0..1, with no windows. B's ends are tried
// only while fewer than two hits are known, so at most two are written.
int BulgeArcOverlapEnds(const BulgeArc& arcA, const BulgeArc& arcB, double* tA, double* tB, Point2* points, int* codes)
{
    const double tol = ParamTolerance();
    const Hits h{tA, tB, points, codes, nullptr};
    int n = 0;
    auto testEnds = [&](const BulgeArc& x, const BulgeArc& y, bool reversed) {
        for (const double tx : {0.0, 1.0}) {
            if (reversed && n >= 2)
                return;
            const Point2 p = tx == 0.0 ? BulgeArcStart(x) : BulgeArcEnd(x);
            double ty = 0.0;
            if (!BulgeArcParamOfPoint(y, p, &ty, nullptr))
                continue;
            const int code = std::fabs(ty) <= tol || std::fabs(ty - 1.0) <= tol ? HIT_TOUCH : HIT_OVERLAP_END;
            if (reversed)
                AddEndHit(h, &n, ty, tx, p, code);
            else
                AddEndHit(h, &n, tx, ty, p, code);
        }
    };
    testEnds(arcA, arcB, false);
    if (n == 2 && IsHit(h, 0, 0.0, 0.0) && IsHit(h, 1, 1.0, 0.0)) {
        // Both of A's ends project to B's start here. The second is moved to B's end, so the pair
        // spans 0..1 on both arcs.
        tB[1] = 1.0;
        codes[0] = codes[1] = HIT_OVERLAP_END;
    } else {
        testEnds(arcB, arcA, true);
        if (n == 2 && IsHit(h, 0, 0.0, 0.0) && IsHit(h, 1, 1.0, 1.0))
            codes[0] = codes[1] = HIT_OVERLAP_END;
    }
    return SortHits(h, n);
}

// Exchanges neighbours until none is out of order; the strict comparison keeps hits with equal tA
// in their order. Each exchange must move the arrays together, or the values of one hit would end
// up at different indices. The count comes back unchanged so that a caller can return it directly.
int SortHitsByFirst(double* tA, double* tB, Point2* points, int* codes, int count)
{
    int exchanged = 1;
    while (exchanged) {
        exchanged = 0;
        for (int i = 1; i < count; ++i) {
            if (tA[i] < tA[i - 1]) {
                std::swap(tA[i], tA[i - 1]);
                std::swap(tB[i], tB[i - 1]);
                if (points)
                    std::swap(points[i], points[i - 1]);
                std::swap(codes[i], codes[i - 1]);
                exchanged = 1;
            }
        }
    }
    return count;
}

} // namespace tarnex::curves
