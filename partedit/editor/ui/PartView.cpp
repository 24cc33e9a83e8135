/*
 * Shows a part and turns mouse and menu actions into edits that depend on the current mode.
 * SetEditMode builds the pens and must run before OnDraw draws anything. A left press starts a
 * click, a selection window or a text drag; the release decides which one it was and hands clicks
 * and windows to commands_edit_. The text in candidate_ is left out of the picture by
 * RenderOptions and drawn as an overlay by SyncDragOverlay until EndTextCandidate puts it back.
 * Completed changes to text or head flags are reported through Edited.
 */
#include "partedit/editor/ui/PartView.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "part/Part.h"
#include "part/PartConstants.h"
#include "part/PartFeature.h"
#include "part/Vector.h"
#include "part/ui/EditTextDialog.h"
#include "partedit/editor/TextDrag.h"
#include "partedit/editor/EditModes.h"
#include "partedit/editor/HeadFlags.h"
#include "partedit/editor/PartHoverTip.h"
#include "partedit/editor/PartStatusText.h"
#include "partedit/editor/SelectionMethods.h"
#include "partedit/editor/PartDocument.h"
#include "partedit/editor/PartEditCommands.h"
#include "platform/ui/QtText.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <ctime>

namespace tarnex::partedit {

namespace {

constexpr double kNoTolerance = 0;

// The modes in which a press and a drag make a selection window.
bool WindowSelects(int mode)
{
    switch (mode) {
    case kModeProcess:
    case kModeLeadIn:
    case kModeCornerRadius:
    case kModeExactStop:
    case kModeCornerLoop:
    case kModeArcTolerance:
    case kModeServoHold:
    case kModeRampedStart:
    case kModeCornerRamp:
    case kModeSetupNotes:
    case kModePrecutEdge:
    case kModeLocation:
    case kModeUnused:
    case kModeCenterPierce:
    case kModeOffset:
    case kModeOptionalStop:
    case kModeFeedrate:
    case kModeDwell:
        return true;
    // Modes not listed start no window; in kModeText, for one, a drag moves text instead.
    default:
        return false;
    }
}

} // namespace

void CPartTip::ShowTip()
{
    // The lines are gathered anew at each showing, so they match the part and mode of that moment
    // rather than those of the last tip.
    ClearLines();
    if (LinesAt)
        for (const CString& line : LinesAt(Anchor()))
            AddLine(Q(line));
    TFXDataTip::ShowTip();
}

CPartView::CPartView(CPartDocument& document, const CConfigData& config, CLaserReg& settings, QWidget* parent)
    : ui::CGraphView(&document, parent), document_(document), config_(config), settings_(settings),
      tip_(std::make_unique<CPartTip>())
{
    setObjectName(QStringLiteral("partView"));
    viewport()->setMouseTracking(true);
    // Single shot: a text starts to move only when the button stays down for the whole delay. A
    // quicker release is treated as a click.
    dragTimer_.setSingleShot(true);
    dragTimer_.setInterval(kTextDragDelayMs);
    QObject::connect(&dragTimer_, &QTimer::timeout, this, [this] { StartTextDrag(); });

    tip_->Create(viewport());
    tip_->SetEnabled(true);
    tip_->LinesAt = [this](QPoint anchor) -> std::vector<CString> {
        // No lines while a tool, a drag or a held button has the mouse.
        if (ToolActive() || dragging_ || buttonDown_)
            return {};
        double x = 0, y = 0;
        ScreenToModel(anchor, x, y);
        return HoverTipLines(document_.Part(), mode_, x, y, HitTolerance(), InchUnits());
    };

    // The head commands act on menuFeature_, which CreateModeMenu sets for the feature under the
    // cursor. The lambdas read it when they are called, so one registration serves every menu.
    commands_.Add(
        kIdForceHeadDown, CString(u"Force Head Down"), "", [this] { ToggleHead(kIdForceHeadDown); },
        [this] { return menuFeature_ != nullptr; },
        [this] { return menuFeature_ && (menuFeature_->Opt & kForcedHeadDown); });
    commands_.Add(
        kIdForceHeadUp, CString(u"Force Head Up"), "", [this] { ToggleHead(kIdForceHeadUp); },
        [this] { return menuFeature_ != nullptr; },
        [this] { return menuFeature_ && (menuFeature_->Opt & kForcedHeadUp); });
    const int selects[] = {kIdSelectPath, kIdSelectIntersection, kIdSelectArc, kIdSelectSegment};
    for (int id : selects) {
        const CString text = id == kIdSelectPath           ? CString(u"Select Path")
                             : id == kIdSelectIntersection ? CString(u"Select Intersection")
                             : id == kIdSelectArc          ? CString(u"Select Arc")
                                                           : CString(u"Select Segment");
        commands_.Add(
            id, text, "",
            [this, id] {
                // An id that has no selection method in the current mode is ignored, as is the
                // command while no SelectCommand handler is set.
                if (SelectCommand && MethodOfSelectCommand(mode_, id) >= 0)
                    SelectCommand(id);
            },
            {},
            [this, id] {
                const int method = SelectionMethod ? SelectionMethod() : 0;
                const CSelectMenu menu = SelectMenuOf(mode_, method);
                // Select Path is checked whenever the mode's second method is not, so exactly one
                // entry of the two-entry menu carries the mark.
                return id == kIdSelectPath ? !menu.SecondChecked : (id == menu.SecondCommand && menu.SecondChecked);
            });
    }
}

CPartView::~CPartView()
{
    // The tip is a child of the viewport; it goes first.
    tip_.reset();
}

void CPartView::SetEditMode(int mode)
{
    // These two modes get fresh rapid clearances before their picture is redrawn, so the redraw
    // does not rest on old ones.
    if (mode == kModeLeadIn || mode == kModeSequence)
        document_.Part().UpdateRapidClearances();
    // The text and background colours are read from the old pens and carried into the new set;
    // only the rest follows the mode.
    pens_ = BuildModePens(mode, settings_, pens_.TextColour, pens_.BackColour);
    pensBuilt_ = true;
    mode_ = mode;
    SetMeasureColour(pens_.Drag.Colour);
    InvalidatePicture();
}

void CPartView::SetAnimation(bool running, int steps)
{
    animating_ = running;
    animationSteps_ = steps;
    // A plain update is enough here because PictureState mixes in both animation values, so the
    // state differs after a step.
    viewport()->update();
}

// Folds what the drawing depends on into one number. An option or pen that changes the picture but
// is not mixed in here would leave the state equal and the change unnoticed.
uint64_t CPartView::PictureState() const
{
    uint64_t state = CGraphView::PictureState();
    const auto pen = [&state](const draw::CPen& p) {
        // Style takes the low 8 bits, width starts at bit 8 and colour at bit 24: style 1, width 2
        // and colour 0xFF give 0xFF000201.
        state = MixState(state, uint64_t(p.Style) | uint64_t(p.Width) << 8 | uint64_t(p.Colour) << 24);
    };
    for (const draw::CPen& p : pens_.Pens)
        pen(p);
    for (const draw::CPen* p : {&pens_.Preprocessed, &pens_.Ignore, &pens_.RapidHeadDownDashed,
                                &pens_.RapidHeadUpDashed, &pens_.RapidHeadUpSolid, &pens_.RapidHeadDownSolid})
        pen(*p);
    const CRenderOptions o = RenderOptions();
    for (uint64_t v :
         {uint64_t(pensBuilt_), uint64_t(mode_), uint64_t(pens_.TextColour), uint64_t(o.Animating),
          uint64_t(o.AnimationSteps), uint64_t(o.MachineType), uint64_t(o.FullFeatureControl),
          uint64_t(o.MacroExecutor), uint64_t(o.RapidPierce), uint64_t(reinterpret_cast<uintptr_t>(o.Hidden))})
        state = MixState(state, v);
    return state;
}

double CPartView::HitTolerance() const
{
    const double scale = Mapping().Scale();
    // Ten logical units turned into model units: at a scale of 50 the tolerance is 0.2. A scale of
    // zero gives no tolerance instead of a division by zero.
    return scale > 0 ? 10.0 / scale : kNoTolerance;
}

CTransform2D CPartView::ModelTransform() const
{
    const double scale = Mapping().Scale();
    CTransform2D t;
    // The transform takes its offsets in model units, hence the division: an offset of 100 at a
    // scale of 50 is passed as 2. PrintPart hands over its layout offsets in the same way.
    t.Set(scale, Mapping().OffsetX() / scale, Mapping().OffsetY() / scale, 0, 0);
    return t;
}

CRenderOptions CPartView::RenderOptions() const
{
    CRenderOptions o;
    o.Zoom = Mapping().Zoom();
    o.Animating = animating_;
    o.AnimationSteps = animationSteps_;
    o.MachineType = config_.MachineType;
    o.FullFeatureControl = config_.IsFullFeatureControl();
    o.MacroExecutor = config_.MacroExecutor != 0;
    o.RapidPierce = config_.RapidPierce != 0;
    // A text waiting for a drag or being dragged is left out of the picture, since the overlay
    // shows it; otherwise it would appear twice.
    o.Hidden = candidate_;
    return o;
}

void CPartView::OnDraw(draw::CDrawSurface& surface)
{
    // Only what the surface shows is drawn; the rest is culled and counted.
    if (!pensBuilt_)
        return;
    // The list is emptied before each drawing, so it holds the entries of the latest one only. It
    // is optional, and null is passed on as it is.
    if (displayList_)
        displayList_->Clear();
    CPartRenderer renderer(pens_, document_.Part().Services(), RenderOptions());
    renderer.SetDisplayList(displayList_);
    renderer.Draw(surface, document_.Part());
}

void CPartView::GetExtents(double& width, double& height, bool) const
{
    // Both sizes use the same choice, so width and height describe the same box; a non-zero
    // IgnoreLeadInPartSize turns it off.
    const bool fromBounds = config_.IgnoreLeadInPartSize == 0;
    width = document_.Part().GetSizeX(fromBounds);
    height = document_.Part().GetSizeY(fromBounds);
}

QString CPartView::GetStatusText() const
{
    const QString base = CGraphView::GetStatusText();
    if (!base.isEmpty())
        return base;
    // The cursor's place before the part's size, area and weight, which stay in view.
    const QString part = Q(PartStatusText(document_.Part(), InchUnits()));
    const QString cursor = CursorReadout();
    // The four spaces stand only between two non-empty texts, so neither text alone gets stray
    // blanks.
    return cursor.isEmpty() ? part : part.isEmpty() ? cursor : cursor + QStringLiteral("    ") + part;
}

int CPartView::SnapPoint(QPoint device, int snapMode, double tolerance, double& x, double& y)
{
    double mx = 0, my = 0;
    ScreenToModel(device, mx, my);
    const CPart& part = document_.Part();
    // The low bit wins: with both bits set (3) only vectors are searched, and a miss does not fall
    // through to features. The result is 1 for a vector's end, 2 for a point on a feature and 0
    // for a miss, which leaves x and y untouched.
    if (snapMode & 1) {
        if (const CVector* v = part.FindVectorAt(float(mx), float(my), float(tolerance), 181, nullptr, 0)) {
            x = v->X;
            y = v->Y;
            return 1;
        }
    } else if (snapMode & 2) {
        float nx = 0, ny = 0;
        if (part.FindFeatureAt(float(mx), float(my), float(tolerance), nullptr, &nx, &ny, 0, false)) {
            x = nx;
            y = ny;
            return 2;
        }
    }
    return 0;
}

// ---- Printing ----

CPartPrintLayout CPartView::PrintLayout(int pageWidth, int pageHeight, const CString& title,
                                        const std::vector<CString>& notes, bool inch) const
{
    CPartPrintInput in;
    in.PageWidth = pageWidth;
    in.PageHeight = pageHeight;
    in.Title = title;
    in.Notes = notes;
    // The date and time as the user's locale writes them ("%c").
    const std::time_t now = std::time(nullptr);
    // Starts out zeroed, so a failed localtime prints an empty date. The text comes in the
    // locale's encoding and is therefore read with fromLocal8Bit.
    char date[128] = {};
    if (const std::tm* local = std::localtime(&now))
        std::strftime(date, sizeof date, "%c", local);
    in.Date = CString(QString::fromLocal8Bit(date).toStdU16String());
    in.MinX = document_.MinX;
    in.MinY = document_.MinY;
    in.MaxX = document_.MaxX;
    in.MaxY = document_.MaxY;
    in.Inch = inch;
    return LayOutPartPrint(in);
}

bool CPartView::PrintPart(QPrinter& printer, const CString& title, const std::vector<CString>& notes, bool inch)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    // Device pixels per hundredth of an inch, the unit of the layout: at 600 dots per inch this is
    // 6, and a page 5100 pixels wide becomes 850 units.
    const double ppu = printer.resolution() / 100.0;
    const int width = int(page.width() / ppu), height = int(page.height() / ppu);
    const CPartPrintLayout layout = PrintLayout(width, height, title, notes, inch);
    {
        // The inner block ends the surface's life before painter.end(), as it draws through that
        // painter.
        draw::CDrawSurface surface(painter);
        surface.SetMapping(ppu, 0, 0, true);
        // A pen of width 1 is a hundredth of an inch on paper.
        surface.SetPrintPenScale(ppu);
        QFont font(QStringLiteral("Sans Serif"));
        font.setStyleHint(QFont::SansSerif);
        font.setPixelSize(std::max(1, int(std::lround(CPartPrintInput().TextHeight * ppu))));
        surface.SetFont(font);
        surface.SetTextColour(0);
        const int h = CPartPrintInput().TextHeight;
        // Layout heights change sign on their way to the surface, here and in the lines below. The
        // other texts are also shifted by the text height h; the centred title is not.
        surface.TextOutCentred(QPoint(layout.Title.X, -layout.Title.Y), Q(layout.Title.Text));
        for (const CPrintLine& line : layout.Notes)
            surface.TextOut(QPoint(line.X, -(line.Y - h)), Q(line.Text));
        surface.TextOut(QPoint(layout.Date.X, -(layout.Date.Y - h)), Q(layout.Date.Text));
        surface.TextOut(QPoint(layout.Dimensions.X, -(layout.Dimensions.Y - h)), Q(layout.Dimensions.Text));

        CTransform2D t;
        t.Set(layout.Scale, layout.OffsetX / layout.Scale, layout.OffsetY / layout.Scale, 0, 0);
        surface.SetTransform(t);
        // Paper is white whatever the screen's background; the mode's pens stay.
        CModePens printed = pens_;
        printed.BackColour = 0xFFFFFF;
        CRenderOptions options = RenderOptions();
        // A text hidden on screen during a drag still belongs on paper.
        options.Hidden = nullptr;
        CPartRenderer renderer(printed, document_.Part().Services(), options);
        renderer.Draw(surface, document_.Part());
    }
    painter.end();
    return true;
}

