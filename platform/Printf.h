#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

// printf-style formatting with typed arguments: a conversion takes its argument by its kind, so a
// format text can never read an argument as something it is not. Numbers always use the C locale.
namespace tarnex {

class FormatArg {
public:
    enum class Kind { Int, UInt, Double, Text16, Text8 };

    template <class T, std::enable_if_t<std::is_integral_v<T> && std::is_signed_v<T>, int> = 0>
    FormatArg(T v) : kind_(Kind::Int), i_(v)
    {}
    template <class T,
              std::enable_if_t<std::is_integral_v<T> && !std::is_signed_v<T> && !std::is_same_v<T, bool>, int> = 0>
    FormatArg(T v) : kind_(Kind::UInt), u_(v)
    {}
    FormatArg(bool v) : kind_(Kind::Int), i_(v ? 1 : 0) {}
    FormatArg(char16_t v) : kind_(Kind::UInt), u_(v) {}
    FormatArg(double v) : kind_(Kind::Double), d_(v) {}
    FormatArg(float v) : kind_(Kind::Double), d_(v) {}
    FormatArg(std::u16string_view v) : kind_(Kind::Text16), s16_(v) {}
    FormatArg(const char16_t* v) : kind_(Kind::Text16), s16_(v ? v : u"") {}
    FormatArg(const std::u16string& v) : kind_(Kind::Text16), s16_(v) {}
    FormatArg(std::string_view v) : kind_(Kind::Text8), s8_(v) {}
    FormatArg(const char* v) : kind_(Kind::Text8), s8_(v ? v : "") {}
    FormatArg(const std::string& v) : kind_(Kind::Text8), s8_(v) {}

    Kind kind() const { return kind_; }
    int64_t AsInt() const;
    uint64_t AsUInt() const;
    double AsDouble() const;
    std::u16string AsText() const;
    bool IsText() const { return kind_ == Kind::Text16 || kind_ == Kind::Text8; }

private:
    Kind kind_;
    int64_t i_ = 0;
    uint64_t u_ = 0;
    double d_ = 0;
    std::u16string_view s16_;
    std::string_view s8_;
};

// Supports flags "-+ #0", width, precision, the length letters h l ll L I64 (ignored), and the
// conversions d i u o x X c s S f F e E g G and "%%". A missing argument formats as nothing.
std::u16string FormatPrintf(std::u16string_view format, std::span<const FormatArg> args);

} // namespace tarnex
