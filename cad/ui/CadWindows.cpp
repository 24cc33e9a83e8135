/*
 * Loads a drawing into a new document, shows the reader's messages and, if the load succeeded,
 * gives the document to the host together with a new frame.
 */
#include "cad/ui/CadWindows.h"

#include "cad/CadDocument.h"
#include "cad/ui/CadFrame.h"
#include "config/LaserReg.h"
#include "platform/StatusCodes.h"
#include "platform/ui/DocumentHost.h"

#include <QApplication>

namespace tarnex::cad::ui {

CCadFrame* OpenCadDrawing(tarnex::ui::IDocumentHost& host, const CCadServices& services, int templateId,
                          const CString& path)
{
    auto document = std::make_unique<CCadDocument>(templateId, ReadOptions(services), services.Settings.CadUnits);
    int status = 0;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        status = document->Load(path);
        QApplication::restoreOverrideCursor();
    }
    // On failure the messages are shown as errors, and the unique_ptr frees the document on
    // return.
    if (status != kStatusSuccess) {
        for (const CString& message : document->LoadMessages())
            host.Interaction().ShowMessage(message, MessageKind::error);
        return nullptr;
    }
    for (const CString& message : document->LoadMessages())
        host.Interaction().ShowMessage(message, MessageKind::warning);
    // The frame is built from this reference before the document is moved, as the pointer is null
    // afterwards.
    CCadDocument& doc = *document;
    auto* frame = new CCadFrame(doc, host, services);
    host.AddDocument(std::move(document), frame);
    frame->InitialUpdate();
    return frame;
}

} // namespace tarnex::cad::ui
