#pragma once

#include <QPoint>
#include <QString>

namespace tarnex::draw {

// The arithmetic of a graphic view, without the window: model inches to logical units of 0.01
// inch with y up, the scale within zoom 0.1 to 64 of the base scale, margins, zoom extents and
// the zoom window. Sizes handed in are logical units, the client height positive.
class CViewMapping {
public:
    static constexpr double kMinZoom = 0.1;
    static constexpr double kMaxZoom = 64;
    static constexpr double kZoomStep = 1.5;

    // The drawing's lower-left corner and size in model units.
    void SetDrawing(double minX, double minY, double width, double height);
    void SetMargins(int x, int y);
    void SetInitialViewSize(int units) { initialViewSize_ = units; }

    // Base scale from the initial view size, then the drawing fitted into the client.
    void FitToDrawing(int clientWidth, int clientHeight);
    // The scale at zoom 1, as a view's first update fixes it.
    void SetBaseScale(double scale) { baseScale_ = scale; }
    // A new scale held within the zoom limits.
    void SetScale(double scale);
    // False (nothing changed) at the limit.
    bool ZoomIn();
    bool ZoomOut();
    // Fits the drawing into the client less the margins; the zoom is not limited here. Nothing
    // happens for a drawing of no size.
    void ZoomExtents(int clientWidth, int clientHeight);
    // Zooms so that the rectangle (logical units, any corner order) fills the client and returns
    // the scroll position that centres it.
    QPoint ZoomToRectangle(QPoint a, QPoint b, int clientWidth, int clientHeight);

    // int() truncates toward zero, as the view's mapping does.
    QPoint ToLogical(double x, double y) const;
    void ToModel(QPoint logical, double& x, double& y) const;

    double Scale() const { return scale_; }
    double BaseScale() const { return baseScale_; }
    double Zoom() const { return zoom_; }
    int OffsetX() const { return offsetX_; }
    int OffsetY() const { return offsetY_; }
    int LogicalWidth() const { return logicalWidth_; }
    int LogicalHeight() const { return logicalHeight_; }

private:
    void UpdateOffsets();

    double minX_ = 0, minY_ = 0, width_ = 0, height_ = 0;
    int marginX_ = 10, marginY_ = 10;
    int initialViewSize_ = 500;
    double baseScale_ = 1;
    double scale_ = 1;
    double zoom_ = 1;
    int offsetX_ = 0, offsetY_ = 0;
    int logicalWidth_ = 0, logicalHeight_ = 0;
};

// The measure tool's read-out of the distance from the first point: "1.000 in. [X:1.000 Y:0.000]"
// or in millimetres "25.40 mm. [X:25.40 Y:0.00]".
QString MeasureText(double dx, double dy, bool inchUnits);

} // namespace tarnex::draw
