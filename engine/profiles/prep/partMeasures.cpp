#include "engine/profiles/prep/partMeasures.h"

#include <cmath>
#include <limits>

#include "engine/geometry/primitives/dwgDrawing.h"
#include "engine/geometry/primitives/geomExtents.h"
#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/primitives/geomTolerance.h"
#include "engine/geometry/primitives/profileTransform.h"

namespace zorafit {

namespace {

// Measures compare areas, heights and lengths within this.
constexpr double measureTie = 0.000001;
// An arc whose chord is at least this share of its length counts as a straight edge.
constexpr double flatArcChordShare = 0.7;

const profileEntityList* boundaryOf(const nestDrawing& drawing)
{
    const nestPartProfile* boundary = drawing.count > 0 ? drawing.at(0) : nullptr;
    return boundary ? boundary->entities.get() : nullptr;
}

// The drawing turned about the origin into a scratch drawing of the drawing code's usual size.
std::unique_ptr<nestDrawing> turnedCopy(const nestDrawing& drawing, double angle)
{
    auto copy = dwgNewDrawing();
    profileListRotate(drawing, Dpoint2{0.0, 0.0}, angle, *copy);
    return copy;
}

// A line's or an arc's end points; false for any other entity, which the edge measures skip.
bool edgeEnds(const profileEntity* e, Dpoint2& start, Dpoint2& end)
{
    if (!e || (e->kind != entityLine && e->kind != entityArc)) return false;
    geomEntityStartPoint(*e, start);
    geomEntityEndPoint(*e, end);
    return true;
}

} // namespace

double partMinRectangleAngle(const nestDrawing& drawing, float* longSide, float* shortSide)
{
    double bestArea = 1e10;
    double result = 0.0;
    double longest = 0.0;
    double shortest = 0.0;
    if (drawing.count > 0) {
        for (int degree = 0; degree < 90; ++degree) {
            double angle = degree;
            // Turned back by the trial angle, so that the answer is the direction of the
            // rectangle's side in the drawing as given.
            auto copy = turnedCopy(drawing, -angle);
            geomBox box;
            dwgDrawingExtents(*copy, box);
            double w = box.xmax - box.xmin;
            double h = box.ymax - box.ymin;
            double area = w * h;
            if (bestArea + measureTie > area) {
                bestArea = area;
                if (h > w - measureTie) {
                    result = angle + 90.0;
                    longest = h;
                    shortest = w;
                } else {
                    result = angle;
                    longest = w;
                    shortest = h;
                }
            }
        }
    }
    if (longSide) *longSide = static_cast<float>(longest);
    if (shortSide) *shortSide = static_cast<float>(shortest);
    return result;
}

double partRestingEdgeAngle(const nestDrawing& drawing)
{
    const profileEntityList* boundary = boundaryOf(drawing);
    if (!boundary) return 0.0;
    double bestHeight = std::numeric_limits<double>::infinity();
    double result = 0.0;
    // Turning keeps the signed area, and the centroid needs the signed one whatever the direction
    // in which the boundary runs.
    double area = geomProfileArea(*boundary, 0);
    for (int i = 0; i < boundary->count; ++i) {
        Dpoint2 start, end;
        if (!edgeEnds(boundary->at(i), start, end)) continue;
        double direction = geomLineAngle(start, end);
        auto copy = turnedCopy(drawing, -direction);
        const profileEntityList* turned = boundaryOf(*copy);
        if (!turned) continue;
        double cx = 0.0, cy = 0.0;
        geomProfileCentroid(*turned, area, cx, cy);
        geomBox box;
        geomProfileExtents(*turned, box);
        double height = cy - box.ymin;
        if (bestHeight + measureTie > height) {
            bestHeight = height;
            result = direction;
        }
    }
    return result;
}

double partLongestEdgeAngle(const nestDrawing& drawing)
{
    const profileEntityList* boundary = boundaryOf(drawing);
    if (!boundary) return 0.0;
    double longest = 0.0;
    double result = 0.0;
    for (int i = 0; i < boundary->count; ++i) {
        const profileEntity* e = boundary->at(i);
        Dpoint2 start, end;
        if (!edgeEnds(e, start, end)) continue;
        double chord = geomDistance(start, end);
        if (e->kind == entityLine) {
            if (chord > longest) {
                longest = chord;
                result = geomLineAngle(start, end);
            }
            continue;
        }
        // A clockwise arc has a negative sweep; its length is still positive.
        double length = e->radius() * std::fabs(e->sweep()) * geomPi / 180.0;
        if (chord >= flatArcChordShare * length - measureTie && chord >= longest - measureTie) {
            longest = chord;
            result = geomLineAngle(start, end);
        }
    }
    return result;
}

} // namespace zorafit
