/*
 * Displays a document's drawing in a scrolling area with zoom, pan, measuring, printing and bitmap
 * export, inside a frame whose status pane shows a read-out. Points pass through three spaces:
 * model units in inches, whole logical units with y upwards, and device pixels; mapping_ links the
 * first two, the scroll position and screen resolution the last two. A zoom changes mapping_, then
 * the scroll bar ranges, then the scroll position, which is clamped to those ranges. Painting
 * draws the document, from a kept picture where the view uses one, then the overlay items, which
 * SyncToolOverlay keeps in step with the mouse tools.
 */
#include "platform/ui/GraphView.h"

#include "platform/StringTable.h"
#include "platform/draw/DrawSurface.h"
#include "platform/ui/Colours.h"
#include "platform/ui/DocumentHost.h"
#include "platform/ui/WindowedInteraction.h"

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QImage>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tarnex::ui {

namespace {

QString TableText(int id)
{
    // The length goes along with the pointer, since a string_view need not end in a zero.
    const std::string_view text = StringTableText(id);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString Fixed(double v, int decimals) { return QString::number(v, 'f', decimals); }

// The wheel's turn for one step, as a mouse reports a notch.
constexpr int kWheelNotch = 120;

} // namespace

// Fills the command table, then hangs the enabled and checked rules on entries it has just added,
// so Find must come after the loop. Without a document the view still works and shows an empty
// drawing.
CGraphView::CGraphView(CGraphDoc* document, QWidget* parent) : QAbstractScrollArea(parent), document_(document)
{
    // Without tracking, moves would arrive only with a button held, and the cursor read-out and
    // the snap marker would stand still.
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
    struct Entry {
        int id;
        const char16_t* text;
        const char* icon;
    };
    const Entry entries[] = {
        {kIdZoomExtents, u"Zoom Extents\tCtrl+Home", "zoom-fit-best"},
        {kIdZoomIn, u"Zoom In\tCtrl+PgUp", "zoom-in"},
        {kIdZoomOut, u"Zoom Out\tCtrl+PgDown", "zoom-out"},
        {kIdZoomWindow, u"Zoom Window", "tarnex-zoom-window"},
        {kIdMeasure, u"Measure Distance", "tarnex-measure"},
        {kIdSaveAsBitmap, u"Save As Bitmap", "image-x-generic"},
        {kIdFilePrint, u"&Print...\tCtrl+P", "document-print"},
        {kIdFilePrintPreview, u"Print Pre&view", "document-print-preview"},
    };
    // The id is copied into the lambda, because the loop's entry is gone by the time a command
    // runs.
    for (const Entry& entry : entries)
        commands_.Add(entry.id, CString(entry.text), entry.icon, [this, id = entry.id] { OnCommand(id); });
    commands_.Find(kIdZoomWindow)->Checked = [this] { return zoomWindowMode_; };
    commands_.Find(kIdMeasure)->Enabled = [this] { return CanMeasure(); };
    commands_.Find(kIdMeasure)->Checked = [this] { return measuring_; };
    // Every edit of the document ends in its change: the picture is drawn again.
    if (document_)
        documentChanges_ = document_->Listen([this](const CDocChange& change) {
            // A change with a negative What leaves the picture as it is.
            if (change.What >= 0)
                InvalidatePicture();
        });
}

// Sizes are in inches, as the status pane multiplies them by 25.4 for millimetres. Without a
// document both are 0, which OnInitialUpdate turns into a base scale of 1.
void CGraphView::GetExtents(double& width, double& height, bool) const
{
    width = document_ ? document_->Width : 0;
    height = document_ ? document_->Height : 0;
}

void CGraphView::GetOrigin(double& x, double& y) const
{
    x = document_ ? document_->MinX : 0;
    y = document_ ? document_->MinY : 0;
}

void CGraphView::GetFarCorner(double& x, double& y) const
{
    x = document_ ? document_->MaxX : 0;
    y = document_ ? document_->MaxY : 0;
}

// A logical unit is a hundredth of an inch on screen: at 96 dpi it is 0.96 pixels, so a viewport
// of 960 pixels is 1000 units wide.
double CGraphView::PixelsPerUnit() const { return logicalDpiX() / 100.0; }

int CGraphView::ClientWidth() const { return int(viewport()->width() / PixelsPerUnit()); }

int CGraphView::ClientHeight() const { return int(viewport()->height() / PixelsPerUnit()); }

// The device position of logical (0, 0). scrollX_ is zero or more and scrollY_ zero or less;
// together they are the logical point at the viewport's top left corner. At 0.96 pixels per unit,
// a scroll of (100, -50) gives (-96, -48).
QPoint CGraphView::DeviceOrigin() const
{
    const double ppu = PixelsPerUnit();
    return QPoint(-int(std::lround(scrollX_ * ppu)), int(std::lround(scrollY_ * ppu)));
}

// Logical y grows upwards and device y downwards, hence the subtraction. With the origin at (-96,
// -48) and 0.96 pixels per unit, logical (200, -150) lands on pixel (96, 96).
QPointF CGraphView::ToDevice(QPoint logical) const
{
    const double ppu = PixelsPerUnit();
    const QPoint o = DeviceOrigin();
    return QPointF(logical.x() * ppu + o.x(), o.y() - logical.y() * ppu);
}

// Undoes ToDevice but rounds to whole logical units, so a model point taken from the cursor is no
// finer than that.
QPoint CGraphView::ToLogical(QPointF device) const
{
    const double ppu = PixelsPerUnit();
    const QPoint o = DeviceOrigin();
    return QPoint(int(std::lround((device.x() - o.x()) / ppu)), int(std::lround((o.y() - device.y()) / ppu)));
}

// The model's lowest y is the lowest edge on screen, so the two corners make a rectangle of
// negative height until it is normalized. Aligning rounds outwards, and the margin is added in
// pixels after that.
QRect CGraphView::DeviceRect(const CModelBox& box, int marginPx) const
{
    const QPointF a = ToDevice(mapping_.ToLogical(box.MinX, box.MinY));
    const QPointF b = ToDevice(mapping_.ToLogical(box.MaxX, box.MaxY));
    return QRectF(a, b).normalized().toAlignedRect().adjusted(-marginPx, -marginPx, marginPx, marginPx);
}

void CGraphView::ScreenToModel(QPoint device, double& x, double& y) const { mapping_.ToModel(ToLogical(device), x, y); }

// Leaves x and y untouched when the cursor is outside, so callers can go on with values of their
// own.
bool CGraphView::GetCursorModelPoint(double& x, double& y) const
{
    if (!cursorInside_)
        return false;
    ScreenToModel(cursor_, x, y);
    return true;
}

// Empty when the cursor is outside the view or another window of the document area is active; the
// frame then shows the drawing's size instead. A view that lies in no such window counts as
// active.
QString CGraphView::CursorReadout() const
{
    // The frame of the view is the window of the document area the view lies in.
    const QWidget* sub = this;
    while (sub && !qobject_cast<const QMdiSubWindow*>(sub))
        sub = sub->parentWidget();
    const auto* frame = qobject_cast<const QMdiSubWindow*>(sub);
    const bool active = !frame || !frame->mdiArea() || frame->mdiArea()->activeSubWindow() == frame;
    double x = 0, y = 0;
    if (!active || !GetCursorModelPoint(x, y))
        return {};
    return CursorText(x, y, inchUnits_);
}

// Copies the document's present size, origin and margins into mapping_. The scale changes below
// run it first, as the document may have changed since the last one; the margins go in before the
// drawing.
void CGraphView::Configure()
{
    double w = 0, h = 0, x = 0, y = 0;
    GetExtents(w, h, false);
    GetOrigin(x, y);
    mapping_.SetMargins(GetMarginX(), GetMarginY());
    mapping_.SetDrawing(x, y, w, h);
}

// Sets the base scale so that the drawing fits a square of the initial view size: with a size of
// 500, a drawing of 10 by 5 gives the smaller of 50 and 100, so 50.
void CGraphView::OnInitialUpdate()
{
    mapping_.SetInitialViewSize(GetInitialViewSize());
    Configure();
    double w = 0, h = 0;
    GetExtents(w, h, false);
    // The base scale in single precision, 1 for a drawing of no size.
    mapping_.SetBaseScale(
        w == 0 || h == 0 ? 1.0 : double(std::min(float(GetInitialViewSize() / w), float(GetInitialViewSize() / h))));
    // Tells SetScale that there is no earlier view whose centre or cursor point is to be kept, so
    // it goes to the scroll origin.
    updated_ = false;
    SetScale(mapping_.BaseScale());
    updated_ = true;
    viewport()->update();
}

// Fits like ZoomExtents, but leaves a zoom window in progress alone and does not report a cursor
// change.
void CGraphView::FitToDrawing()
{
    Configure();
    mapping_.FitToDrawing(ClientWidth(), ClientHeight());
    // From now on resizeEvent fits the drawing again, until a zoom of another kind clears the
    // mark.
    fitted_ = true;
    updated_ = true;
    UpdateScrollBars();
    viewport()->update();
}

// Changes the scale about an anchor: the point under the cursor, or the middle of the view when
// the cursor is outside. With no offset, scroll 0, a width of 1000 and a scale going from 100 to
// 200, the middle is model 5; a cursor at 8 gives dx 300, and the new scroll is 1600 - 500 - 300 =
// 800, which leaves the cursor's point 800 units from the left as before.
void CGraphView::SetScale(double s)
{
    fitted_ = false;
    Configure();
    const int cw = ClientWidth(), ch = ClientHeight();
    double ax = 0, ay = 0, dx = 0, dy = 0;
    const bool had = updated_;
    if (had) {
        const double old = mapping_.Scale();
        // The anchor has to be read before the new scale and ranges are set: the scroll position
        // means another model point afterwards, and a shrinking range can move it.
        mapping_.ToModel(QPoint(scrollX_ + cw / 2, scrollY_ - ch / 2), ax, ay);
        double cx = 0, cy = 0;
        if (GetCursorModelPoint(cx, cy)) {
            // The point under the cursor stays where it is.
            dx = (cx - ax) * old;
            dy = (cy - ay) * old;
            ax = cx;
            ay = cy;
        }
    }
    mapping_.SetScale(s);
    UpdateScrollBars();
    if (!had) {
        // The scroll sizes are set from now on.
        updated_ = true;
        ScrollTo(0, 0);
        return;
    }
    // Read back from the mapping, so the scroll position follows the scale really in force and not
    // the one asked for.
    const double scale = mapping_.Scale();
    int x = mapping_.OffsetX() + int(scale * ax) - cw / 2 - int(dx);
    int y = mapping_.OffsetY() + int(scale * ay) + ch / 2 - int(dy);
    double maxX = 0, maxY = 0, minX = 0, minY = 0;
    GetFarCorner(maxX, maxY);
    GetOrigin(minX, minY);
    // When the drawing's right edge would lie inside the view, there is nothing to scroll to and
    // the drawing starts at the left.
    if (x < 0 || scale * maxX + mapping_.OffsetX() < cw)
        x = 0;
    // The same for the height, where positions below the top are negative: with a view 600 high
    // and the lower edge at -450, y becomes 0.
    if (y > 0 || scale * minY + mapping_.OffsetY() > -ch)
        y = 0;
    ScrollTo(x, y);
    CursorChanged();
}

// Fits the drawing to the window and marks it fitted. As resizeEvent comes here for a fitted
// drawing, resizing the window also ends a zoom window in progress.
void CGraphView::ZoomExtents()
{
    // The rubber band is held in viewport pixels and would frame another part of the drawing at
    // the new scale.
    CancelZoomWindow();
    Configure();
    mapping_.ZoomExtents(ClientWidth(), ClientHeight());
    fitted_ = true;
    updated_ = true;
    UpdateScrollBars();
    // Keeps the old position as far as the new ranges allow.
    ScrollTo(scrollX_, scrollY_);
    viewport()->update();
    CursorChanged();
}

// Scales and centres the view on the box, leaving marginUnits logical units free on each side.
// With a view of 1000 by 600, a margin of 50 and a box of 10 by 2, the choice is between 90 and
// 250, and the smaller shows the whole box.
void CGraphView::ZoomToModelBox(const CModelBox& box, int marginUnits)
{
    CancelZoomWindow();
    Configure();
    fitted_ = false;
    const int cw = ClientWidth(), ch = ClientHeight();
    // The scale from the model box itself, so that fitting the same box again gives the same
    // scale whatever the scale before.
    const double w = box.MaxX - box.MinX, h = box.MaxY - box.MinY;
    // At least one unit is left, even where the margins take up more than the view.
    const double availW = std::max(1, cw - 2 * marginUnits), availH = std::max(1, ch - 2 * marginUnits);
    // An axis without extent gets a huge scale so that the other one decides. A box that is a
    // single point keeps the scale and is only centred.
    if (w > 0 || h > 0)
        mapping_.SetScale(std::min(w > 0 ? availW / w : 1e300, h > 0 ? availH / h : 1e300));
    UpdateScrollBars();
    const QPoint centre = mapping_.ToLogical((box.MinX + box.MaxX) / 2, (box.MinY + box.MaxY) / 2);
    // The scroll position is the top left corner, and as y grows upwards the top lies half a
    // height above the centre.
    ScrollTo(centre.x() - cw / 2, centre.y() + ch / 2);
    viewport()->update();
}

// The ranges count logical units, not pixels: a drawing of 1200 with its margins in a view of 1000
// gives 0 to 200. Run it after a change of scale or window size and before ScrollTo, which clamps
// to these ranges.
void CGraphView::UpdateScrollBars()
{
    const int totalW = mapping_.LogicalWidth() + 2 * GetMarginX();
    const int totalH = mapping_.LogicalHeight() + 2 * GetMarginY();
    horizontalScrollBar()->setRange(0, std::max(0, totalW - ClientWidth()));
    verticalScrollBar()->setRange(0, std::max(0, totalH - ClientHeight()));
    horizontalScrollBar()->setPageStep(std::max(1, ClientWidth()));
    verticalScrollBar()->setPageStep(std::max(1, ClientHeight()));
}

// Sets the scroll position and the bars together. The vertical bar counts downwards from 0 while
// scrollY_ goes negative, so with a maximum of 500 a y of -700 becomes -500 and a y of 20 becomes
// 0.
void CGraphView::ScrollTo(int x, int y)
{
    x = std::clamp(x, 0, horizontalScrollBar()->maximum());
    y = -std::clamp(-y, 0, verticalScrollBar()->maximum());
    scrollX_ = x;
    scrollY_ = y;
    // With their signals blocked, the bars do not call scrollContentsBy from here; callers whose
    // read-out may change call CursorChanged themselves.
    const QSignalBlocker h(horizontalScrollBar()), v(verticalScrollBar());
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(-y);
    viewport()->update();
}

// Runs when the user moves a bar or when a smaller range forces its value down. The position is
// taken from the bars, not summed from the deltas, and the viewport is repainted whole.
void CGraphView::scrollContentsBy(int, int)
{
    scrollX_ = horizontalScrollBar()->value();
    scrollY_ = -verticalScrollBar()->value();
    viewport()->update();
    CursorChanged();
}

// Takes device pixels, positive to the right and down. Down lowers scrollY_, hence the minus: 48
// pixels at 0.96 pixels per unit make 50 units.
void CGraphView::PanBy(QPoint d)
{
    const double ppu = PixelsPerUnit();
    ScrollTo(scrollX_ + int(std::lround(d.x() / ppu)), scrollY_ - int(std::lround(d.y() / ppu)));
    CursorChanged();
}

void CGraphView::CursorChanged()
{
    if (OnCursorChanged)
        OnCursorChanged();
}

// Zooms one step and remembers it, so that a step the other way goes back to the very scale it
// came from instead of one that rounding has shifted. At the zoom limits the scale stays as it is.
void CGraphView::ZoomStep(bool in)
{
    CancelZoomWindow();
    if (in ? mapping_.Zoom() < draw::CViewMapping::kMaxZoom : mapping_.Zoom() > draw::CViewMapping::kMinZoom) {
        const double from = mapping_.Scale();
        // The trail holds only while the scale is still the one the last step left. After a fit or
        // a zoom window the scale differs, and an ordinary step is taken and recorded.
        if (!zoomTrail_.empty() && zoomTrail_.back().In != in && zoomTrail_.back().To == from) {
            SetScale(zoomTrail_.back().From);
            zoomTrail_.pop_back();
        } else {
            SetScale(in ? from * draw::CViewMapping::kZoomStep : from / draw::CViewMapping::kZoomStep);
            constexpr size_t kTrail = 32;
            // The oldest step goes first, so the trail stays at 32 entries or fewer.
            if (zoomTrail_.size() == kTrail)
                zoomTrail_.erase(zoomTrail_.begin());
            // Records the scale the mapping really took, since the exact comparison above needs
            // that value.
            zoomTrail_.push_back({from, mapping_.Scale(), in});
        }
    }
    viewport()->update();
}

// Does nothing outside zoom window mode, so the other zooms can call it freely. Clearing
// buttonDown_ makes the release that follows do no zoom.
void CGraphView::CancelZoomWindow()
{
    if (!zoomWindowMode_)
        return;
    zoomWindowMode_ = false;
    bandDrawn_ = false;
    buttonDown_ = false;
    band_ = QRect();
    viewport()->setCursor(Qt::CrossCursor);
    SyncToolOverlay();
}

// Carries out the commands for the command table, the context menu and the zoom keys alike. Zoom
// Window works as a switch: choosing it again leaves the mode.
void CGraphView::OnCommand(int id)
{
    switch (id) {
    case kIdZoomExtents:
        ZoomExtents();
        break;
    case kIdZoomIn:
        ZoomStep(true);
        break;
    case kIdZoomOut:
        ZoomStep(false);
        break;
    case kIdZoomWindow:
        if (zoomWindowMode_) {
            CancelZoomWindow();
        } else {
            zoomWindowMode_ = true;
            bandDrawn_ = false;
            viewport()->setCursor(Qt::SizeFDiagCursor);
        }
        break;
    case kIdMeasure:
        // Tested here too, as a call need not come through the command table and its enabled rule.
        if (CanMeasure()) {
            measuring_ = true;
            // A mode other than 0 turns snapping on; the end of the measurement sets it back to 0.
            snapMode_ = 3;
            viewport()->setCursor(Qt::PointingHandCursor);
        }
        break;
    case kIdSaveAsBitmap: {
        const QString path = QFileDialog::getSaveFileName(this, QString(), QString(),
                                                          QStringLiteral("Windows Bitmap (*.bmp);;All Files (*)"));
        // An empty path means the dialog was cancelled. A bare name such as "plot" becomes
        // "plot.bmp", while a path that holds a dot is used as it stands.
        if (!path.isEmpty())
            SaveAsBitmap(path.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive) || path.contains(u'.')
                             ? path
                             : path + QStringLiteral(".bmp"));
        break;
    }
    case kIdFilePrint: {
        if (preparePrint_)
            preparePrint_();
        QPrintDialog dialog(&Printer(), this);
        if (dialog.exec() == QDialog::Accepted)
            PrintTo(Printer());
        break;
    }
    case kIdFilePrintPreview: {
        if (preparePrint_)
            preparePrint_();
        QPrintPreviewDialog preview(&Printer(), this);
        // The preview asks for its pages through this signal, and each request draws the drawing
        // anew on the printer it hands over.
        connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) { PrintTo(*printer); });
        preview.exec();
        break;
    }
    default:
        break;
    }
}

