#include "cad/CadRender.h"

#include "cad/CadEntityIndex.h"
#include "common/curves/Bulge.h"
#include "common/curves/Curve.h"
#include "common/curves/CurveMeasure.h"
#include "common/curves/LineSeg.h"
#include "config/LaserReg.h"
#include "platform/draw/DrawSurface.h"

#include <QImage>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <numbers>
#include <vector>

using namespace tarnex::curves;

namespace tarnex::cad {

namespace {

constexpr char16_t kCadItem[] = u"CAD  Files";
constexpr uint32_t kEndpointRed = draw::Rgb(255, 0, 0);
// Entities within this many logical units of the visible area are drawn.
constexpr int kCullMargin = 4;

// Inlined: every point of a paint is mapped here.
[[gnu::always_inline]] inline QPoint Map(const CTransform2D& t, double x, double y)
{
    int32_t lx = 0, ly = 0;
    t.ApplyRounded(x, y, lx, ly);
    return QPoint(lx, ly);
}

bool Misses(const CTransform2D& t, const Box2& box, const QRect& visible)
{
    if (visible.isEmpty())
        return false;
    const QPoint a = Map(t, box.xmin, box.ymin), b = Map(t, box.xmax, box.ymax);
    const int x0 = std::min(a.x(), b.x()) - kCullMargin, x1 = std::max(a.x(), b.x()) + kCullMargin;
    const int y0 = std::min(a.y(), b.y()) - kCullMargin, y1 = std::max(a.y(), b.y()) + kCullMargin;
    return x1 < visible.left() || x0 > visible.right() || y1 < visible.top() || y0 > visible.bottom();
}

bool On(const CLayerItem* layer) { return !layer || layer->Flag; }

// The point of a line or an arc at a parameter where its data's own end lies, without the
// general evaluation, which gives exactly that end there (at 2 an arc's complement ends where the
// arc starts); false for any other parameter or curve.
[[gnu::always_inline]] inline bool DataEnd(const Curve* c, double t, Point2& p)
{
    if (c->kind == CURVE_LINE) {
        const auto* line = static_cast<const LineSeg*>(c->data);
        if (!line || (t != 0 && t != 1))
            return false;
        p = t == 0 ? line->p0 : line->p1;
        return true;
    }
    const auto* arc = c->kind == CURVE_ARC ? static_cast<const BulgeArc*>(c->data) : nullptr;
    // A complement's bulge of a nearly straight arc is too large for the evaluation to come out.
    if (!arc || arc->degenerate || (t != 0 && t != 1 && (t != 2 || !(std::fabs(arc->bulge) > 1e-6))))
        return false;
    p = t == 1 ? Point2{arc->x1, arc->y1} : Point2{arc->x0, arc->y0};
    return true;
}

// Chords need not be finer than half a pixel: a finer chord lights the same pixels.
constexpr double kPixelChord = 0.5;
constexpr int kMaxArcSegments = 20000;

// Walks the drawing as it is drawn, whatever draws it: a pass per pen (entities unselected, then
// selected; then the texts' strokes alike when shown), each entity culled against the visible
// area, lines and arcs in logical units, an arc as chords within the tolerance. The sink hears
// Pass(colour) at the start of a pass, Line(a, b) and Chords(points, count) for what it draws, and
// EndPass(ends) with the logical end points the pass marks (none unless endpoints are shown).
template <class Sink> class CWalker {
public:
    CWalker(Sink& sink, const CTransform2D& t, const CCadDrawOptions& options, double chord, double pixelsPerModel)
        : sink_(sink), t_(t), options_(options), chord_(chord)
    {
        tolerance_ = pixelsPerModel > 0 ? std::max(chord_, kPixelChord / pixelsPerModel) : chord_;
        pixelsPerModel_ = pixelsPerModel > 0 ? pixelsPerModel : 0;
        // Without a turn or a mirror the visible area, a unit wider than the cull's margin for the
        // rounding, is a box in model units too: a box that misses it is left at one comparison,
        // before the exact test through the transform.
        const QRect& v = options_.Visible;
        modelCull_ = !v.isEmpty() && t_.Angle() == 0 && !t_.Mirror() && t_.Scale() > 0;
        // Neither turned nor mirrored, the transform of a point is its shift and scale alone.
        axial_ = modelCull_ && t_.Cosine() == 1 && t_.Sine() == 0;
        if (modelCull_) {
            const double s = t_.Scale(), m = kCullMargin + 1;
            modelVisible_ = {(v.left() - m) / s - t_.OffsetX(), (v.top() - m) / s - t_.OffsetY(),
                             (v.right() + m) / s - t_.OffsetX(), (v.bottom() + m) / s - t_.OffsetY()};
            // A box within the area a unit narrower is seen for sure, without the exact test.
            modelInside_ = {(v.left() + 1) / s - t_.OffsetX(), (v.top() + 1) / s - t_.OffsetY(),
                            (v.right() - 1) / s - t_.OffsetX(), (v.bottom() - 1) / s - t_.OffsetY()};
        }
    }

    void Run(const CCadFile& drawing, const CCadPens& pens)
    {
        // The index finds the entities that may meet the visible area, in the drawing's order;
        // each is then tested as every entity is, so that the same entities are drawn.
        const CCadEntityIndex* index = options_.Index;
        // An area that holds the whole drawing would find every entity.
        const draw::CBox area{modelVisible_[0], modelVisible_[1], modelVisible_[2], modelVisible_[3]};
        const bool indexed = index && modelCull_ && index->Size() == size_t(drawing.Entities.GetCount()) &&
                             !area.Contains(index->Bounds());
        if (indexed)
            index->Query(area, found_);
        // The pass of unselected entities keeps the selected ones shown for the next, which then
        // walks only those.
        selected_.clear();
        const auto pass = [this, &pens](int selected, const auto& entities) {
            if (pens.Printer && !selected)
                return;
            sink_.Pass(pens.Printer ? 0 : (selected ? pens.Selected : pens.Unselected));
            for (const CEntityData* e : entities) {
                if (!On(e->Layer))
                    continue;
                if ((e->Selected != 0) == bool(selected))
                    Entity(*e);
                else if (!selected)
                    selected_.push_back(e);
            }
            EndPass();
        };
        const auto passes = [&](const auto& entities) {
            pass(0, entities);
            // On paper only the second pass draws, all of them.
            if (pens.Printer)
                pass(1, entities);
            else
                pass(1, selected_);
        };
        if (indexed)
            passes(found_);
        else
            passes(drawing.Entities);
        if (!options_.ShowText || drawing.Texts.IsEmpty())
            return;
        for (int selected : {0, 1}) {
            if (pens.Printer && !selected)
                continue;
            sink_.Pass(pens.Printer ? 0 : (selected ? pens.TextSelected : pens.TextUnselected));
            for (const CTextEntity* text : drawing.Texts) {
                if (!On(text->Layer) || (text->Selected != 0) != bool(selected))
                    continue;
                for (const CPolyline* stroke : text->Strokes)
                    for (const CEntityData* segment : stroke->Segments)
                        Entity(*segment);
            }
            EndPass();
        }
    }

private:
    void EndPass()
    {
        sink_.EndPass(ends_);
        ends_.clear();
    }

    void Entity(const CEntityData& e)
    {
        const Curve* c = e.Geometry.get();
        if (!c)
            return;
        if (modelCull_ && (c->box.xmax < modelVisible_[0] || c->box.xmin > modelVisible_[2] ||
                           c->box.ymax < modelVisible_[1] || c->box.ymin > modelVisible_[3]))
            return;
        const bool inside = modelCull_ && c->box.xmin >= modelInside_[0] && c->box.xmax <= modelInside_[2] &&
                            c->box.ymin >= modelInside_[1] && c->box.ymax <= modelInside_[3];
        if (!inside && Misses(t_, c->box, options_.Visible))
            return;
        // A point of an entity seen for sure is finite, where the transform's turn of nothing
        // gives it unchanged.
        shiftOnly_ = inside && axial_;
        Point2 s, en;
        if (!DataEnd(c, c->start.t, s))
            CurveStartPoint(c, &s);
        if (!DataEnd(c, c->end.t, en))
            CurveEndPoint(c, &en);
        if (c->kind == CURVE_LINE) {
            sink_.Line(MapPoint(s.x, s.y), MapPoint(en.x, en.y));
        } else if (c->kind == CURVE_ARC && Small(c->box)) {
            BoxOf(c->box);
        } else if (c->kind == CURVE_ARC) {
            Point2 centre;
            int direction = 1;
            const auto* arc = static_cast<const BulgeArc*>(c->data);
            if (arc && !arc->degenerate) {
                BulgeArcCenter(*arc, &centre);
                direction = BulgeArcDirection(*arc);
            } else {
                ArcCurveCenter(c, &centre);
                ArcCurveDirection(c, &direction);
            }
            Arc(s, centre, en, direction == 1);
        } else {
            return;
        }
        if (options_.ShowEndpoints) {
            ends_.push_back(MapPoint(s.x, s.y));
            ends_.push_back(MapPoint(en.x, en.y));
        }
    }

    // The entity's point in logical units.
    [[gnu::always_inline]] QPoint MapPoint(double x, double y) const
    {
        if (!shiftOnly_)
            return Map(t_, x, y);
        const double lx = t_.Scale() * (x + t_.OffsetX()), ly = t_.Scale() * (y + t_.OffsetY());
        // Well within the integers' range the rounding needs none of its tests.
        if (!(std::fabs(lx) < kNear && std::fabs(ly) < kNear))
            return QPoint(RoundHalfAway(lx), RoundHalfAway(ly));
        return NearPoint(lx, ly);
    }

    // A logical point well within the integers' range, rounded half away from zero.
    [[gnu::always_inline]] static QPoint NearPoint(double lx, double ly)
    {
        return QPoint(int(lx + std::copysign(0.5, lx)), int(ly + std::copysign(0.5, ly)));
    }

    // The cosine and sine of an arc's step. A whole turn's step (`turn` 1 counter-clockwise, 2
    // clockwise) depends on its count alone: a drawing's circles share a few dozen counts.
    void TurnOf(double angle, int segments, int turn, double& cs, double& sn)
    {
        if (turn == 0 || segments >= kKeptTurns) {
            cs = std::cos(angle);
            sn = std::sin(angle);
            return;
        }
        CTurn& kept = turns_[size_t(turn - 1)][size_t(segments)];
        if (!kept.Known)
            kept = {std::cos(angle), std::sin(angle), true};
        cs = kept.Cos;
        sn = kept.Sin;
    }

    // Whether the box spans fewer than the box threshold's pixels both ways.
    bool Small(const Box2& box) const
    {
        return (box.xmax - box.xmin) * pixelsPerModel_ < draw::kBoxPixels &&
               (box.ymax - box.ymin) * pixelsPerModel_ < draw::kBoxPixels;
    }

    // The box's outline in logical units, or its point when its corners meet.
    void BoxOf(const Box2& box)
    {
        const QPoint a = MapPoint(box.xmin, box.ymin), b = MapPoint(box.xmax, box.ymax);
        if (a == b) {
            sink_.Line(a, a);
            return;
        }
        const QPoint outline[] = {a, QPoint(b.x(), a.y()), b, QPoint(a.x(), b.y()), a};
        sink_.Chords(outline, 5);
    }

    // The chords of an arc of radius (dx, dy) and the sweep: as many as the sweep holds of the
    // angle a chord within the tolerance spans, 2 acos(1 - tolerance / r). Worked out first by a
    // square root and a series, which come within a few parts in 10^12 of the library's hypot and
    // acos (and its rounding of 1 - tolerance / r is taken as it comes); only where that leaves
    // the whole count in doubt are the library's used. They cost most of an arc's paint.
    int Segments(double dx, double dy, double sweep) const
    {
        if (const int sure = SureSegments(dx, dy, sweep, 0))
            return sure;
        const double r = std::hypot(dx, dy);
        if (r > tolerance_ && std::isfinite(sweep) && std::isfinite(r))
            return std::clamp(int(std::ceil(sweep / (2 * std::acos(1 - tolerance_ / r)))), 1, kMaxArcSegments);
        return 1;
    }

    // The count from the series where it is sure, for a sweep known within `sweepDoubt` of its
    // share; none where the whole count is in doubt.
    int SureSegments(double dx, double dy, double sweep, double sweepDoubt) const
    {
        const double r2 = dx * dx + dy * dy;
        if (std::isfinite(sweep) && std::isfinite(r2) && r2 > 0) {
            const double r = std::sqrt(r2);
            // acos(a) = 2 asin(w), w = sqrt((1 - a) / 2), and 1 - a is exact for a near 1.
            const double a = 1 - tolerance_ / r, z = 1 - a;
            if (a >= 0.875 && z > 0) {
                const double w2 = z / 2, w = std::sqrt(w2);
                // asin(w) / w to the ninth term; the rest is below 10^-12 of it for w up to 1/4.
                constexpr double c[] = {1.0,         1.0 / 6,       3.0 / 40,      5.0 / 112,      35.0 / 1152,
                                        63.0 / 2816, 231.0 / 13312, 143.0 / 10240, 6435.0 / 557056};
                double series = c[8];
                for (int k = 7; k >= 0; --k)
                    series = series * w2 + c[k];
                const double count = sweep / (4 * w * series);
                // Doubt from the series and the two roots, and from a radius a unit apart in its
                // last place moving 1 - tolerance / r a unit in its own.
                const double doubt = count * (1e-10 + 4e-16 / z + sweepDoubt);
                const double low = std::ceil(count - doubt), high = std::ceil(count + doubt);
                if (low == high && high < kMaxArcSegments)
                    return std::max(1, int(high));
            }
        }
        return 0;
    }

    // The arc as chords through the transform, each within the tolerance of the arc, joining its
    // logical points with repeated points left out. Start and end within the drawing's
    // tolerance of each other make the full circle.
    void Arc(const Point2& s, const Point2& centre, const Point2& e, bool counterClockwise)
    {
        double sweep = 2 * std::numbers::pi;
        if (std::fabs(s.x - e.x) >= chord_ || std::fabs(s.y - e.y) >= chord_) {
            if (shiftOnly_ && NearArc(s, centre, e, counterClockwise))
                return;
            const double a0 = std::atan2(s.y - centre.y, s.x - centre.x);
            const double a1 = std::atan2(e.y - centre.y, e.x - centre.x);
            sweep = counterClockwise ? a1 - a0 : a0 - a1;
            while (sweep <= 0)
                sweep += 2 * std::numbers::pi;
        }
        const int segments = Segments(s.x - centre.x, s.y - centre.y, sweep);
        QPoint* const points = ArcStart(s, segments);
        size_t count = 1;
        const double angle = (counterClockwise ? sweep : -sweep) / segments;
        double cs = 0, sn = 0;
        TurnOf(angle, segments, sweep == 2 * std::numbers::pi ? (counterClockwise ? 1 : 2) : 0, cs, sn);
        double dx = s.x - centre.x, dy = s.y - centre.y;
        // Each point shifted and scaled as MapPoint does it, the transform's values held here
        // (a point written could be any of them to the compiler), and rounded without the range's
        // tests where the whole circle maps well within it.
        const double scale = t_.Scale(), ox = t_.OffsetX(), oy = t_.OffsetY();
        const double reach = 2 * scale * std::sqrt(dx * dx + dy * dy) + 2;
        if (shiftOnly_ && std::fabs(scale * (centre.x + ox)) + reach < kNear &&
            std::fabs(scale * (centre.y + oy)) + reach < kNear) {
            for (int i = 1; i < segments; ++i) {
                double lx = 0, ly = 0;
                const QPoint p = NextChordPoint(dx, dy, cs, sn, centre, scale, ox, oy, lx, ly);
                if (p != points[count - 1])
                    points[count++] = p;
            }
        } else {
            for (int i = 1; i < segments; ++i) {
                const double nx = dx * cs - dy * sn;
                dy = dx * sn + dy * cs;
                dx = nx;
                const QPoint p = MapPoint(centre.x + dx, centre.y + dy);
                if (p != points[count - 1])
                    points[count++] = p;
            }
        }
        ArcEnd(points, count, sweep == 2 * std::numbers::pi ? points[0] : MapPoint(e.x, e.y));
    }

    // The next chord point of an arc well within the integers' range: (dx, dy) from the centre
    // turned by the step's cosine and sine, shifted and scaled as MapPoint does it (`lx`, `ly`),
    // and rounded.
    [[gnu::always_inline]] static QPoint NextChordPoint(double& dx, double& dy, double cs, double sn,
                                                        const Point2& centre, double scale, double ox, double oy,
                                                        double& lx, double& ly)
    {
        const double nx = dx * cs - dy * sn;
        dy = dx * sn + dy * cs;
        dx = nx;
        lx = scale * ((centre.x + dx) + ox);
        ly = scale * ((centre.y + dy) + oy);
        return NearPoint(lx, ly);
    }

    // The chord points' buffer with room for `segments` chords (each adds a point at most), written
    // in place; its first point is the arc's start.
    QPoint* ArcStart(const Point2& s, int segments)
    {
        if (points_.size() < size_t(segments) + 1)
            points_.resize(size_t(segments) + 1);
        points_[0] = MapPoint(s.x, s.y);
        return points_.data();
    }

    // The arc's end after its chords, left out where the last chord already ends on it, and the
    // chords drawn.
    void ArcEnd(QPoint* points, size_t count, QPoint end)
    {
        if (end != points[count - 1] || count == 1)
            points[count++] = end;
        sink_.Chords(points, count);
    }

    // An arc of an entity seen for sure, its sweep from one angle of a series rather than the
    // library's two arctangents, drawn when every chord point it gives rounds as the exact sweep's
    // would: each point stands clear of a rounding's edge by more than the two sweeps' points can
    // lie apart. False, drawing nothing, where that is not sure (the count or a point in doubt, a
    // sweep at the edge of nothing or a whole turn, a point far out).
    bool NearArc(const Point2& s, const Point2& centre, const Point2& e, bool counterClockwise)
    {
        const double ux = s.x - centre.x, uy = s.y - centre.y, vx = e.x - centre.x, vy = e.y - centre.y;
        const double cross = ux * vy - uy * vx, dot = ux * vx + uy * vy;
        if (!(std::fabs(cross) < kNear * kNear && std::fabs(dot) < kNear * kNear))
            return false;
        const double sweep = TurnAngle(dot, counterClockwise ? cross : -cross);
        constexpr double kEdge = 1e-6;
        if (!(sweep > kEdge && sweep < 2 * std::numbers::pi - kEdge))
            return false;
        int segments = SureSegments(ux, uy, sweep, 2 * kSweepDoubt / sweep);
        if (segments == 0) {
            // Where the series is not sure, the library's chord angle, the same for both sweeps,
            // counts them both alike unless a whole count lies between them.
            const double radius = std::hypot(ux, uy);
            if (!(radius > tolerance_)) {
                segments = 1;
            } else {
                const double chordAngle = 2 * std::acos(1 - tolerance_ / radius);
                const double low = std::ceil((sweep - kSweepDoubt) / chordAngle);
                const double high = std::ceil((sweep + kSweepDoubt) / chordAngle);
                if (!(low == high && high < kMaxArcSegments))
                    return false;
                segments = std::max(1, int(high));
            }
        }
        const double scale = t_.Scale(), ox = t_.OffsetX(), oy = t_.OffsetY();
        const double r = std::sqrt(ux * ux + uy * uy), reach = 2 * scale * r + 2;
        if (!(std::fabs(scale * (centre.x + ox)) + reach < kNear && std::fabs(scale * (centre.y + oy)) + reach < kNear))
            return false;
        // How far a point may lie from the exact sweep's, in pixels: the step's cosine and sine
        // apart by the sweep's doubt over the count and their roundings, taken over every step,
        // and the roundings of the shift and scale (a unit in the last place of each sum, twice).
        constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
        const double step = kSweepDoubt / segments + 4e-15;
        const double apart =
            scale *
            (segments * r * (2 * step + 8 * kEpsilon) +
             8 * kEpsilon * (std::fabs(centre.x) + std::fabs(centre.y) + std::fabs(ox) + std::fabs(oy) + 2 * r));
        const double clear = 0.5 - 2 * apart - 1e-9;
        QPoint* const points = ArcStart(s, segments);
        size_t count = 1;
        const double angle = (counterClockwise ? sweep : -sweep) / segments;
        double cs = 0, sn = 0;
        StepOf(angle, cs, sn);
        double dx = ux, dy = uy, worst = 0;
        for (int i = 1; i < segments; ++i) {
            double lx = 0, ly = 0;
            const QPoint p = NextChordPoint(dx, dy, cs, sn, centre, scale, ox, oy, lx, ly);
            worst = std::max(worst, std::max(std::fabs(lx - p.x()), std::fabs(ly - p.y())));
            if (p != points[count - 1])
                points[count++] = p;
        }
        if (!(worst < clear))
            return false;
        ArcEnd(points, count, MapPoint(e.x, e.y));
        return true;
    }

    // The cosine and sine of a step from their series within 1e-15 up to a radian, and the
    // library's beyond.
    static void StepOf(double angle, double& cs, double& sn)
    {
        if (!(std::fabs(angle) <= 1)) {
            cs = std::cos(angle);
            sn = std::sin(angle);
            return;
        }
        // By Horner's rule in the square to the sixteenth and seventeenth powers; the terms left
        // out are below 2e-16.
        static constexpr double kCos[] = {1.0 / 20922789888000,
                                          -1.0 / 87178291200,
                                          1.0 / 479001600,
                                          -1.0 / 3628800,
                                          1.0 / 40320,
                                          -1.0 / 720,
                                          1.0 / 24,
                                          -1.0 / 2,
                                          1};
        static constexpr double kSin[] = {1.0 / 355687428096000,
                                          -1.0 / 1307674368000,
                                          1.0 / 6227020800,
                                          -1.0 / 39916800,
                                          1.0 / 362880,
                                          -1.0 / 5040,
                                          1.0 / 120,
                                          -1.0 / 6,
                                          1};
        const double a2 = angle * angle;
        double c = kCos[0], s = kSin[0];
        for (size_t k = 1; k < std::size(kCos); ++k) {
            c = c * a2 + kCos[k];
            s = s * a2 + kSin[k];
        }
        cs = c;
        sn = angle * s;
    }

    // How far the sweep from TurnAngle may lie from the library's: the series within 3e-14, the
    // library's arctangents within a few units in their last place, with room to spare.
    static constexpr double kSweepDoubt = 1e-12;

    // The angle of (x, y) counter-clockwise from the x axis in [0, 2 pi], within 1e-13 of the
    // exact one: the arctangent of the smaller side over the larger, or of a quarter turn's
    // complement past tan(pi / 8), from a series in its square fitted to 3e-14; nothing for nothing.
    static double TurnAngle(double x, double y)
    {
        const double ax = std::fabs(x), ay = std::fabs(y);
        const double low = std::min(ax, ay), high = std::max(ax, ay);
        if (!(high > 0))
            return 0;
        constexpr double kTanEighth = 0.41421356237309503;
        const bool past = low > kTanEighth * high;
        const double z = past ? (low - high) / (low + high) : low / high, w = z * z;
        constexpr double c[] = {0.030660553362531068, -0.058743839156979755, 0.07563671793605889,
                                -0.09078387777920731, 0.11110384726094209,   -0.14285690410969262,
                                0.19999999604639704,  -0.3333333333080158,   0.9999999999999732};
        double series = c[0];
        for (size_t k = 1; k < std::size(c); ++k)
            series = series * w + c[k];
        double a = z * series + (past ? std::numbers::pi / 4 : 0);
        if (ay > ax)
            a = std::numbers::pi / 2 - a;
        if (x < 0)
            a = std::numbers::pi - a;
        if (y < 0)
            a = 2 * std::numbers::pi - a;
        return a;
    }

    Sink& sink_;
    const CTransform2D& t_;
    const CCadDrawOptions& options_;
    double chord_;
    double tolerance_ = 0;
    double pixelsPerModel_ = 0;
    bool modelCull_ = false;
    bool axial_ = false;
    // The entity drawn now is seen for sure and the transform only shifts and scales.
    bool shiftOnly_ = false;
    static constexpr int kKeptTurns = 1024;
    static constexpr double kNear = 1e9;
    struct CTurn {
        double Cos = 0, Sin = 0;
        bool Known = false;
    };
    std::array<std::vector<CTurn>, 2> turns_{std::vector<CTurn>(kKeptTurns), std::vector<CTurn>(kKeptTurns)};
    // The visible area in model units: minimum x and y, maximum x and y.
    std::array<double, 4> modelVisible_{};
    std::array<double, 4> modelInside_{};
    std::vector<QPoint> ends_;
    std::vector<QPoint> points_;
    std::vector<const CEntityData*> found_;
    std::vector<const CEntityData*> selected_;
};

// Device pixels per model unit: the transform's logical units times the mapping's pixels.
double PixelsPerModel(const CTransform2D& t, const QTransform& toDevice)
{
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    t.Apply(0, 0, x0, y0);
    t.Apply(1, 0, x1, y1);
    const QPointF d = toDevice.map(QPointF(1000, 0)) - toDevice.map(QPointF(0, 0));
    return std::hypot(x1 - x0, y1 - y0) * std::hypot(d.x(), d.y()) / 1000;
}

// Draws through the drawing surface: lines gathered and drawn in batches, arcs as polylines, end
// markers as squares five pixels wide.
class CSurfaceSink {
public:
    CSurfaceSink(draw::CDrawSurface& dc, const CCadPens& pens, double pixelsPerLogical, bool apart)
        : dc_(dc), printer_(pens.Printer), pixelsPerLogical_(pixelsPerLogical), apart_(apart)
    {}
    void Pass(uint32_t colour) { dc_.SelectPen({draw::PenStyle::Solid, printer_ ? 0 : 1, colour}); }
    void Line(QPoint a, QPoint b)
    {
        lines_.push_back(a);
        lines_.push_back(b);
        if (lines_.size() >= kLineBatch)
            Flush();
    }
    void Chords(const QPoint* points, size_t count)
    {
        if (count == 2) {
            Line(points[0], points[1]);
            return;
        }
        // Lines drawn apart are drawn in the order given.
        if (apart_ && !lines_.empty())
            Flush();
        dc_.Polyline(points, count);
    }
    void EndPass(const std::vector<QPoint>& ends)
    {
        Flush();
        if (ends.empty() || !(pixelsPerLogical_ > 0))
            return;
        // Five pixels across: the rectangle holds both corners, so it is 2 * half + 1 units wide.
        const int half = std::max(0, int(std::floor((kMarkerPixels / pixelsPerLogical_ - 1) / 2)));
        const draw::CPen pen = dc_.SelectPen({draw::PenStyle::Null, 1, kEndpointRed});
        const draw::CBrush brush = dc_.SelectBrush({draw::BrushStyle::Solid, kEndpointRed});
        for (const QPoint& p : ends)
            dc_.Rectangle(p - QPoint(half, half), p + QPoint(half, half));
        dc_.SelectPen(pen);
        dc_.SelectBrush(brush);
    }

private:
    void Flush()
    {
        dc_.Lines(lines_.data(), lines_.size(), apart_);
        lines_.clear();
    }
    static constexpr size_t kLineBatch = 16384;
    static constexpr double kMarkerPixels = 5;

