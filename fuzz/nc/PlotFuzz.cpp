// Any text as a main program through the plot, timed only and plotted with a small move limit:
// every run ends with a status that has a text, and every sheet's times are numbers.
#include "config/ConfigData.h"
#include "fuzz/nc/NcFuzzLimits.h"
#include "nc/interpreter/NcProgramText.h"
#include "nc/interpreter/NcStatus.h"
#include "nc/interpreter/plot/PlotParser.h"
#include "platform/StringTable.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CConfigData config;
    static tarnex::nc::CPlotParser parser;
    parser.SetConfig(&config);
    parser.SetBlockLimit(tarnex::fuzz::kNcFuzzBlockLimit);
    parser.SetMoveLimit(tarnex::fuzz::kNcFuzzMoveLimit);
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (bool timingOnly : {true, false}) {
        CNcProgramList programs;
        programs.SetMainText(u"/nonexistent-nc-fuzz/main.cnc", text);
        tarnex::nc::CPlotDoc doc;
        const int status = parser.RunProgram(programs, doc, timingOnly, {}, true);
        if (status == tarnex::nc::kOk || status == tarnex::nc::kWaiting)
            std::abort();
        if (status != 7129 && tarnex::StringTableText(status).empty())
            std::abort();
        for (const auto& sheet : doc.sheets)
            if (!std::isfinite(sheet->totalTime) || (timingOnly && !sheet->moves.empty()))
                std::abort();
    }
    return 0;
}
