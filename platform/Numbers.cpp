/*
 * Converts integers and doubles to text and back with std::to_chars and std::from_chars, and keeps
 * no state between calls. The Format functions write into a stack buffer and copy out the part
 * that was used. The Scan functions read a number at the front of a text and report how far they
 * got, while the Parse functions accept only a text that is a number from end to end. When a
 * reader returns false, the caller's variables keep their old values.
 */
#include "platform/Numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tarnex {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

} // namespace

std::string FormatInt(int64_t value)
{
    // The longest value, "-9223372036854775808", takes 20 characters, so to_chars cannot run out
    // of room and its error code needs no check.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string FormatUInt(uint64_t value)
{
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string FormatHex(uint64_t value, bool upper)
{
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value, 16);
    std::string s(buf, r.ptr);
    // to_chars writes hexadecimal letters in lower case and adds no "0x": 255 gives "ff", or "FF"
    // after this pass.
    if (upper)
        for (char& c : s)
            if (c >= 'a' && c <= 'f')
                c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string FormatFixed(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    // This limit also bounds the text: the largest double has 309 digits before the point, so
    // sign, point and 17 decimals make 328 characters, which fit in the buffer below.
    if (decimals > 17)
        decimals = 17;
    // A value that is not finite can only come from a damaged file; no reader of ours takes "nan" or
    // "inf" (they read as nothing), so it is written as the 0 that reading it back would give.
    if (!std::isfinite(value))
        return "0";
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    std::string s(buf, r.ptr);
    // "-0.000" reads badly and means zero.
    if (!s.empty() && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos)
        s.erase(0, 1);
    return s;
}

std::string FormatTrimmed(double value, int decimals)
{
    std::string s = FormatFixed(value, decimals);
    // Zeros are removed only behind a point, otherwise 100 with no decimals would shrink to "1".
    // With three decimals, 2 goes from "2.000" to "2." and then to "2".
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.')
            s.pop_back();
    }
    if (s == "-0")
        s = "0";
    return s;
}

std::string FormatShortest(double value)
{
    char buf[64];
    // Without a format argument to_chars takes the shorter of fixed and exponent notation, so a
    // large value may come out as "1e+30"; ScanDouble reads both forms.
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

bool ParseInt(std::string_view text, int64_t& value)
{
    // from_chars takes a leading minus but no plus, so the plus is removed first.
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    int64_t v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // The error code covers a missing digit and a value beyond 64 bits; the end pointer catches
    // trailing characters, as in "12a".
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || text.empty())
        return false;
    value = v;
    return true;
}

bool ParseDouble(std::string_view text, double& value)
{
    size_t used = 0;
    double v = 0;
    // ScanDouble skips leading blanks and counts them in `used`, so " 1.5" would pass the length
    // test without the blank check. Reading text[0] comes last because a successful scan proves
    // that the text is not empty.
    if (!ScanDouble(text, v, &used) || used != text.size() || IsBlank(text[0]))
        return false;
    value = v;
    return true;
}

bool ScanInteger(std::string_view text, int64_t& value, size_t* used)
{
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    // The prefix counts only when a hexadecimal digit follows. "0x1F" gives 31, while "0xg" gives
    // 0 with one character used, stopping at the x.
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        const char c = i + 2 < text.size() ? text[i + 2] : '\0';
        const bool hexDigit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (hexDigit) {
            base = 16;
            i += 2;
        }
    }
    // Unsigned, so that the magnitude of the smallest int64_t, one more than the largest, still
    // fits. It also makes from_chars refuse a second sign, as in "--5".
    uint64_t magnitude = 0;
    auto r = std::from_chars(text.data() + i, text.data() + text.size(), magnitude, base);
    if (r.ptr == text.data() + i)
        return false;
    // On overflow from_chars moves past all the digits but leaves magnitude at 0; the maximum
    // makes the clamping below take effect.
    if (r.ec == std::errc::result_out_of_range)
        magnitude = std::numeric_limits<uint64_t>::max();
    // Saturate like the C library does for values beyond the 64-bit range.
    constexpr uint64_t maxPos = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    if (negative)
        value = magnitude > maxPos ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(magnitude);
    else
        value = magnitude > maxPos ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(magnitude);
    // Counted from the start of the text, so blanks, sign and prefix are included: " -12x" gives
    // 4.
    if (used)
        *used = static_cast<size_t>(r.ptr - text.data());
    return true;
}

bool ScanDouble(std::string_view text, double& value, size_t* used)
{
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Only decimal numbers: from_chars would take "inf" and "nan", which no file of ours holds.
    if (i >= text.size() || !((text[i] >= '0' && text[i] <= '9') || text[i] == '.'))
        return false;
    double v = 0;
    auto r = std::from_chars(text.data() + i, text.data() + text.size(), v, std::chars_format::general);
    // A lone "." passes the test above but holds no digit, so it is refused here.
    if (r.ec == std::errc::invalid_argument)
        return false;
    if (r.ec == std::errc::result_out_of_range) {
        // Keep the magnitude's direction: huge stays huge, tiny becomes zero.
        v = std::numeric_limits<double>::infinity();
        std::string_view digits(text.data() + i, static_cast<size_t>(r.ptr - (text.data() + i)));
        auto e = digits.find_first_of("eE");
        if (e != std::string_view::npos && e + 1 < digits.size() && digits[e + 1] == '-')
            v = 0;
    }
    // The sign was taken off before from_chars ran, so it is put back here, for infinity too:
    // "-1e400" gives minus infinity.
    value = negative ? -v : v;
    if (used)
        *used = static_cast<size_t>(r.ptr - text.data());
    return true;
}

} // namespace tarnex
