/*
 * Puts order number placeholders back before saving any part, so that a part saved for its
 * advanced counters does not carry one program's order number to disk.
 */
#include "nest/NcProgramResult.h"

#include "nest/Nest.h"
#include "part/Part.h"

#include <algorithm>

namespace tarnex::nest {

void StoreNcPartTexts(CNest& nest, const CNcProgramResult& result)
{
    const std::vector<CString>& counters = result.CounterParts;
    for (CPart* part : nest.LoadedParts) {
        if (part->HasOrderNumberText)
            part->SetOrderNumber(CString(u"**ORDER**"));
        if (std::find(counters.begin(), counters.end(), part->FileName) != counters.end())
            part->Save(part->FileName);
    }
}

} // namespace tarnex::nest
