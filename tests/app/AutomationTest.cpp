/*
 * Drives CAutomation against real nest files, configuration files and a day log in a temporary
 * folder, while one recording fake stands in for drawing import, nesting and NC output. The tests
 * make a call, then compare its answer code, the last error text, the saved nest and the log's
 * entries. The fixture has to create the Logs folder before it switches the log on, because a log
 * without that folder stays off. A fixed clock makes the log's file name and time stamps
 * predictable, so whole entries can be compared.
 */
#include "app/Automation.h"

#include "app/AutomationRoads.h"
#include "app/DailyLog.h"
#include "config/ConfigData.h"
#include "config/ProcParmEntry.h"
#include "nest/Nest.h"
#include "platform/FileIO.h"
#include "platform/Path.h"
#include "platform/StringTable.h"
#include "program/ProgramObjects.h"
#include "tests/support/TempFolder.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tarnex::app::CAutomation;
using tarnex::app::CDailyLog;

// tm counts years from 1900 and months from 0, so these fields mean 14 March 2024, 09:05:07.
// Entries strips exactly that stamp and LogFile expects 20240314 in the file name; a new time here
// has to be carried into both.
std::tm FixedTime()
{
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 14;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 7;
    return t;
}

// Hands back the raw content, so Entries can insist on CR LF and a test can show that a refused
// call left a nest file unchanged to the byte.
std::string Bytes(const fs::path& path)
{
    std::string bytes;
    tarnex::ReadFileBytes(path.string(), bytes);
    return bytes;
}

// The log's entries without their time stamps, each line ending in CR LF; a text's own line break
// continues its entry on the next line.
std::vector<std::string> Entries(const fs::path& file)
{
    std::vector<std::string> out;
    const std::string bytes = Bytes(file);
    // The two blanks at the end belong to the prefix, so what remains of a line starts at its
    // keyword, as in "AppStart  0.1".
    const std::string stamp = "2024-03-14T09:05:07  ";
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "a line without CR LF";
        // EXPECT_NE only records the failure and goes on. Without this break, npos + 2 would wrap
        // round to 1 and the loop would start over near the beginning of the text.
        if (end == std::string::npos)
            break;
        const std::string line = bytes.substr(start, end - start);
        // rfind with position 0 can match only at the very start, which makes it a starts-with
        // test. A line without the stamp is joined to the entry before it with a bare line feed,
        // the same break the string table's texts use, so a two-line message compares equal to its
        // table text.
        if (line.rfind(stamp, 0) == 0)
            out.push_back(line.substr(stamp.size()));
        else if (!out.empty())
            out.back() += "\n" + line;
        else
            ADD_FAILURE() << "a first line without its time: " << line;
        start = end + 2;
    }
    return out;
}

// Roads that record what they were given and do what the test says.
class FakeRoads : public tarnex::app::IPartImportRoad, public tarnex::app::INestingRoad, public tarnex::app::INcRoad {
public:
    // Gets one entry for each ReadDrawing call, in call order. If it is empty, the call was
    // refused before the drawing was touched.
    std::vector<tarnex::app::DrawingReader> readers;
    bool readable = true;
    int convertStatus = tarnex::kStatusSuccess;
    // Starts at -1, so a later 0 proves that ConvertToPart ran and was given the caller's units.
    int units = -1;
    // The default marks the nest as nested and answers 0, which CAutomation takes as a run to
    // save. Tests replace it to return a code, to throw, or to call back into the automation.
    std::function<int(CNest&, tarnex::IInteraction&)> run = [](CNest& n, tarnex::IInteraction&) {
        n.NestValid = 1;
        return 0;
    };
    // Sets the name only on the nest in memory. When a reread file shows it, the saving was done
    // by CAutomation.
    std::function<int(CNest&, const CString&)> write = [](CNest& n, const CString& cnc) {
        n.NCName = cnc;
        return 0;
    };