// ---- Repainting parts of the view ----

void CPartView::InvalidateBox(const CFloatBox& box)
{
    // Half the marker side, rounded up, is added around the box so that markers on its edge are
    // repainted too. A side of 7 gives 4; at 1.5 pixels per unit that is 6 pixels, and one more
    // for rounding.
    const int half = (MarkerSide(Mapping().Zoom()) + 1) / 2;
    ui::CModelBox b{box.MinX, box.MinY, box.MaxX, box.MaxY};
    InvalidateModelBox(b, int(std::ceil(half * PixelsPerUnit())) + 1);
}

int CPartView::ShowPointMarker(double x, double y, uint32_t colour)
{
    ui::COverlayItem item;
    item.Shape = ui::COverlayItem::Kind::marker;
    item.Pen = draw::CPen{draw::PenStyle::Solid, 1, colour};
    item.Points = {Mapping().ToLogical(x, y)};
    item.MarkerKind = 1;
    item.MarkerSize = MarkerSide(Mapping().Zoom()) / 2;
    // The caller gets the overlay's number and needs it to change or remove the marker later.
    return AddOverlay(item);
}

// ---- Context menus ----

QMenu* CPartView::CreateModeMenu(QPoint device)
{
    // Cleared first, so that a menu opened elsewhere cannot act on the feature of an earlier one.
    menuFeature_ = nullptr;
    auto addCommand = [this](QMenu* menu, int id, QActionGroup* group) {
        // The id must be among those the constructor registered, because the result is used
        // without a test.
        const CCommand* command = commands_.Find(id);
        QAction* action = menu->addAction(Q(command->Label()));
        action->setObjectName(QStringLiteral("cmd%1").arg(id));
        action->setCheckable(true);
        action->setChecked(command->IsChecked());
        action->setEnabled(command->IsEnabled());
        if (group)
            group->addAction(action);
        QObject::connect(action, &QAction::triggered, this, [this, id] { commands_.Run(id); });
        return action;
    };
    switch (ViewMenuOfMode(mode_)) {
    case ViewMenuKind::Base:
        return CreateContextMenu(this);
    case ViewMenuKind::ForceHead: {
        double x = 0, y = 0;
        ScreenToModel(device, x, y);
        CPartFeature* f = document_.Part().FindFeatureAt(float(x), float(y), float(HitTolerance()), nullptr, nullptr,
                                                         nullptr, 0, false);
        // Empty space and the part's outline get the general menu, so the head of the outline
        // cannot be forced from here.
        if (!f || f == document_.Part().Outline.get())
            return CreateContextMenu(this);
        // Must be set before the entries are added: addCommand asks the commands at once whether
        // they are enabled and checked, and they look at this feature.
        menuFeature_ = f;
        auto* menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("menu7106"));
        addCommand(menu, kIdForceHeadDown, nullptr);
        addCommand(menu, kIdForceHeadUp, nullptr);
        return menu;
    }
    case ViewMenuKind::Select: {
        auto* menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("menu212"));
        auto* group = new QActionGroup(menu);
        group->setExclusive(true);
        addCommand(menu, kIdSelectPath, group);
        const CSelectMenu select = SelectMenuOf(mode_, SelectionMethod ? SelectionMethod() : 0);
        QAction* second = addCommand(menu, select.SecondCommand, group);
        // The registered label is replaced because the wording of the second entry depends on the
        // mode and method.
        second->setText(Q(select.SecondText));
        return menu;
    }
    }
    return CreateContextMenu(this);
}

