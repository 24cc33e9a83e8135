/*
 * Tests the command that saves a part, nests it alone on a sheet and has an NC program written for
 * it. The part and its save are real, in a temporary folder, while the program writer, the open
 * documents and the user's replies are fakes. CreateNc ties them together: Run passes its services
 * to the command, and the fakes keep what reached them. The tests then check the returned status,
 * the messages, and whether the program was written, closed or opened. One test checks the
 * proposed program path separately.
 */
#include "nest/NcProgramWriter.h"
#include "nest/Nest.h"
#include "nest/NestServices.h"
#include "partedit/editor/CreateNcCommand.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "process/library/CutProcess.h"
#include "EditorFixtures.h"
#include "tests/support/TempFolder.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using tarnex::partedit::CCreateNcCommand;
using tarnex::partedit::CCreateNcServices;
using tarnex::partedit::INcProgramDocuments;

namespace {

// The -1 values mark fields that no call has filled, so a test can tell a missing call from a real
// zero.
class FakeWriter final : public tarnex::nest::INcProgramWriter {
public:
    int Status = tarnex::kStatusSuccess;
    int Calls = 0;
    int SinglePart = -1;
    CString NestPath, Sheet;
    double X = -1, Y = -1;
    int LoadedParts = 0;
    int PierceFirst = -1;
    void Reset() override {}
    int WriteNestProgram(const CString& nestPath, CNest& nest, int singlePart, const CString& outputPath,
                         tarnex::nest::CNcProgramResult& result) override
    {
        ++Calls;
        NestPath = nestPath;
        SinglePart = singlePart;
        // Reads the first sheet, layout and instance without checking, so the nest must arrive
        // with at least one of each.
        Sheet = nest.SheetList.GetHead()->Name;
        const CPartInstance& at = *nest.LayoutList.GetHead()->InstanceLists.GetHead()->Instances.GetHead();
        X = at.XLoc;
        Y = at.YLoc;
        LoadedParts = nest.LoadedParts.GetCount();
        // Stays -1 when the nest has no parameters, which differs from the 1 that the choices test
        // sets.
        PierceFirst = nest.NestParms ? nest.NestParms->PierceFirst : -1;
        // The path is reported as if a program had been written; no file is created.
        result.ProgramPath = outputPath;
        return Status;
    }
    CString StatusMessage(int status) const override
    {
        // Statuses other than 700 have no text here, which lets a test see what the command shows
        // when the writer has nothing to say.
        return status == 700 ? CString(u"The writer's own words") : CString();
    }
};

// Gives one state for any path and does not change it on Close or Open. The log keeps both kinds
// of call in one list, so their order can be checked.
class FakeDocuments final : public INcProgramDocuments {
public:
    State Open_ = State::closed;
    std::vector<std::string> Log;
    State StateOf(const CString& path) const override
    {
        (void)path;
        return Open_;
    }
    bool Close(const CString& path) override
    {
        Log.push_back("close " + path.ToUtf8());
        return true;
    }
    void Open(const CString& path) override { Log.push_back("open " + path.ToUtf8()); }
};

// Supplies a new process for whatever slot is asked for, so nesting does not depend on a process
// library. The configuration is held by reference and must outlive the loader.
class AnyProcess final : public tarnex::nest::IProcessSlotLoader {
public:
    explicit AnyProcess(const CConfigData& config) : config_(config) {}
    std::shared_ptr<CCutProcess> LoadProcess(int, const CString&, const CString&) override
    {
        return std::make_shared<CCutProcess>(config_);
    }

private:
    const CConfigData& config_;
};

// The members depend on each other in order: the process loader refers to setup, and interaction
// keeps a pointer to this object, so a CreateNc must stay where it was built.
struct CreateNc {
    editor_test::EditorSetup setup;
    tarnex::test::TempFolder folder{"tarnex-create-nc"};
    std::vector<std::string> messages;
    bool answer = false;
    int questions = 0;
    struct Answers final : tarnex::CHeadlessInteraction {
        CreateNc* self;
        explicit Answers(CreateNc* s)
            : tarnex::CHeadlessInteraction([s](const CString& kind, const CString& text) {
                  s->messages.push_back(kind.ToUtf8() + ": " + text.ToUtf8());
              }),
              self(s)
        {}
        // Ignores the suggested default and gives the fixed answer. The question goes into
        // messages as well as being counted, so a test expecting no messages also expects no
        // question.
        bool AskYesNo(const CString& question, bool) override
        {
            ++self->questions;
            self->messages.push_back("Question: " + question.ToUtf8());
            return self->answer;
        }
    } interaction{this};
    AnyProcess processes{setup.config};
    tarnex::nest::CNestServices nestServices;
    FakeWriter writer;
    FakeDocuments documents;
    std::unique_ptr<CPart> part;
    CString partPath;
    int saves = 0;
    int saveStatus = tarnex::kStatusSuccess;

