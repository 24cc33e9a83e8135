// tarnex-tool nest JOB.nst OUT.nst [--config FILE.CFG] [--outlines OUT.json]: the nesting run
// without a window, with the given configuration (else the built-in one); the job's part and
// sheet names are taken from the working folder, as the program does. Per layout it prints the
// sheet, its copies, the parts placed and the utilisation, and writes the nested job to OUT.nst
// (atomically); with --outlines also each placed outline as a polygon, for outside checks.
// Ctrl-C stops the run and nothing is written. Exit codes: 0 nested, 1 wrong use, 2 the job could
// not be read or OUT.nst not written, 3 stopped or nothing nested.
#include "config/ConfigData.h"
#include "nest/Nest.h"
#include "nest/NestModel.h"
#include "nest/run/EngineOverlapCheck.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/PartServices.h"
#include "part/Vector.h"
#include "platform/Interaction.h"
#include "platform/Transform2D.h"
#include "program/ProgramObjects.h"
#include "tools/tarnex-tool/FileKinds.h"
#include "tools/tarnex-tool/ToolFiles.h"

#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <string>

namespace tarnex::tool {

namespace {

// A signal handler may portably write only a lock-free atomic or this type. The flag goes from 0
// to 1 and is not cleared again, so both the wait pump during the run and the check after it can
// read it.
volatile std::sig_atomic_t gStopAsked = 0;

// Runs in signal context, where most library calls are forbidden, so it only sets the flag. The
// stop itself waits for the next WaitPump call.
extern "C" void AskStop(int) { gStopAsked = 1; }

// The headless interaction that takes a stop from Ctrl-C and prints the wait lines.
class CCommandLineInteraction final : public CHeadlessInteraction {
public:
    CCommandLineInteraction()
        : CHeadlessInteraction([](const CString& kind, const CString& text) {
              std::fprintf(stderr, "%s: %s\n", kind.ToUtf8().c_str(), text.ToUtf8().c_str());
          })
    {}
    bool WaitPump() override
    {
        // Turns the flag into a stop request in ordinary context. The base pump runs either way.
        if (gStopAsked)
            RequestStop();
        return CHeadlessInteraction::WaitPump();
    }
};

constexpr double kChord = 0.01; // the largest gap between an arc and its polygon

// Appends only the points strictly between the arc's ends: the caller has already written the
// start and writes the end itself from the vector's exact coordinates. Each point begins with a
// comma, so out must already hold one.
void AddArcPoints(std::string& out, double sx, double sy, const CVector& v)
{
    const double r = std::hypot(sx - v.CX, sy - v.CY);
    double a1 = std::atan2(sy - v.CY, sx - v.CX);
    double a2 = std::atan2(v.Y - v.CY, v.X - v.CX);
    // Measured in the direction of travel: clockwise from 90 to 0 degrees gives 90.
    double sweep = v.G == kClockwiseArc ? a1 - a2 : a2 - a1;
    // atan2 jumps at 180 degrees, so an arc may come out negative: counter-clockwise from 170 to
    // -170 gives -340, and one turn more makes it 20. Equal ends give 0 and so become a full
    // circle.
    while (sweep <= 1e-12)
        sweep += 2 * std::numbers::pi;
    // A chord spanning the angle s lies at most r * (1 - cos(s / 2)) from its arc; setting that to
    // kChord gives this step. With r = 1 the step is about 0.283, so a half circle takes 12 chords
    // and 11 points are added. A radius not above kChord skips the formula, whose acos argument
    // could otherwise fall below -1.
    const double step = r > kChord ? 2 * std::acos(1 - kChord / r) : sweep;
    // At least two chords, so even the smallest arc keeps a point off the straight line between
    // its ends.
    const int n = std::max(2, int(std::ceil(sweep / step)));
    const double sign = v.G == kClockwiseArc ? -1.0 : 1.0;
    for (int i = 1; i < n; ++i) {
        const double a = a1 + sign * sweep * i / n;
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, ",[%.6f,%.6f]", v.CX + r * std::cos(a), v.CY + r * std::sin(a));
        out += buffer;
    }
}

// The outline of a placed part as a closed point list.
std::string OutlinePoints(const CPart& part, const CPartInstance& instance)
{
    CTransform2D t;
    t.Set(1.0, instance.XMatrix, instance.YMatrix, instance.Angle, instance.Mirror);
    CPart placed(part.Services());
    // The transform goes into a local copy, so the nest's own part stays as it is and the arcs
    // below are read already placed.
    placed.CopyTransformed(part, t);
    std::string out;
    if (!placed.Outline)
        return out;
    const CPartFeature& f = *placed.Outline;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "[[%.6f,%.6f]", double(f.X), double(f.Y));
    out += buffer;
    // A vector holds its end and, for an arc, its centre, but not its start; x and y carry the end
    // of the one before.
    double x = f.X, y = f.Y;
    for (const CVector* v : f.VectorList) {
        if (v->IsArc())
            AddArcPoints(out, x, y, *v);
        std::snprintf(buffer, sizeof buffer, ",[%.6f,%.6f]", double(v->X), double(v->Y));
        out += buffer;
        x = v->X, y = v->Y;
    }
    return out + "]";
}

