// Row fits, fits of whole part maps, marking and work-file reads on a sheet that fills up.

#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "engine/profiles/cellmap/cellMapFit.h"
#include "engine/profiles/cellmap/cmapWorkFile.h"

using namespace zorafit;

namespace {

// A ring-shaped part of the given cells: an occupied border around a hole of half its size.
cellMapPtr ringPart(int size)
{
    cellMapPtr map = cmapCreateEmpty(size, size);
    for (int r = 0; r < size; ++r) {
        cellMapRow& row = map->row(r);
        row.runs = cellRunList(10, 2);
        // With size 40 the hole covers rows 10 to 29. Those rows get the runs {1, 10} and {31,
        // 10}, each a first column counted from 1 and a length, and the other rows get the single
        // run {1, 40}.
        bool hole = r >= size / 4 && r < size - size / 4;
        if (hole) {
            *row.runs.itemAt(0) = cellRun{1, std::uint16_t(size / 4)};
            *row.runs.itemAt(1) = cellRun{std::uint16_t(size - size / 4 + 1), std::uint16_t(size / 4)};
            row.runCount = 2;
        } else {
            *row.runs.itemAt(0) = cellRun{1, std::uint16_t(size)};
            row.runCount = 1;
        }
    }
    // The row statistics are taken from the runs, so this call has to stay after the loop that
    // fills them.
    cmapRowStatistics(*map);
    return map;
}

// A 3000 x 1500 sheet with scattered placed parts, as midway through a nest.
cellMapPtr busySheet(const cellMap& part, int placed)
{
    cellMapPtr sheet = cmapCreate(1500, 3000, 30, 900);
    // The fixed seed puts the parts at the same positions in each run, so timings at one load can
    // be compared. Positions ignore the parts already marked, so parts may overlap.
    std::mt19937 random(5);
    for (int i = 0; i < placed; ++i)
        cmapMarkPlacedPart(*sheet, part, int(random() % 1500) + 1, int(random() % 3000) + 1);
    return sheet;
}

void fitInRows(benchmark::State& state)
{
    cellMapPtr part = ringPart(40);
    cellMapPtr sheet = busySheet(*part, int(state.range(0)));
    // The row order depends on the part alone, so it is built once here and kept out of the timed
    // loop.
    std::vector<std::uint16_t> order = cmapBuildRowOrder(*part);
    int row = 1;
    for (auto _ : state) {
        int column = 0;
        benchmark::DoNotOptimize(cmapFindFitInRows(*sheet, *part, order.data(), row, 1, 3000, 1500, &column));
        // The start row advances by 7 and wraps: 1, 8, 15 and so on, at most 1399 + 7 = 1406. A
        // 40-row part starting there ends at row 1445, still on the 1500-row sheet.
        row = row % 1400 + 7;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(fitInRows)->Arg(0)->Arg(200)->Arg(1500);

void rowFit(benchmark::State& state)
{
    cellMapPtr part = ringPart(40);
    cellMapPtr sheet = busySheet(*part, 1500);
    int row = 0;
    for (auto _ : state) {
        int column = 0;
        // Part row 20 lies in the hole of the ring, so the fit has to satisfy two runs instead of
        // one.
        benchmark::DoNotOptimize(cmapRowFit(sheet->row(row), part->row(20), 40, 1, 3000, &column));
        // 13 and 1500 share no factor, so the index visits all 1500 sheet rows before it repeats.
        row = (row + 13) % 1500;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(rowFit);

void markPart(benchmark::State& state)
{
    cellMapPtr part = ringPart(40);
    cellMapPtr sheet = cmapCreate(1500, 3000, 30, 900);
    std::mt19937 random(9);
    int marks = 0;
    for (auto _ : state) {
        // The sheet is renewed outside the timing so that marking doesn't drift towards an ever
        // fuller map. The first sheet takes 1999 marks, and later ones take 2000, because the mark
        // that follows a renewal isn't counted.
        if (++marks == 2000) {
            state.PauseTiming();
            sheet = cmapCreate(1500, 3000, 30, 900);
            marks = 0;
            state.ResumeTiming();
        }
        // The largest start is row 1460 and column 2960, so the 40-cell part ends at row 1499 and
        // column 2999, inside the sheet.
        cmapMarkPlacedPart(*sheet, *part, int(random() % 1460) + 1, int(random() % 2960) + 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(markPart);

// Reading 72 orientations of a part back, from the disk store and from the memory store.
void readWorkFile(benchmark::State& state)
{
    cmapDiskStore disk;
    cmapMemoryStore memory;
    // The cast gives both branches of the conditional a common type, since pointers to two
    // different derived classes don't convert to each other.
    cmapWorkStore* store = state.range(0) ? static_cast<cmapWorkStore*>(&memory) : &disk;
    cmapSetWorkStore(store);
    std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/bench-cellmaps.cmp";
    {
        // The file is written and closed in its own block, before the timed loop opens the same
        // path for reading.
        auto file = cmapCreateWorkFile(path, 1.0, 0.0, 0.0, 72);
        angularCmap record;
        record.cmap = ringPart(60);
        for (int i = 0; i < 72; ++i)
            cmapWriteToFile(record, *file);
        file->close();
    }
    for (auto _ : state) {
        auto source = cmapCurrentWorkStore().open(path);
        // The header comes before the records, so it has to be read first even though its values
        // aren't wanted here.
        cmapReadWorkHeader(*source, nullptr, nullptr, nullptr, nullptr);
        for (int i = 0; i < 72; ++i) {
            angularCmap record;
            benchmark::DoNotOptimize(cmapReadFromFile(*source, record, cmapKind::compact));
        }
    }
    state.SetItemsProcessed(state.iterations() * 72);
    // The remove goes through the current store, so it must come before the store is reset. The
    // reset in turn must come before the two local stores are destroyed, or a pointer to a dead
    // object would stay installed.
    cmapCurrentWorkStore().remove(path);
    cmapSetWorkStore(nullptr);
}
BENCHMARK(readWorkFile)->Arg(0)->Arg(1);

} // namespace
