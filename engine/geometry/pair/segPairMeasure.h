#pragma once

// Measures of two prepared outlines: the gap along x or y of outlines apart, the separation along
// x and y of overlapping ones, the shortest distance, and the depth of an overlap across a chord
// through two crossing points; and the module's measure entry points by drawing.

#include "engine/geometry/pair/segPairRecords.h"

namespace zorafit {

// Kind 1 measures along x only, any other kind along y only. 2: a contact along x, 1: along y,
// 0: none (both outputs 0).
int segPairGapApart(const segPair& pair, double& x, double& y, int kind);
// Both axes; the kind picks which axis's record becomes the pair's contact record. Returns 1.
int segPairGapOverlap(const segPair& pair, double& x, double& y, int kind);
// 0 when some entity pair touches, negative when one crosses. Returns 1.
int segPairDistanceApart(const segProfileView& first, const segProfileView& second, double& distance);
int segPairDepthOverlap(const segProfileView& first, const segProfileView& second, double& depth);

// The relation with overlap detail, then the driver the kind and the relation select: see the
// switch in the source. 0 only when a gap was asked for and no contact exists along its axis.
int segPairMeasure(const segPair& pair, int kind, double& distance);
// The same on two drawings, which stay the caller's; no module value is reset first.
int segPairMinDistance(const nestDrawing& first, const nestDrawing& second, int kind, double& distance);
// The pair of two drawings, prepared.
std::unique_ptr<segPair> segPairPrepare(const nestDrawing& first, const nestDrawing& second);

} // namespace zorafit
