/*
 * Checks the formatter that fills printf-style texts from typed arguments, together with the
 * routines that parse conversions and compare a text with an argument format. Plain conversions
 * must give the same characters as the C library, while a conversion that has no fitting argument
 * stays in the text unchanged. The parser refuses forms the formatter does not handle, and the fit
 * check accepts a reworded text only if it takes the same kinds in the same order.
 */
#include "engine/base/nestTextFormat.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

using namespace zorafit;

TEST(nestFormatText, FillsConversionsOfEachKind)
{
    struct formatCase {
        const char* format;
        std::vector<nestArg> args;
        const char* expected;
    };
    // The last three rows are the mismatches: too few arguments, an argument of the wrong kind and
    // an unknown letter. Each leaves its conversion visible in the result.
    const formatCase cases[] = {
        {"Part : %s. Size too big.", {"P1"}, "Part : P1. Size too big."},
        {"File : %s, Line : %d.", {"a.nip", 12}, "File : a.nip, Line : 12."},
        {"Orientation : %5.2lf Degrees.", {12.3456}, "Orientation : 12.35 Degrees."},
        {"%lf X %lf", {1.5, 2.0}, "1.500000 X 2.000000"},
        {"100%% done %d", {7}, "100% done 7"},
        {"%-4d|%04x", {5, 255}, "5   |00ff"},
        {"no arguments", {}, "no arguments"},
        {"missing %s and %d", {"one"}, "missing one and %d"},
        {"wrong kind %d", {"text"}, "wrong kind %d"},
        {"unknown %q stays", {1}, "unknown %q stays"},
    };
    for (const formatCase& c : cases) EXPECT_EQ(nestFormatText(c.format, c.args, 999), c.expected) << c.format;
}

TEST(nestFormatText, PlainConversionsWriteWhatPrintfWrites)
{
    // The values cover the signed zero, rounding at the sixth decimal, very large and very small
    // sizes, and the special values with both signs.
    const double reals[] = {0.0,
                            -0.0,
                            0.5,
                            2.5e-7,
                            0.0000005,
                            1.0000005,
                            42.1234565,
                            -170.25,
                            1e300,
                            -1e-300,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN(),
                            -std::numeric_limits<double>::quiet_NaN()};
    for (double value : reals) {
        // 1e300 prints 301 digits, a point and six decimals, 308 characters, which fits here and
        // stays below the limit of 999.
        char expected[400];
        std::snprintf(expected, sizeof expected, "%f", value);
        const std::array<nestArg, 1> args{nestArg(value)};
        EXPECT_EQ(nestFormatText("%lf", args, 999), expected) << value;
        EXPECT_EQ(nestFormatText("%f", args, 999), expected) << value;
    }
    // The smallest value has no positive counterpart, so code that negates it before printing
    // would overflow.
    const long long integers[] = {
        0, -1, 7, 65535, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max()};
    for (long long value : integers) {
        char expected[40];
        // The C library needs %lld for this type, while the formatter takes the width from the
        // argument and accepts a plain %d.
        std::snprintf(expected, sizeof expected, "%lld", value);
        const std::array<nestArg, 1> args{nestArg(value)};
        EXPECT_EQ(nestFormatText("%d", args, 999), expected) << value;
        EXPECT_EQ(nestFormatText("%i", args, 999), expected) << value;
    }
    // The explicit length keeps the NUL and the letters after it in the string; without it the
    // text would end at ab.
    const std::string withNul("ab\0cd", 5);
    const std::array<nestArg, 1> text{nestArg(withNul)};
    EXPECT_EQ(nestFormatText("[%s]", text, 999), "[ab]") << "a text ends at its first NUL, as printf reads it";
}

TEST(nestFormatText, CutsAtTheLimit)
{
    const std::string text(50, 'x');
    const std::array<nestArg, 1> args{nestArg(text)};
    // The limit falls inside the argument, so the rest of the format is never reached.
    EXPECT_EQ(nestFormatText("%s tail", args, 20), std::string(20, 'x'));
}

TEST(nestParseConversions, RefusesWhatItCannotFormatSafely)
{
    std::vector<nestConversion> convs;
    // A star would take an extra argument for the width, and %n would write through a pointer.
    // Widths and precisions of three digits are refused as well.
    for (const char* bad : {"%n", "%*d", "%ls", "%Lf", "%123d", "%.100f", "%p", "%c", "trailing %"})
        EXPECT_FALSE(nestParseConversions(bad, convs)) << bad;
    for (const char* good : {"%s.", "%lf,", "%5.2lf", "%+d", "%%", "%u", "%g"})
        EXPECT_TRUE(nestParseConversions(good, convs)) << good;
}

TEST(nestTextFitsArguments, SameKindsInTheSameOrderAndNumber)
{
    struct fitCase {
        const char* text;
        const char* format;
        bool fits;
    };
    // Only the kind counts, not the letter: %i and %x both fit %d, and %e fits %lf. The words
    // around the conversions do not matter.
    const fitCase cases[] = {
        {"Datei %s, Zeile %d.", "%s %d", true},
        {"%s%d", "%s %d", true},
        {"%d %s", "%s %d", false},
        {"%s", "%s %d", false},
        {"%s %d %d", "%s %d", false},
        {"%i and %x", "%d %d", true},
        {"%e", "%lf", true},
        {"%d", "%lf", false},
        {"plain", "", true},
        {"%s", "", false},
        {"%n", "", false},
    };
    for (const fitCase& c : cases) EXPECT_EQ(nestTextFitsArguments(c.text, c.format), c.fits) << c.text;
}

TEST(nestArgumentFormat, NamesTheKindsOfAText)
{
    // Widths and precisions are dropped and the kinds are joined by single spaces, the form used
    // for the second argument of nestTextFitsArguments.
    EXPECT_EQ(nestArgumentFormat("Part : '%s' , Orientation : %5.2lf Degrees, Type : %s."), "%s %lf %s");
    EXPECT_EQ(nestArgumentFormat("Can not allocate memory."), "");
}
