#pragma once

// A graphic view's picture as it paints now, on black, at its viewport's size: through its kept
// pictures, or afresh, the kept ones untouched.

#include "platform/ui/GraphView.h"

#include <QImage>
#include <QPainter>

namespace tarnex::test {

inline QImage ViewPicture(tarnex::ui::CGraphView& view, bool afresh = false)
{
    QImage image(view.viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    if (afresh)
        view.RenderAfresh(painter, image.rect());
    else
        view.Render(painter, image.rect());
    return image;
}

} // namespace tarnex::test
