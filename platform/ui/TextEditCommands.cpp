/*
 * Find, Replace and the usual editing commands for a plain-text editor. Menu commands, dialog and
 * Find Next share one settings object that the caller owns, so what was typed in the dialog is
 * what F3 looks for later. The dialog copies its fields into the settings before it acts, and the
 * search functions work from the settings and the editor alone. The matches become the editor's
 * selection, which is also where the next search starts.
 */
#include "platform/ui/TextEditCommands.h"

#include "platform/ui/QtText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace tarnex::ui {

namespace {

QTextDocument::FindFlags Flags(const CFindSettings& find)
{
    QTextDocument::FindFlags flags;
    if (find.MatchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (find.Up)
        flags |= QTextDocument::FindBackward;
    return flags;
}

CString NotFound(const CString& what) { return CString(u"Cannot find \"") + what + CString(u"\"."); }

// Whether the selection is a match of the text (as Replace needs before it replaces).
bool SelectionMatches(const QPlainTextEdit& editor, const CFindSettings& find)
{
    // Compared as a whole: a selection longer than the searched text does not count, even if it
    // contains it.
    const QString selected = editor.textCursor().selectedText();
    return !selected.isEmpty() &&
           selected.compare(Q(find.What), find.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

} // namespace

bool FindInEditor(QPlainTextEdit& editor, const CFindSettings& find)
{
    if (find.What.IsEmpty())
        return false;
    QTextDocument& text = *editor.document();
    // With a selection, the search starts behind it, or before it when searching up, so repeated
    // calls go from match to match and do not stay on the current one.
    QTextCursor found = text.find(Q(find.What), editor.textCursor(), Flags(find));
    if (found.isNull()) {
        // Second try from the far end: the start of the document when searching down, its end when
        // searching up. It covers the whole text, so a single match that is already selected is
        // found again.
        QTextCursor end(&text);
        end.movePosition(find.Up ? QTextCursor::End : QTextCursor::Start);
        found = text.find(Q(find.What), end, Flags(find));
    }
    if (found.isNull())
        return false;
    editor.setTextCursor(found);
    editor.ensureCursorVisible();
    return true;
}

int ReplaceAllInEditor(QPlainTextEdit& editor, const CFindSettings& find)
{
    if (find.What.IsEmpty())
        return 0;
    QTextDocument& text = *editor.document();
    // The loop begins at position 0, so the direction in the settings is dropped; case matching is
    // kept.
    QTextDocument::FindFlags forward = Flags(find) & ~QTextDocument::FindBackward;
    QTextCursor edit(&text);
    // An edit block belongs to the document, so the insertions made through the other cursor below
    // fall into it and one Undo takes them all back.
    edit.beginEditBlock();
    int count = 0;
    for (QTextCursor at = text.find(Q(find.What), 0, forward); !at.isNull();
         at = text.find(Q(find.What), at, forward)) {
        // Replaces the selected match and leaves the cursor behind the new text, where the next
        // search starts. Replacing "a" with "aa" in "aba" thus makes two replacements, "aabaa",
        // and ends, though the new text contains the old.
        at.insertText(Q(find.With));
        ++count;
    }
    edit.endEditBlock();
    return count;
}

// The check boxes are exchanged as integers, so the two flags are kept here as 0 or 1 and go back
// into the settings in DoDataExchange. Editor and settings are held by reference and must outlive
// the dialog.
CFindReplaceDlg::CFindReplaceDlg(QPlainTextEdit& editor, CFindSettings& find, bool replace, QWidget* parent)
    : CDialogBase(replace ? 129 : 128, replace ? QStringLiteral("Replace") : QStringLiteral("Find"), parent),
      editor_(editor), find_(find), replace_(replace), matchCase_(find.MatchCase ? 1 : 0), up_(find.Up ? 1 : 0)
{
    setObjectName(replace ? QStringLiteral("CReplaceDlg") : QStringLiteral("CFindDlg"));
    auto* grid = new QGridLayout(this);
    auto* what = new QLineEdit(this);
    auto* whatLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
    whatLabel->setBuddy(what);
    grid->addWidget(whatLabel, 0, 0);
    grid->addWidget(AddControl(kIdFindWhat, what), 0, 1);
    int row = 1;
    if (replace_) {
        auto* with = new QLineEdit(this);
        auto* withLabel = new QLabel(QStringLiteral("Re&place with:"), this);
        withLabel->setBuddy(with);
        grid->addWidget(withLabel, row, 0);
        grid->addWidget(AddControl(kIdReplaceWith, with), row, 1);
        ++row;
    }
    grid->addWidget(AddControl(kIdMatchCase, new QCheckBox(QStringLiteral("Match &case"), this)), row, 0, 1, 2);
    // Replace has no direction box and works downwards; DoDataExchange and UpdateControls allow
    // for the controls that one of the two forms lacks.
    if (!replace_)
        grid->addWidget(AddControl(kIdUp, new QCheckBox(QStringLiteral("Search &up"), this)), row + 1, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(AddButton(kIdFindNext, new QPushButton(QStringLiteral("&Find Next"), this)));
    if (replace_) {
        buttons->addWidget(AddButton(kIdReplace, new QPushButton(QStringLiteral("&Replace"), this)));
        buttons->addWidget(AddButton(kIdReplaceAll, new QPushButton(QStringLiteral("Replace &All"), this)));
    }
    buttons->addWidget(AddButton(kIdCancel, new QPushButton(QStringLiteral("Cancel"), this)));
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, row + 2, 1);
    // Typing or clearing the search text switches the search buttons at once.
    WatchChanges(kIdFindWhat, [this] { UpdateControls(); });
}

void CFindReplaceDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, kIdFindWhat, find_.What);
    if (replace_)
        DDX_Text(dx, kIdReplaceWith, find_.With);
    DDX_Check(dx, kIdMatchCase, matchCase_);
    if (!replace_)
        DDX_Check(dx, kIdUp, up_);
    // The boxes are copied back just when the data is read from the controls. Reading the Replace
    // dialog sets the shared direction to down, so a Find Next after it goes down as well.
    if (dx.SaveAndValidate) {
        find_.MatchCase = matchCase_ == 1;
        find_.Up = !replace_ && up_ == 1;
    }
}

void CFindReplaceDlg::UpdateControls()
{
    const bool any = !ControlAs<QLineEdit>(kIdFindWhat)->text().isEmpty();
    // In the Find dialog there are no Replace buttons, hence the test for a missing control.
    for (int id : {int(kIdFindNext), int(kIdReplace), int(kIdReplaceAll)})
        if (QWidget* button = Control(id))
            button->setEnabled(any);
}

// Find Next is the dialog's default button; the dialog stays open for the next search.
void CFindReplaceDlg::OnOK()
{
    if (UpdateData(true))
        FindNext();
}

bool CFindReplaceDlg::FindNext()
{
    if (FindInEditor(editor_, find_))
        return true;
    Interaction().ShowMessage(NotFound(find_.What), MessageKind::information);
    return false;
}

void CFindReplaceDlg::OnCommand(int id)
{
    // The settings have to hold what is in the fields before the editor is touched; if reading
    // them fails, nothing is replaced.
    if (!UpdateData(true))
        return;
    if (id == kIdReplace) {
        // A selection that is no match is left alone, so the first press may just find a match and
        // the second replaces it. The search then goes on behind the inserted text.
        if (SelectionMatches(editor_, find_))
            editor_.textCursor().insertText(Q(find_.With));
        FindNext();
    } else if (id == kIdReplaceAll) {
        if (ReplaceAllInEditor(editor_, find_) == 0)
            Interaction().ShowMessage(NotFound(find_.What), MessageKind::information);
    }
}

// The commands keep pointers to the editor, the settings and the interaction, not copies, so these
// must live as long as the commands can be run.
void AddTextEditCommands(CCommandTable& commands, QPlainTextEdit& editor, CFindSettings& find,
                         IInteraction* interaction, bool readOnly)
{
    QPlainTextEdit* e = &editor;
    // Asked anew whenever a rule is evaluated, so a later change of the editor's own read-only
    // state counts, while the parameter is fixed when the commands are added.
    const auto writable = [e, readOnly] { return !readOnly && !e->isReadOnly(); };
    const auto selection = [e] { return e->textCursor().hasSelection(); };
    commands.Add(
        kIdEditUndo, CString(u"&Undo\tCtrl+Z"), "edit-undo", [e] { e->undo(); },
        [e, writable] { return writable() && e->document()->isUndoAvailable(); });
    commands.Add(
        kIdEditRedo, CString(u"&Redo\tCtrl+Y"), "edit-redo", [e] { e->redo(); },
        [e, writable] { return writable() && e->document()->isRedoAvailable(); });
    commands.Add(
        kIdEditCut, CString(u"Cu&t\tCtrl+X"), "edit-cut", [e] { e->cut(); },
        [writable, selection] { return writable() && selection(); });
    commands.Add(
        kIdEditCopy, CString(u"&Copy\tCtrl+C"), "edit-copy", [e] { e->copy(); }, selection);
    commands.Add(
        kIdEditPaste, CString(u"&Paste\tCtrl+V"), "edit-paste", [e] { e->paste(); },
        [e, writable] { return writable() && e->canPaste(); });
    CFindSettings* settings = &find;
    const auto open = [e, settings, interaction](bool replace) {
        // The selected word is what to look for, as a user expects.
        if (const QString selected = e->textCursor().selectedText();
            !selected.isEmpty() && !selected.contains(QChar(0x2029)))
            settings->What = C(selected);
        // Runs modally on the stack, so the references it holds to editor and settings stay good
        // for its whole life.
        CFindReplaceDlg dialog(*e, *settings, replace, e->window());
        dialog.SetInteraction(interaction);
        dialog.DoModal();
    };
    commands.Add(kIdEditFind, CString(u"&Find...\tCtrl+F"), "edit-find", [open] { open(false); });
    commands.Add(kIdEditRepeat, CString(u"Find &Next\tF3"), "", [e, settings, interaction, open] {
        // An empty text would make FindInEditor answer false and report nothing useful, so the
        // dialog opens to ask for one.
        if (settings->What.IsEmpty())
            return open(false);
        if (!FindInEditor(*e, *settings) && interaction)
            interaction->ShowMessage(NotFound(settings->What), MessageKind::information);
    });
    // Has the writable rule, which the Find commands do not need: the dialog itself does not ask
    // whether the editor may be changed.
    commands.Add(
        kIdEditReplace, CString(u"R&eplace..."), "edit-find-replace", [open] { open(true); }, writable);
}

} // namespace tarnex::ui