// Prefers the printer given to the view, which the view does not own. Otherwise it makes its own
// at first use and keeps it, so the settings chosen in one dialog are there for the next.
QPrinter& CGraphView::Printer()
{
    if (printer_)
        return *printer_;
    if (!ownPrinter_)
        ownPrinter_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *ownPrinter_;
}

// Prints the document's drawing alone on one page, at the scale shown but from the logical origin,
// whatever the scroll position; overlay items and what OnDrawOver adds stay off the paper.
bool CGraphView::PrintTo(QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowError(QStringLiteral("The printer could not be started."));
        return false;
    }
    {
        // The inner block ends the surface before its painter is ended. A printer of 600 dots per
        // inch gives 6 dots per logical unit.
        draw::CDrawSurface surface(painter);
        // A hundredth of an inch per logical unit on paper, as on screen at the scale shown.
        surface.SetMapping(printer.resolution() / 100.0, 0, 0, true);
        surface.SetTransform(ModelToLogical());
        OnDraw(surface);
    }
    painter.end();
    return true;
}

// Saves what the viewport shows now, rubber lines and markers included, and not the whole drawing.
bool CGraphView::SaveAsBitmap(const QString& path)
{
    // The client area as an 8-bit picture with its colour table.
    const QImage image =
        viewport()->grab().toImage().convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    if (image.isNull())
        return false;
    QImageWriter writer(path, "bmp");
    if (writer.write(image))
        return true;
    // Saying nothing here would leave the user believing the picture was saved.
    const QString text = QStringLiteral("Unable to save the bitmap file %1: %2").arg(path, writer.errorString());
    ShowError(text);
    return false;
}

