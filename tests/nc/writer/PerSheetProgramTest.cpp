// Per-sheet programs read back by the NC interpreter: each file holds every subprogram it calls,
// and slat-saver copies are cut where their shift puts them.
#include "NcWriterFixture.h"

#include "platform/FileIO.h"
#include "CutReader.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

namespace {

using nctest::CutReader;
using nctest::ReadProgram;
using nctest::Sample;

// Reads a written program to its end: the status that ended it, and the moves in `reader`.
int Read(CutReader& reader, int machineType, const std::string& path)
{
    std::string text;
    EXPECT_EQ(tarnex::ReadFileBytes(path, text), tarnex::ReadResult::ok) << path;
    return ReadProgram(reader, machineType, text);
}

// A sheet with a common-line group and part subprograms, in one file per sheet, for the macro
// families: every file runs to its end, and each file holds the group's subprogram once.
TEST(PerSheetPrograms, EachFileHoldsTheCommonLineSubprogramsItCalls)
{
    for (int machineType : {5, 14}) {
        Sample s(machineType);
        s.config.OneFilePerSheet = 1;
        s.config.SheetSubprograms = 1;
        s.config.PartSubprograms = 1;
        s.config.CustomSheetOrder = 0;
        s.AddCommonLinePair();
        s.AddSecondLayout();
        CCncWriter writer(s.writerServices);
        ASSERT_EQ(s.Write("per.cnc", &writer), tarnex::kStatusSuccess) << machineType;
        ASSERT_EQ(writer.Plan().Files.size(), 2u);
        for (const char* name : {"per_s01.cnc", "per_s02.cnc"}) {
            CutReader parser;
            EXPECT_EQ(Read(parser, machineType, s.Path(name)), tarnex::nc::kEndOfProgram) << machineType << " " << name;
            EXPECT_FALSE(parser.moves.empty()) << name;
        }
        // The shared edge (22, 14)-(22, 15) is cut in the first sheet's program.
        CutReader parser;
        Read(parser, machineType, s.Path("per_s01.cnc"));
        const bool shared = std::any_of(parser.moves.begin(), parser.moves.end(), [](const auto& m) {
            return !m.arc && std::fabs(m.x - 22) < 0.001 && std::fabs(m.y - 14) < 0.001;
        });
        EXPECT_TRUE(shared) << machineType;
    }
}

// Copies of a sheet shifted by the slat saver are one program each, and each program cuts the
// sheet one step further than the one before.
TEST(PerSheetPrograms, SlatSaverCopiesAreShiftedInTheirOwnPrograms)
{
    Sample s(5);
    s.config.OneFilePerSheet = 1;
    s.config.SheetSubprograms = 1;
    s.config.PartSubprograms = 1;
    s.config.SlatSaver = 1;
    s.config.SlatSaverMaxOffset = 0.25f;
    s.config.TovelInterface = 1;
    s.nest->LayoutList.GetHead()->Copies = 3;
    ASSERT_EQ(s.Write("slat.cnc"), tarnex::kStatusSuccess);
    std::vector<double> minX, minY;
    for (const char* name : {"slat_s01.cnc", "slat_s02.cnc", "slat_s03.cnc"}) {
        CutReader parser;
        ASSERT_EQ(Read(parser, 5, s.Path(name)), tarnex::nc::kEndOfProgram) << name;
        // The holes' arc centres move with the parts; the cutoff's ends stay on the sheet edge.
        double x = 1e9, y = 1e9;
        for (const auto& m : parser.moves)
            if (m.arc)
                x = std::min(x, m.cx), y = std::min(y, m.cy);
        minX.push_back(x), minY.push_back(y);
    }
    for (size_t k = 1; k < minX.size(); ++k) {
        EXPECT_NEAR(minX[k] - minX[0], 0.25 * double(k), 0.001) << k;
        EXPECT_NEAR(minY[k] - minY[0], 0.25 * double(k), 0.001) << k;
    }
    std::string task;
    ASSERT_EQ(tarnex::ReadFileBytes(s.Path("slat.task"), task), tarnex::ReadResult::ok);
    EXPECT_NE(task.find("<CNCFile>slat_s03.cnc</CNCFile>"), std::string::npos);
    EXPECT_EQ(task.find("<Repeat>3</Repeat>"), std::string::npos) << "each shifted copy runs once";
}

// The files a run writes are those of its plan, and of the plan its preparation alone made, in every family and file option; every macro program among them runs to its end.
TEST(ProgramPlan, TheFilesWrittenAreThoseOfThePlan)
{
    struct Case {
        int machineType;
        bool perSheet, partSubprograms, slat;
    } cases[] = {{1, 0, 0, 0}, {3, 1, 1, 0},  {5, 0, 1, 0},  {5, 1, 1, 0}, {5, 1, 1, 1},
                 {5, 1, 0, 1}, {11, 1, 1, 0}, {14, 1, 1, 1}, {15, 0, 1, 0}};
    for (const Case& k : cases) {
        Sample s(k.machineType);
        s.config.OneFilePerSheet = k.perSheet;
        s.config.SheetSubprograms = 1;
        s.config.PartSubprograms = k.partSubprograms;
        s.config.SlatSaver = k.slat;
        s.config.CustomSheetOrder = 0;
        s.AddCommonLinePair();
        s.AddSecondLayout();
        s.nest->LayoutList.GetTail()->Copies = 2;
        std::filesystem::create_directories(s.Path("out"));
        CCncWriter writer(s.writerServices);
        const std::string what = "type " + std::to_string(k.machineType) + " per sheet " + std::to_string(k.perSheet) +
                                 " parts " + std::to_string(k.partSubprograms) + " slat " + std::to_string(k.slat);
        tarnex::nc::CNcPreparedProgram prepared;
        ASSERT_EQ(writer.PrepareNestProgram(s.nest->FilePath, *s.nest, 0, CString(s.Path("out/job.cnc")), prepared),
                  tarnex::kStatusSuccess);
        const tarnex::nc::CNcProgramPlan preview = prepared.Plan;
        EXPECT_FALSE(std::filesystem::exists(s.Path("out/job.cnc"))) << what;
        ASSERT_EQ(s.Write("out/job.cnc", &writer), tarnex::kStatusSuccess)
            << what << (s.interaction.messages.empty() ? "" : s.interaction.messages[0].ToUtf8());
        std::set<std::string> planned, written;
        for (const tarnex::nc::CNcPlanFile& file : writer.Plan().Files)
            planned.insert(file.Path.ToUtf8());
        for (const auto& entry : std::filesystem::directory_iterator(s.Path("out")))
            if (entry.path().extension() != ".task")
                written.insert(entry.path().string());
        EXPECT_EQ(written, planned) << what;
        // The save dialog's preview names the same files with the same subprograms.
        ASSERT_EQ(preview.Files.size(), writer.Plan().Files.size()) << what;
        for (size_t i = 0; i < preview.Files.size(); ++i) {
            EXPECT_EQ(preview.Files[i].Path, writer.Plan().Files[i].Path) << what;
            EXPECT_EQ(preview.Files[i].Subprograms, writer.Plan().Files[i].Subprograms) << what;
        }
        if (k.machineType == 5 || k.machineType == 14)
            for (const std::string& path : written) {
                CutReader reader;
                EXPECT_EQ(Read(reader, k.machineType, path), tarnex::nc::kEndOfProgram) << what << " " << path;
            }
    }
}

// Stop pressed under the progress window while one file per sheet is built: no file of the run is
// written, as for a program of one file.
TEST(PerSheetPrograms, StopUnderTheProgressWindowWritesNoFile)
{
    struct Stopping final : nctest::RecordingInteraction {
        bool StepProgress(int, const CString&) override { return false; }
    };
    for (int machineType : {5, 15}) {
        Sample s(machineType);
        Stopping stopping;
        s.writerServices.Interaction = &stopping;
        s.config.OneFilePerSheet = 1;
        s.config.SheetSubprograms = 1;
        s.AddSecondLayout();
        CCncWriter writer(s.writerServices);
        EXPECT_EQ(s.Write("per.cnc", &writer), tarnex::nc::kNcAborted) << machineType;
        for (const char* name : {"per.cnc", "per_s01.cnc", "per_s02.cnc"})
            EXPECT_FALSE(std::filesystem::exists(s.Path(name))) << machineType << " " << name;
    }
}

// A run killed while it replaced its files left a new file beside one target and the previous
// run's file kept aside beside another, with that target gone: the next run leaves neither.
TEST(PerSheetPrograms, TheNextRunSweepsWhatAKilledRunLeft)
{
    namespace fs = std::filesystem;
    Sample s(5);
    s.config.OneFilePerSheet = 1;
    s.config.SheetSubprograms = 1;
    s.AddSecondLayout();
    {
        CCncWriter writer(s.writerServices);
        ASSERT_EQ(s.Write("per.cnc", &writer), tarnex::kStatusSuccess);
    }
    fs::rename(s.Path("per_s01.cnc"), s.Path("per_s01.cnc.tarnex-old"));
    for (const char* left : {"per_s02.cnc.tarnex-part", "per_s02.cnc.tarnex-old"})
        ASSERT_TRUE(tarnex::AtomicSaveFile(s.Path(left), "half a program"));
    CCncWriter writer(s.writerServices);
    ASSERT_EQ(s.Write("per.cnc", &writer), tarnex::kStatusSuccess);
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(s.Path("per.cnc")).parent_path()))
        if (entry.path().filename().string().starts_with("per"))
            names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"per_s01.cnc", "per_s02.cnc"}));
    for (const char* name : {"per_s01.cnc", "per_s02.cnc"}) {
        CutReader reader;
        EXPECT_EQ(Read(reader, 5, s.Path(name)), tarnex::nc::kEndOfProgram) << name;
    }
}

} // namespace
