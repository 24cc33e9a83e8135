/*
 * Checks the master plate switches, type and expected utilisation, with stress on what remains
 * stored after a refusal. A refused value doesn't undo the whole call: some fields keep what was
 * passed while the switch falls back to off. The table covers single calls inside the parameter
 * block, and the two tests after it cover a repeated call and calls made after the block has
 * ended.
 */
#include "engine/api/zorafit.h"
#include "tests/engine/support/parameterFixture.h"

using namespace engineTest;

namespace {

class MasterPlateCalls : public setterTable {};

TEST_P(MasterPlateCalls, StoreOrRefuseByRule) { runSetterCase(GetParam(), engine); }

// The three arguments are the switch, the type and the expected utilisation. With (1, 1, 100.0)
// the switch ends off but the type is 1, so a refusal over the utilisation doesn't take back the
// type. With (1, 3, 50.0) the type reads 2, not the 3 passed. The refusals still return 1, so the
// message number is what gives them away.
INSTANTIATE_TEST_SUITE_P(
    Values, MasterPlateCalls,
    ::testing::Values(setterCase{"on", [] { return NSetMasterPlateParams(1, 1, 80.0); }, 1, 0,
                                 [](P p, S) {
                                     return p.MasterPlate == 1 && p.MasterPlateType == 1 &&
                                            p.MasterPlateExpectedUtil == 80.0;
                                 }},
                      setterCase{"utilisation 100 refused", [] { return NSetMasterPlateParams(1, 1, 100.0); }, 1, 1018,
                                 [](P p, S) { return p.MasterPlate == 0 && p.MasterPlateType == 1; }},
                      setterCase{"unknown type stays off", [] { return NSetMasterPlateParams(1, 3, 50.0); }, 1, 1017,
                                 [](P p, S) { return p.MasterPlate == 0 && p.MasterPlateType == 2; }},
                      setterCase{"bad flag", [] { return NSetMasterPlateParams(2, 1, 50.0); }, 1, 1016,
                                 [](P p, S) { return p.MasterPlate == 0; }},
                      setterCase{"honor priority", [] { return NSetMasterPlateHonorPriority(1); }, 1, 0,
                                 [](P p, S) { return p.MasterPlateHonorPriority == 1; }},
                      setterCase{"no default nest refused", [] { return NSetMasterPlateNoDefaultNest(2); }, 1, 1016,
                                 [](P p, S) { return p.MasterPlateNoDefaultNest == 0; }},
                      setterCase{"optimum utilisation", [] { return NSetMasterPlateOptimumUtil(1); }, 1, 0,
                                 [](P p, S) { return p.MasterPlateOptimumUtil == 1; }}));

TEST_F(MasterPlateCalls, SwitchRefusedLaterFallsBackToOff)
{
    // The 1 has to be stored first: the test shows that the bad 5 resets the switch to 0 instead
    // of keeping the earlier value.
    NSetMasterPlateHonorPriority(1);
    NSetMasterPlateHonorPriority(5);
    EXPECT_EQ(params().MasterPlateHonorPriority, 0);
}

TEST_F(MasterPlateCalls, OutsideTheBlockReportsTheStateError)
{
    NEndSetParam();
    EXPECT_EQ(NSetMasterPlateParams(1, 1, 50.0), -1);
    EXPECT_EQ(NSetMasterPlateOptimumUtil(1), -1);
    EXPECT_EQ(params().MasterPlateOptimumUtil, 0);
    // Each refused call reports for itself, hence two equal numbers, and the switch above stays at
    // 0.
    EXPECT_EQ(numbers(), (std::vector<int>{1002, 1002}));
    EXPECT_EQ(errors()[1].severity, 3);
}

} // namespace
