#include "engine/base/nestTextFormat.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace zorafit;

TEST(nestFormatText, FillsConversionsOfEachKind)
{
    struct formatCase {
        const char* format;
        std::vector<nestArg> args;
        const char* expected;
    };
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
    for (const formatCase& c : cases)
        EXPECT_EQ(nestFormatText(c.format, c.args, 999), c.expected) << c.format;
}

TEST(nestFormatText, CutsAtTheLimit)
{
    const std::string text(50, 'x');
    const std::array<nestArg, 1> args{nestArg(text)};
    EXPECT_EQ(nestFormatText("%s tail", args, 20), std::string(20, 'x'));
}

TEST(nestParseConversions, RefusesWhatItCannotFormatSafely)
{
    std::vector<nestConversion> convs;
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
    EXPECT_EQ(nestArgumentFormat("Part : '%s' , Orientation : %5.2lf Degrees, Type : %s."), "%s %lf %s");
    EXPECT_EQ(nestArgumentFormat("Can not allocate memory."), "");
}
