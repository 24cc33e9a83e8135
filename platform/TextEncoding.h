#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Conversions between the program's UTF-16 text and the byte encodings that files use:
// Windows-1252 for 8-bit text, UTF-16LE for wide text, UTF-8 on Linux.
namespace tarnex {

std::u16string Utf8ToUtf16(std::string_view utf8); // invalid sequences become U+FFFD
std::string Utf16ToUtf8(std::u16string_view text); // unpaired surrogates become U+FFFD
bool IsValidUtf8(std::string_view bytes);
// How many leading bytes of `utf8` Utf8ToUtf16 turns into the first `units` UTF-16 units; all of
// them when the text is shorter. Maps a place in decoded text back to the file.
size_t Utf8BytesForUnits(std::string_view utf8, size_t units);
bool IsAscii(std::string_view bytes);

std::u16string DecodeWindows1252(std::string_view bytes);
// Characters that Windows-1252 lacks become `replacement`; `lossy` tells whether any did.
std::string EncodeWindows1252(std::u16string_view text, char replacement = '?', bool* lossy = nullptr);

std::u16string DecodeUtf16LE(std::string_view bytes); // an odd last byte is dropped
std::string EncodeUtf16LE(std::u16string_view text);

} // namespace tarnex
