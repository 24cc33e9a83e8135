// A whole job description given through the public header alone, read back through the inquiries.

#include "engine/api/zorafit.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The callbacks are plain functions with no user pointer, so they record into this shared list. It
// outlives a test and has to be cleared before each one.
std::vector<int>& reported()
{
    static std::vector<int> all;
    return all;
}

// Keeps just the number, in the order of arrival, and returns 1 as the other callbacks do.
int onError(int number, int, int, const char*)
{
    reported().push_back(number);
    return 1;
}
int onProgress(int, const char*) { return 1; }
int onGeometry(const char*, nestErrorCB) { return 1; }
int onSheet(int) { return 1; }
int onOrder(int, int) { return 1; }

class JobDescription : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the engine is opened, so that the calls of the job are written to a journal
        // file.
        setenv("ZORAFIT_MODE", "JOURNAL", 1);
        reported().clear();
    }
    void TearDown() override
    {
        // The engine is closed while the mode is still set; the variable is then removed so that
        // later tests in the process don't inherit it.
        NCloseZorafit();
        unsetenv("ZORAFIT_MODE");
    }

    std::string journal() const
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            // rfind with position 0 tests whether the name starts with the prefix. The first match
            // is read in full; without one the result is empty and the first search in the test
            // fails.
            if (entry.path().filename().string().rfind("napidump_", 0) == 0) {
                std::ifstream in(entry.path());
                std::stringstream text;
                text << in.rdbuf();
                return text.str();
            }
        }
        return {};
    }

    // Must stay above folder, whose initialiser reads it: members are initialised in the order
    // they are declared.
    tarnex::test::TempFolder temp{"tarnex-job"};
    std::filesystem::path folder = temp.path();
};

