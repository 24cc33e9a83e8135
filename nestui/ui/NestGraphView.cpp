/*
 * Draws the current layout of a nest and turns mouse, keyboard and dropped files into edits of it.
 * OnDraw fills the picture that the base class keeps, OnDrawOver adds the selection or the
 * animated steps, and PictureState condenses what the picture depends on into one number. Input
 * goes to editor_, which is given this view to call back for repaints, overlays and layout
 * changes. live_, sequenceMode_ and a drag in progress choose between the ways of drawing, and
 * Editing() decides whether input may edit at all. During a run ShowSheet comes first, then
 * DrawNewInstance for each placed part, and EndLive returns to the current layout.
 */
#include "nestui/ui/NestGraphView.h"

#include "config/LaserReg.h"
#include "nest/Nest.h"
#include "nestui/NestDocument.h"
#include "nestui/NestGraphModel.h"
#include "nestui/ui/LayoutDialogs.h"
#include "nestui/ui/LayoutPrinting.h"
#include "nest/ui/PartListEdit.h"
#include "platform/StringTable.h"
#include "platform/Transform2D.h"
#include "platform/ui/Colours.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <cmath>
#include <cstring>
#include <functional>

namespace tarnex::nestui::ui {
namespace {
// Captions and patterns alternate, separated by bars, and the double bar ends the list.
const char16_t* const kAddPartFilter = u"Part Files (*.prt) |*.prt|Group Files (*.grp) |*.grp||";
using tarnex::ui::COverlayItem;
} // namespace

// The editor starts with noDialogs_ because the real dialogs are made only in the body, with this
// view as their parent; SetDialogs then puts them in place.
CNestGraphView::CNestGraphView(CNestGraphDoc& doc, CNestDocument& nest, CNestGraphModel& model, QWidget* parent)
    : CGraphView(&doc, parent), doc_(doc), nest_(nest), model_(model),
      pens_(CNestPens::FromSettings(nest.Services().Settings)), editor_(nest, model, *this, noDialogs_)
{
    if (const CLaserReg* s = nest.Services().Settings)
        processColours_ = s->ViewProcessColors != 0;
    editor_.AddCommands(commands_);
    // An unset step tests false and leaves the editor with its own. It is read here only, so it
    // has to be set before the view is made.
    if (DefaultMoveStep())
        editor_.SetMoveStep(DefaultMoveStep());
    layoutDialogs_ = std::make_unique<CLayoutDialogs>(nest.Nest(), this);
    layoutDialogs_->AddPartFiles.Add = [this](const CString& path, bool group) {
        return nest_.AddPartFile(path, group);
    };
    layoutDialogs_->AddPartFiles.Choose = [this] {
        tarnex::nest::ui::CPartListEdit dialog(kAddPartFilter, nest_.Services(), InchUnits(), this);
        // A cancelled dialog and one accepted without files both give an empty string. Of several
        // chosen files only the first is returned.
        if (dialog.ChooseParts(CString(), tarnex::nest::CPartListEditModel::FileType::parts, false, false) !=
                QDialog::Accepted ||
            dialog.ChosenFiles().empty())
            return CString();
        return dialog.ChosenFiles().front();
    };
    editor_.SetDialogs(*layoutDialogs_);
    // Drops arrive at the viewport, which covers the view, so the viewport is the widget that has
    // to accept them.
    viewport()->setAcceptDrops(true);
    // An edit of the nest (its parts, sheets or layouts) is drawn again.
    nestChanges_ = nest.Listen([this](const CDocChange& change) {
        if (change.What >= 0)
            InvalidatePicture();
    });
    // Printing prints every layout by pages, never while the order is animated.
    const auto printing = [this] { return sequenceMode_ != 2; };
    commands_.Add(
        kIdFilePrint, u"&Print...\tCtrl+P", "document-print",
        [this] {
            QPrintDialog dialog(&Printer(), this);
            if (dialog.exec() == QDialog::Accepted)
                PrintLayouts(Printer());
        },
        printing);
    commands_.Add(
        kIdFilePrintPreview, u"Print Pre&view", "document-print-preview",
        [this] {
            QPrintPreviewDialog preview(&Printer(), this);
            // The preview emits this signal whenever it needs its pages, so they are printed again
            // into the printer it passes.
            connect(&preview, &QPrintPreviewDialog::paintRequested, this,
                    [this](QPrinter* printer) { PrintLayouts(*printer); });
            preview.exec();
        },
        printing);
}

int CNestGraphView::PrintLayouts(QPrinter& printer)
{
    const CLaserReg* s = nest_.Services().Settings;
    // The prefix is needed: this member hides the free function of the same name, and the bare
    // name would find the member.
    return ui::PrintLayouts(printer, nest_, pens_, {s ? s->GraphicsType : 0, processColours_},
                            QString::fromStdU16String(model_.Title().Str()), sequenceMode_ == 0, !InchUnits());
}

// Only the address is kept, so the dialogs must live as long as this view uses them.
void CNestGraphView::SetLayoutDialogs(ILayoutDialogs& others) { layoutDialogs_->Others = &others; }

CNestGraphView::~CNestGraphView() = default;

int CNestGraphView::GetInitialViewSize() const { return CNestGraphModel::kInitialViewSize; }

void CNestGraphView::GetExtents(double& width, double& height, bool) const
{
    // These fields are filled by the frame's UpdateExtents; until that runs again they describe
    // the layout as it was.
    width = doc_.Width;
    height = doc_.Height;
}

QString CNestGraphView::GetStatusText() const
{
    // Three sources in order of rank: a text of the base class, then the cursor readout, with the
    // key hint added while a cutoff is being placed, then the model's text.
    const QString base = CGraphView::GetStatusText();
    if (!base.isEmpty())
        return base;
    constexpr int kPlacingCutoff = 807; // "    Hit ESC to cancel, toggle direction with middle mouse button."
    if (const QString cursor = CursorReadout(); !cursor.isEmpty()) {
        if (!editor_.Placing())
            return cursor;
        const std::string_view hint = StringTableText(kPlacingCutoff);
        return cursor + QString::fromUtf8(hint.data(), qsizetype(hint.size()));
    }
    return QString::fromStdU16String(model_.StatusText(InchUnits()).Str());
}

CNestDrawing CNestGraphView::Drawing() const
{
    const CLaserReg* s = nest_.Services().Settings;
    // Made new for each use, so it takes up the current pens, graphics type and process colours
    // without being told of a change.
    CNestDrawing drawing(nest_.Nest(), pens_, {s ? s->GraphicsType : 0, processColours_});
    const double scale = Mapping().Scale();
    // The offsets are divided by the scale and negated: an offset of 100 at a scale of 50 becomes
    // -2.
    drawing.SetPlacement(scale, -Mapping().OffsetX() / scale, -Mapping().OffsetY() / scale);
    return drawing;
}

std::function<double()>& CNestGraphView::DefaultMoveStep()
{
    // Shared by every view and returned by reference, so that the program can assign to it.
    static std::function<double()> step;
    return step;
}

void CNestGraphView::paintEvent(QPaintEvent* event)
{
    // Display colours changed since the last paint show in this one.
    pens_ = CNestPens::FromSettings(nest_.Services().Settings);
    CGraphView::paintEvent(event);
}

// A drag counts only once it has items to show, and never during a run.
bool CNestGraphView::DragShown() const { return !live_ && editor_.Dragging() && !editor_.DragItems().empty(); }

// During a drag OnDraw shows DragPicture instead, which keeps its own copy of the layout without
// the dragged parts.
bool CNestGraphView::UsesPicture() const { return !DragShown(); }

CNestDrawing CNestGraphView::CulledDrawing(const draw::CDrawSurface& surface) const
{
    CNestDrawing drawing = Drawing();
    // Instances are culled against what the surface shows, in plain comparisons.
    const QRectF visible = surface.VisibleArea();
    // An empty area sets no limit, so everything is drawn. Otherwise the rectangle grows by one
    // logical unit on each side, so that rounding does not drop an instance at the edge.
    if (!visible.isEmpty())
        drawing.SetCullRect(
            QRect(ToLogical(visible.topLeft()), ToLogical(visible.bottomRight())).adjusted(-1, -1, 1, 1));
    return drawing;
}

void CNestGraphView::OnDraw(draw::CDrawSurface& surface)
{
    CNestDrawing drawing = CulledDrawing(surface);
    // The cases are tested in this order: cut sequence, drag, plain layout, and last the live run.
    // In a sequence mode without a layout or a valid nest nothing is drawn.
    if (!live_ && sequenceMode_ != 0) {
        if (const CNestLayout* layout = model_.CurrentLayout(); layout && nest_.Nest().NestValid) {
            const std::vector<CSequenceStep> steps = SequenceSteps(nest_.Nest(), *layout, sequenceOptions_);
            // While animating the picture holds the sheet; the steps drawn so far go over it.
            const size_t limit = sequenceMode_ == 2 ? 0 : steps.size();
            drawing.DrawSequence(surface, *layout, steps, limit, rapidMoves_ && !sequenceOptions_.Shaded);
        }
        return;
    }
    if (!live_) {
        if (DragShown()) {
            surface.DrawPicture(DragPicture(), QPointF(0, 0));
            return;
        }
        // The selection is drawn over the picture.
        drawing.OnDraw(surface, model_.CurrentLayout());
        return;
    }
    // Sheet and parts are looked up by name on each draw, so one that the nest no longer holds is
    // left out.
    const CNest& nest = nest_.Nest();
    if (const CSheetEntry* sheet = nest.FindSheetEntry(liveSheet_))
        drawing.DrawSheet(surface, nullptr, *sheet);
    for (const CLiveInstance& item : liveItems_)
        if (const CPart* part = nest.FindPart(item.Part))
            drawing.DrawInstance(surface, *part, *item.Instance, item.Colour, false, false, 0);
}

void CNestGraphView::OnDrawOver(draw::CDrawSurface& surface)
{
    const CNestLayout* layout = model_.CurrentLayout();
    if (live_ || !layout || !nest_.Nest().NestValid)
        return;
    CNestDrawing drawing = CulledDrawing(surface);
    if (sequenceMode_ == 2) {
        if (animation_) {
            // The steps are worked out again from the nest on each paint; the animation supplies
            // only how many of them to draw.
            const std::vector<CSequenceStep> steps = SequenceSteps(nest_.Nest(), *layout, sequenceOptions_);
            drawing.DrawSequence(surface, *layout, steps, size_t(animation_->StepsDrawn()),
                                 rapidMoves_ && !sequenceOptions_.Shaded, false);
        }
        return;
    }
    if (sequenceMode_ != 0 || DragShown() || editor_.Selection().empty())
        return;
    // The drawing is a temporary, so it has to be told the selection each time.
    for (const CLayoutEditor::CSelected& selected : editor_.Selection())
        drawing.Selection().insert(selected.Instance);
    drawing.DrawSelected(surface, *layout);
}

// Two equal results stand for the same picture. Whatever OnDraw comes to depend on has to be mixed
// in here as well, or a change of it would go unseen until something else invalidates the picture.
uint64_t CNestGraphView::PictureState() const
{
    uint64_t state = CGraphView::PictureState();
    const auto mix = [&state](uint64_t v) { state = MixState(state, v); };
    // Takes the raw bits of the double, so even the smallest change of a coordinate counts; a cast
    // to an integer would lose the fraction.
    const auto bits = [](double v) {
        uint64_t u = 0;
        std::memcpy(&u, &v, sizeof u);
        return u;
    };
    const auto pen = [&](const draw::CPen& p) {
        // Style, width and colour are shifted to bits 0, 8 and 24, so that they share one number.
        mix(uint64_t(p.Style) | uint64_t(p.Width) << 8 | uint64_t(p.Colour) << 24);
    };
    // The pens are listed by hand: a new pen used by the picture has to be added, or a change of
    // its colour would not be noticed.
    for (const draw::CPen* p :
         {&pens_.PartOutline, &pens_.PartFeature, &pens_.SheetCutoff, &pens_.RapidMove, &pens_.EditSelection,
          &pens_.CommonCut, &pens_.SheetVoid, &pens_.SheetOutline, &pens_.Preprocessed, &pens_.Ignored,
          &pens_.SecondOutline, &pens_.SecondFeature, &pens_.SplitOutline, &pens_.SplitFeature})
        pen(*p);
    for (const draw::CPen& p : pens_.Process)
        pen(p);
    const CLaserReg* settings = nest_.Services().Settings;
    mix(uint64_t(pens_.TextColour));
    // Each value has its own bits: process colours at 8, live at 9, the mode from 10, rapid moves
    // at 14, shaded at 15. Graphics type 1 with process colours in mode 2 and the rest off gives 1
    // + 256 + 2048 = 2305.
    mix(uint64_t(settings ? settings->GraphicsType : 0) | uint64_t(processColours_) << 8 | uint64_t(live_) << 9 |
        uint64_t(sequenceMode_) << 10 | uint64_t(rapidMoves_) << 14 | uint64_t(sequenceOptions_.Shaded) << 15);
    // The number of items is enough here, because the list only grows during a sheet; ShowSheet
    // and EndLive, which clear it, invalidate the picture themselves.
    if (live_) {
        mix(std::hash<std::u16string>()(liveSheet_.Str()));
        mix(liveItems_.size());
        return state;
    }
    // What the layout is made of, so that an edit from anywhere (the editor, undo, a run, the
    // part list) is drawn: the parts of each list and where each instance lies.
    const CNest& nest = nest_.Nest();
    mix(uint64_t(nest.NestValid));
    const CNestLayout* layout = model_.CurrentLayout();
    // The address tells two layouts apart even when their contents are alike, as after a step to
    // the next one.
    mix(reinterpret_cast<uintptr_t>(layout));
    if (!layout)
        return state;
    mix(std::hash<std::u16string>()(layout->Sheet.Str()));
    mix(uint64_t(layout->Reposition) | uint64_t(layout->Remnants.GetCount()) << 8);
    for (const CInstanceList* list : layout->InstanceLists) {
        // The part's address is mixed in, so a part replaced by another object under the same name
        // is noticed.
        mix(reinterpret_cast<uintptr_t>(nest.FindPart(list->Part)));
        mix(std::hash<std::u16string>()(list->ID.Str()));
        for (const CPartInstance* i : list->Instances) {
            mix(reinterpret_cast<uintptr_t>(i));
            // The shift keeps equal coordinates from cancelling: without it an instance at 5, 5
            // and one at 9, 9 would both give 0.
            mix(bits(i->XMatrix) ^ (bits(i->YMatrix) << 1));
            mix(bits(i->Angle) ^ uint64_t(i->Mirror) ^ uint64_t(i->InfoList.GetCount()) << 32);
            mix(uint64_t(uint32_t(i->Sequence)) | uint64_t(uint32_t(i->Sequence2)) << 32);
        }
    }
    // The four coordinates are shifted by different amounts for the same reason, so that swapped
    // ends also give another value.
    for (const CCutoff* c : layout->Cutoffs)
        mix(bits(c->StartX) ^ bits(c->StartY) << 1 ^ bits(c->EndX) << 2 ^ bits(c->EndY) << 3 ^ uint64_t(c->Process) ^
            uint64_t(uint32_t(c->Sequence)) << 40);
    mix(uint64_t(layout->CommonEdges.GetCount()));
    for (const CCommonEdge* e : layout->CommonEdges)
        mix(bits(e->Edge1x1) ^ bits(e->Edge1y1) << 1 ^ bits(e->Edge2x2) << 2 ^ bits(e->Edge2y2) << 3);
    if (const CNestParms* p = nest.NestParms.get())
        mix(uint64_t(p->DivideSkeleton) | uint64_t(p->SkeletonProc) << 8);
    // Grouping by part matters only to the sequence drawing, so outside those modes it does not
    // touch the state.
    if (sequenceMode_ != 0)
        mix(uint64_t(sequenceOptions_.Shaded) | uint64_t(sequenceOptions_.ByPart) << 1);
    return state;
}

void CNestGraphView::ShowSheet(const CString& sheetName)
{
    // A run replaces the layouts: nothing of the old ones stays selected or dragged.
    editor_.ClearSelection();
    // The editor gives up its drag or placing before OverlayChanged, which rebuilds the overlay
    // from what the editor still holds and so removes the old outlines.
    editor_.EndTransient();
    OverlayChanged();
    live_ = true;
    liveSheet_ = sheetName;
    liveItems_.clear();
    InvalidatePicture();
}

void CNestGraphView::DrawNewInstance(const CInstanceList& list, const CPartInstance& instance, uint32_t colour)
{
    // Parts reported before ShowSheet or after EndLive are ignored.
    if (!live_)
        return;
    CLiveInstance item;
    // The view draws from its own copy, so later paints do not depend on the caller's instance.
    item.Instance = std::make_unique<CPartInstance>(instance);
    item.Part = list.Part;
    item.Colour = colour;
    const CInstanceBox box = CNestDrawing::InstanceBox(instance);
    liveItems_.push_back(std::move(item));
    // The box's margin in logical units, as device pixels, and one for rounding.
    const int margin = int(std::ceil(CNestDrawing::kBoxMargin * PixelsPerUnit())) + 1;
    const tarnex::ui::CModelBox modelBox{box.MinX, box.MinY, box.MaxX, box.MaxY};
    liveRepaints_.push_back(DeviceRect(modelBox, margin));
    // The placed part goes into the picture over what is there, as a full paint draws it after
    // the parts before it; the screen copies its box.
    const CPart* part = nest_.Nest().FindPart(list.Part);
    // The reference stays good when the vector grows, since the instance lies on the heap behind a
    // unique_ptr.
    const CPartInstance& placed = *liveItems_.back().Instance;
    // PictureState is taken after the push_back and so already counts the new item; the picture
    // can then be matched with the next paint without drawing every part again.
    DrawIntoPicture(modelBox, margin, PictureState(), [&](draw::CDrawSurface& surface) {
        if (part)
            CulledDrawing(surface).DrawInstance(surface, *part, placed, colour, false, false, 0);
    });
}

void CNestGraphView::EndLive()
{
    // From here on OnDraw shows the model's current layout again, and the copies made for the run
    // are released.
    live_ = false;
    liveItems_.clear();
    InvalidatePicture();
}

// --- editing ---------------------------------------------------------------------------------

const QImage& CNestGraphView::DragPicture()
{
    // A kept image of the layout without the dragged parts, so that a mouse move has only the
    // outlines to draw over it. It is made again when the viewport's size in real pixels, the
    // origin or the scale changes; press and release discard it.
    const QSize size = viewport()->size();
    const double dpr = viewport()->devicePixelRatioF();
    const QPointF origin = ToDevice(QPoint(0, 0));
    const double scale = Mapping().Scale();
    if (!dragPicture_.isNull() && dragPicture_.size() == size * dpr && origin == dragPictureOrigin_ &&
        scale == dragPictureScale_)
        return dragPicture_;
    // The image has real pixels while the painter works in widget units: 800 by 600 at a ratio of
    // 1.5 makes 1200 by 900.
    dragPicture_ = QImage(size * dpr, QImage::Format_ARGB32_Premultiplied);
    dragPicture_.setDevicePixelRatio(dpr);
    dragPicture_.fill(tarnex::ui::ToQColor(pens_.Background));
    dragPictureOrigin_ = origin;
    dragPictureScale_ = scale;
    ++dragPictures_;
    QPainter painter(&dragPicture_);
    draw::CDrawSurface surface(painter);
    surface.SetMapping(PixelsPerUnit(), origin.x(), origin.y(), true);
    CTransform2D toLogical;
    toLogical.Set(scale, Mapping().OffsetX() / scale, Mapping().OffsetY() / scale, 0, 0);
    surface.SetTransform(toLogical);
    surface.SetVisibleArea(QRectF(QPointF(0, 0), QSizeF(size)));
    CNestDrawing drawing = Drawing();
    // The dragged instances are left out here, or they would still show at their old places.
    for (const CLayoutEditor::CSelected& selected : editor_.Selection())
        drawing.Hidden().insert(selected.Instance);
    drawing.OnDraw(surface, model_.CurrentLayout());
    return dragPicture_;
}

bool CNestGraphView::Editing() const
{
    // Every input handler asks this before it calls on the editor for an edit: a run, another
    // mode, zooming by window, measuring or a missing layout each rule editing out.
    return !live_ && editor_.Mode() == 0 && !ZoomWindowArmed() && !Measuring() && model_.CurrentLayout();
}

CEditPoint CNestGraphView::EditPoint(QPoint device) const
{
    CEditPoint p;
    // The point carries both model and device coordinates, so the editor needs no access to the
    // mapping.
    ScreenToModel(device, p.X, p.Y);
    p.DeviceX = device.x();
    p.DeviceY = device.y();
    return p;
}

CEditKeys CNestGraphView::EditKeys(Qt::KeyboardModifiers m) const
{
    // Space is not a keyboard modifier in Qt, so its state comes from the key events of this view.
    return {(m & Qt::ControlModifier) != 0, (m & Qt::ShiftModifier) != 0, (m & Qt::AltModifier) != 0, spaceDown_};
}

void CNestGraphView::SetSequenceDisplay(int mode, const CSequenceAnimation* animation, CSequenceOptions options)
{
    sequenceMode_ = mode;
    animation_ = animation;
    sequenceOptions_ = options;
    editor_.SetMode(mode);
    // No InvalidatePicture is needed: mode and options are part of PictureState, so the picture is
    // seen to be out of date.
    viewport()->update();
}

void CNestGraphView::SetRapidMoves(bool on)
{
    rapidMoves_ = on;
    viewport()->update();
}

void CNestGraphView::mousePressEvent(QMouseEvent* event)
{
    // In the sequence modes a left click never reaches the editor or the base class, except while
    // a zoom window or a measurement is waiting for it. In mode 2 it is simply swallowed.
    if (sequenceMode_ != 0 && event->button() == Qt::LeftButton && !ZoomWindowArmed() && !Measuring()) {
        // Mode 2 takes no clicks.
        if ((sequenceMode_ == 1 || sequenceMode_ == 3) && OnSequenceClick) {
            double x = 0, y = 0;
            ScreenToModel(event->position().toPoint(), x, y);
            OnSequenceClick(x, y, (event->modifiers() & Qt::ShiftModifier) != 0);
        }
        return;
    }
    if (event->button() == Qt::MiddleButton && editor_.Placing()) {
        editor_.MiddleButton();
        return;
    }
    if (event->button() != Qt::LeftButton || !Editing()) {
        CGraphView::mousePressEvent(event);
        return;
    }
    // The new drag may move other instances than the last one, and the kept image leaves out only
    // those of the last.
    dragPicture_ = QImage();
    editor_.Press(EditPoint(event->position().toPoint()), EditKeys(event->modifiers()));
    if (editor_.Dragging())
        viewport()->setCursor(Qt::SizeAllCursor);
}

void CNestGraphView::mouseMoveEvent(QMouseEvent* event)
{
    if (Editing() && (editor_.Dragging() || editor_.Placing() || (event->buttons() & Qt::LeftButton))) {
        editor_.Move(EditPoint(event->position().toPoint()), EditKeys(event->modifiers()));
        // Asked again because Move may have begun a drag. A left-button move that is neither a
        // drag nor a placing goes on to the base class as well.
        if (editor_.Dragging() || editor_.Placing())
            return;
    }
    CGraphView::mouseMoveEvent(event);
}

void CNestGraphView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && Editing()) {
        // Read before Release, after which the editor may no longer report the drag that has just
        // ended.
        const bool dragged = editor_.Dragging();
        editor_.Release(EditPoint(event->position().toPoint()));
        if (dragged) {
            viewport()->unsetCursor();
            dragPicture_ = QImage();
            return;
        }
    }
    CGraphView::mouseReleaseEvent(event);
}

