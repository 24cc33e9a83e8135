#pragma once

#include "nc/writer/NcWriterContext.h"

#include <map>
#include <vector>

class CNestLayout;

namespace tarnex::nc {

// The sheets a run writes and what its checks found of them that the output needs.
struct CNcSheetFacts {
    // The layouts to write, in output order.
    std::vector<CncSheetEntry> Sheets;
    std::map<const CNestLayout*, std::vector<CNcCommonLineGroup>> CommonLineGroups;
    // More than one process slot is used.
    bool SeveralProcesses = false;
    // The arc tolerance the user chose to raise the programmed ones to; 0 none.
    double ArcToleranceOverride = 0;
    // The M67 dwell given through a macro variable; 0 none.
    float M67Dwell = 0;
    // Speed gas stays on between parts: the control keeps it and no part's outline switches it
    // off (M37).
    bool KeepsSpeedGas = false;
    // Every sheet has the same size, which the cutoffs then read from two variables.
    bool EqualSheets = false;
    double CommonWidth = 0, CommonLength = 0;
};

} // namespace tarnex::nc
