#pragma once

#include "platform/CString.h"

#include <functional>
#include <memory>
#include <vector>

class CSettingsStore;

namespace tarnex {
class IInteraction;
}
namespace tarnex::program {
class CProgramObjects;
}

namespace tarnex::app {

class CMainFrame;
class CProgramServices;

// The windowed program after the program-wide objects: the main window, the settings and the
// configuration read (a failure said in a message box), the nozzle list loaded, the saved
// placement restored when it lies on a screen and the display units set. The window is shown by
// the caller. `messages`, when given, answers in place of the window's message boxes.
struct CInteractiveSession {
    std::unique_ptr<CMainFrame> Frame;
    std::unique_ptr<CProgramServices> Services;
    bool Maximized = false;
    // Where a first start put the user's copy of the sample configuration; empty otherwise.
    CString FirstStartFolder;
    CInteractiveSession();
    ~CInteractiveSession();
    CInteractiveSession(CInteractiveSession&&) noexcept;
    CInteractiveSession& operator=(CInteractiveSession&&) noexcept;
};
CInteractiveSession StartInteractive(program::CProgramObjects& objects, CSettingsStore& store,
                                     const CString& dataFolder, IInteraction* messages = nullptr);

// Shows the main window (maximized when the placement asked for it) with the configuration's name,
// and after a first start says in the status bar where the configuration is.
void ShowMainWindow(CInteractiveSession& session);

// Opens the files named at the start, each through the file opener once the window shows: one
// that cannot be opened is said in a message naming it, and the others still open. Answers how
// many opened.
int OpenStartFiles(CMainFrame& frame, const std::vector<CString>& files);

// What runs once the main window shows, after the start files were handed to the opener: the
// window tests' road scripts, in their own binary; the program itself sets none.
void SetWindowShownHook(std::function<void(CMainFrame&)> hook);

} // namespace tarnex::app
