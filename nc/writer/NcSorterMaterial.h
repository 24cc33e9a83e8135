#pragma once

#include "platform/CString.h"

namespace tarnex::nc {

// The part sorter's view of the nest's material: its code ("????" when the configuration names
// none), the thickness in inches and the density.
struct CNcSorterMaterial {
    CString Code = CString(u"????");
    double Thickness = 0;
    double Density = 0;
};

} // namespace tarnex::nc
