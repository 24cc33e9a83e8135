#pragma once

// Names of files given inside other files or by a job: either separator, and a name that is not
// found as written is looked up without case, folder by folder, so that a job written on another
// system (or a lower-cased job name) still finds its files.

#include <optional>
#include <string>
#include <string_view>

namespace zorafit {

// The name with every '\' turned into '/'.
std::string ioNormalizeSlashes(std::string_view name);
// The existing regular file the name stands for, or none.
std::optional<std::string> ioFindFile(std::string_view name);
// The extension from the last '.' of the last path part, upper-cased, with its dot; empty when none.
std::string ioUpperExtension(std::string_view name);
// Equal when letters are compared without case.
bool ioSameWithoutCase(std::string_view a, std::string_view b);
// The last path part of a name (after the last '/' or '\').
std::string_view ioBaseName(std::string_view name);

} // namespace zorafit
