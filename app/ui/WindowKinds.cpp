#include "app/ui/WindowKinds.h"

#include "app/DocTemplates.h"
#include "app/ReportDocuments.h"
#include "app/ui/ComboToolBar.h"
#include "app/ui/MainFrame.h"
#include "app/ui/SinglePartSave.h"
#include "app/ui/ReportViewers.h"
#include "cad/CadDocument.h"
#include "cad/ui/CadImpSel.h"
#include "cad/ui/CadWindows.h"
#include "cad/ui/ExportDlg.h"
#include "cad/ui/ShapeEdit.h"
#include "config/LaserReg.h"
#include "config/ui/CustomSetup.h"
#include "config/ui/RepoSettings.h"
#include "nc/editor/ColorNCDoc.h"
#include "nc/ui/NcWindows.h"
#include "nc/writer/CncWriter.h"
#include "nc/writer/NcPlotRunTimes.h"
#include "nc/writer/NcSequencingService.h"
#include "nest/NestServices.h"
#include "nestui/GroupDocument.h"
#include "nestui/NestDocument.h"
#include "nestui/ui/AlignHolesFrame.h"
#include "nestui/ui/FixtureFrame.h"
#include "nestui/ui/GroupFrame.h"
#include "nestui/ui/NestGraphFrame.h"
#include "nestui/ui/NestGraphView.h"
#include "nestui/ui/NestOutput.h"
#include "nestui/ui/NestWindow.h"
#include "part/ui/EditTextDialog.h"
#include "partedit/dialogs/ui/PartNumParams.h"
#include "partedit/dialogs/ui/SelLeadIn.h"
#include "partedit/editor/PartDocument.h"
#include "partedit/leads/LeadInDoc.h"
#include "partedit/leads/ui/LeadWindow.h"
#include "partedit/editor/ui/PartNumberCheck.h"
#include "partedit/editor/ui/PartOutsideServices.h"
#include "partedit/editor/ui/PartWindow.h"
#include "partedit/editor/ui/TabEditProvider.h"
#include "partedit/sequencing/NestSequencingService.h"
#include "process/editor/ProcPrmDocument.h"
#include "process/editor/ui/ProcPrmFrame.h"
#include "process/editor/ui/RV70ProcPrmFrame.h"
#include "program/ProgramObjects.h"
#include "program/ProgramCadServices.h"

#include <QAction>
#include <QMenuBar>