void CNestGraphView::keyPressEvent(QKeyEvent* event)
{
    // Tracked before the Editing test, so the key's state is right even if editing becomes
    // possible while it is held.
    if (event->key() == Qt::Key_Space) {
        spaceDown_ = true;
        return;
    }
    if (Editing()) {
        const auto mods = event->modifiers();
        // The modifiers must match exactly, so Ctrl+Shift+Z is not an undo. Alt+Backspace is the
        // second key for it.
        if ((event->key() == Qt::Key_Z && mods == Qt::ControlModifier) ||
            (event->key() == Qt::Key_Backspace && mods == Qt::AltModifier)) {
            commands_.Run(kIdEditUndo);
            return;
        }
        if (event->key() == Qt::Key_Y && mods == Qt::ControlModifier) {
            commands_.Run(kIdEditRedo);
            return;
        }
        // True means that the editor used the key; the rest go to the base class.
        if (editor_.Key(event->key()))
            return;
    }
    CGraphView::keyPressEvent(event);
}

void CNestGraphView::keyReleaseEvent(QKeyEvent* event)
{
    // A held key sends repeated releases too; they are skipped, or spaceDown_ would drop while the
    // key is still down.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat())
        spaceDown_ = false;
    CGraphView::keyReleaseEvent(event);
}

