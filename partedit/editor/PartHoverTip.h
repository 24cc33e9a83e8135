#pragma once

#include "platform/CString.h"

#include <vector>

class CPart;

namespace tarnex::partedit {

// The lines of the hover tip over the part at a model point: the radius of an added corner
// radius or loop, an arc's own tolerance, a feedrate, a servo hold's P value or a dwell, as the
// mode shows them. `tolerance` is the hit distance in inches. Empty where nothing is to tell.
std::vector<CString> HoverTipLines(const CPart& part, int mode, double x, double y, double tolerance, bool inch);

} // namespace tarnex::partedit
