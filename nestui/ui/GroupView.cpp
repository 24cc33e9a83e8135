/*
 * Draws the members of a structured group and turns mouse input into selection, moves and turns on
 * the document. Press picks a member and begins a drag, MoveTo moves or turns it, and Release ends
 * it; the mouse handlers feed these and pass other input to the base view. During a drag the
 * outline lies on an overlay item whose number is in dragItem_, with 0 for none. The places of the
 * members belong to the document, while the view keeps the selected index and the drag state.
 */
#include "nestui/ui/GroupView.h"

#include "config/LaserReg.h"
#include "nestui/GroupDocument.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/Vector.h"
#include "platform/Transform2D.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPrinter>

#include <algorithm>

namespace tarnex::nestui::ui {

CGroupView::CGroupView(CGroupDocument& doc, QWidget* parent) : CGraphView(nullptr, parent), doc_(doc)
{
    // The callbacks are tested when a command runs, since the frame sets them after the view is
    // built. Copy and Delete are enabled only while a member is selected.
    commands_.Add(kIdAddPart, u"Add Part", "list-add", [this] {
        if (OnAddPart)
            OnAddPart();
    });
    commands_.Add(
        kIdCopyPart, u"Copy Part", "edit-copy",
        [this] {
            if (OnCopyPart)
                OnCopyPart();
        },
        [this] { return selected_ >= 0; });
    commands_.Add(
        kIdDeletePart, u"Delete Part", "edit-delete",
        [this] {
            if (OnDeletePart)
                OnDeletePart();
        },
        [this] { return selected_ >= 0; });
    // Members are not mirrored by hand.
    commands_.Add(
        kIdMirrorPart, u"Mirror Part", "object-flip-horizontal", [] {}, [] { return false; });
}

CGroupView::~CGroupView() = default;

uint32_t CGroupView::Colour(const char16_t* subItem, int selector) const
{
    const CLaserReg* s = doc_.Services().Settings;
    return s ? s->GetColor(u"Groups", subItem ? CString(subItem) : CString(), selector) : 0;
}

// Without settings Colour gives 0, which is black and also the members' colour then, so the
// background needs its own white fallback.
uint32_t CGroupView::GetBackColor() const { return doc_.Services().Settings ? Colour(nullptr, 2) : 0xFFFFFF; }

void CGroupView::GetExtents(double& width, double& height, bool) const
{
    width = doc_.Width();
    height = doc_.Height();
}

void CGroupView::GetOrigin(double& x, double& y) const
{
    x = doc_.MinX;
    y = doc_.MinY;
}

void CGroupView::GetFarCorner(double& x, double& y) const
{
    x = doc_.MaxX;
    y = doc_.MaxY;
}

void CGroupView::Fit()
{
    // A group without size keeps the view as it is.
    if (doc_.Width() < 0.001 || doc_.Height() < 0.001) {
        InvalidatePicture();
        return;
    }
    FitToDrawing();
    ZoomExtents();
    InvalidatePicture();
}

void CGroupView::CentrePoint(double& x, double& y) const { ScreenToModel(viewport()->rect().center(), x, y); }

void CGroupView::Select(int index)
{
    // OnSelected is not raised here, so the frame can call this in answer to a selection in the
    // list.
    if (index == selected_)
        return;
    selected_ = index;
    InvalidatePicture();
}

void CGroupView::OnDraw(tarnex::draw::CDrawSurface& surface)
{
    const CGroup& group = doc_.Group();
    if (!group.Structured)
        return;
    const double scale = Mapping().Scale();
    // The mapping's offsets are in device units, while Draw takes offsets in drawing units: 100 at
    // scale 50 becomes 2.
    const double ox = Mapping().OffsetX() / scale, oy = Mapping().OffsetY() / scale;
    const uint32_t background = GetBackColor();
    int index = 0;
    for (const CGroupEntry* e : group.Entries) {
        // The index advances before the part is looked up, so a member without a part still counts
        // and the later ones keep their numbers.
        const bool selected = index++ == selected_;
        const CPart* part = group.FindPart(e->Name);
        if (!part)
            continue;
        const uint32_t colour = selected ? Colour(u"Group Edit Selection", 0) : Colour(nullptr, 1);
        const tarnex::draw::CPen old = surface.SelectPen({tarnex::draw::PenStyle::Solid, selected ? 2 : 1, colour});
        part->Draw(surface, scale, e->X + ox, e->Y + oy, e->Angle, colour, background, e->Mirror, false, false);
        surface.SelectPen(old);
    }
}

QPoint CGroupView::Clamped(QPoint device) const
{
    // The point stays inside the view: the cursor itself is not moved back.
    const QRect r = viewport()->rect();
    // right() and bottom() are the last pixels inside: in a view of 400 by 300, (450, -20) becomes
    // (399, 0).
    return {std::clamp(device.x(), r.left(), r.right()), std::clamp(device.y(), r.top(), r.bottom())};
}

void CGroupView::ShowDragOutline()
{
    const CGroupEntry* e = doc_.Member(doc_.Dragged());
    const CPart* part = e ? doc_.Group().FindPart(e->Name) : nullptr;
    if (!part || !part->Outline)
        return;
    const double scale = Mapping().Scale();
    CTransform2D t;
    t.Set(scale, e->X + Mapping().OffsetX() / scale, e->Y + Mapping().OffsetY() / scale, e->Angle, e->Mirror);
    tarnex::ui::COverlayItem item;
    item.Shape = tarnex::ui::COverlayItem::Kind::polyline;
    item.Pen = {tarnex::draw::PenStyle::Solid, 1, Colour(u"Group Edit Dragging", 0)};
    int32_t x = 0, y = 0;
    // The outline's start point goes first, then each vector appends its points through the same
    // transform, which uses the same scale and offsets as OnDraw.
    t.ApplyRounded(part->Outline->X, part->Outline->Y, x, y);
    item.Points.emplace_back(x, y);
    for (const CVector* v : part->Outline->VectorList)
        v->AppendPoints(item.Points, t);
    // The first call of a drag adds the item and later calls replace it, so a single outline is
    // shown.
    if (dragItem_)
        SetOverlay(dragItem_, std::move(item));
    else
        dragItem_ = AddOverlay(std::move(item));
}

void CGroupView::Press(QPoint device)
{
    if (!doc_.Group().Structured)
        return;
    double x = 0, y = 0;
    ScreenToModel(device, x, y);
    const int hit = doc_.HitTest(x, y);
    if (hit < 0)
        return;
    Select(hit);
    if (OnSelected)
        OnSelected(hit);
    // BeginDrag has to come before ShowDragOutline, which asks the document for the dragged
    // member. lastY_ starts at the press, so a first move with Alt turns by the distance from
    // there.
    doc_.BeginDrag(hit, x, y);
    dragging_ = true;
    lastY_ = y;
    viewport()->setCursor(Qt::SizeAllCursor);
    ShowDragOutline();
}

void CGroupView::MoveTo(QPoint device, Qt::KeyboardModifiers keys)
{
    if (!dragging_)
        return;
    double x = 0, y = 0;
    ScreenToModel(Clamped(device), x, y);
    if (keys & Qt::AltModifier)
        doc_.TurnBy(y - lastY_, (keys & Qt::ShiftModifier) != 0);
    else
        doc_.DragTo(x, y);
    // Kept up to date in plain drags too, so pressing Alt midway causes no jump: pressed at 2,
    // dragged to 5, then moved with Alt to 5.5, the member turns by 0.5 and not by 3.5.
    lastY_ = y;
    ShowDragOutline();
    InvalidatePicture();
}

void CGroupView::Release()
{
    if (!dragging_)
        return;
    dragging_ = false;
    if (dragItem_)
        RemoveOverlay(dragItem_);
    // Zero makes the next drag add a new item instead of changing the removed one.
    dragItem_ = 0;
    viewport()->unsetCursor();
    doc_.EndDrag();
    InvalidatePicture();
}

void CGroupView::mousePressEvent(QMouseEvent* event)
{
    // A left press belongs to the base view while a zoom window is armed or a measurement runs.
    // Otherwise it ends here, even when it hits no member.
    if (event->button() == Qt::LeftButton && !ZoomWindowArmed() && !Measuring()) {
        Press(event->position().toPoint());
        return;
    }
    CGraphView::mousePressEvent(event);
}

void CGroupView::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_) {
        MoveTo(event->position().toPoint(), event->modifiers());
        return;
    }
    CGraphView::mouseMoveEvent(event);
}

void CGroupView::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go of another button does not end the drag.
    if (dragging_ && event->button() == Qt::LeftButton) {
        Release();
        return;
    }
    CGraphView::mouseReleaseEvent(event);
}

void CGroupView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    for (int id : {kIdAddPart, kIdCopyPart, kIdDeletePart, kIdMirrorPart}) {
        const CCommand* command = commands_.Find(id);
        if (!command)
            continue;
        QAction* action = menu.addAction(QString::fromStdU16String(command->Label().Str()));
        action->setEnabled(command->IsEnabled());
        QObject::connect(action, &QAction::triggered, this, [this, id] { commands_.Run(id); });
    }
    menu.addSeparator();
    // The zoom menu still owns its actions after addActions, so it must stay alive until exec
    // returns.
    if (QMenu* zoom = CreateContextMenu(&menu))
        menu.addActions(zoom->actions());
    menu.exec(event->globalPos());
}

} // namespace tarnex::nestui::ui