void CNestGraphView::AddMenuItems(QMenu& menu, const std::vector<CEditMenuItem>& items)
{
    for (const CEditMenuItem& item : items) {
        const QString text = QString::fromStdU16String(item.Text.Str());
        // An Id of 0 is a separator and is tested first, so an entry with a submenu needs another
        // Id to show.
        if (item.Id == 0) {
            menu.addSeparator();
        } else if (!item.Items.empty()) {
            AddMenuItems(*menu.addMenu(text), item.Items);
        } else {
            QAction* action = menu.addAction(text);
            action->setObjectName(QStringLiteral("id%1").arg(item.Id));
            action->setEnabled(item.Enabled);
            // Only a checked item is made checkable, and that has to come first, since Qt ignores
            // setChecked on an action that is not.
            action->setCheckable(item.Checked);
            action->setChecked(item.Checked);
            // The handler gets a copy of the number, because the list of items is already gone
            // when the menu runs.
            const int id = item.Id;
            QObject::connect(action, &QAction::triggered, this, [this, id] {
                if (const tarnex::CCommand* c = commands_.Find(id); c && c->Run)
                    c->Run();
            });
        }
    }
}

void CNestGraphView::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt sends the later move and drop events only if the enter was accepted.
    if (event->mimeData()->hasUrls() && Editing())
        event->acceptProposedAction();
}

