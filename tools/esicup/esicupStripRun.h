#pragma once

// One whole engine run of an ESICUP strip instance, through the engine's call interface alone: every
// item on one sheet as wide as the strip (scaled to the engine's width) and long enough for every
// item end to end. The strip front end and the strip benchmarks share it; nothing is placed here.

#include <chrono>
#include <filesystem>
#include <vector>

#include "tools/esicup/esicupInstance.h"

namespace tarnex::esicup {

// The engine's tolerances are those of inch-sized parts: the strip is scaled to this width.
inline constexpr double stripRunWidth = 40.0;

// The engine's settings for one run.
struct stripRunSettings {
    int cellsAcross = 200;
    int exactDistance = 0;
    int accurate = 0;
    int partDistanceType = 0;
    int bestDirection = 0;
    int fitType = 2;
    int partOrder = 0; // 0 leaves the engine's own
    int corners = 0;   // the sheet's multiple-corner type
    int flatEnd = 0;
    double cutterDiameter = 0.0; // 0 leaves the engine's own
    // Half turns only: each item takes its first allowed orientation and, when allowed, that turned
    // by 180 degrees; the items' own lists otherwise.
    bool halfTurnsOnly = false;
    // The run is stopped, through its progress answer, once this moment has passed.
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
};

// One placed item, scaled: the item's polygon turned about the origin by angle, then moved.
struct stripPlacement {
    int item = 0; // index into the instance's items
    double angle = 0.0, x = 0.0, y = 0.0;
};

struct stripRunResult {
    std::vector<stripPlacement> placed;
    double usedLength = 0.0; // scaled
    int layouts = 0;
    int problems = 0;     // the engine's messages of severity 3 and above
    bool stopped = false; // stopped at the deadline, its layout incomplete
};

// From the instance's units to the run's.
double stripRunScale(const instance& instance);

// Nests the instance once; false when the engine could not run it, reported a problem or was
// stopped at the settings' deadline. A
// problem's text goes to standard error after reporter (the program's name and ": ", or empty).
// The engine works in folder.
bool nestStripOnce(const instance& instance, const stripRunSettings& settings, const std::filesystem::path& folder,
                   const char* reporter, stripRunResult& out);

} // namespace tarnex::esicup
