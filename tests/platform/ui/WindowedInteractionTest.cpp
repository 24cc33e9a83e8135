#include "platform/ui/WindowedInteraction.h"

#include "tests/platform/ui/TestApplication.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QPointer>
#include <QTimer>

#include <fstream>
#include <functional>
#include <utility>

using tarnex::ui::CWindowedInteraction;
using tarnex::ui::test::EnsureApplication;

namespace {

// Calls `answer` from the event loop once a file dialog has been shown.
class ShowWatcher : public QObject {
public:
    explicit ShowWatcher(std::function<void(QFileDialog*)> answer) : answer_(std::move(answer))
    {
        qApp->installEventFilter(this);
    }
    ~ShowWatcher() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (auto* dialog = qobject_cast<QFileDialog*>(object); dialog && event->type() == QEvent::Show && !done_) {
            done_ = true;
            QPointer<QFileDialog> guarded(dialog);
            QTimer::singleShot(0, this, [this, guarded] {
                if (guarded)
                    answer_(guarded);
            });
        }
        return false;
    }

private:
    std::function<void(QFileDialog*)> answer_;
    bool done_ = false;
};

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
        // Answered once the dialog shows, from its own event loop.
        ShowWatcher watcher([&](QFileDialog* dialog) {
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
