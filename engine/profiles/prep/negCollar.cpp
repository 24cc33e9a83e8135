/*
 * Keeps the limit for a negative collar in the engine's layer state for one run. negCollarBegin
 * makes a fresh object from the current parameters, each drawing fed in can only lower its
 * minimum, and computeSheetOffset then clamps a collar against it. Every drawing must therefore be
 * fed before a sheet's collar is computed.
 */
#include "engine/profiles/prep/negCollar.h"

#include <cmath>
#include <memory>

#include "engine/base/nestEngine.h"

namespace zorafit {

negCollar::negCollar()
{
    const nestParameters& p = nestParams();
    minimumOffset = p.Clearance / 2.0 + p.CutterDiameter;
}

void negCollar::setMinOffset(const nestDrawing& drawing)
{
    for (int i = 0; i < drawing.count; ++i) {
        const nestPartProfile* profile = drawing.at(i);
        if (!profile) continue;
        if (profile->kind == profileBoundary && profile->punch == 1) punchProfiles = 1;
        // An offset of 0 counts and pulls the minimum to 0, while -1 is skipped.
        if (std::fabs(profile->offset + 1.0) > 1e-6 && profile->offset < minimumOffset + 1e-6)
            minimumOffset = profile->offset;
    }
}

void negCollar::computeSheetOffset(const nestParameters& parameters, double& collar) const
{
    if (collar > -1e-6) return;
    if (punchProfiles == 1 || parameters.CommonPunch == 1 || parameters.CommonEdge == 1) collar = 0.0;
    // With a minimum of 3, a collar of -5 becomes -3 and one of -2 stays.
    if (std::fabs(collar) > minimumOffset - 1e-6) collar = -minimumOffset;
}

void negCollarBegin()
{
    nestEngine& engine = nestCurrentEngine();
    engine.dropLayerState<negCollar>();
    engine.layerState<negCollar>();
}

void negCollarEnd() { nestCurrentEngine().dropLayerState<negCollar>(); }

negCollar* negCollarCurrent() { return nestCurrentEngine().findLayerState<negCollar>(); }

void negCollarSetMinOffset(const nestDrawing& drawing)
{
    if (negCollar* collar = negCollarCurrent()) collar->setMinOffset(drawing);
}

} // namespace zorafit
