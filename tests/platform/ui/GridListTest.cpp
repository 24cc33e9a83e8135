/*
 * Drives a table grid and the controls that go into its cells with wheel and mouse events, and
 * checks which row ends up selected and how it is painted. The fixture fills and shows one grid;
 * its helpers turn the wheel and read back a cell's colour. Two ways of counting meet here: Qt's
 * calls such as setCurrentCell and item count rows from 0, while CurrentRow, SelectedRow,
 * DeleteRow and SetCellControl count from 1, with 0 for no row. The last test needs no grid and
 * checks the controls by themselves.
 */
#include "platform/ui/GridList.h"

#include "tests/platform/ui/TestApplication.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QMouseEvent>
#include <QWheelEvent>

#include <memory>
#include <set>

namespace {

using tarnex::ui::CGridList;

// A grid of `rows` rows of two text columns, shown so that it draws.
class GridListTest : public ::testing::Test {
protected:
    void Fill(int rows)
    {
        grid.setRowCount(rows);
        grid.setColumnCount(2);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 2; ++c)
                grid.setItem(r, c, new QTableWidgetItem(QStringLiteral("%1.%2").arg(r + 1).arg(c + 1)));
        grid.resize(300, 200);
        grid.show();
    }
    void Wheel(int turn)
    {
        // The null pixel delta leaves the angle to act on; 120 is one notch of an ordinary wheel.
        // sendEvent delivers before it returns, so the row can be checked at once.
        QWheelEvent event(QPointF(10, 10), grid.viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, turn),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(grid.viewport(), &event);
    }
    // Row and column count from 1. The grabbed image and visualRect share the viewport's
    // coordinates, so the cell's place is used directly as a pixel place, 3 pixels in from its
    // left edge.
    QColor CellColour(int row, int column)
    {
        const QImage picture = grid.viewport()->grab().toImage();
        const QRect cell = grid.visualRect(grid.model()->index(row - 1, column - 1));
        return picture.pixelColor(cell.left() + 3, cell.center().y());
    }

    // Has to stay above grid: members are initialised in the order of declaration, and a QWidget
    // cannot be made before the application exists. The comma expression makes the call and yields
    // true.
    bool application = (tarnex::ui::test::EnsureApplication(), true);
    CGridList grid;
};

TEST_F(GridListTest, TheWheelMovesOneRowAndStopsAtTheEnds)
{
    struct Case {
        int from;
        int turn; // positive: away from the user
        int to;
    };
    const Case cases[] = {{2, 120, 1}, {2, -120, 3}, {1, 120, 1}, {3, -120, 3}};
    Fill(3);
    for (const Case& c : cases) {
        grid.setCurrentCell(c.from - 1, 1);
        Wheel(c.turn);
        EXPECT_EQ(grid.CurrentRow(), c.to) << c.from << " " << c.turn;
        EXPECT_EQ(grid.SelectedRow(), c.to);
        EXPECT_EQ(grid.currentColumn(), 1) << "the column is kept";
    }
}

TEST_F(GridListTest, DeletingARowMovesToTheSameNumberOrTheNewLast)
{
    Fill(3);
    grid.setCurrentCell(2, 1);
    // Row 3 was the last of three, so the new last row, 2, takes over, in the first column.
    // Deleting row 1 then gives number 1, which now holds the old second row with the text 2.1.
    grid.DeleteRow(3);
    EXPECT_EQ(grid.CurrentRow(), 2);
    EXPECT_EQ(grid.currentColumn(), 0);
    EXPECT_EQ(grid.SelectedRow(), 2);
    grid.DeleteRow(1);
    EXPECT_EQ(grid.CurrentRow(), 1);
    EXPECT_EQ(grid.item(0, 0)->text(), QStringLiteral("2.1"));
    grid.DeleteRow(1);
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(grid.SelectedRow(), 0);
}

