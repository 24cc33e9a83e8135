// Reads a cell-map work file from arbitrary bytes: the header, then map records until one fails,
// in the call frame, so that an engine error ends the input as the entry point's failure.

#include <cstddef>
#include <cstdint>

#include "engine/profiles/cellmap/cmapWorkFile.h"
#include "fuzz/engineCallFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engineFuzz::runInCallFrame([&] {
        zorafit::cmapSpanSource source(data, size);
        std::int32_t count = 0;
        if (!zorafit::cmapReadWorkHeader(source, nullptr, nullptr, nullptr, &count))
            return;
        for (int i = 0; i < 64; ++i) {
            zorafit::angularCmap record;
            zorafit::cmapKind kind = i % 2 ? zorafit::cmapKind::working : zorafit::cmapKind::compact;
            zorafit::cellMapPtr map = zorafit::cmapReadFromFile(source, record, kind);
            if (!map)
                break;
            zorafit::cmapRowStatistics(*map);
        }
    });
    return 0;
}
