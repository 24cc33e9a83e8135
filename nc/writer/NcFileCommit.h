#pragma once

#include "platform/CString.h"

#include <string>
#include <utility>
#include <vector>

namespace tarnex::nc {

// Writes every file beside its target first and replaces the targets only when all of them are
// there: false, with the previous run's files as they were, when one cannot be written. What a
// commit killed part-way left beside a target is swept up first.
bool CommitFiles(const std::vector<std::pair<CString, std::string>>& files);

} // namespace tarnex::nc