    bool ReadDrawing(const CString&, tarnex::app::DrawingReader reader, tarnex::IInteraction&) override
    {
        readers.push_back(reader);
        return readable;
    }
    int ConvertToPart(const CString&, const CString&, const tarnex::app::PartConversionSettings& s,
                      tarnex::IInteraction&) override
    {
        // The checks below run inside the call, so they cover each CreatePart that gets as far as
        // a conversion.
        units = s.Units;
        EXPECT_NE(s.PartProps, nullptr);
        EXPECT_TRUE(s.FeatureAvoidance && !s.AllowOpenPaths && !s.ConvertText && !s.ToSheet);
        EXPECT_DOUBLE_EQ(s.EndpointTolerance, 0.001);
        return convertStatus;
    }
    int RunNesting(CNest& nest, tarnex::IInteraction& interaction) override { return run(nest, interaction); }
    int CreateNCProgram(CNest& nest, const CString& cncName, tarnex::IInteraction&) override
    {
        return write(nest, cncName);
    }
    // One object plays all three roads through plain pointers, so it has to outlive the
    // CAutomation that is built from them.
    tarnex::app::CAutomationRoads Roads() { return {this, this, this}; }
};

// Members are built in the order they are declared, and that order matters: dir comes before the
// paths and the log made from it, and objects, log and roads come before the automation that uses
// them. Destruction runs the other way, so the automation goes first.
class Automation : public ::testing::Test {
protected:
    tarnex::test::TempFolder dir{"tarnex-automation"};
    fs::path configs = dir / "config";
    fs::path logs = dir / "Documents" / "Logs";
    tarnex::program::CProgramObjects objects;
    // The log is given the Documents folder and uses the Logs folder below it; FixedTime takes the
    // place of the system clock.
    CDailyLog log{CString((dir / "Documents").string()), FixedTime};
    FakeRoads roads;
    CAutomation automation{objects, log, roads.Roads()};

    void SetUp() override
    {
        // Both folders have to exist first: neither copy_file nor ofstream creates a parent
        // folder, and the log stays off without Logs.
        fs::create_directories(configs);
        fs::create_directories(logs);
        const fs::path sample = fs::path(TARNEX_TEST_DATA) / ".." / ".." / "data" / "config" / "Sample.CFG";
        // The two copies differ in the case of name and extension, so the list has to fold both to
        // A;PLANT2. The text file beside them has to be left out.
        fs::copy_file(sample, configs / "a.CFG");
        fs::copy_file(sample, configs / "Plant2.cfg");
        std::ofstream(configs / "notes.txt") << "not a configuration";
        objects.Config().ConfigFolder = CString(configs.string());
        // Writes the entry "AppStart  0.1", which is why a test's own entries begin at index 1.
        log.EnableLog(true, CString(u"0.1"));
    }

    fs::path LogFile() const { return logs / "Ondrel20240314.txt"; }

    // A nest file with one material; `nested` says whether it holds a finished nesting.
    CString NestFile(const std::string& name, bool nested)
    {
        CNest nest;
        nest.Material = CString(u"Steel");
        // With 0 here CreateNC answers 15; with 1 it goes on to the NC road.
        nest.NestValid = nested ? 1 : 0;
        const CString path((dir / name).string());
        EXPECT_EQ(nest.Save(path), tarnex::kStatusSuccess);
        return path;
    }
};

// The current name is reported in capitals however the caller spelled it, while the log keeps the
// caller's spelling: plant2 finds Plant2.cfg, reads back as PLANT2 and is logged as plant2.
TEST_F(Automation, ConfigListIsSortedInCapitalsAndChangeConfigFindsANameInAnyCase)
{
    EXPECT_EQ(automation.ConfigList(), CString(u"A;PLANT2"));
    EXPECT_EQ(automation.ChangeConfig(CString(u"PLANT2")), 0);
    EXPECT_EQ(automation.CurrentConfig(), CString(u"PLANT2"));
    EXPECT_EQ(automation.ChangeConfig(CString(u"plant2")), 0);
    EXPECT_EQ(automation.CurrentConfig(), CString(u"PLANT2"));
    EXPECT_EQ(Entries(LogFile()),
              (std::vector<std::string>{"AppStart  0.1", "ConfigChange  PLANT2", "ConfigChange  plant2"}));
    // Only notes.txt is left now, so the list has to be an empty text without a stray separator.
    fs::remove(configs / "a.CFG");
    fs::remove(configs / "Plant2.cfg");
    EXPECT_EQ(automation.ConfigList(), CString());
}

