// The part window's commands that hand the part to the rest of the program: Create NC, Export
// CAD File, Re-convert, Email File... and Customize.
#include "cad/export/ExportFile.h"
#include "cad/ui/ExportDlg.h"
#include "config/LaserReg.h"
#include "nc/writer/NcSinglePartChoices.h"
#include "nest/NcProgramWriter.h"
#include "part/Part.h"
#include "partedit/editor/CadFileState.h"
#include "partedit/editor/CreateNcCommand.h"
#include "partedit/editor/GeneralPanes.h"
#include "partedit/editor/PartMailFiles.h"
#include "partedit/editor/ui/PaneWidget.h"
#include "partedit/editor/PartDocument.h"
#include "partedit/editor/ui/PartFrame.h"
#include "partedit/editor/ui/PartView.h"
#include "partedit/editor/ui/PartOutsideServices.h"
#include "platform/Document.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"
#include "platform/ui/DocumentHost.h"
#include "platform/ui/QtText.h"

#include <QMessageBox>
#include <QPushButton>

namespace tarnex::partedit {

CPartOutsideServices& PartOutsideServices()
{
    // Built on the first call and kept until the program ends, so start-up code and the commands
    // share one record and references to it stay valid.
    static CPartOutsideServices services;
    return services;
}

namespace {

// The program's windows as Create NC sees them: the open program is closed without a second
// question (the command asked already) and the new one shown in its window, or named in a
// message while no window of the program opens programs.
class CHostProgramDocuments final : public INcProgramDocuments {
public:
    explicit CHostProgramDocuments(ui::IDocumentHost& host) : host_(host) {}
    State StateOf(const CString& path) const override
    {
        const CDocumentBase* document = host_.FindDocument(path);
        if (!document)
            return State::closed;
        return document->IsModified() ? State::modified : State::unmodified;
    }
    bool Close(const CString& path) override
    {
        // The modified mark is cleared before the close, so the host meets a document with nothing
        // left to save. With no document open at the path, the host still gets the call and its
        // answer is returned.
        if (CDocumentBase* document = host_.FindDocument(path))
            document->SetModified(false);
        return host_.CloseDocument(path);
    }
    void Open(const CString& path) override
    {
        const CPartOutsideServices& services = PartOutsideServices();
        // Opens is tested before it is called because calling an empty std::function throws; an
        // empty one counts as a kind of file that does not open.
        if (services.Opens && services.Opens(path)) {
            host_.OpenDocumentFile(path);
            return;
        }
        host_.Interaction().ShowMessage(CString::Formatted(u"The NC program was written to %s", path),
                                        MessageKind::information);
    }

private:
    ui::IDocumentHost& host_;
};

} // namespace

bool CPartFrame::CanCreateNc() const { return static_cast<bool>(PartOutsideServices().MakeWriter); }

// Fills the command's services with callbacks into this window and its document, then lets
// CCreateNcCommand run the steps. Leaves early, with no program written, when there is no writer
// or the user gives up naming a part that was never saved.
void CPartFrame::OnCreateNc()
{
    CPartOutsideServices& outside = PartOutsideServices();
    if (!outside.MakeWriter)
        return;
    IInteraction& interaction = Host().Interaction();
    // A part never saved gets its name first: the program is written from its file.
    if (document_.Path().IsEmpty() && !SaveDocumentAs())
        return;
    std::unique_ptr<nest::INcProgramWriter> writer = outside.MakeWriter(interaction);
    // A copy, so that this window's interaction does not end up in the record the whole program
    // shares.
    nest::CNestServices nestServices = outside.Nest;
    nestServices.Interaction = &interaction;
    CHostProgramDocuments documents(Host());
    // The services hold raw pointers to locals of this method and lambdas over this window. They
    // must not be kept beyond the call to Run, or the pointers would dangle.
    CCreateNcServices services;
    services.PullPane = [this] { return PullCurrentPane(); };
    // The document's save keeps the modified mark and the old file when the write fails.
    services.SavePart = [this] {
        // A pane that refuses its values reaches the command as kStopped; other codes, success
        // included, pass through unchanged.
        const int status = document_.Save(document_.Path());
        return status == kStatusPaneRefused ? CCreateNcCommand::kStopped : status;
    };
    services.ReloadPart = [this] {
        // Extents and picture follow from the loaded part, so they are refreshed only when the
        // load succeeded.
        if (document_.Load(document_.Path()) == kStatusSuccess) {
            document_.UpdateExtents();
            view_->InvalidatePicture();
        }
    };
    if (outside.ChooseProgramPath)
        services.ChooseProgramPath = [this, &outside](const CString& proposed) {
            return outside.ChooseProgramPath(this, proposed);
        };
    services.ApplyChoices = [this, &outside](CNestParms& parms) {
        // Without a configuration the nest parameters stay as the command passed them.
        if (!outside.Nest.Config)
            return;
        nc::LoadSinglePartChoices(settings_, *outside.Nest.Config, parms);
        // The PVC values go in as the save dialog left them; the rest goes back unchanged.
        nc::StoreSinglePartChoices(settings_.SinglePvcParms, parms, settings_);
    };
    services.Nest = &nestServices;
    services.Writer = writer.get();
    services.Interaction = &interaction;
    services.Documents = &documents;
    // Read after the naming step above, since SaveDocumentAs may only just have given the document
    // its path.
    const CString path = document_.Path();
    CCreateNcCommand(services).Run(document_.Part(), path,
                                   CCreateNcCommand::ProposedProgramPath(path, settings_.CncFilePath));
    UpdateStatusPane();
}

void CPartFrame::OnExportCadFile()
{
    cad::ui::CExportDlg dialog(document_.Path(), CString(cad::ui::CExportDlg::kDxfFilter), this);
    if (dialog.DoModal() != QDialog::Accepted || dialog.PathName().IsEmpty())
        return;
    CExportFile file;
    std::string error;
    // The part is written as the document holds it, unsaved edits included. The error text is
    // optional: when the writer gives one, it goes on a second line of the message.
    if (!file.WriteFile(dialog.PathName(), document_.Part(), InchUnits() ? 1 : 0, &error)) {
        CString text = CString::Formatted(u"The drawing could not be written to %s.", dialog.PathName());
        if (!error.empty())
            text += CString(u"\n") + CString::FromUtf8(error);
        Host().Interaction().ShowMessage(text, MessageKind::warning);
        return;
    }
    Host().ShowStatus(CString::Formatted(u"Drawing written to %s", dialog.PathName()));
}

// Runs the tests in order and stops at the first that fails, so a missing drawing of an unknown
// kind is reported only as missing. The caller may pass null for the reason; on success the reason
// is left untouched.
bool CPartFrame::CanReconvert(CString* reason) const
{
    const CPart& part = document_.Part();
    auto why = [reason](const char16_t* text) {
        if (reason)
            *reason = CString(text);
        return false;
    };
    if (part.CadFile.IsEmpty() || !FileExists(part.CadFile))
        return why(u"The drawing the part was made from is not there.");
    if (!IsCadFileNewer(part))
        return why(u"The drawing has not changed since the part was made from it.");
    const CPartOutsideServices& outside = PartOutsideServices();
    if (!outside.Opens || !outside.Opens(part.CadFile))
        return why(u"Drawings of this kind do not open in this program.");
    return true;
}

void CPartFrame::OnReconvert()
{
    const CPart& part = document_.Part();
    // Tested again because the drawing on disk may have changed since the button was last
    // refreshed.
    if (!CanReconvert(nullptr))
        return;
    const CString date = part.CadDate.Format("%X, %B %d, %Y");
    constexpr int kAskDrawingChanged = 660; // "Original cad file, %s   has been modified since part was ..."
    const CString question = CString::Formatted(CString(StringTableText(kAskDrawingChanged)), part.CadFile, date);
    if (QMessageBox::question(this, windowTitle(), Q(question), QMessageBox::Ok | QMessageBox::Cancel,
                              QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    // The part itself is not touched here; the drawing opens as a document of its own.
    Host().OpenDocumentFile(part.CadFile);
}

void CPartFrame::OnEmailFile()
{
    // The mail attaches files from disk, so pending changes are settled first; a refusal or cancel
    // there stops the mail.
    if (!SaveModified())
        return;
    const CPartMailFiles mail = PartMailFiles(document_.Part(), document_.Path(), settings_.LeadInPath);
    // Skipped lead files only cause a warning; the mail still goes out with the files that were
    // found.
    if (!mail.Skipped.empty()) {
        CString names;
        for (const CString& name : mail.Skipped)
            names += CString(u"\n") + name;
        Host().Interaction().ShowMessage(
            CString(u"These custom lead files are not in the lead folder and are not attached:") + names,
            MessageKind::warning);
    }
    Host().Mail(mail.Files);
}

void CPartFrame::OnCustomizeSetup()
{
    const CPartOutsideServices& outside = PartOutsideServices();
    if (!outside.CustomizeSetup || !outside.CustomizeSetup(this))
        return;
    // The current pane is filled again because it may be showing the old labels.
    if (CPaneWidget* widget = CurrentPane())
        widget->Push();
    update();
    view_->InvalidatePicture();
}

void CPartFrame::RefreshReconvertState()
{
    auto* general = dynamic_cast<CGeneralPane*>(PaneOfMode(kModeGeneral));
    if (!general)
        return;
    CString reason;
    // The flag must be set before the pane is refreshed, and the tooltip below reads the same
    // flag: a disabled Re-convert explains itself with the reason, an available one has no
    // tooltip.
    general->SetCadFileNewer(CanReconvert(&reason));
    if (CPaneWidget* widget = PaneWidget(general->PaneId())) {
        widget->Refresh();
        if (QPushButton* button = widget->Button(CGeneralPane::kReconvert))
            button->setToolTip(general->CadFileNewer() ? QString() : Q(reason));
    }
}

} // namespace tarnex::partedit
