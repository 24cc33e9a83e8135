#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Every number that goes into or comes out of a file passes through here: the conversions are
// std::to_chars and std::from_chars, which never look at the user's locale.
namespace tarnex {

std::string FormatInt(int64_t value);
std::string FormatUInt(uint64_t value);
std::string FormatHex(uint64_t value, bool upper = false);
// Fixed notation with `decimals` digits after the point (0 to 17).
std::string FormatFixed(double value, int decimals);
// Fixed notation, then trailing zeros and a bare trailing point removed ("1.5", "2", "0").
std::string FormatTrimmed(double value, int decimals);
// Shortest text that reads back as the same double.
std::string FormatShortest(double value);

// The whole text must be a number (no blanks, no trailing characters).
bool ParseInt(std::string_view text, int64_t& value);
bool ParseDouble(std::string_view text, double& value);

// Reads a leading integer like the C scanf "%i" does, after optional blanks and a sign, with
// "0x" for hexadecimal; digits after a leading zero stay decimal, so "010" is ten.
// Returns false when no digit was read; `used` gets the characters consumed.
bool ScanInteger(std::string_view text, int64_t& value, size_t* used = nullptr);
// Reads a leading decimal number after optional blanks ("12.5abc" gives 12.5).
// Returns false when the text does not start with a number.
bool ScanDouble(std::string_view text, double& value, size_t* used = nullptr);

} // namespace tarnex
