#pragma once

#include "nc/writer/NcEtchPasses.h"
#include "nc/writer/NcFamily.h"
#include "platform/CString.h"

#include <array>
#include <vector>

class CConfigData;
class CNestParms;

// What a run of the NC writer will write, decided before its first line: the dialect, the options
// that shape every line, the files and which subprograms each of them holds. Made from the
// configuration, the nest parameters and a plain description of the sheets, so it can be checked
// without writing anything.
namespace tarnex::nc {

// One placement of a part, as far as its subprogram's key cares.
struct CNcPlanPlacement {
    double Angle = 0;
    bool Mirror = false;
};

// A part's placements on a sheet; `Counter` parts get a fresh subprogram for every placement.
struct CNcPlanPartList {
    CString Part, Order, ID;
    bool Counter = false;
    // The part has paths of the etch process: the etching pass visits it.
    bool Etches = false;
    std::vector<CNcPlanPlacement> Placements;
};

// A sheet to write, in output order.
struct CNcPlanSheet {
    int Position = 0; // 1-based in the nest's layout list
    int Copies = 1;
    // The step between slat-saver copies; zero when the copies are cut in one place.
    double StepX = 0, StepY = 0;
    int CommonLineGroups = 0;
    // A grid layout calls a part subprogram per grid cell, in one pass.
    bool Grid = false;
    // A layout cut in two sheet positions writes its parts in line.
    bool Reposition = false;
    // The parts cut one by one; members of common-line groups are cut with their group.
    std::vector<CNcPlanPartList> Lists;
};

// A subprogram a program file holds. Part subprograms are found by their key (name, order, ID);
// common-line groups and counter parts by the file whose writing made them.
struct CNcPlanSubprogram {
    enum class Kind { Part, CounterPart, CommonLine };
    Kind Type = Kind::Part;
    CString Name, Order, ID;
    bool operator==(const CNcPlanSubprogram&) const = default;
};

// One copy of one sheet written with its repeat count and shift.
struct CNcPlanCopy {
    size_t Sheet = 0; // index in the plan's sheets
    int FirstSheet = 1;
    int Repeat = 1;
    double ShiftX = 0, ShiftY = 0;
};

// One program file and what it holds.
struct CNcPlanFile {
    CString Path;
    std::vector<CNcPlanCopy> Copies;
    std::vector<CNcPlanSubprogram> Subprograms;
};

struct CNcProgramPlan {
    NcDialect Dialect = NcDialect::Macro;
    bool PerSheet = false;
    bool LineNumbers = false;
    bool PierceFirst = false, PierceFirstPart = true;
    // The skips over the pierces, the cut pass, the pierce pass.
    std::array<int, 3> LabelBases{};
    // `InlineEtchingCopy` for parts written inline twice.
    NcPvcMode PvcMode = NcPvcMode::None;
    // The passes over each sheet: {0} one pass, {1, 2} etching then cutting.
    std::vector<int> Passes{0};
    int BetweenPartsMode = 0, PartSubprogramMode = 0;
    // The main program comes before its subprograms (else after them, framed by "%" lines).
    bool MainFirst = true;
    bool PercentLines = false;
    std::vector<CNcPlanSheet> Sheets;
    std::vector<CNcPlanFile> Files;
    CString TaskList; // empty when no task list is written
};

// The key of a part subprogram: the part, its slug-cut angle, the number of a counter part's own
// subprogram (0 for others), mirror and etching pass.
CString PartSubprogramKey(const CString& part, bool slugCuts, double angle, int counterNumber, bool mirror,
                          bool etchingPass);

// The program file of the sheets from `firstSheet` cut `repeats` times: "_s01" or "_s01-03"
// before the program's extension.
CString MakeSheetProgramName(const CString& programPath, int firstSheet, int repeats);
// The part sorter's task list beside the program: its name with the extension ".task".
CString TaskListPath(const CString& programPath);

// The plan of a run. `singlePart` and `fixture` as the writer's entries give them; a fixture run
// is one macro program whatever the machine.
CNcProgramPlan MakeNcProgramPlan(const CConfigData& config, const CNestParms& parms, std::vector<CNcPlanSheet> sheets,
                                 bool singlePart, bool fixture, const CString& outputPath);

} // namespace tarnex::nc
