// The writer's run gives its result back and leaves the nest as it was; storing the result gives
// the nest the program's name, the sheets' files and run times, the parts' times and the report.
#include "NcWriterFixture.h"

#include "nest/Nest.h"
#include "part/Part.h"
#include "platform/FileIO.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nctest::FakeRunTimes;
using nctest::Sample;

std::string Bytes(const CString& path)
{
    std::string bytes;
    EXPECT_EQ(tarnex::ReadFileBytes(path.ToUtf8(), bytes), tarnex::ReadResult::ok) << path.ToUtf8();
    return bytes;
}

class CountingReports final : public tarnex::nc::INcReports {
public:
    void WriteReports(CNest&, const tarnex::nest::CNcProgramResult& result) override
    {
        written.push_back(result.ProgramPath);
    }
    std::vector<CString> written;
};

// What the nest holds of a program run. The parts are read again by every run, so they keep the
// times of their files (none) until a result is stored.
struct Stored {
    CString name;
    int valid = 0;
    std::vector<CString> programFiles;
    std::vector<std::vector<CString>> sheetFiles;
    std::vector<double> sheetTimes;
    std::vector<double> partTimes;
    // The part subprogram each list of each layout is cut by (-1: none), which the report shows.
    std::vector<int> listSubprograms;
};

void ExpectSame(const Stored& a, const Stored& b, const char* what)
{
    EXPECT_EQ(a.name, b.name) << what;
    EXPECT_EQ(a.valid, b.valid) << what;
    EXPECT_EQ(a.programFiles, b.programFiles) << what;
    EXPECT_EQ(a.sheetFiles, b.sheetFiles) << what;
    EXPECT_EQ(a.sheetTimes, b.sheetTimes) << what;
    EXPECT_EQ(a.partTimes, b.partTimes) << what;
    EXPECT_EQ(a.listSubprograms, b.listSubprograms) << what;
}

Stored Read(const CNest& nest)
{
    Stored s{nest.NCName, nest.CNCValid, nest.NCProgramList, {}, {}, {}, {}};
    for (const CNestLayout* layout : nest.LayoutList) {
        s.sheetFiles.push_back(layout->ProgramPaths);
        s.sheetTimes.push_back(layout->RunTime);
        for (const CInstanceList* list : layout->InstanceLists)
            s.listSubprograms.push_back(list->RunInt3);
    }
    for (const CPart* part : nest.LoadedParts)
        s.partTimes.push_back(part->RunTime);
    return s;
}

// A mark in every place of the nest's own a run stores into.
void Mark(CNest& nest)
{
    nest.NCProgramList = {CString(u"old.lib")};
    for (CNestLayout* layout : nest.LayoutList) {
        layout->ProgramPaths = {CString(u"old_s01.cnc")};
        layout->RunTime = 7;
    }
}

