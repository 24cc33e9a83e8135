#include "app/ui/WindowKinds.h"

#include "app/ui/MainFrame.h"
#include "program/ProgramObjects.h"

namespace tarnex::app {

void RegisterWindowKinds(CMainFrame& frame, program::CProgramObjects& objects)
{
    (void)frame;
    (void)objects;
    // Each kind of window adds its block here: a template id, how its window opens a file
    // (frame.Files().RegisterOpener) and, when it can start empty, how it makes a new document
    // (frame.Files().RegisterNew); the frame is handed to frame.AddDocument with its document.

    // Text report (194) and XML report (419).
}

} // namespace tarnex::app