    draw::CDrawSurface& dc_;
    bool printer_;
    double pixelsPerLogical_;
    bool apart_;
    std::vector<QPoint> lines_; // pairs of ends
};

// Writes the pixels of one-pixel lines and the end markers straight into a 32-bit picture.
class CRasterSink {
public:
    CRasterSink(QImage& image, const QTransform& toPixels)
        : bits_(reinterpret_cast<uint32_t*>(image.bits())), stride_(int(image.bytesPerLine() / 4)),
          width_(image.width()), height_(image.height()), toPixels_(toPixels)
    {}
    void Pass(uint32_t colour)
    {
        // A COLORREF (0x00BBGGRR) as an opaque 32-bit pixel (0xAARRGGBB).
        colour_ = 0xFF000000u | (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
    }
    void Line(QPoint a, QPoint b) { Segment(toPixels_.map(QPointF(a)), toPixels_.map(QPointF(b))); }
    void Chords(const QPoint* points, size_t count)
    {
        QPointF last = toPixels_.map(QPointF(points[0]));
        for (size_t i = 1; i < count; ++i) {
            const QPointF next = toPixels_.map(QPointF(points[i]));
            Segment(last, next);
            last = next;
        }
    }
    void EndPass(const std::vector<QPoint>& ends)
    {
        const uint32_t red = 0xFFFF0000u;
        for (const QPoint& p : ends) {
            const QPointF d = toPixels_.map(QPointF(p));
            if (!std::isfinite(d.x()) || !std::isfinite(d.y()) || std::fabs(d.x()) > 1e9 || std::fabs(d.y()) > 1e9)
                continue;
            const int cx = int(std::floor(d.x() + 0.5)), cy = int(std::floor(d.y() + 0.5));
            for (int y = std::max(0, cy - 2); y <= std::min(height_ - 1, cy + 2); ++y)
                for (int x = std::max(0, cx - 2); x <= std::min(width_ - 1, cx + 2); ++x)
                    bits_[y * stride_ + x] = red;
        }
    }

private:
    // Clips the segment to the picture (Liang-Barsky) and steps along its longer axis.
    void Segment(QPointF a, QPointF b)
    {
        double t0 = 0, t1 = 1;
        const double dx = b.x() - a.x(), dy = b.y() - a.y();
        const auto clip = [&](double p, double q) {
            if (p == 0)
                return q >= 0;
            const double r = q / p;
            if (p < 0) {
                if (r > t1)
                    return false;
                t0 = std::max(t0, r);
            } else {
                if (r < t0)
                    return false;
                t1 = std::min(t1, r);
            }
            return true;
        };
        const double lo = -0.5, hiX = width_ - 0.5, hiY = height_ - 0.5;
        if (!std::isfinite(dx) || !std::isfinite(dy) || !clip(-dx, a.x() - lo) || !clip(dx, hiX - a.x()) ||
            !clip(-dy, a.y() - lo) || !clip(dy, hiY - a.y()))
            return;
        int x0 = int(std::floor(a.x() + t0 * dx + 0.5)), y0 = int(std::floor(a.y() + t0 * dy + 0.5));
        const int x1 = int(std::floor(a.x() + t1 * dx + 0.5)), y1 = int(std::floor(a.y() + t1 * dy + 0.5));
        const int ax = std::abs(x1 - x0), ay = std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int error = ax - ay;
        for (;;) {
            if (x0 >= 0 && x0 < width_ && y0 >= 0 && y0 < height_)
                bits_[y0 * stride_ + x0] = colour_;
            if (x0 == x1 && y0 == y1)
                break;
            const int twice = 2 * error;
            if (twice > -ay) {
                error -= ay;
                x0 += sx;
            }
            if (twice < ax) {
                error += ax;
                y0 += sy;
            }
        }
    }

    uint32_t* bits_;
    int stride_, width_, height_;
    QTransform toPixels_;
    uint32_t colour_ = 0xFF000000u;
};

double ChordOf(const CCadFile& drawing) { return drawing.Inch ? 0.0001 : 0.00254; }

} // namespace

CCadPens CCadPens::Screen(const CLaserReg& settings)
{
    CCadPens p;
    const CString item(kCadItem);
    p.Selected = settings.GetColor(item, CString(), 1);
    p.Unselected = settings.GetColor(item, CString(u"CAD  Entity Unselect"), 0);
    p.TextSelected = settings.GetColor(item, CString(u"CAD  Text"), 0);
    p.TextUnselected = settings.GetColor(item, CString(u"CAD  Text Unselect"), 0);
    return p;
}

CCadPens CCadPens::Paper()
{
    CCadPens p;
    p.Printer = true;
    return p;
}

uint32_t CadBackground(const CLaserReg& settings) { return settings.GetColor(CString(kCadItem), CString(), 2); }

QTransform SurfaceMapping(const draw::CDrawSurface& dc)
{
    const QPointF o = dc.ToDevice(QPoint(0, 0));
    const QPointF x = (dc.ToDevice(QPoint(1000, 0)) - o) / 1000, y = (dc.ToDevice(QPoint(0, 1000)) - o) / 1000;
    return QTransform(x.x(), x.y(), y.x(), y.y(), o.x(), o.y());
}

void DrawCadDrawing(draw::CDrawSurface& dc, const CCadFile& drawing, const CCadPens& pens,
                    const CCadDrawOptions& options)
{
    const draw::CPen callersPen = dc.Pen();
    const draw::CBrush callersBrush = dc.SelectBrush({draw::BrushStyle::Null, 0});
    const QTransform toDevice = SurfaceMapping(dc);
    const QPointF unit = toDevice.map(QPointF(1000, 0)) - toDevice.map(QPointF(0, 0));
    // A line drawn in a batch after another may light a pixel more where it turns back from it,
    // as the painter's do; so when the visible area culls, each line is drawn on its own: which
    // lines a piece of the picture culls must not change the pixels of those it draws.
    CSurfaceSink sink(dc, pens, std::hypot(unit.x(), unit.y()) / 1000, !options.Visible.isEmpty());
    CWalker<CSurfaceSink> walker(sink, dc.Transform(), options, ChordOf(drawing),
                                 PixelsPerModel(dc.Transform(), toDevice));
    walker.Run(drawing, pens);
    dc.SelectPen(callersPen);
    dc.SelectBrush(callersBrush);
}

bool RasteriseCadDrawing(QImage& image, const CTransform2D& modelToLogical, const QTransform& logicalToPixels,
                         const CCadFile& drawing, const CCadPens& pens, const CCadDrawOptions& options)
{
    const QImage::Format f = image.format();
    if (image.isNull() ||
        (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied))
        return false;
    CRasterSink sink(image, logicalToPixels);
    CWalker<CRasterSink> walker(sink, modelToLogical, options, ChordOf(drawing),
                                PixelsPerModel(modelToLogical, logicalToPixels));
    walker.Run(drawing, pens);
    return true;
}

} // namespace tarnex::cad
