/*
 * Works out the scale and offsets that centre an object in a pane. FitPreview and FitInside take
 * the scale from the sides that have size, then halve the space left over into offsets in model
 * units. Transform later joins those offsets with the object's lower-left corner.
 */
#include "platform/draw/PreviewFit.h"

#include <algorithm>
#include <cmath>

namespace tarnex::draw {

namespace {

// Below this an object side counts as no size: far under the smallest length a part records,
// and far above where a scale would overflow a logical coordinate.
constexpr double kNoSize = 1e-9;

// A NaN or infinite side counts as no size too, so neither reaches the divisions that set the
// scale.
bool HasSize(double side) { return std::isfinite(side) && side > kNoSize; }

} // namespace

CTransform2D CPreviewFit::Transform(double minX, double minY) const
{
    CTransform2D t;
    t.Set(Scale, OffsetX - minX, OffsetY - minY, 0, 0);
    return t;
}

CPreviewFit FitPreview(double width, double height, int clientWidth, int clientHeight)
{
    width = std::fabs(width);
    height = std::fabs(height);
    // At least one pixel, so the scale stays above zero and the offsets can be divided by it.
    const double acrossW = std::max(clientWidth - 8, 1), acrossH = std::max(clientHeight - 8, 1);
    CPreviewFit fit;
    if (HasSize(height)) {
        fit.Scale = acrossH / height;
        if (HasSize(width) && fit.Scale * width > clientWidth)
            fit.Scale = acrossW / width;
    } else if (HasSize(width)) {
        fit.Scale = acrossW / width;
    }
    const double w = HasSize(width) ? width : 0, h = HasSize(height) ? height : 0;
    // A 100 x 50 object in a 208 x 108 client gets scale 2 and OffsetX (204 / 2 - 100) / 2 = 1,
    // two pixels from the origin.
    fit.OffsetX = ((clientWidth - 4) / fit.Scale - w) * 0.5;
    fit.OffsetY = ((clientHeight - 4) / fit.Scale - h) * 0.5;
    return fit;
}

CPreviewFit FitInside(double width, double height, int clientWidth, int clientHeight, int margin)
{
    width = std::fabs(width);
    height = std::fabs(height);
    const double acrossW = std::max(clientWidth - 2 * margin, 1), acrossH = std::max(clientHeight - 2 * margin, 1);
    CPreviewFit fit;
    if (HasSize(width) && HasSize(height))
        fit.Scale = std::min(acrossW / width, acrossH / height);
    else if (HasSize(width))
        fit.Scale = acrossW / width;
    else if (HasSize(height))
        fit.Scale = acrossH / height;
    const double w = HasSize(width) ? width : 0, h = HasSize(height) ? height : 0;
    // The logical origin's inset counts here, not `margin`, which has its effect through the scale
    // alone.
    fit.OffsetX = ((clientWidth - 2 * kPreviewMargin) / fit.Scale - w) * 0.5;
    fit.OffsetY = ((clientHeight - 2 * kPreviewMargin) / fit.Scale - h) * 0.5;
    return fit;
}

} // namespace tarnex::draw
