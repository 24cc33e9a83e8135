/*
 * Checks a file dialog built on Qt's that remembers its list view in a settings store, widens
 * filter patterns to both letter cases, completes typed names and follows the folder of the chosen
 * filter. The store and its key are static state shared by the dialogs, so SetProfile comes before
 * a dialog is made; the fixture sets it for each test and clears it after. The tests reach the
 * dialog's inner widgets by their Qt object names. Filter numbers count from 1, the items of Qt's
 * widgets from 0.
 */
#include "platform/ui/PersistOpenDlg.h"

#include "platform/SettingsStore.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using tarnex::ui::CPersistOpenDlg;

const CString kKey(u"Software\\Test\\Settings");

class PersistOpenDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tarnex::ui::test::EnsureApplication();
        store = std::make_unique<CSettingsStore>((folder / "settings.ini").string(), "");
        CPersistOpenDlg::SetProfile(store.get(), kKey);
    }
    // Runs before the fixture's members are destroyed, so the static profile lets go of the store
    // while it still exists.
    void TearDown() override { CPersistOpenDlg::SetProfile(nullptr, CString()); }

    int64_t StoredViewMode() const
    {
        int64_t mode = 0;
        // GetInt tells by its result whether the value is there; -1 stands for a missing one, as
        // in the cases below.
        return store->GetInt(kKey, CString(CPersistOpenDlg::kViewModeValue), mode) ? mode : -1;
    }
    static QString Q(const fs::path& path) { return QString::fromStdString(path.string()); }
    static CString Str(const fs::path& path) { return CString(path.string()); }
    void Touch(const fs::path& path) { std::ofstream(path) << "x"; }

    // The names the dialog's list shows in its folder, once the folder has been read.
    static std::set<std::string> Shown(CPersistOpenDlg& dialog, size_t expected)
    {
        // Qt fills the model of a folder in the background, so the rows are waited for, up to 3
        // seconds. A timeout is not reported here: the names then fall short and the caller's
        // comparison fails.
        auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
        std::set<std::string> names;
        if (!list)
            return names;
        (void)QTest::qWaitFor([&] { return size_t(list->model()->rowCount(list->rootIndex())) >= expected; }, 3000);
        // The wait above ends as soon as enough rows are there; this gives surplus rows, such as a
        // file the filter should hide, time to show up.
        QTest::qWait(50);
        for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
            names.insert(list->model()->index(row, 0, list->rootIndex()).data().toString().toStdString());
        return names;
    }

    // OK as its button gives it.
    static void Accept(CPersistOpenDlg& dialog) { QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection); }

    // Declared before store and so destroyed after it: the folder of the settings file outlives
    // the store.
    tarnex::test::TempFolder folder{"tarnex-open-dialog"};
    std::unique_ptr<CSettingsStore> store;
};

