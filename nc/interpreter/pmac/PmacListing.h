#pragma once

#include "nc/interpreter/pmac/PmacMove.h"

#include <string>

// The timing lines of the ".pmc" listing; every line ends in CR LF.
namespace tarnex::nc {

class CPmacPlanner;

// The three header lines: jerks, acceleration and speed, and the smart-rapid speed step.
std::string PmacListingHeader(const CPmacPlanner& planner);
// The timing lines of one block's move, and its stop line when it stops.
void AppendPmacTimingLines(const CPmacPlanner& planner, const PmacMove& move, std::string& out);

} // namespace tarnex::nc
