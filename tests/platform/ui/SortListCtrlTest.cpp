/*
 * A sortable list is tested through a small derived class that supplies the comparison, the cell
 * texts and the freeing of rows. The list holds only addresses of records that live in the
 * fixture, and each virtual call casts such an address back to a Row. Freeing is counted per
 * address instead of deleting, which lets the tests tell a row freed twice from one never freed.
 */
#include "platform/ui/SortListCtrl.h"

#include "tests/platform/ui/TestApplication.h"

#include <gtest/gtest.h>

#include <QHeaderView>

#include <map>
#include <string>

namespace {

struct Row {
    QString name;
    int size;
};

// Rows of a name and a size from a table the test keeps; freeing a row counts it.
class RowList : public tarnex::ui::CSortListCtrl {
public:
    // Emptied here and not left to the base: once this destructor has ended, virtual calls no
    // longer reach this FreeItemData and the map is gone.
    ~RowList() override { DeleteAllItems(); }
    int CompareItems(void* a, void* b, int column) const override
    {
        const Row& x = *static_cast<Row*>(a);
        const Row& y = *static_cast<Row*>(b);
        // The sign gives the order: bolt with 9 against washer with 10 gives -1, so bolt comes
        // first. Sizes must stay small enough for the difference to fit an int.
        return column == 0 ? QString::compare(x.name, y.name) : x.size - y.size;
    }
    QString GetCellText(void* item, int column) const override
    {
        const Row& row = *static_cast<Row*>(item);
        return column == 0 ? row.name : QString::number(row.size);
    }
    void FreeItemData(void* item) override { ++freed[static_cast<Row*>(item)]; }
    std::map<Row*, int> freed;
};

class SortListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.setColumnCount(2);
        for (Row& row : rows)
            list.AddItem(&row);
    }
    QStringList Names() const
    {
        QStringList names;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            names << static_cast<Row*>(list.ItemData(i))->name;
        return names;
    }
    // The application comes before the list, which is a widget: a test run alone has none yet.
    const bool application_ = (tarnex::ui::test::EnsureApplication(), true);
    // Declared before the list so that the records outlive the addresses it holds.
    Row rows[3] = {{QStringLiteral("/parts/long/folder/name/washer.prt"), 10},
                   {QStringLiteral("bolt.prt"), 9},
                   {QStringLiteral("angle.prt"), 100}};
    RowList list;
};

TEST_F(SortListTest, SortsByTheDerivedComparisonOfTheClickedColumn)
{
    list.SortByColumn(1);
    // Sizes compare as numbers, 9, 10, 100; as texts they would run 10, 100, 9.
    EXPECT_EQ(Names(), (QStringList{"bolt.prt", "/parts/long/folder/name/washer.prt", "angle.prt"}));
    list.SortByColumn(0);
    EXPECT_EQ(Names(), (QStringList{"/parts/long/folder/name/washer.prt", "angle.prt", "bolt.prt"}));
    // The given index is kept even though the list is sorted by name, and the same record now
    // stands in two rows.
    EXPECT_EQ(list.AddItem(&rows[1], 1), 1);
    EXPECT_EQ(list.ItemData(1), &rows[1]);
    // Ownership is given up before the deletion, since the record belongs to the fixture and is
    // still shown by another row.
    list.SetOwnsItemData(false);
    list.DeleteItem(1);
    EXPECT_TRUE(list.freed.empty()) << "a list that owns no records frees none";
}

TEST_F(SortListTest, DrawsATooWideCellWithItsEndAndFreesEveryRowOnce)
{
    // Narrow enough that the long path must be cut, yet wide enough for "bolt.prt" to be drawn
    // whole.
    list.header()->resizeSection(0, 90);
    const QString drawn = list.DrawnText(0, 0);
    EXPECT_TRUE(drawn.startsWith(QStringLiteral("..."))) << drawn.toStdString();
    EXPECT_TRUE(drawn.endsWith(QStringLiteral("washer.prt"))) << drawn.toStdString();
    EXPECT_EQ(list.DrawnText(1, 0), QStringLiteral("bolt.prt"));

    list.DeleteAllItems();
    EXPECT_EQ(list.topLevelItemCount(), 0);
    // Three different addresses with a count of one each mean that no row was missed and none was
    // freed twice.
    ASSERT_EQ(list.freed.size(), 3u);
    for (const auto& [row, times] : list.freed)
        EXPECT_EQ(times, 1) << row->name.toStdString();
}

} // namespace
