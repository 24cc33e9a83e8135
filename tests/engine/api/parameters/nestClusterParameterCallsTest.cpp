#include "engine/api/zorafit.h"
#include "tests/engine/support/parameterFixture.h"

using namespace engineTest;

namespace {

class ClusterParameterCalls : public parameterFixture {};

TEST_F(ClusterParameterCalls, PairValuesFallBackAndWorkInEveryState)
{
    NCloseZorafit();
    struct pairCase {
        void (*set)(int);
        void (*inquire)(int*);
        int given;
        int stored;
    };
    const pairCase cases[] = {
        {NSetOverlapPairJumpStep, NInqOverlapPairJumpStep, 0, 1},
        {NSetOverlapPairJumpStep, NInqOverlapPairJumpStep, -3, 1},
        {NSetOverlapPairJumpStep, NInqOverlapPairJumpStep, 20, 20},
        {NSetOverlapPairCutOffPercentValue, NInqOverlapPairCutOffPercentValue, -1, 0},
        {NSetHVPairCutOffPercentValue, NInqHVPairCutOffPercentValue, -5, 0},
        {NSetOverlap_HV_Util_Diff_CutOffPercent, NInqOverlap_HV_Util_Diff_CutOffPercent, 9, 9},
        {NSetPart_Material_Util_CutOff, NInqPart_Material_Util_CutOff, -2, 0},
    };
    for (const pairCase& c : cases) {
        c.set(c.given);
        int value = -99;
        c.inquire(&value);
        EXPECT_EQ(value, c.stored) << c.given;
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(ClusterParameterCalls, PairInquiryJournalsTheValueRead)
{
    std::string journal = journalAfter([] {
        int v = 0;
        NInqOverlap_HV_Util_Diff_CutOffPercent(&v);
    });
    EXPECT_EQ(journal, "\nState: 4\nNInqOverlap_HV_Util_Diff_CutOffPercent(7);");
}

TEST_F(ClusterParameterCalls, CutoffAndClusterFirstNeedTheBlock)
{
    EXPECT_EQ(NSetClusterCutoffUtil(-1.0), 1);
    EXPECT_EQ(params().ClusterCutoffUtil, 0.0);
    EXPECT_EQ(NSetClusterCutoffUtil(60.0), 1);
    EXPECT_EQ(params().ClusterCutoffUtil, 60.0);
    EXPECT_EQ(NSetFitClusterFirst(2), 1);
    EXPECT_EQ(NSetFitClusterFirst(1), 1);
    EXPECT_EQ(params().FitClusterFirst, 1);
    EXPECT_EQ(numbers(), std::vector<int>{1010});
    NEndSetParam();
    EXPECT_EQ(NSetClusterCutoffUtil(10.0), -1);
    EXPECT_EQ(params().ClusterCutoffUtil, 60.0);
}

} // namespace
