// Feature avoidance and the nest cut sequence: a whole run against its trials, and the blocked-rapid
// count against GEOS.

#include "nest/Nest.h"
#include "nest/NestModel.h"
#include "nest/NestServices.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/PartServices.h"
#include "part/Vector.h"
#include "partedit/sequencing/FeatureAvoidSequencer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <random>
#include <vector>

#ifdef TARNEX_HAVE_GEOS
#include <geos_c.h>
#endif

using namespace tarnex::sequencing;

namespace {

// Times the cut sequencer on two generated jobs, a part of 500 holes and a nest of 200 parts, and
// its blocked-move count on its own. The builders make the same job on every call, so runs can be
// compared with each other. For the part, the time of a whole run is divided by that of its
// separate trials, which follow the order Begin, LoadWork, SetReferencePoints, RunStrategy. With
// GEOS present, the blocked moves are also counted through prepared geometries as a yardstick. A
// fixed machine description answers the queries of the parts and the sequencer.
class Machine : public tarnex::part::IMachineInfo {
public:
    int MachineType() const override { return 5; }
    CString ProcessName(int) const override { return CString(u"Cut"); }
    bool EtchWithG85() const override { return false; }
    bool IgnoreLeadInPartSize() const override { return false; }
    double ProcessWeightFactor(const CString&) const override { return 0; }
};

// The services point at the machine beside them, so a copy of this struct would still point into
// the original. It must outlive the parts and sequencers built on it.
struct Services {
    Machine machine;
    tarnex::part::CPartServices services;
    Services() { services.Machine = &machine; }
};

std::unique_ptr<CPartFeature> Rect(const tarnex::part::CPartServices& s, float x, float y, float w, float h,
                                   int outline)
{
    auto f = std::make_unique<CPartFeature>();
    // The callers give a width and height, while MakeRectangle takes two opposite corners.
    f->MakeRectangle(x, y, x + w, y + h);
    f->Outline = outline;
    f->UpdateExtents(s, false, false);
    f->ComputeArea();
    return f;
}

// 500 holes on a 25 x 20 grid of one-inch cells, seeded sizes, shuffled.
std::unique_ptr<CPart> HolePart(const tarnex::part::CPartServices& s)
{
    // The fixed seed makes every call give the same sizes and order within one build, so each
    // iteration and the separate trials work on equal parts.
    std::mt19937 rng(500);
    std::uniform_real_distribution<float> u(0.2f, 0.6f);
    auto part = std::make_unique<CPart>(s);
    part->Outline = Rect(s, 0, 0, 26, 21, 1);
    part->MinX = part->MinY = 0;
    part->MaxX = 26;
    part->MaxY = 21;
    std::vector<std::unique_ptr<CPartFeature>> holes;
    // A hole starts 0.1 into its cell and is at most 0.6 long, so it ends by 0.7 and neighbours
    // stay at least 0.4 apart. The last column ends by 25.7, inside the outline's 26.
    for (int i = 0; i < 25; ++i)
        for (int j = 0; j < 20; ++j)
            holes.push_back(Rect(s, 1.f + float(i) + 0.1f, 1.f + float(j) + 0.1f, u(rng), u(rng), 0));
    // Breaks the link between list order and grid position, so the sequencer doesn't start from an
    // orderly path.
    std::shuffle(holes.begin(), holes.end(), rng);
    for (auto& h : holes)
        part->Features.AddTail(std::move(h));
    return part;
}

constexpr int kSections = 2;

// Processor time of this thread: the machine the benchmarks run on is often shared.
double Now()
{
    // Counts only the processor time of the calling thread, so waiting and work on other threads
    // are left out. Only the difference of two readings has a meaning.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// One trial: a sweep with its provisional leads, the blocked moves and the rapid length.
double TrialSeconds(CFeatureAvoidSequencer& seq, CPart& part, int rounds)
{
    // Borrowed pointers; the part keeps the features and must stay alive while the sequencer uses
    // the list.
    std::vector<CPartFeature*> list;
    for (CPartFeature* f : part.Features)
        list.push_back(f);
    seq.Begin(part);
    seq.LoadWork(list);
    // The clock starts after Begin and LoadWork, so their cost isn't spread over the trials.
    const double start = Now();
    int trials = 0;
    for (int r = 0; r < rounds; ++r)
        for (int i = 0; i < 14; ++i) {
            // Set once for each i and shared by the strategies tried below.
            seq.SetReferencePoints(i);
            for (int b = 1; b <= kSections; ++b, ++trials)
                if (seq.RunStrategy(b, i, false) == 1)
                    benchmark::DoNotOptimize(48.f * float(seq.CountBlockedRapids(true)) + seq.TotalRapidLength());
        }
    // Three rounds of 14 x 2 make 84 trials. The rounds must be at least 1, or this divides by
    // zero.
    return (Now() - start) / trials;
}

void BM_SequencePart(benchmark::State& state)
{
    Services s;
    double whole = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Rebuilt outside the timing, so each run starts from the shuffled order and not from the
        // last run's result.
        auto part = HolePart(s.services);
        state.ResumeTiming();
        // Measured with Now() as well as by the benchmark, because the ratio below needs the same
        // clock as TrialSeconds.
        const double start = Now();
        CFeatureAvoidSequencer seq(CSequencerSettings{}, s.services);
        benchmark::DoNotOptimize(seq.SequencePart(*part, true, kSections, false, 0));
        whole += Now() - start;
        ++runs;
    }
    auto part = HolePart(s.services);
    CFeatureAvoidSequencer seq(CSequencerSettings{}, s.services);
    const double trial = TrialSeconds(seq, *part, 3);
    state.counters["trials"] = 14 * kSections;
    state.counters["trial_ms"] = trial * 1e3;
    // The mean run over the cost of its 28 trials: a 56 ms run with 1 ms trials gives 2, so half
    // of the run goes on something other than the trials.
    state.counters["ratio"] = whole / runs / (14 * kSections * trial);
}
BENCHMARK(BM_SequencePart)->Unit(benchmark::kMillisecond)->Iterations(3);

// 200 parts on a 96 x 48 sheet: 40 frames with a washer in each hole and a plug in each washer,
// and 80 loose plugs.
struct NestBench {
    // The nest points at the services above it. Members are destroyed in reverse order, so the
    // nest goes first.
    Services s;
    tarnex::nest::CNestServices nestServices;
    std::unique_ptr<CNest> nest;

