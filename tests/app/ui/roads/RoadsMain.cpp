// tarnex-ui-roads: the windowed program with the road scripts. TARNEX_UI_ROAD names the road
// that runs once the main window shows; the files named on the command line open first, as in
// the program.
#include "app/Service.h"
#include "app/ui/InteractiveStart.h"
#include "tests/app/ui/roads/RoadRunner.h"

int main(int argc, char** argv)
{
    tarnex::app::SetWindowShownHook([](tarnex::app::CMainFrame& frame) { tarnex::roads::RunNamedRoad(frame); });
    return tarnex::app::RunInteractive(argc, argv);
}
