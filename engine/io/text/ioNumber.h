#pragma once

// Numbers of the engine's text files, read and written without the C locale: the bytes are those
// of the classic "%d", "%lf" and "%.Nlf" conversions whatever the process locale says.

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace zorafit {

// Reads a decimal number at the start of text the way "%lf" does: leading white space, an
// optional sign, digits with a point and an exponent. Returns the characters taken, 0 when no
// number stands there (value untouched).
std::size_t ioParseDouble(std::string_view text, double& value);
// The same for "%d": white space, a sign, decimal digits; a number beyond the int range is none.
std::size_t ioParseInt(std::string_view text, int& value);

// A whole field as a number: true only when nothing but the number (and white space) is there.
bool ioFieldDouble(std::string_view field, double& value);

// One argument of ioFormat.
using ioArg = std::variant<int, double, std::string_view>;

// printf-like formatting of the conversions the result files use: %d, %s, %lf, %f and %c-free
// forms with flags '-', width and precision ("%5.2lf", "%-15s", "%6.5lf"), and %%. An argument of
// the wrong kind or a missing one writes nothing for its conversion.
std::string ioFormat(std::string_view format, std::initializer_list<ioArg> args);

} // namespace zorafit
