/*
 * Loads, saves and converts library files through CProcPrmDocument and checks the file, the
 * document's state and what the user was told. The tests work on copies in the fixture's temporary
 * folder and use a scripted ui that gives prepared yes/no answers and records questions and
 * messages. File contents are compared in two ways: Bytes for a file that must stay untouched,
 * Dump for one that was written anew and must hold the same values.
 */
#include "tests/process/editor/EditorFixtures.h"

#include "platform/FileIO.h"
#include "platform/StatusCodes.h"
#include "process/library/LibraryStatus.h"

#include <fstream>
#include <iterator>

using namespace tarnex::process;
using namespace tarnex::process::test;

namespace {

// Binary mode avoids line end translation, so equal strings mean equal files. A file that cannot
// be opened reads as an empty string.
std::string Bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

using ProcPrmDocument = LibraryTest;

// A library is written in the form it came in; a new one in the form of its laser code.
TEST_F(ProcPrmDocument, SavesInTheFormItWasRead)
{
    struct Case {
        const char* name;
        fs::path source; // empty: a new library of the code
        int newCode;
        LibraryForm form;
    };
    // Every file ends in .lib, so the form must come from the content or, for a new library, from
    // the laser code: 17 gives XML and 14 an archive.
    const Case cases[] = {
        {"archive", SampleLibrary(), 0, LibraryForm::Archive},
        {"XML .lib", XmlLibrary(), 0, LibraryForm::Xml},
        {"new code 17", {}, 17, LibraryForm::Xml},
        {"new code 14", {}, 14, LibraryForm::Archive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CProcPrmDocument doc(config, ui);
        if (!c.source.empty()) {
            ASSERT_EQ(doc.Load(Native(Copy(c.source, "in.lib"))), tarnex::kStatusSuccess);
        } else {
            doc.Record().SetDefaults(c.newCode);
            doc.Record().laserCode = c.newCode;
            // A value set by hand, so that finding it in the written file proves the record was
            // saved and not just the defaults.
            doc.Record().cutFeedrate = 345;
        }
        const fs::path out = temp / "out.lib";
        ASSERT_EQ(doc.Save(Native(out)), tarnex::kStatusSuccess);
        EXPECT_FALSE(doc.IsModified());
        // rfind with position 0 tests whether the file starts with the XML declaration, without
        // searching the rest.
        EXPECT_EQ(Bytes(out).rfind("<?xml", 0) == 0, c.form == LibraryForm::Xml);

        CProcPrmDocument again(config, ui);
        ASSERT_EQ(again.Load(Native(out)), tarnex::kStatusSuccess);
        EXPECT_EQ(again.Form(), c.form);
        EXPECT_EQ(again.Record().GetLibraryFamily(), doc.Record().GetLibraryFamily());
        if (!c.source.empty()) {
            EXPECT_EQ(Dump(out), Dump(c.source));
        } else {
            EXPECT_EQ(DumpValue(Dump(out), "cutFeedrate"), "345");
        }
    }
    // The last case that copied a file was the XML one, so in.lib must still equal that sample:
    // saving to out.lib leaves the source alone.
    EXPECT_EQ(Bytes(temp / "in.lib"), Bytes(XmlLibrary()));
    EXPECT_EQ(ui.Messages().size(), 0u);
}

TEST_F(ProcPrmDocument, DamagedFileWarnsAndKeepsTheRecord)
{
    const fs::path damaged = temp / "damaged.lib";
    {
        std::string bytes = Bytes(SampleLibrary());
        bytes.resize(bytes.size() / 3);
        // The unnamed stream is closed at the end of this statement, so the file is complete on
        // disk before Load reads it.
        std::ofstream(damaged, std::ios::binary) << bytes;
    }
    CProcPrmDocument doc(config, ui);
    const int code = doc.Record().laserCode;
    // An unusual value in the record shows whether a failed load overwrites what was there.
    doc.Record().cutFeedrate = 77;
    EXPECT_EQ(doc.Load(Native(damaged)), kLibLoadError);
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    // The reason, and where reading stopped: within the cut-off file.
    const std::string text = ui.MessageTexts()[0];
    const std::string head =
        "Error loading process parameters from file " + damaged.string() + ".\r\nFile is corrupt. (stopped at byte ";
    ASSERT_EQ(text.substr(0, head.size()), head);
    // stoul reads the digits after the fixed text and stops at the closing bracket.
    EXPECT_LE(std::stoul(text.substr(head.size())), fs::file_size(damaged));
    EXPECT_EQ(ui.Messages()[0].Kind, tarnex::MessageKind::warning);
    EXPECT_EQ(doc.Record().laserCode, code);
    EXPECT_EQ(doc.Record().cutFeedrate, 77u);
    EXPECT_TRUE(doc.Path().IsEmpty());
}

// A layered-fabric library on a control without the option: No leaves nothing open, Yes opens it
// without the option and modified.
TEST_F(ProcPrmDocument, OptionQuestionDecidesTheOpening)
{
    const fs::path fabric = temp / "fabric.lib";
    {
        // The library has to be written before MachineType changes, while the control still has
        // the option.
        CProcPrmDocument full(config, ui);
        full.Record().layeredFabric = 1;
        ASSERT_EQ(full.Save(Native(fabric)), tarnex::kStatusSuccess);
    }
    config.MachineType = 1;
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        ui.AnswerYesNo(yes);
        CProcPrmDocument doc(config, ui);
        const int status = doc.Load(Native(fabric));
        EXPECT_EQ(status, yes ? tarnex::kStatusSuccess : kStatusDeclined);
        EXPECT_EQ(doc.Path().IsEmpty(), !yes);
        EXPECT_EQ(doc.IsModified(), yes);
        // Both answers end at 0: after No the record was never taken over, after Yes the option
        // was removed, which is why that document counts as modified.
        EXPECT_EQ(doc.Record().layeredFabric, 0);
    }
    // One question for each opening, and each prepared answer was used up.
    EXPECT_EQ(ui.Questions().size(), 2u);
    EXPECT_EQ(ui.Unanswered(), 0);
}

TEST_F(ProcPrmDocument, SaveThatFailsKeepsTheFileAndTheModifiedFlag)
{
    CProcPrmDocument doc(config, ui);
    const fs::path path = Copy(SampleLibrary(), "kept.lib");
    ASSERT_EQ(doc.Load(Native(path)), tarnex::kStatusSuccess);
    doc.Change(CProcPrmDocument::kChangeContents);
    // Makes the record differ from the file, so a write that slipped through would show in the
    // byte comparison.
    doc.Record().cutFeedrate = 1;

    // A hook that returns false stops the save before the file is touched, and the status is
    // declined, not a write error.
    doc.BeforeSave = [] { return false; };
    EXPECT_EQ(doc.Save(Native(path)), kStatusDeclined);
    EXPECT_EQ(Bytes(path), Bytes(SampleLibrary()));
    EXPECT_TRUE(doc.IsModified());

    // The hook must be cleared, or the next save would be declined before it reached the missing
    // folder.
    doc.BeforeSave = {};
    const fs::path nowhere = temp / "missing" / "x.lib";
    EXPECT_EQ(doc.Save(Native(nowhere)), kLibWriteError);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.Path(), Native(path));
    EXPECT_EQ(doc.ErrorText().ToUtf8().rfind("Error writing process parameters data file " + nowhere.string(), 0), 0u);
    // Save leaves its failure in ErrorText and shows nothing itself. Convert, in the next test,
    // does show a message.
    EXPECT_TRUE(ui.Messages().empty());
}

