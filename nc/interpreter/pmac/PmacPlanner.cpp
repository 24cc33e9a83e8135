/*
 * Plans the feeds and blend times of neighbouring moves, lays out the smart rapid between two cuts
 * and writes its text. `PlanMove` is the entry for cuts: it tries a feed transition between a line
 * and an arc, else searches the highest feed whose blends fit the move. Both ways rest on
 * `BlendMoves`, `StopTaTs` and `VelocityChangeTime`, and store their results in the moves, where
 * `BlockTimeMs` reads them. Settings must be loaded first, and a scaled arc split before its
 * length is taken. Feeds are per minute and speeds per second, hence the factors of 60; `ta` is an
 * acceleration time and `ts` its S-curve part.
 */
#include "nc/interpreter/pmac/PmacPlanner.h"

#include "nc/interpreter/NcAngles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarnex::nc {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * std::numbers::pi;

double Distance(const PmacPoint& a, const PmacPoint& b) { return Hypot(b.x - a.x, b.y - a.y); }

double AngleOf(const PmacPoint& from, const PmacPoint& to) { return Atan2(to.y - from.y, to.x - from.x); }

// The tangent of an arc at a point: the radius direction turned by a quarter turn.
double ArcTangentAt(const PmacMove& m, const PmacPoint& p)
{
    // Right of the centre the radial angle is 0, so a counterclockwise arc heads at +90 degrees
    // and a clockwise one at -90.
    const double radial = AngleOf(m.centre, p);
    return m.clockwise ? radial - kPi / 2 : radial + kPi / 2;
}

int Round(double v) { return RoundToInt(v); }

} // namespace

// Also resets `speedStep`, which each smart rapid search overwrites, and copies the minimum blend
// into `dynamics`, where the planning reads it.
void CPmacPlanner::UseSettings(const PmacSettings& read)
{
    settings = read;
    speedStep = read.smartRapidDeltaFeed;
    dynamics.minBlendMs = read.minBlendMs;
}

PmacPoint CPmacPlanner::StartOf(const PmacMove& m) { return m.compensated ? m.offsetStart : m.start; }

PmacPoint CPmacPlanner::EndOf(const PmacMove& m) { return m.compensated ? m.offsetEnd : m.end; }

// Works on the programmed points even when the move is compensated; lengths and radii use the
// offset ones.
double CPmacPlanner::StartTangent(const PmacMove& m)
{
    return m.arc ? ArcTangentAt(m, m.start) : AngleOf(m.start, m.end);
}

double CPmacPlanner::EndTangent(const PmacMove& m) { return m.arc ? ArcTangentAt(m, m.end) : AngleOf(m.start, m.end); }

// Uneven scales turn a circle into an ellipse, which is cut at its quadrant points into at most
// four pieces. `pieces` 0 means that the arc stays whole, as it does when the scales differ by no
// more than half a percent.
void CPmacPlanner::SplitScaledArc(PmacMove& m, double sx, double sy)
{
    m.pieces = 0;
    sx = std::fabs(sx);
    sy = std::fabs(sy);
    if (!m.arc || sx <= 0 || sy <= 0)
        return;
    const double ratio = sx / sy;
    if (ratio >= 0.995 && ratio <= 1.005)
        return;
    // The scaled circle: x = cx + R sx cos t, y = cy + R sy sin t.
    const double ux = (m.start.x - m.centre.x) / sx, uy = (m.start.y - m.centre.y) / sy;
    // The points are already scaled, so dividing by the scales recovers the unscaled radius: a
    // start 2 right of the centre with `sx` 2 gives 1.
    const double radius = Hypot(ux, uy);
    if (!(radius > 0) || !std::isfinite(radius))
        return;
    // The parameter of the ellipse, not the angle seen from the centre; the two agree only at the
    // quadrant points.
    auto parameter = [&](const PmacPoint& p) {
        double t = Atan2((p.y - m.centre.y) / sy, (p.x - m.centre.x) / sx);
        return t < 0 ? t + kTwoPi : t;
    };
    const double t0 = parameter(m.start);
    double sweep = parameter(m.end) - t0;
    if (m.clockwise)
        sweep = -sweep;
    // The difference may be negative, so whole turns are added before the remainder is taken. A
    // sweep under about one degree means that start and end coincide, which is a full circle.
    sweep = std::fmod(sweep + 2 * kTwoPi, kTwoPi);
    if (sweep < 0.017)
        sweep = kTwoPi;
    const double dir = m.clockwise ? -1.0 : 1.0;
    auto pointAt = [&](double t) {
        return PmacPoint{m.centre.x + radius * sx * std::cos(t), m.centre.y + radius * sy * std::sin(t)};
    };
    // The ellipse's arc length by Simpson's rule.
    auto arcLength = [&](double from, double span) {
        // Simpson's rule needs an even number of steps; the weights run 1, 4, 2, ... 4, 1.
        constexpr int kSteps = 32;
        const double h = span / kSteps;
        auto speed = [&](double t) { return radius * Hypot(sx * std::sin(t), sy * std::cos(t)); };
        double sum = speed(from) + speed(from + dir * span);
        for (int i = 1; i < kSteps; ++i)
            sum += speed(from + dir * h * i) * (i % 2 ? 4 : 2);
        return sum * h / 3;
    };
    // The quadrant points passed, walking from the start in the arc's direction.
    double done = 0;
    const double quarter = kPi / 2;
    // The first quadrant point ahead: counterclockwise from 0.5 it is 1.571, an offset of 1.071.
    double next = m.clockwise ? std::floor(t0 / quarter) * quarter : std::ceil(t0 / quarter) * quarter;
    double offset = std::fabs(next - t0);
    // A start practically on a quadrant point goes on to the next one, which avoids a sliver as
    // first piece.
    if (offset < 0.017)
        offset += quarter;
    // Stops at three pieces because the remainder is added below as the last one, and a degree
    // short of the end so that this remainder is no sliver either.
    while (offset < sweep - 0.017 && m.pieces < 3) {
        m.pieceEnd[m.pieces] = pointAt(t0 + dir * offset);
        m.pieceLength[m.pieces] = arcLength(t0 + dir * done, offset - done);
        done = offset;
        ++m.pieces;
        offset += quarter;
    }
    if (m.pieces == 0)
        return;
    // The last piece takes the move's own end instead of a computed point, so rounding cannot
    // shift where the next move starts.
    m.pieceEnd[m.pieces] = m.end;
    m.pieceLength[m.pieces] = arcLength(t0 + dir * done, sweep - done);
    ++m.pieces;
}

