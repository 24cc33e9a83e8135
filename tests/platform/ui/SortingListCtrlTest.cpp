/*
 * These tests cover a list that sorts its rows by a type set per column, and the function that
 * shortens a text to a width. Rows go in unsorted, a sort is started directly or by a header
 * click, and the order is then read back from the items. The list remembers the column and
 * direction of the last click, so the clicks in a test build on each other.
 */
#include "platform/ui/SortingListCtrl.h"

#include "tests/platform/ui/TestApplication.h"

#include <gtest/gtest.h>

namespace {

using tarnex::ui::CSortingListCtrl;

QStringList Column(const CSortingListCtrl& list, int column)
{
    QStringList texts;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        texts << list.topLevelItem(i)->text(column);
    return texts;
}

// A list of two columns whose rows keep their second cell with them when sorted.
class SortingListTest : public ::testing::Test {
protected:
    // The first cells are picked to tell the types apart: "9" and "10" change places between
    // number and text order, "2.5" has a fraction and "b" is no number.
    void SetUp() override
    {
        list.setColumnCount(2);
        for (const auto& [first, second] :
             {std::pair{"10", "ten"}, {"9", "nine"}, {"100", "hundred"}, {"b", "B"}, {"2.5", "two and a half"}})
            list.addTopLevelItem(new QTreeWidgetItem(QStringList{first, second}));
    }
    // The application comes before the list, which is a widget: a test run alone has none yet.
    const bool application_ = (tarnex::ui::test::EnsureApplication(), true);
    CSortingListCtrl list;
};

TEST_F(SortingListTest, SortsByTheColumnsType)
{
    struct Case {
        int type;
        bool ascending;
        QStringList order;
    };
    // "b" comes before 2.5 under both number types, as a value of zero would. Text order goes
    // character by character, which puts "100" before "2.5" and "9" after both.
    const Case cases[] = {
        {CSortingListCtrl::integer, true, {"b", "2.5", "9", "10", "100"}},
        {CSortingListCtrl::real, true, {"b", "2.5", "9", "10", "100"}},
        {CSortingListCtrl::text, true, {"10", "100", "2.5", "9", "b"}},
        {CSortingListCtrl::integer, false, {"100", "10", "9", "2.5", "b"}},
    };
    for (const Case& c : cases) {
        // Each sort starts from the order the case before it left, not from the order of
        // insertion.
        list.Sort(0, c.ascending, c.type);
        EXPECT_EQ(Column(list, 0), c.order) << c.type;
    }
    // The rows move whole.
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        if (list.topLevelItem(i)->text(0) == QStringLiteral("9")) {
            // The second cell still belongs to its first one, so whole items moved and not just
            // texts of the sorted column.
            EXPECT_EQ(list.topLevelItem(i)->text(1), QStringLiteral("nine"));
        }
}

TEST_F(SortingListTest, HeaderClicksSortAscendingThenTurnTheOrderRound)
{
    ASSERT_TRUE(list.SetColumnType(0, CSortingListCtrl::integer));
    EXPECT_FALSE(list.SetColumnType(20, CSortingListCtrl::integer));
    // The first click on a column sorts upwards, a second on the same column reverses it, and a
    // click on another column starts upwards again.
    list.OnHeaderClick(0);
    EXPECT_EQ(Column(list, 0), (QStringList{"b", "2.5", "9", "10", "100"}));
    list.OnHeaderClick(0);
    EXPECT_FALSE(list.Ascending());
    EXPECT_EQ(Column(list, 0).first(), QStringLiteral("100"));
    list.OnHeaderClick(1);
    EXPECT_TRUE(list.Ascending());
    // No type was set for this column, and the capital "B" comes first because case counts.
    EXPECT_EQ(Column(list, 1), (QStringList{"B", "hundred", "nine", "ten", "two and a half"}));
    // The case-blind type sorts "B" among the lower-case texts the same way.
    list.SetColumnType(1, CSortingListCtrl::textNoCase);
    list.addTopLevelItem(new QTreeWidgetItem(QStringList{"1", "a"}));
    // Column and direction come from the last click, column 1 upwards. With case ignored the new
    // "a" goes before "B"; otherwise "B" would stay in front.
    list.SortByCurrentColumn();
    EXPECT_EQ(Column(list, 1).mid(0, 3), (QStringList{"a", "B", "hundred"}));
}

TEST(ShortenWithEllipsis, KeepsTheEndOfATextThatDoesNotFit)
{
    tarnex::ui::test::EnsureApplication();
    const QFontMetrics metrics(QFont(QStringLiteral("Sans Serif"), 9));
    const QString path = QStringLiteral("/home/parts/brackets/left-bracket.prt");
    const int full = metrics.horizontalAdvance(path);
    // The margin of 12 is taken off the width first, so this leaves exactly the width of the text,
    // which still counts as fitting.
    EXPECT_EQ(tarnex::ui::ShortenWithEllipsis(path, full + 12, 12, metrics), path);
    EXPECT_EQ(tarnex::ui::ShortenWithEllipsis(QString(), 0, 12, metrics), QString());
    const QString cut = tarnex::ui::ShortenWithEllipsis(path, full / 2, 12, metrics);
    EXPECT_TRUE(cut.startsWith(QStringLiteral("..."))) << cut.toStdString();
    // What follows the three dots must be an unchanged tail of the path, so the file name survives
    // the cut.
    EXPECT_TRUE(path.endsWith(cut.mid(3)));
    EXPECT_LE(metrics.horizontalAdvance(cut) + 12, full / 2);
    // A width of 5 is less than the margin alone; the dots come back even though they do not fit.
    EXPECT_EQ(tarnex::ui::ShortenWithEllipsis(path, 5, 12, metrics), QStringLiteral("..."));
}

} // namespace
