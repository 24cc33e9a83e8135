#pragma once

// The large drawing of the drawing window's benchmarks: 100,000 entities on eight layers from a
// fixed seed, as dxf_read_bench.py makes its file (a quarter each lines, arcs, circles and closed
// lightweight polylines with bulges, over 1000 x 1000 units), as DXF text.

#include <cstdio>
#include <random>
#include <string>

namespace tarnex::bench {

inline constexpr int kDrawingEntities = 100000;

inline std::string GenerateDxf(unsigned seed)
{
    std::mt19937 rng(seed);
    const auto uniform = [&rng](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    std::string dxf = "0\nSECTION\n2\nENTITIES\n";
    char buffer[256];
    const auto add = [&dxf, &buffer](const char* format, auto... values) {
        std::snprintf(buffer, sizeof buffer, format, values...);
        dxf += buffer;
    };
    for (int i = 0; i < kDrawingEntities; ++i) {
        const double x = uniform(0, 1000), y = uniform(0, 1000);
        const int layer = i % 8;
        switch (i % 4) {
        case 0:
            add("0\nLINE\n8\nL%d\n10\n%.6f\n20\n%.6f\n11\n%.6f\n21\n%.6f\n", layer, x, y, x + uniform(-20, 20),
                y + uniform(-20, 20));
            break;
        case 1:
            add("0\nARC\n8\nL%d\n10\n%.6f\n20\n%.6f\n40\n%.6f\n50\n%.6f\n51\n%.6f\n", layer, x, y, uniform(1, 30),
                uniform(0, 360), uniform(0, 360));
            break;
        case 2:
            add("0\nCIRCLE\n8\nL%d\n10\n%.6f\n20\n%.6f\n40\n%.6f\n", layer, x, y, uniform(1, 30));
            break;
        default:
            add("0\nLWPOLYLINE\n8\nL%d\n90\n4\n70\n1\n", layer);
            for (int k = 0; k < 4; ++k) {
                const double bulge = std::uniform_int_distribution<int>(0, 2)(rng) == 2 ? 0.3 : 0.0;
                add("10\n%.6f\n20\n%.6f\n42\n%.6f\n", x + uniform(-10, 10), y + uniform(-10, 10), bulge);
            }
            break;
        }
    }
    dxf += "0\nENDSEC\n0\nEOF\n";
    return dxf;
}

} // namespace tarnex::bench
