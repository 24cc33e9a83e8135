#pragma once

// Small shared operations on entities, profiles and drawings: reversing, closing, merging,
// appending and copying. They allocate only through the drawing lists and report only the
// messages named here.

#include "engine/geometry/primitives/dwgDrawing.h"
#include "engine/geometry/primitives/geomEntityEdit.h"
#include "engine/geometry/primitives/geomExtents.h"

#include <vector>

namespace zorafit {

// Both coordinate differences at most 1e-6.
int geomXYEqual(const Dpoint2& p, const Dpoint2& q);
// Both coordinate differences at most the connecting distance.
int geomXYNear(const Dpoint2& p, const Dpoint2& q);
// Centre and radius of a circle or arc with 1; 0 for a line.
int geomEntityCentre(const profileEntity& e, Dpoint2& centre, double& radius);

void dwgReverseEntityOrder(profileEntityList& list);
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

// The point lies on the line, circle or arc; 0 for another kind.
int geomPointOnEntity(const Dpoint2& p, const profileEntity& e);
// Unit tangent at the start (end 1) or end (2), turned when end and sense differ; a circle
// leaves the output as it was.
void geomEntityTangent(const profileEntity& e, int end, int sense, Dpoint2& tangent);
// Each entity that does not start where the one before it ends is turned round.
int dwgOrientChain(profileEntityList& list);
// Each entity moved by (dx, dy) into the target (a fresh list).
void dwgTranslateEntities(double dx, double dy, const profileEntityList& source, profileEntityList& target);
// Kind, unbounded and geometry of each entity into the target; the other fields start afresh.
void dwgCopyEntityGeometry(const profileEntityList& source, profileEntityList& target);
// Geometry copy of the entities with the seven values, sourceIndex and ordinal.
nestPartProfile dwgCopyProfile(const nestPartProfile& source);
// The n entities go to position p; those from p on move up by n.
void dwgInsertEntities(const profileEntity* entities, int n, int p, profileEntityList& list);
// 1 with the index of the first entity the point lies on, else 0.
int dwgFindEntityAtPoint(const Dpoint2& p, const profileEntityList& list, int& index);
nestPartProfile* dwgProfileAt(nestDrawing& drawing, int index);
// Profiles of kind 1, 3 and 4 copied into a new drawing.
std::unique_ptr<nestDrawing> dwgCopyBoundariesAndLeads(const nestDrawing& source);
// One boundary holding the entities of every boundary; 0 for an empty drawing.
int dwgMergeBoundaries(const nestDrawing& source, std::unique_ptr<nestDrawing>& out);
// The outline replaced by the drawing's box: the box first, then the boundaries inside the first
// profile's box as plain boundaries, holes and leads.
int dwgEnvelopeDrawing(const nestDrawing& source, nestDrawing& out);
// The list of largest absolute area changes places with the first.
void dwgMoveLargestToFront(std::vector<profileEntityList*>& lists);

} // namespace zorafit
