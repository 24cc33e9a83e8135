#pragma once

#include <array>
#include <map>
#include <memory>

class CPart;
class CPartInstance;

namespace tarnex::nc {

// The repositioned layout being written: the pieces of the parts cut in both sheet positions,
// divided at the split line (first position, second position; either may be null).
struct CNcReposition {
    std::map<const CPartInstance*, std::array<std::unique_ptr<CPart>, 2>> SplitParts;
};

} // namespace tarnex::nc
