#pragma once

#include "platform/CString.h"

#include <string_view>

namespace tarnex {

// The text of a string-table id, or an empty view for an unknown id.
std::string_view StringTableText(int id);
// The same text as a string.
inline CString TableText(int id) { return CString(StringTableText(id)); }

} // namespace tarnex
