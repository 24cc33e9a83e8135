// tarnex-tool plot PROGRAM.cnc: the program interpreted as the plot runs it, and for every sheet
// its moves, distances, pierces, run time and the time of each category. Exit 2 with the status
// text and the failing line when the program stops with an error.
#include "nc/interpreter/NcProgramText.h"
#include "nc/interpreter/NcStatus.h"
#include "nc/interpreter/plot/PlotParser.h"

#include <cstdio>
#include <string>

namespace tarnex::tool {

namespace {

using tarnex::nc::RunTimeCategory;

// The rows of the run-time details, in the order of the categories.
constexpr const char* kCategoryNames[tarnex::nc::kRunTimeCategories] = {
    "normal moves",
    "rapid moves",
    "dwells",
    "pierce times",
    "Z-axis stand-off changes",
    "focus changes",
    "beam size changes",
    "Z-axis moves",
    "unused",
    "assist gas",
    "shutter open",
    "other",
    "smart rapid moves",
};

void PrintSheet(int number, const tarnex::nc::CSheetData& s)
{
    std::printf("sheet %d\n", number);
    std::printf("  moves = %zu\n", s.moves.size());
    std::printf("  rapid distance = %.4f in\n", s.rapidDistance);
    std::printf("  contour distance = %.4f in\n", s.contourDistance);
    std::printf("  pierces = %d\n", s.pierces);
    std::printf("  rapid pierces = %d\n", s.rapidPierces);
    std::printf("  run time = %.3f s\n", s.totalTime);
    for (int c = 0; c < tarnex::nc::kRunTimeCategories; ++c)
        if (c != static_cast<int>(RunTimeCategory::Unused))
            std::printf("  %s = %.3f s\n", kCategoryNames[c], s.times[static_cast<size_t>(c)]);
}

} // namespace

// 0 done, 1 wrong use, 2 the program could not be read or stopped with an error.
int PlotCommand(int argc, char** argv)
{
    if (argc != 3)
        return 1;
    CNcProgramList programs;
    static tarnex::nc::CPlotParser parser;
    int status = programs.LoadMain(CString(argv[2]));
    if (status != tarnex::nc::kOk) {
        std::fprintf(stderr, "%s: %s\n", argv[2], parser.GetStatusText(status).ToUtf8().c_str());
        return 2;
    }
    tarnex::nc::CPlotDoc doc;
    status = parser.RunProgram(programs, doc, false, {}, true);
    int number = 0;
    for (const auto& sheet : doc.sheets)
        PrintSheet(++number, *sheet);
    if (doc.cutShort)
        std::printf("The plot stopped at %d moves: its moves and run times are incomplete.\n",
                    tarnex::nc::kMaxPlottedMoves);
    if (status != tarnex::nc::kEndOfProgram) {
        const char* line = parser.Line();
        std::fprintf(stderr, "%s: %s\n  at: %s\n", argv[2], parser.GetStatusText(status).ToUtf8().c_str(),
                     line ? line : "");
        return 2;
    }
    return 0;
}

} // namespace tarnex::tool
