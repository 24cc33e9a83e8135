#pragma once

#include "platform/Commands.h"
#include "platform/Document.h"
#include "platform/GraphDoc.h"
#include "platform/Interaction.h"
#include "platform/draw/DrawSurface.h"
#include "platform/draw/ViewMapping.h"
#include "platform/draw/ViewPicture.h"
#include "platform/ui/DocFrame.h"

#include <QAbstractScrollArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>
#include <memory>

class QLabel;
class QMenu;
class QPrinter;
class CTransform2D;
class QStatusBar;

namespace tarnex::draw {
class CDrawSurface;
}

namespace tarnex::ui {

// Command ids of the graphic views, the keys of their menus and accelerators.
enum : int {
    kIdZoomExtents = tarnex::kIdViewZoomExtents,
    kIdZoomIn = tarnex::kIdViewZoomIn,
    kIdZoomOut = tarnex::kIdViewZoomOut,
    kIdZoomWindow = tarnex::kIdViewZoomWindow,
    kIdMeasure = tarnex::kIdViewMeasure,
    kIdStatusPane = 37006,
    kIdSaveAsBitmap = tarnex::kIdViewSaveAsBitmap,
    kIdFilePrint = tarnex::kIdFilePrint,
    kIdFilePrintPreview = tarnex::kIdFilePrintPreview,
};

// A box in model inches.
struct CModelBox {
    double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
};

// Something drawn over the view's picture (a rubber band, a drag outline, a marker, a note): in
// the view's logical units (0.01 inch, y up; Mapping().ToLogical turns model inches into them),
// with a pen of the drawing surface. Lines join their points in pairs, a polyline joins them all,
// a rectangle spans the first two; a marker centred on the first point is a square for kind 1,
// else a cross, `MarkerSize` logical units from its centre; a text has its top-left corner at
// the first point.
struct COverlayItem {
    enum class Kind { line, polyline, rectangle, marker, text };
    Kind Shape = Kind::line;
    draw::CPen Pen;
    std::vector<QPoint> Points;
    int MarkerKind = 1;
    int MarkerSize = 6;
    QString Text;
};

// A scroll view that draws its document in logical units of 0.01 inch, y up, through the view
// arithmetic of CViewMapping: zoom in and out by 1.5 within 0.1 to 64 (the wheel about the point
// under the cursor), the zoom window, zoom extents (kept as the view is resized until the user
// zooms), the measure tool with snapping, panning with the middle button dragged or the arrow
// keys, the context menu and Save As Bitmap. Derived views draw and give the drawing's extents
// through the virtual operations. What OnDraw draws is kept as a picture (CViewPicture) that a
// pan moves and only a change of the scale or of the picture's state draws again; what changes
// while the user works (selection, drags, animation) is drawn over it by OnDrawOver and the
// overlay. Its commands are the first target of its frame.
class CGraphView : public QAbstractScrollArea, public ICommandTarget {
public:
    explicit CGraphView(CGraphDoc* document = nullptr, QWidget* parent = nullptr);

    CCommandTable& Commands() override { return commands_; }

    virtual int GetInitialViewSize() const { return 500; }
    virtual int GetMarginX() const { return 10; }
    virtual int GetMarginY() const { return 10; }
    virtual double GetSnapScale() const { return mapping_.Scale(); }
    // Width and height; inInches asks for inches where the drawing keeps another unit.
    virtual void GetExtents(double& width, double& height, bool inInches) const;
    virtual void GetOrigin(double& x, double& y) const;
    virtual void GetFarCorner(double& x, double& y) const;
    // Empty: the frame shows the cursor or size read-out.
    virtual QString GetStatusText() const;
    // A drawing point near the device point: 0 for none, else its kind (1 a square marker).
    virtual int SnapPoint(QPoint device, int snapMode, double tolerance, double& x, double& y)
    {
        (void)device, (void)snapMode, (void)tolerance, (void)x, (void)y;
        return 0;
    }
    virtual bool CanMeasure() const { return true; }
    virtual uint32_t GetBackColor() const { return 0; }
    virtual void ZoomExtents();
    // The drawing, on a surface already mapped to logical units; on the screen it is kept as the
    // view's picture, culled to the surface's visible area, and printed as it is.
    virtual void OnDraw(draw::CDrawSurface& surface) { (void)surface; }
    // What is drawn over the picture at every paint, on the screen only (the selection, the cut
    // order being animated).
    virtual void OnDrawOver(draw::CDrawSurface& surface) { (void)surface; }
    // What OnDraw draws, summed up: the picture is drawn again whole when it changes. The base
    // counts InvalidatePicture calls and the document's changes; a view whose drawing follows
    // anything else (a mode, colours, options, a model that changes without the document
    // hearing) mixes that in.
    virtual uint64_t PictureState() const { return pictureStamp_; }
    // Whether the screen shows the kept picture; false draws OnDraw at every paint.
    virtual bool UsesPicture() const { return true; }

