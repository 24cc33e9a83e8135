/*
 * Shows text and XML reports in document windows and prints them. The two open functions load a
 * document, build a frame on a reference to it and hand both to the host; the frame makes the
 * view, which takes its text or page from the document. Both frames put the orientation of the
 * last print into the same setting. At the end, an adapter lets the code that writes reports close
 * and reopen them through the host.
 */
#include "app/ui/ReportViewers.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "platform/Interaction.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"
#include "platform/ui/DocumentHost.h"
#include "platform/ui/Icons.h"
#include "platform/ui/QtText.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QMdiArea>
#include <QPageLayout>
#include <QPlainTextDocumentLayout>
#include <QPrinter>
#include <QTextDocument>
#include <QUrl>

#include <memory>

namespace tarnex::app {

namespace {

// A first size that the document area shows whole, when the window is in one.
QSize WithinArea(const QMdiSubWindow& frame, QSize size)
{
    // Without an area the size passes unchanged, and a viewport of 100 pixels or less either way
    // is ignored, so a tiny area cannot shrink the window to nothing. A viewport of 1000 × 450
    // turns 720 × 540 into 720 × 450.
    if (const QMdiArea* area = frame.mdiArea())
        if (const QSize room = area->viewport()->size(); room.width() > 100 && room.height() > 100)
            size = size.boundedTo(room);
    return size;
}

bool IsLandscape(const QPrinter& printer) { return printer.pageLayout().orientation() == QPageLayout::Landscape; }

// The orientation the report printed in, for the next report of either kind.
void RememberOrientation(CLaserReg& settings, const QPrinter& printer)
{
    settings.ReportLandscape = IsLandscape(printer) ? 1 : 0;
}

tarnex::ui::CSaveAsSpec ReportSaveAs(CLaserReg& settings, const CConfigData& config)
{
    tarnex::ui::CSaveAsSpec spec;
    spec.Filter = u"Report (*.rpt)";
    spec.Extension = u".rpt";
    // Both callbacks hold references, so the settings and the configuration must outlive the spec.
    // The folder is read at each call and so follows later changes.
    spec.Folder = [&settings] { return settings.CncFilePath; };
    spec.StoreFolder = [&settings, &config](const CString& folder) { settings.SetCncFilePath(folder, config); };
    return spec;
}

} // namespace

QString ReportFontFamily()
{
    const QStringList installed = QFontDatabase::families();
    // The order is the preference: with only "FreeMono" and "DejaVu Sans Mono" installed, the
    // latter is returned. Case is ignored in the comparison.
    for (const char* family :
         {"Lucida Console", "DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono", "Ubuntu Mono", "FreeMono"}) {
        const QString name = QString::fromLatin1(family);
        if (installed.contains(name, Qt::CaseInsensitive))
            return name;
    }
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

CReportView::CReportView(CTextReportDocument& document, QWidget* parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("CReportView"));
    QTextDocument& text = document.Text();
    // The view lays the document out line by line, as a plain text needs.
    if (!qobject_cast<QPlainTextDocumentLayout*>(text.documentLayout()))
        text.setDocumentLayout(new QPlainTextDocumentLayout(&text));
    // QPlainTextEdit refuses a document without a plain text layout, so the check above must come
    // first. The view edits the report's own QTextDocument, not a copy, and does not own it.
    setDocument(&text);
    QFont font(ReportFontFamily());
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(12);
    setFont(font);
    text.setDefaultFont(font);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Lines are measured alike, so the view need not lay out every line to scroll.
    setCenterOnScroll(false);

    tarnex::ui::AddTextEditCommands(commands_, *this, find_, nullptr);
}

CReportFrame::CReportFrame(CTextReportDocument& document, tarnex::ui::IDocumentHost& host, CLaserReg& settings,
                           const CConfigData& config, QWidget* parent)
    : CDocFrame(document, host, config.AllowWindowMaximize != 0, parent), report_(document), settings_(settings)
{
    setObjectName(QStringLiteral("CReportFrame"));
    setWindowIcon(tarnex::ui::Icon("text-x-generic"));
    view_ = new CReportView(document, this);
    // The view is passed twice because it is also an ICommandTarget; the HTML view is not one, so
    // its frame passes it once.
    SetView(view_, view_);
    SetSaveAs(ReportSaveAs(settings, config));
}

QSize CReportFrame::DefaultSize() const { return WithinArea(*this, {720, 540}); }

// The child view is destroyed only later, by the base class, so it still exists in this body.
// Given null, QPlainTextEdit makes itself an empty document to hold on to.
CReportFrame::~CReportFrame()
{
    // The document may go before the view's own end; the view lets go of its text first.
    view_->setDocument(nullptr);
}

bool CReportFrame::PrintTo(QPrinter& printer)
{
    const bool printed = report_.Print(printer, ReportFontFamily());
    // Read from the printer after printing and stored whether or not Print succeeded.
    RememberOrientation(settings_, printer);
    return printed;
}

CHtmlReportView::CHtmlReportView(const CXmlReportDocument& document, QWidget* parent)
    : QTextBrowser(parent), report_(document)
{
    setObjectName(QStringLiteral("CHtmlReportView"));
    // A link in a report opens nothing inside the viewer.
    setOpenLinks(false);
    ShowPage();
}

void CHtmlReportView::ShowPage()
{
    const CXmlReportPage& page = report_.Page();
    // Pictures that the page names are found beside the report.
    const QFileInfo report(Q(report_.Path()));
    setSearchPaths({report.absolutePath()});
    // The closing slash marks the path as a folder. For a report in "/nc/jobs", "logo.png"
    // resolves to "/nc/jobs/logo.png"; without the slash it would become "/nc/logo.png".
    document()->setBaseUrl(QUrl::fromLocalFile(report.absolutePath() + QLatin1Char('/')));
    // A page that is not HTML goes through setPlainText, so the angle brackets of raw XML are
    // shown instead of being read as tags.
    if (page.Html) {
        setHtml(page.Text);
    } else {
        QFont font(ReportFontFamily());
        font.setStyleHint(QFont::TypeWriter);
        font.setPixelSize(12);
        document()->setDefaultFont(font);
        setPlainText(page.Text);
    }
}

CHtmlReportFrame::CHtmlReportFrame(CXmlReportDocument& document, tarnex::ui::IDocumentHost& host, CLaserReg& settings,
                                   const CConfigData& config, QWidget* parent)
    : CDocFrame(document, host, config.AllowWindowMaximize != 0, parent), settings_(settings)
{
    setObjectName(QStringLiteral("CHtmlReportFrame"));
    setWindowIcon(tarnex::ui::Icon("text-html"));
    view_ = new CHtmlReportView(document, this);
    SetView(view_);
}

QSize CHtmlReportFrame::DefaultSize() const { return WithinArea(*this, {600, 500}); }

bool CHtmlReportFrame::PrintTo(QPrinter& printer)
{
    // QTextDocument::print gives no result, so the return value here says nothing about the
    // printer.
    view_->document()->print(&printer);
    RememberOrientation(settings_, printer);
    return true;
}

bool OpenTextReport(tarnex::ui::IDocumentHost& host, CLaserReg& settings, const CConfigData& config,
                    const CString& path)
{
    auto document = std::make_unique<CTextReportDocument>(&host.Interaction());
    const int status = document->Load(path);
    if (status != kStatusSuccess) {
        // A status without a text of its own gets the general sentence; the path follows on a
        // second line. No frame exists yet, so the unique_ptr frees the document on return.
        const std::string_view text = StringTableText(status);
        host.Interaction().ShowMessage(CString(text.empty() ? std::string_view("Unable to open the file.") : text) +
                                           u"\n" + path,
                                       MessageKind::error);
        return false;
    }
    // The frame must be built before the move below, which leaves the pointer null.
    auto* frame = new CReportFrame(*document, host, settings, config);
    host.AddDocument(std::move(document), frame);
    return true;
}

bool OpenXmlReport(tarnex::ui::IDocumentHost& host, CLaserReg& settings, const CConfigData& config, const CString& path)
{
    auto document = std::make_unique<CXmlReportDocument>();
    // Loading comes before the frame, since the view's constructor already asks the document for
    // its page.
    document->Load(path);
    auto* frame = new CHtmlReportFrame(*document, host, settings, config);
    host.AddDocument(std::move(document), frame);
    return true;
}

bool CHostReportDocuments::CloseDocument(const CString& path)
{
    // False means that no window shows the path. True means that one was found and told to close,
    // so the caller can tell which reports to open again.
    if (!host_.FindDocument(path))
        return false;
    host_.CloseDocument(path);
    return true;
}

void CHostReportDocuments::OpenDocument(const CString& path) { host_.OpenDocumentFile(path); }

void CHostReportDocuments::OpenExternal(const CString& path) { host_.OpenWithShell(path); }

} // namespace tarnex::app
