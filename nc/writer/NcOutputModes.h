#pragma once

#include "platform/CString.h"

namespace tarnex::nc {

// How the run's program is worded: its units, labels, rapid prefix and coordinate modes.
struct CNcOutputModes {
    bool Inch = true;
    // Lines that a restart may jump to are labelled: with "Line numbers" and in pierce-first cutting.
    bool LineNumbers = false;
    CString RapidPrefix;
    // The coordinates between parts and inside part subprograms (0 absolute, else incremental).
    int BetweenParts = 0;
    int PartSubprogram = 0;
    // Every move writes both coordinates, whether they changed or not.
    bool FullCoordinates = false;
};

} // namespace tarnex::nc
