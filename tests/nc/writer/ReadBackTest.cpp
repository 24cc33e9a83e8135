// Every program of the sample nests, through every control family, read back by the plot of our
// NC interpreter and held against the nest: the called subprograms exist, each placed part is cut
// once, its beam-on path lies on its outline and holes. One line per program. The short form runs
// in ctest; TARNEX_READ_BACK=full (tests/nc/writer/read-back.sh) runs the whole matrix.
#include "NcWriterFixture.h"
#include "ReadBack.h"

#include "nc/interpreter/NcStatus.h"
#include "nc/writer/NcFixture.h"
#include "platform/FileIO.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using nctest::Sample;

constexpr double kTolerance = 0.001; // inches

struct FamilyOf {
    const char* name;
    int machineType;
};

constexpr FamilyOf kFamilies[] = {{"older", 2},      {"type3", 3},   {"full", 5},
                                  {"generic11", 11}, {"type14", 14}, {"ve15", 15}};

struct Case {
    const char* name;
    std::function<void(Sample&)> setup;
    bool shortForm = false;    // also in the ctest run
    bool fixture = false;      // written as a fixture program
    bool strayAllowed = false; // marks the nest does not hold (reference lines, probe holes)
    int timesCut = 1;          // how often each part's path is cut (etched and then cut: 2)
};

// Faults the read-back finds today, each with the runs it is seen in ("CASE/FAMILY", "*" for any)
// and a piece of its message. A run whose every fault is listed is reported "known" and passes; a
// listed fault that no run shows any more fails the test, so that it is taken off the list.
struct KnownFault {
    const char* runs;
    const char* message;
    const char* reason;
};

// Being mended in the NC writer beside this test: flip these once it is merged.
const std::vector<KnownFault> kWriterFaultsBeingMended = {};

// Found by the read-back and reported; not mended here (they lie in the writer or the interpreter).
const std::vector<KnownFault> kFaultsReported = {};

bool Matches(const char* pattern, const std::string& text)
{
    const std::string p(pattern);
    const size_t star = p.find('*');
    if (star == std::string::npos)
        return p == text;
    return text.size() + 1 >= p.size() && text.compare(0, star, p, 0, star) == 0 &&
           text.compare(text.size() - (p.size() - star - 1), std::string::npos, p, star + 1) == 0;
}

void Subprograms(Sample& s, bool parts, bool sheets)
{
    s.config.PartSubprograms = parts;
    s.config.SheetSubprograms = sheets;
}

void SlatSaver(Sample& s)
{
    s.config.SlatSaver = 1;
    s.config.SlatSaverMaxOffset = 0.25f;
    s.nest->LayoutList.GetHead()->Copies = 3;
}

void PerSheet(Sample& s)
{
    s.config.OneFilePerSheet = 1;
    Subprograms(s, true, true);
    s.AddSecondLayout();
    s.nest->LayoutList.GetTail()->Copies = 3;
}

void Reposition(Sample& s)
{
    s.config.RepositionMode = 2;
    s.config.RepoMaxSheetLength = 100;
    s.config.RepoIndexX = 24;
    // Reference lines etched in both positions inside the sheet and the table's travel.
    s.config.RepoEtchReferenceLines = 1;
    s.config.RepoCornerX = 40;
    s.config.RepoCornerY = 2;
    s.config.RepoReferenceLineLength = 1;
    s.config.RepoReferenceLineProcess = 1;
    CNestLayout& layout = *s.nest->LayoutList.GetHead();
    layout.Reposition = 1;
    layout.IndexDistance = 24;
    layout.FirstPosParts = 2;
    layout.SecondPosParts = 2;
    layout.FirstPosCutoffs = 0;
    layout.SecondPosCutoffs = 1;
    int second = 0;
    for (CInstanceList* list : layout.InstanceLists)
        for (CPartInstance* inst : list->Instances)
            if (inst->XLoc > 20) {
                inst->Sequence = -1;
                inst->Sequence2 = ++second;
            }
    CCutoff& cut = *layout.Cutoffs.GetHead();
    cut.Sequence = -1;
    cut.SecondSeq = 1;
}

