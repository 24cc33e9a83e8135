#include "nc/editor/NcLineColours.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tarnex::nc;

std::string Blocks(std::string_view line)
{
    std::string out;
    for (const NcColourBlock& b : NcLineColours(line))
        out += std::to_string(b.Column) + ":" + std::to_string(b.Colour) + " ";
    return out;
}

TEST(NcLineColours, TokensOfALine)
{
    struct Case {
        const char* line;
        const char* blocks;
    };
    const Case cases[] = {
        // Line number, G code, address letter with its value, comment with its parentheses, M code.
        {"N10 G01 X1.5 (CUT) M07", "0:10 4:8 8:6 9:2 13:7 19:9 "},
        {"%", ""},
        {"%N10 G01", ""},
        {"G00 % X1", "0:8 "},
        {"G01 (no end X1 M07", "0:8 4:7 "},
        {"O1000 (MAIN)", "0:11 6:7 "},
        {":1000", "0:11 "},
        {"#101=#102+1 (SET)", "0:12 12:7 "},
        {"IF [#1 GT 2] GOTO10", "0:6 3:2 13:6 17:2 "},
        {"/G00 X-1.", "0:6 1:8 5:6 6:2 "},
        {"M98 P1000 ' call", "0:9 4:6 5:2 10:7 "},
        {"X[#1+2] Y#5", "0:6 1:2 8:6 9:2 "},
        {"DPRNT[A#1]", "0:6 "},
        {"g01 x2", "0:8 4:6 5:2 "},
        {"FOO X1", "0:2 "},
        {"5 X1", "0:2 "},
        {"   ", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Blocks(c.line), c.blocks) << c.line;
}

// A line read from a Windows file keeps its carriage return; it colours nothing.
TEST(NcLineColours, CarriageReturnIsBlank) { EXPECT_EQ(Blocks("G01 X1\r"), "0:8 4:6 5:2 "); }

} // namespace
