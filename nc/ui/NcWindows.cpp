/*
 * Builds the editor and plot windows and gives each document to the host, which owns it from then
 * on. Each window is wired up before it is handed over. The Plot command closes the circle: it
 * runs the interpreter on the saved file, then opens a plot window, an editor at the failing line,
 * or both.
 */
#include "nc/ui/NcWindows.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nc/editor/ColorNCDoc.h"
#include "nc/editor/NcEditorPlot.h"
#include "nc/interpreter/plot/PlotDoc.h"
#include "nc/ui/ColorNCView.h"
#include "nc/ui/PlotFrame.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/DocumentHost.h"

#include <QApplication>
#include <QTimer>

namespace tarnex::nc::ui {
namespace {

tarnex::ui::CChildFrame* ShowEditor(const CNcWindowServices& services, std::unique_ptr<CColorNCDoc> document)
{
    // The reference stays good after the unique_ptr is moved to the host, because the document
    // itself does not move.
    CColorNCDoc& doc = *document;
    auto* frame = new tarnex::ui::CChildFrame(doc, services.Host);
    auto* view = new CColorNCView(doc, services.Settings, frame);
    frame->SetView(view, view);
    // This must come before the loop below, which wraps only the commands already in the view's
    // table.
    tarnex::ui::AddTextEditCommands(view->Commands(), *view, view->FindSettings(), &services.Host.Interaction());
    // Find, Replace, Copy and the rest work on the whole program.
    for (const CCommand& c : view->Commands().All())
        if (CCommand* command = view->Commands().Find(c.Id); command && command->Run)
            command->Run = [view, run = command->Run] {
                view->FinishLoading();
                run();
            };
    // The callbacks capture the host, settings and configuration themselves, not the caller's
    // services struct, which may be gone when they run.
    tarnex::ui::IDocumentHost& host = services.Host;
    view->OpenDropped = [&host](const CString& path) { host.OpenDocumentFile(path); };
    CLaserReg& settings = services.Settings;
    const CConfigData& config = services.Config;
    frame->SetSaveAs({u"Programs (*.cnc)", u".cnc", [&settings] { return settings.CncFilePath; },
                      [&settings, &config](const CString& folder) { settings.SetCncFilePath(folder, config); }});
    // The Plot command keeps its own copy of the struct. Its members are mostly references, so the
    // objects behind them must outlive the document.
    const CNcWindowServices copy = services;
    doc.Commands().Add(kIdPlotNc, u"P&lot NC File\tCtrl+L", "tarnex-plot-nc",
                       [copy, frame, &doc] { PlotNcProgram(copy, *frame, doc); });
    services.Host.AddDocument(std::move(document), frame);
    return frame;
}

} // namespace

tarnex::ui::CChildFrame* OpenNcEditor(const CNcWindowServices& services, const CString& path)
{
    auto document = std::make_unique<CColorNCDoc>();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int status = document->Load(path);
    // The cursor is restored before the message, so that the box does not come up under the wait
    // cursor.
    QApplication::restoreOverrideCursor();
    if (status != kStatusSuccess) {
        services.Host.Interaction().ShowMessage(CString(StringTableText(status)) + u"\n" + path, MessageKind::error);
        return nullptr;
    }
    return ShowEditor(services, std::move(document));
}

tarnex::ui::CChildFrame* NewNcEditor(const CNcWindowServices& services)
{
    auto document = std::make_unique<CColorNCDoc>();
    document->SetTitle(u"Program1");
    return ShowEditor(services, std::move(document));
}

CPlotFrame* OpenPlotWindow(const CNcWindowServices& services, std::unique_ptr<CPlotDoc> plot)
{
    auto document = std::make_unique<CPlotWindowDoc>(std::move(plot));
    auto* frame = new CPlotFrame(*document, services.Host, services.Settings, services.Config);
    frame->ChooseExportPath = services.ChooseExportPath;
    services.Host.AddDocument(std::move(document), frame);
    frame->PlotView()->OnInitialUpdate();
    // The zoom runs from the event loop after this function has returned. With the view as
    // context, the call is dropped if the view is destroyed first.
    QTimer::singleShot(0, frame->PlotView(), [view = frame->PlotView()] { view->ZoomExtents(); });
    return frame;
}

void PlotNcProgram(const CNcWindowServices& services, tarnex::ui::CChildFrame& frame, CColorNCDoc& document)
{
    std::unique_ptr<CPlotDoc> plot;
    CNcPlotError error;
    CString path = document.Path();
    if (CNcEditorPlot::NeedsSave(path, document.IsModified())) {
        if (!services.Host.Interaction().AskYesNo(CString(StringTableText(kAskSaveBeforePlot)), true))
            return;
        // The path is read again after saving, since the save may have given the program a new
        // one; a save that did not happen ends the command.
        path = frame.SaveDocument() ? document.Path() : CString();
        if (path.IsEmpty())
            return;
    }
    // A long plot shows its progress once it has run a while; Stop opens no plot.
    IInteraction& interaction = services.Host.Interaction();
    // Set by the first callback, so EndProgress() is called only when BeginProgress() was. The
    // callback passes on StepProgress()'s answer, which decides whether the run continues.
    bool progress = false;
    const auto keepGoing = [&](int blocks) {
        if (!progress) {
            interaction.BeginProgress(CString(u"Plotting ") + FileNamePart(path), 0);
            progress = true;
        }
        return interaction.StepProgress(blocks, CString::Formatted(u"%i blocks", blocks));
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int status = CNcEditorPlot::Run(path, plot, error, keepGoing, true);
    QApplication::restoreOverrideCursor();
    if (progress)
        interaction.EndProgress();
    if (status == 7026) {
        OpenPlotWindow(services, std::move(plot));
        return;
    }
    if (status == kPlotStopped)
        return;
    // The error can lie in another program than the one plotted, so the window is sought by the
    // error's own path and opened from disk if there is none.
    CDocumentBase* found = services.Host.FindDocument(error.Path);
    if (!found && !error.Path.IsEmpty() && FileExists(error.Path))
        OpenNcEditor(services, error.Path);
    else if (found)
        services.Host.OpenDocumentFile(error.Path);
    // Searched again because OpenNcEditor() may just have added it; the cast passes over a
    // document of another kind.
    if (auto* nc = dynamic_cast<CColorNCDoc*>(services.Host.FindDocument(error.Path)); nc && nc->GoToLine)
        nc->GoToLine(error.Line);
    // The moves read before the error, with where it stopped, over the program at its line.
    if (plot)
        OpenPlotWindow(services, std::move(plot));
    // The message comes last, once the windows it speaks of are open.
    services.Host.Interaction().ShowMessage(error.Where.IsEmpty() ? error.Message : error.Message + u"\n" + error.Where,
                                            MessageKind::error);
}

} // namespace tarnex::nc::ui