// The first plate of the second position reaches past both: cut in two pieces at the split
// line, one in each position.
void RepositionAcross(Sample& s)
{
    Reposition(s);
    s.config.RepoAllowDividedPaths = 1;
    // The generic post and the V.E. dialect cut the sheet in one position, on a table that
    // reaches all of it.
    if (s.config.MachineType == 11 || s.config.MachineType == 15)
        return;
    // The first position reaches X28, the second from X26: the split line is X27. The reference
    // lines lie where both positions reach them.
    s.config.TravelMaxX = 28;
    s.config.RepoCornerX = 20;
    CNestLayout& layout = *s.nest->LayoutList.GetHead();
    layout.IndexDistance = 26;
    layout.FirstPosParts = 3;
    for (CInstanceList* list : layout.InstanceLists)
        for (CPartInstance* inst : list->Instances)
            if (inst->Sequence2 == 1)
                inst->Sequence = 3;
}

void Grid(Sample& s)
{
    Subprograms(s, true, false);
    s.config.GridMacro = 1;
    s.MakeGridOfPlates();
}

// The plate without its micro-weld, so that the controls that drop a welded side are read back
// whole as well.
void WithoutWeld(Sample& s)
{
    CPart part(s.partServices->Services);
    part.Load(s.platePath);
    for (CPartFeature* f : part.Features)
        for (CVector* v : f->VectorList) {
            v->Opts &= uint16_t(~VectorFlag::MicroWeld);
            v->MicroWeld.reset();
        }
    part.Save(s.platePath);
}

void Pvc(Sample& s)
{
    CNestParms& parms = *s.nest->NestParms;
    parms.PvcEtch = 1;
    parms.PvcProc = 1;
    parms.PvcHeadRaise = 1;
}

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"sample", [](Sample&) {}, true},
        {"part-subprograms", [](Sample& s) { Subprograms(s, true, true); }, true},
        {"without-weld", WithoutWeld},
        {"without-weld-common-line",
         [](Sample& s) {
             WithoutWeld(s);
             s.AddCommonLinePair();
         }},
        {"without-weld-pierce-first",
         [](Sample& s) {
             WithoutWeld(s);
             s.nest->NestParms->PierceFirst = 1;
         }},
        {"common-line", [](Sample& s) { s.AddCommonLinePair(); }, true},
        {"etched-text", [](Sample& s) { s.AddEtchedText(); }},
        {"slat-saver", SlatSaver, true},
        {"reposition", Reposition, false, false, true},
        {"reposition-across", RepositionAcross, false, false, true},
        {"grid", Grid},
        {"grid-macro-executor",
         [](Sample& s) {
             Grid(s);
             s.config.MacroExecutor = 1;
         }},
        {"pierce-first",
         [](Sample& s) {
             Subprograms(s, true, true);
             s.nest->NestParms->PierceFirst = 1;
         }},
        {"pierce-first-part",
         [](Sample& s) {
             s.nest->NestParms->PierceFirst = 1;
             s.nest->NestParms->PierceFirstPart = 1;
         }},
        {"etch-first",
         [](Sample& s) {
             Subprograms(s, true, true);
             s.nest->NestParms->EtchFirst = 1;
             s.AddCommonLinePair();
         }},
        {"pvc-inline",
         [](Sample& s) {
             Pvc(s);
             Subprograms(s, false, false);
         },
         false, false, false, 2},
        {"pvc-subprograms",
         [](Sample& s) {
             Pvc(s);
             Subprograms(s, true, false);
         },
         false, false, false, 2},
        {"per-sheet", PerSheet, true},
        {"per-sheet-common-line",
         [](Sample& s) {
             PerSheet(s);
             s.AddCommonLinePair();
         },
         true},
        {"per-sheet-slat-saver",
         [](Sample& s) {
             PerSheet(s);
             SlatSaver(s);
         },
         true},
        {"fixture", [](Sample&) {}, true, true},
    };
    return cases;
}

struct Placement {
    const CNestLayout* layout;
    double dx, dy;
};
// What one sheet of the plot must cut: one or more layouts, each shifted.
using Expected = std::vector<Placement>;