    CreateNc()
    {
        nestServices.Config = &setup.config;
        nestServices.Settings = &setup.settings;
        nestServices.PartServices = &setup.Services();
        nestServices.Interaction = &interaction;
        nestServices.Processes = &processes;
        part = editor_test::SamplePart(setup.Services());
        partPath = CString::FromUtf8((folder / "bracket.prt").string());
    }

    // Returns a fresh set of services on each call, so a test can replace one of them, such as
    // PullPane, before building its own command.
    CCreateNcServices Services()
    {
        CCreateNcServices s;
        s.PullPane = [] { return true; };
        s.SavePart = [this] {
            ++saves;
            // On success the part is really written to partPath. Another status is returned as it
            // is and no file is written, but the attempt still counts in saves.
            return saveStatus == tarnex::kStatusSuccess ? part->Save(partPath) : saveStatus;
        };
        s.Nest = &nestServices;
        s.Writer = &writer;
        s.Interaction = &interaction;
        s.Documents = &documents;
        return s;
    }
    std::function<void(CNestParms&)> choices;
    int Run()
    {
        CCreateNcServices s = Services();
        // Left empty unless a test sets choices, so most runs go through with no choices to apply.
        s.ApplyChoices = choices;
        return CCreateNcCommand(s).Run(*part, partPath, u"/nc/BRACKET.cnc");
    }
};

} // namespace

