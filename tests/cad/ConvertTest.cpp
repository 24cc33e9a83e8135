/*
 * Checks how drawings become parts, from units, joining and holes to leads and failure statuses.
 * Most tests fill a Conversion with lines and circles, change its settings and call Run, which
 * converts the drawing into a temporary part file and loads that file back, so the expectations
 * concern the part as stored. Geometry and settings must be in place before Run, and the part
 * holds no result after a failure or a sheet conversion. Two tests skip the file and drive
 * CDxfConvert directly to look at its segments and vertices.
 */
#include "cad/CadFile.h"
#include "cad/DxfConvert.h"
#include "config/LaserReg.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "platform/RoundedPi.h"
#include "part/PartServices.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <utility>
#include <string>
#include <unistd.h>

using tarnex::JoinPath;
using tarnex::ToNative;

namespace {

// A drawing built entity by entity and converted with the headless answers, the questions logged.
struct Conversion {
    CCadFile drawing;
    std::vector<std::string> questions;
    // The callback holds this, so a Conversion must stay where it was built: in a copy it would
    // still log into the questions of the original.
    tarnex::CHeadlessInteraction interaction{[this](const CString& kind, const CString& text) {
        if (kind == CString(u"Question"))
            questions.push_back(text.ToUtf8());
    }};
    CadConvertSettings settings{CLaserReg{}};
    CPart part;
    // Initialised from drawing, so it must stay declared after it.
    CLayerItem* layer = drawing.FindOrAddLayer(CString(u"0"));

    Conversion()
    {
        // Units 1 takes coordinates as drawn, where 0 scales millimetres to inches. The lead
        // lengths are zeroed below, so a test that wants a lead-in must set one itself.
        settings.Units = 1;
        settings.FeatAvoid = 0;
        settings.Props.IntLead.LILength = 0;
        settings.Props.ExtLead.LILength = 0;
    }
    void Line(double x1, double y1, double x2, double y2) { drawing.AddEntity(layer)->SetLine(x1, y1, x2, y2); }
    void Circle(double r, double x, double y) { drawing.AddEntity(layer)->SetCircle(r, x, y); }
    void Box(double x0, double y0, double x1, double y1)
    {
        Line(x0, y0, x1, y0), Line(x1, y0, x1, y1), Line(x1, y1, x0, y1), Line(x0, y1, x0, y0);
    }
    int Run()
    {
        // The process id keeps test programs running side by side from sharing a file. A file left
        // by an earlier run is removed before converting, so it can't be loaded in place of a new
        // result.
        const CString out =
            JoinPath(tarnex::TempFolder(), CString::FromUtf8("cad-convert-test-" + std::to_string(getpid()) + ".prt"));
        std::remove(ToNative(out).c_str());
        CadConvertContext c;
        c.Interaction = &interaction;
        c.Services = &tarnex::part::NeutralPartServices();
        const int status = drawing.ConvertToPart(CString(u"drawing.dxf"), out, settings, c);
        // Loaded only after a part conversion that succeeded; otherwise part stays as constructed,
        // so tests assert the status before they look at it.
        if (status == tarnex::kStatusSuccess && settings.ConvertTo == 0)
            part.Load(out);
        std::remove(ToNative(out).c_str());
        return status;
    }
};

TEST(Convert, AMillimetreRectangleBecomesInchesAtTheOrigin)
{
    Conversion c;
    c.settings.Units = 0;
    // 254 by 127 millimetres divided by 25.4 gives 10 by 5 inches, area 50, and the offset (100,
    // 50) must be gone.
    c.Box(100, 50, 354, 177);
    ASSERT_EQ(c.Run(), tarnex::kStatusSuccess);
    ASSERT_TRUE(c.part.Outline);
    // The bounds start inside out so that the first point sets all four. End points alone are
    // enough here, because in a closed contour the start of one element is the end of another.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    c.part.Outline->ForEachElement([&](const CVector& v, float, float) {
        minX = std::min(minX, v.X), minY = std::min(minY, v.Y), maxX = std::max(maxX, v.X), maxY = std::max(maxY, v.Y);
    });
    EXPECT_NEAR(minX, 0, 1e-5);
    EXPECT_NEAR(minY, 0, 1e-5);
    EXPECT_NEAR(maxX, 10, 1e-4);
    EXPECT_NEAR(maxY, 5, 1e-4);
    EXPECT_NEAR(c.part.Area, 50, 1e-3);
}

