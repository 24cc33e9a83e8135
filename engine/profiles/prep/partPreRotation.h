#pragma once

// Turning a part's drawing before its cell maps are built, so that the part is nested from the
// orientation its chosen measure gives (smallest rectangle, resting edge or longest edge).

#include "engine/base/runHookTable.h"
#include "engine/geometry/primitives/nestPartProfile.h"
#include "engine/profiles/parts/partToBeNested.h"

namespace zorafit {

// The angle of the measure the routine stands for; 0 for a routine that is no pre-rotation.
double partPreRotationAngle(const nestDrawing& drawing, runHookRoutine measure);
// Stores the measure's angle as the part's pre-rotation angle and turns every entity of every
// profile by minus that angle about the drawing origin, in place; 1.
int partPreRotate(nestDrawing& drawing, partToBeNested& part, runHookRoutine measure);
// Every entity of every profile turned by minus the angle about the drawing origin, in place: the
// drawing as a part pre-rotated by that angle is nested.
void partTurnByPreRotation(nestDrawing& drawing, double angle);
// The run's step before a part's cell maps are built: the pre-rotation when one is installed in its
// slot; by default 1 with nothing changed.
int runHookBeforePartMaps(nestDrawing& drawing, partToBeNested& part);
// The run's step once a part's grown drawing is measured, before its maps are written: no routine
// replaces it, so it answers 1 with nothing changed.
int runHookAfterPartMaps(const nestDrawing& grown);

} // namespace zorafit
