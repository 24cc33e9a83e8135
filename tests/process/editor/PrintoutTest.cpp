/*
 * Lays out process parameter records as print pages and inspects the placed texts without a
 * printer. The Printout fixture keeps one record and turns it into pages on a fixed page size; All
 * flattens the pages into one list, Find looks up a text in it, and Beside reads the value that
 * stands in a given column on a label's line. The tests therefore depend on exact column positions
 * as well as on wording.
 */
#include "tests/process/editor/EditorFixtures.h"

#include "process/editor/ProcPrmPrintout.h"

#include <algorithm>
#include <optional>

using namespace tarnex::process;
using namespace tarnex::process::test;

namespace {

// The expected positions below are tied to these metrics. The columns start at 100 and lie 1150
// apart, so a change of page width means working out kA to kD again.
constexpr CPrintMetrics kPage{0, 0, 4800, 6000, 60, 80};
// The columns of that page: w = (4800 - 200) / 4.
constexpr int kA = 100, kB = 1250, kC = 2400, kD = 3550;

class Printout : public LibraryTest {
protected:
    Printout() { record.SetDefaults(14); }
    std::vector<CPrintPage> Print(bool metric = false)
    {
        return BuildProcPrmPrintout(record, metric, CString(u"/lib/fiber.lib"), CString(u"Sat Dec 19 10:00:00 2026"),
                                    kPage);
    }
    // Built from the base fixture's config, which exists before this member does. The constructor
    // then gives it the defaults of laser code 14, and a test may call SetDefaults again for
    // another code.
    CProcPrmData record{config};
};

// Keeps page order and the order within a page, so back() is the last text of the last page.
std::vector<CPrintText> All(const std::vector<CPrintPage>& pages)
{
    std::vector<CPrintText> all;
    for (const CPrintPage& p : pages)
        all.insert(all.end(), p.Texts.begin(), p.Texts.end());
    return all;
}

// Returns a copy of the first text that matches in full. A label that occurs in several blocks is
// found in the earliest one, so a caller who wants a later block has to cut the list first.
std::optional<CPrintText> Find(const std::vector<CPrintText>& texts, const char16_t* text)
{
    for (const CPrintText& t : texts)
        if (t.Text == CString(text))
            return t;
    return std::nullopt;
}

// The text placed right of a label on its line, at the given column.
std::string Beside(const std::vector<CPrintText>& texts, const char16_t* label, int column)
{
    const std::optional<CPrintText> at = Find(texts, label);
    if (!at)
        return "<no label>";
    // Height and column must match exactly, and the page is not compared. The two marker strings
    // tell a missing label from a label with nothing in that column.
    for (const CPrintText& t : texts)
        if (t.Y == at->Y && t.X == column)
            return t.Text.ToUtf8();
    return "<none>";
}

} // namespace

