/*
 * Evaluates expressions given as text and checks the result, the error code and the variables they
 * read or write. A small subclass replaces the machine position, the unit group and the access
 * check with plain fields, so a test sets the conditions directly and needs no parser. Assignments
 * and frame pushes persist in one evaluator, which lets later expressions in a test build on
 * earlier ones.
 */
#include "config/ConfigData.h"
#include "nc/interpreter/MathFunc.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The evaluator alone, with the variable checks it can be asked for.
class Evaluator : public CMathFunc {
public:
    Evaluator()
    {
        // The base works on this very object rather than on a copy: a test that changes config
        // after construction sees the new value through #3022.
        SetConfig(&config);
        ResetLocalFrames();
    }
    bool CanAccessVariables() override { return access; }
    double GetMachineX(bool, bool) override { return machineX; }
    int GetModalGroup6() override { return group6; }

    CConfigData config;
    bool access = true;
    double machineX = 0;
    // 20 stands for inches and 21 for millimetres, as in G20 and G21.
    int group6 = 20;
};

// An error of 0 means success. With an error, a value of 0 means that the result is not compared.
struct MathCase {
    const char* text;
    double value;
    int error;
};

TEST(MathFuncEvaluate, PrecedenceOperatorsAndFunctions)
{
    // FUP rounds away from zero, FIX toward it, and ROUND takes halves away from it. BIN reads
    // hexadecimal digits as decimal ones, 18 = 0x12 giving 12, and BCD does the reverse.
    // BCD[99999999] would be 0x99999999, which exceeds a signed 32-bit integer. Exponents are not
    // number syntax, so 1E9 is refused, yet 1.2.3 is read as 1.2 without an error.
    const MathCase cases[] = {
        {"[1+2*3]", 7, 0},
        {"[-2*3]", -6, 0},
        {"[2-3-4]", -5, 0},
        {"[8/2/2]", 2, 0},
        {"[1 EQ 1.00005]", 1, 0},
        {"[1 EQ 1.0002]", 0, 0},
        {"[1 NE 1.00005]", 0, 0},
        {"[1 NE 1.0002]", 1, 0},
        {"[2 GT 2]", 0, 0},
        {"[2 GE 2]", 1, 0},
        {"[1 LT 2]", 1, 0},
        {"[3 LE 2]", 0, 0},
        {"[5 AND 3]", 1, 0},
        {"[5 OR 3]", 7, 0},
        {"[5 XOR 3]", 6, 0},
        {"[1 OR 0 XOR 1]", 0, 0},
        {"[1+1 EQ 2]", 1, 0},
        {"[1/0]", 0, CMathFunc::kEvalDivideByZero},
        {"[1/0.00000001]", 0, CMathFunc::kEvalDivideByZero},
        {"SQRT[-4]", 0, CMathFunc::kEvalRange},
        {"SQRT[16]", 4, 0},
        {"FUP[-1.2]", -2, 0},
        {"FUP[1.2]", 2, 0},
        {"FIX[-1.7]", -1, 0},
        {"ROUND[-2.5]", -3, 0},
        {"ROUND[2.4]", 2, 0},
        {"BIN[18]", 12, 0},
        {"BCD[12]", 18, 0},
        {"BCD[-12]", -18, 0},
        {"ABS[-3]", 3, 0},
        {"round[2.6]", 3, 0},
        {"[2 gt 1 aNd 1]", 1, 0},
        {"NOPE[1]", 0, CMathFunc::kEvalSyntax},
        {"SIN 30", 0, CMathFunc::kEvalSyntax},
        {"[1+2", 0, CMathFunc::kEvalSyntax},
        {"[1+2]]", 3, CMathFunc::kEvalSyntax},
        {"+1", 0, CMathFunc::kEvalSyntax},
        {"[1 $ 2]", 1, CMathFunc::kEvalSyntax},
        {"1.2.3", 1.2, 0},
        {"[.5+5.]", 5.5, 0},
        // Every conversion to a 32-bit integer checks its range first.
        {"[3000000000 AND 1]", 0, CMathFunc::kEvalRange},
        {"FIX[1E9]", 0, CMathFunc::kEvalSyntax},
        {"FIX[9999999999]", 0, CMathFunc::kEvalRange},
        {"ROUND[-2147483649]", 0, CMathFunc::kEvalRange},
        {"BCD[99999999]", 0, CMathFunc::kEvalRange},
        {"#[99999999999]", 0, CMathFunc::kEvalRange},
    };
    for (const MathCase& c : cases) {
        Evaluator e;
        double v = -99;
        EXPECT_EQ(e.Evaluate(c.text, v), c.error) << c.text;
        // Some failures still leave a partial result in the output: [1+2]] reports a syntax error
        // but delivers 3.
        if (c.error == 0 || c.value != 0) {
            EXPECT_NEAR(v, c.value, 1e-12) << c.text;
        }
    }
}

