// Every machine type through every output mode, on the shipped samples, on a generated nest with
// cutoffs and on one whose layout is cut three times. Each configuration is the shipped sample
// configuration set up for the machine type as a user sets one up on the editor's pages, saved, and
// loaded again as the program loads it; each program is written by `tarnex-tool nc --config` and
// read back by what did not write it: our plot, LinuxCNC's rs274 for the generic post, the nest's
// own geometry and the report the run wrote. One line per run. The short form runs in ctest;
// TARNEX_READ_BACK=full (tests/nc/writer/read-back.sh) runs the whole matrix.
#include "ReadBack.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "config/MachineType.h"
#include "config/PartServiceBridge.h"
#include "config/ProcParmEntry.h"
#include "nc/interpreter/NcStatus.h"
#include "nest/Nest.h"
#include "nest/NestServices.h"
#include "nest/SinglePartNest.h"
#include "process/library/ProcPrmData.h"
#include "part/Part.h"
#include "platform/FileIO.h"
#include "platform/Interaction.h"
#include "platform/StatusCodes.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

// A namespace of its own: the unity build joins this file with the other read-back tests.
namespace matrix {

namespace fs = std::filesystem;

constexpr double kTolerance = 0.001; // inches

const fs::path& Root()
{
    static const fs::path root = fs::weakly_canonical(fs::path(TARNEX_TEST_DATA) / ".." / "..");
    return root;
}

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// The command run from the repository's root, as the stored nests name their parts from there;
// its exit status, its output in `log`.
int Tool(const std::string& arguments, const fs::path& log)
{
    const std::string command =
        "cd " + Quoted(Root()) + " && " + Quoted(TARNEX_TOOL) + " " + arguments + " > " + Quoted(log) + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

std::string LastLine(const fs::path& log)
{
    std::string text;
    tarnex::ReadFileBytes(log.string(), text);
    std::string last;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        if (!line.empty() && line.rfind("Progress:", 0) != 0)
            last = line;
        at = end + 1;
    }
    return last;
}

// What the user sets on the editor's pages when the sample configuration is switched to a
// machine type: the process data that the type's process page asks for.
void SetUpForMachineType(CConfigData& config, int type)
{
    config.MachineType = type;
    const bool table = tarnex::MachineTypeHas(type, tarnex::kTraitOlder) && type != 3;
    if (table) {
        // The older controls take their cutting values from the control's parameter table: the
        // page's file is the table, each material an X code of it.
        config.LibraryPath = (fs::path(config.ConfigFolder.ToUtf8()) / "parmtable.dat").string().c_str();
        for (CProcParmEntry* e : config.ProcessEntries)
            e->XCode = e->XCode >= 1 ? e->XCode : 1;
    }
    if (type == 11) {
        // The generic post: a feed per material, and the texts an RS274 control needs.
        for (CProcParmEntry* e : config.ProcessEntries)
            e->FeedrateCode = e->FeedrateCode >= 1 ? e->FeedrateCode : 120;
        for (int p = 0; p < 12; ++p) {
            config.GenericCodes[6][p] = config.PostInch ? u"G20 G90 G17\r\nG40 G49 G80" : u"G21 G90 G17\r\nG40 G49 G80";
            config.GenericCodes[7][p] = u"M2";
            config.GenericCodes[0][p] = u"M3 S1000";
            config.GenericCodes[1][p] = u"M5";
        }
    }
    if (tarnex::MachineTypeRow(type).libraryFamily == 1 && tarnex::MachineTypeHas(type, tarnex::kTraitFullFeature)) {
        // The RV-20 (SM) pulses at most 1000 times a second: the fiber library's values made to fit;
        // it cuts at the feed of the process page's "Feedrate" column.
        CProcPrmData record(config);
        CString error;
        const fs::path folder(config.GetLibraryFolder().ToUtf8());
        if (record.LoadFile(CString((folder / "fiber.lib").string().c_str()), error)) {
            for (uint32_t* f : {&record.cutFrequency, &record.pierceInitialFrequency, &record.pierceFinalFrequency,
                                &record.rapidPierceFrequency, &record.dpcMaxFrequency})
                *f = std::min<uint32_t>(*f, 1000);
            record.SaveFile(CString((folder / "rv20.lib").string().c_str()), error);
            for (CProcParmEntry* e : config.ProcessEntries) {
                e->LibraryFile = u"rv20.lib";
                e->FeedrateCode = e->FeedrateCode >= 1 ? e->FeedrateCode : 120;
            }
        }
    }
    if (type == 14)
        // The RV70's library files are the material libraries.
        for (CProcParmEntry* e : config.ProcessEntries)
            if (e->LibraryFile.Right(4).CompareNoCase(CString(u".lib")) == 0)
                e->LibraryFile += u"x";
}

struct Mode {
    const char* name;
    std::function<void(CConfigData&)> config;
    bool copies = false;    // on a nest whose layouts have copies
    bool shortForm = false; // also in the ctest run
    bool slatSaver = false; // only on the machine types whose configuration has the slat saver
};

void Subprograms(CConfigData& c, bool sheets, bool parts, bool perSheet)
{
    c.SheetSubprograms = sheets;
    c.PartSubprograms = parts;
    c.OneFilePerSheet = perSheet;
}

const std::vector<Mode>& Modes()
{
    static const std::vector<Mode> modes = {
        {"one-program", [](CConfigData& c) { Subprograms(c, false, false, false); }, false, true},
        {"subprograms", [](CConfigData& c) { Subprograms(c, true, true, false); }},
        {"per-sheet", [](CConfigData& c) { Subprograms(c, true, false, true); }},
        {"per-sheet-parts", [](CConfigData& c) { Subprograms(c, true, true, true); }},
        {"slat-saver",
         [](CConfigData& c) {
             Subprograms(c, true, true, false);
             c.SlatSaver = 1;
             c.SlatSaverMaxOffset = 0.25f;
         },
         true, false, true},
    };
    return modes;
}

// The nests of the matrix: stored under data/ (nested by the tool when they hold no layout) and
// generated from the sample parts.
struct NestSource {
    std::string label;
    fs::path path;
    bool singlePart = false;
    bool copies = false;
};

// Runs whose outcome is not a written program that reads back: a refusal of the run with the
// configuration's reason, before any file is written.
struct World {
    tarnex::test::TempFolder folder{"tarnex-read-back-matrix"};
    fs::path configs;
    std::vector<NestSource> nests;
    std::string error;

