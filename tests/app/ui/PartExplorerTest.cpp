/*
 * Drives the explorer pane through its own widgets and compares what they show with the settings
 * behind them. The fixture writes a set of part files into a temporary folder and builds one pane
 * over shared settings, with a callback that records which files it asks to open. The tests cover
 * the recent parts list, the texts for a selected part, dragging out, restoring the last folder,
 * the drawn preview and the tab colours. The last two judge rendered pixels, so they depend on
 * sizes set in the test.
 */
#include "app/ui/PartExplorer.h"
#include "app/ui/ExplorerTree.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "config/PartServiceBridge.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/Vector.h"
#include "platform/SettingsStore.h"
#include "platform/ui/Colours.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QFileSystemModel>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tarnex::app::CPartExplorer;

const fs::path kPart = fs::path(TARNEX_TEST_DATA) / "part" / "rich.prt";

// A pane over its own settings, with part files named a.prt, b.prt, c.prt (all with a picture),
// bare.prt (a part saved without one) and junk.prt (not a part).
class PartExplorerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tarnex::ui::test::EnsureApplication();
        settings.SetDefaults();
        // Four parts with a picture against a limit of three, so that adding the fourth must push
        // one out.
        settings.PartHistoryMax = 3;
        for (const char* name : {"a.prt", "b.prt", "c.prt", "d.prt"})
            fs::copy_file(kPart, dir / name);
        std::ifstream in(kPart);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t from = text.find("<Bitmap>"), to = text.find("</Bitmap>");
        ASSERT_NE(to, std::string::npos);
        // Cuts from the opening tag through the closing one; the 9 is the length of "</Bitmap>".
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the pane can read it.
        std::ofstream(dir / "bare.prt") << text.substr(0, from) + text.substr(to + 9);
        std::ofstream(dir / "junk.prt") << "not a part";
        pane = std::make_unique<CPartExplorer>(settings, config, bridge.Services,
                                               [this](const CString& path) { opened.push_back(Name(path)); });
    }
    CString Path(const std::string& name) const { return CString((dir / name).string()); }
    static std::string Name(const CString& path) { return fs::path(path.ToUtf8()).filename().string(); }
    // Returns the pane's paths as bare file names, after checking them against the visible rows.
    // The loop stops at the shorter of the two, so a wrong count is reported without asking for a
    // row that does not exist.
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> names;
        for (const CString& path : pane->HistoryPaths())
            names.push_back(Name(path));
        // The list shows the same, in the same order.
        EXPECT_EQ(pane->History()->count(), static_cast<int>(names.size()));
        for (int i = 0; i < pane->History()->count() && i < static_cast<int>(names.size()); ++i)
            EXPECT_EQ(pane->History()->item(i)->text().toStdString(), names[size_t(i)]);
        return names;
    }
    // Reads the settings directly, because they may hold entries that the list leaves out, such as
    // gone.prt in the filling test.
    std::vector<std::string> Stored() const
    {
        std::vector<std::string> names;
        for (const CString& path : settings.PartHistory)
            names.push_back(Name(path));
        return names;
    }

    tarnex::test::TempFolder dir{"tarnex-explorer"};
    CLaserReg settings;
    CConfigData config;
    CConfigPartServices bridge{config, settings};
    std::vector<std::string> opened;
    // Declared last so that it is destroyed first, while the settings, the services and the vector
    // its callback writes to are still alive.
    std::unique_ptr<CPartExplorer> pane;
};

TEST_F(PartExplorerTest, AddingKeepsTheNewestOnTopWithoutRepeatsUpToTheLimit)
{
    struct Step {
        const char* add;
        std::vector<std::string> listed;
    };
    // The steps build on each other: each expected list is the state after all the adds so far.
    // Adding a.prt to c, b, a moves it to the front, giving a, c, b, and d.prt then pushes out b.
    const Step steps[] = {
        {"a.prt", {"a.prt"}},
        {"b.prt", {"b.prt", "a.prt"}},
        {"A.PRT", {"b.prt", "a.prt"}}, // no such file: not listed, the list stays
        {"c.prt", {"c.prt", "b.prt", "a.prt"}},
        {"a.prt", {"a.prt", "c.prt", "b.prt"}},
        {"d.prt", {"d.prt", "a.prt", "c.prt"}}, // the oldest drops out
        {"bare.prt", {"d.prt", "a.prt", "c.prt"}},
        {"junk.prt", {"d.prt", "a.prt", "c.prt"}},
    };
    for (const Step& step : steps) {
        pane->AddToHistory(Path(step.add), true);
        EXPECT_EQ(Listed(), step.listed) << step.add;
        EXPECT_EQ(Stored(), step.listed) << step.add;
    }
    EXPECT_EQ(pane->History()->item(0)->icon().actualSize(QSize(64, 64)), QSize(64, 64));
}