// Goes through the interaction the view was given, or else through a message window of its own
// that lasts for this one call.
void CGraphView::ShowError(const QString& text)
{
    const CString message(text.toStdU16String());
    if (interaction_) {
        interaction_->ShowMessage(message, MessageKind::error);
    } else {
        CWindowedInteraction windowed(this);
        windowed.ShowMessage(message, MessageKind::error);
    }
}

// The transform adds the shift before it scales, so the offsets are divided by the scale: at scale
// 50 and offset 20 the shift is 0.4, and x = 2 gives 50 * 2.4 = 120, the same as 100 + 20. The
// scale must not be 0.
CTransform2D CGraphView::ModelToLogical() const
{
    // The placement scales its shift too.
    const double scale = mapping_.Scale();
    CTransform2D t;
    t.Set(scale, mapping_.OffsetX() / scale, mapping_.OffsetY() / scale, 0, 0);
    return t;
}

// Empty unless a measurement is on, which leaves the pane free for the cursor or the size. The far
// end is the snapped point if there is one, else the cursor, else the last end of the rubber line
// once the cursor has left.
QString CGraphView::GetStatusText() const
{
    if (!measuring_)
        return {};
    constexpr int kPickStartPoint = 7108; // "Pick the starting point."
    if (!firstPicked_)
        return TableText(kPickStartPoint);
    double x = snappedX_, y = snappedY_;
    if (!snapKind_ && !GetCursorModelPoint(x, y))
        mapping_.ToModel(rubberEnd_, x, y);
    return draw::MeasureText(x - firstX_, y - firstY_, inchUnits_);
}

