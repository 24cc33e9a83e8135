#include "platform/TextEncoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace tarnex {
namespace {

// Windows-1252 0x80..0x9F; 0 marks the five unassigned bytes, which map to themselves.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

constexpr std::array<char16_t, 256> MakeCp1252()
{
    std::array<char16_t, 256> table{};
    for (size_t b = 0; b < 256; ++b)
        table[b] = b >= 0x80 && b < 0xA0 && kCp1252High[b - 0x80] != 0 ? kCp1252High[b - 0x80] : char16_t(b);
    return table;
}

constexpr std::array<char16_t, 256> kCp1252 = MakeCp1252();

// Decodes one UTF-8 sequence at `i`; returns false for an invalid one and advances past it.
bool NextUtf8(std::string_view s, size_t& i, char32_t& cp)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        cp = b0;
        ++i;
        return true;
    }
    int extra;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        ++i;
        return false;
    }
    if (i + extra >= s.size()) {
        ++i;
        return false;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return false;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += extra + 1;
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return false;
    return true;
}

} // namespace

// Both conversions write through a pointer into a string sized for the longest result and cut it
// to length at the end: the files' text passes through them whole, and a call per character
// costs more than the conversion in an unoptimised build.
std::u16string Utf8ToUtf16(std::string_view utf8)
{
    // A UTF-8 byte never makes more than one UTF-16 unit: a pair of units takes four bytes.
    std::u16string out(utf8.size(), u'\0');
    char16_t* p = out.data();
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        // Eight ASCII bytes with one test: most of a file's text is ASCII.
        while (n - i >= 8) {
            uint64_t w;
            std::memcpy(&w, utf8.data() + i, sizeof w);
            if ((w & 0x8080808080808080ull) != 0)
                break;
            for (int k = 0; k < 8; ++k)
                p[k] = static_cast<unsigned char>(utf8.data()[i + k]);
            p += 8;
            i += 8;
        }
        if (i == n)
            break;
        char32_t cp = 0;
        if (!NextUtf8(utf8, i, cp)) {
            *p++ = 0xFFFD;
        } else if (cp < 0x10000) {
            *p++ = static_cast<char16_t>(cp);
        } else {
            cp -= 0x10000;
            *p++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *p++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        }
    }
    out.resize(static_cast<size_t>(p - out.data()));
    return out;
}

size_t Utf8BytesForUnits(std::string_view utf8, size_t units)
{
    size_t i = 0;
    size_t decoded = 0;
    while (i < utf8.size() && decoded < units) {
        char32_t cp = 0;
        decoded += (NextUtf8(utf8, i, cp) && cp >= 0x10000) ? 2 : 1;
    }
    return i;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    // At most three bytes a unit: a pair of units makes four.
    std::string out(text.size() * 3, '\0');
    char* p = out.data();
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        // Four ASCII units with one test, as above.
        while (n - i >= 4) {
            uint64_t w;
            std::memcpy(&w, text.data() + i, sizeof w);
            if ((w & 0xFF80FF80FF80FF80ull) != 0)
                break;
            for (int k = 0; k < 4; ++k)
                p[k] = static_cast<char>(text.data()[i + k]);
            p += 4;
            i += 4;
        }
        if (i == n)
            break;
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            *p++ = static_cast<char>(cp);
        } else if (cp < 0x800) {
            *p++ = static_cast<char>(0xC0 | (cp >> 6));
            *p++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            *p++ = static_cast<char>(0xE0 | (cp >> 12));
            *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            *p++ = static_cast<char>(0xF0 | (cp >> 18));
            *p++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    out.resize(static_cast<size_t>(p - out.data()));
    return out;
}

bool IsValidUtf8(std::string_view bytes)
{
    size_t i = 0;
    while (i < bytes.size()) {
        char32_t cp = 0;
        if (!NextUtf8(bytes, i, cp))
            return false;
    }
    return true;
}

bool IsAscii(std::string_view bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

std::u16string DecodeWindows1252(std::string_view bytes)
{
    // One unit a byte from a table, through a buffer on the stack: a string made at its length is
    // filled a unit at a time first, and the tests for each byte cost more than the decoding.
    std::u16string out;
    out.reserve(bytes.size());
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    char16_t buffer[256];
    for (size_t i = 0; i < bytes.size();) {
        const size_t m = std::min(bytes.size() - i, std::size(buffer));
        for (size_t k = 0; k < m; ++k)
            buffer[k] = kCp1252[b[i + k]];
        out.append(buffer, m);
        i += m;
    }
    return out;
}

std::string EncodeWindows1252(std::u16string_view text, char replacement, bool* lossy)
{
    std::string out;
    out.reserve(text.size());
    bool lost = false;
    for (char16_t ch : text) {
        if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) {
            out.push_back(static_cast<char>(ch));
            continue;
        }
        int found = -1;
        for (int k = 0; k < 32; ++k) {
            const char16_t mapped = kCp1252High[k] != 0 ? kCp1252High[k] : static_cast<char16_t>(0x80 + k);
            if (mapped == ch) {
                found = k;
                break;
            }
        }
        if (found >= 0) {
            out.push_back(static_cast<char>(0x80 + found));
        } else {
            out.push_back(replacement);
            lost = true;
        }
    }
    if (lossy)
        *lossy = lost;
    return out;
}

std::u16string DecodeUtf16LE(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                            (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return out;
}

std::string EncodeUtf16LE(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (char16_t ch : text) {
        out.push_back(static_cast<char>(ch & 0xFF));
        out.push_back(static_cast<char>(ch >> 8));
    }
    return out;
}

} // namespace tarnex