TEST_F(PartExplorerTest, FillingTakesTheStoredHistoryAndLeavesItAsItWas)
{
    // The missing middle file is skipped in the list but must stay in the settings: filling only
    // reads the stored history.
    settings.PartHistory = {Path("b.prt"), Path("gone.prt"), Path("a.prt")};
    pane->FillHistory();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"b.prt", "a.prt"}));
    EXPECT_EQ(Stored(), (std::vector<std::string>{"b.prt", "gone.prt", "a.prt"}));
}

TEST_F(PartExplorerTest, SelectingShowsThePartAndDoubleClickOpensIt)
{
    pane->AddToHistory(Path("a.prt"), true);
    // Adding a part does not select it, so the texts are still blank here.
    EXPECT_TRUE(pane->PathText()->text().isEmpty());
    pane->History()->setCurrentRow(0);
    EXPECT_EQ(pane->PathText()->text().toStdString(), (dir / "a.prt").string());
    EXPECT_TRUE(pane->SizeText()->text().endsWith(QStringLiteral(" in."))) << pane->SizeText()->text().toStdString();
    const QString inches = pane->SizeText()->text();
    // The size must be rewritten at once for the part on show, without selecting it again.
    // Comparing with the earlier text proves that more than the window's last words changed: the
    // unit is part of both.
    pane->SetInches(false);
    EXPECT_TRUE(pane->SizeText()->text().endsWith(QStringLiteral(" mm."))) << pane->SizeText()->text().toStdString();
    EXPECT_NE(pane->SizeText()->text(), inches);

    // The signal is emitted directly, so no mouse events or row positions are needed.
    emit pane->History()->itemDoubleClicked(pane->History()->item(0));
    EXPECT_EQ(opened, std::vector<std::string>{"a.prt"});

    // A file that does not load as a part leaves the texts blank.
    pane->ShowPart(Path("junk.prt"));
    for (const QLabel* text : {pane->PathText(), pane->SizeText(), pane->MaterialText()})
        EXPECT_TRUE(text->text().isEmpty());
    // Back on the recent parts, the selected entry is shown again.
    pane->Tabs()->setCurrentIndex(1);
    // Going by way of the other tab matters, since setting the index that is already current
    // signals no change. The row stayed selected throughout, so its part must return in place of
    // the junk file's blanks.
    pane->Tabs()->setCurrentIndex(0);
    EXPECT_EQ(pane->PathText()->text().toStdString(), (dir / "a.prt").string());
}

} // namespace

namespace {

TEST_F(PartExplorerTest, RecentPartsDragOutAsFiles)
{
    pane->AddToHistory(Path("a.prt"), true);
    QAbstractItemModel* model = pane->History()->model();
    // The model hands over a new object that the caller must delete, hence the unique_ptr.
    const std::unique_ptr<QMimeData> data(model->mimeData({model->index(0, 0)}));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->urls(), QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString((dir / "a.prt").string()))});
}

// Gives the path of the tree's current entry, or an empty string when there is none.
QString Selected(const CPartExplorer& pane)
{
    const QModelIndex current = pane.Tree()->currentIndex();
    return current.isValid() ? static_cast<const QFileSystemModel*>(pane.Tree()->model())->filePath(current)
                             : QString();
}

TEST_F(PartExplorerTest, TheLastFolderIsSelectedAgainAsTheRestoreModeAllows)
{
    const fs::path folder = dir / "sub";
    fs::create_directory(folder);
    const QString last = QString::fromStdString(folder.string());
    CSettingsStore store("", "");
    // Nothing stored: nothing selected, and the tree opens on the parts folder, not at the root.
    settings.PartFilePath = CString(folder.string()) + CString(u"/");
    pane->RestoreLastPath(store);
    EXPECT_TRUE(Selected(*pane).isEmpty());
    const auto* model = static_cast<const QFileSystemModel*>(pane->Tree()->model());
    EXPECT_TRUE(pane->Tree()->isExpanded(model->index(last)));
    // The parent must be open too, or the expanded folder would be hidden beneath it.
    EXPECT_TRUE(pane->Tree()->isExpanded(model->index(QString::fromStdString(dir.path().string()))));

    pane->Tree()->setCurrentIndex(static_cast<QFileSystemModel*>(pane->Tree()->model())->index(last));
    pane->StoreLastPath(store);
    struct Case {
        int mode;
        bool network;
        bool selected;
    };
    // Mode 0 selects nothing, mode 1 selects the folder unless it is on a network, and mode 2
    // selects it even there. The lambda below supplies the network answer, so no real network
    // drive is needed.
    for (const Case c : {Case{0, false, false}, Case{1, false, true}, Case{1, true, false}, Case{2, true, true}}) {
        settings.PartExplorerRestoreMode = c.mode;
        CPartExplorer next(settings, config, bridge.Services, [](const CString&) {});
        next.RestoreLastPath(store, [&](const QString&) { return c.network; });
        EXPECT_EQ(Selected(next), c.selected ? last : QString()) << c.mode << c.network;
        // With nothing selected the stored folder stays.
        next.StoreLastPath(store);
    }
}

