#include "nc/interpreter/pmac/PmacText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace {

using tarnex::nc::CPmacText;

TEST(PmacText, NumberWords)
{
    struct Case {
        char letter;
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {'X', 1.5, 5, "X1.5"},
        {'X', 2, 5, "X2"},
        {'X', -0.25, 5, "X-0.25"},
        {'Y', 100, 4, "Y100"},
        {'I', 0.123456, 4, "I0.1235"},
        {'J', 1.000004, 5, "J1"},
        {'X', 0, 4, "X0"},
        {'X', 12.34006, 4, "X12.3401"},
        // A tiny negative rounds to zero and keeps no sign.
        {'Y', -0.00001, 4, "Y0"},
        {'Y', -0.0, 5, "Y0"},
    };
    for (const Case& c : cases) {
        CPmacText t;
        ASSERT_TRUE(t.AppendNumber(c.letter, c.value, c.decimals));
        EXPECT_EQ(t.View(), c.text) << c.value;
    }
}

// The word as "%.*f" writes the value, trailing zeros, a trailing point and the sign of a zero gone.
std::string CLibraryWord(double value, int decimals)
{
    char expected[400];
    std::snprintf(expected, sizeof expected, "%.*f", decimals, value);
    std::string text = std::string("X") + expected;
    if (decimals > 0) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    if (text == "X-0")
        text = "X0";
    return text;
}

// Every value rounds as "%.*f" does, the halves whose nearest double lies just above or below
// them and values too large for a scaled whole number among them.
TEST(PmacText, NumbersRoundAsTheCLibrary)
{
    std::mt19937_64 random(20261219u);
    std::uniform_real_distribution<double> spread(-2000, 2000);
    for (int i = 0; i < 200000; ++i) {
        const int decimals = 4 + i % 2;
        double value = spread(random);
        if (i % 3 == 0) // a half of the last decimal, as near as a double comes
            value = (std::floor(value * 1e4) + 0.5) / (decimals == 4 ? 1e4 : 1e5);
        if (i % 1000 == 1)
            value *= 1e4;
        CPmacText t;
        ASSERT_TRUE(t.AppendNumber('X', value, decimals));
        ASSERT_EQ(t.View(), CLibraryWord(value, decimals)) << value;
    }
}

// Every precision the short conversion takes, with whole parts of up to five digits: the carry of
// a rounding into a sixth digit, whole numbers written with no decimals, and zeros inside the
// decimals that are kept while the trailing ones go.
TEST(PmacText, NumbersRoundAsTheCLibraryAtEveryPrecision)
{
    std::mt19937_64 random(20261220u);
    std::uniform_real_distribution<double> spread(-1e5, 1e5);
    const double fixed[] = {99999.9999996, -99999.99999996, 10.0001, 0.000001, -0.0000004, 7.000000001, 1200.5005};
    for (int decimals = 0; decimals <= 6; ++decimals) {
        for (int i = 0; i < 20000; ++i) {
            double value = i < 7 ? fixed[i] : spread(random);
            if (i >= 7 && i % 5 == 1) // few digits, so that zeros end and fill the decimals
                value = std::round(value) / 1000;
            CPmacText t;
            ASSERT_TRUE(t.AppendNumber('X', value, decimals));
            ASSERT_EQ(t.View(), CLibraryWord(value, decimals)) << value << " " << decimals;
        }
    }
}

TEST(PmacText, NeverOverflows)
{
    CPmacText t;
    const std::string full(CPmacText::kCapacity - 2, 'A');
    ASSERT_TRUE(t.Append(full));
    EXPECT_FALSE(t.AppendInt("CALL", 5));
    EXPECT_EQ(t.Length(), CPmacText::kCapacity - 2);
    EXPECT_FALSE(t.AppendNumber('X', 1.5, 5));
    EXPECT_TRUE(t.AppendNumber('X', 1, 5));
    EXPECT_EQ(t.Length(), CPmacText::kCapacity);
    EXPECT_FALSE(t.Append("B"));
    EXPECT_FALSE(t.Insert(0, "B"));

    CPmacText u;
    ASSERT_TRUE(u.Append("M25==3DWE0"));
    ASSERT_TRUE(u.Insert(0, "BSTART"));
    ASSERT_TRUE(u.AppendInt("CALL", 5) && u.AppendInt("A", 61) && u.AppendInt("S", 26));
    EXPECT_EQ(u.View(), "BSTARTM25==3DWE0CALL5A61S26");
    EXPECT_FALSE(u.Insert(99, "X"));
}

} // namespace
