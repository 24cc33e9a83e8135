/*
 * Checks that the success status has its text and that code -5 gives an empty string.
 */
#include "platform/StringTable.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

TEST(StringTable, SuccessHasItsText)
{
    EXPECT_EQ(tarnex::StringTableText(tarnex::kStatusSuccess), "Successful return status");
    EXPECT_TRUE(tarnex::StringTableText(-5).empty());
}
