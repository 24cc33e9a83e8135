/*
 * Tries out the tools that window tests rest on: the driver that answers modal windows, the
 * helpers that find and work controls, the file chooser helper and the scripted interaction.
 * Expectations are queued on a CModalDriver before the window opens, because exec() then holds up
 * the test body and the steps run from inside its event loop. Where a tool is meant to report a
 * failure, EXPECT_NONFATAL_FAILURE catches it and asks for exactly one, holding the given text.
 * The widget tests call EnsureWidgetApplication before they make a widget.
 */
#include "tests/support/ui/ModalDriver.h"
#include "tests/support/ui/ScriptedInteraction.h"
#include "tests/support/ui/WidgetApplication.h"
#include "tests/support/ui/WidgetDriving.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <fstream>
#include <string>
#include <vector>

using namespace tarnex::uitest;

namespace {

QString Q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

// A small dialog whose "Check" button asks a question in a message box of its own and ends the
// dialog with OK on Yes.
class CAskingDialog : public QDialog {
public:
    QLineEdit* edit = new QLineEdit(this);
    QPushButton* check = new QPushButton(QStringLiteral("Check"), this);
    QPushButton* never = new QPushButton(QStringLiteral("Never"), this);
    // Counts textEdited, which Qt sends for typing but not for setText, so it shows that text
    // really came in as keystrokes.
    int edits = 0;
    // Not owned; the vector must outlive the dialog.
    std::vector<std::string>* log = nullptr;

    explicit CAskingDialog(std::vector<std::string>* into) : log(into)
    {
        setWindowTitle(QStringLiteral("Asking"));
        auto* layout = new QVBoxLayout(this);
        // The number after "id" is what Find is given: Find<QLineEdit>(d, 1001) returns this edit.
        edit->setObjectName(QStringLiteral("id1001"));
        check->setObjectName(QStringLiteral("id1002"));
        never->setObjectName(QStringLiteral("id1003"));
        // Stays disabled to give the tests a control that a user could see but not press.
        never->setEnabled(false);
        layout->addWidget(edit);
        layout->addWidget(check);
        layout->addWidget(never);
        connect(edit, &QLineEdit::textEdited, this, [this] { ++edits; });
        connect(check, &QPushButton::clicked, this, [this] {
            log->push_back("asking");
            // The question runs an event loop of its own and returns only once answered, so
            // whatever is logged meanwhile lands between "asking" and the answer.
            const auto answer =
                QMessageBox::question(this, QStringLiteral("Check"), QStringLiteral("Keep %1?").arg(edit->text()));
            log->push_back(answer == QMessageBox::Yes ? "yes" : "no");
            if (answer == QMessageBox::Yes)
                accept();
        });
    }
};

} // namespace

TEST(CModalDriver, AnswersAMessageBoxByItsButton)
{
    EnsureWidgetApplication();
    // Both answers are tried, so a driver that pressed the same button each time would fail.
    for (const auto button : {QMessageBox::Yes, QMessageBox::No}) {
        CModalDriver driver;
        QString seen;
        driver.Expect<QMessageBox>([&](QMessageBox* box) { seen = AnswerMessage(box, button); }, "the save question");
        // Blocks until the expectation queued above has pressed the button.
        const auto answer = QMessageBox::question(nullptr, QStringLiteral("Tarnex"), QStringLiteral("Save changes?"));
        EXPECT_EQ(answer, button);
        EXPECT_EQ(seen, "Save changes?");
        EXPECT_TRUE(driver.AllMet());
    }
}

// The dialog's own question, asked from inside its event loop, is answered by the next
// expectation while the first one's step waits for it.
TEST(CModalDriver, AnswersANestedModalWindowInTurn)
{
    EnsureWidgetApplication();
    std::vector<std::string> log;
    CAskingDialog dialog(&log);
    CModalDriver driver;
    driver.Expect<CAskingDialog>(
        [&](CAskingDialog* d) {
            TypeInto(Find<QLineEdit>(d, 1001), QStringLiteral("plate"));
            log.push_back("typed");
            // Does not return until the message box it brings up has been answered, which is why
            // "clicked" comes last in the log, after "yes".
            Click(Find<QPushButton>(d, 1002));
            log.push_back("clicked");
        },
        "the asking dialog");
    driver.Expect<QMessageBox>(
        [&](QMessageBox* box) {
            log.push_back("answering " + box->text().toStdString());
            AnswerMessage(box, QMessageBox::Yes);
        },
        "its question");
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(driver.WaitUntilMet());
    EXPECT_EQ(log, (std::vector<std::string>{"typed", "asking", "answering Keep plate?", "yes", "clicked"}));
    // The outer dialog is listed first although its step ends last.
    EXPECT_EQ(driver.Met(), (std::vector<std::string>{"the asking dialog", "its question"}));
    // One textEdited for each letter of "plate".
    EXPECT_EQ(dialog.edits, 5);
}

