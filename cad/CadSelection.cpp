/*
 * Turns mouse points and windows into changes of the Selected flags of a drawing's entities and
 * texts, and works out the zoom that fits a selection. Windows are tested against boxes alone,
 * while a click measures the distance to the curve itself and tries the texts only when no entity
 * is near enough. The flags live in the drawing the class refers to, so nothing is copied and the
 * drawing must outlive the selection object. Changed areas are gathered in a box that starts
 * inverted and grows by union.
 */
#include "cad/CadSelection.h"

#include "common/curves/CurveMeasure.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace tarnex::cad {

using namespace tarnex::curves;

void CDrawingBox::Add(double x, double y)
{
    MinX = std::min(MinX, x);
    MinY = std::min(MinY, y);
    MaxX = std::max(MaxX, x);
    MaxY = std::max(MaxY, y);
}

void CDrawingBox::Add(const CDrawingBox& other)
{
    // An empty box holds 1e10 and -1e10 as its corners; adding those as points would stretch this
    // box over the whole range.
    if (other.IsEmpty())
        return;
    Add(other.MinX, other.MinY);
    Add(other.MaxX, other.MaxY);
}

bool CDrawingBox::HoldsStrictly(const CDrawingBox& inner) const
{
    // The inverted corners of an empty box would pass all four comparisons, so it is ruled out
    // first.
    return !inner.IsEmpty() && inner.MinX > MinX && inner.MaxX < MaxX && inner.MinY > MinY && inner.MaxY < MaxY;
}

CDrawingBox EntityBox(const CEntityData& entity)
{
    CDrawingBox box;
    if (!entity.Geometry)
        return box;
    Point2 lo, hi;
    entity.GetBox(lo, hi);
    box.Add(lo.x, lo.y);
    box.Add(hi.x, hi.y);
    return box;
}

CDrawingBox TextBox(const CTextEntity& text)
{
    CDrawingBox box;
    box.Add(text.Data.MinX, text.Data.MinY);
    box.Add(text.Data.MaxX, text.Data.MaxY);
    return box;
}

double DistanceToEntity(const CEntityData& entity, double x, double y)
{
    const Curve* c = entity.Geometry.get();
    if (!c)
        return 1e300;
    Point2 s, e;
    CurveStartPoint(c, &s);
    CurveEndPoint(c, &e);
    const auto distanceTo = [x, y](const Point2& p) { return std::hypot(p.x - x, p.y - y); };
    if (c->kind == CURVE_ARC) {
        Point2 centre;
        double radius = 0, start = 0, sweep = 0;
        int direction = 1;
        if (ArcCurveGeometry(c, &centre, &radius, &start, &sweep, &direction) && radius > 0) {
            // Within the swept angle the nearest point is on the circle; beyond it, an end.
            double a = std::atan2(y - centre.y, x - centre.x) - start;
            // The angle is measured from the start in the arc's own direction, so one comparison
            // with the sweep serves both directions.
            if (direction < 0)
                a = -a;
            const double turn = 2 * std::numbers::pi;
            // The doubled fmod brings negative angles into 0 to one turn: with a start of 350
            // degrees and a point at 10, -340 becomes 20.
            a = std::fmod(std::fmod(a, turn) + turn, turn);
            if (a <= sweep + 1e-12)
                return std::abs(std::hypot(x - centre.x, y - centre.y) - radius);
            return std::min(distanceTo(s), distanceTo(e));
        }
        return std::min(distanceTo(s), distanceTo(e));
    }
    // Every other kind of curve is measured as the straight line between its ends.
    const double dx = e.x - s.x, dy = e.y - s.y;
    const double length2 = dx * dx + dy * dy;
    if (length2 <= 0)
        return distanceTo(s);
    // Clamping keeps the foot of the perpendicular on the segment: from (0,0) to (10,0), the point
    // (13,4) gives 1.3, held to 1, and a distance of 5.
    const double t = std::clamp(((x - s.x) * dx + (y - s.y) * dy) / length2, 0.0, 1.0);
    return distanceTo({s.x + t * dx, s.y + t * dy});
}

bool CCadSelection::IsDrag(int dx, int dy) { return std::abs(dx) >= kDragPixels && std::abs(dy) >= kDragPixels; }

// The run ends before the next text with strokes; `first` lets the starting text through although
// it has strokes itself.
CDrawingBox CCadSelection::FlagTextRun(POSITION pos, int flag)
{
    CDrawingBox changed;
    bool first = true;
    while (pos) {
        CTextEntity* text = drawing_.Texts.GetNext(pos);
        if (!first && !text->Strokes.IsEmpty())
            break;
        first = false;
        text->Selected = flag;
        changed.Add(TextBox(*text));
    }
    return changed;
}

