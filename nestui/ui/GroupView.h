#pragma once

#include "platform/ui/GraphView.h"

#include <functional>

namespace tarnex::nestui {
class CGroupDocument;
}

namespace tarnex::nestui::ui {

// The group editor's drawing: the members of a structured group at their places in the "Groups"
// colour, the selected one in "Group Edit Selection". The left button picks the smallest member
// under it and drags it; with Alt held the drag turns it about its middle (with Shift in steps of
// 30 degrees). A plain group draws nothing.
class CGroupView : public tarnex::ui::CGraphView {
public:
    enum : int { kIdAddPart = 32901, kIdCopyPart = 32902, kIdDeletePart = 32903, kIdMirrorPart = 32904 };

    explicit CGroupView(CGroupDocument& doc, QWidget* parent = nullptr);
    ~CGroupView() override;

    int Selected() const { return selected_; }
    void Select(int index);
    // The list selects with the view; the frame's Add, Copy and Delete run on the view's menu.
    std::function<void(int index)> OnSelected;
    std::function<void()> OnAddPart, OnCopyPart, OnDeletePart;

    // The middle of what the view shows, in drawing units: where a new member goes.
    void CentrePoint(double& x, double& y) const;
    // The view fits the group (the scale the smaller of the width and height ratios).
    void Fit();

    void GetExtents(double& width, double& height, bool inInches) const override;
    void GetOrigin(double& x, double& y) const override;
    void GetFarCorner(double& x, double& y) const override;
    uint32_t GetBackColor() const override;
    void OnDraw(tarnex::draw::CDrawSurface& surface) override;

    // The drag by hand, for the tests: device points and the keys held.
    void Press(QPoint device);
    void MoveTo(QPoint device, Qt::KeyboardModifiers keys);
    void Release();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    uint32_t Colour(const char16_t* subItem, int selector) const;
    // The dragged member's outline in the dragging colour, over the drawing.
    void ShowDragOutline();
    QPoint Clamped(QPoint device) const;

    CGroupDocument& doc_;
    int selected_ = -1;
    bool dragging_ = false;
    double lastY_ = 0;
    int dragItem_ = 0;
};

} // namespace tarnex::nestui::ui