TEST(CModalDriver, AnUnmetExpectationFailsNamingIt)
{
    EnsureWidgetApplication();
    // Nothing opens a window at all.
    EXPECT_NONFATAL_FAILURE(
        {
            CModalDriver driver;
            driver.Expect([](QWidget*) {}, "the missing question", 50);
        },
        "the missing question");

    // A window of another kind comes: the expectation fails when its time is up, and the window
    // in the way is closed so the test goes on.
    std::vector<std::string> log;
    CAskingDialog dialog(&log);
    // Neither dialog code, so Rejected below shows that exec() ran and came back.
    int result = -1;
    EXPECT_NONFATAL_FAILURE(
        {
            CModalDriver driver;
            driver.Expect<QMessageBox>([](QMessageBox*) {}, "the overwrite question", 100);
            result = dialog.exec();
        },
        "the overwrite question");
    EXPECT_EQ(result, QDialog::Rejected);
}

TEST(CModalDriver, AWindowLeftOpenIsClosedAndFails)
{
    EnsureWidgetApplication();
    std::vector<std::string> log;
    CAskingDialog dialog(&log);
    int result = -1;
    // The driver lives inside the statement, so that what it reports up to its destruction is
    // caught. No expectation is queued, so the dialog has nobody to answer it.
    EXPECT_NONFATAL_FAILURE(
        {
            CModalDriver driver(100);
            result = dialog.exec();
        },
        "left open");
    EXPECT_EQ(result, QDialog::Rejected);
}

TEST(WidgetDriving, ControlsTheUserCannotReachFailTheTest)
{
    EnsureWidgetApplication();
    std::vector<std::string> log;
    CAskingDialog dialog(&log);
    // Qt counts a child as visible only while its window is shown; without this the edit would be
    // taken for hidden from the start.
    dialog.show();
    EXPECT_EQ(Find<QLineEdit>(&dialog, 1001), dialog.edit);
    // The number exists but belongs to a line edit, so asking for another type gives null, as an
    // unknown number does.
    EXPECT_EQ(Find<QPushButton>(&dialog, 1001), nullptr);
    EXPECT_EQ(Find<QWidget>(&dialog, 4242), nullptr);
    EXPECT_NONFATAL_FAILURE(Click(Find<QPushButton>(&dialog, 1003)), "disabled");
    // Find gives null here and Click has to report that rather than use it.
    EXPECT_NONFATAL_FAILURE(Click(Find<QPushButton>(&dialog, 4242)), "no such control");
    dialog.edit->hide();
    EXPECT_NONFATAL_FAILURE(TypeInto(dialog.edit, QStringLiteral("x")), "hidden");
    // The button is visible and enabled, so only its kind stands in the way.
    EXPECT_NONFATAL_FAILURE(TypeInto(dialog.check, QStringLiteral("x")), "takes no text");
    dialog.edit->show();
    dialog.edit->setText(QStringLiteral("old text"));
    // Typing replaces what was there: the result is "new", not "old textnew", and typing an empty
    // text clears the field.
    TypeInto(dialog.edit, QStringLiteral("new"));
    EXPECT_EQ(dialog.edit->text(), "new");
    TypeInto(dialog.edit, QString());
    EXPECT_EQ(dialog.edit->text(), "");

    auto* spin = new QSpinBox(&dialog);
    spin->setRange(0, 500);
    spin->setValue(7);
    // A child added after its window was shown stays hidden until shown itself, and a hidden
    // control would be refused.
    spin->show();
    // The 7 has to be replaced: typed behind it, the text would read 7250, beyond the range of
    // 500.
    TypeInto(spin, QStringLiteral("250"));
    EXPECT_EQ(spin->value(), 250);
}