TEST_F(GridListTest, TheSelectedRowIsYellowExceptItsHeaderAndInPrint)
{
    Fill(3);
    grid.setCurrentCell(1, 0);
    const QColor yellow = CGridList::SelectedRowColour();
    EXPECT_EQ(CellColour(2, 1), yellow);
    EXPECT_EQ(CellColour(2, 2), yellow);
    EXPECT_NE(CellColour(1, 1), yellow);
    EXPECT_NE(CellColour(3, 2), yellow);
    // The header is a widget of its own, so it is grabbed apart from the cells; section 1 is the
    // selected second row.
    QHeaderView* header = grid.verticalHeader();
    const QImage headers = header->grab().toImage();
    EXPECT_NE(headers.pixelColor(3, header->sectionViewportPosition(1) + 3), yellow);
    grid.SetPrinting(true);
    EXPECT_NE(CellColour(2, 1), yellow);
    grid.SetPrinting(false);
    // Printing is off again by now, so the missing yellow after this comes from InitGrid dropping
    // the selection.
    grid.InitGrid();
    EXPECT_EQ(grid.SelectedRow(), 0);
    EXPECT_NE(CellColour(2, 1), yellow);
}

TEST_F(GridListTest, WorkingInACellControlSelectsItsRow)
{
    Fill(3);
    grid.setCurrentCell(0, 0);
    auto* check = qobject_cast<QCheckBox*>(grid.SetCellControl(3, 2, tarnex::ui::kGridCheckBox));
    ASSERT_NE(check, nullptr);
    const QPointF inside(check->rect().center());
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, inside, check->mapToGlobal(inside), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(check, &event);
    }
    EXPECT_EQ(grid.SelectedRow(), 3);
    // True means that the selection moved: row 3 is selected already and 0 is no row, while 1 is a
    // change.
    EXPECT_FALSE(grid.OnRowNotification(3));
    EXPECT_FALSE(grid.OnRowNotification(0));
    EXPECT_TRUE(grid.OnRowNotification(1));
    EXPECT_EQ(grid.SelectedRow(), 1);
}

TEST(GridControls, EachTypeMakesItsControl)
{
    tarnex::ui::test::EnsureApplication();
    std::set<int> ids;
    for (const auto& type : tarnex::ui::GridControlTypes())
        ids.insert(type.Id);
    // A set drops duplicates, so equal sizes mean that no id occurs twice.
    EXPECT_EQ(ids.size(), tarnex::ui::GridControlTypes().size());
    EXPECT_EQ(tarnex::ui::GridControlTypes().front().Id, tarnex::ui::kGridEdit);
    EXPECT_EQ(tarnex::ui::GridControlTypes().back().Id, tarnex::ui::kGridHotSpotEdit);

    struct Case {
        int id;
        const char* className;
        bool editable; // combo boxes only
        int flags;     // combo boxes only
    };
    // The two Choice styles carry the flag of their plain counterpart plus 16: 4 + 16 = 20
    // zero-based and 8 + 16 = 24 one-based.
    const Case cases[] = {
        {tarnex::ui::kGridEdit, "QLineEdit", false, 0},
        {52521, "QLineEdit", false, 0},
        {52530, "QLineEdit", false, 0},
        {tarnex::ui::kGridSpinEdit, "QSpinBox", false, 0},
        {tarnex::ui::kGridCheckBox3d, "QCheckBox", false, 0},
        {tarnex::ui::kGridListBox, "QListWidget", false, 0},
        {tarnex::ui::kGridComboTextFit, "QComboBox", true, 1},
        {tarnex::ui::kGridComboNoTextFit, "QComboBox", true, 2},
        {tarnex::ui::kGridComboZeroBased, "QComboBox", false, 4},
        {tarnex::ui::kGridComboOneBased, "QComboBox", false, 8},
        {tarnex::ui::kGridComboChoiceZeroBased, "QComboBox", false, 20},
        {tarnex::ui::kGridComboChoiceOneBased, "QComboBox", false, 24},
        {tarnex::ui::kGridDropDown, "QComboBox", true, 0},
        {tarnex::ui::kGridDropDownList, "QComboBox", false, 0},
    };
    const QStringList choices{QStringLiteral("Mild"), QStringLiteral("Stainless")};
    for (const Case& c : cases) {
        std::unique_ptr<QWidget> control(tarnex::ui::CreateGridControl(c.id, choices, nullptr));
        EXPECT_STREQ(control->metaObject()->className(), c.className) << c.id;
        if (auto* combo = qobject_cast<QComboBox*>(control.get())) {
            EXPECT_EQ(combo->isEditable(), c.editable) << c.id;
            EXPECT_EQ(combo->property("styleFlags").toInt(), c.flags) << c.id;
            EXPECT_EQ(combo->count(), 2) << c.id;
        }
        if (auto* list = qobject_cast<QListWidget*>(control.get())) {
            EXPECT_EQ(list->count(), 2);
        }
    }
}

} // namespace
