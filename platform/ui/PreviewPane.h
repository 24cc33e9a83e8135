#pragma once

#include "platform/draw/DrawSurface.h"
#include "platform/draw/PreviewFit.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace tarnex::ui {

// The preview of the file dialogs: the pane filled with the background colour and, when there is
// something to show, an object drawn at the preview fit with a solid one-pixel pen in the pen
// colour, or a picture scaled to the pane with its proportions kept and centred. The colours are
// the caller's (the display colour item of the previews).
class CPreviewPane : public QWidget {
public:
    // Draws the object; the surface's transform already places the object's lower-left corner
    // at the fit, and the fit is handed in for drawing code that takes scale and offsets.
    using DrawFn = std::function<void(draw::CDrawSurface&, const draw::CPreviewFit&)>;

    explicit CPreviewPane(QWidget* parent = nullptr);

    void SetColours(uint32_t background, uint32_t pen);
    uint32_t Background() const { return background_; }
    uint32_t PenColour() const { return pen_; }

    // The object's extents in model units (any corner order) and how to draw it; repaints.
    void SetObject(double minX, double minY, double maxX, double maxY, DrawFn draw);
    void SetPicture(const QImage& picture);
    // Background only.
    void Clear();
    bool HasContent() const { return bool(draw_) || !picture_.isNull(); }

    // The fit of the object at the pane's present size: FitPreview's, or with a margin set,
    // FitInside's with that margin.
    draw::CPreviewFit Fit() const;
    void SetFitMargin(int pixels) { fitMargin_ = pixels; }
    // The pane as painted, at its present size or at `size`.
    QImage Render() const { return Render(size()); }
    QImage Render(QSize size) const;

    QSize sizeHint() const override { return {160, 120}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    draw::CPreviewFit FitAt(QSize size) const;
    void Paint(QPainter& painter, QSize size) const;

    uint32_t background_ = 0xFFFFFF;
    uint32_t pen_ = 0;
    double minX_ = 0, minY_ = 0, width_ = 0, height_ = 0;
    DrawFn draw_;
    QImage picture_;
    int fitMargin_ = 0;
};

} // namespace tarnex::ui
