// Writes seeded random clearance cases with the sequencer's answers, one a line, for the shapely
// check beside it: "buffer;x y x y ...;sx sy ex ey;answer". Each case is one cut hole (a jittered
// polygon) and a move, with and without a buffer zone.

#include "partedit/sequencing/FeatureAvoidSequencer.h"

#include "SequencingFixtures.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

using namespace seq_test;
using namespace tarnex::sequencing;

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 2000;
    std::mt19937 rng(argc > 2 ? unsigned(std::atoi(argv[2])) : 30u);
    std::uniform_real_distribution<double> u(0, 1);
    Services s;
    for (int c = 0; c < count; ++c) {
        CPart part(s.services);
        auto hole = std::make_unique<CPartFeature>();
        const int n = 3 + int(u(rng) * 6);
        const double phase = u(rng) * 6.283;
        std::vector<std::pair<float, float>> pts;
        for (int k = 0; k < n; ++k) {
            const double a = phase + 6.283185307 * k / n, r = 0.5 + 1.5 * u(rng);
            pts.emplace_back(float(5 + r * std::cos(a)), float(5 + r * std::sin(a)));
        }
        hole->X = hole->Lead.LeadInStartX = pts[0].first;
        hole->Y = hole->Lead.LeadInStartY = pts[0].second;
        for (int k = 1; k <= n; ++k)
            hole->VectorList.AddTail(Line(pts[size_t(k % n)].first, pts[size_t(k % n)].second));
        Finish(*hole, s.services);
        hole->Area = 1;
        part.Features.AddTail(std::move(hole));
        // Where the move starts from, far away: the side paths skip it and still see the hole.
        part.Features.AddTail(Rect(s.services, 50, 50, 1, 1));
        CSequencerSettings settings;
        settings.BufferZone = c % 2 ? 0.25f : 0;
        CFeatureAvoidSequencer seq(settings, s.services);
        seq.Begin(part);
        const CRapidPath path{10 * u(rng), 10 * u(rng), 10 * u(rng), 10 * u(rng)};
        const int answer = seq.TestPathClearance(path, 1, false);
        std::printf("%.3f;", double(settings.BufferZone));
        for (const auto& p : pts)
            std::printf("%.9g %.9g ", double(p.first), double(p.second));
        std::printf(";%.17g %.17g %.17g %.17g;%d\n", path.StartX, path.StartY, path.EndX, path.EndY, answer);
    }
    return 0;
}
