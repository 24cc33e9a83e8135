/*
 * Paints the drawing and turns clicks and drags into selections. It owns the pane model, whose
 * switches OnDraw reads and whose window mode decides what a drag does. PictureState sums up what
 * the picture depends on and brings the index up to date, OnDraw reuses that index, and OnDrawOver
 * ends its validity. A press only records the point, a long enough move draws a rubber band, and
 * the release selects and repaints just the box the selection returns. While a tool is active,
 * these mouse events go to the base class.
 */
#include "cad/ui/CadView.h"

#include "common/curves/Curve.h"
#include "config/LaserReg.h"
#include "platform/ui/Colours.h"

#include <QMouseEvent>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarnex::cad::ui {

CCadView::CCadView(CCadDocument& document, const CLaserReg& settings, QWidget* parent)
    : CGraphView(nullptr, parent), document_(document), pane_(document.Drawing()), settings_(settings),
      selection_(document.Drawing())
{
    setObjectName(QStringLiteral("CCadView"));
    // Moves must arrive with no button down as well; mouseMoveEvent passes those on to the base
    // class.
    viewport()->setMouseTracking(true);
}

void CCadView::GetExtents(double& width, double& height, bool inInches) const
{
    const CCadFile& d = document_.Drawing();
    // A minimum above the maximum marks an empty drawing. Equal values pass, as for a single
    // vertical line, where MinX equals MaxX.
    if (d.MinX > d.MaxX || d.MinY > d.MaxY) {
        // A drawing without entities has no size.
        width = height = 0;
        return;
    }
    document_.Extents(width, height, inInches);
}

void CCadView::GetOrigin(double& x, double& y) const
{
    const CCadFile& d = document_.Drawing();
    // An empty drawing starts at 0, 0, so that callers such as PrintTo do not get its inverted
    // limits.
    const bool empty = d.MinX > d.MaxX;
    x = empty ? 0 : d.MinX;
    y = empty ? 0 : d.MinY;
}

void CCadView::GetFarCorner(double& x, double& y) const
{
    const CCadFile& d = document_.Drawing();
    // The same test as in GetOrigin, so for an empty drawing both corners fall on 0, 0.
    const bool empty = d.MinX > d.MaxX;
    x = empty ? 0 : d.MaxX;
    y = empty ? 0 : d.MaxY;
}

uint32_t CCadView::GetBackColor() const { return CadBackground(settings_); }

void CCadView::ZoomExtents()
{
    const CDrawingBox selected = selection_.SelectedBox();
    if (selected.IsEmpty()) {
        // Nothing selected: the whole drawing.
        CGraphView::ZoomExtents();
        return;
    }
    ZoomToModelBox({selected.MinX, selected.MinY, selected.MaxX, selected.MaxY}, 10);
    // A resize fits the selection again.
    SetFitted(true);
}

void CCadView::OnDraw(draw::CDrawSurface& surface)
{
    CCadDrawOptions options;
    options.ShowEndpoints = pane_.ShowEndpoints != 0;
    options.ShowText = pane_.ShowText != 0;
    // On the screen only what the surface shows, which writes its lines into the view's picture.
    const QRectF visible = surface.VisibleArea();
    // The corners are converted one by one and may swap sides on the way. Without normalized()
    // such a rectangle would count as empty and the index would go unused.
    options.Visible = QRect(ToLogical(visible.topLeft()), ToLogical(visible.bottomRight())).normalized();
    if (!options.Visible.isEmpty()) {
        // PictureState may already have brought the index up to date for this paint, and then the
        // drawing need not be followed again.
        if (!indexFollowed_)
            index_.Follow(document_.Drawing());
        options.Index = &index_;
    }
    DrawCadDrawing(surface, document_.Drawing(), CCadPens::Screen(settings_), options);
}

// Adds nothing to the picture itself; it marks the end of a paint, so that the next one follows
// the drawing anew.
void CCadView::OnDrawOver(draw::CDrawSurface& surface)
{
    // The paint is over: the drawing may be edited before the next.
    indexFollowed_ = false;
    CGraphView::OnDrawOver(surface);
}

