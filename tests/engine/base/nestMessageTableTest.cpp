/*
 * Exercises the replaceable message table: lookups, rewording a row, the length limits and
 * formatting with arguments. A new text is accepted only if its conversions match the row's in
 * kind, order and number, because callers keep passing the same arguments whatever the wording. A
 * refused change leaves the row as it was.
 */
#include "engine/base/nestMessageTable.h"

#include <gtest/gtest.h>

#include <array>

using namespace zorafit;

TEST(nestMessageTable, LookupsFollowTheCatalogueWithTheTablesOwnRows)
{
    struct lookupCase {
        int number;
        int found;
        const char* text;
    };
    // Rows marked 0 are numbers the table does not hold.
    const lookupCase cases[] = {
        {6003, 1, "SHEET : \"%s\", INSTANCE : %d"},
        {6006, 1, "Part : '%s'. Orientation : %5.2lf Degrees."},
        {735, 1, "Sheet : %s. No part could be nested."},
        {2001, 1, "File : %s, Line : %d, Expr : %s. Internal error."},
        {42, 1, "Local area point %lf %lf is outside sheet bound"},
        {1027, 1, "Specify the path for DXF file output."},
        {202, 1, "File : %s, Line : %d. Error while reading the input file."},
        {8008, 1, "Multi-Torch + Common Punch not supported. Ignoring Multi-Torch."},
        {303, 0, ""},
        {644, 0, ""},
        {649, 0, ""},
        {1023, 0, ""},
        {1035, 0, ""},
        {7010, 0, ""},
        {8009, 0, ""},
        {6011, 0, ""},
    };
    nestMessageTable table;
    for (const lookupCase& c : cases) {
        // The odd starting values show that a failed lookup writes neither the type nor the text.
        int type = -5;
        std::string text = "before";
        EXPECT_EQ(table.lookup(c.number, &type, &text), c.found) << c.number;
        EXPECT_EQ(text, c.found ? c.text : "before") << c.number;
        EXPECT_EQ(type, c.found ? 0 : -5) << c.number;
    }
}

TEST(nestMessageTable, RefusedReplacementKeepsTheOldText)
{
    nestMessageTable table;
    const std::string original = table.find(202)->text;
    // The row takes a text and then an integer, so the reversed order would pair each argument
    // with the wrong conversion.
    EXPECT_EQ(table.set(202, 0, "%d then %s"), 0);
    EXPECT_EQ(table.find(202)->text, original);
    // Same kinds in the same order, so both the wording and the type are replaced.
    EXPECT_EQ(table.set(202, 3, "Datei %s, Zeile %d: Lesefehler."), 1);
    EXPECT_EQ(table.find(202)->text, "Datei %s, Zeile %d: Lesefehler.");
    EXPECT_EQ(table.find(202)->type, 3);
    // Setting a text changes existing rows only; it does not add a row for 303.
    EXPECT_EQ(table.set(303, 0, "absent row"), 0);
}

TEST(nestMessageTable, TextLengthLimits)
{
    nestMessageTable table;
    EXPECT_EQ(table.set(3, 0, std::string(257, 'a')), 0) << "longer than 256 is refused";
    // Exactly 256 characters pass the check, but one is dropped when the text is stored.
    EXPECT_EQ(table.set(3, 0, std::string(256, 'b')), 1);
    EXPECT_EQ(table.find(3)->text, std::string(255, 'b')) << "255 characters are kept";
    // A cut that would leave half a conversion is refused rather than stored broken.
    EXPECT_EQ(table.set(609, 0, std::string(254, 'c') + "%s"), 0);
}

TEST(nestMessageTable, FormatsProgressTextsWithTheirArguments)
{
    nestMessageTable table;
    const std::array<nestArg, 2> args{nestArg("S1"), nestArg(2)};
    EXPECT_EQ(table.format(6003, args), "SHEET : \"S1\", INSTANCE : 2");
    // A number without a row yields the fallback text instead of an error.
    EXPECT_EQ(table.format(9999, {}), "Error type is unknown");
    // A reworded row is formatted with its new conversions, widths and precisions included.
    const std::array<nestArg, 4> size{nestArg("S1"), nestArg(3), nestArg(12.5), nestArg(7.25)};
    EXPECT_EQ(table.format(6004, size), "Sheet : 'S1', Instance : 3. Nest size : 12.500000 X 7.250000");
    // The kinds are still text, integer, real, real, and %% takes no argument. With %8.3lf, 7.25
    // becomes 7.250 padded on the left to eight characters.
    ASSERT_EQ(table.set(6004, 0, "%s #%d: %.1lf by %8.3lf (100%%)"), 1);
    EXPECT_EQ(table.format(6004, size), "S1 #3: 12.5 by    7.250 (100%)");
}