// Stores the length in the move as well as returning it; the planning and the block time read it
// from there. With `half` the pieces are ignored and a half turn is measured.
double CPmacPlanner::MoveLength(PmacMove& m, bool half)
{
    if (m.arc && m.pieces > 0 && !half) {
        m.length = 0;
        for (int i = 0; i < m.pieces; ++i)
            m.length += m.pieceLength[i];
        return m.length;
    }
    m.length = SpanLength(m, StartOf(m), EndOf(m), half);
    return m.length;
}

double CPmacPlanner::SpanLength(const PmacMove& m, PmacPoint s, PmacPoint e, bool half)
{
    if (!m.arc)
        return Distance(s, e);
    const double r = Distance(m.centre, s);
    double sweep = AngleOf(m.centre, e) - AngleOf(m.centre, s);
    if (m.clockwise)
        sweep = -sweep;
    sweep = std::fmod(sweep, kTwoPi);
    if (sweep < 0)
        sweep += kTwoPi;
    // Coinciding ends mean a full circle, not an arc of no length.
    if (r * sweep < 0.0001)
        sweep = kTwoPi;
    if (half)
        sweep = kPi;
    return r * sweep;
}

// Lowers the feed until v * v / r stays within the cutting acceleration on the smaller end radius.
// With acceleration 100 and radius 1, F900 is 15 per second and needs 225, so the feed becomes
// sqrt(100) * 60 = 600. The feed never drops below 1, as later steps divide by it.
void CPmacPlanner::LimitArcFeed(PmacMove& m) const
{
    if (!m.arc)
        return;
    const double r = std::min(Distance(m.centre, StartOf(m)), Distance(m.centre, EndOf(m)));
    const double v = m.feed / 60.0;
    const double a = dynamics.cuttingAccel;
    if (r > 0 && a < v * v / r)
        m.feed = std::max(1, Round(std::sqrt(a * r) * 60));
}

// Adds to `ts` and `ta` rather than setting them, so callers must initialise both. A small change
// never reaches full acceleration: with acceleration 100 and jerk 1000 the border is 10, so a
// change of 2.5 takes `ts` 0.05 and `ta` 0.1 seconds, and one of 20 takes 0.1 and 0.3.
double CPmacPlanner::VelocityChangeTime(double v1, double v2, double a1, double a2, double accel, double jerk,
                                        double& ts, double& ta) const
{
    // The length of the difference of the two velocity vectors, so a turn at constant speed counts
    // too: 90 degrees at speed 10 gives 14.1. The lower bound of 0 keeps rounding from putting a
    // negative number under the root.
    const double dv = std::sqrt(std::max(0.0, v1 * v1 + v2 * v2 - 2 * v1 * v2 * std::cos(a2 - a1)));
    if (accel * accel / jerk >= dv) {
        const double t = std::sqrt(dv / jerk);
        ts += t;
        ta += 2 * t;
    } else {
        ts += accel / jerk;
        ta += dv / accel + accel / jerk;
    }
    // The minimum is tested on the sum, including what the caller had put in, and then replaces
    // both times.
    const double tb = dynamics.minBlendMs / 1000.0;
    if (ta < tb) {
        ta = tb;
        ts = dynamics.minBlendMs / 2000.0;
    }
    return dv;
}

