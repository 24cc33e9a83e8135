#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

// The interpreter, the translation and the plot take the angle and the distance of the same point from the same
// centre many times for each move: when it is read ahead, planned, checked, written and timed.
// These remember the latest results by the exact bits of their arguments, so a repeat is a look-up
// that returns the very value the library gives.
namespace tarnex::nc {

namespace detail {

struct Remembered {
    std::uint64_t a = 0, b = 0;
    double value = 0; // the empty entries stand for (0, 0), whose angle and distance are 0
};

template <typename F> double Remember(Remembered (&memo)[64], double a, double b, F f)
{
    const auto ua = std::bit_cast<std::uint64_t>(a);
    const auto ub = std::bit_cast<std::uint64_t>(b);
    Remembered& r = memo[((ua * 0x9E3779B97F4A7C15ull) ^ (ub * 0xC2B2AE3D27D4EB4Full)) >> 58];
    if (r.a != ua || r.b != ub)
        r = {ua, ub, f(a, b)};
    return r.value;
}

} // namespace detail

inline double Atan2(double y, double x)
{
    thread_local detail::Remembered memo[64];
    return detail::Remember(memo, y, x, [](double p, double q) { return std::atan2(p, q); });
}

inline double Hypot(double x, double y)
{
    thread_local detail::Remembered memo[64];
    return detail::Remember(memo, x, y, [](double p, double q) { return std::hypot(p, q); });
}

} // namespace tarnex::nc
