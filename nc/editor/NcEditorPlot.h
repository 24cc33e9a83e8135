#pragma once

#include "platform/CString.h"

#include <functional>
#include <memory>

namespace tarnex {
class IInteraction;
}

namespace tarnex::nc {

class CPlotDoc;

// The plot stopped by the user.
inline constexpr int kPlotStopped = 223;

// "Program needs to be saved before it can be plotted.  Do you want to save to disk now?"
inline constexpr int kAskSaveBeforePlot = 135;

// Where the interpreter stopped when a plot failed: the program file, the line in it (from 0),
// the text of the status and the line named ("Line 3 of job.cnc: G77").
struct CNcPlotError {
    int Status = 0;
    CString Path;
    int Line = 0;
    CString Message;
    CString Where;
};

// The NC editor's Plot command without its windows: the program is saved first when it has to
// be, then interpreted into a plot.
class CNcEditorPlot {
public:
    // A program never saved, changed since, or whose file is gone must be saved first.
    static bool NeedsSave(const CString& path, bool modified);

    // Interprets the program at `path` into `plot`: 7026 at a normal end; any other status says
    // in `error` where the interpreter stopped and leaves in `plot` the moves read before it (the
    // plot's stop says where), or nothing when there were none. `keepGoing` is asked now and then
    // during a long run; false stops it with 223 and no plot. With `figuresLater` the figures of a
    // plot drawn without the compensation may wait for the plot's TakePendingFigures.
    static int Run(const CString& path, std::unique_ptr<CPlotDoc>& plot, CNcPlotError& error,
                   const std::function<bool(int blocks)>& keepGoing = {}, bool figuresLater = false);

    // The whole command: asks 135 when the program must be saved, and `save` (which returns the
    // path saved to, empty when it was not) saves it. 223 when the user stops it.
    static int Plot(const CString& path, bool modified, IInteraction& interaction, const std::function<CString()>& save,
                    std::unique_ptr<CPlotDoc>& plot, CNcPlotError& error);
};

} // namespace tarnex::nc
