// The translator on any text as a main program: every run ends with a status and a text for it
// (7129 aside, which callers show without one), never a crash, a hang or an overflowing block text.
#include "config/ConfigData.h"
#include "fuzz/nc/NcFuzzLimits.h"
#include "nc/interpreter/NcStatus.h"
#include "nc/interpreter/pmac/PmacParser.h"
#include "platform/StringTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CConfigData config;
    static tarnex::nc::CPmacParser parser;
    parser.SetConfig(&config);
    parser.SetBlockLimit(tarnex::fuzz::kNcFuzzBlockLimit);
    CNcProgramList programs;
    programs.SetMainText(u"/nonexistent-nc-fuzz/main.cnc", std::string(reinterpret_cast<const char*>(data), size));
    parser.ResetModal();
    int status = parser.Begin(programs);
    tarnex::nc::CPmacText out;
    for (int calls = 0; (status == tarnex::nc::kOk || status == tarnex::nc::kWaiting) && calls < 100000; ++calls) {
        status = parser.TranslateBlock(out, calls == 0 ? 0 : 1, 0);
        if (out.Length() > tarnex::nc::CPmacText::kCapacity)
            std::abort();
    }
    if (status == tarnex::nc::kOk || status == tarnex::nc::kWaiting)
        std::abort();
    if (status != 7129 && tarnex::StringTableText(status).empty())
        std::abort();
    return 0;
}
