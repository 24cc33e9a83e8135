/*
 * Turns bytes into text three at a time, 24 bits giving four characters, and back through a bit
 * accumulator that releases a byte whenever eight bits have gathered. ValueOf is the inverse of
 * kAlphabet, so the two must change together.
 */
#include "part/Base64Coder.h"

namespace tarnex::part {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValueOf(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

std::string Base64Encode(const uint8_t* data, size_t size)
{
    std::string out;
    // Rounds up to whole groups: 4 bytes give 6 / 3 * 4 = 8 characters.
    out.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const uint32_t v = (uint32_t(data[i]) << 16) | (uint32_t(data[i + 1]) << 8) | data[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const size_t rest = size - i;
    if (rest > 0) {
        // One byte left gives two characters and "==", two give three and "="; the unused low bits
        // stay zero.
        uint32_t v = uint32_t(data[i]) << 16;
        if (rest == 2)
            v |= uint32_t(data[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

bool Base64Decode(std::string_view text, std::vector<uint8_t>& out)
{
    // A false return can leave the bytes decoded so far in out.
    out.clear();
    uint32_t acc = 0;
    int bits = 0;
    int padding = 0;
    int count = 0;
    for (const char c : text) {
        if (c == ' ' || (c >= 7 && c <= 13))
            continue;
        if (c == '=') {
            ++padding;
            ++count;
            continue;
        }
        const int v = ValueOf(c);
        // After the first "=" only more padding or skipped characters may follow.
        if (v < 0 || padding > 0)
            return false;
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        ++count;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((acc >> bits) & 0xFF));
        }
    }
    return count % 4 == 0 && padding <= 2;
}

} // namespace tarnex::part
