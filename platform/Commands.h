#pragma once

#include "platform/CString.h"

#include <functional>
#include <string>
#include <vector>

// Commands by id: each window, view and document keeps one table of what it can do (text with its
// shortcut, icon name, enable and check rules, the action). The main window builds its menus and
// toolbar from the tables and routes each command to the first target of the active window that
// has it, so a command is enabled, checked and shortcut in one place.
namespace tarnex {

// The command ids that several windows share.
enum CommandId : int {
    kIdEmailFile = 266,
    kIdFileNew = 57600,
    kIdFileOpen = 57601,
    kIdFileClose = 57602,
    kIdFileSave = 57603,
    kIdFileSaveAs = 57604,
    kIdFilePrintSetup = 57606,
    kIdFilePrint = 57607,
    kIdFilePrintPreview = 57609,
    kIdEditCopy = 57634,
    kIdEditCut = 57635,
    kIdEditPaste = 57637,
    kIdEditUndo = 57643,
    kIdEditRedo = 57644,
    kIdEditFind = 57636,
    kIdEditRepeat = 57640,
    kIdEditReplace = 57641,
    kIdAppAbout = 57664,
    kIdAppExit = 57665,
    kIdHelpIndex = 57666,
    kIdHelp = 57670,
    kIdViewZoomExtents = 37000,
    kIdViewZoomIn = 37001,
    kIdViewZoomOut = 37002,
    kIdViewZoomWindow = 37003,
    kIdViewMeasure = 37004,
    kIdViewSaveAsBitmap = 32816,
};

struct CCommand {
    int Id = 0;
    // The menu text with its mnemonic, then a tab and the shortcut: "&Save\tCtrl+S".
    CString Text;
    // A freedesktop icon name ("document-save") or one of the program's own ("tarnex-new-nest");
    // empty for none.
    std::string IconName;
    // Empty: always enabled.
    std::function<bool()> Enabled;
    // Empty: the command is not a check item.
    std::function<bool()> Checked;
    std::function<void()> Run;

    bool IsEnabled() const { return !Enabled || Enabled(); }
    bool IsCheckable() const { return static_cast<bool>(Checked); }
    bool IsChecked() const { return Checked && Checked(); }
    // The text before the tab and the shortcut after it, either empty when missing.
    CString Label() const;
    CString Shortcut() const;
};

// One target's commands by id, in the order they were added.
class CCommandTable {
public:
    // Adds the command, or replaces the one of the same id where it stands.
    CCommand& Add(CCommand command);
    CCommand& Add(int id, const CString& text, std::string iconName, std::function<void()> run,
                  std::function<bool()> enabled = {}, std::function<bool()> checked = {});
    bool Remove(int id);

    const CCommand* Find(int id) const;
    CCommand* Find(int id);
    bool Has(int id) const { return Find(id) != nullptr; }
    const std::vector<CCommand>& All() const { return commands_; }

    // Runs the command when this table has it and it is enabled; false otherwise.
    bool Run(int id) const;

private:
    std::vector<CCommand> commands_;
};

// Something that commands are routed to: a view, a document, a frame, the main window.
class ICommandTarget {
public:
    virtual ~ICommandTarget() = default;
    virtual CCommandTable& Commands() = 0;
};

// The first target in order that has the command, and its command; both null when none has it.
struct CRoutedCommand {
    ICommandTarget* Target = nullptr;
    const CCommand* Command = nullptr;
    explicit operator bool() const { return Command != nullptr; }
};
CRoutedCommand RouteCommand(const std::vector<ICommandTarget*>& chain, int id);

} // namespace tarnex
