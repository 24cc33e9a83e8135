// The NC program of a nest of 100,000 parts written with its run times: six layouts of twenty of
// the sample parts each, repeated on 5,000 sheets, written for the sample configuration with the
// plot reading every sheet's and part's time back. Reports parts per second.
#include "config/ConfigData.h"
#include "nc/interpreter/plot/GlobalInterpreter.h"
#include "nc/writer/CncWriter.h"
#include "nc/writer/NcPlotRunTimes.h"
#include "nc/writer/NcSequencingService.h"
#include "nest/Nest.h"
#include "nest/NestServices.h"
#include "part/Part.h"
#include "partedit/sequencing/NestSequencingService.h"
#include "platform/Interaction.h"
#include "platform/StatusCodes.h"
#include "program/ProgramObjects.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kLayouts = 6;
constexpr int kColumns = 5, kRows = 4; // twenty parts a layout
constexpr int kSheets = 5000;
constexpr const char* kParts[] = {"bracket.prt", "flange.prt", "plate.prt"};

const fs::path kData = fs::path(TARNEX_TEST_DATA) / ".." / ".." / "data";

// Layout k places the parts in a grid of cells as large as the largest part, the part of each
// cell turning with k so that every layout differs; the copies share the 5,000 sheets.
bool BuildNest(CNest& nest, const fs::path& folder, std::string& message)
{
    struct Loaded {
        CString path;
        double minX, minY;
    };
    std::vector<Loaded> parts;
    double cellX = 0, cellY = 0;
    for (const char* name : kParts) {
        CPart part(*nest.Services().PartServices);
        const CString path((folder / name).string());
        const tarnex::CFileResult result = part.Load(path);
        if (!result) {
            message = std::string(name) + " does not load";
            return false;
        }
        parts.push_back({path, part.MinX, part.MinY});
        cellX = std::max(cellX, part.MaxX - part.MinX + 0.5);
        cellY = std::max(cellY, part.MaxY - part.MinY + 0.5);
    }
    std::array<int, 3> placed{};
    int id = 0;
    for (int k = 0; k < kLayouts; ++k) {
        auto layout = std::make_unique<CNestLayout>();
        layout->Num = k + 1;
        layout->Copies = kSheets / kLayouts + (k < kSheets % kLayouts ? 1 : 0);
        layout->Sheet = u"Bench";
        layout->SheetLength = kColumns * cellX + 1;
        layout->SheetWidth = kRows * cellY + 1;
        std::array<std::unique_ptr<CInstanceList>, 3> lists;
        for (int cell = 0; cell < kColumns * kRows; ++cell) {
            const size_t p = static_cast<size_t>((cell + k) % 3 == 0 ? (k % 3) : (cell + k) % 3);
            if (!lists[p]) {
                lists[p] = std::make_unique<CInstanceList>();
                lists[p]->Part = parts[p].path;
                lists[p]->ID = CString::Formatted(u"%i", static_cast<int>(p) + 1);
            }
            auto instance = std::make_unique<CPartInstance>();
            instance->Id = ++id;
            instance->XLoc = 0.5 + (cell % kColumns) * cellX;
            instance->YLoc = 0.5 + (cell / kColumns) * cellY;
            instance->XMatrix = instance->XLoc - parts[p].minX;
            instance->YMatrix = instance->YLoc - parts[p].minY;
            instance->Length = cellX - 0.5;
            instance->Height = cellY - 0.5;
            lists[p]->Instances.AddTail(std::move(instance));
            placed[p] += layout->Copies;
        }
        for (auto& list : lists) {
            if (list)
                layout->InstanceLists.AddTail(std::move(list));
        }
        nest.LayoutList.AddTail(std::move(layout));
    }
    nest.Material = u"MS 0.250"; // the sample nest's sheets
    for (size_t p = 0; p < parts.size(); ++p) {
        auto entry = std::make_unique<CPartEntry>();
        entry->Name = parts[p].path;
        entry->Quantity = placed[p];
        nest.PartList.AddTail(std::move(entry));
    }
    auto sheet = nest.NewSheetEntry();
    sheet->Name = u"Bench";
    sheet->Length = nest.LayoutList.GetHead()->SheetLength;
    sheet->Width = nest.LayoutList.GetHead()->SheetWidth;
    sheet->Quantity = kSheets;
    nest.SheetList.AddTail(std::move(sheet));
    return true;
}

void BM_NestProgramWithRunTimes(benchmark::State& state)
{
    tarnex::test::TempFolder folder{"tarnex-bench-nc"};
    // The configuration and the parts are copied: a run may keep a process the configuration chose.
    fs::copy(kData / "config", folder / "config", fs::copy_options::recursive);
    for (const char* name : kParts)
        fs::copy_file(kData / "parts" / name, folder / name);
    tarnex::program::CProgramObjects program;
    CConfigData& config = program.Config();
    const CString configPath((folder / "config" / "Sample.CFG").string());
    config.ConfigFolder = CString((folder / "config").string());
    if (!config.ReadFile(configPath)) {
        state.SkipWithError("the sample configuration does not load");
        return;
    }
    // A message or question says why a run went wrong; the progress lines say nothing here.
    tarnex::CHeadlessInteraction interaction([](const CString& kind, const CString& text) {
        if (kind != CString(u"Progress"))
            std::fprintf(stderr, "%s: %s\n", kind.ToUtf8().c_str(), text.ToUtf8().c_str());
    });
    // The run times are read back through the program's one interpreter, which runs on the
    // configuration it is given, as the program gives it its own at start-up.
    struct GlobalConfig {
        explicit GlobalConfig(const CConfigData& c) { tarnex::nc::GlobalInterpreter().SetConfig(&c); }
        ~GlobalConfig() { tarnex::nc::GlobalInterpreter().SetConfig(nullptr); }
    } globalConfig(config);
    tarnex::nest::CLibraryProcessSlots processes(config, &interaction);
    tarnex::nest::CNestServices nestServices;
    nestServices.Config = &config;
    nestServices.Settings = &program.Settings();
    nestServices.PartServices = &program.PartServices();
    nestServices.Interaction = &interaction;
    nestServices.Processes = &processes;
    nestServices.Sequencing = &tarnex::sequencing::NestSequencingService();
    tarnex::nc::CNcWriterServices writerServices;
    writerServices.Config = &config;
    writerServices.Settings = &program.Settings();
    writerServices.Interaction = &interaction;
    writerServices.Sequencing = &tarnex::nc::NcSequencingService();
    writerServices.RunTimes = &tarnex::nc::NcPlotRunTimeReader();
    const CString nestPath((folder / "bench.nst").string());
    const CString programPath((folder / "bench.cnc").string());
    for (auto _ : state) {
        state.PauseTiming();
        CNest nest(nestServices);
        std::string message;
        if (!BuildNest(nest, folder.path(), message)) {
            state.SkipWithError(message.c_str());
            return;
        }
        nest.FilePath = nestPath;
        state.ResumeTiming();
        CCncWriter writer(writerServices);
        tarnex::nest::CNcProgramResult result;
        if (const int status = writer.WriteNestProgram(nestPath, nest, 0, programPath, result);
            status != tarnex::kStatusSuccess) {
            state.SkipWithError(("the program was not written: " + writer.StatusMessage(status).ToUtf8()).c_str());
            return;
        }
        if (result.Sheets.empty() || result.Sheets.front().RunTime <= 0) {
            state.SkipWithError("the plot gave the sheets no run time");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kSheets * kColumns * kRows);
}
BENCHMARK(BM_NestProgramWithRunTimes)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace
