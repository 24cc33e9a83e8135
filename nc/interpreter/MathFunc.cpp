/*
 * Evaluates the arithmetic and logic expressions of NC blocks by recursive descent. Evaluate
 * resets the shared state, and Next keeps one token of lookahead in token_. Level2 to Level8 each
 * handle one group of operators, from assignment, which binds loosest, down to multiplication and
 * division, and take their operands from the level below; Primary reads numbers, functions,
 * brackets and variables. Errors are kept in error_ and not thrown: the operator loops stop on it,
 * and the caller must look at the code Evaluate returns.
 */
#include "nc/interpreter/MathFunc.h"

#include "nc/interpreter/NcChars.h"
#include "platform/RoundedPi.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// |a - b| below this is equal; above it is not equal.
constexpr double kEqualTolerance = 0.0001;
// A divisor this close to zero is a division by zero.
constexpr double kSmallestDivisor = 0.0000001;

bool IsDigitOrPoint(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// Reads a run of digits and points as a decimal number, as far as it is one ("1.2.3" is 1.2,
// "." is 0).
double DecimalValue(std::string_view text)
{
    double v = 0.0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    if (r.ec == std::errc::result_out_of_range) {
        // Too large, or too small to hold: a significant digit before the point tells which.
        const size_t point = std::min(text.find('.'), text.size());
        return text.substr(0, point).find_first_not_of('0') != std::string_view::npos ? HUGE_VAL : 0.0;
    }
    return r.ec == std::errc() ? v : 0.0;
}

bool NameIs(std::string_view name, const char* what) { return name == std::string_view(what); }

} // namespace

// Truncates toward zero. The limits lie one beyond the int range because the fraction is dropped:
// 2147483647.9 still fits, as does -2147483648.5. The negated test also turns NaN away, and out is
// 0 after a failure.
bool CMathFunc::TruncateToInt(double v, int& out)
{
    out = 0;
    if (!(v > -2147483649.0 && v < 2147483648.0))
        return false;
    out = static_cast<int>(v);
    return true;
}

int CMathFunc::ToInt(double v)
{
    int n = 0;
    if (!TruncateToInt(v, n))
        SetError(kEvalRange);
    return n;
}

void CMathFunc::Next()
{
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t'))
        ++pos_;
    tokenText_.clear();
    if (pos_ >= text_.size() || text_[pos_] == '\0') {
        token_ = kEnd;
        return;
    }
    const char c = text_[pos_];
    // A token's characters are taken in one piece: expressions are read at every block that
    // holds one, and loops read the same ones over and over.
    const size_t start = pos_;
    if (IsDigitOrPoint(c)) {
        while (pos_ < text_.size() && IsDigitOrPoint(text_[pos_]))
            ++pos_;
        tokenText_.assign(text_.substr(start, pos_ - start));
        token_ = kNumber;
        return;
    }
    if (tarnex::nc::NcIsLetter(c)) {
        // Letters that run together form one token: EQSIN is a single name, while EQ SIN is an
        // operator and a function.
        while (pos_ < text_.size() && tarnex::nc::NcIsLetter(text_[pos_]))
            ++pos_;
        tokenText_.assign(text_.substr(start, pos_ - start));
        std::transform(tokenText_.begin(), tokenText_.end(), tokenText_.begin(), tarnex::nc::NcUpper);
        static constexpr struct {
            const char* name;
            Token token;
        } kOperators[] = {{"AND", kAnd}, {"OR", kOr}, {"XOR", kXor}, {"EQ", kEq}, {"NE", kNe},
                          {"GT", kGt},   {"LT", kLt}, {"GE", kGe},   {"LE", kLe}};
        token_ = kName;
        if (tokenText_.size() <= 3)
            for (const auto& op : kOperators)
                if (tokenText_ == op.name)
                    token_ = op.token;
        return;
    }
    ++pos_;
    switch (c) {
    case '#':
        token_ = kHash;
        break;
    case '*':
        token_ = kMul;
        break;
    case '+':
        token_ = kPlus;
        break;
    case '-':
        token_ = kMinus;
        break;
    case '/':
        token_ = kDiv;
        break;
    case '=':
        token_ = kAssign;
        break;
    case '[':
        token_ = kOpen;
        break;
    case ']':
        token_ = kClose;
        break;
    default:
        token_ = kInvalid;
        break;
    }
}

