/*
 * Runs real nests of a small five-piece instance through nestStripOnce and checks what comes back:
 * a run that hits its deadline is reported as stopped, and the half-turn setting limits the angles
 * used. The fixture parses the instance and provides a working folder before a test, then removes
 * the folder afterwards.
 */
#include "tools/esicup/esicupStripRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

using namespace tarnex::esicup;

namespace {

// An L that may take quarter turns and a triangle that may take half turns.
const char* const twoItems = R"({"name": "two", "strip_height": 10.0, "items": [
 {"id": 0, "demand": 3, "allowed_orientations": [0.0, 90.0, 180.0, 270.0],
  "shape": {"type": "simple_polygon", "data": [[0, 0], [4, 0], [4, 1.5], [1.5, 1.5], [1.5, 4], [0, 4]]}},
 {"id": 1, "demand": 2, "allowed_orientations": [0.0, 180.0],
  "shape": {"type": "simple_polygon", "data": [[0, 0], [5, 0], [0, 3]]}}]})";

class StripRun : public ::testing::Test {
protected:
    instance job;
    std::filesystem::path folder;

    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(readInstance(twoItems, job, error)) << error;
        // The seed in the name keeps runs with different seeds apart; create_directories also
        // accepts a folder that is already there.
        folder = std::filesystem::temp_directory_path() /
                 ("tarnex-strip-run-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
};

TEST_F(StripRun, ARunPastItsDeadlineIsStoppedAndNotTaken)
{
    stripRunSettings settings;
    stripRunResult result;
    ASSERT_TRUE(nestStripOnce(job, settings, folder, "", result));
    EXPECT_EQ(result.placed.size(), 5u);
    EXPECT_FALSE(result.stopped);

    // The steady clock never goes back, so whenever the engine asks for progress this moment has
    // been reached and the answer is to stop.
    settings.deadline = std::chrono::steady_clock::now();
    EXPECT_FALSE(nestStripOnce(job, settings, folder, "", result));
    EXPECT_TRUE(result.stopped);
    // The engine is left usable: the next run without a deadline nests everything again.
    settings.deadline = std::chrono::steady_clock::time_point::max();
    ASSERT_TRUE(nestStripOnce(job, settings, folder, "", result));
    EXPECT_EQ(result.placed.size(), 5u);
}

TEST_F(StripRun, HalfTurnsOnlyKeepEachItemsFirstOrientationAndItsHalfTurn)
{
    stripRunSettings settings;
    // The L is the piece that can break this rule: its 90 and 270 must be dropped, while the
    // triangle allows just 0 and 180 anyway.
    settings.halfTurnsOnly = true;
    stripRunResult result;
    ASSERT_TRUE(nestStripOnce(job, settings, folder, "", result));
    ASSERT_EQ(result.placed.size(), 5u);
    for (const stripPlacement& p : result.placed) {
        // Brings an angle such as -180 to 180 and 360 to 0 before comparing.
        const double a = std::fmod(p.angle + 360.0, 360.0);
        EXPECT_TRUE(std::fabs(a) < 1e-9 || std::fabs(a - 180.0) < 1e-9) << "item " << p.item << " at " << p.angle;
    }
}

} // namespace
