#pragma once

namespace tarnex::nc {

// The feed of a run's lead-ins, given once through a macro variable where every lead-in has the
// same: the first lead-in's (mode and value as the element feeds give them), and whether another
// lead-in's differs.
struct CNcLeadInFeed {
    bool Set = false;
    int Mode = 0;
    double Value = 1.0;
    bool Differ = false;
};

} // namespace tarnex::nc
