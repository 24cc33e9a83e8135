#pragma once

// The process libraries the NC writer's sample programs name (MS-1, MS-2, MS-3 and the
// micro-weld library WELD-1), each cutting at 200 with a 0.008 kerf, saved in `where` (made
// when missing): false with the error when one cannot be saved. The tests that write the
// programs and those that read the stored ones back take the same libraries.

#include "config/ConfigData.h"
#include "platform/CString.h"
#include "process/library/ProcPrmData.h"

#include <filesystem>
#include <string>

namespace nctest {

inline bool SaveSampleLibraries(const CConfigData& config, const std::filesystem::path& where, CString& error)
{
    std::filesystem::create_directories(where);
    for (const char* name : {"MS-1", "MS-2", "MS-3", "WELD-1"}) {
        CProcPrmData record(config);
        record.cutFeedrate = 200;
        record.KerfWidth = 0.008f;
        record.legacyMicroWeld = std::string(name) == "WELD-1" ? 1 : 0;
        if (!record.SaveFile(CString((where / name).string()), error))
            return false;
    }
    return true;
}

} // namespace nctest