TEST(CreateNcCommand, WritesTheSavedPartAsOnePartNestAndShowsWhatTheWriterSays)
{
    struct Case {
        int writerStatus;
        std::vector<std::string> documents;
        std::vector<std::string> messages;
    };
    // Success opens the program and shows nothing. Status 141 ends silently, 700 shows the
    // writer's text, and 276, for which the writer has no text, shows the command's own wording.
    // None of the three failures opens a document.
    const Case cases[] = {
        {tarnex::kStatusSuccess, {"open /nc/BRACKET.cnc"}, {}},
        {141, {}, {}},
        {700, {}, {"MessageBox: Warning: The writer's own words"}},
        {276, {}, {"MessageBox: Warning: Operation aborted"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writerStatus);
        CreateNc t;
        t.writer.Status = c.writerStatus;
        EXPECT_EQ(t.Run(), c.writerStatus);
        EXPECT_EQ(t.saves, 1);
        EXPECT_TRUE(tarnex::FileExists(t.partPath));
        EXPECT_EQ(t.writer.Calls, 1);
        EXPECT_EQ(t.writer.SinglePart, 1);
        // The nest is named by the part's own path, so the writer sees the .prt file here and not
        // the program path.
        EXPECT_EQ(t.writer.NestPath, t.partPath);
        EXPECT_EQ(t.writer.Sheet, CString(u"Single Part Nest[1]"));
        EXPECT_EQ(t.writer.LoadedParts, 1);
        EXPECT_EQ(t.documents.Log, c.documents);
        EXPECT_EQ(t.messages, c.messages);
    }
}

// The save dialog's choices (kept in the settings) must reach the one-part nest that is written.
TEST(CreateNcCommand, TheSinglePartChoicesReachTheNestBeforeItIsWritten)
{
    CreateNc t;
    t.writer.Status = tarnex::kStatusSuccess;
    t.choices = [](CNestParms& parms) { parms.PierceFirst = 1; };
    EXPECT_EQ(t.Run(), tarnex::kStatusSuccess);
    EXPECT_EQ(t.writer.PierceFirst, 1);
}

TEST(CreateNcCommand, AFailedSaveOrPaneStopsBeforeAnyProgram)
{
    CreateNc t;
    // The save's status comes back unchanged from Run, with one message and no call to the writer.
    t.saveStatus = 750;
    EXPECT_EQ(t.Run(), 750);
    EXPECT_EQ(t.writer.Calls, 0);
    ASSERT_EQ(t.messages.size(), 1u);
    EXPECT_NE(t.messages[0].find("error occurred writing to the part file"), std::string::npos);

    CreateNc refused;
    CCreateNcServices s = refused.Services();
    // A pane that refuses its values stops the command earlier still: saves stays 0, so the part
    // file is not touched.
    s.PullPane = [] { return false; };
    EXPECT_EQ(CCreateNcCommand(s).Run(*refused.part, refused.partPath, u"/nc/A.cnc"), CCreateNcCommand::kStopped);
    EXPECT_EQ(refused.saves, 0);
    EXPECT_EQ(refused.writer.Calls, 0);
}

TEST(CreateNcCommand, AnOpenProgramIsReopenedAndOneWithEditsOnlyWhenTheUserAgrees)
{
    struct Case {
        INcProgramDocuments::State state;
        bool answer;
        int questions;
        std::vector<std::string> log;
    };
    using State = INcProgramDocuments::State;
    // An unmodified document is closed and reopened without asking. One with edits needs a yes
    // first; after a no the log stays empty, yet Run still returns success.
    const Case cases[] = {
        {State::unmodified, false, 0, {"close /nc/BRACKET.cnc", "open /nc/BRACKET.cnc"}},
        {State::modified, true, 1, {"close /nc/BRACKET.cnc", "open /nc/BRACKET.cnc"}},
        {State::modified, false, 1, {}},
    };
    for (const Case& c : cases) {
        CreateNc t;
        t.documents.Open_ = c.state;
        t.answer = c.answer;
        EXPECT_EQ(t.Run(), tarnex::kStatusSuccess);
        EXPECT_EQ(t.questions, c.questions);
        EXPECT_EQ(t.documents.Log, c.log);
    }
}

TEST(CreateNcCommand, PartLongerThanTheTableWritesNothing)
{
    CreateNc t;
    // With a travel of 3 and RepositionMode 0 the sample part does not fit. The run ends with 746
    // before the writer is called, and the message names the setting concerned.
    t.setup.config.TravelMaxX = 3;
    t.setup.config.RepositionMode = 0;
    EXPECT_EQ(t.Run(), 746);
    EXPECT_EQ(t.writer.Calls, 0);
    ASSERT_EQ(t.messages.size(), 1u);
    EXPECT_NE(t.messages[0].find("Allow Divided Paths"), std::string::npos);
}

TEST(CreateNcCommand, ProposedProgramIsThePartsNameInTheNcFolderOrBesideThePart)
{
    // This folder has to exist on disk, because the proposal falls back to the part's own folder
    // when the NC folder is empty or cannot be found. In each case bracket.prt becomes
    // BRACKET.cnc.
    tarnex::test::TempFolder nc("tarnex-nc-folder");
    const CString ncFolder = CString::FromUtf8(nc.path().string());
    EXPECT_EQ(CCreateNcCommand::ProposedProgramPath(u"/parts/bracket.prt", ncFolder),
              tarnex::JoinPath(ncFolder, u"BRACKET.cnc"));
    EXPECT_EQ(CCreateNcCommand::ProposedProgramPath(u"/parts/bracket.prt", u""), CString(u"/parts/BRACKET.cnc"));
    EXPECT_EQ(CCreateNcCommand::ProposedProgramPath(u"/parts/bracket.prt", u"/no/such/folder"),
              CString(u"/parts/BRACKET.cnc"));
}
