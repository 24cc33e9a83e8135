#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

// What a number read from a file must be to be taken: finite, and held by its field. One home for
// the checks that every reader makes, so that a damaged value is refused the same way everywhere
// and never becomes a silent 0, a NaN saved on, or an integer cast that is undefined.
namespace tarnex {

// "nan", "inf" or "infinity" in any case, after blanks and a sign: a value that is not finite,
// written out. Other text that is no number reads as a missing value.
bool SpellsNonFinite(std::string_view text);

// A whole number of a field `Bits` wide, signed or not: the field keeps its low bits, as the
// readers' "%i" always did. Beyond that width it is damage.
template <int Bits> constexpr bool FitsWidth(int64_t v)
{
    static_assert(Bits > 0 && Bits <= 32);
    return v >= -(int64_t(1) << (Bits - 1)) && v <= (int64_t(1) << Bits) - 1;
}

// A real read for a field of type `T` (float or double): finite in that type.
template <class T> constexpr bool FitsReal(double v) { return std::isfinite(v) && std::isfinite(static_cast<T>(v)); }

// A real read into an integer field, truncated toward zero as a C cast does: false, with `out`
// unchanged, when the value is not finite or its whole part lies outside the 32-bit integers
// (where the cast is undefined).
inline bool RealToInt32(double v, int32_t& out)
{
    if (!(v > -2147483649.0 && v < 2147483648.0))
        return false;
    out = static_cast<int32_t>(v);
    return true;
}

} // namespace tarnex