int CMathFunc::Evaluate(std::string_view text, double& value)
{
    text_ = text;
    pos_ = 0;
    error_ = kEvalOk;
    target_ = -1;
    depth_ = 0;
    Next();
    value = Level2();
    // Text left over after a full expression, such as the second number in 1 2, is an error. The
    // value has been written by then, so it counts only together with kEvalOk.
    if (token_ != kEnd)
        SetError(kEvalSyntax);
    return error_;
}

// Assignment, right to left.
double CMathFunc::Level2()
{
    double v = Level3();
    while (error_ == kEvalOk && token_ == kAssign) {
        if (target_ < 0) {
            SetError(kEvalSyntax);
            break;
        }
        // The target is taken and cleared before the right side is read, as that side may set its
        // own. In #1=#2=5 the inner call stores 5 in #2 and returns it for #1; in #1=5=3 the
        // second sign finds no target and fails.
        const int target = target_;
        target_ = -1;
        Next();
        v = Level2();
        if (error_ != kEvalOk)
            break;
        switch (SetVariable(target, v, true, false)) {
        case kSetDone:
            break;
        case kSetNotNow:
            SetError(kEvalNotNow);
            break;
        case kSetOutOfRange:
            SetError(kEvalRange);
            break;
        default:
            SetError(kEvalBadWrite);
            break;
        }
    }
    return v;
}

double CMathFunc::Level3()
{
    double v = Level4();
    while (error_ == kEvalOk && token_ == kXor) {
        Next();
        const double r = Level4();
        v = ToInt(v) ^ ToInt(r);
    }
    return v;
}

double CMathFunc::Level4()
{
    double v = Level5();
    while (error_ == kEvalOk && token_ == kOr) {
        Next();
        const double r = Level5();
        // AND is handled a level deeper and binds tighter: 1 OR 2 AND 4 is 1 OR 0, so 1.
        v = ToInt(v) | ToInt(r);
    }
    return v;
}

double CMathFunc::Level5()
{
    double v = Level6();
    while (error_ == kEvalOk && token_ == kAnd) {
        Next();
        const double r = Level6();
        // Bitwise on truncated operands, as OR and XOR are: 6.9 AND 3 is 6 AND 3, so 2. On
        // comparison results, which are 1 or 0, it acts as a logical AND.
        v = ToInt(v) & ToInt(r);
    }
    return v;
}

double CMathFunc::Level6()
{
    double v = Level7();
    // Relies on the token enum listing the six comparisons without a gap, kEq first and kLe last.
    while (error_ == kEvalOk && token_ >= kEq && token_ <= kLe) {
        const Token op = token_;
        Next();
        const double r = Level7();
        bool t = false;
        switch (op) {
        case kEq:
            // EQ and NE allow for rounding, the other four compare exactly: 0.99995 EQ 1 holds,
            // 0.99995 GE 1 does not.
            t = std::fabs(v - r) < kEqualTolerance;
            break;
        case kNe:
            t = std::fabs(v - r) > kEqualTolerance;
            break;
        case kGt:
            t = v > r;
            break;
        case kLt:
            t = v < r;
            break;
        case kGe:
            t = v >= r;
            break;
        default:
            t = v <= r;
            break;
        }
        v = t ? 1.0 : 0.0;
    }
    return v;
}

double CMathFunc::Level7()
{
    double v = Level8();
    while (error_ == kEvalOk && (token_ == kPlus || token_ == kMinus)) {
        const Token op = token_;
        Next();
        const double r = Level8();
        v = op == kPlus ? v + r : v - r;
    }
    return v;
}

double CMathFunc::Level8()
{
    double v = Primary();
    while (error_ == kEvalOk && (token_ == kMul || token_ == kDiv)) {
        const Token op = token_;
        Next();
        const double r = Primary();
        // A failed operand can come back as 0; leaving here keeps it from being taken for a zero
        // divisor.
        if (error_ != kEvalOk)
            break;
        if (op == kMul) {
            v *= r;
        } else if (std::fabs(r) < kSmallestDivisor) {
            SetError(kEvalDivideByZero);
        } else {
            v /= r;
        }
    }
    return v;
}

double CMathFunc::Primary()
{
    if (error_ != kEvalOk)
        return 0.0;
    // Brackets, function arguments, minus signs and # all nest through this method, so the count
    // bounds how deep such text can drive the stack. Cases below leave by break, not return, so
    // that the count goes down again.
    if (++depth_ > kMaxDepth) {
        SetError(kEvalSyntax);
        --depth_;
        return 0.0;
    }
    double v = 0.0;
    switch (token_) {
    case kNumber:
        v = DecimalValue(tokenText_);
        Next();
        break;
    case kName: {
        const std::string name = tokenText_;
        Next();
        if (token_ != kOpen) {
            SetError(kEvalSyntax);
            break;
        }
        Next();
        const double x = Level2();
        if (token_ != kClose) {
            SetError(kEvalSyntax);
            break;
        }
        Next();
        if (error_ == kEvalOk)
            v = CallFunction(name, x);
        break;
    }
    case kMinus:
        Next();
        v = -Primary();
        break;
    case kOpen:
        Next();
        v = Level2();
        if (token_ != kClose) {
            SetError(kEvalSyntax);
            break;
        }
        Next();
        break;
    case kHash: {
        Next();
        // The number is a primary of its own: #1+1 reads #1 and adds 1, #[1+1] reads #2, and ##1
        // reads the variable whose number #1 holds.
        const double number = Primary();
        if (error_ != kEvalOk)
            break;
        const int n = ToInt(number + 0.5);
        if (error_ != kEvalOk)
            break;
        // A variable about to be assigned is not read, so an error in reading it cannot stop the
        // write. Level2 picks up the target; the value stays 0 and goes unused.
        if (token_ == kAssign) {
            target_ = n;
            break;
        }
        int readError = kReadOk;
        v = GetVariable(n, readError, true);
        if (readError == kReadNotNow)
            SetError(kEvalNotNow);
        else if (readError != kReadOk)
            SetError(kEvalBadRead);
        break;
    }
    default:
        SetError(kEvalSyntax);
        break;
    }
    --depth_;
    return v;
}

double CMathFunc::CallFunction(std::string_view nameIn, double x)
{
    std::string name(nameIn);
    for (char& c : name)
        c = tarnex::nc::NcUpper(c);
    // Angles are in degrees: SIN, COS and TAN convert their argument, ATAN its result.
    if (NameIs(name, "SIN"))
        return std::sin(x / tarnex::kDegreesPerRadianThirteenFigures);
    if (NameIs(name, "COS"))
        return std::cos(x / tarnex::kDegreesPerRadianThirteenFigures);
    if (NameIs(name, "TAN"))
        return std::tan(x / tarnex::kDegreesPerRadianThirteenFigures);
    if (NameIs(name, "ATAN"))
        return std::atan(x) * tarnex::kDegreesPerRadianThirteenFigures;
    if (NameIs(name, "ABS"))
        return std::fabs(x);
    if (NameIs(name, "SQRT")) {
        if (x < 0) {
            SetError(kEvalRange);
            return 0.0;
        }
        return std::sqrt(x);
    }
    if (NameIs(name, "BIN") || NameIs(name, "BCD")) {
        int n = ToInt(x);
        if (error_ != kEvalOk)
            return 0.0;
        const bool negative = n < 0;
        // Widened before the sign changes, as the lowest int has no positive counterpart in 32
        // bits. BIN[37] is groups 2 and 5, so 25; BCD[25] goes back to 2 * 16 + 5 = 37.
        int64_t magnitude = negative ? -static_cast<int64_t>(n) : n;
        int64_t result = 0;
        int64_t scale = 1;
        if (NameIs(name, "BIN")) {
            // Each 4-bit group is one decimal digit.
            for (; magnitude > 0; magnitude >>= 4, scale *= 10)
                result += (magnitude & 0xF) * scale;
        } else {
            // Each decimal digit goes into its own 4-bit group, the last digit lowest.
            for (int shift = 0; magnitude > 0; magnitude /= 10, shift += 4)
                result += (magnitude % 10) << shift;
        }
        if (negative)
            result = -result;
        int out = 0;
        // BCD can outgrow an int: 79999999 still fits, 80000000 becomes 2147483648 and is a range
        // error.
        if (!TruncateToInt(static_cast<double>(result), out)) {
            SetError(kEvalRange);
            return 0.0;
        }
        return out;
    }
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. FIX just drops the fraction, so
    // -2.7 gives -2.
    if (NameIs(name, "ROUND"))
        return ToInt(x < 0 ? x - 0.5 : x + 0.5);
    if (NameIs(name, "FIX"))
        return ToInt(x);
    // Rounds away from zero: 2.1 gives 3 and -2.1 gives -3. Adding slightly less than 1 keeps
    // whole numbers as they are and ignores a fraction under about 0.0000001.
    if (NameIs(name, "FUP"))
        return ToInt(x < 0 ? x - 0.9999999 : x + 0.9999999);
    SetError(kEvalSyntax);
    return 0.0;
}
