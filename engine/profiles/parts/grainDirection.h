#pragma once

// Which way the grain of a part or a sheet runs. The values are the codes the order calls store.

#include <cstdint>

namespace zorafit {

enum class grainDirection : std::int32_t { none = 1, alongX = 2, alongY = 3 };

} // namespace zorafit