TEST_F(Automation, AMissingConfigurationAnswers14WithTheLoadersMessage)
{
    const std::string message(tarnex::StringTableText(2000));
    // The second name would lead back to the folder that holds a.CFG if it were followed as a
    // path. It has to fail like an unknown name, and so does the empty one.
    for (const char16_t* name : {u"MISSING", u"../config/a", u""}) {
        EXPECT_EQ(automation.ChangeConfig(CString(name)), 14) << CString(name).ToUtf8();
        EXPECT_EQ(automation.LastError().ToUtf8(), message);
    }
    const std::vector<std::string> entries = Entries(LogFile());
    // Each of the three calls logs the loader's MessageBox and then its ConfigChange, so with
    // AppStart there are 1 + 3 * 2 = 7 entries. The last one belongs to the empty name and ends
    // after the two blanks.
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_EQ(entries[1], "MessageBox  " + message);
    EXPECT_EQ(entries[2], "ConfigChange  MISSING");
    EXPECT_EQ(entries[6], "ConfigChange  ");
    // The message's own line break is a CR LF on disk too.
    EXPECT_NE(Bytes(LogFile()).find("configuration file.\r\nDefault values"), std::string::npos);
}

// Two failures are kept apart: 15 for a nest that loads but holds no nesting, and 1 for a nest
// file that does not exist.
TEST_F(Automation, CreateNcOnANestWithoutANestingAnswers15AndLeavesTheFile)
{
    const CString nest = NestFile("open.nst", false);
    const std::string before = Bytes(nest.ToUtf8());
    EXPECT_EQ(automation.CreateNC(nest, CString(u"out.cnc")), 15);
    EXPECT_EQ(Bytes(nest.ToUtf8()), before);
    EXPECT_EQ(automation.CreateNC(CString((dir / "none.nst").string()), CString(u"out.cnc")), 1);
    const std::vector<std::string> entries = Entries(LogFile());
    ASSERT_EQ(entries.size(), 3u);
    // The entry lists material, NC name, nest file and answer code. Only this beginning is
    // compared; what follows the code is left open.
    EXPECT_EQ(entries[1].rfind("CreateNC  Steel, out.cnc, " + nest.ToUtf8() + ", 15 ", 0), 0u) << entries[1];
    // No nest could be loaded, so there is no material and the first field is empty.
    EXPECT_EQ(entries[2].rfind("CreateNC  , out.cnc, ", 0), 0u) << entries[2];
}

// NCName is set by the fake on the loaded nest only, so finding it in the reread file shows that
// CreateNC wrote the nest back after the road answered 0.
TEST_F(Automation, CreateNcSavesTheNestBackOr751WhenThatFails)
{
    const CString nest = NestFile("done.nst", true);
    EXPECT_EQ(automation.CreateNC(nest, CString(u"sheet.cnc")), 0);
    CNest reread;
    ASSERT_TRUE(reread.Load(nest));
    EXPECT_EQ(reread.NCName, CString(u"sheet.cnc"));

    // The file cannot be replaced: the client hears 751, not success.
    roads.write = [&](CNest&, const CString&) {
        // Puts a folder that is not empty where the nest file was. This happens after the nest was
        // loaded and before it is saved, so the save is the step that fails although the road
        // itself answers 0.
        fs::remove(nest.ToUtf8());
        fs::create_directories(fs::path(nest.ToUtf8()) / "in-the-way");
        return 0;
    };
    EXPECT_EQ(automation.CreateNC(nest, CString(u"sheet.cnc")), 751);
    // Compares the first ten characters only, so the rest of the message may differ from the
    // table's text.
    EXPECT_EQ(automation.LastError().Left(10), CString(std::string(tarnex::StringTableText(751))).Left(10));
    EXPECT_NE(Entries(LogFile()).back().find(", 751 "), std::string::npos);
}

