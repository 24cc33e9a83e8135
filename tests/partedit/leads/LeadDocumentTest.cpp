/*
 * Exercises a lead document through its bar: StoreSegment carries the bar's values into the
 * current segment, and stepping, inserting or deleting brings another segment into the bar.
 * Lengths and feeds are kept in inches whatever unit the bar shows, so the unit tests compare both
 * sides. Loading and saving are judged by status codes and the modified flag.
 */
#include "partedit/leads/LeadDocument.h"
#include "tests/support/TempFolder.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using tarnex::partedit::CLeadDocument;

namespace {

// A lead-in of three lines, the second with M45, the third with M67.
CLeadDocument ThreeSegments(bool inch = true)
{
    CLeadDocument doc(true, inch);
    CLeadIn& lead = doc.Lead();
    lead.segments.assign(3, CLeadInSegment());
    lead.segments[0].length = 0.1f;
    lead.segments[1].length = 0.2f;
    lead.segments[1].M45 = 1;
    lead.segments[2].length = 0.3f;
    lead.segments[2].M67 = 1;
    lead.BuildPath();
    // The segments were filled in directly, so the bar has to be refreshed; otherwise a later
    // StoreSegment could write old values over segment 0.
    doc.ShowSegment();
    return doc;
}

} // namespace

TEST(LeadDocument, StepsWrapAroundAndInsertsAndDeletesKeepTheRightSegmentCurrent)
{
    CLeadDocument doc = ThreeSegments();
    EXPECT_EQ(doc.SegmentLabel(), CString(u"Segment: 1 of 3"));
    doc.Prev();
    EXPECT_EQ(doc.Current(), 2);
    doc.Next();
    EXPECT_EQ(doc.Current(), 0);

    // The M45 of segment 2 keeps the box off elsewhere.
    EXPECT_FALSE(doc.M45Enabled());
    doc.Next();
    EXPECT_TRUE(doc.M45Enabled());
    EXPECT_FALSE(doc.M67Enabled());
    // Once the cleared mark is stored, no segment holds M45 and the third may take it. Its M67 box
    // is on because it holds that mark itself.
    doc.Bar().M45 = 0;
    doc.StoreSegment();
    doc.Next();
    EXPECT_TRUE(doc.M45Enabled());
    EXPECT_TRUE(doc.M67Enabled());

    // Insert After on the M67 segment: a copy without the mark becomes current.
    doc.InsertAfter();
    EXPECT_EQ(doc.Current(), 3);
    EXPECT_EQ(doc.Count(), 4);
    EXPECT_EQ(doc.Bar().M67, 0);
    EXPECT_FLOAT_EQ(doc.Lead().segments[3].length, 0.3f);
    EXPECT_TRUE(doc.IsModified());

    CLeadDocument three = ThreeSegments();
    // Wraps from index 0 to 2, so the delete removes the last segment and the current index must
    // fall back to 1.
    three.Prev();
    three.DeleteCurrent();
    EXPECT_EQ(three.Current(), 1);
    EXPECT_EQ(three.Count(), 2);
    EXPECT_FLOAT_EQ(three.Bar().Length, 0.2f);

    three.InsertBefore();
    EXPECT_EQ(three.Current(), 1);
    EXPECT_EQ(three.Count(), 3);
}

TEST(LeadDocument, FeedsAndLengthsShowInTheDisplayUnitAndComeBackRounded)
{
    struct Case {
        bool inch;
        int storedFeed;
        int shownFeed;
        int typed;
        int stored;
    };
    // Feeds are kept per inch: 100 shows as 100 * 25.4 = 2540, and 2000 typed in millimetres is
    // 78.74, stored as 79. A negative feed is the percentage: it shows without its sign and gets
    // it back when stored.
    const Case cases[] = {
        {false, 100, 2540, 2540, 100},
        {false, 100, 2540, 2000, 79},
        {true, 100, 100, 55, 55},
        {false, -30, 30, 40, -40}, // a percentage is never converted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CLeadDocument doc(true, true);
        doc.Lead().segments[0].feed = c.storedFeed;
        doc.Lead().segments[0].length = 0.25f;
        doc.ShowSegment();
        doc.SetInch(c.inch);
        EXPECT_EQ(doc.Bar().Feed, c.shownFeed);
        EXPECT_NEAR(doc.Bar().Length, c.inch ? 0.25 : 6.35, 1e-5);
        doc.Bar().Feed = c.typed;
        doc.StoreSegment();
        EXPECT_EQ(doc.Lead().segments[0].feed, c.stored);
    }
}

