#pragma once

// The common-punch band of a part: each profile joined with its offset into one closed profile,
// so that the strip between a contour and its grown copy is nested as solid material.

#include "engine/geometry/primitives/nestPartProfile.h"
#include "engine/profiles/parts/partToBeNested.h"
#include "engine/profiles/prep/cmapPartBuild.h"

namespace zorafit {

// Appends to the drawing one boundary profile per profile P of the drawing and offset profile
// Q made from it (the same source index, and the same kind unless P holds leads): a grown
// boundary as it is; otherwise (a hole's offset reversed first) the line from Q's start to P's
// start, P, the line back and Q, or for a circle P then Q. Each new profile is a boundary with no
// own distance. 1.
int dwgAppendOffsetBands(nestDrawing& drawing, const nestDrawing& offset);

// Prepares the part for common punching: every profile's own distance raised by half the
// clearance (leads at the part's lead-in distance when it asks for one), the drawing grown by
// the distance with the offset flag and its bands appended; the part, its cluster and the run
// marked as cut with common punch; the profile distances back to none. false when the offset
// fails (the drawing then has its distances back and no bands).
bool prepCommonPunchBand(const cmapPrepParams& run, partToBeNested& part, nestDrawing& drawing, double distance,
                         int offsetFlag, cmapPrepGeometry& geometry);

} // namespace zorafit
