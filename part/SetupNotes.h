#pragma once

#include "platform/CString.h"

namespace tarnex::part {
class ISettingsAccess;

// The caption of setup note `i` (0 to 9) in the settings, or its default.
CString SetupLineCaption(const ISettingsAccess& settings, int i);
} // namespace tarnex::part
