#pragma once

#include "platform/CString.h"

class CPart;

namespace tarnex::partedit {

// The part window's status line: width, height, area, raw area and weight of the part, in inches
// and pounds or millimetres and kilograms. Empty for a part with preprocessed paths or an
// excluded outline, whose size says nothing about what is cut.
CString PartStatusText(const CPart& part, bool inch);

} // namespace tarnex::partedit
