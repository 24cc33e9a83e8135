// The parameter table reader on arbitrary text: kStatusSuccess or 289, never a crash or a hang.
#include "platform/StatusCodes.h"
#include "process/records/ParmTableFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CParmTableFile table;
    const int status = table.ReadText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (status != tarnex::kStatusSuccess && status != CParmTableFile::kStatusCorrupt)
        std::abort();
    if ((status == tarnex::kStatusSuccess) != (table.loaded == 1))
        std::abort();
    return 0;
}
