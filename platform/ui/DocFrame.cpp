/*
 * Runs the window around one document: it offers the file commands, keeps the title in step with
 * the document, and puts saving, closing, printing and mailing through the document and its host.
 * Commands, closeEvent and Email share the same save methods: SaveModified asks, SaveDocument
 * writes to the known path, and SaveDocumentAs finds a path first. Their bool result tells the
 * caller whether it may go on, so a cancelled dialog or a failed write also stops a close. Window
 * sizes live in a static map keyed by the document's template id, which resizeEvent fills and
 * InitialSize reads.
 */
#include "platform/ui/DocFrame.h"

#include "platform/Interaction.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"
#include "platform/ui/DocumentHost.h"
#include "platform/ui/HelpContext.h"
#include "platform/ui/Icons.h"
#include "platform/ui/PersistOpenDlg.h"
#include "platform/ui/QtText.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QResizeEvent>

#include <map>

namespace tarnex::ui {

namespace {

// The size of the last window of each kind, for the next one of the kind.
std::map<int, QSize>& KeptSizes()
{
    static std::map<int, QSize> sizes;
    return sizes;
}

// Set while the main window arranges its windows.
bool& Arranging()
{
    static bool arranging = false;
    return arranging;
}

} // namespace

void CDocFrame::ArrangeWithoutKeeping(const std::function<void()>& arrange)
{
    // The earlier value is put back rather than false, so an arrangement run inside another does
    // not end the outer one's protection.
    const bool was = Arranging();
    Arranging() = true;
    arrange();
    Arranging() = was;
}

CDocFrame::CDocFrame(CDocumentBase& document, IDocumentHost& host, bool allowMaximize, QWidget* parent)
    : CSnapWnd(allowMaximize, parent), document_(document), host_(host)
{
    // Qt deletes the frame itself once a close is accepted, so a frame must be created with new
    // and not be used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    SetHelpContext(*this, document.TemplateId());
    // The program's picture until a kind gives its own.
    setWindowIcon(Icon("org.tarnex.Tarnex"));
    // The listener captures this, so it must not outlive the frame; the destructor resets the
    // subscription before anything else.
    subscription_ = document_.Listen([this](const CDocChange& change) { OnDocumentChanged(change); });
    commands_.Add(kIdFileClose, CString(u"&Close"), "window-close", [this] { close(); });
    commands_.Add(
        kIdFileSave, CString(u"&Save\tCtrl+S"), "document-save", [this] { SaveDocument(); },
        [this] { return document_.CanSave(); });
    commands_.Add(
        kIdFileSaveAs, CString(u"Save &As..."), "document-save-as", [this] { SaveDocumentAs(); },
        [this] { return document_.CanSave(); });
    commands_.Add(
        kIdFilePrint, CString(u"&Print...\tCtrl+P"), "document-print", [this] { Print(); },
        [this] { return CanPrint(); });
    commands_.Add(
        kIdFilePrintPreview, CString(u"Print Pre&view"), "document-print-preview", [this] { PrintPreview(); },
        [this] { return CanPrint(); });
    commands_.Add(kIdEmailFile, CString(u"&Email File..."), "mail-send", [this] { Email(); });
    UpdateTitle();
}

CDocFrame::~CDocFrame()
{
    // Listening stops first, so a change reported while the view is being torn down does not reach
    // a frame that is partly destroyed.
    subscription_.Reset();
    // The view goes while the frame and the document it shows are still whole; the host lets the
    // document go only after the frame.
    delete widget();
}

void CDocFrame::SetView(QWidget* view, ICommandTarget* target, QWidget* body)
{
    // The view is remembered apart from the frame's widget, because with a body the widget is the
    // body. The destructor deletes the widget, so the view must sit inside the body to go with it.
    view_ = view;
    viewTarget_ = target;
    setWidget(body ? body : view);
}

std::vector<ICommandTarget*> CDocFrame::CommandChain()
{
    // Built anew on each call, so a later SetView takes effect at once. A view without a command
    // target is left out, and the document then comes first.
    std::vector<ICommandTarget*> chain;
    if (viewTarget_)
        chain.push_back(viewTarget_);
    chain.push_back(&document_);
    chain.push_back(this);
    return chain;
}

bool CDocFrame::RunCommand(int id)
{
    const CRoutedCommand routed = RouteCommand(CommandChain(), id);
    // The route is tested before its target is used; an id nobody answers gives false without
    // touching Target.
    return routed && routed.Target->Commands().Run(id);
}

QSize CDocFrame::InitialSize() const
{
    // The kept size wins over DefaultSize even if a derived frame has its own default. The map is
    // static, so it is empty again at the next program start.
    const auto kept = KeptSizes().find(document_.TemplateId());
    return kept != KeptSizes().end() ? kept->second : DefaultSize();
}

void CDocFrame::UpdateTitle()
{
    // A modified document titled "Plan" shows as "Plan*", and an untitled one as "Untitled*".
    CString title = document_.Title();
    if (title.IsEmpty())
        title = CString(u"Untitled");
    if (document_.IsModified())
        title += u'*';
    setWindowTitle(Q(title));
}

void CDocFrame::OnDocumentChanged(const CDocChange& change)
{
    // The title depends on the modified flag and the title, so other kinds of change are passed
    // over.
    if (change.What == CDocumentBase::kChangeModified || change.What == CDocumentBase::kChangePath)
        UpdateTitle();
}

void CDocFrame::ShowStatusMessage(int status, const CString& path)
{
    // A status without text in the string table falls back to a general sentence, so the message
    // still says something above the path.
    const std::string_view known = StringTableText(status);
    const CString text = known.empty() ? CString(u"The file could not be written.") : CString(known);
    host_.Interaction().ShowMessage(text + CString(u"\n") + path, MessageKind::error);
}

bool CDocFrame::SaveDocument()
{
    // Asked here as well as in the command's enabling test, because SaveModified calls this
    // directly.
    if (!document_.CanSave())
        return false;
    if (document_.Path().IsEmpty())
        return SaveDocumentAs();
    const int status = document_.Save(document_.Path());
    if (status == kStatusSuccess)
        return true;
    ShowStatusMessage(status, document_.Path());
    return false;
}

bool CDocFrame::SaveDocumentAs()
{
    if (!document_.CanSave())
        return false;
    // The suggestion gets the kind's extension only when it has none: with ".rpt", "Plan" becomes
    // "Plan.rpt" while "Plan.txt" stays.
    CString suggested = document_.Path().IsEmpty() ? document_.Title() : FileNamePart(document_.Path());
    if (!saveAs_.Extension.IsEmpty() && !suggested.IsEmpty() && ExtensionPart(suggested).IsEmpty())
        suggested += saveAs_.Extension;
    CString path = ChooseSavePath(suggested);
    if (path.IsEmpty())
        return false;
    if (!saveAs_.Extension.IsEmpty() && ExtensionPart(FileNamePart(path)).IsEmpty())
        path += saveAs_.Extension;
    const int status = document_.Save(path);
    if (status != kStatusSuccess) {
        ShowStatusMessage(status, path);
        return false;
    }
    // The folder is stored only after a successful save, so a failed one does not move where the
    // next dialog starts.
    if (saveAs_.StoreFolder)
        saveAs_.StoreFolder(FolderPart(path));
    return true;
}

CString CDocFrame::ChooseSavePath(const CString& suggested)
{
    // Qt separates filters with ";;": "Report (*.rpt)" becomes "Report (*.rpt);;All Files (*)",
    // and an empty filter leaves just the last part.
    CString filter = saveAs_.Filter;
    if (!filter.IsEmpty())
        filter += u";;";
    filter += u"All Files (*)";
    CPersistOpenDlg dialog(false, saveAs_.Extension, suggested, filter, this);
    // The folder of the document's present file comes first; the kind's stored folder serves only
    // a document without a path.
    QString folder = document_.Path().IsEmpty() ? QString() : QFileInfo(Q(document_.Path())).absolutePath();
    if (folder.isEmpty() && saveAs_.Folder)
        folder = Q(saveAs_.Folder());
    dialog.SetInitialFolder(C(folder));
    if (!suggested.IsEmpty())
        dialog.selectFile(Q(suggested));
    if (dialog.DoModal() != QDialog::Accepted)
        return {};
    const std::vector<CString> chosen = dialog.ChosenFiles();
    return chosen.empty() ? CString() : chosen.front();
}

bool CDocFrame::SaveModified()
{
    if (!document_.IsModified())
        return true;
    CString title = document_.Title();
    if (title.IsEmpty())
        title = CString(u"Untitled");
    switch (
        host_.Interaction().AskYesNoCancel(CString::Formatted(CString(u"Save changes to %s?"), title), Answer::yes)) {
    case Answer::yes:
        // Yes lets the caller go on only if the save worked; cancelling the Save As dialog it may
        // open counts as a refusal too.
        return SaveDocument();
    case Answer::no:
        return true;
    case Answer::cancel:
        break;
    }
    return false;
}

void CDocFrame::CloseWithoutAsking()
{
    // Must be set before close(), whose closeEvent would otherwise ask about a modified document.
    closeAsked_ = true;
    close();
}

void CDocFrame::closeEvent(QCloseEvent* event)
{
    // The flag is tested first, so the question is skipped once it has been settled. Ignoring the
    // event keeps the window open, and the flag stays false so that the next attempt asks again.
    if (!closeAsked_ && !SaveModified()) {
        event->ignore();
        return;
    }
    closeAsked_ = true;
    closing_ = true;
    CSnapWnd::closeEvent(event);
}

void CDocFrame::resizeEvent(QResizeEvent* event)
{
    CSnapWnd::resizeEvent(event);
    // Only a normal size of a visible window is worth keeping: a maximized or minimized one, or
    // one given by an arrangement, would make a poor start for the next window of the kind.
    if (isVisible() && !isMaximized() && !isMinimized() && event->size().isValid() && !Arranging())
        KeptSizes()[document_.TemplateId()] = event->size();
}

bool CDocFrame::PrintTo(QPrinter& printer)
{
    (void)printer;
    return false;
}

void CDocFrame::Print()
{
    if (!CanPrint())
        return;
    // Comes before the dialog and the page count, since both work from the printer as it is set up
    // here and orientation can alter the number of pages.
    if (const auto kind = PrintKind())
        host_.PreparePrint(*kind);
    QPrinter& printer = host_.Printer();
    QPrintDialog dialog(&printer, this);
    if (const std::vector<QWidget*> options = PrintOptions(); !options.empty())
        dialog.setOptionTabs(QList<QWidget*>(options.begin(), options.end()));
    // A count of 5 offers pages 1 to 5; a count of 0 leaves the dialog without a page range.
    if (const int pages = PrintPageCount(printer); pages > 0) {
        dialog.setMinMax(1, pages);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    }
    // Cancel leaves before PrintDone, so the host is not told of a printing that did not happen.
    if (dialog.exec() != QDialog::Accepted)
        return;
    PrintTo(printer);
    if (const auto kind = PrintKind())
        host_.PrintDone(*kind);
}

void CDocFrame::PrintPreview()
{
    if (!CanPrint())
        return;
    if (const auto kind = PrintKind())
        host_.PreparePrint(*kind);
    QPrintPreviewDialog preview(&host_.Printer(), this);
    // The preview asks for painting whenever it needs its pages again, so PrintTo may run several
    // times for one preview and must be repeatable.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) { PrintTo(*printer); });
    preview.exec();
}

void CDocFrame::Email()
{
    // A document saved nowhere has nothing to attach, and nothing is sent.
    if (!SaveModified())
        return;
    // Read after the question, so that a path just chosen in Save As can count. Answering No also
    // comes this far.
    const std::vector<CString> files = document_.MailFiles();
    if (!files.empty())
        host_.Mail(files);
}

} // namespace tarnex::ui
