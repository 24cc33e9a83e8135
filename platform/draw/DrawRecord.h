#pragma once

#include "platform/draw/DrawSurface.h"

#include <QPoint>
#include <QPointF>
#include <QString>

#include <vector>

namespace tarnex::draw {

enum class DrawKind {
    Line, // LineTo outside a path: the current position, then the end
    Polyline,
    Polygon,     // outlined and filled
    FillPolygon, // filled only
    Rectangle,   // two corners
    Text,        // the top-left corner, or the baseline's centre of centred text
    StrokePath,  // every point of the path's figures, in order
    StrokeAndFillPath,
};

// One primitive as it was drawn: its kind, the pen and brush it was drawn with, its points in
// logical units and in device pixels, and its text.
struct CDrawnPrimitive {
    DrawKind Kind = DrawKind::Line;
    CPen Pen;
    CBrush Brush;
    std::vector<QPoint> Points;
    std::vector<QPointF> Device;
    QString Text;
};

// What a drawing surface drew, kept in order while the record is set on the surface
// (CDrawSurface::SetRecorder), so that a test compares calls rather than pixels.
class CDrawRecord {
public:
    std::vector<CDrawnPrimitive> Items;

    void Clear() { Items.clear(); }
    std::vector<CDrawnPrimitive> OfKind(DrawKind kind) const
    {
        std::vector<CDrawnPrimitive> items;
        for (const CDrawnPrimitive& item : Items)
            if (item.Kind == kind)
                items.push_back(item);
        return items;
    }
    std::vector<CDrawnPrimitive> WithPen(PenStyle style) const
    {
        std::vector<CDrawnPrimitive> items;
        for (const CDrawnPrimitive& item : Items)
            if (item.Pen.Style == style)
                items.push_back(item);
        return items;
    }
};

} // namespace tarnex::draw
