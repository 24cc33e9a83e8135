/*
 * Opens lead documents in windows, read from a file or newly made, and remembers the window made
 * last. Both ways build the document first and then share one step that makes the frame and hands
 * it to the host with the document, so a file that does not load adds nothing to the host.
 */
#include "partedit/leads/ui/LeadWindow.h"

#include "partedit/leads/ui/LeadInFrame.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"
#include "platform/ui/DocumentHost.h"

#include <QPointer>

#include <memory>

namespace tarnex::partedit {

namespace {

QPointer<CLeadInFrame>& Last()
{
    static QPointer<CLeadInFrame> last;
    return last;
}

void Show(ui::IDocumentHost& host, std::unique_ptr<CLeadInDoc> document, const CConfigData& config, CLaserReg& settings)
{
    // Taken before the move below empties the pointer; the frame refers to the same object that
    // the host then receives.
    CLeadInDoc& doc = *document;
    auto* frame = new CLeadInFrame(doc, host, config, settings);
    host.AddDocument(std::move(document), frame);
    frame->InitialUpdate();
    Last() = frame;
}

} // namespace

bool OpenLeadWindow(ui::IDocumentHost& host, const CConfigData& config, CLaserReg& settings, const CString& path)
{
    // The kind of the file is what the file says, not its extension.
    auto document =
        std::make_unique<CLeadInDoc>(ExtensionPart(path).CompareNoCase(CString(u".ldt")) != 0, host.Inches());
    const int status = document->Load(path);
    if (status != kStatusSuccess) {
        const std::string_view text = StringTableText(status);
        host.Interaction().ShowMessage((text.empty() ? CString(u"Error occured reading lead in file") : CString(text)) +
                                           CString(u"\n") + path,
                                       MessageKind::warning);
        return false;
    }
    Show(host, std::move(document), config, settings);
    return true;
}

bool NewLeadWindow(ui::IDocumentHost& host, const CConfigData& config, CLaserReg& settings, bool leadIn)
{
    // Counted per kind for the life of the process: a lead-in, a lead-out and another lead-in
    // become LeadIn1, LeadOut1 and LeadIn2.
    static int leadIns = 0, leadOuts = 0;
    auto document = std::make_unique<CLeadInDoc>(leadIn, host.Inches());
    document->SetTitle(CString::Formatted(leadIn ? u"LeadIn%i" : u"LeadOut%i", leadIn ? ++leadIns : ++leadOuts));
    Show(host, std::move(document), config, settings);
    return true;
}

CLeadInFrame* LastLeadWindow() { return Last().data(); }

} // namespace tarnex::partedit
