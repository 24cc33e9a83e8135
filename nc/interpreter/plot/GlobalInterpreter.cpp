#include "nc/interpreter/plot/GlobalInterpreter.h"

#include "nc/interpreter/pmac/PmacMotionPlanner.h"
#include "part/PartServices.h"

#include <memory>

namespace tarnex::nc {

CPlotParser& GlobalInterpreter()
{
    static CPlotParser interpreter;
    return interpreter;
}

void RegisterGlobalMotionPlanner(tarnex::part::CPartServices& services, const CConfigData& config)
{
    // A later registration (a configuration loaded anew) replaces the planner the services point at.
    static std::unique_ptr<CPmacMotionPlanner> planner;
    planner = std::make_unique<CPmacMotionPlanner>(GlobalInterpreter().Planner(), config);
    planner->Reset();
    RegisterMotionPlanner(services, *planner);
}

} // namespace tarnex::nc
