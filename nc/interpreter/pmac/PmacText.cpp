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
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    const int before = length_;
    if (Append(word) && Append(std::string_view(digits, static_cast<size_t>(result.ptr - digits))))
        return true;
    length_ = before;
    return false;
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
    int kept = decimals;
    while (kept > 0 && units % 10 == 0) {
        units /= 10;
        --kept;
    }
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + units % 10);
        units /= 10;
    } while (units != 0 || n <= kept);
    for (int i = n - 1; i >= kept; --i)
        *out++ = digits[i];
    if (kept > 0) {
        *out++ = '.';
        for (int i = kept - 1; i >= 0; --i)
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
