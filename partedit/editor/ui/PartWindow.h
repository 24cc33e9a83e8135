#pragma once

#include "platform/CString.h"

class CConfigData;
class CLaserReg;

namespace tarnex::part {
struct CPartServices;
}
namespace tarnex::ui {
class IDocumentHost;
}

namespace tarnex::partedit {

class CPartFrame;

// Opens a part file in a new part window of the host: false, after a warning with the reader's
// message, when the file is no part; then no window is left.
bool OpenPartWindow(ui::IDocumentHost& host, const tarnex::part::CPartServices& services, const CConfigData& config,
                    CLaserReg& settings, const CString& path);

// The window that OpenPartWindow made last, for the tests; null once it is gone.
CPartFrame* LastPartWindow();

} // namespace tarnex::partedit
