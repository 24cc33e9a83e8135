#pragma once

#include <vector>

#include "tests/engine/support/engineTestFixture.h"

namespace engineTest {

// The message numbers reported since the last clear, in order.
inline std::vector<int> reportedNumbers()
{
    std::vector<int> all;
    for (const report& r : reports()) all.push_back(r.number);
    return all;
}

} // namespace engineTest
