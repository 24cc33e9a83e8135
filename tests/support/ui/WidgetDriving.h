#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace tarnex::uitest {

// The control bound under the id (object name "id<N>") in or below `root`, of the class W, or
// none.
template <class W = QWidget> W* Find(QObject* root, int id)
{
    const QString name = QStringLiteral("id%1").arg(id);
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        if (W* self = qobject_cast<W*>(root))
            return self;
    return root->findChild<W*>(name);
}

// Replaces the control's text key by key, as typing does (an edit's textEdited follows). Takes
// line edits, editable lists, spin boxes and text edits; fails the test for a control that the
// user could not type into (missing, disabled, hidden).
void TypeInto(QWidget* control, const QString& text);

// A left click in the middle of the widget; fails the test when the user could not click it.
void Click(QWidget* widget);

// Presses the message box's button and returns its text; fails the test when the window is no
// message box or has no such button.
QString AnswerMessage(QWidget* modal, QMessageBox::StandardButton button);

// Drives a file dialog (Qt's own, not the desktop's): picks the filter whose text is `filter` as
// the user would (none: keeps it), goes to `folder` (none: stays), types the names (one as it is,
// several quoted) and, when `accept`, presses Open or Save. Fails the test when the window is no
// such dialog or the filter is missing.
void ChooseFiles(QWidget* modal, const QString& folder, const QStringList& names, const QString& filter = {},
                 bool accept = true);

// Runs the event loop until `done` holds, at most `timeoutMs`; whether it held.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000);

} // namespace tarnex::uitest
