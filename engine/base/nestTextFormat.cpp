/*
 * Turns printf-style message texts and typed arguments into finished strings. nestParseConversions
 * walks a text and has parseOne describe each conversion by its position, its argument kind and a
 * C format rebuilt for the types nestArg stores. nestArgumentFormat and nestTextFitsArguments need
 * only the kinds, while nestFormatParsed also uses the positions to copy the literal text in
 * between. A value of the right kind goes to appendPlain first and falls back to formatOne, which
 * hands the rebuilt format, not the message text, to snprintf.
 */
#include "engine/base/nestTextFormat.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace zorafit {

namespace {

bool isFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Up to two digits: wider fields would only make the fixed-size texts overflow sooner.
std::size_t takeDigits(std::string_view text, std::size_t pos, std::string& cFormat)
{
    std::size_t n = 0;
    // A third digit is still taken so that the caller can tell "12" (answer 2) from "123" (answer
    // 3) and refuse the latter. The position is passed by value, so the caller must advance its
    // own.
    while (pos < text.size() && isDigit(text[pos]) && n < 3) {
        cFormat += text[pos++];
        ++n;
    }
    return n;
}

bool parseOne(std::string_view text, std::size_t pos, nestConversion& out)
{
    out.begin = pos;
    std::string cFormat = "%";
    ++pos;
    while (pos < text.size() && isFlag(text[pos])) cFormat += text[pos++];
    // A leading zero was already consumed as a flag: "%05d" has the flag 0 and the width 5. A '*'
    // is not a digit and ends in the refusal below.
    std::size_t width = takeDigits(text, pos, cFormat);
    if (width > 2) return false;
    pos += width;
    if (pos < text.size() && text[pos] == '.') {
        cFormat += text[pos++];
        // No digits after the point is accepted and means precision 0, as in printf.
        std::size_t digits = takeDigits(text, pos, cFormat);
        if (digits > 2) return false;
        pos += digits;
    }
    bool longModifier = false;
    // The modifier is dropped from the rebuilt format, so "%lf" becomes "%f". Only one is taken:
    // the second 'l' of "%lld" reaches the switch and is refused.
    if (pos < text.size() && text[pos] == 'l') {
        longModifier = true;
        ++pos;
    }
    if (pos >= text.size()) return false;
    char c = text[pos++];
    switch (c) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
        out.kind = nestArgKind::integer;
        // Integer arguments are held as long long, so the length is set to match whatever the text
        // said: "%5d" and "%5ld" both become "%5lld".
        cFormat += "ll";
        break;
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
        out.kind = nestArgKind::real;
        break;
    case 's':
        // "%ls" would make printf expect wide characters, while text arguments are plain char.
        if (longModifier) return false;
        out.kind = nestArgKind::text;
        break;
    default:
        return false;
    }
    cFormat += c;
    // The comparison is with the rebuilt format, so a single flag, width or precision leaves plain
    // at 0.
    if (cFormat == "%lld" || cFormat == "%lli") out.plain = 'd';
    else if (cFormat == "%f") out.plain = 'f';
    else if (cFormat == "%s") out.plain = 's';
    out.cFormat = std::move(cFormat);
    out.end = pos;
    return true;
}

const char* kindFormat(nestArgKind kind)
{
    switch (kind) {
    case nestArgKind::integer:
        return "%d";
    case nestArgKind::real:
        // parseOne reads "%lf" back as a real, so a format built from these strings can be given
        // to nestTextFitsArguments.
        return "%lf";
    case nestArgKind::text:
        return "%s";
    }
    return "";
}

template <class Value> std::string formatValue(const std::string& cFormat, Value value)
{
    // The first call only measures. The second may write one character more than the string's
    // size, because the terminator falls on the string's own closing null.
    int n = std::snprintf(nullptr, 0, cFormat.c_str(), value);
    if (n <= 0) return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    std::snprintf(out.data(), out.size() + 1, cFormat.c_str(), value);
    return out;
}

// A conversion without flags, width or precision: %d and %i, %f and %s. to_chars writes what
// printf writes for these in the C locale, without a second pass to measure; every stored copy's
// progress text takes some.
bool appendPlain(const nestConversion& conv, const nestArg& arg, std::string& out)
{
    // Large enough for the longest result: the greatest double in fixed form has 309 digits, and
    // sign, point and six decimals bring it to 317 characters.
    char buffer[400];
    std::to_chars_result written{};
    if (conv.plain == 'd') {
        written = std::to_chars(buffer, buffer + sizeof buffer, arg.integer());
    } else if (conv.plain == 'f') {
        written = std::to_chars(buffer, buffer + sizeof buffer, arg.real(), std::chars_format::fixed, 6);
    } else if (conv.plain == 's' && conv.kind == nestArgKind::text) {
        const std::string_view text = arg.text();
        // Stops at the first null character, as the %s in formatOne does, so both routes give the
        // same text.
        out.append(text.substr(0, text.find('\0')));
        return true;
    } else {
        return false;
    }
    if (written.ec != std::errc()) return false;
    out.append(buffer, written.ptr);
    return true;
}

