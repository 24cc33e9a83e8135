#pragma once

// A contour profile written out for looking at it elsewhere: one text line per entity, in the
// entity dump's words. Nothing reads it back.

#include <string>

#include "engine/geometry/travel/contourSet.h"

namespace zorafit {

// With flag 1, a new text file at path: "line x,y x,y ", "circle x,y r" or "arc c x,y x,y a sweep"
// (centre, start point, sweep) per entity. 1 when written, 0 with the flag off or the file not made.
int contourProfileDump(const std::string& path, int flag, const contourProfile& profile);

} // namespace zorafit
