/*
 * Loads a part document, builds a frame on it and hands both to the host, which takes over the
 * document. The frame is also remembered in a QPointer, so LastPartWindow turns null by itself
 * once the window is destroyed.
 */
#include "partedit/editor/ui/PartWindow.h"

#include "partedit/editor/PartDocument.h"
#include "partedit/editor/ui/PartFrame.h"
#include "platform/Interaction.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"
#include "platform/ui/DocumentHost.h"

#include <QPointer>

#include <memory>

namespace tarnex::partedit {

namespace {

QPointer<CPartFrame>& Last()
{
    static QPointer<CPartFrame> last;
    return last;
}

} // namespace

bool OpenPartWindow(ui::IDocumentHost& host, const tarnex::part::CPartServices& services, const CConfigData& config,
                    CLaserReg& settings, const CString& path)
{
    // Owned here until the load succeeds, so the early return destroys the document before a frame
    // exists.
    auto document = std::make_unique<CPartDocument>(services);
    const int status = document->Load(path);
    if (status != kStatusSuccess) {
        const std::string_view text = StringTableText(status);
        // Opening several files, the user must see which one failed.
        host.Interaction().ShowMessage((text.empty() ? CString(u"Error occured reading part file") : CString(text)) +
                                           CString(u"\n") + path,
                                       MessageKind::warning);
        return false;
    }
    CPartDocument& doc = *document;
    auto* frame = new CPartFrame(doc, host, config, settings);
    // Ownership moves only now, because the frame was built on the document through the reference.
    host.AddDocument(std::move(document), frame);
    frame->InitialUpdate();
    Last() = frame;
    return true;
}

CPartFrame* LastPartWindow() { return Last().data(); }

} // namespace tarnex::partedit
