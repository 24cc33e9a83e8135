#pragma once

#include <string_view>

namespace tarnex {

// The text of a string-table id, or an empty view for an unknown id.
std::string_view StringTableText(int id);

} // namespace tarnex