// The menu is built afresh at each call, so Measure Distance is there only if it can be used at
// that moment. The id stored in each action lets a caller find an entry without its text.
QMenu* CGraphView::CreateContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    auto add = [this, menu](const QString& text, int id) {
        QAction* action = menu->addAction(text);
        action->setData(id);
        QObject::connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    };
    add(QStringLiteral("Zoom Window"), kIdZoomWindow);
    add(QStringLiteral("Zoom Extents"), kIdZoomExtents);
    add(QStringLiteral("Zoom In"), kIdZoomIn);
    add(QStringLiteral("Zoom Out"), kIdZoomOut);
    menu->addSeparator();
    if (CanMeasure())
        add(QStringLiteral("Measure Distance"), kIdMeasure);
    add(QStringLiteral("Save As Bitmap"), kIdSaveAsBitmap);
    return menu;
}

void CGraphView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = CreateContextMenu(this);
    menu->exec(event->globalPos());
    // The view is the menu's parent and would otherwise keep every menu opened until it is
    // destroyed itself.
    delete menu;
}

// Sees viewport events before the mouse handlers do: it tracks the cursor and handles the
// middle-button pan, whose events it consumes by returning true.
bool CGraphView::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Leave:
        // With the cursor outside, the read-out empties and zooms hold the middle of the view in
        // place.
        cursorInside_ = false;
        CursorChanged();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // The middle button drags the drawing, as in the CAD programs of the desktop, unless the
        // view has a use of its own for it.
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::MiddleButton && !WantsMiddleButton()) {
            panning_ = true;
            panFrom_ = mouse->position().toPoint();
            // Each move is worked out from the position at the press, so rounding does not add up
            // over a long drag.
            panScroll_ = QPoint(scrollX_, scrollY_);
            viewport()->setCursor(Qt::ClosedHandCursor);
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        cursor_ = mouse->position().toPoint();
        cursorInside_ = true;
        if (panning_) {
            const QPoint d = panFrom_ - cursor_;
            const double ppu = PixelsPerUnit();
            // Dragging 96 pixels to the right at 0.96 pixels per unit lowers the scroll by 100
            // units, and the drawing moves with the hand.
            ScrollTo(panScroll_.x() + int(std::lround(d.x() / ppu)), panScroll_.y() - int(std::lround(d.y() / ppu)));
            CursorChanged();
            return true;
        }
        // Passed on here and not at the end, because the read-out must follow mouseMoveEvent,
        // which sets the snapped point and the rubber line's end.
        const bool handled = QAbstractScrollArea::viewportEvent(event);
        CursorChanged();
        return handled;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (panning_ && mouse->button() == Qt::MiddleButton) {
            panning_ = false;
            // A pan can interrupt a zoom window or a measurement, so the cursor goes back to that
            // tool's shape.
            viewport()->setCursor(zoomWindowMode_ ? Qt::SizeFDiagCursor
                                  : measuring_    ? Qt::PointingHandCursor
                                                  : Qt::CrossCursor);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void CGraphView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
    // A fitted drawing stays fitted as the window is resized or maximised.
    if (fitted_)
        ZoomExtents();
}

void CGraphView::wheelEvent(QWheelEvent* event)
{
    // Set before the zoom, since SetScale holds the point under cursor_ in place.
    cursor_ = event->position().toPoint();
    cursorInside_ = true;
    // A notch away from the user zooms in about the point under the cursor, towards the user out.
    wheelDelta_ += event->angleDelta().y();
    // Small turns add up and the rest is carried over: four events of 30 make one step, one event
    // of 240 makes two, and a turn back first uses up what is left.
    while (wheelDelta_ >= kWheelNotch) {
        wheelDelta_ -= kWheelNotch;
        ZoomStep(true);
    }
    while (wheelDelta_ <= -kWheelNotch) {
        wheelDelta_ += kWheelNotch;
        ZoomStep(false);
    }
    event->accept();
}

void CGraphView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && zoomWindowMode_) {
        CancelZoomWindow();
        return;
    }
    // The main window's accelerators give the zoom keys to the active view; the view answers
    // them itself as well, wherever it is shown.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_Home:
            OnCommand(kIdZoomExtents);
            return;
        case Qt::Key_PageUp:
            OnCommand(kIdZoomIn);
            return;
        case Qt::Key_PageDown:
            OnCommand(kIdZoomOut);
            return;
        default:
            break;
        }
    }
    if (mods == Qt::NoModifier) {
        // The arrows pan by an eighth of the view.
        const int stepX = std::max(1, viewport()->width() / 8), stepY = std::max(1, viewport()->height() / 8);
        switch (event->key()) {
        case Qt::Key_Left:
            PanBy(QPoint(-stepX, 0));
            return;
        case Qt::Key_Right:
            PanBy(QPoint(stepX, 0));
            return;
        case Qt::Key_Up:
            PanBy(QPoint(0, -stepY));
            return;
        case Qt::Key_Down:
            PanBy(QPoint(0, stepY));
            return;
        default:
            break;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// Looks for a point near the cursor and keeps it in model units for measuring and in logical units
// for the marker. The reach is 10 divided by the snap scale. Holding Shift turns snapping off for
// that move.
void CGraphView::Snap(QPoint device, Qt::KeyboardModifiers modifiers)
{
    // Cleared first, so that a point found by an earlier move is not used once the cursor has left
    // it.
    snapKind_ = 0;
    if (snapMode_ == 0 || (modifiers & Qt::ShiftModifier))
        return;
    double x = 0, y = 0;
    const int kind = SnapPoint(device, snapMode_, 10.0 / GetSnapScale(), x, y);
    if (kind == 0)
        return;
    snapKind_ = kind;
    snappedX_ = x;
    snappedY_ = y;
    snapped_ = mapping_.ToLogical(x, y);
}

// A measurement runs from press to release: the press fixes the first point, moves stretch the
// rubber line and the release ends it. In zoom window mode the press starts the rectangle instead.
void CGraphView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    cursor_ = at;
    cursorInside_ = true;
    if (zoomWindowMode_) {
        pressPoint_ = at;
        buttonDown_ = true;
        return;
    }
    if (!measuring_)
        return;
    // A first point still set here means that its release did not arrive; this press then ends the
    // measurement as that release would have.
    if (firstPicked_) {
        mouseReleaseEvent(event);
        return;
    }
    // Uses the point the last move snapped to, then clears it, so the marker goes and the far end
    // starts from the cursor.
    if (snapKind_) {
        firstX_ = snappedX_;
        firstY_ = snappedY_;
        snapKind_ = 0;
    } else {
        ScreenToModel(at, firstX_, firstY_);
    }
    first_ = mapping_.ToLogical(firstX_, firstY_);
    rubberEnd_ = first_;
    firstPicked_ = true;
    SyncToolOverlay();
}

void CGraphView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (zoomWindowMode_ && buttonDown_) {
        // A rectangle shows only once the drag is 5 pixels on both axes.
        if (bandDrawn_ || (std::abs(at.x() - pressPoint_.x()) >= 5 && std::abs(at.y() - pressPoint_.y()) >= 5)) {
            // Once shown, the rectangle follows the drag even below 5 pixels. A drag of 40 by 3
            // shows none at first, but one that has been 40 by 6 keeps it.
            bandDrawn_ = true;
            band_ = QRect(pressPoint_, at).normalized();
            SyncToolOverlay();
        }
        return;
    }
    // Runs with snapping off as well, which clears a snapped point left from before.
    Snap(at, event->modifiers());
    if (firstPicked_)
        rubberEnd_ = snapKind_ ? snapped_ : ToLogical(at);
    if (measuring_ || snapMode_)
        SyncToolOverlay();
}

