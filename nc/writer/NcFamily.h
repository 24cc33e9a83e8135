#pragma once

class CConfigData;

// The control families of the machine types, and the dialect a run is written in.
namespace tarnex::nc {

enum class NcDialect {
    Macro,   // the macro G-code program of every control but the two below
    Generic, // the generic post of machine type 11
    Ve,      // the "V.E." dialect of machine type 15
};

// The control families of the machine types.
enum class NcFamily {
    Older,       // the older controls
    Type3,       // machine type 3: an older control with NC macros and standoff words
    FullFeature, // the full-feature controls
    Type14,      // machine type 14: a full-feature control that compensates from a path's start
    Generic,     // the generic post of machine type 11
    Ve,          // the "V.E." dialect of machine type 15
    Other,       // a machine type of none of the above
};

NcFamily NcFamilyOf(const CConfigData& config);
// The dialect of a run: a fixture is written in the macro dialect whatever the machine.
NcDialect NcDialectOf(const CConfigData& config, bool fixture);

// What a run's plan takes of the family of its macro program: the main program comes before its
// subprograms in its file (else after them); the program's pieces are framed by "%" lines;
// pierce-first's labels count from the wide bases, past 10000 (else the narrow ones below it).
bool MainProgramFirst(NcFamily family);
bool PercentLines(NcFamily family);
bool WidePierceFirstLabels(NcFamily family);

} // namespace tarnex::nc