    World()
    {
        configs = folder / "config";
        fs::copy(Root() / "data" / "config", configs, fs::copy_options::recursive);
        const fs::path sample = folder / "sample.nst";
        if (Tool("nest data/nests/sample.nst " + Quoted(sample) + " --config " + Quoted(configs / "Sample.CFG"),
                 folder / "nest.log") != 0) {
            error = "the sample nest could not be nested: " + LastLine(folder / "nest.log");
            return;
        }
        nests.push_back({"sample", sample});
        nests.push_back({"plate", Root() / "data" / "parts" / "plate.prt", true});
        // Enough plates for three sheets, the skeleton divided by cutoffs.
        const fs::path job = folder / "generated-job.nst";
        tarnex::AtomicSaveFile(
            job.string(),
            "<?xml version=\"1.0\" ?>\n<Document AppVersion=\"0.1\">\n<Nest Version=\"14\" NestValid=\"0\" "
            "Material=\"MS 0.250\" NextSheetNum=\"1\" SequenceValid=\"0\" CNCValid=\"0\" GridNest=\"0\" BestSize=\"0\" "
            "BestSizePerLayout=\"0\" UnlimitedSheets=\"0\">\n<PartList>\n<Part Name=\"data/parts/plate.prt\" "
            "Quantity=\"150\" Filler=\"0\" Priority=\"5\"/>\n<Part Name=\"data/parts/flange.prt\" Quantity=\"4\" "
            "Filler=\"0\" Priority=\"5\"/>\n</PartList>\n<SheetList>\n<Sheet Name=\"48x36\" Quantity=\"4\" "
            "Remnant=\"0\" Length=\"48\" Width=\"36\" XMin=\"0\" YMin=\"0\" XMax=\"0\" YMax=\"0\" Grain=\"X\" "
            "ClampsEnabled=\"0\"/>\n</SheetList>\n<NestParms Spacing=\"0.125\" DivideSkeleton=\"1\" ParXAxis=\"0\" "
            "ParYAxis=\"1\" MaxX=\"20\" MaxY=\"20\"/>\n</Nest>\n</Document>\n");
        const fs::path generated = folder / "generated.nst";
        if (Tool("nest " + Quoted(job) + " " + Quoted(generated) + " --config " + Quoted(configs / "Sample.CFG"),
                 folder / "nest.log") != 0) {
            error = "the generated nest could not be nested: " + LastLine(folder / "nest.log");
            return;
        }
        nests.push_back({"generated", generated});
        // One layout cut three times: the copies the slat saver shifts.
        const fs::path copiesJob = folder / "copies-job.nst";
        tarnex::AtomicSaveFile(
            copiesJob.string(),
            "<?xml version=\"1.0\" ?>\n<Document AppVersion=\"0.1\">\n<Nest Version=\"14\" NestValid=\"0\" "
            "Material=\"MS 0.250\" NextSheetNum=\"1\" SequenceValid=\"0\" CNCValid=\"0\" GridNest=\"0\" BestSize=\"0\" "
            "BestSizePerLayout=\"0\" UnlimitedSheets=\"0\">\n<PartList>\n<Part Name=\"data/parts/plate.prt\" "
            "Quantity=\"60\" Filler=\"0\" Priority=\"5\"/>\n</PartList>\n<SheetList>\n<Sheet Name=\"24x18\" "
            "Quantity=\"4\" Remnant=\"0\" Length=\"24\" Width=\"18\" XMin=\"0\" YMin=\"0\" XMax=\"0\" YMax=\"0\" "
            "Grain=\"X\" ClampsEnabled=\"0\"/>\n</SheetList>\n<NestParms Spacing=\"0.125\" DivideSkeleton=\"0\" "
            "ParXAxis=\"0\" ParYAxis=\"1\" MaxX=\"20\" MaxY=\"20\"/>\n</Nest>\n</Document>\n");
        const fs::path copies = folder / "copies.nst";
        if (Tool("nest " + Quoted(copiesJob) + " " + Quoted(copies) + " --config " + Quoted(configs / "Sample.CFG"),
                 folder / "nest.log") != 0) {
            error = "the nest with copies could not be nested: " + LastLine(folder / "nest.log");
            return;
        }
        nests.push_back({"copies", copies, false, true});
    }
};

World& TheWorld()
{
    static World world;
    return world;
}

// The configuration of one run, saved beside the sample as the editor saves it; its file.
fs::path MakeConfiguration(World& w, int type, const Mode& mode, std::string& error)
{
    CLaserReg settings;
    CConfigData config;
    config.Settings = &settings;
    config.ConfigFolder = CString(w.configs.string().c_str());
    if (const tarnex::CFileResult loaded = config.Load(u"Sample"); !loaded) {
        error = "the sample configuration did not load: status " + std::to_string(loaded.status);
        return {};
    }
    SetUpForMachineType(config, type);
    mode.config(config);
    char name[64];
    std::snprintf(name, sizeof name, "T%02d-%s", type, mode.name);
    config.Name = CString(name);
    if (!config.Save()) {
        error = std::string("the configuration ") + name + " could not be saved";
        return {};
    }
    return w.configs / (std::string(name) + ".CFG");
}

struct Loaded {
    CLaserReg settings;
    CConfigData config;
    std::unique_ptr<CConfigPartServices> partServices;
    tarnex::nest::CNestServices nestServices;
    tarnex::CHeadlessInteraction interaction;
    std::unique_ptr<CNest> nest;
};

// The configuration as the program loads it, and the nest that was written, loaded with it.
bool Load(const fs::path& configFile, const NestSource& source, Loaded& out, std::string& error)
{
    out.config.Settings = &out.settings;
    out.config.ConfigFolder = CString(configFile.parent_path().string().c_str());
    const tarnex::CFileResult loaded = out.config.Load(CString(configFile.stem().string().c_str()));
    if (!loaded && (loaded.status == 2000 || loaded.status == 2001 || loaded.status == 2014)) {
        error = "the configuration did not load again: status " + std::to_string(loaded.status);
        return false;
    }
    out.partServices = std::make_unique<CConfigPartServices>(out.config, out.settings);
    out.nestServices.Config = &out.config;
    out.nestServices.Settings = &out.settings;
    out.nestServices.PartServices = &out.partServices->Services;
    out.nestServices.Interaction = &out.interaction;
    out.nest = std::make_unique<CNest>(out.nestServices);
    const fs::path previous = fs::current_path();
    fs::current_path(Root());
    bool ok = true;
    if (source.singlePart) {
        CPart part(out.partServices->Services);
        ok = part.Load(CString(source.path.string().c_str())) &&
             tarnex::nest::BuildSinglePartNest(*out.nest, part, CString(source.path.string().c_str()), out.config) ==
                 tarnex::kStatusSuccess;
    } else {
        ok = bool(out.nest->Load(CString(source.path.string().c_str()), true));
    }
    if (!ok)
        error = "the nest " + source.path.string() + " did not load";
    return ok;
}

// A program file and how often the machine runs it: the repeat its name gives ("_s02-04": three
// times).
struct ProgramFile {
    fs::path path;
    int repeat = 1;
};

std::vector<ProgramFile> WrittenPrograms(const fs::path& folder)
{
    std::vector<ProgramFile> out;
    const std::regex range(R"(_s(\d+)-(\d+)$)");
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        const std::string ext = e.path().extension().string();
        if (ext != ".cnc" && ext != ".nc")
            continue;
        ProgramFile f{e.path()};
        std::smatch m;
        const std::string stem = e.path().stem().string();
        if (std::regex_search(stem, m, range))
            f.repeat = std::stoi(m[2].str()) - std::stoi(m[1].str()) + 1;
        out.push_back(f);
    }
    std::sort(out.begin(), out.end(), [](const ProgramFile& a, const ProgramFile& b) { return a.path < b.path; });
    return out;
}

