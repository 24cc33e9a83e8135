#include "platform/ui/WindowedInteraction.h"

#include "tests/platform/ui/TestApplication.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>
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

// The sound is handed to the desktop's player as one argument, whatever its name holds; a name
// that is no file plays nothing.
TEST(WindowedInteraction, ASoundFileGoesToThePlayerAsOneArgument)
{
    EnsureApplication();
    tarnex::test::TempFolder folder{"tarnex-sound"};
    const std::filesystem::path bin = folder.path() / "bin";
    std::filesystem::create_directory(bin);
    const std::filesystem::path calls = folder.path() / "calls";
    std::ofstream(bin / "paplay") << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << calls.string()
                                  << "'; done\n";
    std::filesystem::permissions(bin / "paplay", std::filesystem::perms::owner_all);
    const std::filesystem::path sound = folder.path() / "done; rm -rf x.wav";
    std::ofstream(sound) << "RIFF";
    std::optional<tarnex::test::ScopedEnvironment> path(std::in_place, "PATH");
    path->Prepend(bin);

    EXPECT_TRUE(CWindowedInteraction::NoticeCommand(CString(u"SystemAsterisk")).isEmpty());
    EXPECT_TRUE(CWindowedInteraction::NoticeCommand(CString()).isEmpty());
    const QStringList command = CWindowedInteraction::NoticeCommand(CString(sound.string()));
    ASSERT_EQ(command.size(), 2);
    EXPECT_EQ(command[0].toStdString(), "paplay");
    CWindowedInteraction windowed;
    windowed.PlayNotice(CString(sound.string()));
    windowed.PlayNotice(CString(u"SystemAsterisk"));
    // The player runs on its own; wait for what it wrote.
    for (int i = 0; i < 100 && !std::filesystem::exists(calls); ++i)
        QThread::msleep(20);
    QThread::msleep(50);
    path.reset();
    std::ifstream in(calls);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line))
        lines.push_back(line);
    EXPECT_EQ(lines, std::vector<std::string>{sound.string()});
}

} // namespace
