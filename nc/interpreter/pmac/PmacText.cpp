#include "nc/interpreter/pmac/PmacText.h"

#include <charconv>
#include <cstring>

namespace tarnex::nc {

bool CPmacText::Append(std::string_view text) { return Insert(length_, text); }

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

bool CPmacText::AppendNumber(char letter, double value, int decimals)
{
    // Fixed notation rounds exactly as the C library's "%.*f" does.
    char digits[400];
    digits[0] = letter;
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
