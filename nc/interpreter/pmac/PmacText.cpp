#include "nc/interpreter/pmac/PmacText.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace tarnex::nc {

bool CPmacText::Append(std::string_view text)
{
    if (text.size() > static_cast<size_t>(kCapacity - length_))
        return false;
    std::memcpy(buffer_ + length_, text.data(), text.size());
    length_ += static_cast<int>(text.size());
    return true;
}

bool CPmacText::Insert(int position, std::string_view text)
{
    const int n = static_cast<int>(text.size());
    if (position < 0 || position > length_ || n > kCapacity - length_)
        return false;
    std::memmove(buffer_ + position + n, buffer_ + position, static_cast<size_t>(length_ - position));
    std::memcpy(buffer_ + position, text.data(), text.size());
    length_ += n;
    return true;
}

bool CPmacText::AppendInt(std::string_view word, long value)
{
    // The word and the digits go straight into the buffer; a long has at most 20 characters.
    char* const begin = buffer_ + length_;
    char* const end = buffer_ + kCapacity;
    if (word.size() > static_cast<size_t>(end - begin))
        return false;
    std::memcpy(begin, word.data(), word.size());
    const auto result = std::to_chars(begin + word.size(), end, value);
    if (result.ec != std::errc())
        return false;
    length_ = static_cast<int>(result.ptr - buffer_);
    return true;
}

namespace {

// The word's text of `value` with `decimals` decimals when one multiplication settles its
// rounding: the scaled value is then far below 2^53 with an error under 2^-16, so unless its
// fraction lies near one half the nearest whole number is the one the exact value rounds to. The
// text is written as the word wants it, trailing zeros and point gone and a zero without its
// sign. Returns the end, or nullptr where the caller has to use the exact conversion.
char* WordDigits(char* out, double value, int decimals)
{
    static constexpr double kScale[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    if (decimals < 0 || decimals > 6 || !(std::abs(value) < 1e5))
        return nullptr;
    const double scaled = std::abs(value) * kScale[decimals];
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::abs(fraction - 0.5) < 1e-3)
        return nullptr;
    auto units = static_cast<unsigned long long>(whole) + (fraction > 0.5 ? 1 : 0);
    if (units == 0) {
        *out++ = '0';
        return out;
    }
    if (value < 0)
        *out++ = '-';
    // The digits from the last one back, two at a time, at least one before the point.
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";
    char digits[24];
    int n = 0;
    while (units >= 100) {
        const auto pair = static_cast<size_t>(units % 100) * 2;
        units /= 100;
        digits[n++] = kPairs[pair + 1];
        digits[n++] = kPairs[pair];
    }
    if (units >= 10) {
        digits[n++] = kPairs[units * 2 + 1];
        digits[n++] = kPairs[units * 2];
    } else {
        digits[n++] = static_cast<char>('0' + units);
    }
    while (n <= decimals)
        digits[n++] = '0';
    // Trailing zeros of the decimals are left out.
    int last = 0, kept = decimals;
    while (kept > 0 && digits[last] == '0') {
        ++last;
        --kept;
    }
    const int point = decimals;
    for (int i = n - 1; i >= point; --i)
        *out++ = digits[i];
    if (kept > 0) {
        *out++ = '.';
        for (int i = point - 1; i >= last; --i)
            *out++ = digits[i];
    }
    return out;
}

} // namespace

bool CPmacText::AppendNumber(char letter, double value, int decimals)
{
    // Fixed notation rounds exactly as the C library's "%.*f" does.
    char digits[400];
    digits[0] = letter;
    if (const char* end = WordDigits(digits + 1, value, decimals))
        return Append(std::string_view(digits, static_cast<size_t>(end - digits)));
    const auto result = std::to_chars(digits + 1, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return false;
    char* end = result.ptr;
    // A value that rounds to zero is written without its sign.
    char* first = digits + 1;
    bool zero = *first == '-';
    for (const char* c = first + 1; zero && c < end; ++c)
        zero = *c == '0' || *c == '.';
    if (zero) {
        std::memmove(first, first + 1, static_cast<size_t>(end - first - 1));
        --end;
    }
    if (decimals > 0) {
        while (end > digits + 1 && end[-1] == '0')
            --end;
        if (end[-1] == '.')
            --end;
    }
    return Append(std::string_view(digits, static_cast<size_t>(end - digits)));
}

} // namespace tarnex::nc
