// A DXF drawing of any bytes: read with its inserts expanded within their bounds, and every
// category chained.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/io/geometry/dxfChain.h"
#include "engine/io/geometry/dxfFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zorafit::dxfDrawing d;
    if (zorafit::dxfReadText(std::string_view(reinterpret_cast<const char*>(data), size), d) != zorafit::dxfReadOk)
        return 0;
    std::size_t total = 0;
    for (auto& list : d.categories) {
        total += list.size();
        zorafit::dxfLoops loops;
        zorafit::dxfChainLoops(list, loops);
    }
    if (total > zorafit::dxfEntityBudget)
        __builtin_trap();
    return 0;
}
