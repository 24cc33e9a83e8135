#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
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

// A number field's range as its record documents it, bounds included. A reader keeps one table of
// them and checks the record once it is read, so that a value no page would accept (a kerf of -1,
// a power of 4294967295 W) is a load error naming the field, not a value taken on.
template <class Record> struct FieldRange {
    const char* name;
    double (*value)(const Record&);
    double low;
    double high;
};

// Inside, bounds included; a float field is inside also when it is the float nearest a bound
// (0.01f lies below 0.01 as a double).
constexpr bool InFieldRange(double v, double low, double high)
{
    return (v >= low && v <= high) ||
           (static_cast<float>(v) >= static_cast<float>(low) && static_cast<float>(v) <= static_cast<float>(high));
}

// "KerfWidth = -1 is outside 0 to 0.5".
std::string OutOfRangeText(const char* name, double value, double low, double high);

// The words for the first field of the table outside its range; empty when every one is inside.
template <class Record> std::string FirstOutOfRange(const Record& record, std::span<const FieldRange<Record>> table)
{
    for (const FieldRange<Record>& row : table) {
        const double v = row.value(record);
        if (!InFieldRange(v, row.low, row.high))
            return OutOfRangeText(row.name, v, row.low, row.high);
    }
    return {};
}

} // namespace tarnex
