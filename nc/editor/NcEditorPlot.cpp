/*
 * Turns an NC program file into a plot for the editor and explains why when it cannot. Plot
 * settles which file to use, asking for a save if needed, and hands it to Run, which loads the
 * programs, interprets them and sorts the outcome into finished, stopped by the user or failed.
 */
#include "nc/editor/NcEditorPlot.h"

#include "nc/interpreter/NcProgramText.h"
#include "nc/interpreter/NcStatus.h"
#include "nc/interpreter/plot/GlobalInterpreter.h"
#include "nc/interpreter/plot/PlotDoc.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "platform/StringTable.h"

#include <algorithm>

namespace tarnex::nc {

bool CNcEditorPlot::NeedsSave(const CString& path, bool modified)
{
    return path.IsEmpty() || modified || !FileExists(path);
}

int CNcEditorPlot::Run(const CString& path, std::unique_ptr<CPlotDoc>& plot, CNcPlotError& error,
                       const std::function<bool(int blocks)>& keepGoing, bool figuresLater)
{
    plot.reset();
    error = {};
    auto programs = std::make_unique<CNcProgramList>();
    int status = programs->LoadMain(path);
    // Made even when the load failed, because the error handling below reads its stop.
    auto doc = std::make_unique<CPlotDoc>();
    if (status == kOk)
        status = figuresLater ? doc->LoadFiguresLater(std::move(programs), keepGoing) : doc->Load(*programs, keepGoing);
    // Only this status is a success.
    if (status == kEndOfProgram) {
        plot = std::move(doc);
        return status;
    }
    if (status == kPlotStopped) {
        error.Status = status;
        error.Path = path;
        return status;
    }
    // The message comes from the plot's own stop if it has one, then from the interpreter's text
    // for the status, and last from the string table.
    error.Status = status;
    // A program that could not be read has no stop of its plot.
    error.Message = doc->stop.status != 0 ? doc->stop.message : GlobalInterpreter().GetStatusText(status);
    if (error.Message.IsEmpty())
        error.Message = CString(StringTableText(status));
    error.Path = doc->stop.path.IsEmpty() ? path : doc->stop.path;
    error.Line = doc->stop.line;
    error.Where = doc->StopPlace();
    // The moves read before the error are shown, with where it stopped.
    const bool moved =
        std::any_of(doc->sheets.begin(), doc->sheets.end(), [](const auto& sheet) { return !sheet->moves.empty(); });
    if (moved)
        plot = std::move(doc);
    return status;
}

int CNcEditorPlot::Plot(const CString& path, bool modified, IInteraction& interaction,
                        const std::function<CString()>& save, std::unique_ptr<CPlotDoc>& plot, CNcPlotError& error)
{
    CString file = path;
    if (NeedsSave(path, modified)) {
        if (!interaction.AskYesNo(CString(StringTableText(kAskSaveBeforePlot)), true))
            return kPlotStopped;
        // Without a save callback the path stays empty, which ends the command like a save the
        // user cancelled.
        file = save ? save() : CString();
        if (file.IsEmpty())
            return kPlotStopped;
    }
    return Run(file, plot, error);
}

} // namespace tarnex::nc
