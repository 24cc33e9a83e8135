#pragma once

// Typed message formatting: a message text's conversions are checked against the arguments'
// kinds, so that a text from a message file can never read an argument the caller did not pass.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorafit {

enum class nestArgKind { integer, real, text };

// One argument of a message: an integer, a real or a text. A text is only viewed, so an argument
// lives no longer than the call it is passed to.
class nestArg {
public:
    nestArg(int value) : kind_(nestArgKind::integer), integer_(value) {}
    nestArg(long value) : kind_(nestArgKind::integer), integer_(value) {}
    nestArg(long long value) : kind_(nestArgKind::integer), integer_(value) {}
    nestArg(double value) : kind_(nestArgKind::real), real_(value) {}
    nestArg(const char* value) : kind_(nestArgKind::text), text_(value ? value : "") {}
    nestArg(std::string_view value) : kind_(nestArgKind::text), text_(value) {}
    nestArg(const std::string& value) : kind_(nestArgKind::text), text_(value) {}

    nestArgKind kind() const { return kind_; }
    long long integer() const { return integer_; }
    double real() const { return real_; }
    std::string_view text() const { return text_; }

private:
    nestArgKind kind_;
    long long integer_ = 0;
    double real_ = 0.0;
    std::string_view text_;
};

// One conversion of a text: where it stands and what kind of argument it takes.
struct nestConversion {
    std::size_t begin = 0; // index of the '%'
    std::size_t end = 0;   // one past the conversion character
    nestArgKind kind = nestArgKind::integer;
    std::string cFormat; // the conversion rewritten for the argument's C type
    // A conversion without flags, width or precision (%d or %i, %f, %s), which is written without
    // printf; 0 for the others.
    char plain = 0;
};

// The conversions of a text in order; false when a '%' starts no conversion this formatter knows
// (only flags, widths and precisions of up to two digits, an optional 'l' and d i u x X f F e E g G s).
bool nestParseConversions(std::string_view text, std::vector<nestConversion>& out);

// The argument kinds a text takes, written as an argument format such as "%s %d %lf";
// empty for a text without conversions or one that does not parse.
std::string nestArgumentFormat(std::string_view text);

// True when the text parses and takes exactly the kinds, in order, that the argument format names.
bool nestTextFitsArguments(std::string_view text, std::string_view argumentFormat);

// The text with its conversions filled from the arguments, cut to at most maxLength characters.
// A conversion without an argument of its kind is written as it stands.
std::string nestFormatText(std::string_view format, std::span<const nestArg> args, std::size_t maxLength);
// The same with the format's conversions parsed beforehand by nestParseConversions, whose answer
// parsed is; for texts formatted again and again.
std::string nestFormatParsed(std::string_view format, bool parsed, std::span<const nestConversion> convs,
                             std::span<const nestArg> args, std::size_t maxLength);

} // namespace zorafit
