#include "cad/CadRender.h"

#include "common/curves/Curve.h"
#include "common/curves/CurveMeasure.h"
#include "config/LaserReg.h"
#include "platform/draw/ArcDraw.h"
#include "platform/draw/DrawSurface.h"

#include <algorithm>
#include <vector>

using namespace tarnex::curves;

namespace tarnex::cad {

namespace {

constexpr char16_t kCadItem[] = u"CAD  Files";
constexpr uint32_t kEndpointRed = draw::Rgb(255, 0, 0);
// Entities within this many logical units of the visible area are drawn.
constexpr int kCullMargin = 4;

QPoint Map(const CTransform2D& t, double x, double y)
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

class CPainterRun {
public:
    CPainterRun(draw::CDrawSurface& dc, const CCadDrawOptions& options, double chord)
        : dc_(dc), t_(dc.Transform()), options_(options), chord_(chord)
    {}

    void Entity(const CEntityData& e)
    {
        const Curve* c = e.Geometry.get();
        if (!c || Misses(t_, c->box, options_.Visible))
            return;
        Point2 s, en;
        CurveStartPoint(c, &s);
        CurveEndPoint(c, &en);
        if (c->kind == CURVE_LINE) {
            dc_.MoveTo(Map(t_, s.x, s.y));
            dc_.LineTo(Map(t_, en.x, en.y));
        } else if (c->kind == CURVE_ARC) {
            Point2 centre;
            int direction = 1;
            ArcCurveCenter(c, &centre);
            ArcCurveDirection(c, &direction);
            draw::CArcDraw::DrawArc(dc_, s.x, s.y, centre.x, centre.y, en.x, en.y, t_, direction == 1 ? 1 : 0, chord_);
        } else {
            return;
        }
        if (options_.ShowEndpoints) {
            ends_.push_back(Map(t_, s.x, s.y));
            ends_.push_back(Map(t_, en.x, en.y));
        }
    }

    // The end markers go on top of every line of the pass.
    void Markers()
    {
        if (ends_.empty())
            return;
        const draw::CPen pen = dc_.SelectPen({draw::PenStyle::Null, 1, kEndpointRed});
        const draw::CBrush brush = dc_.SelectBrush({draw::BrushStyle::Solid, kEndpointRed});
        for (const QPoint& p : ends_)
            dc_.Rectangle(p + QPoint(-2, -2), p + QPoint(3, 3));
        dc_.SelectPen(pen);
        dc_.SelectBrush(brush);
        ends_.clear();
    }

private:
    draw::CDrawSurface& dc_;
    CTransform2D t_;
    const CCadDrawOptions& options_;
    double chord_;
    std::vector<QPoint> ends_;
};

bool On(const CLayerItem* layer) { return !layer || layer->Flag; }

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

void DrawCadDrawing(draw::CDrawSurface& dc, const CCadFile& drawing, const CCadPens& pens,
                    const CCadDrawOptions& options)
{
    const double chord = drawing.Inch ? 0.0001 : 0.00254;
    const draw::CPen callersPen = dc.Pen();
    const draw::CBrush callersBrush = dc.SelectBrush({draw::BrushStyle::Null, 0});
    CPainterRun run(dc, options, chord);
    // One pass per pen, so that the pen changes twice rather than once per entity.
    for (int selected : {0, 1}) {
        if (pens.Printer && !selected)
            continue;
        dc.SelectPen({draw::PenStyle::Solid, pens.Printer ? 0 : 1,
                      pens.Printer ? 0 : (selected ? pens.Selected : pens.Unselected)});
        for (const CEntityData* e : drawing.Entities)
            if (On(e->Layer) && (e->Selected != 0) == bool(selected))
                run.Entity(*e);
        run.Markers();
    }
    if (options.ShowText && !drawing.Texts.IsEmpty()) {
        for (int selected : {0, 1}) {
            if (pens.Printer && !selected)
                continue;
            dc.SelectPen({draw::PenStyle::Solid, pens.Printer ? 0 : 1,
                          pens.Printer ? 0 : (selected ? pens.TextSelected : pens.TextUnselected)});
            for (const CTextEntity* text : drawing.Texts) {
                if (!On(text->Layer) || (text->Selected != 0) != bool(selected))
                    continue;
                for (const CPolyline* stroke : text->Strokes)
                    for (const CEntityData* segment : stroke->Segments)
                        run.Entity(*segment);
            }
            run.Markers();
        }
    }
    dc.SelectPen(callersPen);
    dc.SelectBrush(callersBrush);
}

} // namespace tarnex::cad
