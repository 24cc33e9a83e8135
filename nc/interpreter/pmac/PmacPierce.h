#pragma once

#include "nc/interpreter/pmac/PmacMove.h"
#include "nc/interpreter/pmac/PmacSettings.h"

class CConfigData;
class CNcProcessParams;

namespace tarnex::nc {

// A G84 or G85 as the pierce time sees it.
struct PmacPierce {
    bool g84 = true;
    int t = 0; // the T word, 0 without one
    bool microWeld = false;
    bool smartRapidMode = false;
    // The beam-size head option of the post settings.
    bool beamSizeHead = false;
};

// The time a pierce adds to its block (ms), from the process values of the block and the fixed
// times; updates the head, gas and shutter bits of `flags` and the last gas selection used.
int PierceTimeMs(const CNcProcessParams& values, const PmacPierce& pierce, const CConfigData& config,
                 const PmacTimeTable& times, int& flags, int& lastGas);

} // namespace tarnex::nc