// The times between the feed and standstill, in milliseconds. Under `m124` the outputs are left
// untouched, so they keep what they held before.
void CPmacPlanner::StopTaTs(const PmacMove& m, int& taOut, int& tsOut) const
{
    if (m124)
        return;
    const double a = dynamics.cuttingAccel;
    const double j = dynamics.cuttingJerk;
    const double v = m.feed / 60.0;
    double ts, ta;
    if (a * a / j > v) {
        ts = std::sqrt(v / j) * 1000;
        ta = 2 * ts;
    } else {
        ts = a * 1000 / j;
        ta = v * 1000 / a + ts;
    }
    double f = 0;
    // On an arc the centripetal acceleration has to be ramped as well; half of its ramp time goes
    // into `ts` and the whole into `ta`.
    if (m.arc) {
        const double r = Distance(m.centre, StartOf(m));
        if (r > 0)
            f = (v * v / r) * 500 / j;
    }
    // Rounded up to whole milliseconds.
    taOut = Round(2 * f + ta + 0.499);
    tsOut = Round(f + ts + 0.499);
    const int halfBlend = dynamics.minBlendMs / 2;
    if (tsOut < halfBlend) {
        tsOut = halfBlend;
        taOut = 2 * halfBlend;
    }
}

// Only raises the times. A traced move or one with an override takes its own values as the floor
// and ignores the defaults: with a default `ta` of 50 and an override of 20, the floor is 20.
void CPmacPlanner::ApplyMinimumTaTs(const PmacMove& m, int& ta, int& ts) const
{
    if (m.trace || m.taOverride != 0 || m.tsOverride != 0) {
        ta = std::max(ta, m.taOverride);
        ts = std::max(ts, m.tsOverride);
    } else {
        ta = std::max(ta, settings.defaultTa);
        ts = std::max(ts, settings.defaultTs);
    }
}

// Writes the blend into `m2`, since a move carries the times of its entry. It may also lower the
// feed of `m1` when that is an arc too tight for it; the feed of `m2` is limited only for this
// calculation.
void CPmacPlanner::BlendMoves(PmacMove& m1, PmacMove& m2) const
{
    if (m124)
        return;
    const double a = dynamics.cuttingAccel;
    const double j = dynamics.cuttingJerk;
    double v1 = (m1.endTransition ? m1.endTransitionFeed : m1.feed) / 60.0;
    double v2 = m2.feed / 60.0;
    double t1 = EndTangent(m1);
    const double t2 = StartTangent(m2);

    // The centripetal acceleration at each side of the junction, limited to the cutting
    // acceleration on the tighter end of an arc.
    double acc1x = 0, acc1y = 0, acc2x = 0, acc2y = 0;
    auto centripetal = [&](PmacMove& m, const PmacPoint& p, double& v, double& ax, double& ay, bool lowersFeed) {
        if (!m.arc)
            return;
        const double rx = p.x - m.centre.x;
        const double ry = p.y - m.centre.y;
        const double r = Hypot(rx, ry);
        const double rMin = std::min(Distance(m.centre, StartOf(m)), Distance(m.centre, EndOf(m)));
        if (r <= 0 || rMin <= 0)
            return;
        if (a < v * v / rMin) {
            v = std::sqrt(a * rMin);
            if (lowersFeed)
                m1.feed = std::max(1, Round(v * 60));
        }
        // Scales the radius vector to the length v * v / r. Both sides point away from their
        // centres, which does not matter because only their difference is used.
        const double scale = v * v / (r * r);
        ax = rx * scale;
        ay = ry * scale;
    };
    centripetal(m1, EndOf(m1), v1, acc1x, acc1y, true);
    centripetal(m2, StartOf(m2), v2, acc2x, acc2y, false);
    // `m2` is then entered at its transition speed along its own tangent, so the speed, direction
    // and centripetal acceleration of `m1` drop out.
    if (m2.startTransition) {
        acc1x = acc1y = 0;
        v1 = m2.startTransitionFeed / 60.0;
        t1 = t2;
    }
    // Time for the jerk to change the centripetal acceleration: a difference of 100 with jerk 1000
    // and factor 1 starts `ts` at 0.05 and `ta` at 0.1 seconds, to which the speed change is
    // added.
    const double c = Hypot(acc2x - acc1x, acc2y - acc1y) * settings.centripetalK / (2 * j);
    double ts = c;
    double ta = 2 * c;
    VelocityChangeTime(v1, v2, t1, t2, a, j, ts, ta);
    m2.ts = Round(ts * 1000);
    m2.ta = Round(ta * 1000);
}