// Goes through the states in their required order: callbacks, parameters, part list, nest order.
// Each stage is closed before the next is opened, and the values are then read back by inquiry and
// looked up in the journal.
TEST_F(JobDescription, IsRecordedAndReadsBack)
{
    ASSERT_EQ(NOpenZorafit(folder.c_str(), 0, onError), 1);

    // The callbacks can be set only between this call and its end.
    ASSERT_EQ(NStartSettingCallBacks(), 1);
    NSetErrorHandlerCB(onError);
    NSetProgressFunctionCB(onProgress);
    NSetNewPartGeomHandleCB(onGeometry);
    NSetNewSheetGeomHandleCB(onGeometry);
    NSetNestedSheetResultCB(onSheet);
    NSetNestedOrderResultCB(onOrder);
    ASSERT_EQ(NEndSettingCallBacks(), 1);

    ASSERT_EQ(NStartSetParams(), 1);
    // The parameters get values that differ between neighbouring settings, so a mix-up of two of
    // them would show in the inquiries.
    EXPECT_EQ(NSetResolution(0.25), 1);
    EXPECT_EQ(NSetClearance(0.2), 1);
    EXPECT_EQ(NSetCutterDiameter(0.1), 1);
    EXPECT_EQ(NSetConnectingDistance(0.05), 1);
    EXPECT_EQ(NSetPartSeqMethod(2), 1);
    EXPECT_EQ(NSetAccuNest(1), 1);
    EXPECT_EQ(NSetFitPartInPart(1, 1), 1);
    EXPECT_EQ(NSetComnEdgeProximity(0.4), 1);
    EXPECT_EQ(NSetMinComnEdgeLength(0.3), 1);
    EXPECT_EQ(NSetGuillotineCut(1), 1);
    EXPECT_EQ(NSetGuillotineCutDistanceRatio(0.5), 1);
    EXPECT_EQ(NSetGuillotineCutMinimumPhysicalDistance(0.6), 1);
    EXPECT_EQ(NSetGuillotineCutSmallPartDistance(0.7), 1);
    EXPECT_EQ(NSetFlatEndParams(1, 20.0), 1);
    EXPECT_EQ(NSetClusterCutoffUtil(50.0), 1);
    EXPECT_EQ(NSetMasterPlateParams(1, 2, 75.0), 1);
    EXPECT_EQ(NSetTotalPartListSize(1200), 1);
    EXPECT_EQ(NSetGrpMaxElmtSize(25), 1);
    // The results of these five aren't checked here; the inquiries further down show that the
    // values arrived.
    NSetOverlapPairJumpStep(12);
    NSetOverlapPairCutOffPercentValue(11);
    NSetHVPairCutOffPercentValue(3);
    NSetOverlap_HV_Util_Diff_CutOffPercent(8);
    NSetPart_Material_Util_CutOff(80);
    ASSERT_EQ(NEndSetParam(), 1);

    ASSERT_EQ(NStartNewPartList(), 1);
    double angles[] = {0.0, 90.0, 180.0, 270.0};
    EXPECT_EQ(NDefineAngleList(4, angles), 1);
    EXPECT_EQ(NAddPartInfo("Bracket", 4, 8, 0, 0, 0, 90.0, 'X', 1, 2, 0, 1), 1);
    EXPECT_EQ(NAddPartInfo("Plate", 2, 2, 1, 30.0, 20.0, 90.0, 'N', 0, 5, 0, 0), 1);
    // This call and the next find the part by name, so they come after it is added.
    EXPECT_EQ(NAddPartCutterDia("Plate", 0.15), 1);
    EXPECT_EQ(NSetPartFreeRotation("Plate"), 1);
    // Two kits of two brackets and one plate use 2 * 2 = 4 brackets and 2 * 1 = 2 plates, which
    // matches the minimum quantities given above.
    EXPECT_EQ(NStartGroup("Kit", 1, 2, 0, 2), 1);
    EXPECT_EQ(NAddGroupMember("Bracket", 2, -1), 1);
    EXPECT_EQ(NAddGroupMember("Plate", 1, -2), 1);
    EXPECT_EQ(NEndGroup(), 1);
    EXPECT_EQ(NStartCluster("Pair", 4, 1, 0, 0), 1);
    EXPECT_EQ(NAddClusterInfo("Pair", 90.0, 'N', 0, 2, 0), 1);
    // Two positions of the same part, 10 apart and the second turned by 180 degrees. The mirror
    // flag set afterwards goes to the second, the last copy added.
    EXPECT_EQ(NAddClusterElement("Bracket", 0, 0.0, 0.0, 0.0), 1);
    EXPECT_EQ(NAddClusterElement("Bracket", 0, 10.0, 0.0, 180.0), 1);
    EXPECT_EQ(NSetIfMirrorElement("Bracket", 1), 1);
    EXPECT_EQ(NEndCluster(), 1);
    ASSERT_EQ(NEndNewPartList(), 1);

    ASSERT_EQ(NStartNestOrder(), 1);
    EXPECT_EQ(NAddSheetInfo("Sheet1", 2, 1, 1, 120.0, 60.0, 0, 0, 0, 0, 0, 1, 'Y', 'N', 0, 0.5, 0, 0), 1);
    // This form of the sheet call takes its four collar values as an array, and the journal lists
    // them in the same order.
    const double collars[] = {0.5, 0.5, 1.0, 1.0};
    EXPECT_EQ(NAddSheetInfo2("Remnant", 1, 1, 0, 0, 0, 1, 0, 0, 40, 40, 2, 'X', 'X', 0, collars, 0, 0), 1);
    EXPECT_EQ(NSetSheetApplyMultipleCorners("Sheet1", 1), 1);
    // A part's priority can still be changed after the part list has been ended.
    EXPECT_EQ(NChgPartPriority("Plate", 3), 1);
    // A warning alone would fail this, even if the call that raised it returned 1.
    EXPECT_TRUE(reported().empty());

    double value = 0.0;
    int number = 0;
    EXPECT_EQ(NInqResolution(&value), 1);
    // Exact comparison is right here: the number must come back as it was given, with no
    // arithmetic in between.
    EXPECT_EQ(value, 0.25);
    EXPECT_EQ(NInqClearance(&value), 1);
    EXPECT_EQ(value, 0.2);
    EXPECT_EQ(NInqCutterDiameter(&value), 1);
    EXPECT_EQ(value, 0.1);
    EXPECT_EQ(NInqConnectingDistance(&value), 1);
    EXPECT_EQ(value, 0.05);
    EXPECT_EQ(NInqPartSeqMethod(&number), 1);
    EXPECT_EQ(number, 2);
    EXPECT_EQ(NInqIfAccuNest(&number), 1);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(NInqFitPartInPart(&number), 1);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(NInqComnEdgeProximity(&value), 1);
    EXPECT_EQ(value, 0.4);
    EXPECT_EQ(NInqMinComnEdgeLength(&value), 1);
    EXPECT_EQ(value, 0.3);
    EXPECT_EQ(NInqGuillotineCutDistanceRatio(&value), 1);
    EXPECT_EQ(value, 0.5);
    EXPECT_EQ(NInqGuillotineCutMinimumPhysicalDistance(&value), 1);
    EXPECT_EQ(value, 0.6);
    EXPECT_EQ(NInqGuillotineCutSmallPartDistance(&value), 1);
    EXPECT_EQ(value, 0.7);
    EXPECT_EQ(NInqFlatEnd(&number, &value), 1);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(value, 20.0);
    NInqOverlapPairJumpStep(&number);
    EXPECT_EQ(number, 12);
    NInqOverlapPairCutOffPercentValue(&number);
    EXPECT_EQ(number, 11);
    NInqHVPairCutOffPercentValue(&number);
    EXPECT_EQ(number, 3);
    NInqOverlap_HV_Util_Diff_CutOffPercent(&number);
    EXPECT_EQ(number, 8);
    NInqPart_Material_Util_CutOff(&number);
    EXPECT_EQ(number, 80);
    // Preset to 5 so that the 0 has to come from the call; the job never sets this option.
    number = 5;
    NInqIfLeatherNest(&number);
    EXPECT_EQ(number, 0);
    EXPECT_TRUE(reported().empty());

    // Every call went into the journal in the order it was made.
    std::string text = journal();
    // Doubles appear with six decimals and character arguments as their codes: 'X' is 88, 'Y' 89
    // and 'N' 78. The state before a call is 4 for parameters, 5 for the part list and 6 for the
    // order.
    const char* expected[] = {
        "\nState: 4\nNSetResolution(0.250000);",
        "\nState: 4\nNSetGuillotineCutMinimumPhysicalDistance(0.600000);",
        "\nangList[3] = 270.000000;\nNDefineAngleList(4, angList);",
        "\nState: 5\nNAddPartInfo(Bracket, 4, 8, 0, 0.000000, 0.000000, 90.000000, 88, 1, 2, 0, 1);",
        "\nState: 5\nNAddGroupMember(Plate, 1, -2);",
        "\nState: 5\nNAddClusterElement(Bracket, 0, 10.000000, 0.000000, 180.000000);",
        "\nState: 6\nNAddSheetInfo(Sheet1, 2, 1, 1, 120.000000, 60.000000, 0, 0.000000, 0.000000, 0.000000, "
        "0.000000, 1, 89, 78, 0, 0.500000, 0, 0);",
        "NAddSheetInfo2(Remnant, 1, 1, 0, 0.000000, 0.000000, 1, 0.000000, 0.000000, 40.000000, 40.000000, 2, 88, 88, "
        "0, 0.500000,0.500000,1.000000,1.000000,0, 0);",
        "\nState: 6\nNChgPartPriority(Plate, 3);",
        "\nState: 6\nNInqFlatEnd(1, 20.000000);",
    };
    std::size_t at = 0;
    for (const char* line : expected) {
        // Each search starts at the previous match, so a line that is present but too early counts
        // as missing. This is what checks the order.
        std::size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << line;
        at = found;
    }
}

} // namespace
