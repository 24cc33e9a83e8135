/*
 * Compares the text FormatNcNumber makes from a value and a number of decimals with exact strings,
 * over a table of finite values and two inputs that are not finite.
 */
#include "nc/writer/NcNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using tarnex::nc::FormatNcNumber;

// At three decimals -0.0004 rounds to zero and still reads "-0", while 0.0004 reads "0".
TEST(FormatNcNumber, TrimsZerosAndKeepsTheSignOfAZero)
{
    struct Case {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {2.0, 3, "2"},        {0.25, 3, "0.25"},   {2.5, 3, "2.5"},        {-0.0004, 3, "-0"},
        {0.0004, 3, "0"},     {-1.25, 2, "-1.25"}, {1.23456, 4, "1.2346"}, {120.0, 2, "120"},
        {0.0005, 3, "0.001"}, {-0.0, 3, "-0"},     {1e6, 3, "1000000"},    {3.10, 4, "3.1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNcNumber(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
}

TEST(FormatNcNumber, ANumberThatIsNotFiniteIsWrittenAsZero)
{
    EXPECT_EQ(FormatNcNumber(std::numeric_limits<double>::quiet_NaN(), 3), "0");
    EXPECT_EQ(FormatNcNumber(std::numeric_limits<double>::infinity(), 3), "0");
}
