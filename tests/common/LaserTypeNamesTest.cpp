#include "common/LaserTypeNames.h"

#include <gtest/gtest.h>

using namespace tarnex;

TEST(LaserTypeNames, TextsMapToLaserCodes)
{
    EXPECT_EQ(LaserCodeFromText(u"Korvane RV-20SM Laser"), 1);
    EXPECT_EQ(LaserCodeFromText(u"Korvane RV-20FC Laser"), 8);
    EXPECT_EQ(LaserCodeFromText(u"korvane rv-20fc laser"), 0); // compared exactly
    EXPECT_EQ(LaserCodeFromText(u"Don't care"), 0);
    // Every code with a text of its own survives a write and a read.
    for (int code : {1, 2, 3, 8, 12, 13, 14})
        EXPECT_EQ(LaserCodeFromText(LaserTextFromCode(code)), code) << code;
    EXPECT_EQ(LaserTextFromCode(15), u"Korvane IPG Fiber Laser");
    EXPECT_EQ(LaserTextFromCode(4), u"Korvane RV-20SM Laser");
    EXPECT_EQ(kDontCareText, u"Don't care");
    EXPECT_EQ(kOtherText, u"Other");
}