std::string formatOne(const nestConversion& conv, const nestArg& arg)
{
    switch (conv.kind) {
    case nestArgKind::integer: {
        // The last character is the conversion letter. The unsigned ones need an unsigned
        // argument, so -1 under %x prints as sixteen f's.
        char c = conv.cFormat.back();
        if (c == 'u' || c == 'x' || c == 'X')
            return formatValue(conv.cFormat, static_cast<unsigned long long>(arg.integer()));
        return formatValue(conv.cFormat, arg.integer());
    }
    case nestArgKind::real:
        return formatValue(conv.cFormat, arg.real());
    case nestArgKind::text: {
        // The view need not end in a null character, which %s relies on, so a terminated copy is
        // made.
        std::string value(arg.text());
        return formatValue(conv.cFormat, value.c_str());
    }
    }
    return {};
}

} // namespace

bool nestParseConversions(std::string_view text, std::vector<nestConversion>& out)
{
    out.clear();
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (text[pos] != '%') continue;
        if (pos + 1 < text.size() && text[pos + 1] == '%') {
            ++pos;
            continue;
        }
        nestConversion conv;
        // On a refusal out still holds the conversions found before the bad one, so callers must
        // go by the answer. A lone '%' at the end, as in "100%", is refused too.
        if (!parseOne(text, pos, conv)) return false;
        // One less than the end, because the loop's own increment adds it back.
        pos = conv.end - 1;
        out.push_back(std::move(conv));
    }
    return true;
}

std::string nestArgumentFormat(std::string_view text)
{
    std::vector<nestConversion> convs;
    if (!nestParseConversions(text, convs)) return {};
    std::string format;
    for (const nestConversion& conv : convs) {
        // "Part %s: %5.2f" gives "%s %lf": widths, precisions and literal text are left out.
        if (!format.empty()) format += ' ';
        format += kindFormat(conv.kind);
    }
    return format;
}

bool nestTextFitsArguments(std::string_view text, std::string_view argumentFormat)
{
    std::vector<nestConversion> textConvs;
    std::vector<nestConversion> formatConvs;
    if (!nestParseConversions(text, textConvs) || !nestParseConversions(argumentFormat, formatConvs)) return false;
    if (textConvs.size() != formatConvs.size()) return false;
    for (std::size_t i = 0; i < textConvs.size(); ++i)
        if (textConvs[i].kind != formatConvs[i].kind) return false;
    return true;
}

std::string nestFormatText(std::string_view format, std::span<const nestArg> args, std::size_t maxLength)
{
    std::vector<nestConversion> convs;
    const bool parsed = nestParseConversions(format, convs);
    return nestFormatParsed(format, parsed, convs, args, maxLength);
}

// The conversions must come from this same format, since their begin and end are offsets into it.
// For example, "%d%% of %s" with 50 and "A" gives "50% of A".
std::string nestFormatParsed(std::string_view format, bool parsed, std::span<const nestConversion> convs,
                             std::span<const nestArg> args, std::size_t maxLength)
{
    std::string out;
    std::size_t pos = 0;
    std::size_t next = 0;
    out.reserve(format.size() + 32);
    // The text up to end as it stands, each "%%" written as one '%'.
    auto appendLiteral = [&](std::size_t end) {
        while (pos < end) {
            const std::size_t percent = format.find('%', pos);
            if (percent == std::string_view::npos || percent >= end) {
                out.append(format.substr(pos, end - pos));
                pos = end;
                return;
            }
            out.append(format.substr(pos, percent + 1 - pos));
            pos = percent + 1;
            if (pos < end && format[pos] == '%') ++pos;
        }
    };
    if (parsed) {
        for (const nestConversion& conv : convs) {
            appendLiteral(conv.begin);
            if (next < args.size() && args[next].kind() == conv.kind) {
                if (!appendPlain(conv, args[next], out)) out += formatOne(conv, args[next]);
            } else {
                out.append(format.substr(conv.begin, conv.end - conv.begin));
            }
            // The argument is used up even when its kind did not match, so later conversions keep
            // their own: "%d of %s" with "A" and "B" gives "%d of B".
            ++next;
            pos = conv.end;
        }
    }
    if (parsed) appendLiteral(format.size());
    else out.append(format.substr(pos));
    if (out.size() > maxLength) out.resize(maxLength);
    return out;
}

} // namespace zorafit