TEST_F(Printout, ValuesInTheUnitsAsked)
{
    record.cutFeedrate = 200;
    record.cutGasPressurePsi = 100;
    record.dynamicAssistGas = 0;
    record.CutNozzleStandOff = 0.05f;
    struct Case {
        bool metric;
        const char16_t* label;
        int column;
        const char* text;
    };
    // 200 in/min times 25.4 is 5080, 0.05 in. is 1.27 mm, and 100 psi is about 689.5 kPa, shown as
    // 689. The gas pressure has no row under its own label: it is read from column kD of the line
    // that holds the dwell label.
    const Case cases[] = {
        {true, u"Feedrate:", kB, "5080 mm/min."},    {false, u"Feedrate:", kB, "200 IPM"},
        {true, u"Pre-cut dwell:", kD, "689 KPa."},   {false, u"Pre-cut dwell:", kD, "100 PSI"},
        {true, u"Nozzle standoff:", kB, "1.27 mm."}, {false, u"Nozzle standoff:", kB, "0.050 in."},
        {false, u"Laser power:", kB, "<none>"},      {false, u"Frequency:", kB, "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<CPrintText> texts = All(Print(c.metric));
        // The cut block's line after the pierce block: take the last label of the name.
        std::vector<CPrintText> cut(
            std::find_if(texts.begin(), texts.end(),
                         [](const CPrintText& t) { return t.Text == CString(u"Cut Parameters"); }),
            texts.end());
        ASSERT_FALSE(cut.empty());
        // In the table this marker stands for a value that is not compared: the result just has to
        // differ from it.
        if (std::string(c.text) == "<none>")
            EXPECT_NE(Beside(cut, c.label, c.column), "<none>");
        else
            EXPECT_EQ(Beside(cut, c.label, c.column), c.text);
    }
    const std::vector<CPrintText> texts = All(Print());
    const std::optional<CPrintText> title = Find(texts, u"Cut Parameters");
    ASSERT_TRUE(title);
    // The title is centred on kC, which is half the page width of 4800.
    EXPECT_EQ(title->X, kC);
    EXPECT_EQ(title->Align, PrintAlign::Centre);
    EXPECT_EQ(title->Font, PrintFont::Title);
    EXPECT_TRUE(Find(texts, u"Machine type: RV-60"));
}

TEST_F(Printout, CodeOneHasNoCutFeed)
{
    record.SetDefaults(1);
    const std::vector<CPrintText> texts = All(Print());
    // Find searches the whole printout, so the label may not turn up in any block.
    EXPECT_FALSE(Find(texts, u"Feedrate:"));
}

// Fifteen steps: 0 to 10 on the left, 11 to 15 on the right; ten steps have no right half.
TEST_F(Printout, RampStepsInTwoHalves)
{
    record.pierceType = kPierceRamped;
    for (auto [count, right] : {std::pair{15u, true}, std::pair{10u, false}}) {
        SCOPED_TRACE(count);
        record.rampStepCount = count;
        const std::vector<CPrintText> texts = All(Print());
        int headings = 0, leftRows = 0, rightRows = 0;
        // Each half is split into three columns. The integer division gives 766, so the third
        // column of the right half starts at 2400 + 2 * 766 = 3932.
        const int s = (kC - kA) / 3;
        for (const CPrintText& t : texts) {
            if (t.Text == CString(u"Step Num."))
                ++headings;
            // Step numbers are printed with two leading spaces, which sets these rows apart from
            // headings and labels in the same column.
            if (t.X == kA && t.Text.Left(2) == CString(u"  "))
                ++leftRows;
            if (t.X == kC && t.Text.Left(2) == CString(u"  "))
                ++rightRows;
        }
        EXPECT_EQ(headings, right ? 2 : 1);
        // Steps 0 to 10 make eleven rows on the left for both counts. With 15 steps, 11 to 15 add
        // five on the right under a second heading.
        EXPECT_EQ(leftRows, 11);
        EXPECT_EQ(rightRows, right ? 5 : 0);
        if (right) {
            const std::optional<CPrintText> last = Find(texts, u"  15");
            ASSERT_TRUE(last);
            EXPECT_EQ(last->X, kC);
            EXPECT_EQ(Beside(texts, u"  15", kC + 2 * s), "  100");
        }
    }
}

TEST_F(Printout, NotesContinueOnFurtherPages)
{
    record.processNotes = CString();
    std::vector<CPrintText> texts = All(Print());
    ASSERT_FALSE(texts.empty());
    // Without notes the heading is still printed, and it is the last text.
    EXPECT_EQ(texts.back().Text, CString(u"Notes"));

    CString notes;
    for (int i = 1; i <= 200; ++i)
        notes += CString::Formatted(CString(u"Line %d of the notes\r\n"), i);
    record.processNotes = notes;
    const std::vector<CPrintPage> pages = Print();
    EXPECT_GE(pages.size(), 2u);
    texts = All(pages);
    // Find compares whole texts, so this also shows that the line ends were taken off. The last
    // line being there means no page break lost the tail of the notes.
    EXPECT_TRUE(Find(texts, u"Line 200 of the notes"));
    for (const CPrintPage& page : pages)
        for (const CPrintText& t : page.Texts)
            EXPECT_LE(t.Y + kPage.LineHeight, kPage.Bottom) << t.Text.ToUtf8();
}