// Bisects whole feeds from the present one downwards. `kind` 0 blends at both ends, 1 leaves out
// the exit blend, 2 enters with the bare minimum blend, and 3 is like 0 with the successor's feed
// tied to this move's. Besides the move it writes the feed and times of `n`, and through
// `BlendMoves` it may lower the feed of the previous move.
void CPmacPlanner::FitFeedToMove(PmacMove& m, PmacMove* n, int kind, bool bigArc) const
{
    MoveLength(m, bigArc);
    // Must precede the search, whose upper bound is the feed left here.
    LimitArcFeed(m);
    int successorFeed = 0;
    if (n && !trace3) {
        MoveLength(*n, false);
        successorFeed = n->feed;
    }
    const int tb = dynamics.minBlendMs;
    int low = 1;
    int high = std::max(1, m.feed);
    m.feed = high;
    // Each round halves the bounds, so a few dozen rounds reach any whole feed.
    for (int round = 0; round < 64; ++round) {
        double g = 0;
        if (kind == 2) {
            m.ts = tb / 2;
            m.ta = tb;
            g = -tb / 2000.0;
        } else {
            // Without a previous move the cut starts from rest, which takes the same times as a
            // stop.
            if (m.previous)
                BlendMoves(*m.previous, m);
            else
                StopTaTs(m, m.ta, m.ts);
            ApplyMinimumTaTs(m);
            g = kind == 1 ? tb / 2000.0 : 0;
        }
        double f = 0;
        if (kind != 1) {
            // A rapid or no successor means that the move ends at standstill, so its stop times
            // take the place of the next blend.
            if (!n || n->rapid) {
                StopTaTs(m, m.stopTa, m.stopTs);
                ApplyMinimumTaTs(m, m.stopTa, m.stopTs);
                f = m.stopTa;
            } else {
                if (kind == 3)
                    n->feed = m.feed;
                BlendMoves(m, *n);
                ApplyMinimumTaTs(*n);
                f = n->ta;
                // A short successor cannot reach its feed within its blend: lower it (twice at most).
                for (int pass = 0; pass < 2 && !trace3 && f > 0; ++pass) {
                    // The feed that covers the successor within its blend, plus 10 percent: a
                    // length of 0.1 with a blend of 100 ms gives 66. Each lowering changes the
                    // blend, so it is worked out again.
                    const int h = Round(n->length / (f / 1000) * 60 * 1.1);
                    if (h >= successorFeed)
                        break;
                    n->feed = std::max(1, h);
                    BlendMoves(m, *n);
                    ApplyMinimumTaTs(*n);
                    f = n->ta;
                }
            }
        }
        const double t = m.length / (m.feed / 60.0) + g;
        int next;
        // Too fast when the move is shorter in time than its entry blend, or than half of both
        // blends together. A length of 1 at F600 lasts 0.1 s; with blends of 80 and 160 ms it
        // needs 0.12 s, so the next feed tried is (1 + 600 + 1) / 2 = 301.
        if (m.ta / 1000.0 > t || t < (f + m.ta) / 2000.0) {
            next = (low + m.feed + 1) / 2;
            high = m.feed;
        } else {
            next = (m.feed + high + 1) / 2;
            low = m.feed;
        }
        // Leaves before the feed is changed, so the times stored in the moves belong to the feed
        // that stays.
        if (next == m.feed || low >= high)
            break;
        m.feed = next;
    }
}

// Old transitions are cleared first because `BlendMoves` reads them and a move can be planned more
// than once. The start transition of `m` itself is kept: it was set when `m` was the successor.
void CPmacPlanner::PlanMove(PmacMove& m, PmacMove* n, int kind, bool bigArc) const
{
    m.endTransition = false;
    m.endTransitionLength = 0;
    if (n) {
        n->startTransition = false;
        n->startTransitionLength = 0;
    }
    if ((traceSubMode == 1 || traceSubMode == 2) && kind == 0 && !bigArc && n && m.arc != n->arc &&
        PlanFeedTransition(m, *n))
        return;
    FitFeedToMove(m, n, kind, bigArc);
}

