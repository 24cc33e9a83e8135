#pragma once

#include "nc/interpreter/VarTrans.h"

#include <string>
#include <string_view>

// The expression evaluator: bracketed expressions, variable reads and assignments, the operators
// and the named functions. It never throws; the first error wins and the value computed so far
// is kept.
class CMathFunc : public CVarTrans {
public:
    enum EvalError {
        kEvalOk = 0,
        kEvalDivideByZero = 1,
        kEvalSyntax = 2,
        kEvalNotNow = 3,
        kEvalBadRead = 4,
        kEvalBadWrite = 5,
        kEvalRange = 6,
    };
    // Brackets, unary signs and variable references nest at most this deep; deeper is a syntax
    // error, so no text can exhaust the stack.
    static constexpr int kMaxDepth = 200;

    int Evaluate(std::string_view text, double& value);
    double CallFunction(std::string_view name, double x);

    // A double as a 32-bit integer by truncation; false (and 0) when it does not fit or is not a
    // number.
    static bool TruncateToInt(double v, int& out);

protected:
    enum Token {
        kEnd,
        kNumber,
        kName,
        kHash,
        kMul,
        kDiv,
        kPlus,
        kMinus,
        kAssign,
        kOpen,
        kClose,
        kAnd,
        kOr,
        kXor,
        kEq,
        kNe,
        kGt,
        kLt,
        kGe,
        kLe,
        kInvalid
    };

private:
    void Next();
    void SetError(int e)
    {
        if (error_ == kEvalOk)
            error_ = e;
    }
    double Level2();
    double Level3();
    double Level4();
    double Level5();
    double Level6();
    double Level7();
    double Level8();
    double Primary();
    int ToInt(double v);

    std::string_view text_;
    size_t pos_ = 0;
    Token token_ = kEnd;
    std::string tokenText_;
    int target_ = -1;
    int error_ = kEvalOk;
    int depth_ = 0;
};
