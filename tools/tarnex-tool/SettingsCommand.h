#pragma once

namespace tarnex::tool {

// `tarnex-tool settings`: every settings value with where it comes from (user file, system file or
// default).
int SettingsCommand();

} // namespace tarnex::tool