// Lets the arc keep its slow feed and change speed on a short stretch next to the line. It needs a
// nearly tangent junction, an arc of more than 135 degrees unless the sub-mode is 2, and an arc
// feed below half the line's. On false the caller plans the pair the ordinary way.
bool CPmacPlanner::PlanFeedTransition(PmacMove& m, PmacMove& n) const
{
    // Folds the turn into 0 to pi: a difference of 6.2 is really 0.083 and passes the limit of
    // about 5 degrees.
    double turn = std::fmod(std::fabs(StartTangent(n) - EndTangent(m)), kTwoPi);
    if (turn > kPi)
        turn = kTwoPi - turn;
    if (turn > 0.087)
        return false;
    PmacMove& arc = m.arc ? m : n;
    PmacMove& line = m.arc ? n : m;
    const double r = Distance(arc.centre, StartOf(arc));
    if (r <= 0 || line.feed <= 0)
        return false;
    const double sweep = MoveLength(arc, false) / r;
    if (traceSubMode != 2 && sweep <= 2.35619415)
        return false;
    // Limited before the ratio test, which would otherwise judge a feed that the arc cannot hold.
    if (!m.arc)
        LimitArcFeed(n);
    if (static_cast<double>(arc.feed) / line.feed >= 0.5)
        return false;
    // Both feeds are kept because the fit below rewrites them.
    const int lineFeed = line.feed;
    const int arcFeedBefore = arc.feed;
    // The arc planned with the line beside it at the line's own feed.
    if (m.arc)
        FitFeedToMove(m, &n, 0, false);
    else
        FitFeedToMove(m, &n, 3, false);
    line.feed = lineFeed;
    const int arcFeed = arc.feed;
    // The transition feed: the arc at the line's feed, as the centripetal limit of the blend allows.
    PmacMove probeArc = arc;
    // Probes on copies, as blending and limiting lower the feed of the arc they are given.
    PmacMove probeLine = line;
    probeArc.feed = lineFeed;
    if (m.arc)
        BlendMoves(probeArc, probeLine);
    else
        LimitArcFeed(probeArc);
    const int transitionFeed = std::max(1, probeArc.feed);
    const double tangent = m.arc ? EndTangent(m) : StartTangent(n);
    double ts = 0, ta = 0;
    VelocityChangeTime(arcFeed / 60.0, transitionFeed / 60.0, tangent, tangent, dynamics.cuttingAccel,
                       dynamics.cuttingJerk, ts, ta);
    const int tta = Round(ta * 1000);
    const int tts = Round(ts * 1000);
    // Half of each blend travelled at the transition feed, plus 10 percent: 60 and 40 ms at F600
    // give 0.05 * 10 * 1.1 = 0.55.
    const double length = (n.ta / 2000.0 + tta / 2000.0) * (transitionFeed / 60.0) * 1.1;
    // The arc must keep more than half its length for its own feed; otherwise its feed is put back
    // before the ordinary planning.
    if (arc.length <= 2 * length) {
        arc.feed = arcFeedBefore;
        return false;
    }
    if (m.arc) {
        // Must be set before the blend below, which takes the speed of `m` from the transition
        // only when this flag is on.
        m.endTransition = true;
        m.endTransitionFeed = transitionFeed;
        m.endTransitionTa = tta;
        m.endTransitionTs = tts;
        m.endTransitionLength = length;
        const PmacPoint e = EndOf(m);
        m.endTransitionPoint = {e.x - length * std::cos(tangent), e.y - length * std::sin(tangent)};
        // The line is entered from the transition feed.
        BlendMoves(m, n);
        ApplyMinimumTaTs(n);
    } else {
        n.startTransition = true;
        n.startTransitionFeed = transitionFeed;
        n.startTransitionTa = tta;
        n.startTransitionTs = tts;
        n.startTransitionLength = length;
        const PmacPoint s = StartOf(n);
        n.startTransitionPoint = {s.x + length * std::cos(tangent), s.y + length * std::sin(tangent)};
    }
    return true;
}

