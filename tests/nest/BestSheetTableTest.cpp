/*
 * Checks the HTML text that BestSheetTable makes from a list of trial sheets and the index of the
 * chosen one. The trials come from a small builder, and the assertions search the UTF-8 text for
 * whole rows, cells and the green row colour.
 */
#include "nest/BestSheetTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using tarnex::nest::BestSheetTable;

// The best and worst figures lie ten either side of avg, so 72.25 must show up as 82.25% and
// 62.25%.
std::unique_ptr<CNestedSheetInfo> Trial(const char16_t* sheet, int complete, int required, double avg)
{
    auto trial = std::make_unique<CNestedSheetInfo>();
    trial->Sheet = CString(sheet);
    trial->Complete = complete;
    trial->Required = required;
    trial->Surplus = 3;
    trial->AvgUtil = avg;
    trial->BestUtil = avg + 10;
    trial->WorstUtil = avg - 10;
    return trial;
}

// The search resumes one character past the start of the last match, so overlapping matches would
// count separately.
size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(BestSheetTable, AnEmptyListGivesTheHeaderRowAlone)
{
    const std::string table = BestSheetTable({}, -1).ToUtf8();
    EXPECT_EQ(table.find("<TABLE"), 0u);
    EXPECT_NE(table.find("Sheet Name"), std::string::npos);
    EXPECT_EQ(Count(table, "<TR"), 1u);
    EXPECT_TRUE(table.ends_with("</TABLE>"));
}

TEST(BestSheetTable, OnlyTheChosenRowIsGreenAndNamesShowAsWritten)
{
    CTypedPtrList<CNestedSheetInfo> trials;
    // Complete is 0 here and 1 in the next trial, which gives one NO row and one YES row to look
    // for.
    trials.AddTail(Trial(u"a<b>&c", 0, 2, 61.5));
    trials.AddTail(Trial(u"120 x 60", 1, 3, 72.25));
    const std::string chosen = BestSheetTable(trials, 1).ToUtf8();
    EXPECT_EQ(Count(chosen, "#99ff99"), 1u);
    EXPECT_NE(chosen.find("<TR BGCOLOR=\"#99ff99\" ALIGN=center><TD ALIGN=left>120 x 60</TD><TD>3</TD>"
                          "<TD>72.25%</TD><TD>82.25%</TD><TD>62.25%</TD><TD>YES</TD><TD>3</TD></TR>"),
              std::string::npos)
        << chosen;
    EXPECT_NE(chosen.find("<TD ALIGN=left>a&lt;b&gt;&amp;c</TD>"), std::string::npos) << chosen;
    EXPECT_NE(chosen.find("<TD>NO</TD>"), std::string::npos);
    // A chosen size that is not in the list greens nothing.
    EXPECT_EQ(Count(BestSheetTable(trials, -1).ToUtf8(), "#99ff99"), 0u);
    // Index 5 lies past the end of the two-entry list.
    EXPECT_EQ(Count(BestSheetTable(trials, 5).ToUtf8(), "#99ff99"), 0u);
}

} // namespace