// What a plot sheet may be: one layout shifted by a slat-saver step.
struct Candidate {
    const CNestLayout* layout = nullptr;
    double dx = 0, dy = 0;
    int expected = 0; // how many sheets of it the machine must cut
    int cut = 0;      // how many the programs cut
    std::vector<readback::Placed> parts;
    std::vector<readback::Segment> cutoffs;
};

std::vector<Candidate> Candidates(CNest& nest, bool slatSaver)
{
    std::vector<Candidate> out;
    for (CNestLayout* l : nest.LayoutList) {
        if (!l->IsValid)
            continue;
        double dx = 0, dy = 0;
        if (slatSaver && l->Copies > 1) {
            if (CSheetEntry* entry = nest.FindSheetEntry(l->Sheet); entry && !entry->Sheet)
                nest.LoadSheet(*entry);
            nest.ComputeCopyOffsets(*l, dx, dy);
        }
        const bool shifted = std::abs(dx) > 0.005 || std::abs(dy) > 0.005;
        for (int k = 0; k < (shifted ? l->Copies : 1); ++k) {
            Candidate c;
            c.layout = l;
            c.dx = k * dx;
            c.dy = k * dy;
            c.expected = shifted ? 1 : l->Copies;
            c.parts = readback::PlacedParts(nest, *l, c.dx, c.dy);
            c.cutoffs = readback::Cutoffs(*l, c.dx, c.dy);
            out.push_back(std::move(c));
        }
    }
    return out;
}

