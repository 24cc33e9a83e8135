#pragma once

// Areas, lengths and centroids of profiles, and the area sums of drawings. An entity's area term
// is the integral of y dx along it, so a closed profile's sum is its enclosed area signed by its
// direction of travel.

#include "engine/geometry/primitives/nestPartProfile.h"

namespace zorafit {

double geomLineEntityArea(const profileEntity& e);
double geomArcEntityArea(const profileEntity& e);
// Line and arc terms; a circle gives pi r^2 (always positive); another kind 0.
double geomEntityArea(const profileEntity& e);
// Always positive; another kind 0.
double geomEntityLength(const profileEntity& e);

// Positive for a counter-clockwise profile of lines and arcs; with absFlag exactly 1 never negative.
double geomProfileArea(const profileEntityList& list, int absFlag);
double geomProfileLength(const profileEntityList& list);
// From the signed area of the same profile, so either direction of travel gives the centroid;
// (0, 0) when the area is within 1e-6 of 0. A circle gives its centre.
void geomProfileCentroid(const profileEntityList& list, double area, double& cx, double& cy);
double geomProfileSecondMomentRatio(const profileEntityList& list, double a, double b, double c);

// Net area (boundaries less holes) and the largest counted profile with its index; lead profiles
// and punch profiles are not counted, nor the grown outlines a drawing grown beforehand holds.
// All return 1.
int dwgDrawingNetArea(const nestDrawing& drawing, int& index, double& largest, double& net);
int dwgDrawingBoundaryAndNetArea(const nestDrawing& drawing, int& index, double& boundaryTotal, double& net);
int dwgLargestBoundaryNetArea(const nestDrawing& drawing, int& index, double& largest, double& result);

} // namespace zorafit
