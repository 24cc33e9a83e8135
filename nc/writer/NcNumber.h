#pragma once

#include <string>

namespace tarnex::nc {

// A coordinate or length of an NC word: fixed notation with `decimals` digits, then trailing
// zeros and a bare trailing point removed. A value that rounds to zero keeps its sign ("-0"), as
// the controls read it.
std::string FormatNcNumber(double value, int decimals);

} // namespace tarnex::nc
