#pragma once

#include "platform/Transform2D.h"

namespace tarnex::draw {

// How a small preview pane fits an object: one scale for both axes so that the object fills the
// height, or the width when it would not fit across, with 4 pixels kept clear on each side, and
// the object centred in the pane less 2 pixels on each side. Logical units are pixels from a
// point 2 pixels right of the left edge and 2 above the bottom (CDrawSurface::SetupBottomLeft).
struct CPreviewFit {
    // Pixels per model unit.
    double Scale = 1;
    // The object's lower-left corner, in model units from the logical origin.
    double OffsetX = 0;
    double OffsetY = 0;

    // The placement transform that draws an object whose lower-left corner is (minX, minY).
    CTransform2D Transform(double minX, double minY) const;
};

// The pixels kept between the pane's edges and the logical origin.
inline constexpr int kPreviewMargin = 2;

// The fit of an object `width` x `height` model units into a client of the given pixels. A side
// of no size (a line, a single point) does not decide the scale; with none of any size the scale
// is 1 and the object sits in the middle. A client too small for the margins gets the scale of
// one pixel.
CPreviewFit FitPreview(double width, double height, int clientWidth, int clientHeight);

// The fit of the sheet previews: one scale at which the object fits both across and up with
// `margin` pixels clear on each side, centred as FitPreview centres. Sides of no size count as
// FitPreview counts them.
CPreviewFit FitInside(double width, double height, int clientWidth, int clientHeight, int margin);

} // namespace tarnex::draw
