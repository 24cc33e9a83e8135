// Numbers of the engine's files read and written byte for byte as the classic C conversions,
// whatever the locale.

#include "engine/io/text/ioNumber.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

using namespace zorafit;

namespace {

TEST(IoNumber, ParsesTheWayPercentLfAndPercentDDo)
{
    struct Case {
        const char* text;
        std::size_t taken;
        double value;
    };
    const Case doubles[] = {
        {"  1.5,2", 5, 1.5}, {"-0.25", 5, -0.25}, {"+3", 2, 3.0},   {".5x", 2, 0.5},
        {"1e3 ", 3, 1000.0}, {"abc", 0, 7.0},     {"", 0, 7.0},     {"-", 0, 7.0},
        {"inf", 0, 7.0},     {"nan", 0, 7.0},     {"12.", 3, 12.0}, {"\t-4.5e-1", 8, -0.45},
    };
    for (const Case& c : doubles) {
        double v = 7.0;
        EXPECT_EQ(ioParseDouble(c.text, v), c.taken) << c.text;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
    int i = 9;
    EXPECT_EQ(ioParseInt(" -42x", i), 4u);
    EXPECT_EQ(i, -42);
    EXPECT_EQ(ioParseInt("99999999999", i), 0u); // beyond the int range: no number
    EXPECT_EQ(ioParseInt("3.7", i), 1u);
    EXPECT_EQ(i, 3);
    double f = 0.0;
    EXPECT_TRUE(ioFieldDouble(" 2.5 ", f));
    EXPECT_FALSE(ioFieldDouble("2.5mm", f));
}

TEST(IoNumber, FormatsTheBytesOfPrintfUnderAnyLocale)
{
    // A decimal-comma locale when the machine has one: the output must not change.
    const char* locales[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "C"};
    for (const char* locale : locales) {
        if (!std::setlocale(LC_ALL, locale)) continue;
        EXPECT_EQ(ioFormat("\t(RESOLUTION\t\t%lf)\n", {0.25}), "\t(RESOLUTION\t\t0.250000)\n");
        EXPECT_EQ(ioFormat("%5.2lf %%", {7.456}), " 7.46 %");
        EXPECT_EQ(ioFormat("%6.5lf", {-1.0 / 3.0}), "-0.33333");
        EXPECT_EQ(ioFormat("%.2lf %.2lf", {12.345, 0.005}), "12.35 0.01");
        EXPECT_EQ(ioFormat("%-15s%d", {std::string_view("S1"), 3}), "S1             3");
        EXPECT_EQ(ioFormat("%s_%d", {std::string_view("sheet"), 12}), "sheet_12");
        EXPECT_EQ(ioFormat("%lf", {-0.0}), "-0.000000");
        EXPECT_EQ(ioFormat("%lf", {1e20}), "100000000000000000000.000000");
    }
    std::setlocale(LC_ALL, "C");
    // Against the C library in the C locale, over values whose rounding is delicate.
    const double values[] = {0.125, 2.5, 1.0005, 123456.7890125, -9.9999995, 1e-7, 3.0e15};
    for (double v : values) {
        char expect[128];
        std::snprintf(expect, sizeof expect, "%lf|%5.2lf|%6.5lf|%.2lf", v, v, v, v);
        EXPECT_EQ(ioFormat("%lf|%5.2lf|%6.5lf|%.2lf", {v, v, v, v}), expect);
    }
}

TEST(IoNumber, AMissingOrWrongArgumentWritesNothingForItsConversion)
{
    EXPECT_EQ(ioFormat("a%db%sc", {}), "abc");
    EXPECT_EQ(ioFormat("%d|%lf", {1.5, 2}), "|");
}

} // namespace
