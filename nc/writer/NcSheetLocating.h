#pragma once

#include <array>
#include <map>
#include <utility>

class CNestLayout;

namespace tarnex::nc {

// The probe holes asked for each layout and sheet position (0 a layout cut in one place, 1 and 2
// the positions of a repositioned one): hole 1 (X, Y, diameter), hole 2.
using CNcProbeHoles = std::map<std::pair<const CNestLayout*, int>, std::array<float, 6>>;

// Finding the sheet on the table: the probe holes, and whether the layout being written is
// shifted so that the sheet's far corner lies where the sheet is found.
struct CNcSheetLocating {
    CNcProbeHoles ProbeHoles;
    bool SheetLocated = false;
};

} // namespace tarnex::nc
