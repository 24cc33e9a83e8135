#pragma once

#include "platform/FormRow.h"

// The kinds of row the configuration pages are made of (kept with the rows themselves).
namespace tarnex::config {

using tarnex::CheckRow;
using tarnex::LengthRow;
using tarnex::WholeRow;

} // namespace tarnex::config
