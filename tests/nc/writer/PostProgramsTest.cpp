// Programs as the common laser and plasma posts write them (comments after ";" and in parentheses,
// tabs, N words, G92 lines, S words beside the rapids, metric), read by the plot in the wide
// reading of the generic post and by LinuxCNC's rs274: the same moves, one for one.
#include "ReadBack.h"

#include "config/ConfigData.h"
#include "nc/interpreter/NcStatus.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(PostPrograms, ReadMoveForMoveAsRs274ReadsThem)
{
    const struct {
        const char* file;
        size_t moves; // the moves rs274 makes of it
    } programs[] = {
        {"semicolon-comments.nc", 6},
        {"parenthesis-comments-tabs.nc", 6},
        {"numbered-g92.nc", 8},
        {"plasma-metric-s-words.nc", 10},
    };
    CConfigData config;
    config.MachineType = 11; // the generic post: the wide reading
    tarnex::test::TempFolder folder("tarnex-post-programs");
    for (const auto& p : programs) {
        SCOPED_TRACE(p.file);
        // rs274 leaves its files beside the program: a copy keeps them out of the sources.
        const fs::path program = folder / p.file;
        fs::copy_file(fs::path(TARNEX_TEST_DATA) / "nc" / "posts" / p.file, program,
                      fs::copy_options::overwrite_existing);
        const readback::Reading ours = readback::Interpret(program.string(), config, true);
        ASSERT_EQ(ours.Status, tarnex::nc::kEndOfProgram) << ours.Message;
        std::vector<std::pair<double, double>> ends;
        std::vector<bool> feeds;
        std::string why;
        if (!readback::Rs274Moves(program.string(), ends, feeds, why)) {
            if (why == "rs274 not installed")
                GTEST_SKIP() << why;
            FAIL() << why;
        }
        EXPECT_EQ(ends.size(), p.moves);
        EXPECT_EQ(readback::CompareWithRs274(ours, ends, feeds), "");
    }
}

} // namespace
