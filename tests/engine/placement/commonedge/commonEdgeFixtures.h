/*
 * Builds outlines and part sets, puts a 100 by 50 sheet into the module's shared state and runs
 * parts through the fine fit against it. A test hands outlines to the fixture, which wraps them as
 * a set, gives it the next instance id and returns where the placement ended. Sheet, edges and
 * parameters live in global state that outlasts a fixture object, so set-up and tear-down have to
 * stay paired. The distance helpers work from raw entity geometry, which lets a test measure the
 * gap independently of the fit that produced it.
 */
#pragma once

// Sheets and parts for the common-edge tests: rectangles as contour sets with their half gaps, a
// sheet installed as the module's element 0, parts fitted one after another.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/nestParameters.h"
#include "engine/placement/commonedge/commonEdgeFineFit.h"
#include "engine/placement/commonedge/commonEdgeSheet.h"
#include "tests/engine/geometry/travel/travelFixtures.h"
#include "tests/engine/support/engineTestFixture.h"

namespace commonEdgeTest {

using namespace zorafit;

// The lines run head to tail from (x, y): along the bottom, up the right side, back along the top
// and down the left. With positive w and h that is counter-clockwise, so rectangle(2, 2, 10, 10)
// starts with (2, 2) to (12, 2) and closes with (2, 12) to (2, 2).
inline std::vector<profileEntity> rectangle(double x, double y, double w, double h)
{
    using engineTest::line;
    return {line(x, y, x + w, y), line(x + w, y, x + w, y + h), line(x + w, y + h, x, y + h), line(x, y + h, x, y)};
}

// Order matters: the first outline becomes the outer boundary and each later one a hole in it.
inline nestDrawing drawingOf(const std::vector<std::vector<profileEntity>>& profiles)
{
    nestDrawing drawing{10, 100};
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        auto list = std::make_unique<profileEntityList>(50, 40000);
        for (const profileEntity& e : profiles[i]) list->append(e);
        drawing.append(engineTest::profile(i == 0 ? profileBoundary : profileHole, std::move(list)));
    }
    return drawing;
}

inline contourSet partSet(const std::vector<std::vector<profileEntity>>& profiles, double halfGap)
{
    contourSet set = travelTest::setOf(profiles);
    set.halfGap = halfGap;
    // The half gap is stored on the set and again on each profile, and the two must agree. Two
    // parts with 0.25 each end up 0.5 apart.
    for (auto& p : set.profiles) p->halfGap = halfGap;
    return set;
}

// The sheet's sets and common edges as a picture for review, in the test's working folder.
inline void writeSvg(const std::string& name)
{
    const commonEdgeModule& m = commonEdgeState();
    if (m.sheet.sets.empty()) return;
    const nestBox& b = m.sheet.sets[0].box;
    std::ofstream out(name);
    // The group below flips y, so the view's top is the negated upper edge. A box from (0, 0) to
    // (100, 50) gives "-1 -51 102 52", a margin of one unit all round.
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" << b.xmin - 1 << ' ' << -(b.ymax + 1) << ' '
        << b.xmax - b.xmin + 2 << ' ' << b.ymax - b.ymin + 2 << "\">\n<g transform=\"scale(1,-1)\">\n";
    auto segment = [&](const profileEntity& e, const char* colour, double width) {
        if (e.kind == entityArc) {
            out << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"" << width << "\" points=\"";
            for (int k = 0; k <= 16; ++k) {
                const double a = (e.geometry[3] + e.geometry[4] * k / 16.0) * M_PI / 180.0;
                out << e.geometry[0] + e.geometry[2] * std::cos(a) << ',' << e.geometry[1] + e.geometry[2] * std::sin(a)
                    << ' ';
            }
            out << "\"/>\n";
            return;
        }
        if (e.kind != entityLine) return;
        out << "<line x1=\"" << e.geometry[0] << "\" y1=\"" << e.geometry[1] << "\" x2=\"" << e.geometry[2]
            << "\" y2=\"" << e.geometry[3] << "\" stroke=\"" << colour << "\" stroke-width=\"" << width << "\"/>\n";
    };
    for (const contourSet& set : m.sheet.sets)
        for (const auto& p : set.profiles)
            for (const contourEntity& e : p->entities) segment(e.entity, set.kind == 1 ? "grey" : "black", 0.1);
    // Edges come after the outlines because SVG paints in document order; drawn earlier, they
    // would be covered.
    for (const sheetCommonEdge& e : m.sheet.edges) {
        segment(e.movingEdge, "red", 0.3);
        segment(e.fixedEdge.entity, "blue", 0.3);
    }
    out << "</g>\n</svg>\n";
}

