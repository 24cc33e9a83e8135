/*
 * Writes a small profile to a text file and compares the whole text, after checking that a zero
 * flag returns 0 and creates no file.
 */
#include "engine/modules/exact/exactProfileDump.h"

#include "tests/engine/support/entityBuilders.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace zorafit;

TEST(contourProfileDump, OneLinePerEntityOnlyWhenAsked)
{
    contourProfile profile;
    for (const profileEntity& e :
         {engineTest::line(0, 0, 4, 0), engineTest::arc(4, 2, 2, 270, 180), engineTest::circle(1.5, 1, 0.25)})
        profile.entities.push_back({e, {}});
    tarnex::test::TempFolder temp("tarnex-profile-dump");
    const std::filesystem::path off = temp / "off.txt", on = temp / "on.txt";
    EXPECT_EQ(contourProfileDump(off.string(), 0, profile), 0);
    EXPECT_FALSE(std::filesystem::exists(off));
    // An assertion, because the text comparison below needs the file to exist.
    ASSERT_EQ(contourProfileDump(on.string(), 1, profile), 1);
    std::ifstream f(on);
    std::stringstream text;
    text << f.rdbuf();
    // The arc prints its start point, not its radius: centre (4, 2), radius 2 at 270 degrees gives
    // (4, 0), then the 180 sweep.
    EXPECT_EQ(text.str(), "line 0.000000,0.000000 4.000000,0.000000 \n"
                          "arc c 4.000000,2.000000 4.000000,0.000000 a 180.000000\n"
                          "circle 1.500000,1.000000 0.250000\n");
    // A path whose folder doesn't exist returns 0, as when switched off.
    EXPECT_EQ(contourProfileDump((temp / "no" / "such.txt").string(), 1, profile), 0);
}
