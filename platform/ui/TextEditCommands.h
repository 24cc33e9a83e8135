#pragma once

#include "platform/CString.h"
#include "platform/Commands.h"
#include "platform/ui/DialogBase.h"

class QLineEdit;
class QCheckBox;
class QPlainTextEdit;

namespace tarnex::ui {

// What Find and Replace look for, kept between the dialog's uses and Find Next.
struct CFindSettings {
    CString What;
    CString With;
    bool MatchCase = false;
    bool Up = false;
};

// Searches the editor from its caret for the text; the match is selected. Round the end when
// nothing lies before it. False, the selection kept, when the text is nowhere.
bool FindInEditor(QPlainTextEdit& editor, const CFindSettings& find);
// Replaces every match in one step of the editor's undo; how many it replaced.
int ReplaceAllInEditor(QPlainTextEdit& editor, const CFindSettings& find);

// "Find" (with "Replace" the Replace dialog): Find Next, Replace and Replace All work on the
// editor while the dialog stays open; a text that is nowhere is said through the interaction.
class CFindReplaceDlg : public CDialogBase {
public:
    enum : int {
        kIdFindWhat = 1152,
        kIdReplaceWith = 1153,
        kIdMatchCase = 1041,
        kIdUp = 1056,
        kIdFindNext = 1,
        kIdReplace = 1024,
        kIdReplaceAll = 1025,
    };
    CFindReplaceDlg(QPlainTextEdit& editor, CFindSettings& find, bool replace, QWidget* parent = nullptr);

    void DoDataExchange(CDataExchange& dx) override;
    void UpdateControls() override;
    void OnOK() override;
    void OnCommand(int id) override;

private:
    bool FindNext();

    QPlainTextEdit& editor_;
    CFindSettings& find_;
    bool replace_;
    int matchCase_ = 0;
    int up_ = 0;
};

// The editing commands of a plain-text view (Undo, Redo, Cut, Copy, Paste, Find, Find Next,
// Replace) with their enable rules, added to its table. Find Next searches again for what Find
// last looked for, or opens Find when it has looked for nothing yet.
void AddTextEditCommands(CCommandTable& commands, QPlainTextEdit& editor, CFindSettings& find,
                         IInteraction* interaction, bool readOnly = false);

} // namespace tarnex::ui