void CGraphView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (zoomWindowMode_ && buttonDown_) {
        buttonDown_ = false;
        // Copied first, because leaving the mode clears both.
        const bool drawn = bandDrawn_;
        const QRect band = band_;
        CancelZoomWindow();
        // A click or a drag too small for a rectangle ends the mode without zooming.
        if (!drawn)
            return;
        // Converted before the zoom, as ToLogical depends on the scroll position that the zoom
        // replaces.
        const QPoint a = ToLogical(band.topLeft()), b = ToLogical(band.bottomRight());
        const double ppu = PixelsPerUnit();
        // The ratio is taken in device pixels; the mapping takes it from the logical sizes.
        const QPoint scroll =
            mapping_.ZoomToRectangle(a, b, int(viewport()->width() / ppu), int(viewport()->height() / ppu));
        fitted_ = false;
        UpdateScrollBars();
        ScrollTo(scroll.x(), scroll.y());
        return;
    }
    // One measurement ends the tool and switches snapping off; the status text is empty again, so
    // the pane returns to its usual read-out.
    if (measuring_ && firstPicked_) {
        measuring_ = false;
        firstPicked_ = false;
        snapMode_ = 0;
        snapKind_ = 0;
        viewport()->setCursor(Qt::CrossCursor);
        SyncToolOverlay();
    }
}