    // Base scale and zoom extents from the extents; run once shown and after the drawing changed.
    void OnInitialUpdate();
    void FitToDrawing();
    void SetScale(double scale);
    void OnCommand(int id);
    bool GetCursorModelPoint(double& x, double& y) const;
    // The cursor read-out in the view's units ("x, y"), when the cursor lies over the view and
    // its frame is the active window; empty otherwise.
    QString CursorReadout() const;
    void ScreenToModel(QPoint device, double& x, double& y) const;
    void CancelZoomWindow();
    // Saves the client area as an 8-bit bitmap; a file that cannot be written is reported.
    bool SaveAsBitmap(const QString& path);
    // Draws the drawing at the scale shown on one page: logical units of 0.01 inch from the
    // printable corner, y up, on white, without the view's rubber lines and markers. False, after
    // saying so, when the printer cannot be started.
    bool PrintTo(QPrinter& printer);
    // The printer Print and Print Preview start from (the main window's setup); the view's own
    // when none is given.
    void SetPrinter(QPrinter* printer) { printer_ = printer; }
    QPrinter& Printer();
    // Run before Print and Print Preview (the frame sets the kind's orientation again).
    void SetPrintPreparation(std::function<void()> prepare) { preparePrint_ = std::move(prepare); }
    // The context menu; without "Measure Distance" when the view cannot measure.
    QMenu* CreateContextMenu(QWidget* parent);

    // The overlay: items painted after OnDraw, in the order of their ids. A change repaints only
    // where the item was and where it is now.
    int AddOverlay(COverlayItem item);
    void SetOverlay(int id, COverlayItem item);
    void RemoveOverlay(int id);
    // Removes the items added through AddOverlay; the zoom band and the measure line stay.
    void ClearOverlay();
    const COverlayItem* FindOverlay(int id) const;
    // The items in painting order, the view's own tools included.
    std::vector<COverlayItem> OverlayItems() const;
    // Where an item is on the screen, in device pixels, with room for its pen.
    QRect OverlayBounds(const COverlayItem& item) const;
    // Repaints the part of the view that shows the model box, `marginPx` device pixels wider on
    // each side, drawing the picture there again.
    void InvalidateModelBox(const CModelBox& box, int marginPx);
    // What OnDraw draws changed: the picture is drawn again whole, then the view repainted.
    void InvalidatePicture();
    // Draws over the kept picture within the model box (`marginPx` wider) and repaints there, for
    // drawing that only adds to what shows (a part placed during a nest run): `draw` draws on a
    // surface mapped as OnDraw's, and the picture then stands for `state`, which PictureState
    // returns from now on.
    void DrawIntoPicture(const CModelBox& box, int marginPx, uint64_t state,
                         const std::function<void(draw::CDrawSurface&)>& draw);
    // Paints the view into the painter (its device the size of the viewport) as a paint event of
    // the area does on the screen: the picture, what is drawn over it and the overlay.
    void Render(QPainter& painter, const QRect& area);
    // The same as a full repaint draws it, from a picture drawn afresh, the kept ones untouched:
    // for the tests that compare the two.
    void RenderAfresh(QPainter& painter, const QRect& area);
    const draw::CViewPicture& Picture() const { return picture_; }
    // Whether the view shows the drawing fitted (zoom extents) and keeps it so when resized.
    bool Fitted() const { return fitted_; }
    // Scrolls by a number of device pixels (positive: the drawing moves left and up), within the
    // scroll range, as a drag with the middle button does.
    void PanBy(QPoint devicePixels);
    bool Panning() const { return panning_; }
    // A view that uses the middle button itself (while it holds a tool that needs it) gets its
    // presses instead of the pan.
    virtual bool WantsMiddleButton() const { return false; }
    // Heard whenever the cursor moves over the view or leaves it, and after a zoom: the frame
    // shows the new read-out.
    std::function<void()> OnCursorChanged;

