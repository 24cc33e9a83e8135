#include "nestui/LayoutPrintPlan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace tarnex::nestui;

// The pages as text: "L0:0" a table page from row 0, "L0:0*" the last page with its picture,
// "L0:-*" the picture without a table.
std::string Pages(const CLayoutPrintPlan& plan)
{
    std::string s;
    for (const CPrintPage& p : plan.Pages()) {
        if (!s.empty())
            s += ' ';
        s += "L" + std::to_string(p.Layout) + ":" + (p.FirstRow < 0 ? std::string("-") : std::to_string(p.FirstRow)) +
             (p.Last ? "*" : "");
    }
    return s;
}

TEST(LayoutPrintPlan, TablesRunOnToContinuedPagesAndThePictureComesLast)
{
    // An A4 page of 1169 units and text 14 high: 23 rows a page, 14 beside the picture.
    const CLayoutPrintPlan a4(1169, 14, {});
    EXPECT_EQ(a4.RowsPerPage(), 23);
    EXPECT_EQ(a4.RowsWithPicture(), 14);
    struct Case {
        std::vector<int> rows;
        const char* pages;
    };
    const Case cases[] = {
        {{0}, "L0:0*"},       {{14}, "L0:0*"},       {{15}, "L0:0 L0:-*"},        {{20}, "L0:0 L0:-*"},
        {{23}, "L0:0 L0:-*"}, {{30}, "L0:0 L0:23*"}, {{60}, "L0:0 L0:23 L0:46*"}, {{3, 30}, "L0:0* L1:0 L1:23*"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pages(CLayoutPrintPlan(1169, 14, c.rows)), c.pages) << c.rows.back();
    // A page too small for rows still holds two, and one beside the picture.
    const CLayoutPrintPlan tiny(200, 14, {3});
    EXPECT_EQ(tiny.RowsPerPage(), 2);
    EXPECT_EQ(tiny.RowsWithPicture(), 1);
    EXPECT_EQ(Pages(tiny), "L0:0 L0:2*");
}

TEST(LayoutPrintPlan, HeadingLines)
{
    EXPECT_EQ(CLayoutPrintPlan::LayoutLine(1, 3, 2, false), CString(u"Layout 1 of 3               Copies: 2"));
    EXPECT_EQ(CLayoutPrintPlan::LayoutLine(1, 3, 2, true), CString(u"Layout 1 of 3 (cont.)       Copies: 2"));
    EXPECT_EQ(CLayoutPrintPlan::SheetLine(u"96x48[2]").Left(15), CString(u"Sheet: 96x48   "));
    const CString longName(std::u16string(60, u'a') + u"[1]");
    EXPECT_EQ(CLayoutPrintPlan::SheetLine(longName), CString(u"Sheet: ..." + std::u16string(47, u'a')));
}

} // namespace
