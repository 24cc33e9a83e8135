/*
 * Converts between numbers and text without consulting the process locale. The parsers take a
 * number off the front of a view and return the characters used, so a caller steps through a list
 * by removing that many each time. Zero means no number, and the output argument then keeps its
 * old value. The formatter walks a printf-like pattern and takes its arguments in order from a
 * typed list, so a mismatch gives an empty field and not undefined behaviour.
 */
#include "engine/io/text/ioNumber.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace zorafit {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t skipSpace(std::string_view text, std::size_t i)
{
    while (i < text.size() && isSpace(text[i])) ++i;
    return i;
}

} // namespace

std::size_t ioParseDouble(std::string_view text, double& value)
{
    std::size_t i = skipSpace(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // from_chars takes no '+' and would read "inf" and "nan", which no file of ours holds.
    if (i >= text.size() || !(isDigit(text[i]) || (text[i] == '.' && i + 1 < text.size() && isDigit(text[i + 1]))))
        return 0;
    double v = 0.0;
    const char* first = text.data() + i;
    auto [end, ec] = std::from_chars(first, text.data() + text.size(), v, std::chars_format::general);
    // from_chars leaves v alone here but still sets end past the number, so only the replacement
    // value has to be chosen.
    if (ec == std::errc::result_out_of_range) {
        // As strtod: overflow gives the infinity of the sign, underflow zero.
        v = std::numeric_limits<double>::infinity();
        // The exponent after the digits picks the case: "1e-400" becomes 0.0 and "1e400" stays
        // infinite.
        std::size_t j = i;
        while (j < text.size() && (isDigit(text[j]) || text[j] == '.')) ++j;
        if (j < text.size() && (text[j] == 'e' || text[j] == 'E')) {
            std::size_t k = j + 1;
            if (k < text.size() && text[k] == '-') v = 0.0;
        }
    } else if (ec != std::errc()) {
        return 0;
    }
    value = negative ? -v : v;
    // White space and sign count too: "-2.5 7" returns 4, leaving " 7" for the next call.
    return static_cast<std::size_t>(end - text.data());
}

std::size_t ioParseInt(std::string_view text, int& value)
{
    std::size_t i = skipSpace(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || !isDigit(text[i])) return 0;
    long long v = 0;
    std::size_t j = i;
    while (j < text.size() && isDigit(text[j])) {
        v = v * 10 + (text[j] - '0');
        // Checked after each digit, so v can't overflow however many follow. The limit is one
        // above the largest int because the sign comes later: "-2147483648" must pass here, while
        // the same digits without the minus are refused below.
        if (v > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return 0;
        ++j;
    }
    if (negative) v = -v;
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min()) return 0;
    value = static_cast<int>(v);
    return j;
}

bool ioFieldDouble(std::string_view field, double& value)
{
    double v = 0.0;
    const std::size_t n = ioParseDouble(field, v);
    // "12.5 " is accepted, "12.5mm" and an empty field are not.
    if (n == 0 || skipSpace(field, n) != field.size()) return false;
    value = v;
    return true;
}

std::string ioFormat(std::string_view format, std::initializer_list<ioArg> args)
{
    std::string out;
    out.reserve(format.size() + 16);
    auto arg = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        ++i;
        bool left = false;
        while (i < format.size() && format[i] == '-') {
            left = true;
            ++i;
        }
        int width = 0;
        while (i < format.size() && isDigit(format[i])) width = width * 10 + (format[i++] - '0');
        // -1 means no precision was given and becomes six decimals below; a point without digits
        // means none.
        int precision = -1;
        if (i < format.size() && format[i] == '.') {
            precision = 0;
            ++i;
            while (i < format.size() && isDigit(format[i])) precision = precision * 10 + (format[i++] - '0');
        }
        while (i < format.size() && (format[i] == 'l' || format[i] == 'h')) ++i;
        // A pattern that ends inside a conversion stops here, and the text built so far is
        // returned.
        if (i >= format.size()) break;
        const char conversion = format[i];
        std::string field;
        // Each conversion takes one argument whatever its kind, so a mismatch doesn't shift the
        // later ones.
        const ioArg* a = arg != args.end() ? &*arg++ : nullptr;
        if (conversion == 'd') {
            if (a && std::holds_alternative<int>(*a)) field = std::to_string(std::get<int>(*a));
        } else if (conversion == 'f') {
            if (a && std::holds_alternative<double>(*a)) {
                const double v = std::get<double>(*a);
                char buffer[400];
                if (std::isnan(v)) {
                    field = std::signbit(v) ? "-nan" : "nan";
                } else if (std::isinf(v)) {
                    field = v < 0 ? "-inf" : "inf";
                } else {
                    auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed,
                                           precision < 0 ? 6 : precision);
                    field.assign(buffer, r.ptr);
                }
            }
        } else if (conversion == 's') {
            if (a && std::holds_alternative<std::string_view>(*a)) field = std::string(std::get<std::string_view>(*a));
        }
        // The width is a minimum, and a longer field is written whole: "%5.2lf" with 3.14159 gives
        // "3.14" with one space in front.
        if (static_cast<int>(field.size()) < width) {
            const std::string pad(static_cast<std::size_t>(width) - field.size(), ' ');
            field = left ? field + pad : pad + field;
        }
        out += field;
    }
    return out;
}

} // namespace zorafit
