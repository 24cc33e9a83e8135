// Prints random arcs through three points with samples of each arc and of its reversal, one line
// per sample: "p0 pm p1 | x y z". check_curve3.py tests the samples against the circle through the
// three points, worked out on its own.
#include "common/curves/Curve3.h"

#include <cstdio>
#include <random>

using namespace tarnex::curves;

int main()
{
    std::mt19937_64 rng(20261217);
    std::uniform_real_distribution<double> coord(-20.0, 20.0);
    auto point = [&] { return Point3{coord(rng), coord(rng), coord(rng)}; };
    for (int i = 0; i < 200; ++i) {
        const Point3 p0 = point(), pm = point(), p1 = point();
        Curve3Ptr arc = Curve3MakeArc3P(p0, pm, p1);
        if (!arc)
            continue;
        BulgeArc3 back;
        Arc3Reverse(*Curve3ArcData(arc.get()), &back);
        Curve3Ptr reversed = Curve3MakeArcBulgeVector(back.p0, back.p1, back.w);
        for (const Curve3* c : {arc.get(), reversed.get()})
            for (int k = 0; k <= 8; ++k) {
                Point3 s;
                if (!Curve3Sample(c, 2.0 * k / 8, &s))
                    return 1;
                std::printf("%.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g | %.17g %.17g %.17g\n", p0.x, p0.y,
                            p0.z, pm.x, pm.y, pm.z, p1.x, p1.y, p1.z, s.x, s.y, s.z);
            }
    }
    return 0;
}
