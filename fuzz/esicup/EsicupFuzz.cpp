// The instance reader on arbitrary bytes: it must accept or refuse with its error, never crash,
// and what it accepts must hold what the form promises.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/esicup/esicupInstance.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tarnex::esicup::instance read;
    std::string error;
    bool ok = tarnex::esicup::readInstance(std::string_view(reinterpret_cast<const char*>(data), size), read, error);
    if (!ok) {
        if (error.empty() || !read.items.empty())
            std::abort();
        return 0;
    }
    if (!(read.stripHeight > 0.0) || !std::isfinite(read.stripHeight))
        std::abort();
    for (const tarnex::esicup::item& item : read.items) {
        if (item.demand < 0 || item.polygon.size() < 3 || item.orientations.empty())
            std::abort();
        for (const auto& [x, y] : item.polygon)
            if (!std::isfinite(x) || !std::isfinite(y))
                std::abort();
    }
    return 0;
}
