#pragma once

// Small drawing utilities of the map builders: profiles dropped or emptied, the circle-part test
// of the map cache, and the base angle of a sheet's nesting corner.

#include "engine/geometry/primitives/nestPartProfile.h"
#include "engine/profiles/parts/sheetRecord.h"

namespace zorafit {

// Removes every hole profile with its entities; the later profiles move up.
void profileListRemoveHoles(nestDrawing& drawing);
// Removes every lead profile (leads and leads of an orientation) the same way; how many.
int profileListRemoveLeads(nestDrawing& drawing);
// Deletes every profile's entity list; the profiles themselves stay.
void profileListDeleteItems(nestDrawing& drawing);
// 1 when the drawing is a circle, or a ring of circles: a one-circle boundary whose box is the
// drawing's box, and holes of that box only when such a boundary was seen first. A lead profile
// of the drawing's box ends the scan with 0.
int dwgIsCirclePart(const nestDrawing& drawing);
// Appends, for every profile and every lead of the same source profile whose kind is the
// profile's (any lead of a lead-entity profile), one punch boundary without an offset of its own:
// a boundary's lead alone; any other lead joined to its profile, by a line from the lead's end to
// the profile's start, then the profile, then the lead (a hole's lead reversed first). 1.
int dwgAttachLeadEntities(nestDrawing& drawing, const nestDrawing& leads);
// The turn of a sheet's nesting corner and direction: along X from corner 1 or 4 90, from 2 or 3
// 270; along Y from corner 3 or 4 180; otherwise 0.
int sheetCornerAngle(int nestingDirection, int startCorner);
inline int sheetCornerAngle(const sheetRecord& sheet)
{
    return sheetCornerAngle(sheet.nestingDirection, sheet.referenceCorner);
}
// The turn of the run's nesting corner and direction: those of the last sheet added with valid
// codes (lower left along Y, so 0, before any).
int nestCornerBaseAngle();

} // namespace zorafit
