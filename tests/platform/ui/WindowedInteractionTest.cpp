#include "platform/ui/WindowedInteraction.h"

#include "tests/platform/ui/TestApplication.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>

#include <fstream>

using tarnex::ui::CWindowedInteraction;
using tarnex::ui::test::EnsureApplication;

namespace {

// The file question of a missing part: a dialog in the folder asked for, with the patterns and
// any file; the chosen file's path comes back, Cancel gives none.
TEST(WindowedInteraction, ChooseFileAsksWithAFileDialog)
{
    EnsureApplication();
    tarnex::test::TempFolder folder{"tarnex-choose"};
    std::ofstream(folder / "plate.prt") << "part";
    const QString target = QString::fromStdString((folder / "plate.prt").string());
    for (const bool choose : {true, false}) {
        QString title, directory;
        QStringList filters;
        QTimer::singleShot(100, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            directory = dialog->directory().absolutePath();
            filters = dialog->nameFilters();
            if (choose) {
                dialog->selectFile(target);
                static_cast<QDialog*>(dialog)->accept();
            } else {
                dialog->reject();
            }
        });
        CWindowedInteraction interaction;
        const CString found =
            interaction.ChooseFile(CString(u"plate.prt"), CString(folder.path().string()), CString(u"*.prt;*.PRT"));
        EXPECT_EQ(title, QStringLiteral("plate.prt"));
        EXPECT_EQ(directory, QDir(QString::fromStdString(folder.path().string())).absolutePath());
        EXPECT_EQ(filters, (QStringList{"*.prt *.PRT", "*"}));
        EXPECT_EQ(found, choose ? CString(target.toStdU16String()) : CString());
    }
}

} // namespace
