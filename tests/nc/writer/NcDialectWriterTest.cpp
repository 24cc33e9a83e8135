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
    };
    const Case cases[] = {
        {0, NcFamily::FullFeature, NcFamily::FullFeature, ":7", "M45"},
        {1, NcFamily::Older, NcFamily::Older, ":0007", ""},
        {3, NcFamily::Type3, NcFamily::Type3, ":0007", "M45M68"},
        {5, NcFamily::FullFeature, NcFamily::FullFeature, ":7", "M45"},
        {11, NcFamily::Generic, NcFamily::Other, ":7", ""},
        {14, NcFamily::Type14, NcFamily::Type14, ":7", "M45"},
        {15, NcFamily::Ve, NcFamily::Other, ":7", ""},
        {17, NcFamily::FullFeature, NcFamily::FullFeature, ":7", "M45"},
    };
    for (const Case& c : cases) {
        CConfigData config;
        config.SetDefaults();
        config.MachineType = c.machineType;
        config.OptionalStandoffM45 = 1;
        EXPECT_EQ(tarnex::nc::NcFamilyOf(config), c.family) << c.machineType;
        const NcDialect own = tarnex::nc::NcDialectOf(config, false);
        EXPECT_EQ(own, c.family == NcFamily::Generic ? NcDialect::Generic
                       : c.family == NcFamily::Ve    ? NcDialect::Ve
                                                     : NcDialect::Macro)
            << c.machineType;
        EXPECT_EQ(tarnex::nc::MakeNcDialectWriter(own, config)->Family(), c.family) << c.machineType;
        ASSERT_EQ(tarnex::nc::NcDialectOf(config, true), NcDialect::Macro) << c.machineType;
        const auto fixture = tarnex::nc::MakeNcDialectWriter(NcDialect::Macro, config);
        EXPECT_EQ(fixture->Family(), c.fixtureFamily) << c.machineType;
        EXPECT_EQ(fixture->ProgramNumber(7), CString(c.programNumber)) << c.machineType;
        EXPECT_EQ(fixture->StandoffWords(true, true, config), CString(c.standoff)) << c.machineType;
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
// its grid macro calls a part subprogram, and whether it welds from a weld library.
TEST(NcDialectWriter, CompensationAndCallAnswersByFamily)
{
    struct Case {
        int machineType;
        bool fromBesideThePath, cancelsAfterPath, localProcessWords, absoluteBeforeLocalOrigin;
        int macroExecutor;
        bool gridBetweenLabels, weldLibrary;
    };
    const Case cases[] = {
        {0, false, true, true, false, 1, false, true},  {1, true, false, false, true, 1, true, false},
        {2, true, false, false, true, 1, true, false},  {2, true, false, false, true, 0, false, false},
        {3, true, false, false, true, 1, true, false},  {11, false, false, false, false, 1, false, false},
        {14, false, true, true, false, 1, false, true}, {15, false, false, false, false, 1, false, false},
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
    }
}

} // namespace
