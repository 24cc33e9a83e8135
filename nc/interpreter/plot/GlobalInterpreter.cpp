/*
 * Holds the program-wide interpreter and ties it to a configuration, a motion planner and the
 * setup captions.
 */
#include "nc/interpreter/plot/GlobalInterpreter.h"

#include "nc/interpreter/pmac/PmacMotionPlanner.h"
#include "part/PartServices.h"
#include "part/SetupNotes.h"

#include <array>
#include <string>

#include <memory>

namespace tarnex::nc {

CPlotParser& GlobalInterpreter()
{
    // Built on the first call and kept until the program ends.
    static CPlotParser interpreter;
    return interpreter;
}

void RegisterGlobalMotionPlanner(tarnex::part::CPartServices& services, const CConfigData& config)
{
    // A later registration (a configuration loaded anew) replaces the planner the services point at.
    static std::unique_ptr<CPmacMotionPlanner> planner;
    // The configuration is handed over by address, so it must outlive its use by the interpreter.
    GlobalInterpreter().SetConfig(&config);
    planner = std::make_unique<CPmacMotionPlanner>(GlobalInterpreter().Planner(), config);
    planner->Reset();
    RegisterMotionPlanner(services, *planner);
    // Without settings the interpreter keeps the captions it had.
    if (services.Settings) {
        std::array<std::string, 10> captions;
        for (int i = 0; i < 10; ++i)
            captions[static_cast<size_t>(i)] = tarnex::part::SetupLineCaption(*services.Settings, i).ToUtf8();
        GlobalInterpreter().SetSetupCaptions(captions);
    }
}

} // namespace tarnex::nc
