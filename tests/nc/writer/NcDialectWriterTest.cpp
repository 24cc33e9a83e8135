// Each machine type's run is written by its control family's writer; a fixture in the macro
// dialect whatever the machine.
#include "nc/writer/NcDialectWriter.h"

#include "config/ConfigData.h"

#include <gtest/gtest.h>

namespace {

using tarnex::nc::NcDialect;
using tarnex::nc::NcFamily;

TEST(NcDialectWriter, EachMachineTypeHasItsFamilysWriter)
{
    struct Case {
        int machineType;
        NcFamily family;
        // Of a fixture run's writer: the family, the program number word, the standoff words.
        NcFamily fixtureFamily;
        const char* programNumber;
        const char* standoff;
        // The line end of both writers (the generic post's machine keeps its configured text in
        // its fixtures), and whether a fixture's compensation cancel waits for the next path end.
        const char* lineEnd;
        bool fixtureDefersCancel;
    };
    const Case cases[] = {
        {0, NcFamily::FullFeature, NcFamily::FullFeature, ":7", "M45", "\r\n", false},
        {1, NcFamily::Older, NcFamily::Older, ":0007", "", "\r\n", false},
        {3, NcFamily::Type3, NcFamily::Type3, ":0007", "M45M68", "\r\n", false},
        {5, NcFamily::FullFeature, NcFamily::FullFeature, ":7", "M45", "\r\n", false},
        {11, NcFamily::Generic, NcFamily::Other, ":7", "", ";\r\n", false},
        {14, NcFamily::Type14, NcFamily::Type14, ":7", "M45", "\r\n", true},
        {15, NcFamily::Ve, NcFamily::Other, ":7", "", "\r\n", true},
        {17, NcFamily::FullFeature, NcFamily::FullFeature, ":7", "M45", "\r\n", false},
    };
    for (const Case& c : cases) {
        CConfigData config;
        config.SetDefaults();
        config.MachineType = c.machineType;
        config.OptionalStandoffM45 = 1;
        config.GenericEndOfLine = CString(u";");
        EXPECT_EQ(tarnex::nc::NcFamilyOf(config), c.family) << c.machineType;
        const NcDialect own = tarnex::nc::NcDialectOf(config, false);
        EXPECT_EQ(own, c.family == NcFamily::Generic ? NcDialect::Generic
                       : c.family == NcFamily::Ve    ? NcDialect::Ve
                                                     : NcDialect::Macro)
            << c.machineType;
        const auto ownWriter = tarnex::nc::MakeNcDialectWriter(own, config);
        EXPECT_EQ(ownWriter->Family(), c.family) << c.machineType;
        EXPECT_EQ(ownWriter->LineEnd(config), c.lineEnd) << c.machineType;
        ASSERT_EQ(tarnex::nc::NcDialectOf(config, true), NcDialect::Macro) << c.machineType;
        const auto fixture = tarnex::nc::MakeNcDialectWriter(NcDialect::Macro, config);
        EXPECT_EQ(fixture->Family(), c.fixtureFamily) << c.machineType;
        EXPECT_EQ(fixture->ProgramNumber(7), CString(c.programNumber)) << c.machineType;
        EXPECT_EQ(fixture->StandoffWords(true, true, config), CString(c.standoff)) << c.machineType;
        EXPECT_EQ(fixture->LineEnd(config), c.lineEnd) << c.machineType;
        EXPECT_EQ(fixture->DefersCompensationCancel(), c.fixtureDefersCancel) << c.machineType;
    }
}

// The pierce a path of each kind gets from each family, with and without pierce-first.
TEST(NcDialectWriter, PierceCodesByFamily)
{
    struct Case {
        int machineType;
        bool pierceOnlyCodes, pierceFirst, t2, t3;
        const char* code;
    };
    const Case cases[] = {
        // The full-feature controls: the etch kind with G85; pierce-first's marks with pierce-only codes.
        {0, false, false, false, true, "G85"},
        {0, true, false, true, false, "G84T2"},
        {0, false, false, true, false, "G84"},
        {0, true, true, false, false, "G84T4"},
        {0, true, true, true, false, "G84T5"},
        {0, false, true, true, false, "G84"},
        {0, true, true, false, true, ""},
        {14, true, true, true, false, "G84T5"},
        // Types 1 and 3 mark pierce-first's pierces whatever the pierce-only codes say.
        {1, false, true, false, false, "G84T4"},
        {1, false, true, true, false, "G84T5"},
        {3, false, true, true, false, "G84T5"},
        {3, false, false, false, true, "G84T3"},
        {1, false, true, false, true, ""},
        // The other older controls do not.
        {2, true, true, true, false, "G84T2"},
        {2, false, true, false, false, "G84"},
        {4, false, false, false, true, "G84T3"},
    };
    for (const Case& c : cases) {
        CConfigData config;
        config.SetDefaults();
        config.MachineType = c.machineType;
        config.PierceOnlyCodes = c.pierceOnlyCodes;
        const auto writer = tarnex::nc::MakeNcDialectWriter(NcDialect::Macro, config);
        EXPECT_EQ(writer->PierceCode(c.t2, c.t3, c.pierceFirst, config), CString(c.code))
            << c.machineType << " pierce-only " << c.pierceOnlyCodes << " first " << c.pierceFirst << " t2 " << c.t2
            << " t3 " << c.t3;
    }
}

// Where each family's own writer starts and ends the compensation, what it writes around it, how
// its grid macro calls a part subprogram, whether it welds from a weld library, what it checks
// before the first line, its highest program number and how its file is laid out.
TEST(NcDialectWriter, CompensationAndCallAnswersByFamily)
{
    struct Case {
        int machineType;
        bool fromBesideThePath, cancelsAfterPath, localProcessWords, absoluteBeforeLocalOrigin;
        int macroExecutor;
        bool gridBetweenLabels, weldLibrary, defersCancel;
        // Before output: an arc lead-in refused, short lead-ins asked, the arc tolerance asked,
        // the partial raise warned of.
        bool refusesArcLeadIns, asksShortLeadIns, asksArcTolerance, partialRaise;
        int maxProgramNumber;
        // The macro program's file: its main before the subprograms, "%" lines, pierce-first's
        // wide label bases.
        bool mainFirst, percentLines, wideLabels;
    };
    const Case cases[] = {
        {0, false, true, true, false, 1, false, true, false, false, false, true, true, 9999999, true, false, true},
        {1, true, false, false, true, 1, true, false, false, true, true, true, false, 7999, false, true, false},
        {2, true, false, false, true, 1, true, false, false, true, true, true, false, 7999, false, true, false},
        {2, true, false, false, true, 0, false, false, false, true, true, true, false, 7999, false, true, false},
        {3, true, false, false, true, 1, true, false, false, true, true, true, false, 7999, true, true, true},
        {4, true, false, false, true, 1, true, false, false, true, true, true, false, 7999, false, true, false},
        {11, false, false, false, false, 1, false, false, false, false, false, true, false, 9999999, true, false,
         false},
        {14, false, true, true, false, 1, false, true, true, false, false, false, true, 9999999, true, false, true},
        {15, false, false, false, false, 1, false, false, true, false, false, false, false, 9999999, true, false,
         false},
        {17, false, true, true, false, 1, false, true, false, false, false, true, true, 9999999, true, false, true},
    };
    for (const Case& c : cases) {
        CConfigData config;
        config.SetDefaults();
        config.MachineType = c.machineType;
        config.MacroExecutor = c.macroExecutor;
        const auto writer = tarnex::nc::MakeNcDialectWriter(tarnex::nc::NcDialectOf(config, false), config);
        EXPECT_EQ(writer->CompensatesFromBesideThePath(), c.fromBesideThePath) << c.machineType;
        EXPECT_EQ(writer->CancelsCompensationAfterPath(), c.cancelsAfterPath) << c.machineType;
        EXPECT_EQ(writer->HasLocalProcessWords(), c.localProcessWords) << c.machineType;
        EXPECT_EQ(writer->AbsoluteBeforeLocalOrigin(), c.absoluteBeforeLocalOrigin) << c.machineType;
        EXPECT_EQ(writer->GridCallsBetweenLabels(config), c.gridBetweenLabels) << c.machineType;
        EXPECT_EQ(writer->HasWeldLibrary(), c.weldLibrary) << c.machineType;
        EXPECT_EQ(writer->DefersCompensationCancel(), c.defersCancel) << c.machineType;
        EXPECT_EQ(writer->RefusesArcLeadIns(), c.refusesArcLeadIns) << c.machineType;
        EXPECT_EQ(writer->AsksAboutShortLeadIns(), c.asksShortLeadIns) << c.machineType;
        EXPECT_EQ(writer->AsksAboutArcTolerance(), c.asksArcTolerance) << c.machineType;
        EXPECT_EQ(writer->HasPartialHeadRaise(), c.partialRaise) << c.machineType;
        EXPECT_EQ(writer->MaxProgramNumber(), c.maxProgramNumber) << c.machineType;
        EXPECT_EQ(tarnex::nc::MainProgramFirst(writer->Family()), c.mainFirst) << c.machineType;
        EXPECT_EQ(tarnex::nc::PercentLines(writer->Family()), c.percentLines) << c.machineType;
        EXPECT_EQ(tarnex::nc::WidePierceFirstLabels(writer->Family()), c.wideLabels) << c.machineType;
        // The single part's save dialog limits the program number by the configuration's rule.
        EXPECT_EQ(writer->MaxProgramNumber(), config.GetMaxProgramNumber()) << c.machineType;
    }
}

} // namespace