// The sheets the plot of one file shows, in program order: every copy of each layout it holds,
// each shifted by its slat-saver step, or the layout once when the file is repeated whole. The
// generic post changes no sheet the plot sees: one sheet of them all, each layout on it once and
// cut as many times as it has copies.
std::vector<Expected> ExpectedSheets(CNest& nest, const std::vector<const CNestLayout*>& layouts, bool repeatedFile,
                                     bool slatSaver, bool generic, int copy)
{
    std::vector<Expected> out;
    for (const CNestLayout* l : layouts) {
        double dx = 0, dy = 0;
        if (slatSaver && l->Copies > 1 && !generic) {
            // The step comes from the nest and its sheet, whatever the writer did with them.
            if (CSheetEntry* entry = nest.FindSheetEntry(l->Sheet); entry && !entry->Sheet)
                nest.LoadSheet(*entry);
            nest.ComputeCopyOffsets(const_cast<CNestLayout&>(*l), dx, dy);
        }
        const bool shifted = std::abs(dx) > 0.005 || std::abs(dy) > 0.005;
        // A shifted copy written in a program of its own is that one copy alone.
        if (copy >= 0) {
            out.push_back({{l, copy * dx, copy * dy}});
            continue;
        }
        const int copies = (repeatedFile && !shifted) || generic ? 1 : l->Copies;
        for (int k = 0; k < copies; ++k) {
            if (generic && !out.empty())
                out.back().push_back({l, 0, 0});
            else
                out.push_back({{l, shifted ? k * dx : 0, shifted ? k * dy : 0}});
        }
    }
    return out;
}

std::vector<const CNestLayout*> LayoutsInProgramOrder(const CNest& nest)
{
    std::vector<const CNestLayout*> out;
    for (const CNestLayout* l : nest.LayoutList)
        out.push_back(l);
    std::stable_sort(out.begin(), out.end(),
                     [](const CNestLayout* a, const CNestLayout* b) { return a->Num < b->Num; });
    return out;
}

std::string Basename(const std::string& path) { return std::filesystem::path(path).filename().string(); }

struct Outcome {
    bool ok = true;
    std::string line;
    std::vector<std::string> faults;
};