// Qt's own file dialog, as the program's file dialogs are: a filter chosen, two files of a
// folder typed, Open pressed.
TEST(ChooseFiles, ChoosesSeveralFilesOfAFolderUnderAFilter)
{
    EnsureWidgetApplication();
    tarnex::test::TempFolder folder{"tarnex-choose"};
    for (const char* name : {"a.prt", "b.prt", "c.nst"})
        std::ofstream(folder / name) << "x";
    struct Case {
        QStringList names;
        QString filter;
        QStringList chosen;
    } cases[] = {
        {{"a.prt", "b.prt"}, "Part Files (*.prt)", {Q(folder / "a.prt"), Q(folder / "b.prt")}},
        {{"c.nst"}, "Nest Files (*.nst)", {Q(folder / "c.nst")}},
    };
    for (const Case& c : cases) {
        // Opens in the home folder, so the files are found only if ChooseFiles moves to the
        // temporary one.
        QFileDialog dialog(nullptr, QStringLiteral("Open"), QDir::homePath(),
                           QStringLiteral("Part Files (*.prt);;Nest Files (*.nst)"));
        // A native dialog has no Qt widgets for the driver to find and work.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        QStringList filtersHeard;
        QObject::connect(&dialog, &QFileDialog::filterSelected, [&](const QString& f) { filtersHeard << f; });
        CModalDriver driver;
        driver.Expect<QFileDialog>([&](QFileDialog* d) { ChooseFiles(d, Q(folder.path()), c.names, c.filter); },
                                   "the open dialog");
        ASSERT_EQ(dialog.exec(), QDialog::Accepted);
        EXPECT_EQ(dialog.selectedFiles(), c.chosen);
        EXPECT_EQ(dialog.selectedNameFilter(), c.filter);
        // The filter must be heard exactly once, also in the first case, where the wanted filter
        // is already the first in the list.
        EXPECT_EQ(filtersHeard, QStringList{c.filter});
    }
}

TEST(ChooseFiles, AMissingFilterFailsAndCancelsTheDialog)
{
    EnsureWidgetApplication();
    // Offers part files only, so the group filter asked for below cannot be found.
    QFileDialog dialog(nullptr, QStringLiteral("Open"), QDir::tempPath(), QStringLiteral("Part Files (*.prt)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    int result = -1;
    EXPECT_NONFATAL_FAILURE(
        {
            CModalDriver driver;
            driver.Expect<QFileDialog>(
                [](QFileDialog* d) {
                    ChooseFiles(d, {}, {QStringLiteral("x.grp")}, QStringLiteral("Group Files (*.grp)"));
                },
                "the open dialog");
            result = dialog.exec();
        },
        "no filter Group Files");
    // The failed choice must also end the dialog, or exec() would go on waiting.
    EXPECT_EQ(result, QDialog::Rejected);
}

TEST(CScriptedInteraction, AnswersInTurnAndRecordsWhatItWasTold)
{
    CScriptedInteraction interaction;
    // Each scripted answer differs from the default passed with its question below (false against
    // true, 2 against 0), so a returned default would show.
    interaction.AnswerYesNo(false).AnswerChoice(2).AnswerFile(CString(u"/tmp/a.prt"));
    interaction.ShowMessage(CString(u"Saved."), tarnex::MessageKind::information);
    EXPECT_FALSE(interaction.AskYesNo(CString(u"Overwrite?"), true));
    EXPECT_EQ(interaction.Choose(CString(u"Which?"), {CString(u"a"), CString(u"b"), CString(u"c")}, 0), 2);
    EXPECT_EQ(interaction.ChooseFile(CString(u"Find part"), CString(), CString(u"*.prt")), CString(u"/tmp/a.prt"));
    EXPECT_EQ(interaction.PendingAnswers(), 0u);
    EXPECT_EQ(interaction.Unanswered(), 0);
    // Nothing left queued: the defaults, counted.
    EXPECT_TRUE(interaction.AskYesNo(CString(u"Again?"), true));
    EXPECT_EQ(interaction.Unanswered(), 1);
    EXPECT_EQ(interaction.MessageTexts(), std::vector<std::string>{"Saved."});
    EXPECT_EQ(interaction.Messages()[0].Kind, tarnex::MessageKind::information);
    // The three answered questions and the one that fell back to its default; the message is not
    // among them. The size is asserted because index 3 is read next.
    ASSERT_EQ(interaction.Questions().size(), 4u);
    EXPECT_EQ(interaction.Questions()[3], CString(u"Again?"));

    EXPECT_TRUE(interaction.StepProgress(1, CString(u"one")));
    // From here on both StepProgress and WaitPump return false, the sign to the caller to stop.
    interaction.RequestStop();
    EXPECT_FALSE(interaction.StepProgress(2, CString(u"two")));
    EXPECT_FALSE(interaction.WaitPump());

    // An answer of the wrong kind is a fault of the test's script.
    interaction.AnswerChoice(1);
    EXPECT_NONFATAL_FAILURE(interaction.AskYesNo(CString(u"Yes or no?"), false), "another kind");
}