std::string JsonText(const CString& text)
{
    std::string out = "\"";
    // Going byte by byte is enough for UTF-8, since no byte of a multibyte character can equal a
    // quote or a backslash. A name such as 3"A is written as "3\"A".
    for (char c : text.ToUtf8()) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

bool WriteOutlines(const CNest& nest, const std::string& path)
{
    const CNestParms* parms = nest.NestParms.get();
    std::string out = "{\"spacing\": " + std::to_string(parms ? parms->Spacing : 0.0) +
                      ", \"margin\": " + std::to_string(parms ? parms->SheetEdgeDist : 0.0) + ", \"layouts\": [";
    bool firstLayout = true;
    for (const CNestLayout* layout : nest.LayoutList) {
        out += firstLayout ? "\n" : ",\n";
        firstLayout = false;
        out += "{\"sheet\": " + JsonText(layout->Sheet) + ", \"length\": " + std::to_string(layout->SheetLength) +
               ", \"width\": " + std::to_string(layout->SheetWidth) +
               ", \"copies\": " + std::to_string(layout->Copies) + ", \"parts\": [";
        // Declared outside the loop over the lists, because all instances of a layout share one
        // flat array and its commas run on from list to list.
        bool first = true;
        for (const CInstanceList* list : layout->InstanceLists) {
            const CPart* part = nest.FindPart(list->Part);
            if (!part)
                continue;
            for (const CPartInstance* instance : list->Instances) {
                out += first ? "\n  " : ",\n  ";
                first = false;
                out += "{\"part\": " + JsonText(list->Part) + ", \"id\": " + std::to_string(instance->Id) +
                       ", \"outline\": " + OutlinePoints(*part, *instance) + "}";
            }
        }
        out += "]}";
    }
    // The quantities asked for, by part name, so that a reader can compare them with the outlines
    // placed.
    out += "],\n\"wanted\": {";
    bool first = true;
    for (const CPartEntry* entry : nest.PartList) {
        out += first ? "" : ", ";
        first = false;
        out += JsonText(entry->Name) + ": " + std::to_string(entry->Quantity);
    }
    out += "}}\n";
    return WriteOutputFile(path, out);
}

} // namespace

// -1 when the command is not this one.
int NestRunCommand(int argc, char** argv, program::CProgramObjects& program)
{
    if (argc < 2 || std::strcmp(argv[1], "nest") != 0)
        return -1;
    if (argc < 4)
        return 1;
    std::string outlines, config;
    // Options come in pairs of name and value; a name without a value is wrong use, and a repeated
    // option keeps its last value.
    for (int i = 4; i < argc; i += 2) {
        if (i + 1 >= argc)
            return 1;
        if (std::strcmp(argv[i], "--outlines") == 0)
            outlines = argv[i + 1];
        else if (std::strcmp(argv[i], "--config") == 0)
            config = argv[i + 1];
        else
            return 1;
    }
    // Must come before the process slots and the services below are built on the program's
    // configuration.
    if (!ReadCommandConfiguration(program, config.c_str()))
        return 2;
    CCommandLineInteraction interaction;
    nest::CEngineOverlapCheck overlap;
    nest::CLibraryProcessSlots processes(program.Config(), &interaction);
    nest::CNestServices services;
    services.Config = &program.Config();
    services.Settings = &program.Settings();
    services.Processes = &processes;
    services.PartServices = &program.PartServices();
    services.Interaction = &interaction;
    services.OverlapCheck = &overlap;
    // Declared after everything the services point to, so it is destroyed first, while those
    // objects still exist.
    CNest nest(services);
    const CFileResult loaded = nest.Load(CString(argv[2]), true);
    if (loaded.status != kStatusSuccess) {
        std::fprintf(stderr, "%s: the job could not be read (%d).\n", argv[2], loaded.status);
        return 2;
    }
    // Installed only once the job is loaded: until then Ctrl-C keeps its former effect, and there
    // is no run to stop.
    struct sigaction action {};
    action.sa_handler = AskStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    const int result = nest.RunNesting(nullptr, &interaction);
    // From here on Ctrl-C ends the program at once again, even while the results are being
    // written.
    std::signal(SIGINT, SIG_DFL);
    // Tested before the result, so layouts left by a stopped run are not saved. The flag is read
    // too, for a Ctrl-C that came after the last WaitPump.
    if (nest.CancelRequested || gStopAsked) {
        std::fprintf(stderr, "The run was stopped; nothing was written.\n");
        return 3;
    }
    if (result != 0 || nest.LayoutList.IsEmpty()) {
        std::fprintf(stderr, "Nothing was nested (%d); nothing was written.\n", result);
        return 3;
    }
    for (const CNestLayout* layout : nest.LayoutList) {
        std::printf("layout %d: sheet %s %.4f x %.4f, copies %d, parts %d, utilisation %.2f%%\n", layout->Num,
                    layout->Sheet.ToUtf8().c_str(), layout->SheetLength, layout->SheetWidth, layout->Copies,
                    layout->CountInstances(), layout->Utilization);
        for (const CInstanceList* list : layout->InstanceLists)
            std::printf("  %s: %d\n", list->Part.ToUtf8().c_str(), int(list->Instances.GetCount()));
    }
    // The job is saved before the outlines, so if only the outlines fail the exit code is 2
    // although the nested job is already on disk.
    if (nest.Save(CString(argv[3])) != kStatusSuccess) {
        std::fprintf(stderr, "%s: the nested job could not be written.\n", argv[3]);
        return 2;
    }
    if (!outlines.empty() && !WriteOutlines(nest, outlines))
        return 2;
    return 0;
}

} // namespace tarnex::tool
