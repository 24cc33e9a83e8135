// The part-list reader on arbitrary bytes: a status, at most 100 members, no crash.
#include "nest/NestStatus.h"
#include "nest/PartListFile.h"
#include "platform/StatusCodes.h"

#include <cstdlib>
#include <string_view>

// Parses the input straight from memory and aborts, which the fuzzer records as a crash, when the
// status, item count or a name breaks a rule.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<tarnex::nest::CPartListItem> items;
    const int status = tarnex::nest::ParsePartList(std::string_view(reinterpret_cast<const char*>(data), size), items);
    if (status != tarnex::kStatusSuccess && status != tarnex::nest::kPartListImportFailed)
        std::abort();
    // Both accepted statuses reach these checks, so items left by a failed import must also keep
    // the limit and have names.
    if (items.size() > size_t(tarnex::nest::kPartListMaxMembers))
        std::abort();
    for (const auto& item : items)
        if (item.Name.IsEmpty())
            std::abort();
    return 0;
}