TEST_F(PersistOpenDlgTest, TheViewOfTheFileListIsKeptInTheProfile)
{
    struct Case {
        int64_t stored; // -1: none yet
        QFileDialog::ViewMode opensIn;
        QFileDialog::ViewMode chosen;
        int64_t kept;
    };
    const Case cases[] = {
        {-1, QFileDialog::Detail, QFileDialog::List, CPersistOpenDlg::kViewList},
        {CPersistOpenDlg::kViewDetails, QFileDialog::Detail, QFileDialog::Detail, CPersistOpenDlg::kViewDetails},
        {CPersistOpenDlg::kViewList, QFileDialog::List, QFileDialog::Detail, CPersistOpenDlg::kViewDetails},
        // The icon views the profile may hold from elsewhere come back as the list.
        {CPersistOpenDlg::kViewLargeIcons, QFileDialog::List, QFileDialog::List, CPersistOpenDlg::kViewList},
        {CPersistOpenDlg::kViewTiles, QFileDialog::List, QFileDialog::List, CPersistOpenDlg::kViewList},
    };
    for (const Case& c : cases) {
        // The assignment destroys the store of the case before, to which the static profile still
        // points, so SetProfile has to follow before a dialog is made.
        store = std::make_unique<CSettingsStore>((folder / "settings.ini").string(), "");
        CPersistOpenDlg::SetProfile(store.get(), kKey);
        if (c.stored >= 0)
            store->SetInt(kKey, CString(CPersistOpenDlg::kViewModeValue), c.stored);
        {
            // The stored value has to be in place before this line, as the dialog opens in that
            // view. The inner block ends the dialog before the value is read back.
            CPersistOpenDlg dialog(true, CString(u".prt"), CString(), CString(u"Part Files|*.prt|"));
            if (c.stored >= 0) { // Qt's own default otherwise
                EXPECT_EQ(dialog.viewMode(), c.opensIn) << c.stored;
            }
            dialog.setViewMode(c.chosen);
            EXPECT_EQ(dialog.ViewModeId(), c.kept);
        }
        EXPECT_EQ(StoredViewMode(), c.kept) << c.stored;
        fs::remove(folder / "settings.ini");
    }
    // Without a profile nothing is kept and nothing fails.
    CPersistOpenDlg::SetProfile(nullptr, CString());
    // This store is not given to SetProfile, so the dialog has nowhere to write and the value must
    // still be missing.
    store = std::make_unique<CSettingsStore>((folder / "settings.ini").string(), "");
    {
        CPersistOpenDlg dialog(false, CString(), CString(), CString());
    }
    EXPECT_EQ(StoredViewMode(), -1);
}

TEST_F(PersistOpenDlgTest, APatternMatchesBothLetterCases)
{
    for (const char* name : {"a.prt", "B.PRT", "c.Prt", "d.nst", "e.txt"})
        Touch(folder / name);
    CPersistOpenDlg dialog(true, CString(u".prt"), CString(),
                           CString(u"Part Files|*.prt|Nests and parts|*.NST;*.prt|"));
    dialog.setDirectory(Q(folder.path()));
    // Every letter case of the extension: on this system "*.prt" alone would miss "B.PRT".
    EXPECT_EQ(Shown(dialog, 3), (std::set<std::string>{"a.prt", "B.PRT", "c.Prt"}));
    EXPECT_EQ(dialog.nameFilters().front(), QStringLiteral("Part Files (*.prt *.PRT)"));
    // Shown by name alone.
    EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->itemText(1),
              QStringLiteral("Nests and parts"));
    // Filter 2 is item 1 of the type box. It adds d.nst, so four rows are waited for; e.txt
    // matches neither filter.
    dialog.SetFilterIndex(2);
    EXPECT_EQ(dialog.FilterIndex(), 2);
    EXPECT_EQ(Shown(dialog, 4), (std::set<std::string>{"a.prt", "B.PRT", "c.Prt", "d.nst"}));
    // Each pattern is followed by its counterpart in the other case: *.NST gives *.NST *.nst, and
    // *.prt gives *.prt *.PRT.
    EXPECT_EQ(dialog.nameFilters().back(), QStringLiteral("Nests and parts (*.NST *.nst *.prt *.PRT)"));
}

TEST_F(PersistOpenDlgTest, ANameTypedWithoutExtensionTakesTheFiltersExtension)
{
    struct Case {
        int filter;
        const char* typed;
        const char* chosen;
    };
    // An extension that was typed wins over the filter's: plate.dxf stays as it is under the *.prt
    // filter.
    const Case cases[] = {
        {1, "plate", "plate.nst"},
        {2, "plate", "plate.prt"},
        {2, "plate.dxf", "plate.dxf"},
        // "All files" has none: the dialog's default extension comes in.
        {3, "plate", "plate.grp"},
    };
    for (const Case& c : cases) {
        // A save dialog, so the named files need not exist. This filter text is in Qt's form,
        // parted by ;; where the other tests use bars.
        CPersistOpenDlg dialog(false, CString(u".grp"), CString(),
                               CString(u"Nest Files (*.nst);;Part Files (*.prt);;All Files (*)"));
        dialog.setDirectory(Q(folder.path()));
        dialog.SetFilterIndex(c.filter);
        dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QString::fromUtf8(c.typed));
        Accept(dialog);
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << c.typed;
        ASSERT_EQ(dialog.ChosenFiles().size(), 1u);
        EXPECT_EQ(dialog.ChosenFiles()[0], Str(folder / c.chosen)) << c.filter << " " << c.typed;
    }
}

