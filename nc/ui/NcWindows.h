#pragma once

#include "platform/CString.h"

#include <functional>
#include <memory>

class CConfigData;
class CLaserReg;

namespace tarnex::ui {
class CChildFrame;
class IDocumentHost;
} // namespace tarnex::ui

namespace tarnex::nc {
class CColorNCDoc;
class CPlotDoc;
} // namespace tarnex::nc

namespace tarnex::nc::ui {

class CPlotFrame;

// What the NC program windows need of the program: the main window, the settings record, the
// configuration, and the export dialog of the drawings (the path chosen for a default name, empty
// when cancelled; none: the plot window exports nothing).
struct CNcWindowServices {
    tarnex::ui::IDocumentHost& Host;
    CLaserReg& Settings;
    const CConfigData& Config;
    std::function<CString(const CString& defaultName)> ChooseExportPath;
};

inline constexpr int kIdPlotNc = 32776;

// An NC program in the editor: its window, or null after saying why it could not be read.
tarnex::ui::CChildFrame* OpenNcEditor(const CNcWindowServices& services, const CString& path);
// A new, empty program.
tarnex::ui::CChildFrame* NewNcEditor(const CNcWindowServices& services);
// The plot window of an interpreted program.
CPlotFrame* OpenPlotWindow(const CNcWindowServices& services, std::unique_ptr<CPlotDoc> plot);
// The editor's Plot command: the program saved when it must be, interpreted and shown in a plot
// window; an interpreter error opens the program it stopped in at its line and says why.
void PlotNcProgram(const CNcWindowServices& services, tarnex::ui::CChildFrame& frame, CColorNCDoc& document);

} // namespace tarnex::nc::ui
