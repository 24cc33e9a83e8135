// The configuration reader on arbitrary bytes: every file gives one of its status codes and a
// complete configuration, never a crash or a hang; what it reads writes again and reads back alike.
// The second reading is compared by the bytes it writes: the same fields as the listing, at a
// small part of its cost, so that a run spends its time in the reader.
#include "config/ConfigData.h"
#include "platform/StatusCodes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

CConfigData Configuration()
{
    CConfigData config;
    config.ConfigFolder = u"/configs";
    return config;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The two configurations are made once: a read resets every value it reads, and making a
    // configuration's record of settings took longer than reading a small file. Their settings are
    // only read.
    static CConfigData config = Configuration(), reread = Configuration();
    const int status = config.ReadBytes(std::span<const uint8_t>(data, size)).status;
    if (status != tarnex::kStatusSuccess && status != 2001 && status != 2014)
        std::abort();
    if (status == tarnex::kStatusSuccess) {
        const std::vector<uint8_t> again = config.FileBytes();
        if (reread.ReadBytes(again).status != tarnex::kStatusSuccess || reread.FileBytes() != again)
            std::abort();
    }
    return 0;
}