TEST_F(PersistOpenDlgTest, AFilterChangeGoesToTheFiltersFolderAndKeepsWhatWasTyped)
{
    fs::create_directories(folder / "parts");
    fs::create_directories(folder / "nests");
    CPersistOpenDlg dialog(true, CString(u".prt"), CString(), CString(u"Part Files|*.prt|Nest Files|*.nst|Old|*.old|"));
    // Gets the filter's number, counted from 1: item 1 of the type box asks for filter 2 and so
    // for nests. The third filter's folder is not created.
    dialog.FolderOfFilter = [&](int index) {
        if (index == 1)
            return Str(folder / "parts");
        if (index == 2)
            return Str(folder / "nests");
        return Str(folder / "gone");
    };
    dialog.SetInitialFolder(Str(folder / "parts"));
    EXPECT_EQ(dialog.CurrentFolder(), Str(folder / "parts"));
    QLineEdit* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QTest::keyClicks(box, QStringLiteral("plate"));
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    types->setCurrentIndex(1);
    EXPECT_EQ(dialog.CurrentFolder(), Str(folder / "nests"));
    EXPECT_EQ(dialog.NameBoxText(), CString(u"plate"));
    // The typed name is joined to the new folder, not to the one it was typed in, and no extension
    // is added yet.
    EXPECT_EQ(dialog.CurrentFile(), Str(folder / "nests" / "plate"));
    // A filter whose folder is gone leaves the dialog where it is.
    types->setCurrentIndex(2);
    EXPECT_EQ(dialog.CurrentFolder(), Str(folder / "nests"));
    EXPECT_EQ(dialog.NameBoxText(), CString(u"plate"));
    // A folder that does not exist is no start.
    dialog.SetInitialFolder(Str(folder / "gone"));
    EXPECT_EQ(dialog.CurrentFolder(), Str(folder / "nests"));
}

TEST_F(PersistOpenDlgTest, SeveralFilesComeInTheOrderTyped)
{
    // Typed below as c, a, b, so a dialog that sorted the names would be caught.
    for (const char* name : {"c.prt", "a.prt", "b.prt"})
        Touch(folder / name);
    CPersistOpenDlg dialog(true, CString(u".prt"), CString(), CString(u"Part Files|*.prt|"));
    EXPECT_FALSE(dialog.MultipleSelection());
    dialog.AllowMultipleSelection(true);
    EXPECT_TRUE(dialog.MultipleSelection());
    dialog.setDirectory(Q(folder.path()));
    // Called for its wait: the three files are listed before their names are typed.
    Shown(dialog, 3);
    dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
        ->setText(QStringLiteral("\"c.prt\" \"a.prt\" \"b.prt\""));
    EXPECT_EQ(dialog.CurrentFile(), Str(folder / "c.prt"));
    Accept(dialog);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ChosenFiles(),
              (std::vector<CString>{Str(folder / "c.prt"), Str(folder / "a.prt"), Str(folder / "b.prt")}));
    // A save dialog chooses one file.
    CPersistOpenDlg save(false, CString(u".prt"), CString(), CString(u"Part Files|*.prt|"));
    save.AllowMultipleSelection(true);
    EXPECT_FALSE(save.MultipleSelection());
}

} // namespace
