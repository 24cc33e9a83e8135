#pragma once

#include "platform/CString.h"

class CConfigData;
class CNest;
class CPart;

namespace tarnex::nest {

// Where the part of a one-part nest goes on its sheet: a precut edge that the outline starts
// with puts it at the precut offset, the part's own offset comes next, an outline with
// interruptions is moved to the sheet's corner, any other part stays where it was drawn.
struct CSinglePartPlacement {
    double X = 0, Y = 0;
};
CSinglePartPlacement SinglePartPlacement(const CPart& part);

// The nest that writes one part's program: the part once, on a sheet of the machine table cut
// down to whole inches, in one layout that places it as above. A part longer than the table is
// set for a reposition when the configuration repositions and may divide paths; otherwise 746
// and the nest holds no layout. kStatusSuccess when the nest is ready.
int BuildSinglePartNest(CNest& nest, const CPart& part, const CString& path, const CConfigData& config);

} // namespace tarnex::nest