TEST(MathFuncEvaluate, TrigonometryInDegrees)
{
    Evaluator e;
    double v = 0;
    ASSERT_EQ(e.Evaluate("SIN[30]", v), 0);
    EXPECT_NEAR(v, 0.5, 1e-12);
    ASSERT_EQ(e.Evaluate("ATAN[1]", v), 0);
    EXPECT_NEAR(v, 45, 1e-10);
    // The inner part is 0*90+60, so this takes the cosine of 60 degrees.
    ASSERT_EQ(e.Evaluate("COS[SIN[0]*90+60]", v), 0);
    EXPECT_NEAR(v, 0.5, 1e-12);
}

TEST(MathFuncEvaluate, NestingBeyondTheDepthLimitIsASyntaxError)
{
    Evaluator e;
    double v = 0;
    const std::string ok = std::string(100, '[') + "1" + std::string(100, ']');
    EXPECT_EQ(e.Evaluate(ok, v), 0);
    EXPECT_EQ(v, 1);
    // Brackets, minus signs and # can each nest, so each has its own input here, followed by a run
    // of brackets that is never closed.
    for (const std::string& deep :
         {std::string(100000, '[') + "1" + std::string(100000, ']'), std::string(100000, '-') + "1",
          std::string(100000, '#') + "1", "[" + std::string(50000, '[')}) {
        EXPECT_EQ(e.Evaluate(deep, v), CMathFunc::kEvalSyntax);
    }
}

TEST(MathFuncAssignment, RightToLeftAndOnlyToAVariable)
{
    Evaluator e;
    double v = 0;
    ASSERT_EQ(e.Evaluate("#1=#2=4", v), 0);
    EXPECT_EQ(v, 4);
    int err = 0;
    EXPECT_EQ(e.GetVariable(1, err, true), 4);
    EXPECT_EQ(e.GetVariable(2, err, true), 4);
    EXPECT_EQ(e.Evaluate("#1+1=3", v), CMathFunc::kEvalSyntax);
    // The target number is itself computed: #101 receives 4*2 = 8.
    ASSERT_EQ(e.Evaluate("#[100+1]=#1*2", v), 0);
    EXPECT_EQ(e.GetVariable(101, err, true), 8);
    EXPECT_EQ(e.Evaluate("#10150=7", v), 0);
    EXPECT_EQ(e.GetVariable(10150, err, true), 7);
    // The position variable can be read but not assigned.
    EXPECT_EQ(e.Evaluate("#5021=1", v), CMathFunc::kEvalBadWrite);
    EXPECT_EQ(e.Evaluate("#1=", v), CMathFunc::kEvalSyntax);
}

