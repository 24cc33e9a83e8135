/*
 * Checks the life of the program's shared objects: the order they are built and destroyed in, the
 * serializable classes registered on the way and their tie to the global configuration. Each test
 * makes a CProgramObjects and compares it with state outside the object, such as Current(),
 * Steps(), the class registry and TheConfig(). Only one may live at a time, so each test has to
 * let its own go before the next begins.
 */
#include "program/ProgramObjects.h"

#include "config/ConfigData.h"
#include "part/Part.h"
#include "platform/Object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using tarnex::program::CProgramObjects;
using tarnex::program::kSerialClassOrder;

TEST(ProgramObjects, AreBuiltInTheirOrderAndDestroyedInReverse)
{
    const std::vector<std::string_view> built = {
        "LaserTypeNames", "CConfigData",   "register configuration classes", "DBusService", "register defaults classes",
        "Application",    "CLaserReg",     "register drawing classes",       "NozzleList",  "register part classes",
        "NcInterpreter",  "part services",
    };
    // Seven of the twelve build steps have a counterpart here; LaserTypeNames and the four
    // "register" steps leave none.
    const std::vector<std::string_view> destroyed = {
        "~part services", "~NcInterpreter", "~NozzleList", "~CLaserReg", "~Application", "~DBusService", "~CConfigData",
    };
    EXPECT_EQ(CProgramObjects::Current(), nullptr);
    {
        CProgramObjects program;
        EXPECT_EQ(CProgramObjects::Current(), &program);
        EXPECT_EQ(CProgramObjects::Steps(), built);
        // The refused second object must neither replace the current one nor leave a trace in
        // Steps(), which the comparison at the end would show.
        EXPECT_THROW(CProgramObjects second, std::logic_error);
        EXPECT_EQ(CProgramObjects::Current(), &program);
        // The slots of later subsystems stay empty.
        EXPECT_EQ(program.NozzleList, nullptr);
        // Both names still stand in Steps(): a step marks a place in the order, not that an object
        // was made.
        EXPECT_EQ(program.NcInterpreter, nullptr);
    }
    EXPECT_EQ(CProgramObjects::Current(), nullptr);
    std::vector<std::string_view> expected = built;
    expected.insert(expected.end(), destroyed.begin(), destroyed.end());
    // Steps() can be read after the object is gone and then holds 19 entries, the 12 built
    // followed by the 7 destroyed.
    EXPECT_EQ(CProgramObjects::Steps(), expected);
}

// The classes registered follow the table's order, each once, and the part services reach them.
TEST(ProgramObjects, RegisterTheSerialClassesInTheTablesOrder)
{
    CProgramObjects program;
    // Each registered class is turned into its position in the table, so that order and repetition
    // can be checked on plain numbers.
    std::vector<size_t> ranks;
    for (const CRuntimeClass* c : CClassRegistry::Classes()) {
        const auto it =
            std::find(kSerialClassOrder.begin(), kSerialClassOrder.end(), std::string_view(c->m_lpszClassName));
        // Ends the test at once, since the end iterator would give a position that stands for no
        // class.
        ASSERT_NE(it, kSerialClassOrder.end()) << c->m_lpszClassName << " is not a serializable data class";
        ranks.push_back(size_t(it - kSerialClassOrder.begin()));
    }
    EXPECT_TRUE(std::is_sorted(ranks.begin(), ranks.end()));
    // is_sorted lets equal neighbours pass: 0, 1, 1, 4 is sorted but names a class twice. In
    // sorted ranks duplicates lie side by side, so looking at neighbours is enough.
    EXPECT_EQ(std::adjacent_find(ranks.begin(), ranks.end()), ranks.end());
    for (const char* name :
         {"CConfigData", "CProcParmEntry", "CDefaultLead", "CLayerItem", "CPart", "CVector", "CMicroWeldData"})
        EXPECT_NE(CClassRegistry::Find(name), nullptr) << name;
    // Schemas as the table gives them: plain 1 for the part, versionable 9 for the element.
    EXPECT_EQ(CClassRegistry::Find("CPart")->m_wSchema, 1u);
    EXPECT_EQ(CClassRegistry::Find("CVector")->m_wSchema, VERSIONABLE_SCHEMA | 9);

    tarnex::part::CPartServices& services = program.PartServices();
    EXPECT_NE(services.Machine, nullptr);
    EXPECT_NE(services.Settings, nullptr);
    EXPECT_NE(services.Offset, nullptr);
    EXPECT_NE(services.CustomLeads, nullptr);
    EXPECT_EQ(services.MachineInfo().MachineType(), program.Config().MachineType);
}

// While the program objects live, TheConfig() is their configuration, and that configuration reads
// the program's settings.
TEST(ProgramObjects, AreTheOneConfigurationOfTheProgram)
{
    // The address is kept, not the contents: afterwards TheConfig() must be the very same object
    // again.
    CConfigData* before = &TheConfig();
    {
        CProgramObjects program;
        EXPECT_EQ(&TheConfig(), &program.Config());
        EXPECT_EQ(&program.Config().SettingsRecord(), &program.Settings());
    }
    EXPECT_EQ(&TheConfig(), before);
}

} // namespace
