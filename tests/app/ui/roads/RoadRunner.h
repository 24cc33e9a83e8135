#pragma once

// Road scripts: the real main window under a real display, driven step by step as a user would,
// with a picture of the screen after every step. The binary that runs them is the program's
// libraries and window plus these scripts; the shipped program carries none of them.

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarnex::app {
class CMainFrame;
}

namespace tarnex::roads {

// One step: once `ready` holds (none: at once; at most `waitMs`), `act` runs and answers why the
// step failed, empty when it passed. A failure that the window test helpers report while it runs
// fails it too. Unless the act took its own picture (`shoot` false), the screen is taken a moment
// after it, as <area>/<name>.png.
struct CStep {
    std::string name;
    std::function<std::string()> act;
    std::function<bool()> ready;
    int waitMs = 15000;
    bool shoot = true;
};

struct CRoad {
    std::string name;
    // The folder of its pictures under $TARNEX_SCREENSHOTS.
    std::string area;
    std::function<std::vector<CStep>(app::CMainFrame&)> steps;
};

// Every road, by name.
const std::vector<CRoad>& Roads();

// A road kept beside the window it drives joins the list through a static object of its source
// file, which is linked into the binary.
struct CRoadRegistration {
    explicit CRoadRegistration(CRoad road);
};

// A picture of the whole screen, saved as $TARNEX_SCREENSHOTS/<area>/<name>.png (the current
// folder when the variable is unset); why it could not be saved, empty when it was.
std::string Shoot(const std::string& area, const std::string& name);

// The folder the pictures go to: $TARNEX_SCREENSHOTS, else the current folder.
QString ShotFolder();
// A COLORREF (0x00BBGGRR) as ImageMagick names the colour, "rgb(R,G,B)", for the check files.
QString Rgb(uint32_t colour);
// Lets the window paint what the last step changed.
void Settle(int ms = 500);

// Runs the road named by TARNEX_UI_ROAD on the shown window. The program ends with 0 when every
// step passed, and with 1 after a line naming the step that failed and why.
void RunNamedRoad(app::CMainFrame& frame);

} // namespace tarnex::roads