// The largest distance of a feed move's end from the placed outlines, holes and cutoffs, the
// moves from the pierce to the contour and from the contour to the beam off (the leads) aside.
double FeedEndDeviation(const readback::PlotSheet& sheet, const Candidate& c, std::string& where)
{
    const readback::ContourIndex index(c.parts, c.cutoffs);
    double worst = 0;
    for (const auto& path : sheet.Paths) {
        std::vector<double> d;
        for (const readback::Segment& s : path)
            d.push_back(index.Nearest(s.x1, s.y1));
        size_t first = 0, last = d.size();
        while (first < d.size() && d[first] > kTolerance)
            ++first;
        while (last > first && d[last - 1] > kTolerance)
            --last;
        for (size_t i = first; i < last; ++i)
            if (d[i] > worst) {
                worst = d[i];
                char text[96];
                std::snprintf(text, sizeof text, "(%.4f, %.4f)", path[i].x1, path[i].y1);
                where = text;
            }
    }
    return worst;
}

// A time in whole seconds as the text report writes a total: "0 hr. 12 min. 55 sec.".
std::string WholeTime(double seconds)
{
    const long s = std::lround(seconds);
    char text[64];
    std::snprintf(text, sizeof text, "%ld hr. %ld min. %ld sec.", s / 3600, s / 60 % 60, s % 60);
    return text;
}

