#pragma once

#include <QRect>

namespace tarnex::draw {
class CDrawSurface;
}

namespace tarnex::partedit {

// The surface's culling test answered at once for what lies well inside or well off its visible
// area, from the area in logical units and in model inches worked out once a paint: a part of
// thousands of features is otherwise mapped twice over for each. What lies on the area's edge,
// and everything where the transform turns or mirrors, is left to the exact test.
class CQuickCull {
public:
    // From the surface's visible area, mapping and transform as they stand.
    explicit CQuickCull(const draw::CDrawSurface& dc);

    enum Answer { kHidden = 0, kVisible = 1, kUnknown = -1 };
    // As IsVisible answers for the rectangle of logical units.
    Answer Logical(const QRect& r) const;
    // As IsVisible answers for the model box's corners made logical units, normalized and grown
    // by `margin` units on each side.
    Answer Model(double minX, double minY, double maxX, double maxY, int margin) const;

private:
    struct CArea {
        double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    };
    static Answer Of(const CArea& area, double minX, double minY, double maxX, double maxY, double inside,
                     double outside);

    bool valid_ = false;
    CArea logical_, model_;
    // A logical unit in model inches.
    double unit_ = 0;
};

} // namespace tarnex::partedit
