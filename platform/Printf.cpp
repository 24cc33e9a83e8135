/*
 * Expands a printf-style format into UTF-16 text from typed arguments. FormatPrintf copies literal
 * text and reads each percent sequence into a Spec, then hands it with the next argument to
 * Convert. Convert asks the FormatArg for the value in the form the conversion wants, builds it
 * and has Pad bring it to the width. A mismatch between letter and argument therefore ends in a
 * converted value, zero or empty text. Arguments are taken strictly left to right, one for each
 * conversion other than "%%".
 */
#include "platform/Printf.h"

#include "platform/Numbers.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tarnex {

// Doubles lose their fraction toward zero, so 3.9 gives 3; NaN and infinities give 0. Unsigned
// values above the int64_t range come out negative. Text is not parsed for digits and gives 0.
int64_t FormatArg::AsInt() const
{
    switch (kind_) {
    case Kind::Int:
        return i_;
    case Kind::UInt:
        return static_cast<int64_t>(u_);
    case Kind::Double:
        return std::isfinite(d_) ? static_cast<int64_t>(d_) : 0;
    default:
        return 0;
    }
}

// A negative integer wraps, so -1 becomes 18446744073709551615 and "%x" shows all 64 bits of it,
// whatever length letter the format carries. A negative double gives 0 instead of wrapping.
uint64_t FormatArg::AsUInt() const
{
    switch (kind_) {
    case Kind::Int:
        return static_cast<uint64_t>(i_);
    case Kind::UInt:
        return u_;
    case Kind::Double:
        return std::isfinite(d_) && d_ >= 0 ? static_cast<uint64_t>(d_) : 0;
    default:
        return 0;
    }
}

// Integers beyond 2^53 may be rounded here, since a double cannot hold each of them exactly.
double FormatArg::AsDouble() const
{
    switch (kind_) {
    case Kind::Int:
        return static_cast<double>(i_);
    case Kind::UInt:
        return static_cast<double>(u_);
    case Kind::Double:
        return d_;
    default:
        return 0;
    }
}

// Numbers are accepted too, which lets "%s" print an argument of any kind. The result is an owned
// copy, while the argument itself just views the caller's characters.
std::u16string FormatArg::AsText() const
{
    switch (kind_) {
    case Kind::Text16:
        return std::u16string(s16_);
    case Kind::Text8:
        return Utf8ToUtf16(s8_);
    case Kind::Int:
        return Utf8ToUtf16(FormatInt(i_));
    case Kind::UInt:
        return Utf8ToUtf16(FormatUInt(u_));
    case Kind::Double:
        return Utf8ToUtf16(FormatShortest(d_));
    }
    return {};
}

