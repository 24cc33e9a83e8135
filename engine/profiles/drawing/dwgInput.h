#pragma once

// The drawing input's back ends: each line, arc and circle becomes an entity of the list the open
// block fills; profile ends close, orient and store profiles in the target drawing; block ends
// order and classify them. Each gives 1 on success and 0 on failure; the messages are reported
// here, so a failed call leaves the lists and the drawing as they were.

#include "engine/profiles/drawing/dwgInputState.h"

namespace zorafit {

void dwgSetTargetDrawing(nestDrawing* drawing);
// Releases every profile of the drawing and sets its count to 0.
void dwgEmptyDrawing(nestDrawing& drawing);

int dwgPrimsStart();
int dwgPrimsEnd();
int dwgSetIfIntersecting(int value);
int dwgProfsStart(int automaticKind);
void dwgClosedProfStart(int kind);
int dwgClosedProfEnd();
int dwgProfsEnd();
int dwgPunchProfsStart();
void dwgClosedPunchProfStart(int kind);
int dwgClosedPunchProfEnd();
int dwgPunchProfsEnd();
int dwgStartLeadins(int kind, double angle);
int dwgEndLeadins();
int dwgClusterGeomStart();

int dwgAddLine(double x1, double y1, double x2, double y2);
int dwgAddArc(double cx, double cy, double sx, double sy, double sweepRadians);
int dwgAddCircle(double cx, double cy, double r);
int dwgAddDwellPoint(double x, double y, double value);
int dwgAddTwistPoint(double x, double y, double value);
int dwgSetCpgParams(double first, double second);
int dwgChangeCutterDia(double diameter);

int dwgOffsetChainStart();
// Hands back the chain's entities in a list sized for them and releases the chain (the drawing
// input's offset chain or any collected list). A closed chain is closed and checked as a closed
// profile and turned counter-clockwise, its reversed first entity staying first (reversed 1);
// 0 when its gap is wider than the connecting distance.
int dwgCloseEntityChain(int closed, std::unique_ptr<profileEntityList>& profile,
                        std::unique_ptr<profileEntityList>& out, int& reversed);

// Stores the list as a profile of the kind (2 becomes a punch boundary); 1107 and 0 when full.
int dwgStoreProfile(nestDrawing& drawing, std::unique_ptr<profileEntityList> list, int kind);

// An arc from its centre, start point and sweep in radians, with the sweep snapped to exact
// quarter turns within 1e-4 degree.
profileEntity geomMakeArc(double cx, double cy, double sx, double sy, double sweepRadians);

} // namespace zorafit