    NestBench()
    {
        nestServices.PartServices = &s.services;
        nest = std::make_unique<CNest>(nestServices);
        nest->NestParms = std::make_unique<CNestParms>();
        // Adds a square part with a centred square hole, or none when the hole is 0. The area is
        // net of the hole: 36 - 16 = 20 for the frame.
        auto add = [&](const char* name, float w, float hole) {
            auto p = std::make_unique<CPart>(s.services);
            p->Outline = Rect(s.services, 0, 0, w, w, 1);
            p->MaxX = p->MaxY = w;
            if (hole > 0)
                p->Features.AddTail(Rect(s.services, (w - hole) / 2, (w - hole) / 2, hole, hole, 0));
            p->FileName = CString(name);
            p->Area = double(w) * w - double(hole) * hole;
            nest->LoadedParts.AddTail(std::move(p));
        };
        // The sizes nest with 0.25 to spare on each side: the washer of 3.5 in the frame's hole of
        // 4, the plug of 1.5 in the washer's hole of 2.
        add("frame", 6, 4);
        add("washer", 3.5f, 2);
        add("plug", 1.5f, 0);
        auto layout = std::make_unique<CNestLayout>();
        layout->SheetLength = 96;
        layout->SheetWidth = 48;
        int id = 1;
        auto list = [&](const char* name) {
            auto l = std::make_unique<CInstanceList>();
            // The list names its part by the same text as the loaded part's FileName, so the two
            // must match.
            l->Part = CString(name);
            layout->InstanceLists.AddTail(std::move(l));
            // The layout now owns the list; the pointer is for filling it and stays valid after
            // the layout moves into the nest, as the list itself doesn't move.
            return layout->InstanceLists.GetTail();
        };
        CInstanceList* frames = list("frame");
        CInstanceList* washers = list("washer");
        CInstanceList* plugs = list("plug");
        auto place = [&](CInstanceList* l, double x, double y, double size) {
            auto i = std::make_unique<CPartInstance>();
            // One counter serves all three lists, so ids run from 1 to 200 without repeats.
            i->Id = id++;
            i->XMatrix = i->XLoc = x;
            i->YMatrix = i->YLoc = y;
            i->Length = i->Height = size;
            l->Instances.AddTail(std::move(i));
        };
        for (int k = 0; k < 40; ++k) {
            // Ten frames to a row at a pitch of 7: k = 23 is column 3 of row 2, at x = 22 and y =
            // 15. The last frame ends at 70 by 28.
            const double x = 1 + 7.0 * (k % 10), y = 1 + 7.0 * (k / 10);
            place(frames, x, y, 6);
            // The offset is the frame's wall of 1 plus the gap of 0.25. The plug's 2.25 adds the
            // washer's wall of 0.75 and another 0.25.
            place(washers, x + 1.25, y + 1.25, 3.5);
            place(plugs, x + 2.25, y + 2.25, 1.5);
        }
        // Starts at 72, clear of the frames ending at 70, and ends at 91.5 on the sheet of 96.
        for (int k = 0; k < 80; ++k)
            place(plugs, 72 + 2.0 * (k % 10), 1 + 2.0 * (k / 10), 1.5);
        nest->LayoutList.AddTail(std::move(layout));
    }
};

void BM_SequenceNest(benchmark::State& state)
{
    NestBench bench;
    CSequencerSettings settings;
    for (auto _ : state) {
        // A new sequencer for each iteration, its construction timed, but always on the same nest
        // object, which isn't rebuilt in between.
        CFeatureAvoidSequencer seq(settings, bench.s.services);
        seq.SequenceNest(*bench.nest);
    }
    // Written by hand: 40 frames, 40 washers and 120 plugs. It must follow any change to
    // NestBench.
    state.counters["parts"] = 200;
}
BENCHMARK(BM_SequenceNest)->Unit(benchmark::kMillisecond);

// The blocked moves of one cut order of the 500 holes, entered and left at their corners.
void BM_BlockedRapids(benchmark::State& state)
{
    Services s;
    auto part = HolePart(s.services);
    CFeatureAvoidSequencer seq(CSequencerSettings{}, s.services);
    seq.Begin(*part);
    for (auto _ : state)
        benchmark::DoNotOptimize(seq.CountBlockedRapids(true));
    // Counted once more outside the timing, so the result can be set beside that of the GEOS
    // benchmark.
    state.counters["blocked"] = seq.CountBlockedRapids(true);
}
BENCHMARK(BM_BlockedRapids)->Unit(benchmark::kMillisecond);

#ifdef TARNEX_HAVE_GEOS
// The same count with each cut contour as a prepared GEOS line string: a move is blocked when it
// crosses one cut before it.
void BM_BlockedRapidsGeos(benchmark::State& state)
{
    Services s;
    auto part = HolePart(s.services);
    GEOSContextHandle_t ctx = GEOS_init_r();
    std::vector<GEOSGeometry*> rings;
    std::vector<const GEOSPreparedGeometry*> prepared;
    std::vector<std::pair<double, double>> entry;
    for (const CPartFeature* f : part->Features) {
        // One point more than there are vectors, for the start point; each vector then adds its
        // end point. Only end points are used, which is exact for these straight-sided holes.
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, unsigned(f->VectorList.GetCount() + 1), 2);
        GEOSCoordSeq_setXY_r(ctx, seq, 0, f->X, f->Y);
        unsigned k = 1;
        for (const CVector* v : f->VectorList)
            GEOSCoordSeq_setXY_r(ctx, seq, k++, v->X, v->Y);
        // The line string takes ownership of the sequence, so that is not destroyed separately.
        rings.push_back(GEOSGeom_createLineString_r(ctx, seq));
        // A prepared geometry refers to its ring and doesn't own it, so the ring has to live
        // longer.
        prepared.push_back(GEOSPrepare_r(ctx, rings.back()));
        entry.emplace_back(f->Lead.LeadInStartX, f->Lead.LeadInStartY);
    }
    auto count = [&] {
        int blocked = 0;
        // 500 holes make 499 moves. Writing the test as i + 1 also keeps an empty list from
        // wrapping the unsigned size.
        for (size_t i = 0; i + 1 < entry.size(); ++i) {
            GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, 2, 2);
            GEOSCoordSeq_setXY_r(ctx, seq, 0, entry[i].first, entry[i].second);
            GEOSCoordSeq_setXY_r(ctx, seq, 1, entry[i + 1].first, entry[i + 1].second);
            GEOSGeometry* move = GEOSGeom_createLineString_r(ctx, seq);
            // Only contours cut so far can block, hence k up to i. The move starts on contour i,
            // so a plain intersection test would always hit there. The tests return 2 on an error,
            // which the comparison with 1 treats as not blocked, and the break counts a move once
            // however many contours it meets.
            for (size_t k = 0; k <= i; ++k)
                // The contour the move leaves only counts when the move crosses it.
                if ((k == i ? GEOSPreparedCrosses_r(ctx, prepared[k], move)
                            : GEOSPreparedIntersects_r(ctx, prepared[k], move)) == 1) {
                    ++blocked;
                    break;
                }
            GEOSGeom_destroy_r(ctx, move);
        }
        return blocked;
    };
    for (auto _ : state)
        benchmark::DoNotOptimize(count());
    state.counters["blocked"] = count();
    // The prepared geometries go before the rings they refer to, and the context last, since each
    // destroy call needs it.
    for (const auto* p : prepared)
        GEOSPreparedGeom_destroy_r(ctx, p);
    for (auto* g : rings)
        GEOSGeom_destroy_r(ctx, g);
    GEOS_finish_r(ctx);
}
BENCHMARK(BM_BlockedRapidsGeos)->Unit(benchmark::kMillisecond);
#endif

} // namespace