namespace {

struct Spec {
    bool left = false, plus = false, space = false, alt = false, zero = false;
    int width = 0;
    // -1 means that no precision was given; 0 is a real precision, as in "%.0f" or a bare ".".
    int precision = -1;
    char conv = 0;
};

std::string FloatText(double v, const Spec& spec)
{
    // Six digits is printf's default when the format names no precision.
    const int prec = spec.precision < 0 ? 6 : spec.precision;
    if (std::isnan(v))
        return "nan";
    if (std::isinf(v))
        return v < 0 ? "-inf" : "inf";
    std::chars_format fmt = std::chars_format::fixed;
    switch (spec.conv) {
    case 'e':
    case 'E':
        fmt = std::chars_format::scientific;
        break;
    case 'g':
    case 'G':
        fmt = std::chars_format::general;
        break;
    default:
        break;
    }
    char buf[512];
    // In the general style a precision of 0 counts as 1, as in C, because it is a number of
    // significant digits.
    auto r = std::to_chars(buf, buf + sizeof buf, v, fmt, (fmt == std::chars_format::general && prec == 0) ? 1 : prec);
    std::string s(buf, r.ptr);
    if (spec.conv == 'E' || spec.conv == 'G')
        for (char& c : s)
            if (c == 'e')
                c = 'E';
    return s;
}

// Width is a minimum counted in UTF-16 units: a longer body is returned whole, which also keeps
// the fill subtraction below from wrapping. Left alignment is tested first and so overrides zero
// fill.
std::u16string Pad(std::u16string body, const Spec& spec, bool numeric)
{
    if (static_cast<int>(body.size()) >= spec.width)
        return body;
    const size_t fill = static_cast<size_t>(spec.width) - body.size();
    if (spec.left)
        return body + std::u16string(fill, u' ');
    if (spec.zero && numeric) {
        // Zeros go between the sign or hex prefix and the digits. "-42" at width 6 has a fill of 3
        // inserted at index 1, giving "-00042"; "0x1f" at width 8 becomes "0x00001f".
        size_t signEnd = 0;
        if (!body.empty() && (body[0] == u'-' || body[0] == u'+' || body[0] == u' '))
            signEnd = 1;
        if (body.size() > signEnd + 1 && body[signEnd] == u'0' &&
            (body[signEnd + 1] == u'x' || body[signEnd + 1] == u'X'))
            signEnd += 2;
        body.insert(signEnd, fill, u'0');
        return body;
    }
    return std::u16string(fill, u' ') + body;
}

std::u16string Convert(const Spec& spec, const FormatArg* arg)
{
    // A missing argument yields nothing at all, not even blanks for the width.
    if (!arg)
        return {};
    std::string text;
    switch (spec.conv) {
    case 'd':
    case 'i': {
        const int64_t v = arg->AsInt();
        // The magnitude is taken in unsigned arithmetic because the lowest int64_t has no positive
        // counterpart; it comes out as 9223372036854775808.
        text = FormatUInt(v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v));
        // Precision is a minimum digit count and the sign is added afterwards, so it does not
        // count: "%.4d" of -42 goes from "42" to "0042" to "-0042".
        if (spec.precision >= 0 && static_cast<int>(text.size()) < spec.precision)
            text.insert(0, static_cast<size_t>(spec.precision) - text.size(), '0');
        if (v < 0)
            text.insert(0, 1, '-');
        else if (spec.plus)
            text.insert(0, 1, '+');
        else if (spec.space)
            text.insert(0, 1, ' ');
        break;
    }
    case 'u':
    case 'x':
    case 'X':
    case 'o': {
        const uint64_t v = arg->AsUInt();
        if (spec.conv == 'u')
            text = FormatUInt(v);
        else if (spec.conv == 'o') {
            // 22 octal digits are enough for 64 bits, so the buffer has room to spare.
            char buf[32];
            auto r = std::to_chars(buf, buf + sizeof buf, v, 8);
            text.assign(buf, r.ptr);
        } else {
            text = FormatHex(v, spec.conv == 'X');
        }
        if (spec.precision >= 0 && static_cast<int>(text.size()) < spec.precision)
            text.insert(0, static_cast<size_t>(spec.precision) - text.size(), '0');
        // The prefix follows the precision zeros, so "%#.4x" of 31 gives "0x001f". Zero gets no
        // prefix.
        if (spec.alt && v != 0 && spec.conv != 'u')
            text.insert(0, spec.conv == 'o' ? "0" : (spec.conv == 'x' ? "0x" : "0X"));
        break;
    }
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G': {
        const double v = arg->AsDouble();
        text = FloatText(v, spec);
        // The sign bit is tested instead of v < 0 because negative zero already carries a '-' in
        // its text. "nan" is written without a sign whatever its sign bit, so it may take a plus
        // or blank.
        if (!std::signbit(v) || text == "nan") {
            if (spec.plus)
                text.insert(0, 1, '+');
            else if (spec.space)
                text.insert(0, 1, ' ');
        }
        break;
    }
    case 'c': {
        // Text gives its first UTF-16 unit; empty text gives just the padding.
        if (arg->IsText())
            return Pad(arg->AsText().substr(0, 1), spec, false);
        // A number is taken as a character code and cut to 16 bits: 65 prints "A".
        return Pad(std::u16string(1, static_cast<char16_t>(arg->AsUInt())), spec, false);
    }
    case 's':
    case 'S': {
        std::u16string s = arg->AsText();
        // For text, precision is a maximum: "%.3s" of "abcdef" gives "abc". The cut comes before
        // padding, so the width applies to the shortened text.
        if (spec.precision >= 0 && static_cast<int>(s.size()) > spec.precision)
            s.resize(static_cast<size_t>(spec.precision));
        return Pad(std::move(s), spec, false);
    }
    // An unknown letter prints nothing, though FormatPrintf has already used up an argument for
    // it.
    default:
        return {};
    }
    return Pad(Utf8ToUtf16(text), spec, true);
}

} // namespace

std::u16string FormatPrintf(std::u16string_view format, std::span<const FormatArg> args)
{
    std::u16string out;
    size_t next = 0;
    size_t i = 0;
    while (i < format.size()) {
        const char16_t c = format[i];
        if (c != u'%') {
            out.push_back(c);
            ++i;
            continue;
        }
        ++i;
        if (i < format.size() && format[i] == u'%') {
            out.push_back(u'%');
            ++i;
            continue;
        }
        Spec spec;
        // Flags are read before the width, so the 0 in "%08d" is a flag, while in "%10d" the 1
        // ends the flags and the 0 belongs to the width.
        for (; i < format.size(); ++i) {
            const char16_t f = format[i];
            if (f == u'-')
                spec.left = true;
            else if (f == u'+')
                spec.plus = true;
            else if (f == u' ')
                spec.space = true;
            else if (f == u'#')
                spec.alt = true;
            else if (f == u'0')
                spec.zero = true;
            else
                break;
        }
        while (i < format.size() && format[i] >= u'0' && format[i] <= u'9') {
            // Clamping at each digit keeps the sum from overflowing: the largest value before the
            // clamp is 4096 * 10 + 9.
            spec.width = std::min(spec.width * 10 + (format[i] - u'0'), 4096);
            ++i;
        }
        if (i < format.size() && format[i] == u'.') {
            ++i;
            spec.precision = 0;
            while (i < format.size() && format[i] >= u'0' && format[i] <= u'9') {
                spec.precision = std::min(spec.precision * 10 + (format[i] - u'0'), 4096);
                ++i;
            }
        }
        // Length letters are skipped without effect because the argument already knows its own
        // kind and size.
        while (i < format.size()) {
            const char16_t l = format[i];
            if (l == u'h' || l == u'l' || l == u'L' || l == u'z' || l == u'j' || l == u't') {
                ++i;
                continue;
            }
            if (l == u'I' && format.substr(i, 3) == u"I64") {
                i += 3;
                continue;
            }
            break;
        }
        // A format that ends inside a conversion drops the unfinished sequence and keeps the text
        // built so far.
        if (i >= format.size())
            break;
        // Characters beyond ASCII become 0, since plain narrowing could turn them into a valid
        // letter: U+0164 would end up as 'd'.
        spec.conv = static_cast<char>(format[i] < 0x80 ? format[i] : 0);
        ++i;
        const FormatArg* arg = next < args.size() ? &args[next] : nullptr;
        // Counts on even past the last argument; the bounds test above then keeps giving null.
        ++next;
        out += Convert(spec, arg);
    }
    return out;
}

} // namespace tarnex
