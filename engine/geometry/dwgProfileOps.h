#pragma once

// Small shared operations on entities, profiles and drawings: reversing, closing, merging,
// appending and copying. They allocate only through the drawing lists and report only the
// messages named here.

#include "engine/geometry/dwgDrawing.h"
#include "engine/geometry/geomExtents.h"

namespace zorafit {

// Kind, unbounded, the two CPG values and the reversed geometry; a circle is copied whole.
int geomEntityReverse(const profileEntity& e, profileEntity& out);
// Both coordinate differences at most 1e-6.
int geomXYEqual(const Dpoint2& p, const Dpoint2& q);
// Both coordinate differences at most the connecting distance.
int geomXYNear(const Dpoint2& p, const Dpoint2& q);
// Centre and radius of a circle or arc with 1; 0 for a line.
int geomEntityCentre(const profileEntity& e, Dpoint2& centre, double& radius);

void dwgReverseEntityOrder(profileEntityList& list);
// Every entity reversed, then the order reversed; twist and dwell marks travel with their entity.
int dwgReverseProfile(profileEntityList& list);
// The last entity becomes the first.
int dwgRotateEntitiesRight(profileEntityList& list);
// Moves the last entity's end onto start when it is within the connecting distance of end
// (end then follows it); else message 1028 and 0.
int dwgCloseProfileGap(profileEntityList& list, const Dpoint2& start, Dpoint2& end);
// Two arcs on one circle (centres and radii within 0.001) become that circle.
int dwgMergeHalfArcs(profileEntityList& list);
void dwgAppendEntities(profileEntityList& target, const profileEntityList& source);

// Appends every source profile copied whole; above 14999 in all: message 1107, nothing, 0.
int dwgAppendProfiles(nestDrawing& target, const nestDrawing& source);
// Stores a profile at the drawing's end, or reports 1107 (nothing stored, 0) when it is full.
int dwgAppendProfileChecked(nestDrawing& drawing, nestPartProfile profile);
int dwgSwapProfileToFront(int index, nestDrawing& drawing);
int dwgSetMemberNo(nestDrawing& drawing, int value);
// Lead profiles of exactly this angle, moved by (dx, dy), appended to the target.
void dwgCopyAngleLeads(double dx, double dy, double angle, const nestDrawing& source, nestDrawing& target);
void dwgCopyWithoutAngleLeads(const nestDrawing& source, nestDrawing& target);
// The four lines of the rectangle from (x, y), counter-clockwise.
void geomRectangleLines(double x, double y, double w, double h, profileEntity out[4]);
// A boundary of the box's four lines appended to the drawing.
int dwgAddRectangleProfile(const geomBox& box, nestDrawing& drawing);

} // namespace zorafit