void CPartView::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu may swallow the release of the left button, so a press or selection window in
    // progress is dropped here, along with its rubber band.
    buttonDown_ = false;
    windowSelect_ = false;
    if (bandItem_) {
        RemoveOverlay(bandItem_);
        bandItem_ = 0;
    }
    QMenu* menu = CreateModeMenu(viewport()->mapFrom(this, event->pos()));
    // exec blocks until the menu closes, so a chosen command has run before the menu is deleted.
    menu->exec(event->globalPos());
    delete menu;
}

void CPartView::ToggleHead(int command)
{
    if (!menuFeature_)
        return;
    // The two flags exclude each other, yet both may be off. With head up forced, choosing down
    // clears up and sets down; choosing down again leaves neither.
    const uint32_t bit = command == kIdForceHeadDown ? kForcedHeadDown : kForcedHeadUp;
    const uint32_t other = command == kIdForceHeadDown ? kForcedHeadUp : kForcedHeadDown;
    if (menuFeature_->Opt & bit) {
        menuFeature_->Opt &= ~bit;
    } else {
        menuFeature_->Opt |= bit;
        menuFeature_->Opt &= ~other;
    }
    // Clearances are worked out again after the flags change and before the redraw, so the picture
    // does not show the old ones.
    document_.Part().UpdateRapidClearances();
    InvalidatePicture();
    if (Edited)
        Edited();
}

