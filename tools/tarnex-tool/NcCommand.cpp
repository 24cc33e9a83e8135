// tarnex-tool nc NEST.nst|PART.prt OUT [--config FILE.CFG]: the NC program of a nest, or of one
// part on a sheet of the machine's table placed as the part window places it, for the configured machine, and its production report in the
// configured style beside it or in the fixed folder. A failure prints the status text and exits
// with 2; the messages of the run go to stderr.
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nc/writer/CncWriter.h"
#include "nc/writer/NcPlotRunTimes.h"
#include "nc/writer/NcSequencingService.h"
#include "nc/writer/NcStoreResult.h"
#include "nest/Nest.h"
#include "nest/NestSequenceCheck.h"
#include "nest/NestServices.h"
#include "nest/SinglePartNest.h"
#include "nest/run/EngineOverlapCheck.h"
#include "part/Part.h"
#include "partedit/sequencing/NestSequencingService.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"
#include "program/ProgramObjects.h"
#include "tools/tarnex-tool/FileKinds.h"
#include "tools/tarnex-tool/ToolReports.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace tarnex::tool {
namespace {

// The nest the part window's Create NC writes: the part on a sheet of the machine's table.
bool BuildPartNest(CNest& nest, const CString& partPath, const CConfigData& config, std::string& message)
{
    CPart part(PartServicesOf(nest.Services()));
    const CFileResult result = part.Load(partPath);
    int status = result.status;
    if (result)
        status = nest::BuildSinglePartNest(nest, part, partPath, config);
    if (status != kStatusSuccess) {
        message = std::string(StringTableText(status));
        return false;
    }
    return true;
}

} // namespace

int NcCommand(int argc, char** argv, program::CProgramObjects& program)
{
    if (argc != 4 && !(argc == 6 && std::strcmp(argv[4], "--config") == 0)) {
        std::fprintf(stderr, "usage: tarnex-tool nc NEST.nst|PART.prt OUT [--config FILE.CFG]\n");
        return 1;
    }
    CConfigData& config = program.Config();
    if (!ReadCommandConfiguration(program, argc == 6 ? argv[5] : nullptr))
        return 2;
    CHeadlessInteraction interaction([](const CString& kind, const CString& text) {
        std::fprintf(stderr, "%s: %s\n", kind.ToUtf8().c_str(), text.ToUtf8().c_str());
    });
    nest::CLibraryProcessSlots processes(config, &interaction);
    nest::CNestServices nestServices;
    nestServices.Config = &config;
    nestServices.Settings = &program.Settings();
    nestServices.PartServices = &program.PartServices();
    nestServices.Interaction = &interaction;
    nestServices.Processes = &processes;
    nestServices.Sequencing = &sequencing::NestSequencingService();
    nest::CEngineOverlapCheck overlap;
    nestServices.OverlapCheck = &overlap;
    nc::CNcWriterServices writerServices;
    writerServices.Config = &config;
    writerServices.Settings = &program.Settings();
    writerServices.Interaction = &interaction;
    writerServices.Sequencing = &nc::NcSequencingService();
    writerServices.RunTimes = &nc::NcPlotRunTimeReader();
    // The report follows the program in the configured style, as after a program written in the
    // windowed program; only runs of the automation interface are hidden and write none.
    CToolReports reports(config, program.Settings(), interaction);

    const CString in(argv[2]), out(argv[3]);
    CNest nest(nestServices);
    const bool singlePart = ExtensionPart(in).CompareNoCase(CString(u".prt")) == 0;
    std::string message;
    if (singlePart) {
        if (!BuildPartNest(nest, in, config, message)) {
            std::fprintf(stderr, "%s: %s\n", argv[2], message.c_str());
            return 2;
        }
    } else {
        const CFileResult result = nest.Load(in, true);
        if (!result) {
            std::fprintf(stderr, "%s: %s\n", argv[2], std::string(StringTableText(result.status)).c_str());
            return 2;
        }
        nest.FilePath = in;
        // A nest not nested yet (a job, as the shipped sample is) is nested first, as the nest
        // command nests it: the program is written from the nest a user would see.
        if (!nest.NestValid) {
            std::fprintf(stderr, "%s: the nest holds no layouts: nesting it first\n", argv[2]);
            if (nest.RunNesting(nullptr, &interaction) != 0 || !nest.NestValid) {
                std::fprintf(stderr, "%s: nothing was nested; no program was written\n", argv[2]);
                return 2;
            }
        }
        // Cut in its sequence, as the windows' Create NC cuts it.
        if (nest::EnsureSequenced(nest) == 0) {
            std::fprintf(stderr, "%s: %s\n", argv[2], std::string(StringTableText(nest::kNotSequenced)).c_str());
            return 2;
        }
    }
    CCncWriter writer(writerServices);
    // The nest shows its own messages through the interaction; the status text goes to stderr.
    nest::CNcProgramResult result;
    const int status = writer.WriteNestProgram(in, nest, singlePart ? 1 : 0, out, result);
    if (status == kStatusSuccess)
        nc::StoreNcProgramResult(nest, result, &reports.Report());
    if (status != kStatusSuccess) {
        CString text = writer.StatusMessage(status);
        if (text.IsEmpty())
            text = CString(StringTableText(status));
        std::fprintf(stderr, "%s: %s\n", argv[2], text.ToUtf8().c_str());
        return 2;
    }
    return 0;
}

} // namespace tarnex::tool
