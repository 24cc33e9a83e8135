#pragma once

// The letters of NC words, by their ASCII codes: a program reads the same whatever the locale.
namespace tarnex::nc {

inline bool NcIsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline char NcUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

} // namespace tarnex::nc