TEST(MathFuncVariables, NumbersAndAccess)
{
    Evaluator e;
    double v = -1;
    EXPECT_EQ(e.Evaluate("#0", v), 0);
    EXPECT_EQ(v, 0);
    ASSERT_EQ(e.Evaluate("#1=3", v), 0);
    // -1 + 0.5 truncates to 0: variable 0.
    EXPECT_EQ(e.Evaluate("#-1", v), 0);
    EXPECT_EQ(v, 0);
    // -2 + 0.5 truncates to -1, which is not a variable.
    EXPECT_EQ(e.Evaluate("#-2", v), CMathFunc::kEvalBadRead);
    // 1.6 + 0.5 truncates to 2, so this reads #2.
    EXPECT_EQ(e.Evaluate("#1.6", v), 0);
    EXPECT_EQ(e.Evaluate("#999", v), 0);
    EXPECT_EQ(e.Evaluate("#1000", v), 0);
    EXPECT_EQ(e.Evaluate("#10000", v), CMathFunc::kEvalBadRead);
    EXPECT_EQ(e.Evaluate("#4040", v), 0);
    EXPECT_EQ(v, 1);
    e.config.TravelMaxX = 144.5f;
    EXPECT_EQ(e.Evaluate("#3022", v), 0);
    EXPECT_EQ(v, 144.5);
    e.access = false;
    EXPECT_EQ(e.Evaluate("#1000", v), CMathFunc::kEvalNotNow);
    // Local and common variables need the check only while the access flag is set.
    EXPECT_EQ(e.Evaluate("#1", v), 0);
    EXPECT_EQ(v, 3);
    e.SetVariableAccessFlag(true);
    EXPECT_EQ(e.Evaluate("#1", v), CMathFunc::kEvalNotNow);
    EXPECT_EQ(e.Evaluate("#1=2", v), CMathFunc::kEvalNotNow);
}

TEST(MathFuncVariables, PositionsAreRoundedByUnits)
{
    Evaluator e;
    e.machineX = 1.234567;
    double v = 0;
    ASSERT_EQ(e.Evaluate("#5021", v), 0);
    // Inches keep four decimals and millimetres three, so 1.234567 reads as 1.2346 and then as
    // 1.235.
    EXPECT_DOUBLE_EQ(v, 1.2346);
    e.group6 = 21;
    ASSERT_EQ(e.Evaluate("#5021", v), 0);
    EXPECT_DOUBLE_EQ(v, 1.235);
    e.machineX = -1.23456;
    e.group6 = 20;
    ASSERT_EQ(e.Evaluate("#5021", v), 0);
    EXPECT_DOUBLE_EQ(v, -1.2346);
    e.access = false;
    EXPECT_EQ(e.Evaluate("#5021", v), CMathFunc::kEvalNotNow);
    // A refused read clears the output, which still held -1.2346 from the read before.
    EXPECT_EQ(v, 0);
}

TEST(VarTransLocalFrames, ElevenFramesAtMost)
{
    Evaluator e;
    // The constructor's reset leaves one frame in place, so ten pushes fill all eleven. A refused
    // push leaves the depth as it was, and the last pop is refused because the first frame stays.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(e.PushLocalFrame()) << i;
    EXPECT_FALSE(e.PushLocalFrame());
    EXPECT_EQ(e.GetLocalDepth(), 11);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(e.PopLocalFrame()) << i;
    EXPECT_FALSE(e.PopLocalFrame());
}

TEST(VarTransLocalFrames, EachFrameHasItsOwnLocals)
{
    Evaluator e;
    double v = 0;
    e.Evaluate("#1=5", v);
    e.Evaluate("#100=6", v);
    ASSERT_TRUE(e.PushLocalFrame());
    int err = 0;
    // #1 starts at 0 in the new frame, while the common variable #100 is shared by the frames.
    EXPECT_EQ(e.GetVariable(1, err, true), 0);
    EXPECT_EQ(e.GetVariable(100, err, true), 6);
    e.Evaluate("#1=9", v);
    ASSERT_TRUE(e.PopLocalFrame());
    EXPECT_EQ(e.GetVariable(1, err, true), 5);
}

TEST(NcVarArray, IndexesOutsideTheArray)
{
    CNcVarArray a(3);
    a.SetAt(3, 5);
    a.SetAt(-1, 5);
    a.SetAt(2, 7);
    // Writes outside indexes 0 to 2 are dropped and reads there give -1, which a stored -1 would
    // look like too.
    EXPECT_EQ(a.GetAt(3), -1.0);
    EXPECT_EQ(a.GetAt(-1), -1.0);
    EXPECT_EQ(a.GetAt(2), 7.0);
    a.Clear();
    EXPECT_EQ(a.GetAt(2), 0.0);
}

} // namespace
