#pragma once

// Small computations the contour operations share: entity equality, the angle swept between two
// directions, the area sum and orientation of contours and profiles, middle points and the
// point-on-entity test. The area sums here are the raw sums of the entity terms: negative for a
// counter-clockwise contour (a lone circle counts as counter-clockwise), unlike the profile area.

#include "engine/geometry/contour/contourList.h"

namespace zorafit {

// 1 when the two entities are the same; with coarse set, lines whose ends match within 0.001 per
// axis in either pairing are the same too.
int contourEntitiesEqual(const profileEntity& a, const profileEntity& b, int coarse);
// 1 when the two records hold the same bits in every field.
int contourSameRecord(const profileEntity& a, const profileEntity& b);
// 1 when the two contours hold the same records (contourSameRecord) in the same order.
int contourSameRecords(const contourList& a, const contourList& b);
// The angle in radians from u to v: direction 0 the plain angle (0 .. pi), 1 counter-clockwise,
// -1 clockwise (equal directions then give 2 pi).
double geomDirectedAngleRad(const Dpoint2& u, const Dpoint2& v, int direction);

double contourSignedArea(contourList& list);
double contourEntityListSignedArea(const profileEntityList& list);
// Reverses the profile when its area sum is positive: 1 when it did.
int contourOrientProfile(profileEntityList& list);
// Every profile of the drawing through contourOrientProfile; 0.
int contourOrientDrawing(nestDrawing& drawing);
// Head to tail, then counter-clockwise, in place; 1.
int contourNormalize(contourList& list);
// The middle of a line or an arc (1); 0 for another kind, out untouched.
int contourEntityMidPoint(const profileEntity& e, Dpoint2& out);
int contourPointOnEntity(const profileEntity& e, const Dpoint2& p);
// The point-on-entity test of one kind, taken once for many points of one entity: each answers as
// contourPointOnEntity (0 for another kind).
using contourOnTest = int (*)(const profileEntity& e, const Dpoint2& p);
contourOnTest contourPointOnEntityTest(std::uint8_t kind);
// The records the contour operations make: kind, unbounded byte 0 and geometry set, the rest as a
// new record has it.
profileEntity contourLine(const Dpoint2& a, const Dpoint2& b);
profileEntity contourArc(const Dpoint2& c, double r, double start, double sweep);
// The arc about (c, r) from a to b in the turning sense (1 counter-clockwise, -1 clockwise), its
// start angle in [0, 360).
profileEntity contourArcBetween(const Dpoint2& c, double r, int sense, const Dpoint2& a, const Dpoint2& b);

} // namespace zorafit
