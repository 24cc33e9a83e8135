#pragma once

// The two angles at which a part is paired with itself, or the one angle at which it is
// nested alone, from its angle list or step angle.

#include "engine/geometry/primitives/nestPartProfile.h"
#include "engine/profiles/parts/partToBeNested.h"

namespace zorafit {

struct prepPairAngleChoice {
    double first = 0.0;
    double second = 0.0;
    double single = 0.0;
    int found = 0; // 1: first and second are a half-turn pair
};

// With several list angles and no single-part grid: the first two (in list order) half a turn
// apart. Otherwise, with several, the single angle that brings the member's outline centroid
// closest to the x axis (the member drawing is read only then; 0 without it). One list angle is
// all three; without a list, 0 and 180 unless the step angle is 360 (then all three are 360).
int prepChoosePairAngles(const partToBeNested& part, bool singleGrid, const nestDrawing* memberDrawing,
                         prepPairAngleChoice& choice);

} // namespace zorafit
