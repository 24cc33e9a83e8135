// A group file of any bytes: no member more than the file has lines for, no name beyond its field.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/io/geometry/groupFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zorafit::groupFile g;
    zorafit::groupReadText(std::string_view(reinterpret_cast<const char*>(data), size), g);
    if (g.members.size() > size)
        __builtin_trap();
    for (const auto& m : g.members)
        if (m.name.size() > zorafit::groupNameLimit)
            __builtin_trap();
    return 0;
}
