#pragma once

#include "nc/writer/NcLeadInFeed.h"
#include "nc/writer/NcProgramPlan.h"
#include "nc/writer/NcSheetFacts.h"
#include "nc/writer/NcSheetLocating.h"
#include "platform/CString.h"

#include <vector>

class CNest;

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
    // The sheets to write and what the checks found of them.
    CNcSheetFacts Facts;
    CNcProbeHoles ProbeHoles;
    // The warnings shown while preparing, which the run's result keeps.
    std::vector<CString> Messages;
    CNcLeadInFeed LeadInFeed;
};

} // namespace tarnex::nc