// `moving` carries over from block to block: a cut from rest pays half its `ta` and 20 ms more,
// and a stop makes the next cut pay again. From rest, length 2 at F600 with `ta` and `stopTa` of
// 40 takes 20 + 20 + 200 + 20 = 260 ms.
int CPmacPlanner::BlockTimeMs(const PmacMove& m, bool& moving) const
{
    // Summed in double and rounded once at the end, so that no sum overflows.
    double ms = 0;
    if (m.rapid) {
        if (m.smartRapid) {
            for (int i = 0; i < 3; ++i) {
                const double speed = m.segmentSpeed[i];
                const double t = speed > 0 ? std::floor(m.segmentLength[i] * 1000 / speed + 0.5) : 0;
                // A segment lasts at least its acceleration time; one without speed counts that
                // time alone.
                ms += std::max(t, static_cast<double>(m.segmentTa[i]));
            }
        } else {
            // The controller's own rapid timing is not modelled.
            ms += 20;
        }
        moving = false;
        return Round(ms);
    }
    if (!moving)
        ms += m.ta / 2 + 20;
    // The transition stretches are timed at their own feeds and taken off here, so only the
    // remainder runs at the cutting feed.
    double e = m.length + m.extraLength;
    auto wholeMs = [](double v) { return std::floor(v + 0.5); };
    if (m.startTransition && m.startTransitionFeed > 0) {
        ms += wholeMs(m.startTransitionLength * 60000 / m.startTransitionFeed);
        e -= m.startTransitionLength;
    }
    if (m.endTransition && m.endTransitionFeed > 0) {
        ms += wholeMs(m.endTransitionLength * 60000 / m.endTransitionFeed);
        e -= m.endTransitionLength;
    }
    const double v = std::max(1, m.feed) / 60.0;
    ms += std::max(wholeMs(std::max(0.0, e) * 1000 / v), static_cast<double>(m.ta));
    // The corner arc from the move's end around the programmed corner, timed by its chord.
    if (m.arcKerfCorner)
        ms += std::max(wholeMs(Distance(m.junction, m.cornerEnd) * 1000 / v), static_cast<double>(m.ta));
    moving = true;
    if (m.stopTa > 0) {
        ms += m.stopTa / 2;
        moving = false;
    }
    return Round(ms);
}

} // namespace tarnex::nc

