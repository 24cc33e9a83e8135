#pragma once

#include "platform/CString.h"

class CConfigData;

namespace tarnex::nest {
struct CNestServices;
}
namespace tarnex::ui {
class IDocumentHost;
}

namespace tarnex::nestui::ui {

class CNestFrame;

// Opens a nest file in a new nest window of the host: false, after a warning with the reader's
// message, when it does not read; then no window is left. The services record is copied; the
// configuration builds the run's processes. A grid nest (".grd") opens with the grid pages.
bool OpenNestWindow(tarnex::ui::IDocumentHost& host, const tarnex::nest::CNestServices& services, CConfigData& config,
                    const CString& path, bool grid = false);
// A new nest ("Nest1", "Nest2", ...; a grid nest "GridNest1", ...) with the settings' defaults in
// a new nest window.
bool NewNestWindow(tarnex::ui::IDocumentHost& host, const tarnex::nest::CNestServices& services, CConfigData& config,
                   bool grid = false);

// The window that opened last, for the tests; null once it is gone.
CNestFrame* LastNestWindow();

} // namespace tarnex::nestui::ui