// ---- Mouse ----

CPartFeature* CPartView::TextFeatureAt(QPoint device) const
{
    double x = 0, y = 0;
    ScreenToModel(device, x, y);
    const double tolerance = HitTolerance();
    // Distances are compared as squares: a tolerance of 0.2 starts the search at 0.04. The loop
    // goes through all text features, and the last one that reports a hit is returned.
    double best = tolerance * tolerance;
    CPartFeature* found = nullptr;
    for (CPartFeature* f : document_.Part().Features) {
        if (!(f->Opt & FeatureFlag::Text))
            continue;
        float nx = 0, ny = 0;
        if (f->FindNearestPoint(float(x), float(y), best, false, true, nx, ny))
            found = f;
    }
    return found;
}

void CPartView::mousePressEvent(QMouseEvent* event)
{
    tip_->HideTip();
    if (event->button() != Qt::LeftButton || ToolActive()) {
        CGraphView::mousePressEvent(event);
        return;
    }
    press_ = event->position().toPoint();
    buttonDown_ = true;
    if (mode_ == kModeText) {
        if (CPartFeature* text = TextFeatureAt(press_)) {
            // The text leaves the picture and follows the mouse once the wait is over.
            candidate_ = text;
            // Later mouse positions are measured from here, so the drag must start at the press
            // point.
            lastDrag_ = press_;
            dragMoved_ = false;
            SyncDragOverlay();
            InvalidateBox(text->Extents);
            dragTimer_.start();
        }
    }
}

