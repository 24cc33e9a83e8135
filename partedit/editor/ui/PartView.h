#pragma once

#include "partedit/editor/ModePens.h"
#include "partedit/editor/PartPrintLayout.h"
#include "partedit/editor/PartRenderer.h"
#include "platform/ui/DataTip.h"
#include "platform/ui/GraphView.h"

#include <QTimer>

#include <functional>
#include <memory>

class CConfigData;
class CLaserReg;
class CPartFeature;
class QMenu;
class QPrinter;

namespace tarnex::partedit {

class CPartDocument;
class IPartEditCommands;

// The hover tip of the part view: the value under the cursor as the mode shows it.
class CPartTip : public ui::TFXDataTip {
public:
    std::function<std::vector<CString>(QPoint anchor)> LinesAt;
    void ShowTip() override;
};

// The graphic view of the part window: draws the part as the edit mode asks, turns clicks and
// dragged windows into the editor's clicks and window selections, drags and turns etched text in
// the text mode, and shows hover tips, the size line and the context menus.
class CPartView : public ui::CGraphView {
public:
    // A press and a move of more than this many pixels on both axes start a selection window.
    static constexpr int kWindowStartPixels = 4;
    // How long a press on a text waits before the text follows the mouse.
    static constexpr int kTextDragDelayMs = 200;

    CPartView(CPartDocument& document, const CConfigData& config, CLaserReg& settings, QWidget* parent = nullptr);
    ~CPartView() override;

    // The mode's pens and colours; in modes 2 and 3 the rapids' head states are worked out
    // again first. Repaints.
    void SetEditMode(int mode);
    int EditMode() const { return mode_; }
    const CModePens& Pens() const { return pens_; }
    // While the sequence mode animates only `steps` elements are drawn.
    void SetAnimation(bool running, int steps);
    void SetEditCommands(IPartEditCommands* commands) { commands_edit_ = commands; }

    // What the window answers and does for the view: the current mode's selection method, a
    // select command, and an edit made in the view (the part becomes modified).
    std::function<int()> SelectionMethod;
    std::function<void(int command)> SelectCommand;
    std::function<void()> Edited;

    // Each paint also fills the list, while one is set (tests read pens and culling from it).
    void SetDisplayList(CDisplayList* list) { displayList_ = list; }

    // Draws the printed page: title, notes, date, dimensions and the part fitted between them,
    // in the current mode.
    bool PrintPart(QPrinter& printer, const CString& title, const std::vector<CString>& notes, bool inch);
    // The layout of a page of the given size in hundredths of an inch.
    CPartPrintLayout PrintLayout(int pageWidth, int pageHeight, const CString& title, const std::vector<CString>& notes,
                                 bool inch) const;

    // Repaints the model box grown by half a marker.
    void InvalidateBox(const CFloatBox& box);
    // A mark of the window at a model point (a picked intersection), drawn over the picture until
    // removed; returns its id.
    int ShowPointMarker(double x, double y, uint32_t colour);

    // The menu a right click at the device point opens in the current mode; the caller owns it.
    QMenu* CreateModeMenu(QPoint device);
    // The feature remembered by the last right click on a path (modes 2 and 3).
    CPartFeature* MenuFeature() const { return menuFeature_; }

    // The mouse states, for the tests.
    bool WindowSelecting() const { return windowSelect_; }
    bool TextDragging() const { return dragging_; }
    const CPartFeature* TextCandidate() const { return candidate_; }
    int WindowOverlay() const { return bandItem_; }
    int DragOverlay() const { return dragItem_; }
    CPartTip& Tip() { return *tip_; }
    // The text feature within reach of a device point, or null.
    CPartFeature* TextFeatureAt(QPoint device) const;

    void GetExtents(double& width, double& height, bool inInches) const override;
    QString GetStatusText() const override;
    int SnapPoint(QPoint device, int snapMode, double tolerance, double& x, double& y) override;
    uint32_t GetBackColor() const override { return pens_.BackColour; }
    void OnDraw(draw::CDrawSurface& surface) override;
    // The mode, its pens, the animation's steps, the text being dragged and what the
    // configuration decides of the markers.
    uint64_t PictureState() const override;
    // While a display list is set every paint draws the part, to fill it.
    bool UsesPicture() const override { return displayList_ == nullptr; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool ToolActive() const { return ZoomWindowArmed() || Measuring(); }
    // The hit distance of clicks: 10 logical units in model inches.
    double HitTolerance() const;
    CTransform2D ModelTransform() const;
    CRenderOptions RenderOptions() const;
    void ToggleHead(int command);
    void StartTextDrag();
    void DragTextTo(QPoint device, Qt::KeyboardModifiers modifiers);
    void EndTextCandidate();
    void SyncDragOverlay();
    void EditText(CPartFeature& feature);

    CPartDocument& document_;
    const CConfigData& config_;
    CLaserReg& settings_;
    IPartEditCommands* commands_edit_ = nullptr;
    CModePens pens_;
    bool pensBuilt_ = false;
    int mode_ = 0;
    bool animating_ = false;
    int animationSteps_ = 0;
    CDisplayList* displayList_ = nullptr;
    std::unique_ptr<CPartTip> tip_;

    bool buttonDown_ = false;
    bool windowSelect_ = false;
    QPoint press_;
    int bandItem_ = 0;
    CPartFeature* candidate_ = nullptr;
    CPartFeature* menuFeature_ = nullptr;
    bool dragging_ = false;
    bool dragMoved_ = false;
    QPoint lastDrag_;
    int dragItem_ = 0;
    QTimer dragTimer_;
};

} // namespace tarnex::partedit
