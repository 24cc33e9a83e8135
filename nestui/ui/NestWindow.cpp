/*
 * Opens nest windows, either for a file or for a new numbered nest. Both ways make a document with
 * its own services, load or name it, and only then build the frame and hand both to the host, so a
 * failed load leaves no window to remove. The frame shown last is remembered for LastNestWindow.
 */
#include "nestui/ui/NestWindow.h"

#include "nest/NestServices.h"
#include "nestui/NestDocument.h"
#include "nestui/ui/NestFrame.h"
#include "platform/Interaction.h"
#include "platform/StatusCodes.h"
#include "platform/ui/DocumentHost.h"

#include <QPointer>

#include <memory>

namespace tarnex::nestui::ui {
namespace {

// QPointer becomes null by itself when the frame is destroyed, so a closed window leaves no
// dangling pointer here.
QPointer<CNestFrame>& LastNest()
{
    static QPointer<CNestFrame> last;
    return last;
}

std::unique_ptr<CNestDocument> MakeDocument(tarnex::ui::IDocumentHost& host,
                                            const tarnex::nest::CNestServices& services, CConfigData& config, bool grid)
{
    // Works on a copy, so that the host's interaction can be put in without changing the caller's
    // record.
    tarnex::nest::CNestServices own = services;
    own.Interaction = &host.Interaction();
    auto document = std::make_unique<CNestDocument>(own, grid);
    document->SetProcessLoader(std::make_unique<tarnex::nest::CLibraryProcessSlots>(config, &host.Interaction()));
    return document;
}

void Show(tarnex::ui::IDocumentHost& host, std::unique_ptr<CNestDocument> document)
{
    // The reference is taken before the move, since the unique_ptr can no longer be relied on
    // after it.
    CNestDocument& doc = *document;
    auto* frame = new CNestFrame(doc, host);
    host.AddDocument(std::move(document), frame);
    LastNest() = frame;
}

} // namespace

bool OpenNestWindow(tarnex::ui::IDocumentHost& host, const tarnex::nest::CNestServices& services, CConfigData& config,
                    const CString& path, bool grid)
{
    std::unique_ptr<CNestDocument> document = MakeDocument(host, services, config, grid);
    const int status = document->Load(path);
    if (status != kStatusSuccess) {
        host.Interaction().ShowMessage(StatusText(status) + CString(u" [") + path + CString(u"]"),
                                       MessageKind::warning);
        return false;
    }
    Show(host, std::move(document));
    return true;
}

bool NewNestWindow(tarnex::ui::IDocumentHost& host, const tarnex::nest::CNestServices& services, CConfigData& config,
                   bool grid)
{
    // The two counters are separate and last as long as the program; a closed window's number is
    // not used again. Two nests, a grid nest and another nest become Nest1, Nest2, GridNest1 and
    // Nest3.
    static int count = 0, gridCount = 0;
    std::unique_ptr<CNestDocument> document = MakeDocument(host, services, config, grid);
    document->InitNew(grid ? CString::Formatted(u"GridNest%i", ++gridCount) : CString::Formatted(u"Nest%i", ++count));
    Show(host, std::move(document));
    return true;
}

CNestFrame* LastNestWindow() { return LastNest().data(); }

} // namespace tarnex::nestui::ui