CDrawingBox CCadSelection::Window(double x0, double y0, double x1, double y1, int windowMode)
{
    // Adding the corners as points sorts them, so the window may be dragged in any direction.
    CDrawingBox window;
    window.Add(x0, y0);
    window.Add(x1, y1);
    const int flag = 1 - windowMode;
    CDrawingBox changed;
    for (CEntityData* e : drawing_.Entities)
        if (Shown(e->Layer) && window.HoldsStrictly(EntityBox(*e)) && e->Selected != flag) {
            e->Selected = flag;
            changed.Add(EntityBox(*e));
        }
    for (POSITION pos = drawing_.Texts.GetHeadPosition(); pos;) {
        // GetNext moves `pos` on, so the place of this text is kept for FlagTextRun.
        const POSITION here = pos;
        CTextEntity* text = drawing_.Texts.GetNext(pos);
        if (Shown(text->Layer) && !text->Strokes.IsEmpty() && window.HoldsStrictly(TextBox(*text)))
            changed.Add(FlagTextRun(here, flag));
    }
    return changed;
}

CDrawingBox CCadSelection::Click(double x, double y, double tolerance)
{
    CEntityData* nearest = nullptr;
    double best = 0;
    for (CEntityData* e : drawing_.Entities) {
        if (!Shown(e->Layer))
            continue;
        const double d = DistanceToEntity(*e, x, y);
        if (d <= tolerance && (!nearest || d < best)) {
            nearest = e;
            best = d;
        }
    }
    if (nearest) {
        nearest->Selected = nearest->Selected ? 0 : 1;
        return EntityBox(*nearest);
    }
    POSITION lastStroked = nullptr;
    for (POSITION pos = drawing_.Texts.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        CTextEntity* text = drawing_.Texts.GetNext(pos);
        // Noted before the layer test, so a text on a layer that is off can still be the head of a
        // run.
        if (!text->Strokes.IsEmpty())
            lastStroked = here;
        if (!Shown(text->Layer) || !TextBox(*text).HoldsStrictly(x, y))
            continue;
        const POSITION owner = text->Strokes.IsEmpty() ? lastStroked : here;
        if (!owner)
            return {};
        const CTextEntity* head = drawing_.Texts.GetAt(owner);
        // The head's state decides for the whole run, so a mixed run comes out uniform.
        return FlagTextRun(owner, head->Selected ? 0 : 1);
    }
    return {};
}

bool CCadSelection::SelectAll(int& state)
{
    if (drawing_.Entities.IsEmpty())
        return false;
    // Items take the shared state instead of flipping one by one, so a partial selection becomes
    // uniform.
    state = state ? 0 : 1;
    for (CEntityData* e : drawing_.Entities)
        if (Shown(e->Layer))
            e->Selected = state;
    for (CTextEntity* t : drawing_.Texts)
        if (Shown(t->Layer))
            t->Selected = state;
    return true;
}

// Texts do not count here, so a selection of texts alone gives an empty box.
CDrawingBox CCadSelection::SelectedBox() const
{
    CDrawingBox box;
    for (const CEntityData* e : drawing_.Entities)
        if (Shown(e->Layer) && e->Selected)
            box.Add(EntityBox(*e));
    return box;
}

CDrawingBox CCadSelection::UnselectedBox() const
{
    CDrawingBox box;
    for (const CEntityData* e : drawing_.Entities)
        if (Shown(e->Layer) && !e->Selected)
            box.Add(EntityBox(*e));
    return box;
}

double ZoomForSelection(double oldZoom, double scale, const CDrawingBox& selection, int clientWidth, int clientHeight,
                        int margin)
{
    if (selection.IsEmpty())
        return oldZoom;
    // At least 1 keeps the divisors positive when the margins use up the client area.
    const double w = std::max(1, clientWidth - 2 * margin), h = std::max(1, clientHeight - 2 * margin);
    const double ratio = std::max(selection.Width() * scale / w, selection.Height() * scale / h);
    // A selection without extent, such as a single point, would divide by zero, so the old zoom is
    // kept within the limits.
    if (ratio <= 0)
        return std::clamp(oldZoom, 0.1, 64.0);
    // A 200 by 50 selection at scale 1 in a 420 by 220 client with margin 10 gives ratios 0.5 and
    // 0.25; the larger turns zoom 2 into 4.
    return std::clamp(oldZoom / ratio, 0.1, 64.0);
}

} // namespace tarnex::cad