namespace tarnex::app {

void RegisterWindowKinds(CMainFrame& frame, program::CProgramObjects& objects)
{
    // Each kind of window adds its block here: a template id, how its window opens a file
    // (frame.Files().RegisterOpener) and, when it can start empty, how it makes a new document
    // (frame.Files().RegisterNew); the frame is handed to frame.AddDocument with its document.

    // The configuration's lead-file Browse opens the custom lead chooser with its preview.
    tarnex::ui::ProgramLeadChooser() = [&objects](QWidget* owner, const CString& current,
                                                  bool leadOut) -> std::optional<CString> {
        CString name = current;
        if (!tarnex::ui::ChooseLeadFile(objects.Settings(), name, !leadOut, objects.Settings().ViewInch != 0, owner))
            return std::nullopt;
        return name;
    };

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
    // The part window's Create NC writes through the NC writer; its program and drawing open in
    // the windows registered for their kinds.
    {
        static std::unique_ptr<nest::CLibraryProcessSlots> partProcesses;
        partProcesses = std::make_unique<nest::CLibraryProcessSlots>(objects.Config(), &frame.Interaction());
        partedit::CPartOutsideServices& outside = partedit::PartOutsideServices();
        outside.Nest.Config = &objects.Config();
        outside.Nest.Settings = &objects.Settings();
        outside.Nest.PartServices = &objects.PartServices();
        outside.Nest.Sequencing = &sequencing::NestSequencingService();
        outside.Nest.Processes = partProcesses.get();
        outside.MakeWriter = [&objects](IInteraction& interaction) -> std::unique_ptr<nest::INcProgramWriter> {
            nc::CNcWriterServices services;
            services.Config = &objects.Config();
            services.Settings = &objects.Settings();
            services.Interaction = &interaction;
            services.Sequencing = &nc::NcSequencingService();
            services.RunTimes = &nc::NcPlotRunTimeReader();
            static partedit::CWindowedPartNumberCheck partNumbers;
            services.PartNumbers = &partNumbers;
            return std::make_unique<CCncWriter>(services);
        };
        outside.Opens = [&frame](const CString& path) {
            const int index = FindTemplateForFile(path);
            return index >= 0 && frame.Files().IsRegistered(DocTemplates()[size_t(index)].ResourceId);
        };
        // The program's name and options in the single part's save dialog.
        outside.ChooseProgramPath = [&frame, &objects](QWidget* parent, const CString& proposed) {
            return ChooseSinglePartProgram(parent, objects.Settings(), objects.Config(), frame.Interaction(),
                                           !frame.Inches(), proposed);
        };
    }

    // A tab clicked in the part window is edited in the tab dialog, in the units the window shows.
    static std::unique_ptr<partedit::CWindowedTabEdit> tabEdit;
    tabEdit = std::make_unique<partedit::CWindowedTabEdit>(objects.Config(), objects.Settings(),
                                                           [&frame] { return frame.Inches(); });
    objects.PartServices().TabEdit = tabEdit.get();
    // Customize renames the setup-note fields in the custom setup dialog.
    partedit::PartOutsideServices().CustomizeSetup = [&objects](QWidget* parent) {
        config::ui::CCustomSetup dialog(objects.Settings(), parent);
        return dialog.DoModal() == ui::kIdOk;
    };
    // The layout window's move and turn commands step by the main toolbar's nudge distance.
    nestui::ui::CNestGraphView::DefaultMoveStep() = [&frame] {
        return frame.ToolBar() ? frame.ToolBar()->GetNudgeDistance() : 0.0;
    };

    // The part-number counter of an etched text is edited in its own dialog.
    ui::CEditText::DefaultPartNumberEditor() = [](CTextEtchData& etch, QWidget* parent) {
        return ui::EditPartNumberParameters(etch, parent);
    };

    // Custom lead-in (117) and lead-out (408) files open in the lead window; File New makes
    // either.
    for (const bool leadIn : {true, false}) {
        const int kind = leadIn ? partedit::kLeadInTemplateId : partedit::kLeadOutTemplateId;
        frame.Files().RegisterOpener(kind, [&frame, &objects](const CString& path) {
            return partedit::OpenLeadWindow(frame, objects.Config(), objects.Settings(), path);
        });
        frame.Files().RegisterNew(kind, [&frame, &objects, leadIn] {
            return partedit::NewLeadWindow(frame, objects.Config(), objects.Settings(), leadIn);
        });
    }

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
    // While it runs, the main window offers only its View and Help menus.
    holes->LimitMenus = [&frame](bool limited) {
        for (QAction* menu : frame.menuBar()->actions()) {
            const QString title = menu->text();
            menu->setVisible(!limited || title == QStringLiteral("&View") || title == QStringLiteral("&Help"));
        }
    };
    // The nest's part-number counters are checked in the verify dialog before its program is written.
    static partedit::CWindowedPartNumberCheck nestPartNumbers(&frame);
    nestui::ui::SetNestOutputServices({&frame.Reports(), holes, &nestPartNumbers});
    frame.Files().RegisterOpener(nestui::kNestTemplateId, [&frame, &objects, nestServices](const CString& path) {
        return nestui::ui::OpenNestWindow(frame, nestServices(), objects.Config(), path);
    });
    frame.Files().RegisterNew(nestui::kNestTemplateId, [&frame, &objects, nestServices] {
        return nestui::ui::NewNestWindow(frame, nestServices(), objects.Config());
    });
    frame.Commands().Add(CMainFrame::kIdNewNest, CString(), "",
                         [&frame] { frame.Files().New(nestui::kNestTemplateId); });
    // Grid nest (360): the same window with the grid pages; New Grid Nest makes an empty one.
    frame.Files().RegisterOpener(nestui::kGridNestTemplateId, [&frame, &objects, nestServices](const CString& path) {
        return nestui::ui::OpenNestWindow(frame, nestServices(), objects.Config(), path, true);
    });
    frame.Files().RegisterNew(nestui::kGridNestTemplateId, [&frame, &objects, nestServices] {
        return nestui::ui::NewNestWindow(frame, nestServices(), objects.Config(), true);
    });
    frame.Commands().Add(CMainFrame::kIdNewGridNest, CString(), "",
                         [&frame] { frame.Files().New(nestui::kGridNestTemplateId); });

    // Group (113): a ".grp" file opens in the group editor; File New makes an empty group.
    frame.Files().RegisterOpener(nestui::kGroupTemplateId, [&frame, nestServices](const CString& path) {
        return nestui::ui::OpenGroupWindow(frame, nestServices(), path);
    });
    frame.Files().RegisterNew(nestui::kGroupTemplateId,
                              [&frame, nestServices] { return nestui::ui::NewGroupWindow(frame, nestServices()); });
    // The layout window's "Create Structured Group" opens the new group in the group editor.
    nestui::ui::CGraphWindowDialogs::StructuredGroupOpener() =
        [nestServices](tarnex::ui::IDocumentHost& host, const std::vector<nestui::CGroupMember>& members) {
            nestui::ui::NewStructuredGroupWindow(host, nestServices(), members);
        };

    // Fixture nest (422): a ".fxt" file opens in the fixture window; New Fixture Nest makes one
    // from the templates read at the start.
    frame.Files().RegisterOpener(nestui::kFixtureTemplateId, [&frame, &objects, nestServices](const CString& path) {
        return nestui::ui::OpenFixtureWindow(frame, nestServices(), objects.Config(), path);
    });
    frame.Files().RegisterNew(nestui::kFixtureTemplateId, [&frame, &objects, nestServices] {
        return nestui::ui::NewFixtureWindow(frame, nestServices(), objects.Config());
    });
    frame.Commands().Add(CMainFrame::kIdNewFixtureNest, CString(), "",
                         [&frame] { frame.Files().New(nestui::kFixtureTemplateId); });

    // Process library (151): a ".lib" file opens in the library window.
    frame.Files().RegisterOpener(process::kProcPrmTemplateId, [&frame, &objects](const CString& path) {
        return process::ui::OpenProcPrmWindow(frame, objects.Config(), path);
    });
    // RV70 material library (497): a ".libx" file opens in its own form.
    frame.Files().RegisterOpener(process::kRV70TemplateId, [&frame, &objects](const CString& path) {
        return process::ui::OpenRV70Window(frame, objects.Config(), path);
    });

    // Drawings: DXF (129), DWG (149) and IGES (164) open in the drawing window.
    const auto cadServices = [&objects] { return program::CadServicesOf(objects); };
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
        // Export CAD File asks for the drawing's name in the export dialog.
        return nc::ui::CNcWindowServices{frame, objects.Settings(), objects.Config(), [&frame](const CString& name) {
                                             cad::ui::CExportDlg dialog(name, CString(cad::ui::CExportDlg::kDxfFilter),
                                                                        &frame);
                                             return dialog.DoModal() == ui::kIdOk ? dialog.PathName() : CString();
                                         }};
    };
    frame.Files().RegisterOpener(nc::kNcProgramTemplateId, [ncServices](const CString& path) {
        return nc::ui::OpenNcEditor(ncServices(), path) != nullptr;
    });
    frame.Files().RegisterNew(nc::kNcProgramTemplateId,
                              [ncServices] { return nc::ui::NewNcEditor(ncServices()) != nullptr; });
    frame.UpdateCommandStates();
}

} // namespace tarnex::app