namespace tarnex::nc {

namespace {

struct Heading {
    PmacPoint at;
    double angle = 0;
};

PmacPoint Along(const PmacPoint& p, double angle, double d)
{
    return {p.x + d * std::cos(angle), p.y + d * std::sin(angle)};
}

// The speed change times by the S-curve rule, without the minimum blend time.
void SCurveTimes(double dv, double accel, double jerk, double& ts, double& ta)
{
    // Sets both times, unlike `VelocityChangeTime`, which adds to them.
    if (dv <= accel * accel / jerk) {
        ts = std::sqrt(dv / jerk);
        ta = 2 * ts;
    } else {
        ts = accel / jerk;
        ta = dv / accel + ts;
    }
}

double SpeedChange(double v1, double a1, double v2, double a2)
{
    return std::sqrt(std::max(0.0, v1 * v1 + v2 * v2 - 2 * v1 * v2 * std::cos(a2 - a1)));
}

// The point at distance d from the move's end onward (d > 0) or back from its start (d < 0) along
// its tangent or its circle, with the direction of travel there.
Heading Extend(const PmacMove& m, bool fromEnd, double d, bool limitToQuarter)
{
    const PmacPoint base = fromEnd ? CPmacPlanner::EndOf(m) : CPmacPlanner::StartOf(m);
    if (!m.arc) {
        const double a = fromEnd ? CPmacPlanner::EndTangent(m) : CPmacPlanner::StartTangent(m);
        return {Along(base, a, fromEnd ? d : -d), a};
    }
    const double r = Distance(m.centre, base);
    // Keeps a long lead-out from running more than a quarter turn round a small circle.
    if (limitToQuarter)
        d = std::min(d, r * 1.5707963);
    // Clockwise travel and walking back from the start each reverse the sign, so together they
    // cancel. A zero radius gives no turn.
    const double turn = (r > 0 ? d / r : 0) * (m.clockwise ? -1 : 1) * (fromEnd ? 1 : -1);
    const double radial = AngleOf(m.centre, base) + turn;
    const PmacPoint at{m.centre.x + r * std::cos(radial), m.centre.y + r * std::sin(radial)};
    return {at, m.clockwise ? radial - kPi / 2 : radial + kPi / 2};
}

} // namespace

// Lays the rapid out as lead-out, middle and lead-in, in three stages: a search for the speed, a
// possible slowdown before the second corner, and a fitting of the corner points. On false the
// plan may be partly filled and must not be used. A positive `pendingFeed` is remembered for later
// calls, 0 forgets it, and a negative one leaves it as it is.
bool CPmacPlanner::PlanSmartRapid(const PmacMove& m, const PmacMove& n, int pendingTa, int pendingFeed,
                                  PmacSmartRapidPlan& plan)
{
    if (pendingFeed > 0) {
        pending_ = true;
        pendingTa_ = pendingTa;
        pendingFeed_ = pendingFeed;
    } else if (pendingFeed == 0) {
        pending_ = false;
    }
    const double amax = dynamics.maxAccel;
    const double jmax = dynamics.maxJerk;
    const double vmax = dynamics.maxSpeed;
    const int tb = dynamics.minBlendMs;
    const double v0 = m.feed / 60.0;
    const double v5 = n.feed / 60.0;
    if (!(v0 > 0) || !(v5 > 0) || !(vmax > 0) || !(speedStep > 0))
        return false;

    // Lead-out and lead-in along the two cuts.
    const double t1 = pending_ ? pendingTa_ / 2.0 : leadOutMs;
    const double vLead = pending_ ? pendingFeed_ / 60.0 : v0;
    // Half a minimum blend plus the lead time, travelled at the cut's speed: 20 ms and 10 ms at
    // F600 give 0.02 * 10 = 0.2.
    const Heading h1 = Extend(m, true, (tb / 2 + t1) * vLead / 1000, true);
    const Heading h4 = Extend(n, false, (tb / 2 + leadInMs) * v5 / 1000, false);
    plan = PmacSmartRapidPlan{};
    plan.p[0] = h1.at;
    plan.p[3] = h4.at;
    plan.leaveSpeed = v0;
    plan.enterSpeed = v5;

    // Provisional corners for the speed search; `placeMiddle` replaces them once the corner times
    // are known.
    PmacPoint p2 = Along(h1.at, h1.angle, tb / 1000.0 * v0);
    PmacPoint p3 = Along(h4.at, h4.angle, -tb / 1000.0 * v0);
    double dm = Distance(p2, p3);
    double mid = AngleOf(p2, p3);

    // The rapid speed: bisection on feasibility, down to the speed step.
    auto cornerTimes = [&](double v, double& ta1, double& ta2) {
        double ts = 0;
        ta1 = 0;
        VelocityChangeTime(v0, v, h1.angle, mid, amax, jmax, ts, ta1);
        ts = 0;
        ta2 = 0;
        VelocityChangeTime(v, v5, mid, h4.angle, amax, jmax, ts, ta2);
    };
    // With a limit of 1000 the speeds tried are 500, then 1000 if that fits, then 750 if 1000 does
    // not.
    double v = vmax / 2;
    double step = vmax / 2;
    double best = 0;
    bool found = false;
    // The step halves every round, so the round limit only guards a step that never gets small.
    for (int round = 0; round < 200; ++round) {
        double ta1 = 0, ta2 = 0;
        cornerTimes(v, ta1, ta2);
        const double tm = dm / v;
        // The middle must last as long as the first corner and as half of both corners together.
        if (ta1 <= tm && ta2 <= 2 * tm - ta1) {
            best = v;
            found = true;
            if (v >= vmax)
                break;
            v += step;
        } else if (v - step > 0) {
            v -= step;
        } else {
            v = step / 2;
        }
        if (step < speedStep)
            break;
        step /= 2;
    }
    double vr = found ? best : speedStep;
    // From here the step is 5 percent of the speed found. It also stays in the planner and ends
    // the next call's search, until the settings are loaded again.
    speedStep = 0.05 * vr;
    const double floor = 0.1 * vr;

    // The slowdown on the middle segment when the second corner is long.
    double ta1 = 0, ta2 = 0;
    cornerTimes(vr, ta1, ta2);
    bool slowdown = false;
    // A second corner over 50 ms is split: half the speed change happens on the middle segment,
    // the other half at the corner. The speed is lowered step by step until both fit; if none
    // does, the speed found before stays and there is no slowdown.
    if (ta2 > 0.05) {
        double sv = vr;
        double h = SpeedChange(sv, mid, v5, h4.angle) / 2;
        double sta1 = ta1;
        for (int round = 0; round < 10000; ++round) {
            double tsp = 0, tap = 0;
            SCurveTimes(h, amax, jmax, tsp, tap);
            const double ls = (sv - h) * tap;
            const double tmp = (dm - ls) / sv;
            if (sta1 < tmp && 2 * tmp - sta1 > tap) {
                vr = sv;
                slowdown = true;
                break;
            }
            if (sv < speedStep || !(speedStep > 0))
                break;
            sv -= speedStep;
            if (!(sv > 0))
                break;
            h = SpeedChange(sv, mid, v5, h4.angle) / 2;
            double ts = 0;
            sta1 = 0;
            VelocityChangeTime(v0, sv, h1.angle, mid, amax, jmax, ts, sta1);
        }
        cornerTimes(vr, ta1, ta2);
    }

    // The extensions of the two cuts into the rapid.
    const double tbs = tb / 1000.0;
    double x1 = 0, x4 = 0;
    // The cuts are prolonged by the distance their corners use, with 1 ms to spare: at speed 10 a
    // first corner of 0.1 s and a blend of 20 ms give (0.05 + 0.01 + 0.001) * 10 = 0.61.
    auto setExtensions = [&](double a1, double a2) {
        x1 = (a1 / 2 + tb / 2000.0 + 0.001) * v0;
        x4 = (a2 + 0.001) * v5;
    };
    // Moving the corners changes the length and direction of the middle, and with them the corner
    // times, which is why the fitting below repeats.
    auto placeMiddle = [&] {
        p2 = Along(h1.at, h1.angle, x1);
        p3 = Along(h4.at, h4.angle, -x4);
        dm = Distance(p2, p3);
        mid = AngleOf(p2, p3);
    };
    setExtensions(ta1, ta2);
    placeMiddle();

    bool fits = false;
    bool reset = false;
    double ts1 = 0, ts2 = 0, ls = 0, halfChange = 0;
    for (int round = 0; round < 21; ++round) {
        SCurveTimes(SpeedChange(v0, h1.angle, vr, mid), amax, jmax, ts1, ta1);
        double change = SpeedChange(vr, mid, v5, h4.angle);
        if (slowdown)
            change /= 2;
        halfChange = change;
        SCurveTimes(change, amax, jmax, ts2, ta2);
        ls = slowdown ? (vr - halfChange) * ta2 : 0;
        const double tm = (dm - ls) / vr;
        // `e1`, `e2` and `e3` are the seconds missing on the lead-out, the middle and the lead-in;
        // 0 or less means that the part fits.
        const double e1 = (ta1 + tbs) / 2 - x1 / v0;
        const double e2 = std::max(ta1 - tm, (ta1 + ta2) / 2 - tm);
        const double e3 = (ta2 + tbs) / 2 - x4 / v5;
        if (e1 <= 0 && e2 <= 0 && e3 <= 0) {
            // An extension over 3 ms too long is recomputed from the present times, once only, so
            // that the loop cannot keep trimming and lengthening.
            if (!reset && (e1 < -0.003 || e3 < -0.003)) {
                reset = true;
                setExtensions(ta1, ta2);
                placeMiddle();
                continue;
            }
            fits = true;
            break;
        }
        // Only the largest shortage is treated in a round: a lead grows by one minimum blend of
        // travel, while a short middle lowers the speed, down to a tenth of the speed found.
        if (e1 >= e2 && e1 >= e3) {
            x1 += tb * v0 / 1000;
        } else if (e3 > e2) {
            x4 += tb * v5 / 1000;
        } else {
            if (vr <= floor)
                return false;
            vr -= speedStep;
            if (!(vr > 0))
                return false;
            // A lower speed leaves the corner points where they are, so placing them again is
            // skipped.
            continue;
        }
        placeMiddle();
    }
    if (!fits)
        return false;

    plan.p[1] = p2;
    plan.p[2] = p3;
    plan.rapidSpeed = vr;
    plan.slowdown = slowdown;
    if (slowdown && dm > 0) {
        // The slowdown takes the last `ls` of the middle: with a middle of 10 and `ls` 2 it starts
        // at 0.8 of the way.
        const double f = (dm - ls) / dm;
        plan.slowdownStart = {p2.x + (p3.x - p2.x) * f, p2.y + (p3.y - p2.y) * f};
        plan.reducedSpeed = vr - halfChange;
        plan.slowdownLength = ls;
    }
    plan.ta1 = Round(ta1 * 1000);
    plan.ts1 = Round(ts1 * 1000);
    plan.ta2 = Round(ta2 * 1000);
    plan.ts2 = Round(ts2 * 1000);
    return true;
}

} // namespace tarnex::nc