Outcome RunCase(const Case& c, const FamilyOf& family)
{
    Outcome o;
    Sample s(family.machineType);
    s.config.MicroWeld = 1;
    if (family.machineType == 11)
        s.ConfigureGeneric();
    CString error;
    if (!s.SaveLibraries("", error)) {
        o.ok = false;
        o.faults.push_back("libraries: " + error.ToUtf8());
        return o;
    }
    c.setup(s);
    std::vector<std::string> options;
    if (s.config.PartSubprograms)
        options.push_back("part-subprograms");
    if (s.config.SheetSubprograms)
        options.push_back("sheet-subprograms");
    if (s.config.OneFilePerSheet)
        options.push_back("per-sheet");

    std::unique_ptr<CNest> fixtureNest;
    int status = 0;
    const std::string main = s.Path("out.cnc");
    if (c.fixture) {
        tarnex::nc::CNcFixture fixture;
        fixture.CellWidth = 12;
        fixture.CellHeight = 8;
        fixture.AlignMode = 1;
        fixture.Offset = 0.5;
        fixture.Positions.resize(2);
        fixture.Positions[0].Name = s.platePath;
        fixture.Positions[0].Material = u"MS 0.125";
        fixture.Positions[1].Name = s.tabPath;
        fixture.Positions[1].Material = u"MS 0.125";
        fixture.Positions[1].X = 20;
        CCncWriter builder(s.writerServices);
        status = builder.BuildFixtureNest(fixture, s.nestServices, fixtureNest);
        if (status == tarnex::kStatusSuccess) {
            CCncWriter writer(s.writerServices);
            status =
                writer.WriteFixtureProgram(CString(u"fixture.fxt"), fixture, s.nestServices, CString(main), s.result);
        }
    } else {
        status = s.Write("out.cnc");
    }
    CNest& nest = c.fixture && fixtureNest ? *fixtureNest : *s.nest;
    std::string head = std::string(c.name) + "/" + family.name;
    auto line = [&](const std::string& rest) {
        std::string opts;
        for (const std::string& x : options)
            opts += (opts.empty() ? "" : ",") + x;
        return head + " options=" + (opts.empty() ? "-" : opts) + " " + rest;
    };
    if (status != tarnex::kStatusSuccess) {
        // The writer refused this run with its message: no program to read.
        o.line = line("not written: status " + std::to_string(status) +
                      (s.interaction.messages.empty() ? "" : " (" + s.interaction.messages[0].ToUtf8() + ")"));
        return o;
    }

    // The files of the run and the layouts each holds.
    struct File {
        std::string path;
        std::vector<const CNestLayout*> layouts;
        bool repeated = false;
        int copy = -1; // the one copy of the layout the file holds, when each has its own
    };
    std::vector<File> files;
    const std::vector<const CNestLayout*> layouts = LayoutsInProgramOrder(nest);
    bool perLayout = false;
    for (const CNestLayout* l : layouts)
        perLayout = perLayout || !l->ProgramPaths.empty();
    if (perLayout && !c.fixture) {
        for (const CNestLayout* l : layouts) {
            const bool perCopy = l->Copies > 1 && static_cast<int>(l->ProgramPaths.size()) == l->Copies;
            int k = 0;
            for (const CString& p : l->ProgramPaths)
                files.push_back({p.ToUtf8(), {l}, true, perCopy ? k++ : -1});
        }
    } else {
        files.push_back({main, layouts, false});
    }
    std::vector<std::string> paths;
    for (const File& f : files)
        paths.push_back(f.path);
    // TARNEX_READ_BACK_KEEP=DIR keeps each run's files in DIR/CASE-FAMILY for a look.
    if (const char* keep = std::getenv("TARNEX_READ_BACK_KEEP")) {
        const std::filesystem::path into = std::filesystem::path(keep) / (std::string(c.name) + "-" + family.name);
        std::filesystem::create_directories(into);
        for (const auto& entry : std::filesystem::directory_iterator(s.folder.path()))
            if (entry.is_regular_file())
                std::filesystem::copy_file(entry.path(), into / entry.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing);
    }

    // The control's own macros (the grid macro 9900, edge detection 9712) live in its "macro"
    // folder beside the programs, as on a run: ours there do the least such a macro does.
    std::filesystem::copy(TARNEX_TEST_DATA "/nc/macro", s.folder / "macro",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    if (files.empty())
        o.faults.push_back("no program file is named by the run");
    std::vector<int> macros;
    const std::vector<int> missing = readback::MissingSubprograms(paths, macros);
    for (int n : missing)
        o.faults.push_back("subprogram " + std::to_string(n) + " is called but in none of the files");

    // The interpreter reads the configuration the program answers to; a fixture program for the
    // generic post or the V.E. dialect is in the macro dialect.
    const bool generic = family.machineType == 11 && !c.fixture;
    // PVC etching belongs to the macro dialect: the generic post and the V.E. dialect write each
    // path once, etched film or not.
    const bool macroDialect = c.fixture || (family.machineType != 11 && family.machineType != 15);
    const int timesCut = macroDialect ? c.timesCut : 1;
    if (c.fixture && (family.machineType == 11 || family.machineType == 15))
        s.config.MachineType = 5;
    // The sample's sequencing clears a move that stays left of x = 20 (nctest::FakeSequencing).
    const auto mayCross = [](const readback::Segment& m) { return m.x0 < 20 && m.x1 < 20; };
    int expectedParts = 0, cutOnce = 0;
    double deviation = 0, stray = 0;
    int rapidsOver = 0;
    for (const File& f : files) {
        const readback::Reading reading = readback::Interpret(f.path, s.config, generic);
        if (reading.Status != tarnex::nc::kEndOfProgram) {
            o.faults.push_back(Basename(f.path) + ": " + reading.Message);
            continue;
        }
        const std::vector<Expected> expected = ExpectedSheets(
            nest, f.layouts, f.repeated, s.config.SlatSaver != 0 && family.machineType != 15, generic, f.copy);
        if (expected.size() != reading.Sheets.size())
            o.faults.push_back(Basename(f.path) + ": " + std::to_string(reading.Sheets.size()) +
                               " sheets in the plot, " + std::to_string(expected.size()) + " in the nest");
        for (size_t k = 0; k < std::min(expected.size(), reading.Sheets.size()); ++k) {
            std::vector<readback::Placed> parts;
            std::vector<readback::Segment> cutoffs;
            for (const Placement& p : expected[k]) {
                for (readback::Placed& placed : readback::PlacedParts(nest, *p.layout, p.dx, p.dy)) {
                    if (generic)
                        placed.Times = timesCut * std::max(1, static_cast<int>(p.layout->Copies));
                    parts.push_back(std::move(placed));
                }
                for (const readback::Segment& cut : readback::Cutoffs(*p.layout, p.dx, p.dy))
                    cutoffs.push_back(cut);
            }
            const readback::SheetCheck check =
                readback::CheckSheet(reading.Sheets[k], parts, cutoffs, kTolerance, timesCut, mayCross);
            expectedParts += check.PartsExpected;
            cutOnce += check.PartsCutAsPlaced;
            deviation = std::max(deviation, check.Deviation);
            stray += check.StrayLength;
            rapidsOver += check.RapidsOverCutParts;
            for (const std::string& fault : check.Faults)
                o.faults.push_back(Basename(f.path) + " sheet " + std::to_string(k + 1) + ": " + fault);
        }
        if (generic) {
            // rs274 reads the generic post's program to its end and makes the same moves.
            std::vector<std::pair<double, double>> ends;
            std::vector<bool> feeds;
            std::string why;
            if (!readback::Rs274Moves(f.path, ends, feeds, why)) {
                if (why != "rs274 not installed")
                    o.faults.push_back(Basename(f.path) + ": " + why);
            } else {
                if (const std::string differs = readback::CompareWithRs274(reading, ends, feeds); !differs.empty())
                    o.faults.push_back(Basename(f.path) + ": rs274 " + differs);
                options.push_back("rs274");
            }
        }
    }
    if (expectedParts == 0 && o.faults.empty())
        o.faults.push_back("no placed part was read back");
    if (stray > 0.01 && !c.strayAllowed) {
        char text[96];
        std::snprintf(text, sizeof text, "%.3f in. of beam-on path belongs to no part and no cutoff", stray);
        o.faults.push_back(text);
    }
    std::string names;
    for (const std::string& p : paths)
        names += (names.empty() ? "" : ",") + Basename(p);
    std::string control;
    for (int n : macros)
        control += (control.empty() ? " control-macros=" : ",") + std::to_string(n);
    char rest[256];
    std::snprintf(rest, sizeof rest, "files=%s parts-cut=%d/%d deviation=%.4f rapids-over-cut-parts=%d%s",
                  names.c_str(), cutOnce, expectedParts, deviation, rapidsOver, control.c_str());
    o.line = line(rest);
    o.ok = o.faults.empty();
    return o;
}

TEST(ReadBack, EveryProgramCutsItsNest)
{
    const bool full = std::getenv("TARNEX_READ_BACK") && std::string(std::getenv("TARNEX_READ_BACK")) == "full";
    std::vector<const KnownFault*> known;
    for (const auto* list : {&kWriterFaultsBeingMended, &kFaultsReported})
        for (const KnownFault& k : *list)
            known.push_back(&k);
    std::vector<int> seen(known.size(), 0), applied(known.size(), 0);
    for (const Case& c : Cases()) {
        for (const FamilyOf& family : kFamilies) {
            // The short form: every family on the plain sample, and its cases on the full-feature
            // control.
            if (!full && !(c.shortForm && (family.machineType == 5 || std::string(c.name) == "sample")))
                continue;
            const std::string key = std::string(c.name) + "/" + family.name;
            const Outcome o = RunCase(c, family);
            std::vector<std::string> unknown;
            std::set<std::string> reasons;
            for (size_t k = 0; k < known.size(); ++k)
                applied[k] += Matches(known[k]->runs, key) ? 1 : 0;
            for (const std::string& f : o.faults) {
                bool listed = false;
                for (size_t k = 0; k < known.size(); ++k)
                    if (Matches(known[k]->runs, key) && f.find(known[k]->message) != std::string::npos) {
                        listed = true;
                        ++seen[k];
                        reasons.insert(known[k]->reason);
                    }
                if (!listed)
                    unknown.push_back(f);
            }
            std::printf("%s %s\n", o.faults.empty() ? "ok   " : unknown.empty() ? "known" : "FAIL ", o.line.c_str());
            for (const std::string& r : reasons)
                std::printf("      known: %s\n", r.c_str());
            for (const std::string& f : unknown)
                std::printf("      %s\n", f.c_str());
            EXPECT_TRUE(unknown.empty()) << o.line;
        }
    }
    for (size_t k = 0; k < known.size(); ++k)
        EXPECT_FALSE(applied[k] > 0 && seen[k] == 0) << "no run shows \"" << known[k]->message << "\" ("
                                                     << known[k]->reason << ") any more: take it off the list";
}

} // namespace

