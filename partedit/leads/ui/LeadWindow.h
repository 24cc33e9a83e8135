#pragma once

#include "platform/CString.h"

class CConfigData;
class CLaserReg;

namespace tarnex::ui {
class IDocumentHost;
}

namespace tarnex::partedit {

class CLeadInFrame;

// Opens a lead file in a new lead window: false, after a warning with the file's message (333,
// 334), when it does not read; then no window is left.
bool OpenLeadWindow(ui::IDocumentHost& host, const CConfigData& config, CLaserReg& settings, const CString& path);
// A new lead-in or lead-out ("LeadIn1", "LeadOut1", ...) in a new window.
bool NewLeadWindow(ui::IDocumentHost& host, const CConfigData& config, CLaserReg& settings, bool leadIn);

// The window made last, for the tests; null once it is gone.
CLeadInFrame* LastLeadWindow();

} // namespace tarnex::partedit
