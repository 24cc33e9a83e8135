/*
 * Writes a nest's NC program on the frame's command, and also opens its report and packs its files
 * into an archive. CreateNc runs the main path: it asks for a name and the layouts, lets
 * WriteProgram sequence, prepare and write, then stores the result and opens the written files.
 * WriteProgram and ZipTo take their paths as arguments, so they work without the dialogs that
 * choose them. Some writer services come from one shared record, which has to be filled before
 * WindowedWriterServices reads it.
 */
#include "nestui/ui/NestOutput.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nc/editor/NcProgramNaming.h"
#include "nc/ui/CncSave.h"
#include "nc/writer/CncWriter.h"
#include "nc/writer/NcPlotRunTimes.h"
#include "nc/writer/NcPreparedProgram.h"
#include "nc/writer/NcSequencingService.h"
#include "nc/writer/NcStoreResult.h"
#include "nest/LayoutChoice.h"
#include "nest/Nest.h"
#include "nestui/NestDocument.h"
#include "nestui/NestZip.h"
#include "nestui/ui/NestFrame.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"
#include "platform/ui/DocumentHost.h"
#include "platform/ui/PersistOpenDlg.h"

#include <QApplication>

namespace tarnex::nestui::ui {
namespace {

CNestOutputServices& Registered()
{
    // Constructed on the first call, so the setter can be used at any point of start-up; until
    // then readers get a default-constructed record.
    static CNestOutputServices services;
    return services;
}

bool EndsWithNoCase(const CString& text, const CString& end)
{
    // The length test keeps a text shorter than the ending from matching. With "A.PDF" and ".pdf"
    // the lengths are 5 and 4, and the last four characters are equal once case is ignored.
    return text.GetLength() >= end.GetLength() && text.Right(end.GetLength()).EqualsNoCase(end);
}

} // namespace

void SetNestOutputServices(const CNestOutputServices& services) { Registered() = services; }
const CNestOutputServices& NestOutputServices() { return Registered(); }

// The result holds the addresses of config, settings and interaction, so all three must outlive
// any writer built from it.
tarnex::nc::CNcWriterServices WindowedWriterServices(const CConfigData& config, CLaserReg& settings,
                                                     IInteraction& interaction)
{
    tarnex::nc::CNcWriterServices services;
    services.Config = &config;
    services.Settings = &settings;
    services.Interaction = &interaction;
    services.Sequencing = &tarnex::nc::NcSequencingService();
    services.RunTimes = &tarnex::nc::NcPlotRunTimeReader();
    services.HoleAlignment = NestOutputServices().HoleAlignment;
    services.PartNumbers = NestOutputServices().PartNumbers;
    return services;
}

bool MayReplaceOpenProgram(tarnex::ui::IDocumentHost& host, const CString& path)
{
    // An open program of that name is closed before it is written over; its edits are not lost
    // without asking.
    CDocumentBase* open = host.FindDocument(path);
    // Only an open program with unsaved changes leads to the question; otherwise the answer is yes
    // at once.
    if (!open || !open->IsModified())
        return true;
    const CString question = CString(u"The program ") + path +
                             u" is open with changes that are not saved.  Writing the new program closes it "
                             u"and loses them.  Write it anyway?";
    return host.Interaction().AskYesNo(question, false);
}

CNestOutput::CNestOutput(CNestFrame& frame, CLaserReg& settings, const CConfigData& config)
    : frame_(frame), settings_(settings), config_(config)
{}

void CNestOutput::CreateNc()
{
    CNestDocument& doc = frame_.NestDocument();
    tarnex::ui::IDocumentHost& host = frame_.Host();
    IInteraction& interaction = host.Interaction();
    if (doc.IsRunning() || !frame_.ValidateCurrentPage())
        return;
    CNest& nest = doc.Nest();
    doc.SaveParametersAsDefaults();
    // Kept as a copy, so that the comparison after the write can tell whether the report changed.
    const CString report = nest.Report;
    // A nest never saved has no path, so its title stands in: Nest1 gives Nest1.nst.
    const CString nestPath = doc.Path().IsEmpty() ? doc.Title() + u".nst" : doc.Path();
    const tarnex::nc::CNcProgramNaming naming = tarnex::nc::CNcProgramNaming::For(nestPath, config_, settings_);

    tarnex::nest::CNcProgramResult result;
    int status = kStatusSuccess;
    {
        // The dialog stays alive through the write because its model supplies the comments and the
        // layout choice; it and the writer are gone before any document is closed or opened below.
        tarnex::nc::ui::CCncSave dialog(nest, settings_, config_, interaction, naming.DefaultName, naming.Filter,
                                        &frame_);
        dialog.SetInitialFolder(naming.InitialFolder);
        if (dialog.DoModal() != QDialog::Accepted || dialog.ProgramPath().IsEmpty())
            return;
        const CString path = dialog.ProgramPath();
        if (!MayReplaceOpenProgram(host, path))
            return;
        CCncWriter writer(WindowedWriterServices(config_, settings_, interaction));
        writer.SetExtraComments(dialog.Model().Comments);
        // The layouts checked are this program's; the layouts' own use flags stay as they are, and
        // the reports written from the result cover the layouts it wrote.
        status = WriteProgram(nest, writer, path, tarnex::nest::CLayoutChoice::Flagged(nest, dialog.Model().UseLayouts),
                              result);
        // A failed write stores nothing in the nest.
        if (status == kStatusSuccess)
            tarnex::nc::StoreNcProgramResult(nest, result, NestOutputServices().Reports);
    }
    if (status != kStatusSuccess) {
        frame_.UpdateButtons();
        return;
    }
    // Writing a program marks the document as modified here only if the nest now names a different
    // report.
    if (nest.Report != report)
        doc.SetModified(true);
    frame_.UpdateButtons();
    if (!settings_.OpenNcFile)
        return;
    // Every file written opens, each once.
    for (const tarnex::nest::CNcProgramFile& file : result.Files) {
        const CString& program = file.Path;
        if (program.IsEmpty())
            continue;
        // A document already open on this path was loaded before the write, so it is closed first
        // and the new file is read afresh.
        if (host.FindDocument(program))
            host.CloseDocument(program);
        host.OpenDocumentFile(program);
    }
}

int CNestOutput::WriteProgram(CNest& nest, CCncWriter& writer, const CString& path,
                              const tarnex::nest::CLayoutChoice& layouts, tarnex::nest::CNcProgramResult& result)
{
    // The writer and the result are cleared before any step can fail, so an early return hands
    // back no files from a previous run.
    writer.Reset();
    result = {};
    // A sequencing failure returns at once, before the writer has prepared anything and without
    // passing through ShowNcProgramStatus.
    if (const int status = nest.SequenceForNcProgram(); status != kStatusSuccess)
        return status;
    // Every question is asked before the first line is written, under the user's own cursor: a
    // No leaves the folder as it was.
    tarnex::nc::CNcPreparedProgram prepared;
    int status = writer.PrepareNestProgram(nest.FilePath, nest, 0, path, layouts, prepared);
    if (status == kStatusSuccess) {
        // Qt stacks override cursors, so this one is taken off again right after the write,
        // whatever its status, and before ShowNcProgramStatus runs.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        status = writer.WriteNestProgram(prepared, result);
        QApplication::restoreOverrideCursor();
    }
    // CreateNc acts on the status returned from here, not on the writer's own.
    return nest.ShowNcProgramStatus(writer, status);
}

void CNestOutput::ViewReport()
{
    const CString& report = frame_.NestDocument().Nest().Report;
    if (report.IsEmpty())
        return;
    // A PDF goes to the shell; a report of any other kind opens as a document in the program.
    if (EndsWithNoCase(report, u".pdf"))
        frame_.Host().OpenWithShell(report);
    else
        frame_.Host().OpenDocumentFile(report);
}

void CNestOutput::Zip()
{
    // The default name and folder below come from the document's path, so the command goes on only
    // once SaveModified agrees.
    if (!frame_.SaveModified())
        return;
    CNestDocument& doc = frame_.NestDocument();
    const CString name = FileNamePart(doc.Path());
    const CString stem = name.Left(name.GetLength() - ExtensionPart(name).GetLength());
    tarnex::ui::CPersistOpenDlg dialog(false, u".zzz", stem + u".zzz",
                                       u"Zip File for KORVANE (*.zzz)|*.zzz|Zip File (*.zip)|*.zip|", &frame_);
    dialog.SetInitialFolder(FolderPart(doc.Path()));
    if (dialog.DoModal() != QDialog::Accepted || dialog.ChosenFiles().empty())
        return;
    ZipTo(dialog.ChosenFiles().front());
}

bool CNestOutput::ZipTo(const CString& path)
{
    IInteraction& interaction = frame_.Host().Interaction();
    const std::vector<CString> files = frame_.NestDocument().MailFiles();
    const CNestZipResult result = ZipNestFiles(path, files);
    // This is the only failure. An archive with renamed or left-out files still counts as written:
    // the user gets a warning and the method returns true.
    if (!result.Written) {
        interaction.ShowMessage(u"Unable to create file.", MessageKind::warning);
        return false;
    }
    CString note;
    if (!result.Renamed.empty()) {
        note += u"These files share a name with another and are in the archive under a new one:";
        for (const CString& r : result.Renamed)
            note += CString(u"\n") + r;
    }
    if (!result.Unreadable.empty()) {
        // The blank line parts the two lists, so it is added only when renamed files were listed
        // first.
        if (!note.IsEmpty())
            note += u"\n\n";
        note += u"These files could not be read and are not in the archive:";
        for (const CString& u : result.Unreadable)
            note += CString(u"\n") + u;
    }
    if (!note.IsEmpty())
        interaction.ShowMessage(note, MessageKind::warning);
    return true;
}

} // namespace tarnex::nestui::ui
