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

// The longest text of WordDigits with its letter: a sign, six whole digits, the point and six
// decimals.
constexpr int kShortNumberText = 16;

// The two digits of every number below 100.
constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                          "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                          "8081828384858687888990919293949596979899";

// The decimal digits of `v`, at least one.
char* WholeDigits(char* out, unsigned long long v)
{
    // From the last digit back, two at a time.
    char digits[20];
    int n = 0;
    while (v >= 100) {
        const auto pair = static_cast<size_t>(v % 100) * 2;
        v /= 100;
        digits[n++] = kPairs[pair + 1];
        digits[n++] = kPairs[pair];
    }
    if (v >= 10) {
        digits[n++] = kPairs[v * 2 + 1];
        digits[n++] = kPairs[v * 2];
    } else {
        digits[n++] = static_cast<char>('0' + v);
    }
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

// The word's text of `value` with `decimals` decimals when one multiplication settles its
// rounding: the scaled value is then far below 2^53 with an error under 2^-16, so unless its
// fraction lies near one half the nearest whole number is the one the exact value rounds to. The
// text is written as the word wants it, trailing zeros and point gone and a zero without its
// sign. Returns the end, or nullptr where the caller has to use the exact conversion.
char* WordDigits(char* out, double value, int decimals)
{
    static constexpr double kScale[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    static constexpr unsigned long long kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    if (decimals < 0 || decimals > 6 || !(std::abs(value) < 1e5))
        return nullptr;
    const double scaled = std::abs(value) * kScale[decimals];
    // Below 2^63 and not negative: the conversion cuts to the floor.
    const auto cut = static_cast<unsigned long long>(scaled);
    const auto whole = static_cast<double>(cut);
    const double fraction = scaled - whole;
    if (std::abs(fraction - 0.5) < 1e-3)
        return nullptr;
    const auto units = cut + (fraction > 0.5 ? 1 : 0);
    if (units == 0) {
        *out++ = '0';
        return out;
    }
    if (value < 0)
        *out++ = '-';
    const unsigned long long power = kPowers[decimals];
    out = WholeDigits(out, units / power);
    // Trailing zeros of the decimals are left out.
    unsigned long long part = units % power;
    int kept = decimals;
    while (kept > 0 && part % 10 == 0) {
        part /= 10;
        --kept;
    }
    if (kept > 0) {
        *out++ = '.';
        // The kept decimals from the last one back, two at a time.
        char* const stop = out + kept;
        char* w = stop;
        while (w - out >= 2) {
            const auto pair = static_cast<size_t>(part % 100) * 2;
            part /= 100;
            *--w = kPairs[pair + 1];
            *--w = kPairs[pair];
        }
        if (w > out)
            *--w = static_cast<char>('0' + part % 10);
        out = stop;
    }
    return out;
}

} // namespace

bool CPmacText::AppendNumber(char letter, double value, int decimals)
{
    // Where the buffer has room for the longest short text (the letter, a sign, six whole digits,
    // the point and six decimals), the short text goes straight into it.
    if (kCapacity - length_ >= kShortNumberText) {
        char* const begin = buffer_ + length_;
        *begin = letter;
        if (const char* end = WordDigits(begin + 1, value, decimals)) {
            length_ = static_cast<int>(end - buffer_);
            return true;
        }
    }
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