// The text report's "Total Estimated Run Time:", empty when there is none.
std::string ReportTotal(const fs::path& report)
{
    std::string text;
    tarnex::ReadFileBytes(report.string(), text);
    static const std::regex total(R"(Total Estimated Run Time: *(\d+ hr\. \d+ min\. \d+ sec\.))");
    std::smatch m;
    return std::regex_search(text, m, total) ? m[1].str() : std::string();
}

struct Outcome {
    std::string line;
    std::vector<std::string> faults;
};

Outcome RunOne(World& w, const NestSource& source, int type, const Mode& mode)
{
    Outcome o;
    char head[96];
    std::snprintf(head, sizeof head, "type=%02d %-16s mode=%-16s nest=%-9s", type,
                  tarnex::MachineTypeName(type).ToUtf8().c_str(), mode.name, source.label.c_str());
    o.line = head;
    std::string error;
    const fs::path configFile = MakeConfiguration(w, type, mode, error);
    if (configFile.empty()) {
        o.faults.push_back(error);
        return o;
    }
    const fs::path run = w.folder / (source.label + "-" + configFile.stem().string());
    fs::create_directories(run);
    const int exit =
        Tool("nc " + Quoted(source.path) + " " + Quoted(run / "out.cnc") + " --config " + Quoted(configFile),
             run / "nc.log");
    const std::vector<ProgramFile> files = WrittenPrograms(run);
    // TARNEX_READ_BACK_KEEP=DIR keeps each run's files in DIR for a look.
    if (const char* keep = std::getenv("TARNEX_READ_BACK_KEEP")) {
        fs::create_directories(fs::path(keep) / run.filename());
        fs::copy(run, fs::path(keep) / run.filename(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // The configuration folder as the run had it, libraries and all.
        fs::copy(w.configs, fs::path(keep) / "config", fs::copy_options::recursive | fs::copy_options::update_existing);
    }
    if (exit != 0) {
        o.line += " refused: " + LastLine(run / "nc.log");
        if (!files.empty())
            o.faults.push_back("the refused run left " + files.front().path.filename().string() + " behind");
        o.faults.push_back("refused");
        return o;
    }
    Loaded loaded;
    if (!Load(configFile, source, loaded, error)) {
        o.faults.push_back(error);
        return o;
    }
    std::vector<std::string> paths;
    for (const ProgramFile& f : files)
        paths.push_back(f.path.string());
    std::vector<int> macros;
    for (int n : readback::MissingSubprograms(paths, macros))
        o.faults.push_back("subprogram " + std::to_string(n) + " is called but in none of the files");

    const bool generic = type == 11;
    std::vector<Candidate> candidates = Candidates(*loaded.nest, loaded.config.SlatSaver != 0 && !generic);
    int partsExpected = 0, partsCut = 0, rs274Moves = -1;
    double deviation = 0, feedDeviation = 0, runTime = 0;
    for (const ProgramFile& f : files) {
        const std::string name = f.path.filename().string();
        const readback::Reading reading = readback::Interpret(f.path.string(), loaded.config, generic);
        if (reading.Status != tarnex::nc::kEndOfProgram) {
            o.faults.push_back(name + ": " + reading.Message);
            continue;
        }
        runTime += reading.RunTime * f.repeat;
        if (generic) {
            std::vector<std::pair<double, double>> ends;
            std::vector<bool> feeds;
            std::string why;
            if (readback::Rs274Moves(f.path.string(), ends, feeds, why)) {
                rs274Moves = std::max(rs274Moves, 0) + int(ends.size());
                if (const std::string differs = readback::CompareWithRs274(reading, ends, feeds); !differs.empty())
                    o.faults.push_back(name + ": rs274 " + differs);
            } else if (why != "rs274 not installed") {
                o.faults.push_back(name + ": " + why);
            }
        }
        for (size_t k = 0; k < reading.Sheets.size(); ++k) {
            const readback::PlotSheet& sheet = reading.Sheets[k];
            // The layout this sheet cuts: the one it cuts most parts of as placed. The generic post
            // changes no sheet: its one plot sheet cuts every layout once.
            std::vector<Candidate*> cuts;
            if (generic) {
                for (Candidate& c : candidates)
                    cuts.push_back(&c);
            } else {
                // A few points of each part on the sheet's beam-on path tell the layouts apart.
                std::vector<readback::Segment> beam;
                for (const auto& path : sheet.Paths)
                    beam.insert(beam.end(), path.begin(), path.end());
                const readback::ContourIndex onPath({}, beam);
                Candidate* best = nullptr;
                int bestScore = -1;
                for (Candidate& c : candidates) {
                    int score = 0;
                    for (const readback::Placed& p : c.parts) {
                        const size_t n = p.Points.size();
                        bool on = n > 0;
                        for (size_t i = 0; on && i < n; i += std::max<size_t>(1, n / 3))
                            on = onPath.Nearest(p.Points[i].first, p.Points[i].second) <= kTolerance;
                        score += on ? 1 : 0;
                    }
                    if (score > bestScore)
                        best = &c, bestScore = score;
                }
                if (best)
                    cuts.push_back(best);
            }
            for (Candidate* c : cuts) {
                // The generic post's one sheet cuts each layout as often as the nest has it.
                const int times = generic ? c->expected : 1;
                const readback::SheetCheck check =
                    readback::CheckSheet(sheet, c->parts, c->cutoffs, kTolerance, times, nullptr);
                c->cut += f.repeat * times;
                partsExpected += check.PartsExpected * f.repeat;
                partsCut += check.PartsCutAsPlaced * f.repeat;
                deviation = std::max(deviation, check.Deviation);
                for (const std::string& fault : check.Faults)
                    o.faults.push_back(name + " sheet " + std::to_string(k + 1) + ": " + fault);
                if (!generic) {
                    std::string where;
                    const double d = FeedEndDeviation(sheet, *c, where);
                    if (d > kTolerance)
                        o.faults.push_back(name + " sheet " + std::to_string(k + 1) + ": a feed move ends " +
                                           std::to_string(d) + " in. off the parts at " + where);
                    feedDeviation = std::max(feedDeviation, d);
                }
            }
        }
    }
    // The report the run wrote (after a nest's program) gives the machine the time the plot does.
    if (const std::string total = source.singlePart ? WholeTime(runTime) : ReportTotal(run / "out.rpt");
        total != WholeTime(runTime))
        o.faults.push_back("the report's total run time is " + (total.empty() ? "missing" : total) + ", the plot's " +
                           WholeTime(runTime));
    for (const Candidate& c : candidates)
        if (c.cut != c.expected)
            o.faults.push_back("layout " + std::to_string(c.layout->Num) + " (shift " + std::to_string(c.dx) + ", " +
                               std::to_string(c.dy) + ") is cut " + std::to_string(c.cut) + " times, placed " +
                               std::to_string(c.expected));
    std::string names;
    for (const ProgramFile& f : files)
        names += (names.empty() ? "" : ",") + f.path.filename().string() +
                 (f.repeat > 1 ? "x" + std::to_string(f.repeat) : "");
    char rest[512];
    std::snprintf(rest, sizeof rest, " files=%s parts-cut=%d/%d deviation=%.4f feed-ends=%.4f rs274-moves=%s",
                  names.c_str(), partsCut, partsExpected, deviation, feedDeviation,
                  rs274Moves < 0 ? "-" : std::to_string(rs274Moves).c_str());
    o.line += rest;
    return o;
}

TEST(ReadBackMatrix, EveryMachineTypeAndMode)
{
    World& w = TheWorld();
    ASSERT_TRUE(w.error.empty()) << w.error;
    const bool full = std::getenv("TARNEX_READ_BACK") && std::string(std::getenv("TARNEX_READ_BACK")) == "full";
    for (const NestSource& source : w.nests)
        for (const Mode& mode : Modes()) {
            if (mode.copies && !source.copies)
                continue;
            for (int type = 0; type < tarnex::kMachineTypeCount; ++type) {
                if (!full && !(mode.shortForm && source.label == "sample"))
                    continue;
                // The generic post's and the KV Fiber's pages have no slat saver.
                if (mode.slatSaver && (type == 11 || type == 15))
                    continue;
                const Outcome o = RunOne(w, source, type, mode);
                std::printf("%s %s\n", o.faults.empty() ? "ok  " : "FAIL", o.line.c_str());
                for (const std::string& f : o.faults)
                    std::printf("      %s\n", f.c_str());
                EXPECT_TRUE(o.faults.empty()) << o.line;
            }
        }
}

} // namespace matrix
