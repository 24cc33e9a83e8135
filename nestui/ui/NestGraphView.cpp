#include "nestui/ui/NestGraphView.h"

#include "config/LaserReg.h"
#include "nest/Nest.h"
#include "nestui/NestDocument.h"
#include "nestui/NestGraphModel.h"

#include <QPaintEvent>
#include <QPrinter>

#include <cmath>

namespace tarnex::nestui::ui {

CNestGraphView::CNestGraphView(CNestGraphDoc& doc, CNestDocument& nest, CNestGraphModel& model, QWidget* parent)
    : CGraphView(&doc, parent), doc_(doc), nest_(nest), model_(model),
      pens_(CNestPens::FromSettings(nest.Services().Settings))
{
    if (const CLaserReg* s = nest.Services().Settings)
        processColours_ = s->ViewProcessColors != 0;
}

CNestGraphView::~CNestGraphView() = default;

int CNestGraphView::GetInitialViewSize() const { return CNestGraphModel::kInitialViewSize; }

void CNestGraphView::GetExtents(double& width, double& height, bool) const
{
    width = doc_.Width;
    height = doc_.Height;
}

QString CNestGraphView::GetStatusText() const
{
    const QString base = CGraphView::GetStatusText();
    if (!base.isEmpty())
        return base;
    return QString::fromStdU16String(model_.StatusText(InchUnits()).Str());
}

CNestDrawing CNestGraphView::Drawing() const
{
    const CLaserReg* s = nest_.Services().Settings;
    CNestDrawing drawing(nest_.Nest(), pens_, {s ? s->GraphicsType : 0, processColours_});
    const double scale = Mapping().Scale();
    drawing.SetPlacement(scale, -Mapping().OffsetX() / scale, -Mapping().OffsetY() / scale);
    return drawing;
}

void CNestGraphView::paintEvent(QPaintEvent* event)
{
    damaged_ = event->rect();
    CGraphView::paintEvent(event);
    damaged_ = QRect();
}

void CNestGraphView::OnDraw(draw::CDrawSurface& surface)
{
    CNestDrawing drawing = Drawing();
    if (!damaged_.isEmpty()) {
        surface.SetVisibleArea(QRectF(damaged_));
        drawing.SetCullRect(QRect(ToLogical(QPointF(damaged_.topLeft())), ToLogical(QPointF(damaged_.bottomRight())))
                                .adjusted(-1, -1, 1, 1));
    }
    if (!live_) {
        drawing.OnDraw(surface, model_.CurrentLayout());
        return;
    }
    const CNest& nest = nest_.Nest();
    if (const CSheetEntry* sheet = nest.FindSheetEntry(liveSheet_))
        drawing.DrawSheet(surface, nullptr, *sheet);
    for (const CLiveInstance& item : liveItems_)
        if (const CPart* part = nest.FindPart(item.Part))
            drawing.DrawInstance(surface, *part, *item.Instance, item.Colour, false, false, 0);
}

void CNestGraphView::ShowSheet(const CString& sheetName)
{
    live_ = true;
    liveSheet_ = sheetName;
    liveItems_.clear();
    viewport()->update();
}

void CNestGraphView::DrawNewInstance(const CInstanceList& list, const CPartInstance& instance, uint32_t colour)
{
    if (!live_)
        return;
    CLiveInstance item;
    item.Instance = std::make_unique<CPartInstance>(instance);
    item.Part = list.Part;
    item.Colour = colour;
    const CInstanceBox box = CNestDrawing::InstanceBox(instance);
    liveItems_.push_back(std::move(item));
    // The box's margin in logical units, as device pixels, and one for rounding.
    const int margin = int(std::ceil(CNestDrawing::kBoxMargin * PixelsPerUnit())) + 1;
    const QPointF a = ToDevice(Mapping().ToLogical(box.MinX, box.MinY));
    const QPointF b = ToDevice(Mapping().ToLogical(box.MaxX, box.MaxY));
    liveRepaints_.push_back(QRectF(a, b).normalized().toAlignedRect().adjusted(-margin, -margin, margin, margin));
    InvalidateModelBox({box.MinX, box.MinY, box.MaxX, box.MaxY}, margin);
}

void CNestGraphView::EndLive()
{
    live_ = false;
    liveItems_.clear();
    viewport()->update();
}

void CNestGraphView::SetProcessColours(bool on)
{
    processColours_ = on;
    viewport()->update();
}

} // namespace tarnex::nestui::ui
