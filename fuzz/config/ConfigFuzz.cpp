// The configuration reader on arbitrary bytes: every file gives one of its status codes and a
// complete configuration, never a crash or a hang; what it reads writes again and reads back alike.
// The second reading is compared by the bytes it writes: the same fields as the listing, at a
// small part of its cost, so that a run spends its time in the reader.
#include "config/ConfigData.h"
#include "platform/StatusCodes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CConfigData config;
    config.ConfigFolder = u"/configs";
    const int status = config.ReadBytes(std::span<const uint8_t>(data, size)).status;
    if (status != tarnex::kStatusSuccess && status != 2001 && status != 2014)
        std::abort();
    if (status == tarnex::kStatusSuccess) {
        const std::vector<uint8_t> again = config.FileBytes();
        CConfigData reread;
        reread.ConfigFolder = config.ConfigFolder;
        if (reread.ReadBytes(again).status != tarnex::kStatusSuccess || reread.FileBytes() != again)
            std::abort();
    }
    return 0;
}
