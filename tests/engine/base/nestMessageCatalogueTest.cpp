/*
 * Checks the built-in message texts: looking up a number gives its text and the kinds of argument
 * that text takes, and the catalogue as a whole is sorted without repeats.
 */
#include "engine/base/nestMessageCatalogue.h"

#include <gtest/gtest.h>

using namespace zorafit;

TEST(nestMessageFormat, LooksUpTextAndArgumentFormat)
{
    struct lookupCase {
        int number;
        const char* text;
        const char* arguments;
    };
    // Argument formats are reduced to kinds, so %5.2lf in message 4001 is listed as %lf. The last
    // three numbers have no entry and get the fallback text with no arguments.
    const lookupCase cases[] = {
        {1, "Module : %s, Arguments : %d. Please check the number of arguments.", "%s %d"},
        {3, "Can not allocate memory.", ""},
        {42, "Local area point %lf, %lf  is outside sheet bound", "%lf %lf"},
        {609, "Part : %s. Can not get the part drawing.", "%s"},
        {730, "Sheet : %s.\n %lf : Invalid Round-Off Value; Changed to : %lf", "%s %lf %lf"},
        {1110, "Line is too small. ( %lf, %lf ) to ( %lf, %lf ).", "%lf %lf %lf %lf"},
        {4001, "Part : '%s' , Orientation : %5.2lf Degrees, Type : %s. Incorrect Cached Data", "%s %lf %s"},
        {8056, "Nest Filler With Main Quantity + Multiple Torch not supported. Ignoring Filler Nesting.", ""},
        {22, "Error type is unknown", ""},
        {8015, "Error type is unknown", ""},
        {6003, "Error type is unknown", ""},
    };
    for (const lookupCase& c : cases) {
        nestMessageEntry entry = nestMessageFormat(c.number);
        // An unknown number comes back as it was asked for, not as some number of the fallback.
        EXPECT_EQ(entry.number, c.number);
        EXPECT_EQ(entry.text, c.text) << c.number;
        EXPECT_EQ(entry.argumentFormat, c.arguments) << c.number;
    }
}

TEST(nestMessageCatalogue, HoldsEachNumberOnceInOrder)
{
    auto all = nestMessageCatalogue();
    EXPECT_EQ(all.size(), 279u);
    // Strictly less proves both the order and that no number occurs twice.
    for (std::size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1].number, all[i].number);
    EXPECT_EQ(nestMessageFormat(8038).text, nestMessageFormat(8040).text);
    EXPECT_EQ(nestMessageFormat(8053).text, nestMessageFormat(8055).text);
}
