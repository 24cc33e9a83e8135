#pragma once

#include "nc/interpreter/plot/PlotParser.h"

class CConfigData;

namespace tarnex::part {
struct CPartServices;
}

// The one interpreter of the program: every plot, every timing run and the part model's
// end-of-cut planning go through it, one caller at a time on the user-interface thread. Every run
// resets it, so nothing of one run reaches the next; tests that use it never share it across
// threads.
namespace tarnex::nc {

CPlotParser& GlobalInterpreter();

// Gives the global interpreter `config` to run on, registers its motion planner, over the dynamics
// of `config`, as the part model's planner in `services`, and gives the interpreter the setup-note captions of the
// services' settings; the start-up of a front end calls it once its configuration is loaded.
void RegisterGlobalMotionPlanner(tarnex::part::CPartServices& services, const CConfigData& config);

} // namespace tarnex::nc
