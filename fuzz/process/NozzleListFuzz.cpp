// The nozzle list reader on arbitrary bytes: a damaged file stops with an archive error and a
// count beyond the data allocates nothing; what it reads writes again alike.
#include "platform/Archive.h"
#include "process/library/NozzleList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CNozzleList list;
    try {
        CArchive ar(std::span<const uint8_t>(data, size));
        list.Serialize(ar);
    } catch (const CArchiveException&) {
        return 0;
    }
    const std::vector<uint8_t> once = list.FileBytes();
    CNozzleList again;
    CArchive ar(once);
    again.Serialize(ar);
    if (again.FileBytes() != once)
        std::abort();
    return 0;
}
