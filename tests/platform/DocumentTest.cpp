/*
 * Exercises the document base class through a small subclass whose whole content is one string.
 * Edits pass through the subclass to the base's change notice, which listeners record as long as
 * their subscription objects hold them. Saves and loads run against real files in a temporary
 * folder and end in the subclass's two byte overrides. Document and listeners are made anew in
 * every test, so the tests can run in any order.
 */
#include "platform/Document.h"

#include "platform/FileIO.h"
#include "platform/StatusCodes.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace tarnex;
namespace fs = std::filesystem;

namespace {

// A document of one line of text, read and written as its bytes; a line holding "bad" does not
// load.
class CLineDoc : public CDocumentBase {
public:
    CLineDoc() : CDocumentBase(194) {}
    std::string Line;
    void Edit(const std::string& line)
    {
        // The text is set before Change, because Change calls the listeners before it returns and
        // they should find the new line in place.
        Line = line;
        Change(1, 7);
    }

protected:
    int ReadBytes(const std::string& bytes) override
    {
        // The refusal comes before Line is assigned; that order is what lets a failed load keep
        // the old text.
        if (bytes.find("bad") != std::string::npos)
            return 7220;
        Line = bytes;
        return kStatusSuccess;
    }
    int WriteBytes(std::string& bytes) const override
    {
        bytes = Line;
        return kStatusSuccess;
    }
};

std::string Slurp(const fs::path& path)
{
    std::string bytes;
    // A failed read is recorded as a test failure but does not stop the test; the caller then
    // compares whatever bytes holds.
    EXPECT_EQ(ReadFileBytes(path.string(), bytes), ReadResult::ok);
    return bytes;
}

} // namespace

TEST(Document, AnEditMarksItModifiedBeforeTheListenersHearOfIt)
{
    CLineDoc doc;
    std::vector<std::pair<int, int>> heard;
    std::vector<bool> modifiedWhenTold;
    // Declared after the document and both vectors, so it is destroyed before them and the lambda
    // cannot be called with dangling references.
    CDocSubscription listening = doc.Listen([&](const CDocChange& change) {
        heard.emplace_back(change.What, change.Item);
        modifiedWhenTold.push_back(doc.IsModified());
    });
    doc.Edit("plate");
    doc.Change(2, -1, false);
    // Edit gives two notices, the flag's change first and then its own {1, 7}; the direct Change
    // with false adds just {2, -1}.
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{CDocumentBase::kChangeModified, -1}, {1, 7}, {2, -1}}));
    EXPECT_EQ(modifiedWhenTold, (std::vector<bool>{true, true, true}));
    // Only the first edit changes the flag.
    heard.clear();
    doc.Edit("sheet");
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{1, 7}}));
}

// Listeners that remove themselves, remove a later one or add a new one while they are told.
TEST(Document, ListenersMayComeAndGoWhileTheyAreTold)
{
    CLineDoc doc;
    std::vector<std::string> calls;
    // The subscriptions exist before the listeners are added so that the first lambda can capture
    // and reset them.
    CDocSubscription first, second, third, added;
    first = doc.Listen([&](const CDocChange&) {
        calls.push_back("first");
        // The lambda goes on using its captures after removing itself, so the document must keep
        // the callable alive until this call returns.
        first.Reset();
        third.Reset();
        added = doc.Listen([&](const CDocChange&) { calls.push_back("added"); });
    });
    second = doc.Listen([&](const CDocChange&) { calls.push_back("second"); });
    third = doc.Listen([&](const CDocChange&) { calls.push_back("third"); });
    doc.Change(1, -1, false);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"})) << "the removed one is not told, the new one later";
    calls.clear();
    doc.Change(1, -1, false);
    // The second round shows the list as the first one left it: "first" and "third" are gone, and
    // "added" comes after "second".
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "added"}));
    EXPECT_FALSE(first.Active());
    EXPECT_TRUE(second.Active());
}

TEST(Document, ASubscriptionMayOutliveItsDocument)
{
    CDocSubscription listening;
    {
        CLineDoc doc;
        listening = doc.Listen([](const CDocChange&) {});
        EXPECT_TRUE(listening.Active());
    }
    // The document died at the end of the inner block. The subscription has to notice that by
    // itself, and the Reset that follows must do nothing rather than reach into the dead document.
    EXPECT_FALSE(listening.Active());
    listening.Reset();
}

TEST(Document, TitleIsTheFileNameUnlessOneIsSet)
{
    CLineDoc doc;
    int told = 0;
    CDocSubscription listening = doc.Listen([&](const CDocChange& c) { told += c.What == CDocumentBase::kChangePath; });
    EXPECT_TRUE(doc.Title().IsEmpty());
    doc.SetPath(CString(u"/jobs/plate.rpt"));
    EXPECT_EQ(doc.Title(), CString(u"plate.rpt"));
    doc.SetTitle(CString(u"Nest031424_090507"));
    EXPECT_EQ(doc.Title(), CString(u"Nest031424_090507"));
    doc.SetPath(CString(u"/jobs/plate.rpt"));
    EXPECT_EQ(doc.Title(), CString(u"plate.rpt")) << "a document saved is titled by its file";
    // Three notices for three calls: SetTitle is announced as a path change too, and so is setting
    // the same path a second time.
    EXPECT_EQ(told, 3);
    EXPECT_FALSE(doc.IsModified()) << "naming a document is no edit";
}

TEST(Document, SaveAndLoadAnswerSuccessAndLeaveTheDocumentUnmodified)
{
    tarnex::test::TempFolder dir("tarnex-doc");
    CLineDoc doc;
    doc.Edit("one part");
    const CString path((dir / "a.rpt").string());
    EXPECT_EQ(doc.Save(path), kStatusSuccess);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.Path(), path);
    EXPECT_EQ(Slurp(dir / "a.rpt"), "one part");
    EXPECT_EQ(doc.MailFiles(), std::vector<CString>{path});

    // A second document does the reading, so the text can only have come from the file.
    CLineDoc read;
    EXPECT_EQ(read.Load(path), kStatusSuccess);
    EXPECT_EQ(read.Line, "one part");
    EXPECT_EQ(read.Path(), path);
    EXPECT_FALSE(read.IsModified());
}

// A failed save keeps the old file and the "*"; a failed load keeps the document as it was.
TEST(Document, FailuresKeepTheFileAndTheDocument)
{
    tarnex::test::TempFolder dir("tarnex-doc");
    CLineDoc doc;
    doc.Edit("new text");
    // A folder of that name stands where the file would go.
    fs::create_directory(dir / "taken.rpt");
    const CString taken((dir / "taken.rpt").string());
    EXPECT_EQ(doc.Save(taken), 7221);
    EXPECT_TRUE(doc.IsModified());
    // The path is taken over only by a save that succeeds; otherwise the document would claim a
    // file it was not written to.
    EXPECT_TRUE(doc.Path().IsEmpty());
    EXPECT_TRUE(fs::is_directory(dir / "taken.rpt"));
    EXPECT_TRUE(doc.MailFiles().empty()) << "nothing to attach before the first save";

    std::ofstream(dir / "bad.rpt") << "a bad line";
    EXPECT_EQ(doc.Load(CString((dir / "bad.rpt").string())), 7220);
    EXPECT_EQ(doc.Line, "new text");
    EXPECT_TRUE(doc.IsModified());
    // A file that is not there answers the same code as one whose content is refused, so callers
    // cannot tell the two apart by the status.
    EXPECT_EQ(doc.Load(CString((dir / "missing.rpt").string())), 7220);
    EXPECT_TRUE(doc.Path().IsEmpty());
}
