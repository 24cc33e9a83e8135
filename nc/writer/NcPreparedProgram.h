#pragma once

#include "nc/writer/NcLeadInFeed.h"
#include "nc/writer/NcProgramPlan.h"
#include "nc/writer/NcSheetLocating.h"
#include "nc/writer/NcWriterContext.h"
#include "nc/writer/NcWriterServices.h"
#include "platform/CString.h"

#include <array>
#include <map>
#include <utility>
#include <vector>

class CNest;
class CNestLayout;

namespace tarnex::nc {

// What a run settles before its first line is written: the nest with its parts loaded and turned,
// its process slots filled, every question answered, and what the checks found that the output
// needs. The writer writes from it and asks nothing more.
struct CNcPreparedProgram {
    CNest* Nest = nullptr;
    int SinglePart = 0;
    CString OutputPath;
    // The program's name: the nest's file name without its extension, in capitals.
    CString BaseName;
    CNcProgramPlan Plan;
    // The layouts to write, in output order.
    std::vector<CncSheetEntry> Sheets;
    std::map<const CNestLayout*, std::vector<CNcCommonLineGroup>> CommonLineGroups;
    CNcProbeHoles ProbeHoles;
    // The warnings shown while preparing, which the run's result keeps.
    std::vector<CString> Messages;
    // More than one process slot is used.
    bool SeveralProcesses = false;
    // The arc tolerance the user chose to raise the programmed ones to; 0 none.
    double ArcToleranceOverride = 0;
    // The M67 dwell given through a macro variable; 0 none.
    float M67Dwell = 0;
    // Speed gas stays on between parts: the control keeps it and no part's outline switches it
    // off (M37).
    bool KeepsSpeedGas = false;
    CNcLeadInFeed LeadInFeed;
    // Every sheet has the same size, which the cutoffs then read from two variables.
    bool EqualSheets = false;
    double CommonWidth = 0, CommonLength = 0;
};

} // namespace tarnex::nc
