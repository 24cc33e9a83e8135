// A part geometry text file of any bytes: read, or refused with nothing kept.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/io/geometry/prfFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zorafit::prfGeometry g;
    const int r = zorafit::prfReadText(std::string_view(reinterpret_cast<const char*>(data), size), g);
    if (r != zorafit::prfRead && (!g.tree.boundaryGroups.empty() || g.entityCount != 0))
        __builtin_trap();
    return 0;
}