TEST(LeadDocument, TheLeadOutStartIsStoredOnlyWhenEditedSoItDoesNotDrift)
{
    tarnex::test::TempFolder folder("tarnex-lead-doc");
    const CString path((folder / "in.ldn").string());
    CLeadDocument doc = ThreeSegments(false);
    // This is 3.13436 mm, so storing a rounded display value at each of the three steps could
    // shift it. StoreSegment must leave the distance alone until StartDistanceEdited is called.
    doc.Lead().leadOutStartDistance = 0.1234f;
    doc.ShowSegment();
    for (int i = 0; i < 3; ++i) {
        doc.StoreSegment();
        doc.Next();
    }
    ASSERT_EQ(doc.Save(path), tarnex::kStatusSuccess);
    CLeadIn read;
    ASSERT_EQ(read.LoadFile(path), tarnex::kStatusSuccess);
    EXPECT_FLOAT_EQ(read.leadOutStartDistance, 0.1234f);

    CLeadDocument out(false, false);
    out.Bar().StartDistance = 25.4f;
    out.StoreSegment();
    EXPECT_FLOAT_EQ(out.Lead().leadOutStartDistance, 0) << "not typed";
    out.StartDistanceEdited();
    out.StoreSegment();
    EXPECT_FLOAT_EQ(out.Lead().leadOutStartDistance, 1);
}

TEST(LeadDocument, FilesOpenAsTheySayAndAFailedSaveKeepsTheDocumentModified)
{
    tarnex::test::TempFolder folder("tarnex-lead-doc");
    CLeadDocument doc;
    const CString damaged((folder / "bad.ldn").string());
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // Load opens it.
    std::ofstream(damaged.ToUtf8(), std::ios::binary) << "not a lead";
    EXPECT_EQ(doc.Load(damaged), 334);
    EXPECT_EQ(doc.Load(CString((folder / "none.ldn").string())), 333);
    EXPECT_EQ(doc.Count(), 1);

    const CString hook(TARNEX_ROOT_DATA "/leads/hook.ldn");
    ASSERT_EQ(doc.Load(hook), tarnex::kStatusSuccess);
    EXPECT_TRUE(doc.IsLeadIn());
    const CString tail(TARNEX_ROOT_DATA "/leads/tail.ldt");
    ASSERT_EQ(doc.Load(tail), tarnex::kStatusSuccess);
    EXPECT_FALSE(doc.IsLeadIn());

    doc.SetModified();
    const std::filesystem::path blocked = folder / "blocked.ldt";
    // A directory at the target path makes the save fail, and the flag set above must survive
    // that.
    std::filesystem::create_directory(blocked);
    EXPECT_NE(doc.Save(CString(blocked.string())), tarnex::kStatusSuccess);
    EXPECT_TRUE(doc.IsModified());

    // Without a current path, the name is joined to the folder and the extension follows the kind
    // of lead. An empty folder adds no separator, and an existing path comes back as it is.
    EXPECT_EQ(CLeadDocument().ProposedFileName(u"", u"LeadIn1", u"/leads"), CString(u"/leads/LeadIn1.ldn"));
    EXPECT_EQ(CLeadDocument(false).ProposedFileName(u"", u"LeadOut1", u""), CString(u"LeadOut1.ldt"));
    EXPECT_EQ(CLeadDocument().ProposedFileName(u"/a/b.ldn", u"b", u"/leads"), CString(u"/a/b.ldn"));
}
