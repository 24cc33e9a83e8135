#pragma once

#include "common/curves/Box2.h"
#include "common/curves/Bulge.h"
#include "common/curves/LineSeg.h"

// The box a curve record carries: that of the part of the curve its range covers.

namespace tarnex::curves {

struct Curve;
struct Polyline;
class PtrList;

// Recomputes the box from the data and the range; a point record keeps the box it was made with.
void CurveUpdateBox(Curve* curve);
void LineSegBox(const LineSeg& line, double u, double v, Box2* box);
// A range reaching into the complement gets the box of the whole circle.
void BulgeArcBox(const BulgeArc& arc, double u, double v, Box2* box);
// Box of the curves of a list; 0 (box untouched) for no list or an empty one.
int CurveListBox(const PtrList* curves, Box2* box);
int CurveListAddBoxes(const PtrList* curves, Box2* box);
// Grows the box by the composite's last segment, whose start is taken to lie in it already.
int CompositeAddLastSegmentBox(const Polyline& composite, Box2* box);

} // namespace tarnex::curves
