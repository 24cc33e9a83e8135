#pragma once

// Services the run gives the sheet preparation and the placement: the sheet outline moved
// outward by a negative collar, the sheet being nested, the sparse-part test, the outer profile
// moved first.

#include <string>

#include "engine/base/nestEngine.h"
#include "engine/geometry/primitives/geomVector2.h"
#include "engine/geometry/primitives/nestPartProfile.h"
#include "engine/profiles/parts/sheetRecord.h"

namespace zorafit {

// The sheet drawing's outward boundaries (own offset unset) grown by -collar, and every other
// profile but the plain boundaries offset inward by the part offset, appended to out. 0 when an
// offset fails or out cannot take the profiles: the sheet is then not nested, rather than nested
// without its outline or holes.
int negCollarOffsetSheet(nestDrawing& sheet, double partOffset, double collar, nestDrawing& out);

// The sheet's outline offset for nesting: inward by the collar (its holes outward by the part
// offset), or, with a negative collar the run's border limit allows, outward as above. The collar
// may be reduced on the way.
int runSheetOffset(nestDrawing& sheet, double partOffset, double& collar, nestDrawing& out);
// A rectangular sheet's box turned about the origin by a quarter turn (within half a degree);
// nothing is written for another angle or an outline sheet. 1.
int sheetBoxAtAngle(const partGeomLib& shape, double angle, geomBox& box);

// The sheet being nested or just nested; none before the run's first sheet.
struct runCurrentSheet {
    bool present = false;
    sheetRecord sheet;
};
runCurrentSheet& runCurrentSheetState();
void currentSheetSet(const sheetRecord& sheet);
// The current sheet's reference corner (1 to 4) and nesting direction (1 X, 2 Y); 0 when none.
int currentSheetCornerDirection(int* corner, int* direction);
// The torch-constraint mode, 0 with one torch.
int currentSheetTorchMode(int* mode);
// A copy of the whole current sheet record; 0 when none.
int currentSheetCopy(sheetRecord& out);

// Moves the drawing's outer boundary to the front. 1.
int dwgOuterProfileFirst(nestDrawing& drawing);
// 1 when the part's outer boundary covers at most half its box (a grid of it would waste the
// rest), 0 otherwise or when its drawing cannot be fetched.
int partIsSparse(const std::string& name);

} // namespace zorafit
