#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Base64 with the standard alphabet and "=" padding, without line breaks.
namespace tarnex::part {

std::string Base64Encode(const uint8_t* data, size_t size);
inline std::string Base64Encode(const std::vector<uint8_t>& bytes) { return Base64Encode(bytes.data(), bytes.size()); }
// Skips blanks and control characters 7 to 13; false on any other character outside the alphabet
// or on a cut-off group.
bool Base64Decode(std::string_view text, std::vector<uint8_t>& out);

} // namespace tarnex::part
