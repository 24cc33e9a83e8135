#pragma once

#include <QPoint>

#include <cstddef>
#include <vector>

class CTransform2D;

namespace tarnex::draw {

class CDrawSurface;

// The capacity of a fixed point array of the arc routines.
inline constexpr size_t kArcPointLimit = 10000;

// A circular arc drawn, or appended to a point array, as short segments through the transform,
// each short enough that the chord stays within half a logical unit of the arc. Direction 1 runs
// counter-clockwise and 0 clockwise; a mirrored transform reverses the sense. Angles are measured
// after the transform, so rotated and mirrored placements draw the arc they place.
class CArcDraw {
public:
    // Moves to the start, then draws to the end. Start and end within the tolerance (model units)
    // of each other make a full circle.
    static void DrawArc(CDrawSurface& dc, double sx, double sy, double cx, double cy, double ex, double ey,
                        const CTransform2D& t, int direction, double tolerance);
    // The arc starts at the surface's current position; equal start and end draw nothing.
    static void DrawArcFromCurrent(CDrawSurface& dc, double cx, double cy, double ex, double ey, const CTransform2D& t,
                                   int direction);
    // The same into a point array, never beyond `limit` points; return the new count. Equal start
    // and end angles make a full turn here.
    static size_t AppendArc(std::vector<QPoint>& points, size_t limit, double sx, double sy, double cx, double cy,
                            double ex, double ey, const CTransform2D& t, int direction, double tolerance);
    // Starts at the array's last point (which must exist).
    static size_t AppendArcFromLast(std::vector<QPoint>& points, size_t limit, double cx, double cy, double ex,
                                    double ey, const CTransform2D& t, int direction);
    // The ends of the segments DrawArcFromCurrent draws from `start` (logical units), appended to
    // `points`, for a caller that hands a run of lines and arcs to the surface at once.
    static void AppendDrawnArc(std::vector<QPoint>& points, QPoint start, double cx, double cy, double ex, double ey,
                               const CTransform2D& t, int direction);
};

// AppendDrawnArc for a run of arcs through one transform, which must outlive it: what the arcs'
// steps take from the transform alone is worked out once, not for each arc.
class CDrawnArcs {
public:
    explicit CDrawnArcs(const CTransform2D& t);
    // The points written over `points` from index `n` on, the array made longer where they would
    // not fit (never shorter); returns the index after the last. What lies beyond it is left
    // unspecified, so that a caller keeping one array for its runs never has it filled first.
    size_t Write(std::vector<QPoint>& points, size_t n, QPoint start, double cx, double cy, double ex, double ey,
                 int direction) const;

private:
    const CTransform2D& t_;
    double scale_ = 1, half_ = 0.5;
};

} // namespace tarnex::draw