TEST(NcProgramResult, TheWriterLeavesTheNestAndTheCallerStoresItsResult)
{
    struct Case {
        const char* what;
        int machineType;
        bool perSheet;
        // The files each layout names once stored (one program: none of their own).
        std::vector<std::vector<std::string>> sheetFiles;
        std::vector<double> sheetTimes;
        // The part subprograms of the lists: the second sheet's plates call the first sheet's.
        std::vector<int> subprograms;
    };
    const std::vector<Case> cases{
        {"one program", 5, false, {{}, {}}, {61, 122}, {1002, 1001, -1}},
        {"one program per sheet", 5, true, {{"job_s01.cnc"}, {"job_s02.cnc"}}, {61, 61}, {1002, 1001, -1}},
        {"generic post", 11, false, {{}, {}}, {61, 122}, {-1, -1, -1}},
        {"V.E.", 15, false, {{"job_s01.cnc"}, {"job_s02.cnc"}}, {61, 61}, {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        Sample s(c.machineType);
        if (c.machineType == 11)
            s.ConfigureGeneric();
        FakeRunTimes times;
        times.results = 2;
        s.writerServices.RunTimes = &times;
        s.config.SheetSubprograms = 1;
        s.config.PartSubprograms = 1;
        s.config.OneFilePerSheet = c.perSheet;
        s.config.CustomSheetOrder = 0;
        s.config.ReportStyle = 1;
        s.AddSecondLayout();
        ASSERT_EQ(s.nest->LoadAllParts(), tarnex::kStatusSuccess);
        times.parts = {{CString(u"plate"), 12.5}};
        CountingReports reports;
        s.reports = &reports;
        Mark(*s.nest);
        const Stored before = Read(*s.nest);

        ASSERT_EQ(s.WriteOnly("job.cnc"), tarnex::kStatusSuccess) << c.what;
        ExpectSame(Read(*s.nest), before, c.what);
        EXPECT_TRUE(reports.written.empty()) << c.what;

        tarnex::nc::StoreNcProgramResult(*s.nest, s.result, &reports);
        const Stored after = Read(*s.nest);
        EXPECT_EQ(after.name, CString(s.Path("job.cnc"))) << c.what;
        EXPECT_EQ(after.valid, 1) << c.what;
        EXPECT_EQ(after.programFiles, std::vector<CString>{CString(u"fiber.lib")}) << c.what;
        std::vector<std::vector<CString>> files;
        for (const auto& names : c.sheetFiles) {
            files.emplace_back();
            for (const std::string& name : names)
                files.back().push_back(CString(s.Path(name)));
        }
        EXPECT_EQ(after.sheetFiles, files) << c.what;
        EXPECT_EQ(after.sheetTimes, c.sheetTimes) << c.what;
        EXPECT_EQ(after.listSubprograms, c.subprograms) << c.what;
        const CPart* plate = s.nest->FindPart(s.platePath);
        ASSERT_NE(plate, nullptr);
        EXPECT_DOUBLE_EQ(plate->RunTime, 12.5) << c.what;
        EXPECT_EQ(reports.written, std::vector<CString>{CString(s.Path("job.cnc"))}) << c.what;
        // Every file the run wrote is named once, with the sheets it cuts.
        std::vector<CString> written;
        for (const tarnex::nest::CNcProgramFile& file : s.result.Files) {
            written.push_back(file.Path);
            EXPECT_FALSE(file.Sheets.empty()) << c.what;
        }
        std::vector<CString> expected;
        for (const auto& names : files)
            expected.insert(expected.end(), names.begin(), names.end());
        if (expected.empty())
            expected.push_back(CString(s.Path("job.cnc")));
        EXPECT_EQ(written, expected) << c.what;
    }
}

// The run leaves the part files as they were; storing its result saves the part whose counter
// advanced while it was written (the V.E. dialect counts on the part), with its next number.
TEST(NcProgramResult, ThePartsCountersAreSavedByTheStoreStep)
{
    Sample s(15);
    s.config.M50AtSheetEnd = 0;
    s.KeepOnePlate();
    ASSERT_TRUE(s.AddPlateCounter());
    auto counterText = [&]() {
        CPart plate(s.partServices->Services);
        EXPECT_TRUE(plate.Load(s.platePath));
        for (const CPartFeature* f : plate.Features)
            if (f->HasTextCounter())
                return f->EtchText->Text;
        return CString();
    };
    const std::string before = Bytes(s.platePath);
    const CString first = counterText();
    ASSERT_EQ(s.WriteOnly("job.cnc"), tarnex::kStatusSuccess);
    EXPECT_TRUE(Bytes(s.platePath) == before) << "the run saved the part";
    EXPECT_EQ(s.result.CounterParts, std::vector<CString>{s.platePath});

    tarnex::nc::StoreNcProgramResult(*s.nest, s.result, nullptr);
    EXPECT_NE(counterText(), first);
}

// A single part's program and a fixture's ask for no report and leave the program invalid.
TEST(NcProgramResult, ASinglePartAsksForNoReport)
{
    Sample s(5);
    s.config.ReportStyle = 1;
    s.KeepOnePlate();
    CCncWriter writer(s.writerServices);
    ASSERT_EQ(writer.WriteNestProgram(s.platePath, *s.nest, 1, CString(s.Path("part.cnc")), s.result),
              tarnex::kStatusSuccess);
    EXPECT_FALSE(s.result.Valid);
    EXPECT_FALSE(s.result.Report);
    EXPECT_EQ(s.result.ProgramPath, CString(s.Path("part.cnc")));
}

} // namespace