TEST_F(Automation, CreateNestRunsSilentlySavesBackAndEmptiesTheLastError)
{
    const CString nest = NestFile("job.nst", false);
    // Fills the last error beforehand; otherwise the empty text after the run would not show that
    // CreateNest clears it.
    automation.ChangeConfig(CString(u"MISSING"));
    ASSERT_FALSE(automation.LastError().IsEmpty());
    std::vector<bool> animation;
    automation.OnNestingAnimation = [&](bool on) { animation.push_back(on); };
    // The settings are checked inside the road because this is the nest object the run works on,
    // which the caller does not get to see.
    roads.run = [](CNest& n, tarnex::IInteraction&) {
        EXPECT_EQ(n.SilentRun, 1);
        EXPECT_EQ(n.UnlimitedSheets, 0);
        n.NestValid = 1;
        return 0;
    };
    EXPECT_EQ(automation.CreateNest(nest), 0);
    EXPECT_TRUE(automation.LastError().IsEmpty());
    CNest reread;
    ASSERT_TRUE(reread.Load(nest));
    EXPECT_EQ(reread.NestValid, 1);

    // Layouts that lack parts are kept, and the answer says which parts and why.
    roads.run = [](CNest& n, tarnex::IInteraction&) {
        n.NestValid = 1;
        // Gives the missing parts their reason, "no sheet left". The summary sets a total of 10
        // and no nested count, so all 10 are reported missing, and /parts/bracket.prt is shortened
        // to bracket.
        n.SheetsRanOut = true;
        n.Summary = std::make_unique<CNestSummary>();
        auto bracket = std::make_unique<CPartSummary>();
        bracket->Name = CString(u"/parts/bracket.prt");
        bracket->Total = 10;
        n.Summary->PartSummaries.AddTail(std::move(bracket));
        return 0;
    };
    EXPECT_EQ(automation.CreateNest(nest), 0);
    EXPECT_EQ(automation.LastError(), CString(u"10 part(s) not nested: 10 bracket (no sheet left)"));
    // The NotNested entry is written just before the closing Nest entry of the same call, hence
    // the second from the end.
    EXPECT_EQ(Entries(LogFile()).end()[-2], "NotNested  10 part(s) not nested: 10 bracket (no sheet left)");

    // A run's own code is the answer, and the file is not saved.
    const std::string before = Bytes(nest.ToUtf8());
    // Alters the nest before answering 3, so a save would show up as a difference in the file's
    // bytes.
    roads.run = [](CNest& n, tarnex::IInteraction&) {
        n.Material = CString(u"changed");
        return 3;
    };
    EXPECT_EQ(automation.CreateNest(nest), 3);
    EXPECT_EQ(Bytes(nest.ToUtf8()), before);
    // A road that throws: 16, the exception logged, the animation stopped all the same.
    roads.run = [](CNest&, tarnex::IInteraction&) -> int { throw std::runtime_error("sheet list broken"); };
    EXPECT_EQ(automation.CreateNest(nest), 16);
    EXPECT_EQ(automation.LastError(), CString(u"sheet list broken"));
    // An int is not a std::exception and carries no text, so the last error becomes the fixed
    // "Generic exception". The answer is 16 as before.
    roads.run = [](CNest&, tarnex::IInteraction&) -> int { throw 7; };
    EXPECT_EQ(automation.CreateNest(nest), 16);
    EXPECT_EQ(automation.LastError(), CString(u"Generic exception"));
    // Five CreateNest calls, each with one true and one false: the plain run, the one with missing
    // parts, the one answering 3 and the two that throw. The pairs show that the animation is
    // switched off on every one of these ways out.
    EXPECT_EQ(animation, (std::vector<bool>{true, false, true, false, true, false, true, false, true, false}));
    const std::vector<std::string> entries = Entries(LogFile());
    // The material is still Steel: the run that changed it was not saved, so the later calls
    // loaded the old value again.
    EXPECT_EQ(entries[entries.size() - 1].rfind("Nest  Steel, " + nest.ToUtf8() + ", 16 ", 0), 0u);
    EXPECT_EQ(entries[entries.size() - 2], "Exception  Generic exception");
}

