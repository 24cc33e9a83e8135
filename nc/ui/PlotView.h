#pragma once

#include "nc/editor/PlotPaneModel.h"
#include "nc/editor/PlotWindowDoc.h"
#include "nc/interpreter/plot/PlotDoc.h"
#include "platform/ui/DataTip.h"
#include <QPrinter>
#include "platform/draw/SpatialIndex.h"
#include "platform/ui/GraphView.h"

#include <functional>
#include <memory>

class CLaserReg;

namespace tarnex::nc::ui {

// The hover tip of the plot: the move under the mouse.
class CPlotTip : public tarnex::ui::TFXDataTip {
public:
    std::function<QStringList(QPoint)> LinesAt;
    void ShowTip() override;
};

// The tool path of the plot's current sheet: rapids and cuts in the colours of "NC File Plot",
// repositioned moves in theirs; printed in black, rapids dotted (head down) and dashed (head up).
class CPlotView : public tarnex::ui::CGraphView {
public:
    CPlotView(CPlotWindowDoc& document, const CLaserReg& settings, QWidget* parent = nullptr);

    uint32_t GetBackColor() const override;
    void OnDraw(tarnex::draw::CDrawSurface& surface) override;
    void GetExtents(double& width, double& height, bool inInches) const override;
    // Draws with the printed pens.
    void SetPrinting(bool printing) { printing_ = printing; }

    // The screen pen of a move kind (with its repositioned bit).
    tarnex::draw::CPen ScreenPen(int kind) const;
    static tarnex::draw::CPen PrintedPen(int kind);
    // The tip's lines for a point of the view, empty when no move is near it.
    QStringList TipLinesAt(QPoint device) const;
    CPlotTip& Tip() { return tip_; }
    // Called once, from the event after the view's first paint: what can wait until the plot shows.
    std::function<void()> AfterFirstPaint;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CPlotWindowDoc& plot_;
    const CLaserReg& settings_;
    bool printing_ = false;
    CPlotTip tip_;
    // The boxes of the shown sheet's moves, so that a paint of part of the view (a pan's strip)
    // draws only the moves that cross it.
    tarnex::draw::CSpatialIndex index_;
    const CSheetData* indexedSheet_ = nullptr;
    size_t indexedMoves_ = 0;
    std::vector<uint32_t> found_;
    // The array a paint's runs of segment ends are written to, kept from paint to paint, and the
    // most a run holds before it is drawn.
    std::vector<QPoint> points_;
    static constexpr size_t kRunPoints = 128;
};

} // namespace tarnex::nc::ui