// Distances worked out here on their own, not by the engine's kernels: a point to a segment or an
// arc exactly, an arc sampled every 1.5e-4 rad (a sagitta below 1e-7 at these radii).
inline double pointToEntity(double px, double py, const profileEntity& f)
{
    if (f.kind == entityLine) {
        const double ax = f.geometry[0], ay = f.geometry[1], bx = f.geometry[2], by = f.geometry[3];
        const double ux = bx - ax, uy = by - ay, len2 = ux * ux + uy * uy;
        // t is the foot of the perpendicular as a fraction of the segment. A segment of no length
        // takes t = 0, which avoids dividing by zero and measures to its start point.
        double t = len2 > 0.0 ? ((px - ax) * ux + (py - ay) * uy) / len2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        return std::hypot(px - ax - t * ux, py - ay - t * uy);
    }
    const double cx = f.geometry[0], cy = f.geometry[1], r = f.geometry[2];
    const double start = f.geometry[3], sweep = f.geometry[4];
    double a = std::atan2(py - cy, px - cx) * 180.0 / M_PI;
    // A negative sweep is turned into its low end and a positive span: start 90 with sweep -90
    // gives lo 0, span 90. A point at -10 degrees then has rel 350, outside the span, and is
    // measured to the arc's ends.
    const double lo = sweep >= 0 ? start : start + sweep, span = std::fabs(sweep);
    double rel = std::fmod(a - lo, 360.0);
    if (rel < 0) rel += 360.0;
    if (rel <= span) return std::fabs(std::hypot(px - cx, py - cy) - r);
    auto at = [&](double deg) {
        return std::hypot(px - cx - r * std::cos(deg * M_PI / 180.0), py - cy - r * std::sin(deg * M_PI / 180.0));
    };
    return std::min(at(start), at(start + sweep));
}

inline std::vector<std::pair<double, double>> samples(const profileEntity& e)
{
    // The two ends are enough for a line, as two segments that do not cross are closest at an end
    // of one of them.
    if (e.kind == entityLine) return {{e.geometry[0], e.geometry[1]}, {e.geometry[2], e.geometry[3]}};
    std::vector<std::pair<double, double>> out;
    const double sweepRad = e.geometry[4] * M_PI / 180.0;
    // Solves sagitta = r * step² / 8 for the step. Radius 2 gives about 6.3e-4 rad, so a quarter
    // turn takes 2484 steps. The lower bound on the radius keeps a tiny arc from dividing by zero.
    const double step = std::sqrt(8e-7 / std::max(e.geometry[2], 1e-3)); // a sagitta of 1e-7
    const int n = std::max(2, static_cast<int>(std::fabs(sweepRad) / step) + 1);
    for (int i = 0; i <= n; ++i) {
        const double a = e.geometry[3] * M_PI / 180.0 + sweepRad * i / n;
        out.emplace_back(e.geometry[0] + e.geometry[2] * std::cos(a), e.geometry[1] + e.geometry[2] * std::sin(a));
    }
    return out;
}

