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

} // namespace
