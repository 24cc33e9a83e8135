// The group file reader on arbitrary bytes: a status (a read error, or not a group file) and no
// crash; a group it read saves and reads again with the same bytes.
#include "nest/Group.h"
#include "nest/NestModel.h"
#include "nest/NestStatus.h"
#include "platform/StatusCodes.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (RegisterNestClasses(), true);
    (void)registered;
    CGroup group;
    const int status = group.ReadArchive(std::string(reinterpret_cast<const char*>(data), size));
    if (status != tarnex::kStatusSuccess && status != tarnex::nest::kGroupFileReadError &&
        status != tarnex::nest::kGroupFileNotValid)
        std::abort();
    if (status == tarnex::kStatusSuccess) {
        const std::vector<uint8_t> bytes = group.ArchiveBytes();
        CGroup again;
        if (again.ReadArchive(std::string(bytes.begin(), bytes.end())) != tarnex::kStatusSuccess)
            std::abort();
        if (again.ArchiveBytes() != bytes)
            std::abort();
    }
    return 0;
}
