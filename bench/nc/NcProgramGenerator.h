/*
 * Builds the program text as a random walk of the tool: the header puts it at (10, 10), then each
 * pass of the loop adds one motion line and moves the tracked position to its end. That position
 * stays absolute even while the output is incremental, and end points are rounded to the four
 * decimals printed, so text and position do not drift apart. Adding or reordering a random draw
 * changes the blocks that follow for a given seed.
 */
#pragma once

// A plain NC program of seeded lines and arcs, as the benchmarks and comparisons run it: inches,
// coordinates of four decimals, inside the default table limits, arcs by I and J or by R, with
// stretches in incremental mode.
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <string>

namespace tarnex::bench {

inline std::string GenerateNcProgram(int blocks, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto round4 = [](double v) { return std::round(v * 10000.0) / 10000.0; };
    auto inside = [](double x, double y) { return x > 0.5 && x < 143.5 && y > 0.5 && y < 71.5; };
    std::string out = "G90 G20\nG00 X10. Y10.\nF300\n";
    // blocks must not be negative: the cast would turn it into a huge size.
    out.reserve(static_cast<size_t>(blocks) * 40);
    double x = 10, y = 10;
    bool incremental = false;
    char line[160];
    for (int n = 0; n < blocks; ++n) {
        // Counting from 0, the mode first flips before block 499, then every 500 blocks.
        if (n % 500 == 499) {
            incremental = !incremental;
            out += incremental ? "G91\n" : "G90\n";
        }
        const double pick = unit(rng);
        double nx = x, ny = y;
        if (pick < 0.5) {
            nx = round4(x + (unit(rng) - 0.5) * 8);
            ny = round4(y + (unit(rng) - 0.5) * 8);
            if (!inside(nx, ny)) {
                nx = round4(20 + unit(rng) * 100);
                ny = round4(10 + unit(rng) * 50);
            }
            const double ox = incremental ? nx - x : nx, oy = incremental ? ny - y : ny;
            std::snprintf(line, sizeof line, "%s X%.4f Y%.4f\n", pick < 0.1 ? "G00" : "G01", ox, oy);
        } else {
            const bool clockwise = unit(rng) < 0.5;
            const double r = 0.2 + unit(rng) * 3;
            const double a0 = unit(rng) * (2 * std::numbers::pi);
            // Rounded before centre and radius are derived, so both agree with the printed
            // offsets.
            const double i = round4(r * std::cos(a0)), j = round4(r * std::sin(a0));
            const double cx = x + i, cy = y + j;
            const double rr = std::hypot(i, j);
            const double start = std::atan2(-j, -i);
            const double sweep = (0.3 + unit(rng) * 2.5) * (clockwise ? -1 : 1);
            nx = round4(cx + rr * std::cos(start + sweep));
            ny = round4(cy + rr * std::sin(start + sweep));
            if (!inside(nx, ny) || !inside(cx, cy)) {
                nx = round4(20 + unit(rng) * 100);
                ny = round4(10 + unit(rng) * 50);
                const double ox = incremental ? nx - x : nx, oy = incremental ? ny - y : ny;
                std::snprintf(line, sizeof line, "G01 X%.4f Y%.4f\n", ox, oy);
            } else {
                const double ox = incremental ? nx - x : nx, oy = incremental ? ny - y : ny;
                if (pick < 0.8) {
                    std::snprintf(line, sizeof line, "%s X%.4f Y%.4f I%.4f J%.4f\n", clockwise ? "G02" : "G03", ox, oy,
                                  i, j);
                } else {
                    // The short way round by R, so the arc is the one R names.
                    const bool small = std::fabs(sweep) <= std::numbers::pi;
                    std::snprintf(line, sizeof line, "%s X%.4f Y%.4f R%.4f\n", clockwise ? "G02" : "G03", ox, oy,
                                  small ? rr : -rr);
                }
            }
        }
        out += line;
        x = nx;
        y = ny;
    }
    out += "M30\n";
    return out;
}

} // namespace tarnex::bench
