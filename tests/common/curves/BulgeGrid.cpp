// Prints the kernel's bulge arithmetic over a grid of chords and bulges, one arc per line,
// for check_bulge_ezdxf.py to compare with an independent implementation:
//   arc x0 y0 x1 y1 bulge cx cy radius sweep startAngle
//   3p x0 y0 x1 y1 mx my bulge
#include "common/curves/ArcBuild.h"
#include "common/curves/ArcData.h"
#include "common/curves/Bulge.h"

#include <cmath>
#include <cstdio>

using namespace tarnex::curves;

int main()
{
    const Point2 chords[][2] = {
        {{0, 0}, {1, 0}}, {{1, 2}, {-3, 4}}, {{-10, 5}, {10, -5}}, {{0.5, 0.5}, {0.5001, 0.5}}, {{3, -7}, {3, 2}},
    };
    const double bulges[] = {-5, -2.414213562373095, -1, -0.5, -0.1, -0.001, 0.001, 0.1, 0.414213562373095, 1, 2, 5};
    for (const auto& chord : chords) {
        for (const double b : bulges) {
            const BulgeArc arc = BulgeArcMake(chord[0], b, chord[1]);
            Point2 centre;
            double radius = 0;
            double start = 0;
            double sweep = 0;
            if (!BulgeArcInfo(arc, &centre, nullptr, &radius, &start, &sweep, nullptr))
                return 1;
            std::printf("arc %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g\n", chord[0].x, chord[0].y,
                        chord[1].x, chord[1].y, b, centre.x, centre.y, radius, std::fabs(sweep), start);
            // The arc through its own point at t = 0.3 must give the bulge back.
            Point2 mid;
            BulgeArcPointDeriv(arc, 0.3, &mid, nullptr);
            BulgeArc through;
            BulgeArc3P(chord[0], mid, chord[1], &through);
            std::printf("3p %.17g %.17g %.17g %.17g %.17g %.17g %.17g\n", chord[0].x, chord[0].y, chord[1].x,
                        chord[1].y, mid.x, mid.y, through.bulge);
        }
    }
    return 0;
}
