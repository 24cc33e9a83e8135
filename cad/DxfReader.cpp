#include "cad/DxfReader.h"

#include "cad/CadFile.h"
#include "common/curves/ArcBuild.h"
#include "common/curves/CurveBuild.h"
#include "common/curves/CurveMeasure.h"
#include "platform/RoundedPi.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <span>
#include <type_traits>

namespace tarnex::cad {
using namespace tarnex::curves;

namespace {

constexpr char kBinarySentinel[] = "AutoCAD Binary DXF\r\n\x1a";
constexpr size_t kSentinelSize = 22;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Nesting of inserts and halving of fitted curves are bounded here, and the entities a file may
// walk by the settings, so that a damaged or hostile file ends in reasonable time.
constexpr int kMaxInsertDepth = 32;
constexpr int kMaxFitDepth = 15;
constexpr int kMaxArrayCount = 4096;

constexpr bool IsDoubleCode(int c)
{
    return (c >= 10 && c <= 59) || (c >= 110 && c <= 149) || (c >= 210 && c <= 239) || (c >= 460 && c <= 469) ||
           (c >= 1010 && c <= 1059);
}
constexpr bool IsInt16Code(int c)
{
    return (c >= 60 && c <= 79) || (c >= 170 && c <= 179) || (c >= 270 && c <= 289) || (c >= 370 && c <= 389) ||
           (c >= 400 && c <= 409) || (c >= 1060 && c <= 1070);
}
constexpr bool IsInt32Code(int c)
{
    return (c >= 90 && c <= 99) || (c >= 420 && c <= 429) || (c >= 440 && c <= 459) || c == 1071;
}
constexpr bool IsInt64Code(int c) { return c >= 160 && c <= 169; }
constexpr bool IsBoolCode(int c) { return c >= 290 && c <= 299; }
constexpr bool IsBinaryChunkCode(int c) { return (c >= 310 && c <= 319) || c == 1004; }
// What a group's value is, by its code. Every group of a file asks this, so the ranges are looked
// up in a table made once; a code outside it holds text. The kinds of numbers come last.
enum class ValueKind : uint8_t { text, chunk, real, int16, int32, int64, boolean };
constexpr int kFirstCode = -5, kLastCode = 1071;
constexpr auto kValueKinds = [] {
    std::array<ValueKind, kLastCode - kFirstCode + 1> table{};
    for (int c = kFirstCode; c <= kLastCode; ++c)
        table[size_t(c - kFirstCode)] = IsDoubleCode(c)        ? ValueKind::real
                                        : IsInt16Code(c)       ? ValueKind::int16
                                        : IsInt32Code(c)       ? ValueKind::int32
                                        : IsInt64Code(c)       ? ValueKind::int64
                                        : IsBoolCode(c)        ? ValueKind::boolean
                                        : IsBinaryChunkCode(c) ? ValueKind::chunk
                                                               : ValueKind::text;
    return table;
}();
ValueKind KindOf(int c)
{
    return c >= kFirstCode && c <= kLastCode ? kValueKinds[size_t(c - kFirstCode)] : ValueKind::text;
}
bool IsNumericCode(int c) { return KindOf(c) > ValueKind::chunk; }

// The end of the line at `p`: its newline, or `end`. DXF lines are short, so they are looked
// through eight bytes a turn here rather than by a library call each.
const char* FindNewline(const char* p, const char* end)
{
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
        while (end - p >= 8) {
            uint64_t v;
            std::memcpy(&v, p, 8);
            v ^= kOnes * '\n';
            // The lowest byte that was a newline is the lowest one marked.
            if (const uint64_t marks = (v - kOnes) & ~v & kHighs)
                return p + (std::countr_zero(marks) >> 3);
            p += 8;
        }
    }
    while (p != end && *p != '\n')
        ++p;
    return p;
}

// Eight decimal digits at `p` added to `value`; false, with nothing added, when one of the eight
// bytes is no digit.
bool EightDigits(const char* p, uint64_t& value)
{
    if constexpr (std::endian::native != std::endian::little)
        return false;
    uint64_t v;
    std::memcpy(&v, p, 8);
    if (((v + 0x4646464646464646ull) | (v - 0x3030303030303030ull)) & 0x8080808080808080ull)
        return false;
    v -= 0x3030303030303030ull;
    v = v * 10 + (v >> 8); // pairs of digits
    v = (((v & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
         (((v >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
        32;
    value = value * 100000000 + uint32_t(v);
    return true;
}

// N bytes at `p` as the little-endian number they are in a binary file, whatever the machine: one
// copy where it is little-endian too.
template <size_t N> uint64_t LittleEndian(const unsigned char* p)
{
    uint64_t v = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&v, p, N);
    } else {
        for (size_t i = 0; i < N; ++i)
            v |= uint64_t(p[i]) << (8 * i);
    }
    return v;
}

// Whether long double arithmetic carries its 64 bits here, as the processor does; an emulator
// may round it to a double's (valgrind does), and then the extended quotient is not exact enough.
bool ExtendedArithmetic()
{
    static const bool wide = [] {
        volatile long double one = 1.0L;
        volatile long double tiny = std::ldexp(1.0L, -60);
        return (one + tiny) - one != 0.0L;
    }();
    return wide;
}

// A decimal of at most nineteen digits without an exponent, the usual number of a drawing, read
// as its digits over a power of ten: both are exact, so the one division rounds as the general
// parse does, to the nearest. Anything else is left to the general parse (null).
const char* ParseShortDecimal(const char* p, const char* end, double& out)
{
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const bool negative = p != end && *p == '-';
    if (negative)
        ++p;
    uint64_t digits = 0;
    int count = 0, fraction = 0;
    // Eight digits a turn while they fit in the 19 a whole number holds, then one at a time.
    auto run = [&]() {
        while (end - p >= 8 && count <= 11 && EightDigits(p, digits)) {
            p += 8;
            count += 8;
        }
        for (; p != end && *p >= '0' && *p <= '9'; ++p, ++count)
            digits = digits * 10 + uint64_t(*p - '0');
    };
    run();
    if (p != end && *p == '.') {
        ++p;
        const int before = count;
        run();
        fraction = count - before;
    }
    if (count == 0 || count > 19 || fraction > 22 || (p != end && (*p == 'e' || *p == 'E')))
        return nullptr;
    double value = 0;
    if (digits <= (uint64_t(1) << 53)) {
        value = double(digits) / kPow10[fraction];
    } else {
        // Sixteen to nineteen digits, as most writers give a double: exact in the 64 bits of the
        // extended type, whose quotient rounds to a double as the exact one does unless it fell
        // on a midpoint between two doubles, which is left to the general parse.
        if constexpr (std::numeric_limits<long double>::digits != 64 || std::endian::native != std::endian::little)
            return nullptr;
        if (!ExtendedArithmetic())
            return nullptr;
        const long double wide = static_cast<long double>(digits) / static_cast<long double>(kPow10[fraction]);
        uint64_t mantissa;
        std::memcpy(&mantissa, &wide, sizeof mantissa);
        if ((mantissa & 0x7FF) == 0x400)
            return nullptr;
        value = double(wide);
    }
    out = negative ? -value : value;
    return p;
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool ParseNumber(std::string_view text, double& out)
{
    const std::string_view s = Trim(text);
    if (s.empty())
        return false;
    const char* first = s.data() + (s.front() == '+' ? 1 : 0);
    const auto [end, ec] = std::from_chars(first, s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

} // namespace

CDxfTokenizer::CDxfTokenizer(std::string_view bytes) : data_(bytes)
{
    if (bytes.size() >= kSentinelSize && std::memcmp(bytes.data(), kBinarySentinel, kSentinelSize - 1) == 0 &&
        bytes[kSentinelSize - 1] == 0) {
        binary_ = true;
        pos_ = kSentinelSize;
        // The first group is (0, "SECTION"): a second zero byte means two-byte codes.
        shortCodes_ = bytes.size() > pos_ + 1 && bytes[pos_ + 1] != 0;
    }
}

std::string CDxfTokenizer::Where() const
{
    return binary_ ? "byte " + std::to_string(pos_) : "line " + std::to_string(line_);
}

void CDxfTokenizer::StoppedAt(CFileResult& result) const
{
    if (binary_)
        result.offset = int64_t(pos_);
    else
        result.line = int(line_);
}

bool CDxfTokenizer::Next(DxfGroup& group) { return binary_ ? NextBinary(group) : NextAscii(group); }

bool CDxfTokenizer::ReadLine(std::string_view& line)
{
    if (pos_ >= data_.size())
        return false;
    const char* begin = data_.data() + pos_;
    const char* end = data_.data() + data_.size();
    const char* nl = FindNewline(begin, end);
    line = std::string_view(begin, size_t(nl - begin));
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    pos_ = nl == end ? data_.size() : size_t(nl - data_.data()) + 1;
    ++line_;
    return true;
}

bool CDxfTokenizer::ReadPlainCode(int& code)
{
    const char* begin = data_.data() + pos_;
    const char* end = data_.data() + data_.size();
    const char* p = begin;
    while (p != end && *p == ' ')
        ++p;
    const char* digits = p;
    int value = 0;
    if (end - p >= 6) {
        // Codes have one to four digits: read unrolled, the line end after them checked below.
        auto digit = [](char c) { return unsigned(static_cast<unsigned char>(c)) - '0'; };
        for (int i = 0; i < 4 && digit(*p) <= 9; ++i)
            value = value * 10 + int(digit(*p++));
        if (digit(*p) <= 9)
            return false;
    } else {
        while (p != end && p - digits < 5 && *p >= '0' && *p <= '9')
            value = value * 10 + (*p++ - '0');
    }
    if (p == digits || p == end || value > kLastCode)
        return false;
    if (*p == '\r' && p + 1 != end)
        ++p;
    if (*p != '\n')
        return false;
    code = value;
    pos_ = size_t(p + 1 - data_.data());
    ++line_;
    return true;
}

bool CDxfTokenizer::ReadPlainNumber(double& number)
{
    const char* p = data_.data() + pos_;
    const char* end = data_.data() + data_.size();
    while (p != end && (*p == ' ' || *p == '\t'))
        ++p;
    if (p != end && *p == '+')
        ++p;
    const char* last = ParseShortDecimal(p, end, number);
    if (!last) {
        const auto [stop, ec] = std::from_chars(p, end, number);
        if (ec != std::errc())
            return false;
        last = stop;
    }
    p = last;
    while (p != end && (*p == ' ' || *p == '\t' || *p == '\r'))
        ++p;
    if (p != end && *p != '\n')
        return false;
    pos_ = p == end ? data_.size() : size_t(p + 1 - data_.data());
    ++line_;
    return true;
}

bool CDxfTokenizer::ReadCode(int& code)
{
    std::string_view codeLine;
    if (!ReadLine(codeLine))
        return false;
    // Codes are whole numbers, read as such; a code written with a fraction of zero is read too.
    size_t i = 0;
    while (i < codeLine.size() && codeLine[i] == ' ')
        ++i;
    const size_t digits = i;
    while (i < codeLine.size() && i - digits < 5 && codeLine[i] >= '0' && codeLine[i] <= '9')
        code = code * 10 + (codeLine[i++] - '0');
    const bool plain = i > digits && i == codeLine.size();
    const std::string_view trimmed = plain ? codeLine : Trim(codeLine);
    const char* first = trimmed.data() + (!trimmed.empty() && trimmed.front() == '+' ? 1 : 0);
    const auto [end, ec] = plain ? std::from_chars_result{trimmed.data() + trimmed.size(), std::errc()}
                                 : std::from_chars(first, trimmed.data() + trimmed.size(), code);
    if (ec != std::errc() || end != trimmed.data() + trimmed.size() || trimmed.empty()) {
        double real = 0;
        if (!ParseNumber(codeLine, real) || real != std::floor(real) || real < -5 || real > 1071) {
            error_ = "invalid group code at " + Where();
            return false;
        }
        code = int(real);
    }
    if (code < -5 || code > 1071) {
        error_ = "invalid group code at " + Where();
        return false;
    }
    return true;
}

bool CDxfTokenizer::NextAscii(DxfGroup& g)
{
    if (pos_ >= data_.size())
        return false;
    int code = 0;
    if (!ReadPlainCode(code) && !ReadCode(code))
        return false;
    if (pos_ >= data_.size()) {
        error_ = "missing value at " + Where();
        return false;
    }
    g.code = code;
    // Numbers are kept as numbers only; nothing reads their text.
    if (IsNumericCode(g.code)) {
        g.text = {};
        const bool read = numbersWanted_ && ReadPlainNumber(g.number);
        g.numeric = read && std::isfinite(g.number);
        std::string_view skipped;
        if (!read)
            ReadLine(skipped);
    } else {
        ReadLine(g.text);
        g.numeric = false;
    }
    if (!g.numeric)
        g.number = std::numeric_limits<double>::quiet_NaN();
    return true;
}

bool CDxfTokenizer::NextBinary(DxfGroup& g)
{
    const size_t size = data_.size();
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data_.data());
    auto need = [&](size_t n) {
        if (size - pos_ < n) {
            error_ = "unexpected end at " + Where();
            return false;
        }
        return true;
    };
    auto little = [&]<size_t N>(std::integral_constant<size_t, N>) {
        const uint64_t v = LittleEndian<N>(bytes + pos_);
        pos_ += N;
        return v;
    };
    using Two = std::integral_constant<size_t, 2>;
    using Four = std::integral_constant<size_t, 4>;
    using Eight = std::integral_constant<size_t, 8>;
    if (pos_ >= size)
        return false;
    int code = 0;
    if (shortCodes_) {
        code = bytes[pos_++];
        if (code == 255) {
            if (!need(2))
                return false;
            code = int(little(Two{}));
        }
    } else {
        if (!need(2))
            return false;
        code = int(little(Two{}));
    }
    g.code = code;
    g.text = {};
    g.numeric = false;
    g.number = std::numeric_limits<double>::quiet_NaN();
    const ValueKind kind = KindOf(code);
    if (kind == ValueKind::text) {
        const void* zero = std::memchr(bytes + pos_, 0, size - pos_);
        if (!zero) {
            error_ = "unterminated string at " + Where();
            return false;
        }
        const size_t at = size_t(static_cast<const unsigned char*>(zero) - bytes);
        g.text = data_.substr(pos_, at - pos_);
        pos_ = at + 1;
        return true;
    }
    if (kind == ValueKind::real) {
        if (!need(8))
            return false;
        const uint64_t bits = little(Eight{});
        double d;
        std::memcpy(&d, &bits, 8);
        g.number = d;
        g.numeric = std::isfinite(d);
    } else if (kind == ValueKind::int16) {
        if (!need(2))
            return false;
        g.number = double(int16_t(uint16_t(little(Two{}))));
        g.numeric = true;
    } else if (kind == ValueKind::int32) {
        if (!need(4))
            return false;
        g.number = double(int32_t(uint32_t(little(Four{}))));
        g.numeric = true;
    } else if (kind == ValueKind::int64) {
        if (!need(8))
            return false;
        g.number = double(int64_t(little(Eight{})));
        g.numeric = true;
    } else if (kind == ValueKind::boolean) {
        if (!need(1))
            return false;
        g.number = bytes[pos_++];
        g.numeric = true;
    } else {
        if (!need(1))
            return false;
        const size_t n = bytes[pos_++];
        if (!need(n))
            return false;
        pos_ += n;
    }
    return true;
}

// Text handling -------------------------------------------------------------------------------

std::string NarrowDxfText(std::string_view raw, bool utf8)
{
    const std::u16string wide = utf8 ? Utf8ToUtf16(raw) : DecodeWindows1252(raw);
    std::u16string out;
    out.reserve(wide.size());
    auto hex = [](char16_t c) -> int {
        if (c >= u'0' && c <= u'9')
            return c - u'0';
        if (c >= u'a' && c <= u'f')
            return c - u'a' + 10;
        if (c >= u'A' && c <= u'F')
            return c - u'A' + 10;
        return -1;
    };
    for (size_t i = 0; i < wide.size(); ++i) {
        if (wide[i] == u'\\' && i + 6 < wide.size() + 0 && (wide[i + 1] == u'U' || wide[i + 1] == u'u') &&
            wide[i + 2] == u'+') {
            int v = 0, n = 0;
            while (n < 4 && i + 3 + n < wide.size() && hex(wide[i + 3 + n]) >= 0)
                v = v * 16 + hex(wide[i + 3 + n++]);
            if (n == 4) {
                out.push_back(char16_t(v));
                i += 6;
                continue;
            }
        }
        out.push_back(wide[i]);
    }
    return EncodeWindows1252(out, '.');
}

std::string CleanTextCodes(std::string_view s)
{
    std::string out;
    for (size_t i = 0; i < s.size() && out.size() < 2047; ++i) {
        if (s[i] == '%' && i + 2 < s.size() && s[i + 1] == '%') {
            i += 2;
            continue;
        }
        out.push_back(s[i]);
    }
    return out;
}

std::vector<std::string> SplitMText(std::string_view s)
{
    std::vector<std::string> lines(1);
    auto skipTo = [&](size_t& i, char stop) {
        const size_t e = s.find(stop, i);
        i = e == std::string_view::npos ? s.size() : e;
    };
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '{' || c == '}')
            continue;
        if (c == '%' && i + 2 < s.size() && s[i + 1] == '%') {
            const char k = char(std::toupper(static_cast<unsigned char>(s[i + 2])));
            lines.back().push_back(k == 'D' ? char(0xB0) : k == 'P' ? char(0xB1) : k == 'C' ? char(0xD8) : s[i + 2]);
            i += 2;
            continue;
        }
        if (c != '\\' || i + 1 >= s.size()) {
            lines.back().push_back(c);
            continue;
        }
        const char k = s[++i];
        switch (k) {
        case 'P':
        case 'p':
        case 'X':
            lines.emplace_back();
            break;
        case '~':
            lines.back().push_back(' ');
            break;
        case '\\':
        case '{':
        case '}':
            lines.back().push_back(k);
            break;
        case 'L':
        case 'l':
        case 'O':
        case 'o':
        case 'K':
        case 'k':
            break;
        case 'S': {
            // A stacked fraction "\Sa^b;" reads "a/b".
            size_t e = s.find(';', i + 1);
            if (e == std::string_view::npos)
                e = s.size();
            for (size_t j = i + 1; j < e; ++j)
                lines.back().push_back(s[j] == '^' || s[j] == '#' ? '/' : s[j]);
            i = e;
            break;
        }
        default:
            // \A \C \H \Q \T \W \f \F and others carry a value up to ";".
            skipTo(i, ';');
            break;
        }
    }
    while (lines.size() > 1 && lines.back().empty())
        lines.pop_back();
    return lines;
}

namespace {

// Geometry of the walk ---------------------------------------------------------------------------

struct Vec3 {
    double x = 0, y = 0, z = 0;
};
Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Length(Vec3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
Vec3 Unit(Vec3 a)
{
    const double l = Length(a);
    return l > 0 ? a * (1.0 / l) : Vec3{0, 0, 1};
}
bool Finite(Vec3 a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }

// An affine map: three rows of a 3x4 matrix.
struct Mat {
    double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    Vec3 Point(Vec3 p) const
    {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
    Vec3 Dir(Vec3 v) const
    {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
};
Mat operator*(const Mat& a, const Mat& b)
{
    Mat r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = j == 3 ? a.m[i][3] : 0.0;
            for (int k = 0; k < 3; ++k)
                s += a.m[i][k] * b.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}
Mat Translate(Vec3 t)
{
    Mat r;
    r.m[0][3] = t.x, r.m[1][3] = t.y, r.m[2][3] = t.z;
    return r;
}
Mat ScaleXYZ(double sx, double sy, double sz)
{
    Mat r;
    r.m[0][0] = sx, r.m[1][1] = sy, r.m[2][2] = sz;
    return r;
}
Mat RotateZ(double a)
{
    Mat r;
    r.m[0][0] = std::cos(a), r.m[0][1] = -std::sin(a);
    r.m[1][0] = std::sin(a), r.m[1][1] = std::cos(a);
    return r;
}
// The object coordinate system of an extrusion direction, by the arbitrary-axis rule.
Mat Ocs(Vec3 normal)
{
    const Vec3 n = Unit(normal);
    const Vec3 ax = (std::fabs(n.x) < 1.0 / 64 && std::fabs(n.y) < 1.0 / 64) ? Unit(Cross({0, 1, 0}, n))
                                                                             : Unit(Cross({0, 0, 1}, n));
    const Vec3 ay = Unit(Cross(n, ax));
    Mat r;
    r.m[0][0] = ax.x, r.m[0][1] = ay.x, r.m[0][2] = n.x;
    r.m[1][0] = ax.y, r.m[1][1] = ay.y, r.m[1][2] = n.y;
    r.m[2][0] = ax.z, r.m[2][1] = ay.z, r.m[2][2] = n.z;
    return r;
}

Point2 Flat(Vec3 p) { return {p.x, p.y}; }
double Dist(Point2 a, Point2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
// Dist(a, b) < limit. A distance is at least its larger side, so a side as long as the limit
// answers without the distance.
bool Within(Point2 a, Point2 b, double limit)
{
    if (std::fabs(a.x - b.x) >= limit || std::fabs(a.y - b.y) >= limit)
        return false;
    return Dist(a, b) < limit;
}

// The groups of a whole file, in the order read: each entity's groups follow one another, so an
// entity keeps where its own begin and how many there are, not a list of its own.
using GroupStore = std::vector<DxfGroup>;

// One entity as read: its type and groups, POLYLINE its vertices.
struct Entity {
    std::string_view type;
    const GroupStore* store = nullptr;
    uint32_t first = 0, count = 0;
    // One bit for each code held, by the code modulo 64: most codes asked of an entity are absent
    // (a normal, a thickness, a paper-space flag), and those are then known without a search.
    uint64_t codes = 0;
    std::vector<Entity> vertices;
    bool bad = false;

    Entity() = default;
    Entity(std::string_view kind, const GroupStore& groups) : type(kind), store(&groups), first(uint32_t(groups.size()))
    {}
    std::span<const DxfGroup> Groups() const
    {
        return store ? std::span<const DxfGroup>(store->data() + first, count) : std::span<const DxfGroup>();
    }
    static uint64_t CodeBit(int code) { return uint64_t(1) << (unsigned(code) & 63); }
    void Add(int code)
    {
        ++count;
        codes |= CodeBit(code);
    }
    const DxfGroup* Find(int code) const
    {
        if (!(codes & CodeBit(code)))
            return nullptr;
        for (const DxfGroup& g : Groups())
            if (g.code == code)
                return &g;
        return nullptr;
    }
    double Num(int code, double fallback = 0) const
    {
        const DxfGroup* g = Find(code);
        return g && g->numeric ? g->number : fallback;
    }
    std::string Text(int code, std::string_view fallback = {}) const
    {
        const DxfGroup* g = Find(code);
        return std::string(g ? g->text : fallback);
    }
    // The first group of each of the three codes, found in one pass rather than three.
    Vec3 Point(int code, Vec3 fallback = {}) const
    {
        const DxfGroup* found[3] = {nullptr, nullptr, nullptr};
        int missing = 0;
        for (int axis = 0; axis < 3; ++axis)
            missing += (codes & CodeBit(code + 10 * axis)) ? 1 : 0;
        for (const DxfGroup& g : missing ? Groups() : std::span<const DxfGroup>()) {
            const int axis = g.code - code;
            if (axis == 0 || axis == 10 || axis == 20) {
                const DxfGroup*& slot = found[axis / 10];
                if (!slot) {
                    slot = &g;
                    if (--missing == 0)
                        break;
                }
            }
        }
        auto value = [](const DxfGroup* g, double otherwise) { return g && g->numeric ? g->number : otherwise; };
        return {value(found[0], fallback.x), value(found[1], fallback.y), value(found[2], fallback.z)};
    }
    Vec3 Normal() const { return Point(210, {0, 0, 1}); }
};

struct Block {
    Vec3 base;
    std::vector<Entity> entities;
};

// A curve c + u cos t + v sin t in the drawing plane, over t0 <= t <= t1.
struct Conic {
    Point2 c, u, v;
    double t0 = 0, t1 = kTwoPi;
    Point2 At(double t) const
    {
        return {c.x + u.x * std::cos(t) + v.x * std::sin(t), c.y + u.y * std::cos(t) + v.y * std::sin(t)};
    }
};

class Walker {
public:
    Walker(const DxfReadSettings& s, const std::map<std::string, Block>& blocks, bool utf8,
           const std::map<std::string, std::string>& styleFonts)
        : s_(s), blocks_(blocks), utf8_(utf8), styleFonts_(styleFonts)
    {}

    void Process(const std::vector<Entity>& list, const Mat& m, const std::string* layerOverride)
    {
        for (const Entity& e : list)
            Visit(e, m, layerOverride);
    }

    void Visit(const Entity& e, const Mat& m, const std::string* layerOverride)
    {
        if (e.bad || emitted_ >= s_.maxCurves || ++visits_ > s_.maxVisits)
            return;
        // An inserted block's entities take the insert's layer as it is, not a copy each.
        if (layerOverride)
            Convert(e, m, *layerOverride);
        else
            Convert(e, m, e.Text(8, "0"));
    }

private:
    // m * Ocs(normal), kept from the entity before: neighbours mostly share both, and the same
    // inputs give the same product.
    Mat Placed(const Mat& m, Vec3 normal)
    {
        if (!havePlaced_ || std::memcmp(&normal, &placedNormal_, sizeof normal) != 0 ||
            std::memcmp(&m, &placedBy_, sizeof m) != 0) {
            placedNormal_ = normal;
            placedBy_ = m;
            placed_ = m * Ocs(normal);
            havePlaced_ = true;
        }
        return placed_;
    }

    // Whether a curve is handed on: long enough, finite, within the budget; counted if so.
    bool Keep(const Curve* curve, const std::string& layer)
    {
        if (!curve || !s_.onCurve || layer.empty())
            return false;
        if (emitted_ >= s_.maxCurves || Short(curve))
            return false;
        const Box2& b = curve->box;
        if (!std::isfinite(b.xmin) || !std::isfinite(b.ymin) || !std::isfinite(b.xmax) || !std::isfinite(b.ymax))
            return false;
        ++emitted_;
        return true;
    }

    void Emit(CurvePtr curve, const std::string& layer)
    {
        if (Keep(curve.get(), layer))
            s_.onCurve(DxfCurve{std::move(curve), Utf8(layer), {}, {}, nullptr});
    }

    // The arc through three points, built in the walker's own record and handed on from there;
    // a degenerate one is built from its centre instead, as ThreePoint's callers do.
    void EmitArc3P(Point2 s, Point2 m, Point2 e, Point2 centre, int dir, const std::string& layer)
    {
        BulgeArc arc;
        BulgeArc3P(s, m, e, &arc);
        if (ArcDegenerate(held_.SetArc(arc))) {
            Emit(CurveMakeArcCenter(centre, s, e, dir), layer);
            return;
        }
        EmitHeld(held_.get(), layer);
    }

    // A curve of a record kept here (a line or an arc), handed on for the receiver to copy: the
    // curves most made take no record from the heap.
    void EmitHeld(const Curve* curve, const std::string& layer)
    {
        if (Keep(curve, layer))
            s_.onCurve(DxfCurve{nullptr, Utf8(layer), {}, {}, curve});
    }

    // Shorter than the least length kept. A whole line as long as that along either axis is not,
    // which spares the length of nearly every line.
    static bool Short(const Curve* c)
    {
        if (const LineSeg* l = CurveLineData(c))
            if (c->start.t == 0 && c->end.t == 1)
                return ShortLine(l->p0, l->p1);
        return CurveLength(c) < 1e-4;
    }
    static bool ShortLine(Point2 p0, Point2 p1)
    {
        if (std::fabs(p1.x - p0.x) >= 1e-4 || std::fabs(p1.y - p0.y) >= 1e-4)
            return false;
        return Point2Distance(p0, p1) < 1e-4;
    }

    // Names of layers and fonts as UTF-8, whatever the file's text encoding.
    // Curves come in runs of one layer, so the last name converted is kept for the next.
    std::string Utf8(const std::string& name)
    {
        if (utf8_)
            return name;
        if (!convertedOnce_ || name != convertedFrom_) {
            convertedTo_ = Utf16ToUtf8(DecodeWindows1252(name));
            convertedFrom_ = name;
            convertedOnce_ = true;
        }
        return convertedTo_;
    }

    // The arc through three points, or the line of its ends when they are close or the arc is
    // straight, built in `into`; with its box unless `box` is false.
    static Curve* ThreePoint(CEntityCurve& into, Point2 p0, Point2 pm, Point2 p2, bool box = true)
    {
        if (Within(p0, p2, 0.04))
            return into.SetLine(p0, p2, box);
        BulgeArc arc;
        BulgeArc3P(p0, pm, p2, &arc);
        Curve* made = into.SetArc(arc, box);
        return ArcDegenerate(made) ? into.SetLine(p0, p2, box) : made;
    }

    static bool ArcDegenerate(const Curve* c)
    {
        const BulgeArc* a = CurveArcData(c);
        return !a || a->degenerate || BulgeArcIsStraight(*a);
    }

    // The arc handler on a circular piece: short arcs become lines, nearly closed ones circles.
    void EmitCircular(const Conic& k, double r, int dir, bool full, const std::string& layer)
    {
        if (!(r > 1e-4))
            return;
        if (full) {
            EmitHeld(held_.SetCircle(k.c, r), layer);
            return;
        }
        const Point2 s = k.At(k.t0), e = k.At(k.t1);
        const double limit = r > 1 ? s_.chordLimit * r : s_.chordLimit;
        const bool shortChord = Within(s, e, limit) && Dist(s, e) > 1e-4;
        const double sweep = k.t1 - k.t0;
        // A short chord makes a line only of a short arc: the chord of a nearly closed arc is short
        // too, and such an arc is a circle or stays an arc by its gap.
        if (r < 0.002 || (shortChord && sweep <= std::numbers::pi)) {
            EmitHeld(held_.SetLine(s, e), layer);
            return;
        }
        if ((kTwoPi - sweep) * r < s_.gapLimit) {
            EmitHeld(held_.SetCircle(k.c, r), layer);
            return;
        }
        EmitArc3P(s, k.At((k.t0 + k.t1) / 2), e, k.c, dir, layer);
    }

    // Circles, arcs and ellipses after the transform: circular ones go to the arc handler,
    // true ellipses are fitted by arcs.
    void EmitConic(const Conic& k, bool full, bool isEllipse, const std::string& layer)
    {
        const double lu = std::hypot(k.u.x, k.u.y), lv = std::hypot(k.v.x, k.v.y);
        const double cross = k.u.x * k.v.y - k.u.y * k.v.x;
        const double dot = k.u.x * k.v.x + k.u.y * k.v.y;
        const double big = std::max(lu, lv);
        if (!(big > 0) || !std::isfinite(big))
            return;
        const bool round = std::fabs(lu - lv) <= 1e-9 * big && std::fabs(dot) <= 1e-9 * big * big;
        const int dir = cross >= 0 ? 1 : -1;
        if (round && !isEllipse) {
            EmitCircular(k, lu, dir, full, layer);
            return;
        }
        const double ratio = std::min(lu, lv) / big;
        if (std::fabs(ratio - 1) < 0.001 && std::fabs(dot) <= 0.001 * big * big) {
            const double r = (lu + lv) / 2;
            const Point2 s = k.At(k.t0), e = k.At(k.t1);
            const double as = std::atan2(s.y - k.c.y, s.x - k.c.x), ae = std::atan2(e.y - k.c.y, e.x - k.c.x);
            if (full || std::fabs(ae - as) < 0.001 || std::fabs(ae - as) > 6.282185307179586 ||
                k.t1 - k.t0 > kTwoPi - 1e-9) {
                if (r > 1e-4)
                    EmitHeld(held_.SetCircle(k.c, r), layer);
                return;
            }
            EmitHeld(ThreePoint(held_, s, k.At((k.t0 + k.t1) / 2), e), layer);
            return;
        }
        if (!s_.convertSplines)
            return;
        const double tm = (k.t0 + k.t1) / 2;
        auto at = [&k](double t) { return k.At(t); };
        Fit(at, k.t0, tm, 0, layer);
        Fit(at, tm, k.t1, 0, layer);
    }

    template <class C> void Fit(const C& curve, double a, double b, int depth, const std::string& layer)
    {
        if (emitted_ >= s_.maxCurves)
            return;
        FitPiece(curve, a, b, curve(a), curve((a + b) / 2), curve(b), depth, layer);
    }

    // A piece whose ends and middle are known: the halves start from them and from the quarter
    // points already evaluated, so that each halving evaluates the curve twice, not five times.
    template <class C>
    void FitPiece(const C& curve, double a, double b, Point2 pa, Point2 pm, Point2 pb, int depth,
                  const std::string& layer)
    {
        if (emitted_ >= s_.maxCurves)
            return;
        const double m = (a + b) / 2;
        if (!std::isfinite(pa.x + pa.y + pm.x + pm.y + pb.x + pb.y))
            return;
        // Most pieces are halved again: the box, a good part of an arc's making, waits for the kept.
        CEntityCurve piece;
        ThreePoint(piece, pa, pm, pb, false);
        if (depth < kMaxFitDepth) {
            const Point2 q1 = curve((a + m) / 2), q3 = curve((m + b) / 2);
            Point2 r1, r3;
            PieceQuarters(piece.get(), r1, r3);
            if (!(Within(q1, r1, s_.fitAccuracy) && Within(q3, r3, s_.fitAccuracy))) {
                FitPiece(curve, a, m, pa, q1, pm, depth + 1, layer);
                FitPiece(curve, m, b, pm, q3, pb, depth + 1, layer);
                return;
            }
        }
        piece.UpdateBox();
        EmitHeld(piece.get(), layer);
    }

    // The points at a quarter and three quarters of a piece's sweep (or length, for a line).
    static void PieceQuarters(const Curve* c, Point2& q1, Point2& q3)
    {
        Point2 centre;
        double radius = 0, start = 0, sweep = 0;
        int dir = 1;
        if (c->kind == CURVE_ARC && ArcCurveGeometry(c, &centre, &radius, &start, &sweep, &dir)) {
            const double sign = dir == 1 ? 1.0 : -1.0;
            const double a1 = start + sign * sweep / 4, a3 = start + sign * sweep * 3 / 4;
            q1 = {centre.x + radius * std::cos(a1), centre.y + radius * std::sin(a1)};
            q3 = {centre.x + radius * std::cos(a3), centre.y + radius * std::sin(a3)};
            return;
        }
        Point2 s, e;
        CurveStartPoint(c, &s);
        CurveEndPoint(c, &e);
        q1 = Point2Lerp(s, e, 0.25);
        q3 = Point2Lerp(s, e, 0.75);
    }

    // A circle or an arc of the object coordinate system placed through m.
    Conic PlacedCircle(const Mat& m, Vec3 centre, double r, double t0, double t1)
    {
        Conic k;
        k.c = Flat(m.Point(centre));
        k.u = Flat(m.Dir({r, 0, 0}));
        k.v = Flat(m.Dir({0, r, 0}));
        k.t0 = t0, k.t1 = t1;
        return k;
    }

    void EmitLine(Vec3 a, Vec3 b, const Mat& m, const std::string& layer)
    {
        const Vec3 p = m.Point(a), q = m.Point(b);
        if (!Finite(p) || !Finite(q))
            return;
        // Both ends are finite, and so is the line's box.
        const Point2 p0 = Flat(p), p1 = Flat(q);
        if (!s_.onCurve || layer.empty() || emitted_ >= s_.maxCurves || ShortLine(p0, p1))
            return;
        ++emitted_;
        s_.onCurve(DxfCurve{nullptr, Utf8(layer), p0, p1, nullptr});
    }

    // One polyline segment in its own plane: a line, or an arc by its bulge.
    void EmitBulge(Vec3 a, Vec3 b, double bulge, const Mat& m, const std::string& layer)
    {
        if (std::fabs(bulge) < 1e-12 || !std::isfinite(bulge)) {
            EmitLine(a, b, m, layer);
            return;
        }
        const double chord = std::hypot(b.x - a.x, b.y - a.y);
        if (chord < 1e-12)
            return;
        const double sweep = 4 * std::atan(bulge);
        const double r = chord / (2 * std::sin(std::fabs(sweep) / 2));
        // The centre lies on the chord's perpendicular, to the left for a positive bulge.
        const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
        const double h = r * std::cos(sweep / 2);
        const double nx = -(b.y - a.y) / chord, ny = (b.x - a.x) / chord;
        const double sign = bulge > 0 ? 1.0 : -1.0;
        const Vec3 c{mx + sign * h * nx, my + sign * h * ny, a.z};
        const double a0 = std::atan2(a.y - c.y, a.x - c.x);
        Conic k;
        k.c = Flat(m.Point(c));
        if (bulge > 0) {
            k.u = Flat(m.Dir({r, 0, 0}));
            k.v = Flat(m.Dir({0, r, 0}));
            k.t0 = a0;
            k.t1 = a0 + sweep;
        } else {
            // A clockwise arc runs counter-clockwise in the mirrored parameter.
            k.u = Flat(m.Dir({r, 0, 0}));
            k.v = Flat(m.Dir({0, -r, 0}));
            k.t0 = -a0;
            k.t1 = -a0 - sweep;
        }
        EmitConic(k, false, false, layer);
    }

    // The handlers of the kinds with many locals of their own (the fitted, inserted and text kinds)
    // are kept out of this one, so that each entity's call sets up only its own kind's frame; an
    // instrumented build marks every local of a frame as it is entered.
    void Convert(const Entity& e, const Mat& m, const std::string& layer)
    {
        const std::string_view t = e.type;
        if (t == "INSERT")
            Insert(e, m);
        else if (t == "LINE")
            EmitLine(e.Point(10), e.Point(11), m, layer);
        else if (t == "CIRCLE" || t == "ARC")
            CircleOrArc(e, m, layer);
        else if (t == "LWPOLYLINE")
            LwPolyline(e, m, layer);
        else if (t == "POLYLINE")
            Polyline(e, m, layer);
        else if (t == "ELLIPSE")
            Ellipse(e, m, layer);
        else if (t == "SPLINE")
            Spline(e, m, layer);
        else if (t == "TEXT")
            Text(e, m, layer);
        else if (t == "MTEXT")
            MText(e, m, layer);
    }

    void CircleOrArc(const Entity& e, const Mat& m, const std::string& layer)
    {
        const double r = e.Num(40);
        if (!(r > 1e-4) || !std::isfinite(r))
            return;
        const Mat placed = Placed(m, e.Normal());
        if (e.type == "CIRCLE") {
            EmitConic(PlacedCircle(placed, e.Point(10), r, 0, kTwoPi), true, false, layer);
            return;
        }
        double a0 = e.Num(50) * std::numbers::pi / 180, a1 = e.Num(51) * std::numbers::pi / 180;
        if (!std::isfinite(a0) || !std::isfinite(a1))
            return;
        // The sweep in (0, 2 pi], by remainder: far-off angles must not loop.
        a0 = std::fmod(a0, kTwoPi);
        double sweep = std::fmod(std::fmod(a1, kTwoPi) - a0, kTwoPi);
        if (sweep <= 0)
            sweep += kTwoPi;
        a1 = a0 + sweep;
        EmitConic(PlacedCircle(placed, e.Point(10), r, a0, a1), false, false, layer);
    }

    [[gnu::noinline]] void Ellipse(const Entity& e, const Mat& m, const std::string& layer)
    {
        const Vec3 c = e.Point(10), major = e.Point(11), n = Unit(e.Normal());
        const double ratio = e.Num(40, 1);
        if (!Finite(c) || !Finite(major) || !std::isfinite(ratio) || Length(major) <= 1e-12)
            return;
        const Vec3 minor = Unit(Cross(n, major)) * (Length(major) * ratio);
        double t0 = e.Num(41, 0), t1 = e.Num(42, kTwoPi);
        if (!std::isfinite(t0) || !std::isfinite(t1))
            return;
        const bool full = std::fabs(std::fabs(t1 - t0) - kTwoPi) < 1e-9 || std::fabs(t1 - t0) < 0.001;
        // The sweep in (0, 2 pi], by remainder: far-off parameters must not loop.
        t0 = std::fmod(t0, kTwoPi);
        double sweep = full ? kTwoPi : std::fmod(std::fmod(t1, kTwoPi) - t0, kTwoPi);
        if (sweep <= 0)
            sweep += kTwoPi;
        t1 = t0 + sweep;
        Conic k;
        k.c = Flat(m.Point(c));
        k.u = Flat(m.Dir(major));
        k.v = Flat(m.Dir(minor));
        k.t0 = t0, k.t1 = t1;
        EmitConic(k, full, true, layer);
    }

    [[gnu::noinline]] void LwPolyline(const Entity& e, const Mat& m, const std::string& layer)
    {
        // Kept between polylines: a drawing has many, and each would otherwise allocate its own.
        std::vector<Vec3>& points = points_;
        std::vector<double>& bulges = bulges_;
        points.clear();
        bulges.clear();
        const double z = e.Num(38);
        for (const DxfGroup& g : e.Groups()) {
            if (g.code == 10) {
                points.push_back({g.number, 0, z});
                bulges.push_back(0);
            } else if (g.code == 20 && !points.empty()) {
                points.back().y = g.number;
            } else if (g.code == 42 && !bulges.empty()) {
                bulges.back() = g.number;
            }
        }
        const bool closed = (int(e.Num(70)) & 1) != 0;
        const Mat placed = Placed(m, e.Normal());
        Segments(points, bulges, closed, placed, layer);
    }

    void Segments(const std::vector<Vec3>& p, const std::vector<double>& bulge, bool closed, const Mat& m,
                  const std::string& layer)
    {
        for (Vec3 v : p)
            if (!Finite(v))
                return;
        const size_t n = p.size();
        if (n < 2)
            return;
        for (size_t i = 0; i + 1 < n; ++i)
            EmitBulge(p[i], p[i + 1], bulge[i], m, layer);
        if (closed)
            EmitBulge(p[n - 1], p[0], bulge[n - 1], m, layer);
    }

    [[gnu::noinline]] void Polyline(const Entity& e, const Mat& m, const std::string& layer)
    {
        const int flags = int(e.Num(70));
        if (flags & (16 | 64))
            return; // meshes and polyface meshes have no outline
        const bool threeD = (flags & 8) != 0;
        std::vector<Vec3> points;
        std::vector<double> bulges;
        for (const Entity& v : e.vertices) {
            if (v.bad)
                continue;
            const int vf = int(v.Num(70));
            if (vf & 16)
                continue; // the frame of a spline-fit polyline: the fitted vertices follow
            points.push_back(v.Point(10));
            bulges.push_back(threeD ? 0.0 : v.Num(42));
        }
        const Mat placed = threeD ? m : Placed(m, e.Normal());
        if (!threeD)
            for (Vec3& p : points)
                p.z = e.Num(30);
        Segments(points, bulges, (flags & 1) != 0, placed, layer);
    }

    [[gnu::noinline]] void Spline(const Entity& e, const Mat& m, const std::string& layer)
    {
        if (!s_.convertSplines)
            return;
        const int degree = int(e.Num(71, 3));
        std::vector<double> knots, weights;
        std::vector<Vec3> control, fit;
        for (const DxfGroup& g : e.Groups()) {
            switch (g.code) {
            case 40:
                knots.push_back(g.number);
                break;
            case 41:
                weights.push_back(g.number);
                break;
            case 10:
                control.push_back({g.number, 0, 0});
                break;
            case 20:
                if (!control.empty())
                    control.back().y = g.number;
                break;
            case 30:
                if (!control.empty())
                    control.back().z = g.number;
                break;
            case 11:
                fit.push_back({g.number, 0, 0});
                break;
            case 21:
                if (!fit.empty())
                    fit.back().y = g.number;
                break;
            case 31:
                if (!fit.empty())
                    fit.back().z = g.number;
                break;
            default:
                break;
            }
        }
        for (double k : knots)
            if (!std::isfinite(k))
                return;
        const size_t n = control.size();
        const bool nurbs = degree >= 1 && degree <= 11 && n >= size_t(degree) + 1 && knots.size() == n + degree + 1 &&
                           std::is_sorted(knots.begin(), knots.end());
        if (nurbs) {
            if (weights.size() != n)
                weights.assign(n, 1.0);
            for (Vec3& p : control)
                p = m.Point(p);
            double a = knots[degree], b = knots[n];
            if (!(b > a))
                return;
            auto at = [&](double t) { return Flat(DeBoor(degree, knots, control, weights, t)); };
            const double mid = (a + b) / 2;
            Fit(at, a, mid, 0, layer);
            Fit(at, mid, b, 0, layer);
            return;
        }
        if (fit.size() >= 2) {
            for (Vec3& p : fit)
                p = m.Point(p);
            FitThrough(fit, e, m, layer);
        }
    }

    static Vec3 DeBoor(int p, const std::vector<double>& k, const std::vector<Vec3>& c, const std::vector<double>& w,
                       double t)
    {
        const size_t n = c.size();
        // The knots are sorted: the span is the last knot not above t, found by halving.
        const size_t span =
            size_t(std::upper_bound(k.begin() + p + 1, k.begin() + std::ptrdiff_t(n), t) - k.begin()) - 1;
        std::array<double, 12 * 4> d{};
        for (int j = 0; j <= p; ++j) {
            const size_t i = span - p + j;
            d[j * 4 + 0] = c[i].x * w[i];
            d[j * 4 + 1] = c[i].y * w[i];
            d[j * 4 + 2] = c[i].z * w[i];
            d[j * 4 + 3] = w[i];
        }
        for (int r = 1; r <= p; ++r)
            for (int j = p; j >= r; --j) {
                const size_t i = span - p + j;
                const double den = k[i + p - r + 1] - k[i];
                const double alpha = den > 0 ? (t - k[i]) / den : 0.0;
                for (int q = 0; q < 4; ++q)
                    d[j * 4 + q] = (1 - alpha) * d[(j - 1) * 4 + q] + alpha * d[j * 4 + q];
            }
        const double wt = d[p * 4 + 3];
        if (wt == 0)
            return {std::nan(""), 0, 0};
        return {d[p * 4 + 0] / wt, d[p * 4 + 1] / wt, d[p * 4 + 2] / wt};
    }

    // A spline given by fit points only: the cubic spline through them, parametrised by chord
    // length, its end tangents from the entity when given, else from the parabola through the
    // three points at each end.
    void FitThrough(const std::vector<Vec3>& pts, const Entity& e, const Mat& m, const std::string& layer)
    {
        const size_t n = pts.size();
        std::vector<double> u(n, 0.0);
        for (size_t i = 1; i < n; ++i)
            u[i] = u[i - 1] + std::max(Length(pts[i] - pts[i - 1]), 1e-12);
        auto bessel = [&](size_t a, size_t b, size_t c, double at) {
            // Derivative at `at` of the parabola through pts[a], pts[b], pts[c].
            const double ua = u[a], ub = u[b], uc = u[c];
            const double la = ((at - ub) + (at - uc)) / ((ua - ub) * (ua - uc));
            const double lb = ((at - ua) + (at - uc)) / ((ub - ua) * (ub - uc));
            const double lc = ((at - ua) + (at - ub)) / ((uc - ua) * (uc - ub));
            return pts[a] * la + pts[b] * lb + pts[c] * lc;
        };
        Vec3 d0 = (pts[1] - pts[0]) * (1.0 / (u[1] - u[0]));
        Vec3 d1 = (pts[n - 1] - pts[n - 2]) * (1.0 / (u[n - 1] - u[n - 2]));
        if (n >= 3) {
            // Unit end tangents, as the chord-length parameter runs at unit speed.
            d0 = Unit(bessel(0, 1, 2, u[0]));
            d1 = Unit(bessel(n - 3, n - 2, n - 1, u[n - 1]));
        }
        if (e.Find(12))
            d0 = Unit(m.Dir(e.Point(12)));
        if (e.Find(13))
            d1 = Unit(m.Dir(e.Point(13)));
        // Second derivatives of the clamped spline, by the tridiagonal system of each coordinate.
        std::vector<Vec3> second(n);
        std::vector<double> diag(n), upper(n);
        std::vector<Vec3> rhs(n);
        for (size_t i = 0; i < n; ++i) {
            const double hl = i > 0 ? u[i] - u[i - 1] : 0.0, hr = i + 1 < n ? u[i + 1] - u[i] : 0.0;
            const Vec3 sl = i > 0 ? (pts[i] - pts[i - 1]) * (1.0 / hl) : d0;
            const Vec3 sr = i + 1 < n ? (pts[i + 1] - pts[i]) * (1.0 / hr) : d1;
            diag[i] = 2 * (hl + hr);
            upper[i] = hr;
            rhs[i] = (sr - sl) * 6.0;
        }
        // Forward elimination (the lower diagonal equals the upper one shifted).
        for (size_t i = 1; i < n; ++i) {
            const double w = upper[i - 1] / diag[i - 1];
            diag[i] -= w * upper[i - 1];
            rhs[i] = rhs[i] - rhs[i - 1] * w;
        }
        second[n - 1] = rhs[n - 1] * (1.0 / diag[n - 1]);
        for (size_t i = n - 1; i-- > 0;)
            second[i] = (rhs[i] - second[i + 1] * upper[i]) * (1.0 / diag[i]);
        auto at = [&](double t) {
            size_t i = 0;
            while (i + 2 < n && t > u[i + 1])
                ++i;
            const double h = u[i + 1] - u[i];
            const double a = std::clamp(u[i + 1] - t, 0.0, h), b = std::clamp(t - u[i], 0.0, h);
            const Vec3 p = second[i] * (a * a * a / (6 * h)) + second[i + 1] * (b * b * b / (6 * h)) +
                           (pts[i] * (1.0 / h) - second[i] * (h / 6)) * a +
                           (pts[i + 1] * (1.0 / h) - second[i + 1] * (h / 6)) * b;
            return Flat(p);
        };
        const double mid = u[n - 1] / 2;
        Fit(at, 0.0, mid, 0, layer);
        Fit(at, mid, u[n - 1], 0, layer);
    }

    [[gnu::noinline]] void Insert(const Entity& e, const Mat& m)
    {
        const std::string name = e.Text(2);
        const auto it = blocks_.find(name);
        if (it == blocks_.end())
            return;
        if (stack_.size() >= size_t(kMaxInsertDepth) || std::find(stack_.begin(), stack_.end(), name) != stack_.end())
            return; // a block that inserts itself, directly or through others, is cut
        const Vec3 at = e.Point(10);
        const double sx = e.Num(41, 1), sy = e.Num(42, 1), sz = e.Num(43, 1);
        const double rot = e.Num(50) * std::numbers::pi / 180;
        if (!Finite(at) || !std::isfinite(sx + sy + sz + rot))
            return;
        const int cols = std::clamp(int(e.Num(70, 1)), 1, kMaxArrayCount);
        const int rows = std::clamp(int(e.Num(71, 1)), 1, kMaxArrayCount);
        const double dx = e.Num(44), dy = e.Num(45);
        const std::string layer = e.Text(8, "0");
        const Mat place = Placed(m, e.Normal()) * Translate(at) * RotateZ(rot);
        const Mat local = ScaleXYZ(sx, sy, sz) * Translate(it->second.base * -1.0);
        stack_.push_back(name);
        for (int r = 0; r < rows && emitted_ < s_.maxCurves && visits_ <= s_.maxVisits; ++r)
            for (int c = 0; c < cols && emitted_ < s_.maxCurves && visits_ <= s_.maxVisits; ++c) {
                ++visits_;
                const Mat cell = place * Translate({c * dx, r * dy, 0}) * local;
                Process(it->second.entities, cell, &layer);
            }
        stack_.pop_back();
    }

    std::string Font(const Entity& e) const
    {
        const auto it = styleFonts_.find(e.Text(7, "STANDARD"));
        return it == styleFonts_.end() ? std::string() : it->second;
    }

    // Rotation (degrees) and height scale of the text direction through the placement.
    static void Direction(const Mat& m, double rotation, double& degrees, double& scale)
    {
        const Vec3 d = m.Dir({std::cos(rotation), std::sin(rotation), 0});
        const Vec3 up = m.Dir({-std::sin(rotation), std::cos(rotation), 0});
        degrees = std::atan2(d.y, d.x) * kDegreesPerRadian;
        scale = std::hypot(up.x, up.y);
    }

    [[gnu::noinline]] void Text(const Entity& e, const Mat& m, const std::string& layer)
    {
        if (!s_.onText)
            return;
        const std::string text = CleanTextCodes(NarrowDxfText(e.Text(1), utf8_));
        if (text.find_first_not_of(' ') == std::string::npos)
            return;
        const Mat placed = Placed(m, e.Normal());
        const Vec3 p = placed.Point(e.Point(10));
        if (!Finite(p))
            return;
        double degrees = 0, scale = 1;
        Direction(placed, e.Num(50) * std::numbers::pi / 180, degrees, scale);
        const double h = e.Num(40) * scale;
        CTextData d;
        d.SetText(text);
        d.X = p.x, d.Y = p.y, d.Z = p.z;
        d.Rotation = degrees;
        d.Height = h;
        SetBox(d, p, double(text.size()) * h * 0.8 * e.Num(41, 1), h);
        s_.onText(d, Utf8(layer), Utf8(Font(e)));
    }

    static void SetBox(CTextData& d, Vec3 p, double width, double height)
    {
        const double a = d.Rotation / kDegreesPerRadian;
        const double ca = std::cos(a), sa = std::sin(a);
        const double xs[4] = {0, width, width, 0}, ys[4] = {0, 0, height, height};
        d.MinX = d.MinY = 1e300;
        d.MaxX = d.MaxY = -1e300;
        for (int i = 0; i < 4; ++i) {
            const double x = p.x + xs[i] * ca - ys[i] * sa, y = p.y + xs[i] * sa + ys[i] * ca;
            d.MinX = std::min(d.MinX, x), d.MaxX = std::max(d.MaxX, x);
            d.MinY = std::min(d.MinY, y), d.MaxY = std::max(d.MaxY, y);
        }
        d.MinZ = d.MaxZ = 0;
    }

    [[gnu::noinline]] void MText(const Entity& e, const Mat& m, const std::string& layer)
    {
        if (!s_.onText)
            return;
        std::string raw;
        for (const DxfGroup& g : e.Groups())
            if (g.code == 3)
                raw += g.text;
        raw += e.Text(1);
        const std::vector<std::string> lines = SplitMText(NarrowDxfText(raw, utf8_));
        const Vec3 at = m.Point(e.Point(10));
        if (!Finite(at))
            return;
        double rotation = e.Num(50) * std::numbers::pi / 180;
        if (e.Find(11)) {
            const Vec3 xd = e.Point(11);
            rotation = std::atan2(xd.y, xd.x);
        }
        double degrees = 0, scale = 1;
        Direction(m, rotation, degrees, scale);
        const double h = e.Num(40) * scale;
        const double step = h * 5.0 / 3.0 * e.Num(44, 1);
        const int attach = std::clamp(int(e.Num(71, 1)), 1, 9);
        const double total = h + step * double(lines.size() - 1);
        const int row = (attach - 1) / 3, col = (attach - 1) % 3;
        const double firstBase = row == 0 ? -h : row == 1 ? total / 2 - h : total - h;
        const double a = degrees / kDegreesPerRadian, ca = std::cos(a), sa = std::sin(a);
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            if (line.find_first_not_of(' ') == std::string::npos)
                continue;
            const double w = double(line.size()) * h * 0.8;
            const double lx = col == 0 ? 0 : col == 1 ? -w / 2 : -w;
            const double ly = firstBase - step * double(i);
            const Vec3 p{at.x + lx * ca - ly * sa, at.y + lx * sa + ly * ca, 0};
            CTextData d;
            d.SetText(line.substr(0, 2047));
            d.X = p.x, d.Y = p.y;
            d.Rotation = degrees;
            d.Height = h;
            SetBox(d, p, w, h);
            s_.onText(d, Utf8(layer), Utf8(Font(e)));
        }
    }

    const DxfReadSettings& s_;
    const std::map<std::string, Block>& blocks_;
    bool utf8_;
    const std::map<std::string, std::string>& styleFonts_;
    std::vector<std::string> stack_;
    long long emitted_ = 0;
    long long visits_ = 0; // entities and insert cells walked: the work a file may cause
    std::vector<Vec3> points_;
    std::vector<double> bulges_;
    CEntityCurve held_; // the line, arc or circle being handed on
    bool convertedOnce_ = false;
    std::string convertedFrom_, convertedTo_; // the last name Utf8 converted, and its UTF-8
    bool havePlaced_ = false;
    Vec3 placedNormal_;
    Mat placedBy_, placed_;
};

// The file's structure: header values, text styles, blocks and the entities of the drawing.
struct DxfFile {
    GroupStore groups;
    std::string version;
    int insUnits = -1, measurement = -1; // the header's unit variables, -1 when absent
    std::optional<DeclaredUnit> unit;    // what they declare, once the header is read
    Mat base;                            // the declared unit's scale, the map of every entity
    std::map<std::string, Block> blocks;
    std::map<std::string, std::string> styleFonts;
    std::vector<Entity> model, paper;
    // Entities left out for a number that is none, and the words for the first of them.
    int damaged = 0;
    std::string firstDamaged;
};

// A copy of an entity read into the scratch store, its groups (and its vertices') moved to the
// file's store, which lives as long as the file.
Entity KeepInStore(const Entity& e, GroupStore& store)
{
    Entity kept(e.type, store);
    const std::span<const DxfGroup> groups = e.Groups();
    store.insert(store.end(), groups.begin(), groups.end());
    kept.count = e.count;
    kept.codes = e.codes;
    kept.bad = e.bad;
    for (const Entity& v : e.vertices)
        kept.vertices.push_back(KeepInStore(v, store));
    return kept;
}

// Reads the file's structure. With `stream`, the entities of the ENTITIES section are converted
// as soon as each is read, once the header and the blocks they may need are known, so that a large
// drawing's groups are never all kept at once; the walker made for them stays in `walker`.
// Paper-space entities are kept for after the model (when `stream` asks for them), as are
// entities of a file whose blocks come after its entities.
bool Parse(std::string_view bytes, DxfFile& file, std::string& error, CFileResult& where, const DxfReadSettings* stream,
           std::optional<Walker>& walker)
{
    CDxfTokenizer tok(bytes);
    GroupStore scratch; // the groups of the entity being streamed
    Entity streamed;
    bool haveStreamed = false;
    bool streaming = false, sawHeader = false, sawBlocks = false;
    GroupStore* store = &file.groups; // where the groups of the section's entities go
    auto flushStreamed = [&]() {
        if (!haveStreamed)
            return;
        haveStreamed = false;
        if (int(streamed.Num(67)) != 1)
            walker->Visit(streamed, file.base, nullptr);
        else if (stream->includePaperSpace)
            file.paper.push_back(KeepInStore(streamed, file.groups));
        scratch.clear();
        streamed.vertices.clear();
    };
    DxfGroup g;
    std::string section;
    // Which section is open, asked of every group: kept as flags rather than compared as text.
    bool inHeader = false, inTables = false, inBlocks = false;
    // The header variable the next values belong to: only these three are read.
    enum class HeaderVar { other, version, insUnits, measurement } at = HeaderVar::other;
    auto headerInt = [](const DxfGroup& group) {
        return group.numeric && group.number >= 0 && group.number <= 100 ? int(group.number) : -1;
    };
    bool sawSection = false, sawEof = false;
    std::vector<Entity>* target = nullptr; // where the next entity goes
    Entity blockHead;                      // the BLOCK record being read
    bool inBlockHead = false;
    Entity* current = nullptr;  // the entity taking groups
    Entity* polyline = nullptr; // the POLYLINE taking vertices, or the INSERT taking attributes
    bool inStyle = false;
    std::string styleName, styleFont;
    std::vector<Entity> pending; // the ENTITIES section before the model and paper split
    auto finishStyle = [&]() {
        if (inStyle && !styleName.empty())
            file.styleFonts[styleName] = styleFont;
        inStyle = false;
        styleName.clear();
        styleFont.clear();
    };
    auto finishBlockHead = [&]() {
        if (!inBlockHead)
            return;
        inBlockHead = false;
        Block& b = file.blocks[blockHead.Text(2)];
        b = Block{};
        b.base = blockHead.Point(10);
        if (!Finite(b.base))
            b.base = {};
        target = &b.entities;
    };
    while (tok.Next(g)) {
        if (g.code != 0) {
            if (inHeader) {
                if (g.code == 9)
                    at = g.text == "$ACADVER"       ? HeaderVar::version
                         : g.text == "$INSUNITS"    ? HeaderVar::insUnits
                         : g.text == "$MEASUREMENT" ? HeaderVar::measurement
                                                    : HeaderVar::other;
                else if (at == HeaderVar::version && g.code == 1)
                    file.version = std::string(Trim(g.text));
                else if (at == HeaderVar::insUnits && g.code == 70)
                    file.insUnits = headerInt(g);
                else if (at == HeaderVar::measurement && g.code == 70)
                    file.measurement = headerInt(g);
            } else if (inTables && inStyle) {
                if (g.code == 2)
                    styleName = std::string(g.text);
                else if (g.code == 1000 && styleFont.empty())
                    styleFont = std::string(g.text);
                else if (g.code == 3 && styleFont.empty()) {
                    const size_t dot = g.text.rfind('.');
                    styleFont = std::string(dot == std::string_view::npos ? g.text : g.text.substr(0, dot));
                }
            } else if (current) {
                if (IsNumericCode(g.code) && !g.numeric && !current->bad) {
                    current->bad = true; // a malformed entity is skipped, the reading goes on
                    if (file.damaged++ == 0)
                        file.firstDamaged = std::string(current->type) + " at " + tok.Where() + " (group " +
                                            std::to_string(g.code) + " holds no number)";
                }
                // The current entity took the last groups read, so this one follows them.
                store->push_back(g);
                current->Add(g.code);
            }
            continue;
        }
        finishStyle();
        finishBlockHead();
        const std::string_view v = g.text;
        current = nullptr;
        if (v == "SECTION") {
            flushStreamed();
            if (!tok.Next(g))
                break;
            section = g.code == 2 ? std::string(g.text) : std::string();
            sawSection = true;
            inHeader = section == "HEADER";
            inTables = section == "TABLES";
            inBlocks = section == "BLOCKS";
            sawHeader = sawHeader || inHeader;
            sawBlocks = sawBlocks || inBlocks;
            polyline = nullptr;
            target = section == "ENTITIES" ? &pending : nullptr;
            streaming = stream && target && sawHeader && sawBlocks && pending.empty();
            if (streaming && !walker)
                walker.emplace(*stream, file.blocks, file.version >= "AC1021", file.styleFonts);
            store = streaming ? &scratch : &file.groups;
            // Only entities, blocks and the header's version and units are read; the rest is skipped.
            tok.SetNumbersWanted(target || inBlocks || inHeader);
            continue;
        }
        if (v == "ENDSEC") {
            flushStreamed();
            if (inHeader && (!stream || stream->useDeclaredUnit)) {
                file.unit = DeclaredDxfUnit(file.insUnits, file.measurement);
                if (file.unit)
                    file.base = ScaleXYZ(file.unit->scale, file.unit->scale, file.unit->scale);
            }
            section.clear();
            inHeader = inTables = inBlocks = false;
            polyline = nullptr;
            target = nullptr;
            continue;
        }
        if (v == "EOF") {
            flushStreamed();
            sawEof = true;
            break;
        }
        if (inTables) {
            inStyle = v == "STYLE";
            continue;
        }
        if (inBlocks && v == "BLOCK") {
            blockHead = Entity(v, file.groups);
            inBlockHead = true;
            current = &blockHead;
            polyline = nullptr;
            target = nullptr;
            continue;
        }
        if (inBlocks && v == "ENDBLK") {
            polyline = nullptr;
            target = nullptr;
            continue;
        }
        if (!target)
            continue;
        if (polyline && v == "VERTEX" && polyline->type == "POLYLINE") {
            polyline->vertices.push_back(Entity(v, *store));
            current = &polyline->vertices.back();
            continue;
        }
        if (v == "SEQEND" || (polyline && v == "ATTRIB")) {
            if (v == "SEQEND")
                polyline = nullptr;
            continue;
        }
        polyline = nullptr;
        if (streaming) {
            flushStreamed();
            streamed.type = v;
            streamed.store = &scratch;
            streamed.first = 0;
            streamed.count = 0;
            streamed.codes = 0;
            streamed.bad = false;
            haveStreamed = true;
            current = &streamed;
        } else {
            target->push_back(Entity(v, *store));
            current = &target->back();
        }
        if (v == "POLYLINE" || v == "INSERT")
            polyline = current;
    }
    if (!tok.Error().empty()) {
        error = tok.Error();
        tok.StoppedAt(where);
        return false;
    }
    if (!sawSection) {
        error = "no DXF section found at " + tok.Where();
        tok.StoppedAt(where);
        return false;
    }
    if (!sawEof) {
        error = "unexpected end of file at " + tok.Where();
        tok.StoppedAt(where);
        return false;
    }
    // Most drawings have no paper-space entities: then the list is the model as it stands.
    if (std::none_of(pending.begin(), pending.end(), [](const Entity& e) { return int(e.Num(67)) == 1; })) {
        file.model = std::move(pending);
        return true;
    }
    for (Entity& e : pending)
        (int(e.Num(67)) == 1 ? file.paper : file.model).push_back(std::move(e));
    return true;
}

} // namespace

std::optional<DeclaredUnit> DeclaredDxfUnit(int insUnits, int measurement)
{
    struct Unit {
        int code;
        bool inch;
        double scale;
        const char* name;
    };
    // $INSUNITS: each length unit as inches or millimetres.
    static constexpr Unit kUnits[] = {
        {1, true, 1, "inches"},
        {2, true, 12, "feet"},
        {3, true, 63360, "miles"},
        {4, false, 1, "millimetres"},
        {5, false, 10, "centimetres"},
        {6, false, 1000, "metres"},
        {7, false, 1e6, "kilometres"},
        {8, true, 1e-6, "microinches"},
        {9, true, 1e-3, "mils"},
        {10, true, 36, "yards"},
        {11, false, 1e-7, "angstroms"},
        {12, false, 1e-6, "nanometres"},
        {13, false, 1e-3, "microns"},
        {14, false, 100, "decimetres"},
        {15, false, 1e4, "decametres"},
        {16, false, 1e5, "hectometres"},
        {17, false, 1e12, "gigametres"},
        {21, true, 12 * 1.000002, "US survey feet"},
        {22, true, 1.000002, "US survey inches"},
        {23, true, 36 * 1.000002, "US survey yards"},
        {24, true, 63360 * 1.000002, "US survey miles"},
    };
    for (const Unit& u : kUnits)
        if (u.code == insUnits)
            return DeclaredUnit{u.inch, u.scale, u.name, "$INSUNITS " + std::to_string(insUnits)};
    if (measurement == 0 || measurement == 1)
        return DeclaredUnit{measurement == 0, 1, measurement == 0 ? "inches" : "millimetres",
                            "$MEASUREMENT " + std::to_string(measurement)};
    return std::nullopt;
}

std::string DamagedText(int count, const std::string& first)
{
    if (count == 0)
        return {};
    if (count == 1)
        return "1 entity was left out: " + first + ".";
    return std::to_string(count) + " entities were left out, the first " + first + ".";
}

CFileResult ReadDxf(std::string_view bytes, const DxfReadSettings& settings)
{
    CFileResult result;
    DxfFile file;
    std::string error;
    std::optional<Walker> walker;
    if (!Parse(bytes, file, error, result, &settings, walker)) {
        result.status = kStatusNotDxf;
        result.detail = CString::FromUtf8("Exception [" + error + "] reading file.");
        return result;
    }
    // From R2007 (AC1021) the strings are UTF-8; before, 8-bit text of the drawing's code page.
    if (!walker)
        walker.emplace(settings, file.blocks, file.version >= "AC1021", file.styleFonts);
    walker->Process(file.model, file.base, nullptr);
    if (settings.includePaperSpace)
        walker->Process(file.paper, file.base, nullptr);
    if (file.unit && settings.onUnit)
        settings.onUnit(*file.unit);
    result.status = kStatusSuccess;
    result.warning = DamagedText(file.damaged, file.firstDamaged);
    return result;
}

} // namespace tarnex::cad