// Builds a closed outline from its start corner and four end points, the last being the start
// again. Rectangle(5, 5, 10, 5) starts at (5, 5) and runs through (15, 5), (15, 10) and (5, 10)
// back to (5, 5).
std::unique_ptr<CPartFeature> Rectangle(float x0, float y0, float w, float h)
{
    auto f = std::make_unique<CPartFeature>();
    f->X = f->Lead.LeadInStartX = x0;
    f->Y = f->Lead.LeadInStartY = y0;
    for (auto [x, y] : {std::pair{x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}, {x0, y0}})
        f->VectorList.AddTail(std::make_unique<CVector>(x, y));
    f->Outline = 1;
    return f;
}

TEST_F(PartExplorerTest, ThePreviewFitsThePartWithItsGrainWhereverItLies)
{
    settings.GraphicsType = 0;
    const QRgb foreground = tarnex::ui::ToQColor(settings.GetColor(u"Part Preview", CString(), 1)).rgb();
    const QRgb background = tarnex::ui::ToQColor(settings.GetColor(u"Part Preview", CString(), 2)).rgb();
    // 10 by 5, away from the origin, grain along x.
    CPart part(bridge.Services);
    part.Outline = Rectangle(5, 5, 10, 5);
    // The size is taken from the outline, so this has to follow setting it and come before saving.
    part.UpdateSizeFromOutline();
    part.Grain = 0;
    ASSERT_EQ(part.Save(Path("away.prt")), tarnex::kStatusSuccess);

    const auto draw = [&] {
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        pane->DrawPreview(painter, 200, 100);
        return image;
    };
    // Looks for the foreground colour in a span of one row, so a line may land a pixel or two off
    // its computed place.
    const auto inked = [&](const QImage& image, int x0, int x1, int y) {
        for (int x = x0; x <= x1; ++x)
            if ((image.pixel(x, y) | 0xFF000000u) == foreground)
                return true;
        return false;
    };
    // Before a part is shown, the middle of the preview is plain background, so the ink found
    // there later comes from the part.
    EXPECT_EQ(draw().pixel(100, 49) | 0xFF000000u, background);

    pane->ShowPart(Path("away.prt"));
    const QImage image = draw();
    image.save(QStringLiteral("part-explorer-preview.png"));
    // Scale 18.4 pixels an inch: the outline 8 and 192 pixels from the left, the arrow in the middle.
    EXPECT_EQ(image.pixel(3, 49) | 0xFF000000u, background);
    // Ten inches at 18.4 take 184 of the 200 pixels, leaving 8 on each side; five inches take 92
    // of the 100 rows. Row 49 therefore crosses both upright edges near mid-height, well away from
    // the top and bottom lines.
    EXPECT_TRUE(inked(image, 6, 10, 49));
    EXPECT_TRUE(inked(image, 190, 194, 49));
    EXPECT_TRUE(inked(image, 95, 105, 49));
    // The gap between the left edge and the arrow must be empty, which rules out a grain line
    // running the full width.
    EXPECT_FALSE(inked(image, 20, 80, 49));
}

// The page is dark with white text; the tabs' names once took the white onto the tabs' light
// face, where they could not be read.
TEST_F(PartExplorerTest, TheTabsNamesShowDarkOnTheirLightFace)
{
    // The pane is given a size and shown first, so that the tabs are laid out before their
    // rectangles are read.
    pane->resize(250, 400);
    pane->show();
    QTabBar* bar = pane->Tabs()->tabBar();
    const QImage shown = bar->grab().toImage();
    for (int tab = 0; tab < bar->count(); ++tab) {
        // Drops four pixels on each side, so that borders and neighbouring tabs do not count.
        const QRect inside = bar->tabRect(tab).adjusted(4, 4, -4, -4);
        int face = 0, dark = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const int grey = qGray(shown.pixel(x, y));
                // Greys from 110 to 200 count as neither, which leaves out the blended edges of
                // letters. For an inner area of 40 by 16, more than 320 of the 640 pixels must be
                // light and at least 15 dark.
                face += grey > 200;
                dark += grey < 110;
            }
        EXPECT_GT(face, inside.width() * inside.height() / 2) << "tab " << tab << ": the face is not light";
        EXPECT_GE(dark, 15) << "tab " << tab << " (" << bar->tabText(tab).toStdString() << "): its name is not dark";
    }
}

} // namespace