TEST(Convert, CollinearLinesJoinOnlyWhenAsked)
{
    for (int join : {1, 0}) {
        Conversion c;
        c.settings.Join = join;
        // The clean-up joins elements too, so it is off and the count depends on Join. The bottom
        // side is drawn in two halves meeting at (2, 0): joined they leave 4 elements, unjoined 5.
        c.settings.Cleanup = 0;
        c.Line(0, 0, 2, 0), c.Line(2, 0, 4, 0), c.Line(4, 0, 4, 3), c.Line(4, 3, 0, 3), c.Line(0, 3, 0, 0);
        ASSERT_EQ(c.Run(), tarnex::kStatusSuccess);
        EXPECT_EQ(c.part.Outline->VectorList.GetCount(), join ? 4 : 5);
    }
}

TEST(Convert, HolesAreFeaturesAndTheAreaIsNet)
{
    Conversion c;
    c.Circle(2, 5, 5);
    c.Circle(0.5, 5, 5);
    c.Box(6, 4.5, 6.5, 5.5);
    ASSERT_EQ(c.Run(), tarnex::kStatusSuccess);
    // The outline isn't counted among the features, hence 2. The outer circle has area 4 pi, the
    // round hole takes 0.25 pi and the 0.5 by 1 slot takes 0.5, which leaves about 11.281.
    EXPECT_EQ(c.part.Features.GetCount(), 2);
    EXPECT_NEAR(c.part.Area, double(tarnex::kPiSingle) * (4 - 0.25) - 0.5, 1e-3);
}

TEST(Convert, GapsWithinTheToleranceClose)
{
    Conversion c;
    c.settings.EndpointTol = 0.005f;
    // The last end misses the start by hypot(0.003, 0.001), about 0.0032, which is under 0.005.
    // The count of 4 shows that no short fifth element bridges the gap.
    c.Line(0, 0, 4, 0), c.Line(4, 0, 4, 3), c.Line(4, 3, 0, 3), c.Line(0, 3, 0.003, 0.001);
    ASSERT_EQ(c.Run(), tarnex::kStatusSuccess);
    EXPECT_EQ(c.part.Outline->VectorList.GetCount(), 4);
}

TEST(Convert, FailuresReturnTheirStatus)
{
    struct Case {
        // 0 nothing, 1 two squares apart, 2 only an open path (part), 3 the same as a sheet, 4 a
        // square as a sheet with no sheet writer handed in
        int what;
        int status;
        size_t questions;
    } cases[] = {{0, 136, 0}, {1, 423, 1}, {2, 138, 1}, {3, 138, 0}, {4, 276, 0}};
    for (const Case& k : cases) {
        Conversion c;
        // The squares stand 2 apart, so neither can be a hole in the other.
        if (k.what == 1)
            c.Box(0, 0, 1, 1), c.Box(3, 0, 4, 1);
        if (k.what == 2 || k.what == 3)
            c.Line(0, 0, 1, 0), c.Line(1, 0, 1, 1);
        if (k.what == 4)
            c.Box(0, 0, 1, 1);
        // Cases 3 and 4 run as sheets. Case 3 draws the same open path as case 2 and gets the same
        // status 138, but asks no question.
        c.settings.ConvertTo = k.what >= 3 ? 1 : 0;
        EXPECT_EQ(c.Run(), k.status) << k.what;
        EXPECT_EQ(c.questions.size(), k.questions) << k.what;
    }
}

// The distance of a point from a stored contour of lines and arcs.
double DistanceFromContour(const CPartFeature& f, double px, double py)
{
    double best = 1e30;
    f.ForEachElement([&](const CVector& v, float fx, float fy) {
        // The nearer of the element's two ends is the starting value; an arc keeps it when the
        // point lies outside its sweep.
        double d = std::min(std::hypot(px - fx, py - fy), std::hypot(px - v.X, py - v.Y));
        if (v.IsArc()) {
            const double a0 = std::atan2(fy - v.CY, fx - v.CX), a1 = std::atan2(v.Y - v.CY, v.X - v.CX);
            const double a = std::atan2(py - v.CY, px - v.CX);
            const double turn = 2 * std::numbers::pi;
            const bool ccw = v.G == kCounterClockwiseArc;
            // Differences of atan2 angles lie within one turn either way, so adding two turns
            // before fmod gives an angle from 0 up to one turn, measured in the arc's own
            // direction. Counter-clockwise from 170 to -170 degrees, -340 becomes 380 and then 20.
            const double sweep = std::fmod((ccw ? a1 - a0 : a0 - a1) + 2 * turn, turn);
            const double along = std::fmod((ccw ? a - a0 : a0 - a) + 2 * turn, turn);
            // Within the sweep the nearest point lies on the ray from the centre, so the distance
            // is the difference of the radii.
            if (along <= sweep)
                d = std::fabs(std::hypot(px - v.CX, py - v.CY) - std::hypot(fx - v.CX, fy - v.CY));
        } else {
            const double dx = v.X - fx, dy = v.Y - fy, len2 = dx * dx + dy * dy;
            // Clamping keeps the foot of the perpendicular on the segment. A line of zero length
            // uses 0 and so its start, which avoids a division by zero.
            const double t = len2 > 0 ? std::clamp(((px - fx) * dx + (py - fy) * dy) / len2, 0.0, 1.0) : 0.0;
            d = std::hypot(px - (fx + t * dx), py - (fy + t * dy));
        }
        best = std::min(best, d);
    });
    return best;
}

