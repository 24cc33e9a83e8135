#pragma once

#include <QIcon>

#include <string_view>

namespace tarnex::ui {

// The icon of a name: the program's own picture of that name, which every "tarnex-..." name has
// ("tarnex-new-nest"), else the desktop theme's (with "Adwaita" behind it) for the freedesktop
// names of generic commands ("document-open"). A null icon for an empty or unknown name.
QIcon Icon(std::string_view name);

// True when the program carries its own picture of the name.
bool HasOwnIcon(std::string_view name);

} // namespace tarnex::ui
