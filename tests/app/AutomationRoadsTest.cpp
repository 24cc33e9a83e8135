// The roads as the program fills them, on the sample configuration and a sample drawing: the part
// comes through the CAD import and the sequencer, its program through the NC writer.
#include "app/Automation.h"

#include "app/AutomationRoads.h"
#include "app/DailyLog.h"
#include "config/ConfigData.h"
#include "nest/Nest.h"
#include "nest/NestModel.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "platform/FileIO.h"
#include "platform/Path.h"
#include "program/ProgramObjects.h"
#include "tests/support/TempFolder.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using tarnex::app::CAutomation;

const fs::path kData = fs::path(TARNEX_TEST_DATA) / ".." / ".." / "data";

// Gives each test its own temporary folder, program objects and automation front. Members are
// destroyed in reverse order, so the automation goes before the roads, services and log, then the
// program objects, and the folder last.
class ProgramRoads : public ::testing::Test {
protected:
    tarnex::test::TempFolder dir{"tarnex-roads"};
    tarnex::program::CProgramObjects objects;
    // No "Logs" folder: nothing is written.
    tarnex::app::CDailyLog log{CString(dir.path().string())};
    std::unique_ptr<tarnex::app::CProgramServices> services;
    std::unique_ptr<tarnex::app::CProgramRoads> roads;
    std::unique_ptr<CAutomation> automation;

    void SetUp() override
    {
        // The tests work on a copy, so nothing they do to the configuration reaches the sample
        // data.
        fs::copy(kData / "config", dir / "config", fs::copy_options::recursive);
        objects.Config().ConfigFolder = CString((dir / "config").string());
        // The folder must be set before Load, which is given only the configuration's name. A
        // failure here stops the test before the services are built.
        ASSERT_EQ(objects.Config().Load(CString(u"Sample")).status, tarnex::kStatusSuccess);
        services = std::make_unique<tarnex::app::CProgramServices>(objects);
        roads = std::make_unique<tarnex::app::CProgramRoads>(objects);
        automation = std::make_unique<CAutomation>(objects, log, roads->Roads());
    }

    CString Path(const std::string& name) const { return CString((dir / name).string()); }

    // A nest of one sheet the part's size with the part on it, saved as nested.
    CString NestOf(const CString& partPath, const CPart& part)
    {
        CNest nest;
        nest.Material = part.Material;
        auto entry = std::make_unique<CPartEntry>();
        // The part's path is the key that ties things together: the instance list below names the
        // same path, just as the layout names the sheet entry.
        entry->Name = partPath;
        nest.PartList.AddTail(std::move(entry));
        auto sheet = nest.NewSheetEntry();
        sheet->Name = u"Sheet";
        // One inch more than the part leaves half an inch on each side. A part from -2 to 8 gets a
        // length of 11, and its offset of 0.5 + 2 = 2.5 puts it at 0.5 to 10.5.
        sheet->Length = part.MaxX - part.MinX + 1;
        sheet->Width = part.MaxY - part.MinY + 1;
        nest.SheetList.AddTail(std::move(sheet));
        auto layout = std::make_unique<CNestLayout>();
        layout->Sheet = u"Sheet";
        layout->Num = 1;
        auto list = std::make_unique<CInstanceList>();
        list->Part = partPath;
        auto instance = std::make_unique<CPartInstance>();
        instance->Id = instance->Sequence = 1;
        instance->XMatrix = instance->XLoc = 0.5 - part.MinX;
        instance->YMatrix = instance->YLoc = 0.5 - part.MinY;
        instance->Length = part.MaxX - part.MinX;
        instance->Height = part.MaxY - part.MinY;
        list->Instances.AddTail(std::move(instance));
        layout->InstanceLists.AddTail(std::move(list));
        nest.LayoutList.AddTail(std::move(layout));
        nest.NestValid = 1;
        const CString path = Path("road.nst");
        // EXPECT is used because ASSERT needs a function that returns void, and this one returns
        // the path.
        EXPECT_EQ(nest.Save(path), tarnex::kStatusSuccess);
        return path;
    }
};

// Runs the whole chain: drawing to part file, part file to nest, nest to program. Each stage reads
// what the one before saved to disk, so the files themselves are tested along with the return
// codes.
TEST_F(ProgramRoads, ADrawingBecomesAPartWithProcessesAndItsProgramIsWritten)
{
    const CString drawing((kData / "drawings" / "bracket-blocks-in.dxf").string());
    const CString partPath = Path("bracket.prt");
    ASSERT_EQ(automation->CreatePart(drawing, partPath, CString(u"MS 0.250"), 0, 1), 0) << automation->LastError();
    // The part is loaded over the same services the automation used, so its process records are
    // looked up in the sample configuration.
    CPart part(objects.PartServices());
    ASSERT_EQ(part.Load(partPath).status, tarnex::kStatusSuccess);
    EXPECT_TRUE(part.Outline);
    EXPECT_GT(part.Features.GetCount(), 0);
    EXPECT_EQ(part.Material, CString(u"MS 0.250"));
    EXPECT_TRUE(part.LoadProcessRecords());

    const CString nestPath = NestOf(partPath, part);
    const CString cnc = Path("bracket.cnc");
    ASSERT_EQ(automation->CreateNC(nestPath, cnc), 0) << automation->LastError();
    std::string program;
    ASSERT_EQ(tarnex::ReadFileBytes(tarnex::ToNative(cnc), program), tarnex::ReadResult::ok);
    // M30 ends an NC program, so finding it shows that the writer got as far as the end code. On
    // failure the first 400 characters are printed.
    EXPECT_NE(program.find("M30"), std::string::npos) << program.substr(0, 400);
    // The nest is read again from disk because CreateNC is expected to record the program's path
    // in the saved file.
    CNest saved;
    ASSERT_EQ(saved.Load(nestPath).status, tarnex::kStatusSuccess);
    EXPECT_TRUE(saved.NCName.EqualsNoCase(cnc));
}

// Each call has one thing wrong and is otherwise like the successful one, so the code it returns
// can be traced to that cause.
TEST_F(ProgramRoads, FailuresOfTheRealRoadsAnswerTheirCodes)
{
    // An unreadable drawing, a material the configuration has no entry for, and a drawing with no
    // closed outline all write nothing.
    fs::path broken = dir / "broken.dxf";
    // A readable drawing with a single line from (0, 0) to (1, 0), which cannot close an outline.
    // This separates code 19 from the 18 given for a file that does not exist.
    ASSERT_TRUE(tarnex::AtomicSaveFile(
        broken.string(), "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDSEC\n0\nEOF\n"));
    const CString drawing((kData / "drawings" / "bracket-blocks-in.dxf").string());
    EXPECT_EQ(automation->CreatePart(Path("none.dxf"), Path("a.prt"), CString(u"MS 0.250"), 0, 1), 18);
    EXPECT_EQ(automation->CreatePart(drawing, Path("b.prt"), CString(u"Unobtainium"), 0, 1), 20);
    EXPECT_EQ(automation->CreatePart(CString(broken.string()), Path("c.prt"), CString(u"MS 0.250"), 0, 1), 19);
    // A failed conversion must not leave a part file behind, not even an empty one.
    for (const char* name : {"a.prt", "b.prt", "c.prt"})
        EXPECT_FALSE(fs::exists(dir / name)) << name;
}

} // namespace
