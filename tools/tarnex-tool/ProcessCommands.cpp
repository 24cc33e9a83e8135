// tarnex-tool commands of the process libraries and custom leads:
//   custom-leads IN OUT LEADIN [LEADOUT]   the custom lead files on every path of a part
//   process-blocks FILE [SET] [--metric] [--machine-type N]
//                                          the process blocks of a library, or of a set of a
//                                          parameter table, and the range check of the values
// Custom leads are read from the settings' "Lead In Path"; a lead given with a folder of this
// machine on the command line is read from that folder.
#include "common/MachineKind.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "part/Part.h"
#include "part/ops/PartOpsServices.h"
#include "partedit/leads/LeadIn.h"
#include "platform/Interaction.h"
#include "platform/Numbers.h"
#include "platform/Path.h"
#include "platform/SettingsStore.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"
#include "process/library/CutProcess.h"
#include "process/library/NcProcessParams.h"
#include "program/ProgramObjects.h"
#include "tools/tarnex-tool/FileKinds.h"

#include <cstdio>
#include <string>
#include <vector>

namespace tarnex::tool {
namespace {

// The settings are read from the store once, on the first call, and every later call returns the
// same object. Callers get a writable reference, so a path that one command changes here is what
// later callers see for the rest of the run.
CLaserReg& ToolSettings()
{
    static CLaserReg settings;
    static const bool read = [] {
        CSettingsStore store(CSettingsStore::DefaultUserFile(), CSettingsStore::DefaultSystemFile());
        store.Load();
        settings.Read(store);
        return true;
    }();
    (void)read;
    return settings;
}

// Gives the number and its text on one line: line breaks inside the table text become blanks, so a
// message does not spill over in the console.
std::string StatusLine(int status)
{
    std::string text = FormatInt(status) + " " + std::string(StringTableText(status));
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

// Returns the exit code 2 so that a command can print and leave in one statement. Wrong use
// returns 1 instead and prints nothing here.
int Fail(const std::string& what)
{
    std::fprintf(stderr, "%s\n", what.c_str());
    return 2;
}

// Loads the part, puts the leads on the features and then on the outline, and writes the result
// only if every step succeeded. A failure on one feature therefore leaves OUT unwritten.
int CustomLeads(const std::vector<std::string>& a, program::CProgramObjects& program)
{
    // The command word is already removed, so three entries are IN, OUT and LEADIN, and a fourth
    // is LEADOUT.
    if (a.size() < 3 || a.size() > 4)
        return 1;
    const CString leadIn(a[2]), leadOut(a.size() > 3 ? a[3] : std::string());
    // A lead named with a folder of this machine is read from that folder.
    const CString folder = FolderPart(NormalizeSeparators(leadIn));
    // A bare file name has an empty folder part and keeps the configured path. The change must
    // come before the features ask for the lead, and it is made on the shared settings object, not
    // on a copy.
    if (!folder.IsEmpty() && FolderExists(folder))
        ToolSettings().LeadInPath = folder;
    const part::CPartServices& services = program.PartServices();
    CPart part(services);
    part.SetDefaults();
    if (part.Load(CString(a[0])).status != kStatusSuccess)
        return Fail(a[0] + ": the part file could not be read.");
    // Shared by all calls of the lambda: after the first failure the remaining features are
    // skipped, so the status reported is that of the first one that failed.
    int status = kStatusSuccess;
    auto apply = [&](CPartFeature& f) {
        if (status != kStatusSuccess || !f.QualifiesForLeads(services))
            return;
        // The lead-out is tried only once the lead-in has been accepted, and only if one was
        // named.
        status = f.ApplyCustomLeadIn(services, leadIn, 1);
        if (status == kStatusSuccess && !leadOut.IsEmpty())
            status = f.ApplyCustomLeadOut(services, leadOut, 1);
    };
    for (CPartFeature* f : part.Features)
        apply(*f);
    if (part.Outline)
        apply(*part.Outline);
    if (status != kStatusSuccess)
        return Fail(StatusLine(status));
    status = part.WriteXmlDocument(CString(a[1]));
    return status == kStatusSuccess ? 0 : Fail(StatusLine(status));
}

// Prints the reference and the G89, G102 and G103 blocks for one process, taken from a library
// file (one argument) or from a numbered set of a parameter table (two arguments).
int ProcessBlocks(const std::vector<std::string>& args)
{
    std::vector<std::string> a;
    bool metric = false;
    // -1 means that no machine type was given. A given 0 is valid and is kept, because the choice
    // below tests for >= 0.
    int64_t machineType = -1;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--metric")
            metric = true;
        else if (args[i] == "--machine-type" && i + 1 < args.size()) {
            // The increment consumes the value, so it is not taken as a file name. When the option
            // stands last, this branch is not entered and the next one rejects it as wrong use.
            if (!ParseInt(args[++i], machineType) || machineType < 0 || machineType >= tarnex::kMachineTypeCount)
                return 1;
        } else if (args[i].rfind("--", 0) == 0)
            return 1;
        else
            a.push_back(args[i]);
    }
    if (a.empty() || a.size() > 2)
        return 1;
    const CString path(a[0]);
    const bool table = a.size() == 2;
    CConfigData config;
    // Without the option, a table is taken with machine type 1 and a library with 5. The type must
    // be set before the process and its parameters are built on this configuration.
    config.MachineType = static_cast<int32_t>(machineType >= 0 ? machineType : (table ? 1 : 5));
    CCutProcess process(config);
    CNcProcessParams params(config);
    int check = kStatusSuccess;
    if (table) {
        int64_t set = 0;
        // Checked before the number is used as an index into the table's sets; 0 and 101 are both
        // refused.
        if (!ParseInt(a[1], set) || set < 1 || set > 100)
            return Fail(StatusLine(290));
        CParmTableFile parms;
        const int status = parms.Read(path);
        if (status != kStatusSuccess)
            return Fail(a[0] + ": " + StatusLine(status));
        process.hasLibrary = 0;
        process.tableSetNumber = static_cast<int32_t>(set);
        process.tableSet = parms.values[static_cast<size_t>(set)];
    } else {
        CString error;
        if (!process.record.LoadFile(path, error))
            return Fail(error.ToUtf8());
        process.hasLibrary = 1;
        process.libraryName = FileNamePart(NormalizeSeparators(path));
        check = params.LoadFromLibrary(process.record, 1);
    }
    // A load failure is kept and the range check is skipped, so the last line shows whichever
    // status came first. It is only printed: the exit code stays 0.
    if (check == kStatusSuccess)
        check = params.CheckRanges();
    CString block;
    process.FormatG89Reference(block);
    std::printf("reference = %s\n", block.ToUtf8().c_str());
    process.FormatG89Block(block, metric);
    std::printf("G89 = %s\n", block.ToUtf8().c_str());
    process.FormatG102Block(block, metric);
    std::printf("G102 = %s\n", block.ToUtf8().c_str());
    process.FormatG103Block(block);
    std::printf("G103 = %s\n", block.ToUtf8().c_str());
    std::printf("range check = %s\n", StatusLine(check).c_str());
    return 0;
}

} // namespace

// Built on the first call from the same settings object that the custom-leads command changes.
part::ICustomLeadFiles& ToolLeadFiles()
{
    static CLeadFolderFiles files(ToolSettings());
    return files;
}

// The library is created with the configuration of the first call; a different configuration
// passed later has no effect on it.
CCutProcessLibrary& ToolProcessLibrary(CConfigData& config)
{
    // The command line asks nothing: a material without a library stays without one.
    static CHeadlessInteraction interaction;
    static CCutProcessLibrary library(config, &interaction);
    return library;
}

// Returns -1 when the command is not one of these, so the caller can tell that from 0 for done, 1
// for wrong use and 2 for a failure.
int RunProcessCommand(int argc, char** argv, program::CProgramObjects& program)
{
    if (argc < 2)
        return -1;
    const std::string command = argv[1];
    std::vector<std::string> a(argv + 2, argv + argc);
    if (command == "custom-leads")
        return CustomLeads(a, program);
    if (command == "process-blocks")
        return ProcessBlocks(a);
    return -1;
}

} // namespace tarnex::tool