// A call that arrives while a road pumps its events (here straight from the road's progress step)
// is refused with 21 when it answers an integer; text calls are served; the first call ends well.
TEST_F(Automation, AnIntegerCallDuringARunAnswersBusy)
{
    const CString nest = NestFile("busy.nst", false);
    std::vector<int> inner;
    CString list;
    roads.run = [&](CNest& n, tarnex::IInteraction& interaction) {
        // StepProgress calls this pump on the road's own call stack, so the calls inside arrive
        // while the outer CreateNest has not returned.
        automation.Interaction().SetPump([&] {
            inner.push_back(automation.ChangeConfig(CString(u"PLANT2")));
            inner.push_back(automation.CreateNest(nest));
            inner.push_back(automation.CreateNC(nest, CString(u"x.cnc")));
            inner.push_back(automation.CreatePart(CString(u"d.dxf"), CString(u"p.prt"), CString(u"Steel"), 0, 1));
            // ConfigList answers with a text, which has no room for a busy code, so it is served
            // during the run.
            list = automation.ConfigList();
        });
        // True tells the road to carry on; the refused calls must not end the run that is under
        // way.
        EXPECT_TRUE(interaction.StepProgress(1, CString()));
        n.NestValid = 1;
        return 0;
    };
    EXPECT_EQ(automation.CreateNest(nest), 0);
    // Exactly four codes also show that the pump ran once for the one progress step.
    EXPECT_EQ(inner, (std::vector<int>{21, 21, 21, 21}));
    EXPECT_EQ(list, CString(u"A;PLANT2"));
    EXPECT_FALSE(automation.Busy());
    const std::vector<std::string> entries = Entries(LogFile());
    // Refusals are logged as they arrive, so they stand between AppStart and the Nest entry, which
    // is written when the outer call ends.
    EXPECT_EQ(entries[1], "Busy  ChangeConfig refused: another call is running");
    EXPECT_EQ(entries.back().rfind("Nest  Steel, " + nest.ToUtf8() + ", 0 ", 0), 0u);
    // Once the run is over the same call is served.
    automation.Interaction().SetPump({});
    EXPECT_EQ(automation.ChangeConfig(CString(u"PLANT2")), 0);
}

TEST_F(Automation, AStopEndsTheRunAtItsNextProgressStep)
{
    // The request is only remembered here. A road learns of it from the false that its next
    // StepProgress returns, and has to end the run itself.
    automation.Interaction().RequestStop();
    EXPECT_FALSE(automation.Interaction().StepProgress(1, CString()));
}

TEST_F(Automation, CreatePartPicksTheReaderAndAnswersEachFailure)
{
    // A configuration has to be loaded first, because CreatePart looks up material and process
    // among its process entries. The head entry supplies a pair that is certain to be found.
    ASSERT_EQ(automation.ChangeConfig(CString(u"PLANT2")), 0);
    ASSERT_FALSE(objects.Config().ProcessEntries.IsEmpty());
    const CProcParmEntry* entry = objects.Config().ProcessEntries.GetHead();
    const CString material = entry->Material;
    const int process = entry->Process;
    // A null material stands for the valid one taken from the configuration, which is known only
    // at run time.
    struct Case {
        const char16_t* drawing;
        const char16_t* material;
        int process;
        bool readable;
        int convertStatus;
        int want;
    };
    // The codes tell the failing step: 18 when the drawing cannot be read, 20 when material or
    // process is not in the configuration, 19 when the conversion returns another status than
    // success, such as 210.
    const Case cases[] = {
        {u"PART.IGS", nullptr, process, true, tarnex::kStatusSuccess, 0},
        {u"part.dwg", nullptr, process, true, tarnex::kStatusSuccess, 0},
        {u"part.dxf", nullptr, process, false, tarnex::kStatusSuccess, 18},
        {u"part.dxf", u"Unobtainium", process, true, tarnex::kStatusSuccess, 20},
        {u"part.dxf", nullptr, process + 100, true, tarnex::kStatusSuccess, 20},
        {u"part.dxf", nullptr, process, true, 210, 19},
    };
    for (const Case& c : cases) {
        roads.readable = c.readable;
        roads.convertStatus = c.convertStatus;
        EXPECT_EQ(automation.CreatePart(CString(c.drawing), CString(u"out.prt"),
                                        c.material ? CString(c.material) : material, c.process, 0),
                  c.want)
            << CString(c.drawing).ToUtf8() << " " << c.want;
    }
    using tarnex::app::DrawingReader;
    // The readers follow the order of the cases: PART.IGS shows that the extension is matched
    // without regard to case, and part.dwg shares its reader with DXF.
    EXPECT_EQ(roads.readers.front(), DrawingReader::iges);
    EXPECT_EQ(roads.readers[1], DrawingReader::dxfDwg);
    EXPECT_EQ(roads.units, 0);
    // Index 2 is the first CreatePart, after AppStart and ConfigChange.
    EXPECT_EQ(Entries(LogFile())[2], "CreatePart  out.prt");
}

