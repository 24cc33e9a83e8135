#include "tools/tarnex-nest/ui/BatchProgressWindow.h"

#include "tests/platform/ui/TestApplication.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QLabel>

using namespace tarnex::ui;
using tarnex::ui::test::EnsureApplication;

namespace {

// Pixels of one row of the bar's picture in the colour.
int CountOnRow(const QImage& image, int row, QColor colour)
{
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
        n += image.pixelColor(x, row) == colour;
    return n;
}

} // namespace

TEST(BatchProgressWindow, PercentIsTheWholePartCappedAtTheTotal)
{
    struct Case {
        int done, total;
        unsigned percent;
    } cases[] = {{37, 100, 37}, {1, 3, 33}, {2, 3, 66}, {5, 0, 0}, {12, 10, 100}, {0, 7, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(progressBarPercent(c.done, c.total), c.percent) << c.done << "/" << c.total;
}

TEST(BatchProgressWindow, BarFillsItsShareOfTheWidthWithTheLabelOnTop)
{
    EnsureApplication();
    CBatchProgressBar bar(0x0000FF);
    bar.resize(200, 20);
    bar.Update(37, 100);
    const QImage image = bar.grab().toImage();
    ASSERT_EQ(image.width(), 200);
    // A row above the label shows the fill alone: 74 blue pixels, the rest cyan.
    EXPECT_EQ(CountOnRow(image, 0, QColor(0, 0, 255)), 74);
    EXPECT_EQ(CountOnRow(image, 0, QColor(0, 255, 255)), 126);
    EXPECT_EQ(bar.Percent(), 37u);
    // The label sits in the middle, over the cyan part here.
    const int middle = image.height() / 2;
    EXPECT_LT(CountOnRow(image, middle, QColor(0, 0, 255)) + CountOnRow(image, middle, QColor(0, 255, 255)), 200);
    EXPECT_EQ(CountOnRow(image, middle, QColor(0, 0, 255)), 74);

    CBatchProgressBar red(0xFF0000);
    red.resize(200, 20);
    red.Update(3, 0);
    const QImage empty = red.grab().toImage();
    EXPECT_EQ(CountOnRow(empty, 0, QColor(255, 0, 0)), 0);
}

TEST(BatchProgressWindow, StatusBarsAndCancelStopTheRun)
{
    EnsureApplication();
    // Without a window nothing is shown and the run goes on.
    EXPECT_EQ(engineBatchProgressStatus("ignored"), 1);
    EXPECT_EQ(engineBatchProgressPump(1, 2, 0, 1), 1);

    ASSERT_EQ(engineBatchProgressOpen("EXECUTING NESTING PROCESS."), 1);
    CBatchProgressDlg* dlg = engineBatchProgressWindow();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->windowTitle().toStdString(), "NEST");
    auto* status = dlg->ControlAs<QLabel>(CBatchProgressDlg::kStatus);
    EXPECT_EQ(status->text().toStdString(), "EXECUTING NESTING PROCESS.");
    EXPECT_EQ(engineBatchProgressStatus("Sheet s1 nested."), 1);
    EXPECT_EQ(status->text().toStdString(), "Sheet s1 nested.");

    EXPECT_EQ(engineBatchProgressPump(3, 4, 1, 2), 1);
    EXPECT_EQ(dlg->Bar(CBatchProgressDlg::kWorkFiles)->Percent(), 75u);
    EXPECT_EQ(dlg->Bar(CBatchProgressDlg::kSheets)->Percent(), 50u);

    dlg->ControlAs<QAbstractButton>(kIdCancel)->click();
    EXPECT_EQ(engineBatchProgressPump(4, 4, 1, 2), 0);
    EXPECT_EQ(engineBatchProgressWindow(), nullptr);
    EXPECT_EQ(engineBatchProgressPump(4, 4, 1, 2), 0);
    EXPECT_EQ(engineBatchProgressClose(), 1);

    // A new window starts a new run that goes on; closing it from the run leaves no stop behind.
    ASSERT_EQ(engineBatchProgressOpen("again"), 1);
    EXPECT_EQ(engineBatchProgressPump(0, 0, 0, 0), 1);
    EXPECT_EQ(engineBatchProgressClose(), 1);
    EXPECT_EQ(engineBatchProgressWindow(), nullptr);
    EXPECT_EQ(engineBatchProgressPump(0, 0, 0, 0), 1);
}
