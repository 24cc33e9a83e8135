// The interpreter on any text as a main program: every run ends with a status and a text for it,
// never a crash or a hang. Moves and M codes are taken as done so that a run goes as far into a
// program as it can; the block limit (NcFuzzLimits.h) keeps endless programs short.
#include "config/ConfigData.h"
#include "fuzz/nc/NcFuzzLimits.h"
#include "nc/interpreter/CncParser.h"
#include "nc/interpreter/NcStatus.h"
#include "platform/StringTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

class FuzzParser : public CCncParser {
public:
    int DoMCode(int m) override { return m == 30 || m == 2 ? CCncParser::DoMCode(m) : tarnex::nc::kOk; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CConfigData config;
    static FuzzParser parser;
    parser.SetConfig(&config);
    parser.SetBlockLimit(tarnex::fuzz::kNcFuzzBlockLimit);
    CNcProgramList programs;
    programs.SetMainText(u"/nonexistent-nc-fuzz/main.cnc", std::string(reinterpret_cast<const char*>(data), size));
    parser.ResetModal();
    int status = parser.Begin(programs);
    for (int steps = 0; (status == tarnex::nc::kOk || status == 0) && steps < 100000; ++steps)
        status = parser.Step();
    if (status == tarnex::nc::kOk || tarnex::StringTableText(status).empty())
        std::abort();
    return 0;
}
