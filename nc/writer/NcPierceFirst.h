#pragma once

#include <array>

namespace tarnex::nc {

// Pierce-first cutting: a section is run twice, first piercing every path, then cutting them.
struct CNcPierceFirst {
    // On for the run; suspended for a path that is pierced and cut in one run.
    bool On = false;
    // Each part has a section of its own (else the whole sheet is one).
    bool PerPart = true;
    // The label bases: the skips over the pierces, the cut pass, the pierce pass.
    std::array<int, 3> LabelBases{};
};

} // namespace tarnex::nc
