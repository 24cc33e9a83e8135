/*
 * Sums the time of one pierce in milliseconds from fixed machine times and process values. The
 * result depends on what the block has already prepared: `flags` and `lastGas` come in as the
 * present state of head, shutter and gas, and go out as the state after the pierce. Blocks must
 * therefore be timed in program order with the same two variables.
 */
#include "nc/interpreter/pmac/PmacPierce.h"

#include "common/MachineKind.h"
#include "config/ConfigData.h"
#include "process/library/NcProcessParams.h"

#include <cmath>

namespace tarnex::nc {

namespace {

// The beam-size head switches its beam sizes in this time.
constexpr int kBeamSizeHeadMs = 100;

int Ms(double seconds) { return static_cast<int>(std::lround(seconds * 1000)); }

} // namespace

int PierceTimeMs(const CNcProcessParams& v, const PmacPierce& pierce, const CConfigData& config,
                 const PmacTimeTable& times, int& flags, int& lastGas)
{
    // A G84 T3 pierces as a G85.
    const bool g84 = pierce.g84 && pierce.t != 3;
    int ms = 0;
    if (g84 && pierce.t == 2)
        ms += Ms(v.rapidPierceTime) + Ms(v.rapidPierceCoolTime);
    const int head = flags & kHeadStateMask;
    if (head == 1)
        ms += times.zDownFromPartial;
    else if (head == 2)
        ms += times.zDownFromFull;
    // The head counts as down from here on, so the next call adds no descent unless the state is
    // set again.
    flags &= ~kHeadStateMask;
    if (!(flags & kShutterOpen)) {
        ms += times.shutterOpen;
        flags |= kShutterOpen;
    }
    if (!(flags & kAssistGasOn)) {
        ms += times.assistGas;
        flags |= kAssistGasOn;
    }
    if (times.gasPurge > 0) {
        // A G84 may purge twice: with last gas 1, pierce gas 2 and cut gas 1 it pays for 1 to 2
        // and for 2 back to 1. A G85 uses the cut gas alone.
        if (g84) {
            if (v.pierceGasPort != lastGas)
                ms += times.gasPurge;
            if (v.pierceGasPort != v.cutGasPort)
                ms += times.gasPurge;
        } else if (v.cutGasPort != lastGas) {
            ms += times.gasPurge;
        }
    }
    lastGas = v.cutGasPort;
    if (g84 && pierce.t != 2 && !pierce.microWeld) {
        ms += Ms(v.pierceTime);
        if (v.pierceType == 5) {
            ms += Ms(v.pierceFinalDwellTime) + Ms(v.pierceBeamOffTime);
            // The standoff travels at 0.2 inch per second.
            ms += Ms(std::fabs(v.pierceStandOff - v.pierceStandOffTo) / 0.2);
        }
        // Type 0 pays for no change from pierce to cut values.
        if (v.pierceType != 0) {
            if (std::fabs(v.pierceStandOff - v.cutStandOff) > 0.01)
                ms += times.standoffChange;
            if (v.pierceStandOff > times.highStandoffThreshold)
                ms += times.highStandoff;
            if (config.IsFullFeatureControl() && std::fabs(v.pierceFocus - v.cutFocus) > 0.01)
                ms += times.focusChange;
            const bool beamDiffers = v.pierceBeamProfile != v.cutBeamProfile;
            if ((config.IsRV40Control() || IsMachine(config.MachineType, MachineKind::RV50Prc)) && beamDiffers)
                ms += times.beamSizeChange;
            if (pierce.beamSizeHead && beamDiffers)
                ms += kBeamSizeHeadMs;
            if (std::fabs(v.pierceGasPressure - v.cutGasPressure) > 0.01)
                ms += times.assistGas;
        }
    }
    ms += Ms(v.precutDwellTime);
    // In smart rapid mode the preparation bit stays as it was.
    if (!pierce.smartRapidMode) {
        ms += times.pierce;
        flags &= ~kPiercePreparation;
    }
    return ms;
}

} // namespace tarnex::nc
