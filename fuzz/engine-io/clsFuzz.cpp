// A cluster file of any bytes: its counts never make room beyond what the file holds.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/io/geometry/clusterFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zorafit::clusterFile c;
    zorafit::clusterReadText(std::string_view(reinterpret_cast<const char*>(data), size), c);
    std::size_t placements = 0;
    for (const auto& m : c.members)
        placements += m.placements.size();
    if (placements * 4 > size + 4 || c.members.size() * 2 > size + 2)
        __builtin_trap();
    return 0;
}
