#pragma once

#include "part/Vector.h"

// Measures on pairs of path elements and the offset record that corner arcs are built on.
// Each element comes with its start point, since elements store only their end.

struct ElementPoint {
    float X = 0;
    float Y = 0;
};

// Quadrant 1 to 4 of an angle in [0, 2 pi).
int AngleQuadrant(float angle);
// Two angles that differ by less than about half a degree, across the full turn too.
bool AnglesCoincide(float a, float b);

// The two elements as infinite lines: 1 with the meeting point, 0 when parallel.
int IntersectLines(const CVector& a, float asx, float asy, const CVector& b, float bsx, float bsy, ElementPoint& out);
// A line with the circle of an arc (radius from the arc's start): 1 with two points, else 0.
int IntersectLineCircle(const CVector& line, float lsx, float lsy, const CVector& arc, float asx, float asy,
                        ElementPoint& p1, ElementPoint& p2);
// The circles of two arcs (radii from their end points): 1 with two points, else 0.
int IntersectCircles(const CVector& a, const CVector& b, ElementPoint& p1, ElementPoint& p2);
// Closes the joint where `second` should meet `first`: moves `second`'s end there when both stay
// within `tol` of their lengths.
bool IntersectVectors(const CVector& first, float fsx, float fsy, CVector& second, float ssx, float ssy, float tol);
// True when the two elements cross inside both of them.
bool ElementsCross(const CVector& a, float asx, float asy, const CVector& b, float bsx, float bsy);
// The segment (x1, y1)-(x2, y2) against an element or an arc's circle, with a small margin.
bool SegmentCrossesSegment(float x1, float y1, float x2, float y2, const CVector& element, float sx, float sy,
                           ElementPoint& out);
bool SegmentCrossesArc(float x1, float y1, float x2, float y2, const CVector& arc, float sx, float sy,
                       ElementPoint& out);

// An element moved sideways by a signed distance, while a corner arc is being built.
struct OffsetElement {
    uint8_t G = kLineElement;
    float StartX = 0, StartY = 0;
    float EndX = 0, EndY = 0;
    float CX = 0, CY = 0;
    float StartDir = 0, EndDir = 0;
    bool CornerLoop = false;

    // The meeting point with the next offset element, stored as the element's centre.
    bool IntersectCentre(const OffsetElement& other, CVector& out) const;
};
