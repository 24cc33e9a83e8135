// Loading and saving a nest of 10,000 placed instances, side by side with pugixml parsing and
// saving the same file text.
#include "nest/Nest.h"
#include "part/AppXmlDocument.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

constexpr int kInstances = 10000;
// Has to be even and divide kInstances, or the whole-number divisions below build fewer instances
// than the benches report: 20 lists give 10 a layout, 500 instances each.
constexpr int kLists = 20;

// Twenty parts of 500 instances each on two layouts, every instance with its own placement.
void FillLargeNest(CNest& nest)
{
    for (int layoutIndex = 0; layoutIndex < 2; ++layoutIndex) {
        auto layout = std::make_unique<CNestLayout>();
        layout->Num = layoutIndex + 1;
        layout->Sheet = u"120.000 in. x 60.000 in.[1]";
        layout->SheetLength = 120;
        layout->SheetWidth = 60;
        for (int l = 0; l < kLists / 2; ++l) {
            auto list = std::make_unique<CInstanceList>();
            // Evaluated left to right, the offset is 0 or 1 * 20 / 2 = 10, so the second layout
            // names parts 10 to 19 and none repeats.
            list->Part = CString::Formatted(u"/parts/part%i.prt", layoutIndex * kLists / 2 + l);
            list->ID = CString::Formatted(u"%i", l + 1);
            for (int i = 0; i < kInstances / kLists; ++i) {
                auto inst = std::make_unique<CPartInstance>();
                // Unique within a layout while a list holds at most 1000 instances (list 3,
                // instance 7 gives 3007); the second layout repeats the ids.
                inst->Id = l * 1000 + i;
                inst->Sequence = i + 1;
                // For l = 2 and i = 3 this gives X 2.370368 and Y 1.962963, with an angle of 270.
                inst->XMatrix = 0.123456 * i + l;
                inst->YMatrix = 0.654321 * i;
                inst->XLoc = inst->XMatrix - 0.5;
                inst->YLoc = inst->YMatrix - 0.25;
                inst->Angle = (i % 4) * 90;
                inst->Length = 1.75;
                inst->Height = 0.875;
                list->Instances.AddTail(std::move(inst));
            }
            layout->InstanceLists.AddTail(std::move(list));
        }
        nest.LayoutList.AddTail(std::move(layout));
    }
}

// The process id at the end keeps runs going on at the same time from overwriting each other's
// files.
std::string ScratchPath(const char* name)
{
    return tarnex::ToNative(tarnex::JoinPath(tarnex::TempFolder(), CString(name))) + "." + std::to_string(getpid());
}

// Declared ahead because SavedFile registers it as exit handler while its body calls SavedFile.
void RemoveSavedFile();

// The first call builds and writes the nest; later calls only return the path, so three of the
// benches share one file.
const std::string& SavedFile()
{
    static const std::string path = [] {
        const std::string p = ScratchPath("tarnex-bench-nest.nst");
        CNest nest;
        FillLargeNest(nest);
        nest.Save(CString(p.c_str()));
        return p;
    }();
    // The file is the bench's own: it goes when the run ends, before its name does.
    static const bool removedAtExit = std::atexit(RemoveSavedFile) == 0;
    (void)removedAtExit;
    return path;
}

// Registered after the static path was constructed, it runs before that string is destroyed, so
// SavedFile can still return it at exit.
void RemoveSavedFile() { unlink(SavedFile().c_str()); }

void BM_NestLoad(benchmark::State& state)
{
    // Fetched ahead of the loop, so writing the file is not timed.
    const CString path(SavedFile().c_str());
    for (auto _ : state) {
        CNest nest;
        if (nest.Load(path, true).status != tarnex::kStatusSuccess)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(nest.LayoutList.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}

// The nest is filled once outside the timing, and each iteration writes the same output path,
// removed after the loop.
void BM_NestSave(benchmark::State& state)
{
    CNest nest;
    FillLargeNest(nest);
    const std::string out = ScratchPath("tarnex-bench-nest-out.nst");
    for (auto _ : state)
        if (nest.Save(CString(out.c_str())) != tarnex::kStatusSuccess)
            state.SkipWithError("save failed");
    unlink(out.c_str());
    state.SetItemsProcessed(state.iterations() * kInstances);
}

void BM_PugixmlLoad(benchmark::State& state)
{
    for (auto _ : state) {
        pugi::xml_document doc;
        if (!doc.load_file(SavedFile().c_str()))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(doc.first_child());
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}

void BM_PugixmlSave(benchmark::State& state)
{
    pugi::xml_document doc;
    // Parsing stays outside the loop, so only the writing is timed.
    doc.load_file(SavedFile().c_str());
    const std::string out = ScratchPath("tarnex-bench-pugi-out.nst");
    for (auto _ : state)
        if (!doc.save_file(out.c_str()))
            state.SkipWithError("save failed");
    unlink(out.c_str());
    state.SetItemsProcessed(state.iterations() * kInstances);
}

BENCHMARK(BM_NestLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlSave)->Unit(benchmark::kMillisecond);

} // namespace