void CPartView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    tip_->HideTip();
    tip_->TrackMouse(at);
    if (buttonDown_ && dragging_) {
        DragTextTo(at, event->modifiers());
        return;
    }
    if (buttonDown_ && !ToolActive() && !candidate_ && WindowSelects(mode_)) {
        // Both distances must pass the limit, so a purely horizontal or vertical drag opens no
        // window. Once open, windowSelect_ keeps it going even when the mouse comes back close to
        // the press point.
        if (windowSelect_ || (std::abs(at.x() - press_.x()) > kWindowStartPixels &&
                              std::abs(at.y() - press_.y()) > kWindowStartPixels)) {
            windowSelect_ = true;
            ui::COverlayItem band;
            band.Shape = ui::COverlayItem::Kind::rectangle;
            band.Pen = pens_.Drag;
            band.Points = {ToLogical(QPointF(press_)), ToLogical(QPointF(at))};
            // Zero means there is no band yet; after the first move the same overlay item is
            // changed instead of adding another.
            if (bandItem_)
                SetOverlay(bandItem_, band);
            else
                bandItem_ = AddOverlay(band);
        }
    }
    CGraphView::mouseMoveEvent(event);
}

void CPartView::mouseReleaseEvent(QMouseEvent* event)
{
    // A release whose press was dropped, as after a context menu or a double click, goes to the
    // base class and selects nothing.
    if (event->button() != Qt::LeftButton || ToolActive() || !buttonDown_) {
        CGraphView::mouseReleaseEvent(event);
        return;
    }
    buttonDown_ = false;
    const QPoint at = event->position().toPoint();
    if (windowSelect_) {
        windowSelect_ = false;
        if (bandItem_) {
            RemoveOverlay(bandItem_);
            bandItem_ = 0;
        }
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        ScreenToModel(press_, x1, y1);
        ScreenToModel(at, x2, y2);
        CFloatBox box;
        // The drag may run in any direction, so the corners are sorted: from (5, 2) to (1, 6) the
        // box spans 1 to 5 in X and 2 to 6 in Y.
        box.MaxY = float(std::max(y1, y2));
        box.MinY = float(std::min(y1, y2));
        box.MinX = float(std::min(x1, x2));
        box.MaxX = float(std::max(x1, x2));
        if (commands_edit_)
            commands_edit_->Window(box);
        return;
    }
    if (dragging_) {
        dragging_ = false;
        unsetCursor();
        const bool moved = dragMoved_;
        EndTextCandidate();
        // A text that was held but never moved is no edit. The report comes after the text is back
        // in the picture.
        if (moved && Edited)
            Edited();
        return;
    }
    // Reached by a plain click, including one on a text released before the drag began; that text
    // is shown again first.
    EndTextCandidate();
    double x = 0, y = 0;
    ScreenToModel(at, x, y);
    if (commands_edit_)
        commands_edit_->Click(x, y, event->modifiers());
}