// The caller's texts reach the log cut to a few hundred characters with their length; units outside
// the two choices are refused before the drawing is read.
TEST_F(Automation, LongArgumentsAreCutInTheLogAndUnitsOutsideTheirChoicesAreRefused)
{
    const CString name(std::string(5000, 'n'));
    EXPECT_EQ(automation.ChangeConfig(name), 14);
    // Material and process are not in a loaded configuration either, yet the answer is the one for
    // bad units, so that check comes first.
    EXPECT_EQ(automation.CreatePart(CString(u"d.dxf"), name, CString(u"Steel"), 0, 99), tarnex::app::kResultBadUnits);
    EXPECT_EQ(automation.CreatePart(CString(u"d.dxf"), CString(u"p.prt"), CString(u"Steel"), 0, INT32_MIN),
              tarnex::app::kResultBadUnits);
    EXPECT_TRUE(roads.readers.empty());
    // 300 characters are kept and the full length is added, so a 5000 character name shows as 300
    // letters and "... (5000 characters)".
    const std::string cut = std::string(300, 'n') + "... (5000 characters)";
    const std::vector<std::string> entries = Entries(LogFile());
    ASSERT_GE(entries.size(), 5u);
    // Index 1 holds the loader's message for the configuration that was not found, so the three
    // calls follow at 2, 3 and 4.
    EXPECT_EQ(entries[2], "ConfigChange  " + cut);
    EXPECT_EQ(entries[3], "CreatePart  " + cut);
    EXPECT_EQ(entries[4], "CreatePart  p.prt");
}

// Messages, questions and choices never wait: each is logged and answered with the safe button.
TEST_F(Automation, TheInteractionAnswersFromItsDefaultsAndLogsEveryMessage)
{
    tarnex::IInteraction& i = automation.Interaction();
    i.ShowMessage(CString(u"Material caf\u00e9 missing"), tarnex::MessageKind::warning);
    // The answer is no, and the choice below gives -1 rather than the index 1 passed to it.
    // Callers have to treat -1 and an empty file name as nothing chosen.
    EXPECT_FALSE(i.AskYesNo(CString(u"Overwrite?"), true));
    EXPECT_EQ(i.Choose(CString(u"Pick a library"), {CString(u"a"), CString(u"b")}, 1), -1);
    EXPECT_TRUE(i.ChooseFile(CString(u"Find part"), CString(u"/tmp"), CString(u"*.prt")).IsEmpty());
    // The last error follows the latest message of any kind, here the title of the file question.
    EXPECT_EQ(automation.LastError(), CString(u"Find part"));
    // The accented letter is the single byte E9 in the log, not its two-byte UTF-8 form.
    EXPECT_EQ(Entries(LogFile()), (std::vector<std::string>{"AppStart  0.1", "MessageBox  Material caf\xe9 missing",
                                                            "MessageBox  Overwrite?", "MessageBox  Pick a library",
                                                            "MessageBox  Find part"}));
}

TEST_F(Automation, WithoutALogsFolderNothingIsWrittenAndLastErrorStillAnswers)
{
    // This folder has no Logs folder in it. EnableLog must neither create one nor switch the log
    // on, and the folder has to be still empty at the end.
    tarnex::test::TempFolder other("tarnex-nologs");
    CDailyLog quiet(CString(other.path().string()), FixedTime);
    quiet.EnableLog(true, CString(u"0.1"));
    EXPECT_FALSE(quiet.IsOn());
    CAutomation plain(objects, quiet, roads.Roads());
    EXPECT_EQ(plain.ChangeConfig(CString(u"MISSING")), 14);
    EXPECT_EQ(plain.LastError().ToUtf8(), std::string(tarnex::StringTableText(2000)));
    EXPECT_TRUE(fs::is_empty(other.path()));
    EXPECT_EQ(plain.Version(), CAutomation::VersionText());
    EXPECT_FALSE(plain.Version().IsEmpty());
}

} // namespace