void CGraphView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    Render(painter, event->rect());
}

// Gathers what the kept picture depends on. The scroll position is not in it: Update receives that
// separately as the origin.
draw::CPictureKey CGraphView::PictureKey() const
{
    draw::CPictureKey key;
    key.Size = viewport()->size();
    key.Ratio = viewport()->devicePixelRatioF();
    key.PixelsPerUnit = PixelsPerUnit();
    key.Scale = mapping_.Scale();
    key.OffsetX = mapping_.OffsetX();
    key.OffsetY = mapping_.OffsetY();
    key.Background = GetBackColor();
    key.State = PictureState();
    return key;
}

void CGraphView::Render(QPainter& painter, const QRect& area) { RenderFrom(picture_, painter, area); }

// Renders through a picture of its own that is dropped afterwards, so the result owes nothing to
// the kept picture and leaves it unchanged.
void CGraphView::RenderAfresh(QPainter& painter, const QRect& area)
{
    draw::CViewPicture fresh;
    RenderFrom(fresh, painter, area);
}

// With a picture, the document is drawn into it through Update and the wanted part copied out;
// without one, the background is filled and OnDraw runs at each paint. OnDrawOver and the overlay
// come on top either way.
void CGraphView::RenderFrom(draw::CViewPicture& picture, QPainter& painter, const QRect& area)
{
    const double ppu = PixelsPerUnit();
    const QPoint origin = DeviceOrigin();
    if (UsesPicture()) {
        picture.Update(PictureKey(), origin, [this](draw::CDrawSurface& surface) {
            surface.SetTransform(ModelToLogical());
            OnDraw(surface);
        });
        if (picture.Valid()) {
            // The image is measured in physical pixels: at a ratio of 1.5, an area starting at 10
            // and 100 wide is read from 15 and 150 wide.
            const double ratio = picture.Key().Ratio;
            painter.drawImage(QRectF(area), picture.Image(),
                              QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
        }
    } else {
        painter.fillRect(area, ToQColor(GetBackColor()));
    }
    draw::CDrawSurface surface(painter);
    surface.SetMapping(ppu, origin.x(), origin.y(), true);
    surface.SetTransform(ModelToLogical());
    surface.SetVisibleArea(QRectF(area));
    // Keeps painter settings made by OnDraw or OnDrawOver from reaching the overlay.
    painter.save();
    if (!UsesPicture())
        OnDraw(surface);
    OnDrawOver(surface);
    painter.restore();
    // Rubber lines, markers and what the derived view adds are drawn over the picture.
    PaintOverlay(surface, painter);
}

// Draws nothing itself; the repaint is merely scheduled, so several edits in a row can share one
// drawing.
void CGraphView::InvalidatePicture()
{
    ++pictureStamp_;
    viewport()->update();
}

// Adds a small change to the kept picture without drawing the whole again. The caller passes the
// new state, which DrawOver takes along with the drawing; the box is repainted on screen in either
// case.
void CGraphView::DrawIntoPicture(const CModelBox& box, int marginPx, uint64_t state,
                                 const std::function<void(draw::CDrawSurface&)>& draw)
{
    const QRect area = DeviceRect(box, marginPx);
    draw::CPictureKey key = PictureKey();
    // The state is left out of the comparison, as the caller's change has already moved it on;
    // size, scale, offsets and the rest must still match.
    key.State = picture_.Key().State;
    // Only a picture of what the view now shows is drawn into; any other is drawn again whole
    // at the next paint, as the new state asks.
    if (picture_.Valid() && key == picture_.Key())
        picture_.DrawOver(state, area.translated(picture_.Origin() - DeviceOrigin()),
                          [this, &draw](draw::CDrawSurface& surface) {
                              surface.SetTransform(ModelToLogical());
                              draw(surface);
                          });
    viewport()->update(area);
}

// Draws the items from points in logical units, the same units OverlayBounds turns into the area
// to repaint. An item without points draws nothing.
void CGraphView::PaintOverlay(draw::CDrawSurface& surface, QPainter& painter) const
{
    surface.SetAntialiasing(false);
    surface.SelectBrush({draw::BrushStyle::Null, 0});
    for (const auto& [id, item] : overlay_) {
        (void)id;
        if (item.Points.empty())
            continue;
        surface.SelectPen(item.Pen);
        const QPoint first = item.Points.front();
        switch (item.Shape) {
        case COverlayItem::Kind::line:
            // Points are taken in pairs, each a separate line: five points give two lines and the
            // last is left over.
            for (size_t i = 0; i + 1 < item.Points.size(); i += 2) {
                surface.MoveTo(item.Points[i]);
                surface.LineTo(item.Points[i + 1]);
            }
            break;
        case COverlayItem::Kind::polyline:
            surface.Polyline(item.Points.data(), item.Points.size());
            break;
        case COverlayItem::Kind::rectangle:
            if (item.Points.size() >= 2)
                surface.Rectangle(item.Points[0], item.Points[1]);
            break;
        case COverlayItem::Kind::marker: {
            // Half the marker's side, so a size of 6 gives a square 12 units wide for kind 1 and a
            // cross of that size for other kinds.
            const int r = item.MarkerSize;
            if (item.MarkerKind == 1) {
                surface.Rectangle(first + QPoint(-r, -r), first + QPoint(r, r));
            } else {
                surface.MoveTo(first + QPoint(-r, -r));
                surface.LineTo(first + QPoint(r, r));
                surface.MoveTo(first + QPoint(-r, r));
                surface.LineTo(first + QPoint(r, -r));
            }
            break;
        }
        case COverlayItem::Kind::text:
            surface.SetTextColour(item.Pen.Colour);
            surface.SetFont(painter.font());
            surface.TextOut(first, item.Text);
            break;
        }
    }
}

// Returns the id by which the item is changed or removed later. SyncToolOverlay takes 0 to mean no
// item, so the numbering must not hand out 0.
int CGraphView::AddOverlay(COverlayItem item)
{
    const int id = nextOverlayId_++;
    viewport()->update(OverlayBounds(item));
    overlay_.emplace(id, std::move(item));
    return id;
}

// An unknown id is ignored. Both the old and the new area are repainted, or the old shape would
// stay on screen where the new one does not cover it.
void CGraphView::SetOverlay(int id, COverlayItem item)
{
    const auto known = overlay_.find(id);
    if (known == overlay_.end())
        return;
    viewport()->update(OverlayBounds(known->second));
    viewport()->update(OverlayBounds(item));
    known->second = std::move(item);
}

void CGraphView::RemoveOverlay(int id)
{
    const auto known = overlay_.find(id);
    if (known == overlay_.end())
        return;
    viewport()->update(OverlayBounds(known->second));
    overlay_.erase(known);
}

// Removes the items added by others but keeps the tools' rectangle, rubber line and marker:
// SyncToolOverlay still holds their ids, and SetOverlay would do nothing for an item that had
// gone.
void CGraphView::ClearOverlay()
{
    for (auto it = overlay_.begin(); it != overlay_.end();) {
        if (it->first == bandItem_ || it->first == rubberItem_ || it->first == markerItem_) {
            ++it;
            continue;
        }
        viewport()->update(OverlayBounds(it->second));
        it = overlay_.erase(it);
    }
}

// Points into the view's own store, so the pointer must not be used once the item has been
// removed; null for an unknown id.
const COverlayItem* CGraphView::FindOverlay(int id) const
{
    const auto known = overlay_.find(id);
    return known == overlay_.end() ? nullptr : &known->second;
}

std::vector<COverlayItem> CGraphView::OverlayItems() const
{
    std::vector<COverlayItem> items;
    for (const auto& [id, item] : overlay_) {
        (void)id;
        items.push_back(item);
    }
    return items;
}

QRect CGraphView::OverlayBounds(const COverlayItem& item) const
{
    if (item.Points.empty())
        return {};
    QRectF box;
    const int r = item.Shape == COverlayItem::Kind::marker ? item.MarkerSize : 0;
    for (const QPoint& p : item.Points) {
        const QPointF a = ToDevice(p + QPoint(-r, -r)), b = ToDevice(p + QPoint(r, r));
        box = box.united(QRectF(a, b).normalized());
        // A first point without size would be dropped when the next is united with it, so it is
        // given one pixel each way.
        if (box.isEmpty())
            box = QRectF(a, b).normalized().adjusted(0, 0, 1, 1);
    }
    // Text hangs to the right of and below its point, so its measured size is added from there.
    if (item.Shape == COverlayItem::Kind::text) {
        const QPointF at = ToDevice(item.Points.front());
        box = box.united(QRectF(at, QSizeF(fontMetrics().boundingRect(item.Text).size())));
    }
    // The pen's width on both sides, and a pixel for rounding.
    const int grow = item.Pen.Width + 2;
    return box.toAlignedRect().adjusted(-grow, -grow, grow, grow);
}

// Marks just the box as out of date, where InvalidatePicture gives up the whole picture.
void CGraphView::InvalidateModelBox(const CModelBox& box, int marginPx)
{
    const QRect area = DeviceRect(box, marginPx);
    // The picture may have been drawn at another scroll position. With its origin at -46 and the
    // view's at -96, the area moves 50 pixels to the right to meet the same part of the drawing.
    picture_.Invalidate(area.translated(picture_.Origin() - DeviceOrigin()));
    viewport()->update(area);
}

// Brings the three tool items into line with the tool state; call it after a change to the
// rectangle, the first point, the rubber end or the snapped point.
void CGraphView::SyncToolOverlay()
{
    const draw::CPen pen{draw::PenStyle::Solid, 1, measureColour_};
    // Adds, changes or removes one item as needed. The id is reset to 0 on removal, so the next
    // showing adds a new item instead of addressing the old one.
    const auto show = [this](int& id, bool shown, COverlayItem item) {
        if (!shown) {
            if (id)
                RemoveOverlay(id);
            id = 0;
        } else if (id) {
            SetOverlay(id, std::move(item));
        } else {
            id = AddOverlay(std::move(item));
        }
    };
    show(bandItem_, bandDrawn_,
         {COverlayItem::Kind::rectangle, pen, {ToLogical(band_.topLeft()), ToLogical(band_.bottomRight())}, 1, 6, {}});
    show(rubberItem_, firstPicked_, {COverlayItem::Kind::line, pen, {first_, rubberEnd_}, 1, 6, {}});
    // The snap kind doubles as the marker kind: 1 shows a square, others a cross.
    show(markerItem_, snapKind_ != 0, {COverlayItem::Kind::marker, pen, {snapped_}, snapKind_, 6, {}});
}

// Puts the view above a status bar and connects the two: the view reports cursor changes to the
// pane, and borrows the host's printer, which must outlive its use here.
CGraphFrm::CGraphFrm(CDocumentBase& document, IDocumentHost& host, CGraphView* view, bool allowMaximize,
                     QWidget* parent)
    : CDocFrame(document, host, allowMaximize, parent), view_(view), inchUnits_(host.Inches())
{
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view, 1);
    status_ = new QStatusBar(body);
    pane_ = new QLabel(status_);
    // Wide enough for the longest read-out.
    pane_->setMinimumWidth(pane_->fontMetrics().horizontalAdvance(TableText(kIdStatusPane)));
    status_->addWidget(pane_, 1);
    layout->addWidget(status_);
    SetView(view, view, body);
    view->SetInchUnits(inchUnits_);
    // The pane follows the cursor, as the idle update of the pane does.
    view->OnCursorChanged = [this] { UpdateStatusPane(); };
    view->SetPrinter(&host.Printer());
    // The print kind is asked for at the time of printing; without one the host prepares nothing.
    view->SetPrintPreparation([this] {
        if (const auto kind = PrintKind())
            Host().PreparePrint(*kind);
    });
}