// An ellipse drawn as 800 short lines: the clean-up joins them into arcs, each of which must still
// pass within its tolerance of every corner it replaces, however many joins came before.
TEST(Convert, JoinedArcsStayWithinTheCleanUpToleranceOfTheDrawing)
{
    Conversion c;
    constexpr int kLines = 800;
    // The centre (3, 1.5) puts the lower left of the ellipse's bounds at (0, 0). Conversion moves
    // a part to the origin, so the stored contour can be compared with these corners without an
    // offset.
    auto corner = [](int i) {
        const double a = 2 * std::numbers::pi * i / kLines;
        return std::pair{3 * std::cos(a) + 3, 1.5 * std::sin(a) + 1.5};
    };
    for (int i = 0; i < kLines; ++i) {
        const auto [x0, y0] = corner(i);
        const auto [x1, y1] = corner(i + 1);
        c.Line(x0, y0, x1, y1);
    }
    ASSERT_EQ(c.Run(), tarnex::kStatusSuccess);
    ASSERT_TRUE(c.part.Outline);
    // Fewer than 80 elements must remain, otherwise the tolerance check below would pass without
    // much joining.
    EXPECT_LT(c.part.Outline->VectorList.GetCount(), kLines / 10);
    double worst = 0;
    for (int i = 0; i < kLines; ++i) {
        const auto [x, y] = corner(i);
        worst = std::max(worst, DistanceFromContour(*c.part.Outline, x, y));
    }
    // The extra 1e-5 allows for the contour's single-precision coordinates.
    EXPECT_LE(worst, c.settings.CleanUpTolerance + 1e-5);
    EXPECT_NEAR(c.part.Area, std::numbers::pi * 3 * 1.5, 0.01);
}

TEST(Convert, DuplicatesAreDroppedOnlyWithinOneProcess)
{
    for (int process : {0, 5}) {
        CCadFile f;
        CLayerItem* a = f.FindOrAddLayer(CString(u"A"));
        CLayerItem* b = f.FindOrAddLayer(CString(u"B"));
        b->Process = process;
        f.AddEntity(a)->SetLine(0, 0, 1, 0);
        // The same line drawn the other way round. With B in process 0 one segment remains, in
        // process 5 both do.
        f.AddEntity(b)->SetLine(1, 0, 0, 0);
        CadConvertContext context;
        CDxfConvert convert(context);
        convert.SetScale(1, 0.005);
        for (CEntityData* e : f.Entities)
            convert.AddSegment(e);
        EXPECT_EQ(convert.SegmentList().GetCount(), process == 0 ? 1 : 2);
    }
}

} // namespace

TEST(Convert, EndsWithinTheMergeDistanceShareAVertexAcrossCellBorders)
{
    CadConvertContext context;
    CDxfConvert convert(context);
    convert.SetScale(1, 0.005);
    const double d = 1e-4; // the merge distance at scale 1
    struct Case {
        tarnex::curves::Point2 first, second;
        bool shared;
    };
    // With borders at multiples of d, the first pair lies in columns 2 and 3 and is 0.9 d apart.
    // The second crosses a border in both axes at negative coordinates, 0.6 d each way and so
    // about 0.85 d apart. The third is 1.01 d apart, just out of reach.
    const Case cases[] = {
        {{3 * d - 1e-9, 5 * d}, {3 * d + 0.9 * d, 5 * d}, true},                      // across a border in x
        {{-7 * d + 1e-9, -2 * d - 1e-9}, {-7 * d - 0.6 * d, -2 * d + 0.6 * d}, true}, // diagonal
        {{10.0, 10.0}, {10.0 + 1.01 * d, 10.0}, false},
        {{1e20, -1e20}, {1e20, -1e20}, true}, // too far out for a cell
    };
    for (const Case& c : cases) {
        // FindVertex returns a vertex within reach or adds a new one. The cases share one
        // converter, so their points have to lie far from those of the other cases.
        const int a = convert.FindVertex(c.first);
        const int b = convert.FindVertex(c.second);
        EXPECT_EQ(a == b, c.shared) << c.first.x << "," << c.first.y;
    }
    // Of two vertices within reach in different cells, the earlier one is taken, as a search in
    // order would.
    const int early = convert.FindVertex({20 * d + 0.95 * d, 0});
    // This point is 1.9 d from the first and becomes a vertex of its own, while the point at 20 d
    // is 0.95 d from both.
    const int late = convert.FindVertex({20 * d - 0.95 * d, 0});
    ASSERT_NE(early, late);
    EXPECT_EQ(convert.FindVertex({20 * d, 0}), early);
    // Ordered comparisons with NaN are false, so such a point is never found within reach and gets
    // a vertex of its own.
    const double nan = std::nan("");
    EXPECT_NE(convert.FindVertex({nan, 0}), convert.FindVertex({nan, 0}));
}

