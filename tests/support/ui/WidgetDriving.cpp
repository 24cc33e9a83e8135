#include "tests/support/ui/WidgetDriving.h"

#include "tests/support/ui/ModalDriver.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <string>

namespace tarnex::uitest {

namespace {

// GCC 12 at -O3 reports -Wrestrict inside std::string's inlined copies here, for sizes no string
// can have (its bug 105329); the copies are the library's own and correct.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
std::string NameOf(const QWidget* w)
{
    if (!w)
        return "(none)";
    const QString name = w->objectName();
    return std::string(w->metaObject()->className()) + (name.isEmpty() ? "" : " " + name.toStdString());
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// A user can reach the widget: it exists, shows and takes input.
bool Usable(const QWidget* w, const char* action)
{
    if (!w) {
        ADD_FAILURE() << "cannot " << action << ": no such control";
        return false;
    }
    if (!w->isEnabled()) {
        ADD_FAILURE() << "cannot " << action << " " << NameOf(w) << ": it is disabled";
        return false;
    }
    if (w->window()->isVisible() && !w->isVisible()) {
        ADD_FAILURE() << "cannot " << action << " " << NameOf(w) << ": it is hidden";
        return false;
    }
    return true;
}

void HidePopup(QLineEdit* edit)
{
    if (QCompleter* completer = edit->completer(); completer && completer->popup())
        completer->popup()->hide();
}

void Retype(QWidget* target, const QString& text)
{
    target->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_Delete);
    QTest::keyClicks(target, text);
}

} // namespace

void TypeInto(QWidget* control, const QString& text)
{
    if (!Usable(control, "type into"))
        return;
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (!combo->isEditable() || !combo->lineEdit()) {
            ADD_FAILURE() << "cannot type into " << NameOf(control) << ": the list is not editable";
            return;
        }
        control = combo->lineEdit();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        if (edit->isReadOnly()) {
            ADD_FAILURE() << "cannot type into " << NameOf(control) << ": it is read-only";
            return;
        }
        Retype(edit, text);
        HidePopup(edit);
        return;
    }
    if (qobject_cast<QAbstractSpinBox*>(control) || qobject_cast<QPlainTextEdit*>(control) ||
        qobject_cast<QTextEdit*>(control)) {
        Retype(control, text);
        return;
    }
    ADD_FAILURE() << "cannot type into " << NameOf(control) << ": it takes no text";
}

void Click(QWidget* widget)
{
    if (!Usable(widget, "click"))
        return;
    QPoint at = widget->rect().center();
    // A check box or radio button laid out wider than its text takes clicks on its box and text
    // only: a user clicks the box.
    if (auto* check = qobject_cast<QCheckBox*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(check);
        at = check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, check).center();
    } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        at = radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio).center();
    }
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
}

QString AnswerMessage(QWidget* modal, QMessageBox::StandardButton button)
{
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box) {
        ADD_FAILURE() << "expected a message box, found " << NameOf(modal);
        return {};
    }
    const QString text = box->text();
    QAbstractButton* press = box->button(button);
    if (!press) {
        ADD_FAILURE() << "the message box has no such button: " << text.toStdString();
        box->done(QDialog::Rejected);
        return text;
    }
    Click(press);
    return text;
}

void ChooseFiles(QWidget* modal, const QString& folder, const QStringList& names, const QString& filter, bool accept)
{
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    auto* nameEdit = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
    if (!dialog || !nameEdit) {
        ADD_FAILURE() << "expected a file dialog of Qt's own, found " << NameOf(modal);
        CloseModal(modal);
        return;
    }
    if (!filter.isEmpty()) {
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        const int index = types ? types->findText(filter) : -1;
        if (index < 0) {
            ADD_FAILURE() << "the file dialog has no filter " << filter.toStdString();
            CloseModal(dialog);
            return;
        }
        // As a choice in the list: the dialog and its owners hear of it.
        types->setCurrentIndex(index);
        emit types->activated(index);
        emit types->textActivated(types->itemText(index));
    }
    // The dialog judges typed names against its folder's listing, which it reads in the
    // background: the names are typed once the listing holds them or has been read.
    auto* model = dialog->findChild<QFileSystemModel*>();
    const QString target = folder.isEmpty() ? dialog->directory().absolutePath() : QDir(folder).absolutePath();
    bool loaded = false;
    QMetaObject::Connection watch;
    if (model)
        watch = QObject::connect(model, &QFileSystemModel::directoryLoaded, dialog,
                                 [&](const QString& path) { loaded = loaded || QDir(path) == QDir(target); });
    if (!folder.isEmpty())
        dialog->setDirectory(folder);
    if (model) {
        WaitFor(
            [&] {
                return loaded || std::all_of(names.begin(), names.end(), [&](const QString& name) {
                           return model->index(QDir(target).absoluteFilePath(name)).isValid();
                       });
            },
            2000);
    }
    QString typed;
    if (names.size() == 1) {
        typed = names.front();
    } else {
        QStringList quoted;
        for (const QString& name : names)
            quoted << QLatin1Char('"') + name + QLatin1Char('"');
        typed = quoted.join(QLatin1Char(' '));
    }
    TypeInto(nameEdit, typed);
    // A listing that comes while the names are being typed completes them in the box under the
    // keys still to come ("plate.prt.prt" on a loaded machine): they are typed again once it is there.
    if (model && nameEdit->text() != typed) {
        WaitFor([&] { return loaded; }, 15000);
        TypeInto(nameEdit, typed);
    }
    QObject::disconnect(watch);
    if (!accept)
        return;
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QAbstractButton* ok = nullptr;
    if (buttons)
        for (QAbstractButton* b : buttons->buttons())
            if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole)
                ok = b;
    if (!ok || !ok->isEnabled()) {
        ADD_FAILURE() << "the file dialog's Open or Save button cannot be pressed for " << typed.toStdString();
        CloseModal(dialog);
        return;
    }
    Click(ok);
}

bool WaitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() >= timeoutMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace tarnex::uitest
