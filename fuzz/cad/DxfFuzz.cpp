// The DXF reader on arbitrary bytes, ASCII and binary: it reads or refuses with a status, never
// crashes, and every curve it keeps is finite and has a layer.
#include "cad/CadFile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CCadFile drawing;
    CadReadOptions options;
    options.IncludePaperSpace = size % 2 == 0;
    // Any input that makes more curves reaches the budget and the reader's stop on it, at whatever
    // size; a small one keeps such an input as short as the rest (a fitted curve costs microseconds,
    // and the inputs at a budget of 1,000 took seven times the others). Above the 256 entities of
    // the drawing's first block of them, so that a drawing still fills more than one.
    options.MaxCurves = 400;
    // The same for the entities and insert cells walked: curves too short to keep (a block of tiny
    // arcs in nested arrays) count toward no curve budget, and such an input walked 500,000 of them.
    options.MaxVisits = 4'000;
    const CadReadResult r = drawing.ReadDxfBytes(std::string(reinterpret_cast<const char*>(data), size), options);
    if (!r) {
        if (r.detail.IsEmpty() || !drawing.Entities.IsEmpty())
            std::abort();
        return 0;
    }
    for (const CEntityData* e : drawing.Entities) {
        if (!e->Layer || !e->Geometry)
            std::abort();
        const auto& b = e->Geometry->box;
        if (!std::isfinite(b.xmin) || !std::isfinite(b.ymin) || !std::isfinite(b.xmax) || !std::isfinite(b.ymax))
            std::abort();
    }
    for (const CTextEntity* t : drawing.Texts)
        if (!t->Layer || t->Data.Text[CTextData::kTextSize - 1] != 0)
            std::abort();
    return 0;
}
