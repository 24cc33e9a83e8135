#include "app/ui/WindowKinds.h"

#include "app/ReportDocuments.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ReportViewers.h"
#include "cad/CadDocument.h"
#include "cad/ui/CadImpSel.h"
#include "cad/ui/CadWindows.h"
#include "cad/ui/ShapeEdit.h"
#include "nc/editor/ColorNCDoc.h"
#include "nc/ui/NcWindows.h"
#include "nest/NestServices.h"
#include "nestui/NestDocument.h"
#include "nestui/ui/AlignHolesFrame.h"
#include "nestui/ui/NestOutput.h"
#include "nestui/ui/NestWindow.h"
#include "partedit/editor/ui/PartDocument.h"
#include "partedit/editor/ui/PartWindow.h"
#include "partedit/sequencing/NestSequencingService.h"
#include "process/editor/ProcPrmDocument.h"
#include "process/editor/ui/ProcPrmFrame.h"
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

    // Part (106): a part file opens in the part window.
    frame.Files().RegisterOpener(partedit::kPartTemplateId, [&frame, &objects](const CString& path) {
        return partedit::OpenPartWindow(frame, objects.PartServices(), objects.Config(), objects.Settings(), path);
    });

    // Nest (128): a nest file opens in the nest window; New Nest and File New make an empty one.
    const auto nestServices = [&objects] {
        nest::CNestServices services;
        services.Config = &objects.Config();
        services.Settings = &objects.Settings();
        services.PartServices = &objects.PartServices();
        services.Sequencing = &sequencing::NestSequencingService();
        return services;
    };
    // The probe holes are confirmed in the hole-alignment window.
    auto* holes = new nestui::ui::CWindowedHoleAlignment(frame, objects.Settings(), objects.Config(), &frame);
    nestui::ui::SetNestOutputServices({&frame.Reports(), holes});
    frame.Files().RegisterOpener(nestui::kNestTemplateId, [&frame, &objects, nestServices](const CString& path) {
        return nestui::ui::OpenNestWindow(frame, nestServices(), objects.Config(), path);
    });
    frame.Files().RegisterNew(nestui::kNestTemplateId, [&frame, &objects, nestServices] {
        return nestui::ui::NewNestWindow(frame, nestServices(), objects.Config());
    });
    frame.Commands().Add(CMainFrame::kIdNewNest, CString(), "",
                         [&frame] { frame.Files().New(nestui::kNestTemplateId); });

    // Process library (151): a ".lib" file opens in the library window.
    frame.Files().RegisterOpener(process::kProcPrmTemplateId, [&frame, &objects](const CString& path) {
        return process::ui::OpenProcPrmWindow(frame, objects.Config(), path);
    });

    // Drawings: DXF (129), DWG (149) and IGES (164) open in the drawing window.
    const auto cadServices = [&objects] {
        return cad::CCadServices{objects.Config(), objects.Settings(), objects.PartServices()};
    };
    for (int kind : {cad::kDxfTemplateId, cad::kDwgTemplateId, cad::kIgesTemplateId})
        frame.Files().RegisterOpener(kind, [&frame, cadServices, kind](const CString& path) {
            return cad::ui::OpenCadDrawing(frame, cadServices(), kind, path) != nullptr;
        });

    // Import CAD File: one drawing opens, several are converted in a batch.
    frame.Commands().Add(CMainFrame::kIdImportCad, CString(), "", [&frame, cadServices] {
        cad::ui::CCadImpSel chooser(cadServices(), frame.Interaction(), frame.Inches(), &frame);
        chooser.Run([&frame](const CString& path) { return frame.OpenDocumentFile(path); });
    });
    // Shape Library: the part written opens in its window.
    frame.Commands().Add(CMainFrame::kIdShapeLibrary, CString(), "", [&frame, cadServices] {
        cad::ui::CShapeEdit library(cadServices(), frame.Interaction(), frame.Inches(), &frame);
        library.CloseOpenPart = [&frame](const CString& path) {
            if (frame.FindDocument(path))
                frame.CloseDocument(path);
        };
        if (library.DoModal() == ui::kIdOk && !library.FilePath().IsEmpty())
            frame.OpenDocumentFile(library.FilePath());
    });
    // NC program (133): a ".cnc" program opens in the NC editor; File New makes an empty one. Its
    // plot windows (7104) have no file.
    const auto ncServices = [&frame, &objects] {
        return nc::ui::CNcWindowServices{frame, objects.Settings(), objects.Config(), {}};
    };
    frame.Files().RegisterOpener(nc::kNcProgramTemplateId, [ncServices](const CString& path) {
        return nc::ui::OpenNcEditor(ncServices(), path) != nullptr;
    });
    frame.Files().RegisterNew(nc::kNcProgramTemplateId,
                              [ncServices] { return nc::ui::NewNcEditor(ncServices()) != nullptr; });
    frame.UpdateCommandStates();
}

} // namespace tarnex::app