void CNestGraphView::dragMoveEvent(QDragMoveEvent* event)
{
    // Tested again on each move, since editing may have ended while the files were held over the
    // view.
    if (event->mimeData()->hasUrls() && Editing())
        event->acceptProposedAction();
}

void CNestGraphView::dropEvent(QDropEvent* event)
{
    std::vector<CString> paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) {
            const std::u16string local = url.toLocalFile().toStdU16String();
            paths.push_back(CString(local));
        }
    // With no local file, or when editing has ended since the drag came in, the event is not
    // accepted and nothing is added.
    if (paths.empty() || !Editing())
        return;
    event->acceptProposedAction();
    editor_.DropFiles(paths);
}

void CNestGraphView::contextMenuEvent(QContextMenuEvent* event)
{
    // Outside editing the base class handles the event, so the editor's commands are not offered.
    if (!Editing()) {
        CGraphView::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    AddMenuItems(menu, editor_.ContextMenu());
    menu.exec(event->globalPos());
}

// Schedules a paint and keeps the picture; selection and overlay lie over it and need no new one.
void CNestGraphView::Repaint() { viewport()->update(); }

void CNestGraphView::OverlayChanged()
{
    // Only the items this method added are removed, by their ids, so overlays from elsewhere stay.
    // Everything is then built again from the editor's present state.
    for (const int id : overlayIds_)
        RemoveOverlay(id);
    overlayIds_.clear();
    const draw::CPen pen{draw::PenStyle::Solid, 1, pens_.DraggingColour};
    const CNestDrawing drawing = Drawing();
    for (const CDragItem& item : editor_.DragItems()) {
        if (!item.Part)
            continue;
        COverlayItem outline;
        outline.Shape = COverlayItem::Kind::polyline;
        outline.Pen = pen;
        outline.Points = drawing.OutlinePoints(*item.Part, *item.Instance);
        overlayIds_.push_back(AddOverlay(std::move(outline)));
    }
    if (editor_.BandActive()) {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        editor_.Band(x0, y0, x1, y1);
        COverlayItem band;
        band.Shape = COverlayItem::Kind::rectangle;
        band.Pen = pen;
        // Two opposite corners describe the rectangle, whichever way the band was pulled.
        band.Points = {Mapping().ToLogical(x0, y0), Mapping().ToLogical(x1, y1)};
        overlayIds_.push_back(AddOverlay(std::move(band)));
    }
    double at = 0;
    if (editor_.RubberCutoff(at)) {
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
        VisibleArea(minX, minY, maxX, maxY);
        COverlayItem line;
        line.Pen = pen;
        // Direction 0 is a horizontal line across the visible area, any other a vertical one: at
        // 24 the first runs from (minX, 24) to (maxX, 24), the second from (24, minY) to (24,
        // maxY).
        line.Points = editor_.PlacingDirection() == 0
                          ? std::vector<QPoint>{Mapping().ToLogical(minX, at), Mapping().ToLogical(maxX, at)}
                          : std::vector<QPoint>{Mapping().ToLogical(at, minY), Mapping().ToLogical(at, maxY)};
        overlayIds_.push_back(AddOverlay(std::move(line)));
    }
}

void CNestGraphView::VisibleArea(double& minX, double& minY, double& maxX, double& maxY) const
{
    const QRect r = viewport()->rect();
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ScreenToModel(r.topLeft(), x0, y0);
    ScreenToModel(r.bottomRight(), x1, y1);
    // The corners are put in order, because the top of the screen can have the larger y in the
    // model.
    minX = std::min(x0, x1), maxX = std::max(x0, x1);
    minY = std::min(y0, y1), maxY = std::max(y0, y1);
}

double CNestGraphView::Scale() const { return Mapping().Scale(); }

void CNestGraphView::LayoutChanged()
{
    // Both this hook and OnShowLayout may be unset; the editor's call then has no effect.
    if (OnLayoutChanged)
        OnLayoutChanged();
}

void CNestGraphView::ShowCurrentLayout()
{
    if (OnShowLayout)
        OnShowLayout();
}

void CNestGraphView::SetProcessColours(bool on)
{
    processColours_ = on;
    // A repaint is enough, as the flag is part of PictureState. The setting itself is written by
    // the frame's check box.
    viewport()->update();
}

} // namespace tarnex::nestui::ui
