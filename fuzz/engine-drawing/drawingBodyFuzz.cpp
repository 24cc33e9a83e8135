// The drawing body reader on any bytes, in the call frame: it gives 1 or 0, or an engine error
// becomes the entry point's failure, and it never reads past them.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "engine/geometry/primitives/dwgDrawing.h"
#include "engine/profiles/drawing/dwgWorkFile.h"
#include "fuzz/engineCallFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (!file)
        return 0;
    engineFuzz::runInCallFrame([&] {
        auto drawing = zorafit::dwgNewDrawing();
        zorafit::dwgReadDrawingBody(file, *drawing);
    });
    std::fclose(file);
    return 0;
}