TEST(Convert, ElementsAcrossAGapMeetAtTheirIntersection)
{
    // One corner of the box left open by less than the end-point tolerance, inside the walk and
    // where the contour closes: the corner is the lines' intersection, not either loose end.
    struct Case {
        double ax, ay, bx, by; // the gap's two ends near the corner (4, 0) or (0, 0)
        bool closing;
    } cases[] = {{3.998, 0, 4, 0.002, false}, {0, 0.002, 0.002, 0, true}};
    // Both gaps measure about 0.0028, within the tolerance of 0.005. In the second case the gap
    // sits between the last line and the first.
    for (const Case& k : cases) {
        Conversion c;
        c.settings.EndpointTol = 0.005f;
        c.settings.Join = 0;
        c.settings.Cleanup = 0;
        if (!k.closing)
            c.Line(0, 0, k.ax, k.ay), c.Line(k.bx, k.by, 4, 3), c.Line(4, 3, 0, 3), c.Line(0, 3, 0, 0);
        else
            c.Line(k.bx, k.by, 4, 0), c.Line(4, 0, 4, 3), c.Line(4, 3, 0, 3), c.Line(0, 3, k.ax, k.ay);
        ASSERT_EQ(c.Run(), tarnex::kStatusSuccess);
        ASSERT_TRUE(c.part.Outline);
        const CPartFeature& o = *c.part.Outline;
        ASSERT_EQ(o.VectorList.GetCount(), 4) << k.closing;
        const float corners[4][2] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
        // The allowance of 1e-5 is far below the 0.002 by which the loose ends miss the corner, so
        // a contour that stops at either of them fails.
        auto atCorner = [&](float x, float y) {
            for (const auto& p : corners)
                if (std::hypot(x - p[0], y - p[1]) < 1e-5f)
                    return true;
            return false;
        };
        // VectorList holds end points, so the contour's start is checked apart from them.
        EXPECT_TRUE(atCorner(o.X, o.Y)) << k.closing << ": start " << o.X << " " << o.Y;
        for (const CVector* v : o.VectorList)
            EXPECT_TRUE(atCorner(v->X, v->Y)) << k.closing << ": " << v->X << " " << v->Y;
    }
}

TEST(Convert, ALeadInCrossingItsHoleIsShortened)
{
    // A small hexagonal hole: the lead runs across it and out through a far side.
    Conversion c;
    // This circle spans 3 to 7 in both axes, so the move to the origin puts the hole's centre at
    // (2, 2).
    c.Circle(2, 5, 5);
    for (int i = 0; i < 6; ++i) {
        const double a = i * std::numbers::pi / 3, b = (i + 1) * std::numbers::pi / 3;
        c.Line(5 + 0.1 * std::cos(a), 5 + 0.1 * std::sin(a), 5 + 0.1 * std::cos(b), 5 + 0.1 * std::sin(b));
    }
    // The hexagon measures 0.2 across its corners, so a lead of 0.5 can't fit inside it.
    c.settings.Props.IntLead.LILength = 0.5f;
    c.settings.Props.IntLead.LIAngle = 90;
    ASSERT_EQ(c.Run(), tarnex::kStatusSuccess);
    ASSERT_EQ(c.part.Features.GetCount(), 1);
    const CPartFeature& hole = *c.part.Features.GetHead();
    // The lead would leave the hole through its far side; it now ends inside it.
    EXPECT_LT(hole.Lead.LeadInLength, 0.2f);
    // Within 0.1 of the centre means no farther out than the hexagon's corners.
    EXPECT_LT(std::hypot(hole.Lead.LeadInStartX - 2, hole.Lead.LeadInStartY - 2), 0.1f);
}
