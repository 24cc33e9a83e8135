#include "app/ui/WindowKinds.h"

#include "app/ReportDocuments.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ReportViewers.h"
#include "program/ProgramObjects.h"

namespace tarnex::app {

void RegisterWindowKinds(CMainFrame& frame, program::CProgramObjects& objects)
{
    // Each kind of window adds its block here: a template id, how its window opens a file
    // (frame.Files().RegisterOpener) and, when it can start empty, how it makes a new document
    // (frame.Files().RegisterNew); the frame is handed to frame.AddDocument with its document.

    // Text report (194) and XML report (419).
    frame.Files().RegisterOpener(CTextReportDocument::kTemplateId, [&frame, &objects](const CString& path) {
        return OpenTextReport(frame, objects.Settings(), objects.Config(), path);
    });
    frame.Files().RegisterOpener(CXmlReportDocument::kTemplateId, [&frame, &objects](const CString& path) {
        return OpenXmlReport(frame, objects.Settings(), objects.Config(), path);
    });
}

} // namespace tarnex::app
