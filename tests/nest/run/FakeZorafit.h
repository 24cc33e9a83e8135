#pragma once

// A recording stand-in for the nesting engine's call interface, linked into the run's tests in
// place of the engine: every call is written as one text line with its arguments, answers come
// from a script, and the order run drives the callbacks as the engine does.

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fakeengine {

struct Placement {
    std::string engineName;
    double x = 0, y = 0, angle = 0;
    int mirror = 0, id = 1;
};

struct Edge {
    int hint1 = -1, hint2 = -1;
    std::array<double, 8> points{};
};

struct Script {
    // Answers by function name; a function not named answers 1.
    std::map<std::string, int> answers;
    // One order run: the geometry is asked for, the sheet starts (state 3), each placement is
    // reported (state 1), then `extraStates`, then the sheet is finished and the order ends.
    std::vector<Placement> placements;
    std::vector<int> extraStates;
    std::array<double, 5> parameters{1, 2, 3, 4, 5};
    std::vector<Edge> edges;
    bool askGeometry = true;
    // False: an engine without live reports, whose placements are only read once the sheet is in.
    bool liveReports = true;
    // Called before each order run with the run's number (from 0): lets a test change the
    // placements per trial or ask for a stop.
    std::function<void(int run, Script& script)> beforeOrder;
    // The answers of the part utility's overlap inquiry, in turn (then 4, apart); the two parts'
    // geometry is asked for first.
    std::vector<int> overlapCodes;
    // Called after each placement report with its progress answer.
    std::function<void(int answer)> afterReport;
};

Script& TheScript();
std::vector<std::string>& Calls();
int Opens();
int Closes();
int OrderRuns();
// Empties the log, the counters and the script.
void Reset();
// The log lines, one a line, of the calls whose names start with one of the prefixes (all when
// none is given).
std::string Log(const std::vector<std::string>& prefixes = {});

} // namespace fakeengine