namespace {

// A gap in a path in the V.E. dialect: the beam leaves by the gap's lead-out, which ends with the
// words its element asks for (optional gas with its dwell, servo holds, its own dwell), the head
// goes up, a labelled block of its own (where a restart can begin) moves to the gap's lead point,
// and the cut comes back by the lead-in with the compensation it was started with. The plot reads
// it and cuts nothing of the gap.
TEST(VeGaps, LeftByTheLeadOutAndEnteredByTheLeadIn)
{
    struct GapWords {
        float dwell;
        uint16_t opts;
        const char* words;
    };
    const GapWords cases[] = {
        {0.25f, 0, "G04P250\r\n"},
        {0, VectorFlag::M67 | VectorFlag::M36 | VectorFlag::M38, "M67\r\nG04P#117\r\nM36\r\nM38P40\r\n"},
        {0.5f, VectorFlag::M38, "M38P40\r\nG04P500\r\n"},
    };
    for (const GapWords& c : cases) {
        Sample s(15);
        CString error;
        ASSERT_TRUE(s.SaveLibraries("", error)) << error.ToUtf8();
        ASSERT_TRUE(s.AddPlateGap(c.dwell, c.opts, 40));
        ASSERT_EQ(s.Write("gap.cnc"), tarnex::kStatusSuccess)
            << (s.interaction.messages.empty() ? "" : s.interaction.messages[0].ToUtf8());
        std::string text;
        tarnex::ReadFileBytes(s.Path("gap.cnc"), text);
        EXPECT_NE(text.find(std::string("G1X11Y1\r\nG1X11.2Y0.8\r\n") + c.words +
                            "G40\r\n/L \"ZHSOFF\"\r\nN5:\r\n/L \"L0\"\r\n"
                            "V.E.R3=5\r\nG0X11.2Y7.2\r\n/L \"L4\"\r\nG42\r\nG1X11Y7\r\n/L \"L6\"\r\nG1X1Y7\r\n"),
                  std::string::npos)
            << c.words << "\n"
            << text;

        const readback::Reading reading = readback::Interpret(s.Path("gap.cnc"), s.config, false);
        ASSERT_EQ(reading.Status, tarnex::nc::kEndOfProgram) << c.words << reading.Message;
        ASSERT_EQ(reading.Sheets.size(), 1u);
        // The first plate's gap runs from (11, 1) to (11, 7) on the sheet: its middle is not cut,
        // both its ends are.
        const auto cutNear = [&](double x, double y) {
            for (const auto& path : reading.Sheets[0].Paths)
                for (const readback::Segment& m : path)
                    if (readback::Distance(m, x, y) < kTolerance)
                        return true;
            return false;
        };
        EXPECT_FALSE(cutNear(11, 4)) << c.words;
        EXPECT_TRUE(cutNear(11, 1)) << c.words;
        EXPECT_TRUE(cutNear(11, 7)) << c.words;
    }
}

} // namespace