    const draw::CViewMapping& Mapping() const { return mapping_; }
    bool ZoomWindowArmed() const { return zoomWindowMode_; }
    bool BandDrawn() const { return bandDrawn_; }
    bool Measuring() const { return measuring_; }
    bool FirstPicked() const { return firstPicked_; }
    int SnapKind() const { return snapKind_; }
    bool InchUnits() const { return inchUnits_; }
    void SetInchUnits(bool inch) { inchUnits_ = inch; }
    void SetInteraction(IInteraction* interaction) { interaction_ = interaction; }
    // The colour of rubber lines and snap markers (the "Measure Distance" item).
    void SetMeasureColour(uint32_t colour) { measureColour_ = colour; }
    // Logical to device pixels and back, at the current scroll position. Logical (0, 0) lies on
    // a whole device pixel, so that a pan moves the picture by whole pixels.
    QPointF ToDevice(QPoint logical) const;
    QPoint ToLogical(QPointF device) const;
    double PixelsPerUnit() const;
    // The device pixel of logical (0, 0).
    QPoint DeviceOrigin() const;
    // The device rectangle that shows the model box, `marginPx` wider on each side.
    QRect DeviceRect(const CModelBox& box, int marginPx) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;
    void scrollContentsBy(int, int) override;
    bool viewportEvent(QEvent* event) override;
    CGraphDoc* Document() const { return document_; }
    // Mixes a value into a picture state.
    static uint64_t MixState(uint64_t state, uint64_t value)
    {
        state ^= value + 0x9E3779B97F4A7C15ull + (state << 6) + (state >> 2);
        return state;
    }
    // Zooms so that the model box fills the client less `marginUnits` logical units on each side
    // (within the zoom limits) and scrolls its centre to the client's centre.
    void ZoomToModelBox(const CModelBox& box, int marginUnits);
    // A derived ZoomExtents that fits a part of the drawing keeps it fitted as the view is resized.
    void SetFitted(bool fitted) { fitted_ = fitted; }

    CCommandTable commands_;

private:
    void Configure();
    void ShowError(const QString& text);
    CTransform2D ModelToLogical() const;
    void UpdateScrollBars();
    void ScrollTo(int x, int y);
    void ZoomStep(bool in);
    draw::CPictureKey PictureKey() const;
    void CursorChanged();
    void Snap(QPoint device, Qt::KeyboardModifiers modifiers);
    int ClientWidth() const;
    int ClientHeight() const;
    // The zoom band, the rubber line and the snap marker as overlay items, from the tool state.
    void SyncToolOverlay();
    void PaintOverlay(draw::CDrawSurface& surface, QPainter& painter) const;
    void RenderFrom(draw::CViewPicture& picture, QPainter& painter, const QRect& area);

    CGraphDoc* document_;
    draw::CViewMapping mapping_;
    bool updated_ = false;
    // Scroll position in logical units; y counts down from 0.
    int scrollX_ = 0, scrollY_ = 0;
    draw::CViewPicture picture_;
    uint64_t pictureStamp_ = 1;
    CDocSubscription documentChanges_;
    bool fitted_ = false;
    bool panning_ = false;
    QPoint panFrom_, panScroll_;
    // Wheel turns not yet a whole notch (120), for wheels that report finer steps.
    int wheelDelta_ = 0;
    // The zoom steps taken, each its scale before and after, so that a notch back comes to the
    // very scale it left and the picture kept of it serves again (a product and a quotient of
    // the step do not always give back the scale).
    struct CZoomStep {
        double From = 0, To = 0;
        bool In = false;
    };
    std::vector<CZoomStep> zoomTrail_;
    bool inchUnits_ = true;
    int snapMode_ = 0;
    int snapKind_ = 0;
    QPoint snapped_;
    double snappedX_ = 0, snappedY_ = 0;
    bool zoomWindowMode_ = false;
    bool bandDrawn_ = false;
    bool buttonDown_ = false;
    QRect band_;
    QPoint pressPoint_;
    bool measuring_ = false;
    bool firstPicked_ = false;
    QPoint first_;
    double firstX_ = 0, firstY_ = 0;
    QPoint rubberEnd_;
    QPoint cursor_;
    bool cursorInside_ = false;
    IInteraction* interaction_ = nullptr;
    uint32_t measureColour_ = 0xFFFFFF;
    QPrinter* printer_ = nullptr;
    std::unique_ptr<QPrinter> ownPrinter_;
    std::function<void()> preparePrint_;
    std::map<int, COverlayItem> overlay_;
    int nextOverlayId_ = 1;
    // The ids of the tools' own items, 0 while not shown.
    int bandItem_ = 0, rubberItem_ = 0, markerItem_ = 0;
};

// The cursor read-out of the status pane: "x, y" in inches to three places or in millimetres to
// two.
QString CursorText(double x, double y, bool inchUnits);

// The document window of a graphic view, with the status pane that shows the view's text or the
// cursor position or the drawing's size. Its units start as the host's.
class CGraphFrm : public CDocFrame {
public:
    CGraphFrm(CDocumentBase& document, IDocumentHost& host, CGraphView* view, bool allowMaximize = true,
              QWidget* parent = nullptr);
    ~CGraphFrm() override;
    void SetInchUnits(bool inch) override;
    CGraphView* GraphView() const { return view_; }
    bool InchUnits() const { return inchUnits_; }
    void SetShowCursorPosition(bool show) { showCursorPosition_ = show; }
    // The status pane's text, as the idle update sets it.
    QString UpdateStatusPane();
    QStatusBar* StatusBar() const { return status_; }

private:
    CGraphView* view_;
    bool inchUnits_;
    bool showCursorPosition_ = false;
    QStatusBar* status_ = nullptr;
    QLabel* pane_ = nullptr;
};

} // namespace tarnex::ui