void CPartView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || ToolActive() || mode_ != kModeText) {
        CGraphView::mousePressEvent(event);
        return;
    }
    // The timer is stopped before the dialog opens, and buttonDown_ is cleared below, so no drag
    // can begin behind it.
    dragTimer_.stop();
    EndTextCandidate();
    buttonDown_ = false;
    if (CPartFeature* text = TextFeatureAt(event->position().toPoint()))
        EditText(*text);
}

void CPartView::StartTextDrag()
{
    // The button may have come up or the text been let go by the time the timer fires.
    if (!candidate_ || !buttonDown_)
        return;
    dragging_ = true;
    setCursor(Qt::SizeAllCursor);
}

void CPartView::DragTextTo(QPoint device, Qt::KeyboardModifiers modifiers)
{
    if (!candidate_)
        return;
    // Held inside the view where the platform lets a program place the cursor.
    const QRect inside = viewport()->rect().adjusted(1, 1, -1, -1);
    if (!inside.contains(device)) {
        // In a view of 400 by 300 pixels the cursor is kept within 1 to 398 across and 1 to 298
        // down, so a mouse at 420 counts as 398.
        const QPoint clamped(std::clamp(device.x(), inside.left(), inside.right()),
                             std::clamp(device.y(), inside.top(), inside.bottom()));
        QCursor::setPos(viewport()->mapToGlobal(clamped));
        device = clamped;
    }
    const QPoint delta = device - lastDrag_;
    if (delta.isNull())
        return;
    // Kept so that the place the text leaves is repainted as well as the one it reaches.
    const CFloatBox before = candidate_->Extents;
    CTextDrag drag(document_.Part().Services(), *candidate_);
    if (modifiers & Qt::AltModifier) {
        // With Alt held, vertical movement turns the text. When Turn reports no change, the drag
        // is not marked as moved and nothing is repainted.
        const bool turned = drag.Turn(delta.y(), (modifiers & Qt::ShiftModifier) != 0);
        lastDrag_ = device;
        if (!turned)
            return;
        // The cursor stays where it was.
        QCursor::setPos(viewport()->mapToGlobal(lastDrag_));
    } else {
        // Pixels per model unit. At 100, a step of 50 pixels right and 20 down moves the text by
        // 0.5 and -0.2, because Y grows downwards on the screen and upwards in the part.
        const double perInch = PixelsPerUnit() * Mapping().Scale();
        drag.Move(delta.x() / perInch, -delta.y() / perInch);
        lastDrag_ = device;
    }
    dragMoved_ = true;
    SyncDragOverlay();
    InvalidateBox(before);
    InvalidateBox(candidate_->Extents);
}

