#pragma once

namespace tarnex::program {
class CProgramObjects;
}

namespace tarnex::app {

class CMainFrame;

// Every kind of document window the program has, registered with the main window's file opener
// (open by extension and template id) and, for kinds that can start empty, with File New. One
// block per kind.
void RegisterWindowKinds(CMainFrame& frame, program::CProgramObjects& objects);

} // namespace tarnex::app
