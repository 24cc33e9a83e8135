#pragma once

#include "platform/SettingsStore.h"

class CLaserReg;

namespace tarnex::tool {

// The user's and the system's settings files, read.
CSettingsStore LoadSettingsStore();

// Reads into the settings record what `tarnex-tool settings` shows, so that every command works
// with the values the user sees there.
void ReadShownSettings(CLaserReg& settings);

// `tarnex-tool settings`: every settings value with where it comes from (user file, system file or
// default).
int SettingsCommand();

} // namespace tarnex::tool
