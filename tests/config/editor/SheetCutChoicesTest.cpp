/*
 * Checks the start-of-cut codes offered for a control, the entry a stored code selects among them,
 * and the list of processes. The machine types are scanned first for one of each control kind, so
 * the table of option combinations that follows names no fixed type numbers.
 */
#include "config/editor/SheetCutChoices.h"

#include "config/ConfigData.h"
#include "config/MachineType.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace tarnex::config;

std::string Joined(const std::vector<CString>& items)
{
    std::string s;
    for (const CString& item : items)
        s += (s.empty() ? "" : "|") + item.ToUtf8();
    return s;
}

TEST(SheetCutChoices, TheStartOfCutCodesFollowTheControl)
{
    // A full-feature control and an RV-10, with and without the macro executor and rapid pierce.
    int fullFeature = -1, rv10 = -1;
    for (int type = 0; type <= 17; ++type) {
        CConfigData probe;
        probe.MachineType = type;
        if (fullFeature < 0 && probe.IsFullFeatureControl())
            fullFeature = type;
        // A type that reports both kinds counts as full-feature, so the two rows of cases cannot
        // end up testing the same control.
        if (rv10 < 0 && probe.IsRV10Control() && !probe.IsFullFeatureControl())
            rv10 = type;
    }
    ASSERT_GE(fullFeature, 0);
    ASSERT_GE(rv10, 0);
    struct Case {
        int type, macro, rapid;
        const char* codes;
        int code, opens;
    };
    // The last two columns are the stored code and the index it must open at. Stored code 2 stays
    // 2 in a list of three, but in "G84 T1|G84 T3" the last index is 1, so it falls back to 0.
    const Case cases[] = {
        {fullFeature, 0, 0, "G84|G85", 1, 1},
        {fullFeature, 1, 1, "G84|G85|G84 T2", 2, 2},
        {rv10, 1, 0, "G84 T1|G84 T3", 2, 0},
        {rv10, 1, 1, "G84 T1|G84 T3|G84 T2", 2, 2},
        {rv10, 0, 1, "G84", 2, 0},
    };
    for (const Case& c : cases) {
        CConfigData config;
        config.MachineType = c.type;
        config.MacroExecutor = c.macro;
        config.RapidPierce = c.rapid;
        const std::vector<CString> codes = StartOfCutCodes(config);
        EXPECT_EQ(Joined(codes), c.codes) << c.type << " macro " << c.macro << " rapid " << c.rapid;
        EXPECT_EQ(ClampedCodeIndex(c.code, codes), c.opens) << c.type << " macro " << c.macro;
    }
    CConfigData config;
    const std::vector<CString> processes = SheetCutProcesses(config);
    // Fatal, because the elements are indexed next.
    ASSERT_EQ(processes.size(), 13u);
    EXPECT_EQ(processes[0], CString(u"Default"));
    EXPECT_EQ(processes[1], config.ProcessNames[0]);
}

} // namespace