// Conversion writes the new file with the family's laser code; it asks before replacing a file
// and a failed save leaves the document as it was.
TEST_F(ProcPrmDocument, ConvertWritesTheNewLaser)
{
    CProcPrmDocument doc(config, ui);
    const fs::path path = Copy(SampleLibrary(), "fiber.lib");
    ASSERT_EQ(doc.Load(Native(path)), tarnex::kStatusSuccess);
    ASSERT_EQ(doc.Record().laserCode, 14);

    const fs::path prc = temp / "prc.lib";
    // The second argument is a family, not a laser code: 4 writes code 13 here, and 7 writes code
    // 3 further down.
    EXPECT_EQ(doc.Convert(Native(prc), 4), tarnex::kStatusSuccess);
    EXPECT_EQ(DumpValue(Dump(prc), "laserCode"), "13");
    EXPECT_EQ(doc.Path(), Native(prc));
    EXPECT_EQ(doc.FrameIconName(), CString(u"tarnex-library-prc"));
    EXPECT_EQ(Bytes(path), Bytes(SampleLibrary()));

    // The old file is there: No keeps it and the document.
    ui.AnswerYesNo(false);
    // The refusal must come before the record is converted, so the document still has code 13
    // afterwards.
    EXPECT_EQ(doc.Convert(Native(path), 3), kStatusDeclined);
    EXPECT_EQ(Bytes(path), Bytes(SampleLibrary()));
    EXPECT_EQ(doc.Record().laserCode, 13);
    ASSERT_EQ(ui.Questions().size(), 1u);
    EXPECT_EQ(ui.Questions()[0], CString(u"fiber.lib already exists.\nDo you want to replace it?"));

    const fs::path nowhere = temp / "missing" / "x.lib";
    // No file stands at this path, so nothing is asked. The conversion gets as far as writing,
    // fails, and must put code, path and form back.
    EXPECT_EQ(doc.Convert(Native(nowhere), 3), kLibWriteError);
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_EQ(ui.MessageTexts()[0].rfind("Error writing process parameters data file ", 0), 0u);
    EXPECT_EQ(doc.Record().laserCode, 13);
    EXPECT_EQ(doc.Path(), Native(prc));
    EXPECT_EQ(doc.Form(), LibraryForm::Archive);

    ui.AnswerYesNo(true);
    EXPECT_EQ(doc.Convert(Native(path), 7), tarnex::kStatusSuccess);
    EXPECT_EQ(DumpValue(Dump(path), "laserCode"), "3");
}
