// The golden macro programs of the full-feature controls read back by the program's own NC
// interpreter to its end. (The generic post's programs are read by rs274, check-rs274.sh; the grid
// programs call the machine's own grid macro, which is not here.)
#include "tests/nc/interpreter/RecordingParser.h"

#include "platform/FileIO.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The processes the programs name are not on disk: selecting and piercing count as done.
class ReReadParser : public tarnex::test::RecordingParser {
public:
    int SelectProcess() override { return tarnex::nc::kOk; }
    int DoPierce(bool) override { return tarnex::nc::kOk; }
};

TEST(GoldenProgramsReRead, ReachTheEndOfTheProgram)
{
    struct Case {
        const char* file;
        int machineType;
    } cases[] = {{"sample-full.cnc", 5},       {"sample-type14.cnc", 14},        {"single-part-full.cnc", 5},
                 {"common-line-full.cnc", 5},  {"fixture-full.cnc", 5},          {"etch-first-full.cnc", 5},
                 {"slug-cut-full.cnc", 5},     {"smart-rapids-full.cnc", 5},     {"sheet-id-full.cnc", 5},
                 {"pierce-first-full.cnc", 5}, {"pierce-first-part-full.cnc", 5}};
    for (const Case& c : cases) {
        std::string text;
        ASSERT_EQ(tarnex::ReadFileBytes(std::string(TARNEX_TEST_DATA) + "/nc/" + c.file, text), tarnex::ReadResult::ok)
            << c.file;
        ReReadParser parser;
        parser.config.SetDefaults();
        parser.config.MachineType = c.machineType;
        parser.knownM = true;
        const int status = parser.Run(text);
        EXPECT_EQ(status, tarnex::nc::kEndOfProgram) << c.file;
        EXPECT_FALSE(parser.moves.empty()) << c.file;
    }
}

} // namespace
