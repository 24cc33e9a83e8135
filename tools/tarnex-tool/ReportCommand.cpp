// tarnex-tool report NEST.nst PROGRAM.cnc [--style text|csv|xml|pdf] [--config FILE.CFG]: the
// production report of a nest whose NC program is PROGRAM.cnc, from the distances and run times
// the plot of the program gives each sheet and each part, with the process libraries the program
// selects, beside the program or in the configured fixed folder. Without --style the configured
// style is written. A failure prints the status text and exits with 2.
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nest/Nest.h"
#include "nest/NestServices.h"
#include "nest/SheetOrder.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "platform/StringTable.h"
#include "program/ProgramObjects.h"
#include "tools/tarnex-tool/FileKinds.h"
#include "tools/tarnex-tool/ToolReports.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace tarnex::tool {

int ReportCommand(int argc, char** argv, program::CProgramObjects& program)
{
    if (argc < 4)
        return 1;
    int style = -1;
    CString configPath;
    for (int i = 4; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            return 1;
        const std::string value = argv[++i];
        if (option == "--style") {
            const char* names[] = {"text", "xml", "csv", "pdf"};
            for (int k = 0; k < 4; ++k)
                if (value == names[k])
                    style = k + 1;
            if (style < 0)
                return 1;
        } else if (option == "--config") {
            configPath = CString(value);
        } else {
            return 1;
        }
    }
    CConfigData& config = program.Config();
    if (!ReadCommandConfiguration(program, configPath.ToUtf8().c_str()))
        return 2;
    CHeadlessInteraction interaction([](const CString& kind, const CString& text) {
        std::fprintf(stderr, "%s: %s\n", kind.ToUtf8().c_str(), text.ToUtf8().c_str());
    });
    nest::CNestServices nestServices;
    nestServices.Config = &config;
    nestServices.Settings = &program.Settings();
    nestServices.PartServices = &program.PartServices();
    nestServices.Interaction = &interaction;

    const CString in(argv[2]), programPath(argv[3]);
    CNest nest(nestServices);
    const CFileResult result = nest.Load(in);
    if (!result) {
        std::fprintf(stderr, "%s: %s\n", argv[2], std::string(StringTableText(result.status)).c_str());
        return 2;
    }
    nest.FilePath = in;
    // The valid layouts numbered as the NC writer cuts them, by the configuration's sheet order.
    for (CNestLayout* l : nest.LayoutList)
        l->Num = 0;
    int n = 0;
    for (const tarnex::nest::CSheetInOrder& sheet : tarnex::nest::SheetsInProgramOrder(nest, config))
        sheet.Layout->Num = ++n;

    CToolReports reports(config, program.Settings(), interaction);
    CNestReport& report = reports.Report();
    CString title = FileNamePart(in);
    if (const int dot = title.ReverseFind(u'.'); dot > 0)
        title = title.Left(dot);
    if (!report.WriteStyle(nest, style < 0 ? config.ReportStyle : style,
                           tarnex::reports::StoredProgram(nest, programPath), title, false)) {
        std::fprintf(stderr, "%s: no report was written\n", argv[2]);
        return 2;
    }
    std::printf("%s\n", nest.Report.ToUtf8().c_str());
    return 0;
}

} // namespace tarnex::tool