// Whatever OnDraw lets show has to be mixed in here, or a change to it may leave the old picture
// standing.
uint64_t CCadView::PictureState() const
{
    uint64_t h = CGraphView::PictureState();
    const auto mix = [&h](uint64_t v) { h = MixState(h, v); };
    const CCadPens pens = CCadPens::Screen(settings_);
    // Two 32-bit colours share one word, each in its own half, so swapping them changes the value
    // as well.
    mix(uint64_t(pens.Selected) | uint64_t(pens.Unselected) << 32);
    mix(uint64_t(pens.TextSelected) | uint64_t(pens.TextUnselected) << 32);
    // One bit for each switch: endpoints alone give 1, text alone 2, both 3.
    mix(uint64_t(pane_.ShowEndpoints != 0) | uint64_t(pane_.ShowText != 0) << 1);
    // The states that change what shows without moving it: every entity's and text's selection
    // and layer switch, the entities and their boxes (any edit, a drawing read again: the index
    // builds again, and counts it) and the unit.
    const CCadFile& d = document_.Drawing();
    mix(uint64_t(d.Inch));
    mix(uint64_t(d.Entities.GetCount()));
    mix(uint64_t(d.Texts.GetCount()));
    // Follow goes before Generation because it may rebuild the index, which raises the count read
    // next.
    mix(index_.Follow(d));
    mix(index_.Generation());
    indexFollowed_ = true;
    // Bit 0 means selected and bit 1 a layer switched off, so a selected text on such a layer
    // gives 3. A text without a layer counts as visible.
    for (const CTextEntity* text : d.Texts)
        mix(uint64_t(text->Selected != 0) | (text->Layer && !text->Layer->Flag ? 2u : 0u));
    return h;
}

void CCadView::InvalidateDrawingBox(const CDrawingBox& box)
{
    // The selection returns an empty box when there is nothing to repaint.
    if (box.IsEmpty())
        return;
    // Room for the pen and the endpoint markers.
    InvalidateModelBox({box.MinX, box.MinY, box.MaxX, box.MaxY}, 6);
}

void CCadView::DrawingPoint(QPoint device, double& x, double& y) const
{
    Mapping().ToModel(ToLogical(QPointF(device)), x, y);
}

void CCadView::mousePressEvent(QMouseEvent* event)
{
    if (ToolActive() || event->button() != Qt::LeftButton) {
        CGraphView::mousePressEvent(event);
        return;
    }
    // Nothing is selected yet, because only the later movement tells a click from a drag.
    down_ = event->position().toPoint();
    buttonDown_ = true;
}

void CCadView::mouseMoveEvent(QMouseEvent* event)
{
    if (ToolActive() || (!buttonDown_ && !dragging_)) {
        CGraphView::mouseMoveEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    // Once begun, a drag stays one, even if the pointer returns to where it started.
    if (!dragging_ && CCadSelection::IsDrag(at.x() - down_.x(), at.y() - down_.y())) {
        dragging_ = true;
        // Keeps the moves and the release coming when the pointer leaves the view.
        grabMouse();
    }
    if (!dragging_)
        return;
    tarnex::ui::COverlayItem band;
    band.Shape = tarnex::ui::COverlayItem::Kind::rectangle;
    band.Pen = {draw::PenStyle::Dot, 1, CCadPens::Screen(settings_).Selected};
    // A drag may run up or to the left, so the corners are put in order first.
    const QRect r = QRect(down_, at).normalized();
    band.Points = {ToLogical(QPointF(r.topLeft())), ToLogical(QPointF(r.bottomRight()))};
    // 0 means that no band exists yet. The first move adds it and later ones replace it, so only
    // one is shown.
    if (dragItem_)
        SetOverlay(dragItem_, band);
    else
        dragItem_ = AddOverlay(band);
}

void CCadView::mouseReleaseEvent(QMouseEvent* event)
{
    if (ToolActive() || event->button() != Qt::LeftButton || !buttonDown_) {
        CGraphView::mouseReleaseEvent(event);
        return;
    }
    buttonDown_ = false;
    const QPoint up = event->position().toPoint();
    double x0 = 0, y0 = 0;
    DrawingPoint(down_, x0, y0);
    if (dragging_) {
        dragging_ = false;
        releaseMouse();
        if (dragItem_)
            RemoveOverlay(dragItem_);
        dragItem_ = 0;
        double x1 = 0, y1 = 0;
        DrawingPoint(up, x1, y1);
        // The corners go in as dragged, so x0 may be greater than x1.
        InvalidateDrawingBox(selection_.Window(x0, y0, x1, y1, pane_.WindowMode));
        return;
    }
    // A click counts where the button was released, so this overwrites the press point.
    DrawingPoint(up, x0, y0);
    // Dividing by the scale keeps the reach the same on the screen at every zoom: at scale 4 it is
    // a quarter of kHitUnits in the drawing.
    InvalidateDrawingBox(selection_.Click(x0, y0, CCadSelection::kHitUnits / Mapping().Scale()));
}

} // namespace tarnex::cad::ui