namespace tarnex::nc {

namespace {

bool AppendPoint(CPmacText& t, const PmacPoint& p)
{
    return t.AppendNumber('X', p.x, 4) && t.AppendNumber('Y', p.y, 4);
}

} // namespace

// The appends are chained, so the first that fails skips the rest; on false the text is
// incomplete.
bool AppendSmartRapidText(const PmacSmartRapidPlan& plan, int minBlendMs, int nextFeed, CPmacText& t)
{
    const int rapidFeed = Round(plan.rapidSpeed * 60);
    bool ok = t.AppendBlend(minBlendMs, minBlendMs / 2) && t.Append("LIN") && AppendPoint(t, plan.p[0]) &&
              t.Append("\r") && t.AppendBlend(plan.ta1, plan.ts1) && t.AppendInt("F", rapidFeed) &&
              AppendPoint(t, plan.p[1]);
    if (!plan.slowdown) {
        ok = ok && t.Append("\r") && t.AppendBlend(plan.ta2, plan.ts2) && AppendPoint(t, plan.p[2]);
    } else {
        // One blend setting serves both halves of the slowdown, since `ta2` and `ts2` were worked
        // out for half the speed change.
        ok = ok && AppendPoint(t, plan.slowdownStart) && t.Append("\r") && t.AppendBlend(plan.ta2, plan.ts2) &&
             t.AppendInt("F", Round(plan.reducedSpeed * 60)) && AppendPoint(t, plan.p[2]) && t.Append("\r");
    }
    return ok && t.AppendInt("F", nextFeed) && AppendPoint(t, plan.p[3]) && t.Append("BSTOP");
}

} // namespace tarnex::nc
