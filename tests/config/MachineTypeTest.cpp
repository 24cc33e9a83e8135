/*
 * Pins what the configuration answers for a machine type number: the yes/no predicates, the
 * library family, the program number limit, the arc defaults and the shown name. The expected
 * answers stand here as tables, written out apart from the code that gives them, so a change to a
 * type has to be made in both places. The predicate loops also step one past either end of the
 * range, to -1 and kMachineTypeCount.
 */
#include "config/ConfigData.h"
#include "config/MachineType.h"
#include "part/PartServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

struct PredicateCase {
    const char* name;
    // A pointer to member, so that one loop can call the predicates in turn on the same object.
    bool (CConfigData::*predicate)() const;
    std::set<int> types;
};

// Each predicate against the machine types it holds for; every other type must answer false.
TEST(MachineTypePredicates, HoldExactlyForTheirTypes)
{
    const PredicateCase cases[] = {
        {"IsFullFeatureControl", &CConfigData::IsFullFeatureControl, {0, 5, 6, 7, 8, 9, 10, 12, 13, 14, 16, 17}},
        {"SupportsNcMacros", &CConfigData::SupportsNcMacros, {0, 3, 5, 6, 7, 8, 9, 10, 12, 13, 14, 16, 17}},
        {"IsRV10Control", &CConfigData::IsRV10Control, {1, 3}},
        {"IsRV20Control", &CConfigData::IsRV20Control, {0, 5, 7}},
        {"IsRV30Control", &CConfigData::IsRV30Control, {2, 4}},
        {"IsRV30PcControl", &CConfigData::IsRV30PcControl, {6, 8}},
        {"IsRV40Control", &CConfigData::IsRV40Control, {9, 10}},
        {"IsFiberControl", &CConfigData::IsFiberControl, {12, 16, 17}},
        {"IsRV70Control", &CConfigData::IsRV70Control, {14}},
        {"IsRV70OrKVFiberControl", &CConfigData::IsRV70OrKVFiberControl, {14, 15}},
        {"IsOlderControl", &CConfigData::IsOlderControl, {1, 2, 3, 4}},
        {"IsPpmacControl", &CConfigData::IsPpmacControl, {16, 17}},
        {"IsFeedTableControl", &CConfigData::IsFeedTableControl, {9, 10, 12, 13, 16, 17}},
    };
    CConfigData config;
    for (const PredicateCase& c : cases)
        for (int type = -1; type <= tarnex::kMachineTypeCount; ++type) {
            config.MachineType = type;
            // A set's count is 0 or 1, so a type missing from the list, -1 included, is expected
            // to answer false.
            EXPECT_EQ((config.*c.predicate)(), c.types.count(type) == 1) << c.name << " type " << type;
        }
}

// The part model keeps its own list of these controls, as it sits below the configuration.
TEST(MachineTypePredicates, ThePartModelsArcToleranceFloorIsTheFeedTableControls)
{
    CConfigData config;
    for (int type = -1; type <= tarnex::kMachineTypeCount; ++type) {
        config.MachineType = type;
        EXPECT_EQ(tarnex::part::HasArcToleranceFloor(type), config.IsFeedTableControl()) << type;
    }
}

TEST(MachineTypeLookups, LibraryFamilyAndProgramNumberFollowTheType)
{
    // Indexed by type. The array takes its length from the count, so a type added without a value
    // here would be expected in family 0.
    const int family[tarnex::kMachineTypeCount] = {1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 2, 1, 5, 4, 6, 5, 6, 6};
    CConfigData config;
    for (int type = 0; type < tarnex::kMachineTypeCount; ++type) {
        config.MachineType = type;
        EXPECT_EQ(config.GetLibraryFamily(), family[type]) << type;
        EXPECT_EQ(config.GetMaxProgramNumber(), type >= 1 && type <= 4 ? 7999 : 9999999) << type;
    }
}

TEST(MachineTypeLookups, ArcDefaultsDependOnTypeLookAheadFastPackAndTable)
{
    struct Case {
        int type, lookAhead, fastPack, table;
        int32_t constant;
        float tolerance;
    };
    // Some rows differ in one input: type 5 on table 2 drops from 26500 to 18000 without fast
    // pack. Type 42 is unknown and gets 6000 and 0.001.
    const Case cases[] = {
        {5, 0, 1, 2, 26500, 0.0002f}, {5, 0, 0, 2, 18000, 0.0002f}, {0, 0, 1, 3, 18000, 0.001f},
        {2, 1, 0, 2, 6000, 0.001f},   {4, 0, 0, 2, 4242, 0.001f},   {9, 0, 0, 2, 18000, 0.003f},
        {14, 0, 0, 2, 18000, 0.001f}, {15, 1, 1, 0, 4242, 0.001f},  {8, 0, 0, 2, 6000, 0.001f},
        {42, 0, 0, 2, 6000, 0.001f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CConfigData::DefaultArcFeedrateConstant(c.type, c.lookAhead, c.fastPack, c.table), c.constant)
            << c.type;
        EXPECT_FLOAT_EQ(CConfigData::DefaultArcTolerance(c.type, c.lookAhead, c.fastPack, c.table), c.tolerance)
            << c.type;
    }
}

TEST(MachineTypeNames, KeepTheirShownText)
{
    // The trailing space belongs to the text.
    EXPECT_EQ(tarnex::MachineTypeName(14), CString(u"RV70 "));
    EXPECT_EQ(tarnex::MachineTypeName(17), CString(u"KV Beamora"));
    // 18 lies past the named types, so the name is empty rather than an error.
    EXPECT_EQ(tarnex::MachineTypeName(18), CString());
}

} // namespace
