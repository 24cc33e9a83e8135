#pragma once

#include "nest/run/NestRun.h"
#include "nestui/LayoutEditor.h"
#include "nestui/NestGraphDoc.h"
#include "nestui/NestDrawing.h"
#include "nestui/SequenceAnimation.h"
#include "platform/ui/GraphView.h"

#include <QImage>
#include <QRect>

#include <functional>
#include <memory>
#include <vector>

namespace tarnex::nestui {
class CNestDocument;
class CNestGraphModel;
} // namespace tarnex::nestui

namespace tarnex::nestui::ui {

class CLayoutDialogs;

// The view of one layout, drawn through the layout drawing and culled by the damaged area. While
// a nest run places parts it shows the sheet being filled: each placed part repaints its own box.
// Clicks, drags and keys edit the layout through the layout editor; a drag paints a picture of
// the layout without the dragged parts, made once, and their outlines over it.
class CNestGraphView : public tarnex::ui::CGraphView,
                       public tarnex::nest::INestRunView,
                       private tarnex::nestui::ILayoutEditView {
public:
    CNestGraphView(CNestGraphDoc& doc, CNestDocument& nest, CNestGraphModel& model, QWidget* parent = nullptr);
    ~CNestGraphView() override;

    int GetInitialViewSize() const override;
    void GetExtents(double& width, double& height, bool inInches) const override;
    uint32_t GetBackColor() const override { return pens_.Background; }
    QString GetStatusText() const override;
    void OnDraw(draw::CDrawSurface& surface) override;
    // The selection, and in the animated cut order the steps drawn so far.
    void OnDrawOver(draw::CDrawSurface& surface) override;
    // The colours, the graphics style, the display mode and what the shown layout is made of.
    uint64_t PictureState() const override;
    // A drag shows a picture of its own, of the layout without the dragged parts.
    bool UsesPicture() const override;
    bool WantsMiddleButton() const override { return editor_.Placing(); }

    // The live picture of a run.
    void ShowSheet(const CString& sheetName) override;
    void DrawNewInstance(const CInstanceList& list, const CPartInstance& instance, uint32_t colour) override;
    // The run is over: the view shows the model's layout again.
    void EndLive();
    bool Live() const { return live_; }
    // The device rectangles the live drawing asked to repaint, one per placed part.
    const std::vector<QRect>& LiveRepaints() const { return liveRepaints_; }

    bool ProcessColours() const { return processColours_; }
    void SetProcessColours(bool on);
    const CNestPens& Pens() const { return pens_; }
    // The drawing the view paints with, placed at the view's current scale.
    CNestDrawing Drawing() const;

    CLayoutEditor& Editor() { return editor_; }
    // The layout dialogs of other windows (add part, sheet cut, part files, structured group),
    // which the main window fills once they are there; the layout's own are the view's.
    void SetLayoutDialogs(ILayoutDialogs& others);
    CLayoutDialogs& LayoutDialogs() { return *layoutDialogs_; }
    // Prints every layout of the nest by pages: the number printed, -1 when it could not.
    int PrintLayouts(QPrinter& printer);
    // The main window's move step, in inches.
    void SetMoveStep(std::function<double()> step) { editor_.SetMoveStep(std::move(step)); }
    // The step every new layout view moves by, as the program's toolbar gives it.
    static std::function<double()>& DefaultMoveStep();
    // The frame's answers: the layout pane, extents and summary after an edit, and showing the
    // model's current layout.
    std::function<void()> OnLayoutChanged;
    std::function<void()> OnShowLayout;
    // The cut-sequence display in the frame's modes 1 to 3 (0: the layout), with the animation
    // whose drawn steps show while it runs.
    void SetSequenceDisplay(int mode, const CSequenceAnimation* animation, CSequenceOptions options);
    bool RapidMoves() const { return rapidMoves_; }
    void SetRapidMoves(bool on);
    std::function<void(double x, double y, bool shift)> OnSequenceClick;
    // The pictures painted during drags so far (one a drag).
    int DragPictures() const { return dragPictures_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct CLiveInstance {
        std::unique_ptr<CPartInstance> Instance;
        CString Part;
        uint32_t Colour = 0;
    };

    // What the editor asks of the view.
    void Repaint() override;
    void OverlayChanged() override;
    void VisibleArea(double& minX, double& minY, double& maxX, double& maxY) const override;
    double Scale() const override;
    void LayoutChanged() override;
    void ShowCurrentLayout() override;

    bool Editing() const;
    CEditPoint EditPoint(QPoint device) const;
    CEditKeys EditKeys(Qt::KeyboardModifiers modifiers) const;
    void AddMenuItems(QMenu& menu, const std::vector<CEditMenuItem>& items);
    // The layout without the dragged parts at the view's present scale and scroll.
    const QImage& DragPicture();
    bool DragShown() const;
    // The drawing, culled to what the surface shows.
    CNestDrawing CulledDrawing(const draw::CDrawSurface& surface) const;

    CNestGraphDoc& doc_;
    CNestDocument& nest_;
    CNestGraphModel& model_;
    CNestPens pens_;
    bool processColours_ = false;
    bool live_ = false;
    CString liveSheet_;
    std::vector<CLiveInstance> liveItems_;
    std::vector<QRect> liveRepaints_;
    CDocSubscription nestChanges_;
    ILayoutDialogs noDialogs_;
    CLayoutEditor editor_;
    std::unique_ptr<CLayoutDialogs> layoutDialogs_;
    std::vector<int> overlayIds_;
    bool spaceDown_ = false;
    QImage dragPicture_;
    QPointF dragPictureOrigin_;
    double dragPictureScale_ = 0;
    int dragPictures_ = 0;
    int sequenceMode_ = 0;
    const CSequenceAnimation* animation_ = nullptr;
    CSequenceOptions sequenceOptions_;
    bool rapidMoves_ = true;
};

} // namespace tarnex::nestui::ui