void CPartView::SyncDragOverlay()
{
    if (!candidate_) {
        if (dragItem_)
            RemoveOverlay(dragItem_);
        dragItem_ = 0;
        return;
    }
    // The text's strokes as pairs of logical points, broken where the path is interrupted.
    const CTransform2D t = ModelTransform();
    ui::COverlayItem item;
    item.Shape = ui::COverlayItem::Kind::line;
    item.Pen = pens_.Drag;
    std::vector<QPoint> run;
    int32_t sx = 0, sy = 0;
    t.ApplyRounded(candidate_->X, candidate_->Y, sx, sy);
    run.push_back(QPoint(sx, sy));
    auto flush = [&] {
        // A run of points A, B, C becomes the pairs A-B and B-C, and a single point draws nothing.
        // Writing i + 1 < size() also keeps an empty run from wrapping below zero.
        for (size_t i = 0; i + 1 < run.size(); ++i) {
            item.Points.push_back(run[i]);
            item.Points.push_back(run[i + 1]);
        }
        run.clear();
    };
    for (const CVector* v : candidate_->VectorList) {
        // An interruption moves without drawing: the strokes so far are closed and the next run
        // starts at its end point.
        if (v->Opts & VectorFlag::Interruption) {
            flush();
            int32_t x = 0, y = 0;
            t.ApplyRounded(v->X, v->Y, x, y);
            run.push_back(QPoint(x, y));
            continue;
        }
        v->AppendPoints(run, t);
    }
    flush();
    if (dragItem_)
        SetOverlay(dragItem_, item);
    else
        dragItem_ = AddOverlay(item);
}

void CPartView::EndTextCandidate()
{
    dragTimer_.stop();
    if (!candidate_)
        return;
    // The box is copied before the pointer is cleared. SyncDragOverlay then finds no candidate and
    // removes the overlay, and the repaint draws the text in the picture again.
    const CFloatBox box = candidate_->Extents;
    candidate_ = nullptr;
    SyncDragOverlay();
    InvalidateBox(box);
}

void CPartView::EditText(CPartFeature& feature)
{
    if (!feature.EtchText)
        return;
    std::vector<CString> names(std::begin(config_.ProcessNames), std::end(config_.ProcessNames));
    // A copy of the old values, since ApplyTextEdit is given both the values before the dialog and
    // those after it.
    const CTextEtchData before = *feature.EtchText;
    ui::CEditText dialog(before, feature.Type % tarnex::part::kProcessSlotCount, names, InchUnits(), this);
    dialog.setObjectName(QStringLiteral("editText"));
    const int result = dialog.DoModal();
    if (result != ui::CEditText::kDeleted && result != 1)
        return;
    // Taken before the edit, which may delete the feature; after ApplyTextEdit the feature must
    // not be read again.
    const CFloatBox old = feature.Extents;
    ApplyTextEdit(document_.Part(), feature, before,
                  {.Deleted = result == ui::CEditText::kDeleted, .Etch = dialog.Etch, .Process = dialog.Process},
                  settings_);
    InvalidateBox(old);
    InvalidatePicture();
    if (Edited)
        Edited();
}

} // namespace tarnex::partedit
