// The IGES reader on arbitrary text: it reads or refuses with its status, never crashes, follows
// no pointer out of the file and no looping matrix chain, and keeps only finite curves.
#include "cad/CadFile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CCadFile drawing;
    const CadReadResult r = drawing.ReadIgesText(std::string(reinterpret_cast<const char*>(data), size));
    if (!r) {
        if (r.detail.IsEmpty() || !drawing.Entities.IsEmpty())
            std::abort();
        return 0;
    }
    for (const CEntityData* e : drawing.Entities) {
        const auto& b = e->Geometry->box;
        if (!e->Layer || !std::isfinite(b.xmin) || !std::isfinite(b.ymin) || !std::isfinite(b.xmax) ||
            !std::isfinite(b.ymax))
            std::abort();
    }
    return 0;
}