// The box of the outline's points and arcs (an arc's whole circle).
inline nestBox outlineBox(const std::vector<profileEntity>& o)
{
    nestBox b{1e300, 1e300, -1e300, -1e300};
    for (const profileEntity& e : o) {
        const double r = e.kind == entityLine ? 0.0 : e.geometry[2];
        // An arc has only its centre as a point; its slots 2 and 3 hold the radius and start
        // angle.
        const int points = e.kind == entityLine ? 2 : 1;
        for (int k = 0; k < points; ++k) {
            b.xmin = std::min(b.xmin, e.geometry[2 * k] - r);
            b.ymin = std::min(b.ymin, e.geometry[2 * k + 1] - r);
            b.xmax = std::max(b.xmax, e.geometry[2 * k] + r);
            b.ymax = std::max(b.ymax, e.geometry[2 * k + 1] + r);
        }
    }
    return b;
}

// The smallest distance between two outlines; a sample farther from the other outline's box
// than the best found so far is skipped.
inline double outlineDistance(const std::vector<profileEntity>& a, const std::vector<profileEntity>& b)
{
    double best = 1e300;
    auto fromBox = [](double x, double y, const nestBox& box) {
        const double dx = std::max({box.xmin - x, 0.0, x - box.xmax}), dy = std::max({box.ymin - y, 0.0, y - box.ymax});
        return std::hypot(dx, dy);
    };
    auto side = [&](const std::vector<profileEntity>& from, const std::vector<profileEntity>& to) {
        const nestBox box = outlineBox(to);
        for (const profileEntity& e : from)
            for (const auto& [x, y] : samples(e)) {
                // The box encloses the whole outline, so the distance to it never exceeds the
                // distance to the outline, and a skipped sample could not have lowered the result.
                if (fromBox(x, y, box) > best) continue;
                for (const profileEntity& f : to) best = std::min(best, pointToEntity(x, y, f));
            }
    };
    // Both directions are needed: a corner facing the middle of a long edge is found only from the
    // corner's side.
    side(a, b);
    side(b, a);
    return best;
}

class fixture : public engineTest::fixture {
protected:
    void SetUp() override
    {
        nestParameters& prm = nestParams();
        prm.Resolution = 1.0;
        prm.Clearance = 0.0;
        prm.CutterDiameter = 0.0;
        prm.MinComnEdgeLength = 2.0;
        prm.ComnEdgeProximity = 0.0;
        prm.ProxAngle = 361.0;
        prm.CommonEdge = 1;
        // The settings are taken from the parameters here, so the assignments above must come
        // first.
        commonEdgeState().run = commonEdgeSettingsFromParameters();
        commonEdgeSheetSetsCreate();
        commonEdgeNeighboursCreate();
        sheetCommonEdgesCreate();
        // Added to the new, empty list, the sheet becomes set 0, whose box writeSvg uses for its
        // view.
        commonEdgeAddSheetProfiles(drawingOf({rectangle(0, 0, 100, 50)}), cornerBox{});
    }
    void TearDown() override
    {
        commonEdgeSheetSetsFree();
        commonEdgeNeighboursFree();
        sheetCommonEdgesFree();
    }

    // Fits a part set lying at (x, y) with the given half gap; the placement's answer.
    int fit(const std::vector<std::vector<profileEntity>>& profiles, double halfGap, partPosnOnSheet& at,
            commonEdgePartKind kind = {})
    {
        partPosnOnSheet placement[2];
        placement[0] = at;
        placement[1] = at;
        // Ids start at 1, and a fit that answers 0 gives its id back for the next part.
        commonEdgeState().newInstanceId = ++placed_;
        const int result = commonEdgeFineFitSet(partSet(profiles, halfGap), placement, reach(), nestParams(), kind);
        if (result == 0) --placed_;
        at = placement[0];
        return result;
    }
    double reach() const
    {
        const nestParameters& prm = nestParams();
        // With the parameters from SetUp this is 5, so a square 2 from the sheet's edge finds it
        // and one 20 away does not.
        return 5.0 * prm.Resolution + prm.Clearance + prm.CutterDiameter;
    }
    // SetUp does not reset this, so a test that rebuilds the sheet midway sets it to 0 itself.
    int placed_ = 0;
};

} // namespace commonEdgeTest