CGraphFrm::~CGraphFrm()
{
    // The view goes after the frame's own members: it no longer reports to the pane.
    view_->OnCursorChanged = nullptr;
}

// The view needs the units too, as it words the cursor and distance texts itself.
void CGraphFrm::SetInchUnits(bool inch)
{
    inchUnits_ = inch;
    view_->SetInchUnits(inch);
    UpdateStatusPane();
}

QString CGraphFrm::UpdateStatusPane()
{
    QString text = view_->GetStatusText();
    if (text.isEmpty()) {
        if (showCursorPosition_)
            text = view_->CursorReadout();
        if (text.isEmpty()) {
            double w = 0, h = 0;
            view_->GetExtents(w, h, true);
            text = inchUnits_ ? QStringLiteral("%1 in. x %2 in.").arg(Fixed(w, 3), Fixed(h, 3))
                              : QStringLiteral("%1 mm. x %2 mm.").arg(Fixed(w * 25.4, 2), Fixed(h * 25.4, 2));
        }
    }
    pane_->setText(text);
    return text;
}

// Takes inches whatever the display: (1.5, 2) reads "1.500, 2.000" in inches and "38.10, 50.80" in
// millimetres.
QString CursorText(double x, double y, bool inchUnits)
{
    return inchUnits ? QStringLiteral("%1, %2").arg(Fixed(x, 3), Fixed(y, 3))
                     : QStringLiteral("%1, %2").arg(Fixed(x * 25.4, 2), Fixed(y * 25.4, 2));
}

} // namespace tarnex::ui
