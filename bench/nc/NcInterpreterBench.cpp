// The bare interpreter over a plain program of 200,000 lines and arcs: parsing, expressions,
// modal state, the transform and the arc centres, with moves that only count; then the same
// program through the motion translation, and through the plot build that times every program the
// NC writer writes. Reports blocks per second.
#include "NcProgramGenerator.h"
#include "config/ConfigData.h"
#include "nc/interpreter/CncParser.h"
#include "nc/interpreter/NcStatus.h"
#include "nc/interpreter/plot/PlotParser.h"
#include "nc/interpreter/pmac/PmacParser.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>

namespace {

class CountingParser : public CCncParser {
public:
    int MoveLinear(double, double) override
    {
        ++moves;
        return tarnex::nc::kOk;
    }
    int MoveArc(double, double, double, double, double, bool) override
    {
        ++moves;
        return tarnex::nc::kOk;
    }
    long moves = 0;
};

constexpr int kBlocks = 200000;

void BM_BareInterpreter(benchmark::State& state)
{
    const std::string text = tarnex::bench::GenerateNcProgram(kBlocks, 20261217u);
    CConfigData config;
    CountingParser parser;
    parser.SetConfig(&config);
    for (auto _ : state) {
        CNcProgramList programs;
        programs.SetMainText(u"/bench/plain.cnc", text);
        parser.ResetModal();
        int status = parser.Begin(programs);
        while (status == tarnex::nc::kOk)
            status = parser.Step();
        if (status != tarnex::nc::kEndOfProgram)
            state.SkipWithError("the program did not run to its end");
        benchmark::DoNotOptimize(parser.moves);
    }
    state.SetItemsProcessed(state.iterations() * kBlocks);
}
BENCHMARK(BM_BareInterpreter)->Unit(benchmark::kMillisecond);

// The same program through the translation: every block's text, the look-ahead and the planning
// of every move, as a plot runs it.
void BM_Translation(benchmark::State& state)
{
    const std::string text = tarnex::bench::GenerateNcProgram(kBlocks, 20261217u);
    CConfigData config;
    // The generator keeps end points and centres on the table, not every arc's circle.
    config.TravelMinX = config.TravelMinY = config.TravelMaxX = config.TravelMaxY = 0;
    tarnex::nc::CPmacParser parser;
    parser.SetConfig(&config);
    tarnex::nc::CPmacText out;
    for (auto _ : state) {
        CNcProgramList programs;
        programs.SetMainText(u"/bench/plain.cnc", text);
        parser.ResetModal();
        int status = parser.Begin(programs);
        while (status == tarnex::nc::kOk || status == tarnex::nc::kWaiting)
            status = parser.TranslateBlock(out, 1, 1);
        if (status != tarnex::nc::kEndOfProgram)
            state.SkipWithError(("the program did not run to its end: " + std::to_string(status)).c_str());
        benchmark::DoNotOptimize(out.Length());
    }
    state.SetItemsProcessed(state.iterations() * kBlocks);
}
BENCHMARK(BM_Translation)->Unit(benchmark::kMillisecond);

// The plot build as the NC writer runs it: the translation with every block timed, no move blocks.
void BM_PlotBuild(benchmark::State& state)
{
    const std::string text = tarnex::bench::GenerateNcProgram(kBlocks, 20261217u);
    // The comparison script runs rs274 on the same program.
    if (const char* path = std::getenv("TARNEX_BENCH_NC_PROGRAM")) {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    CConfigData config;
    config.TravelMinX = config.TravelMinY = config.TravelMaxX = config.TravelMaxY = 0;
    tarnex::nc::CPlotParser parser;
    parser.SetConfig(&config);
    for (auto _ : state) {
        CNcProgramList programs;
        programs.SetMainText(u"/bench/plain.cnc", text);
        tarnex::nc::CPlotDoc doc;
        if (parser.RunProgram(programs, doc, true, {}, true) != tarnex::nc::kEndOfProgram)
            state.SkipWithError("the program did not run to its end");
        benchmark::DoNotOptimize(doc.sheets.front()->totalTime);
    }
    state.SetItemsProcessed(state.iterations() * kBlocks);
}
BENCHMARK(BM_PlotBuild)->Unit(benchmark::kMillisecond);

} // namespace
