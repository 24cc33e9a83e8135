// The custom lead reader on arbitrary bytes: a damaged file stops with an archive error and
// leaves no segments; what it reads builds its path and writes again to the same bytes.
#include "partedit/leads/LeadIn.h"
#include "platform/Archive.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CLeadIn lead;
    lead.Reset();
    try {
        lead.ReadBytes(std::span<const uint8_t>(data, size));
    } catch (const CArchiveException&) {
        return 0;
    }
    lead.BuildPath();
    const std::vector<uint8_t> once = lead.FileBytes();
    CLeadIn again;
    again.Reset();
    again.ReadBytes(once);
    if (again.FileBytes() != once)
        std::abort();
    return 0;
}
